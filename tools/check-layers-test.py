#!/usr/bin/env python3
"""Tests of tools/check-layers.py: small source trees in a temporary folder,
each with one include planted the wrong way, must fail and name the file and
the line; the same tree without it must pass.

Usage: tools/check-layers-test.py (exit status 0 when every case holds)."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parent / "check-layers.py"

LAYERS = """\
# bottom up
outside: tests
engine/core
engine/ui engine/render
engine
records
puzzle worldmap
worldmap/globe
shell
"""

# A tree that holds: every include points down or stays in its folder.
CLEAN = {
    "engine/core/Object.h": "",
    "engine/ui/Canvas.h": '#include "engine/core/Object.h"\n',
    "engine/render/Sprite.h": '#include "engine/core/Object.h"\n',
    "engine/Engine.h": '#include "engine/ui/Canvas.h"\n#include "engine/render/Sprite.h"\n',
    "records/Prefs.h": '#include <string>\n#include "engine/Engine.h"\n',
    "puzzle/Board.cpp": '#include "puzzle/Board.h"\n#include "records/Prefs.h"\n',
    "puzzle/Board.h": "",
    "worldmap/Map.h": '#include "records/Prefs.h"\n',
    "worldmap/globe/Globe.cpp": '#include "worldmap/Map.h"\n',
    "shell/Controller.cpp": '#include "puzzle/Board.h"\n#include "worldmap/globe/Globe.h"\n',
    "tests/BoardTest.cpp": '#include "shell/Controller.h"\n',
}


def run(tree, *options):
    with tempfile.TemporaryDirectory() as root:
        for name, text in tree.items():
            path = Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        layers = Path(root, "layers.txt")
        layers.write_text(LAYERS)
        done = subprocess.run([sys.executable, str(TOOL), "--root", root, "--layers", str(layers), *options],
                              capture_output=True, text=True)
        return done.returncode, done.stdout


def planted(name, line):
    """CLEAN with LINE added at the end of file NAME (made when missing)."""
    tree = dict(CLEAN)
    tree[name] = tree.get(name, "") + line + "\n"
    return tree


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_holds_passes(self):
        code, out = run(CLEAN)
        self.assertEqual(code, 0, out)
        self.assertIn("every include holds", out)

    def test_each_wrong_way_include_fails_naming_file_and_line(self):
        cases = [
            # (file, planted include, the words the fault must carry)
            ("records/Prefs.h", '#include "puzzle/Board.h"', "records/Prefs.h:3: includes \"puzzle/Board.h\": records reaches up to puzzle"),
            ("puzzle/Board.cpp", '#include "worldmap/Map.h"', "puzzle/Board.cpp:3: includes \"worldmap/Map.h\": puzzle reaches sideways to worldmap"),
            ("engine/render/Sprite.h", '#include "engine/ui/Canvas.h"', "engine/render/Sprite.h:2: includes \"engine/ui/Canvas.h\": engine/render reaches sideways to engine/ui"),
            ("engine/ui/Canvas.h", '#include "engine/Engine.h"', "engine/ui/Canvas.h:2: includes \"engine/Engine.h\": engine/ui reaches up to engine"),
            ("worldmap/Map.h", '#include "worldmap/globe/Globe.h"', "worldmap/Map.h:2: includes \"worldmap/globe/Globe.h\": worldmap reaches up to worldmap/globe"),
            ("engine/core/Object.h", '#  include "shell/Controller.h"', "engine/core/Object.h:1: includes \"shell/Controller.h\": engine/core reaches up to shell"),
            ("progress/Cell.cpp", '#include "records/Prefs.h"', "progress/Cell.cpp: the folder of this file is not in the layer list"),
            ("shell/Controller.cpp", '#include "progress/Cell.h"', "shell/Controller.cpp:3: includes \"progress/Cell.h\", whose folder is not in the layer list"),
        ]
        for name, line, fault in cases:
            with self.subTest(name=name, line=line):
                code, out = run(planted(name, line))
                self.assertEqual(code, 1, out)
                self.assertIn(fault, out)

    def test_a_cycle_between_folders_is_named_with_its_includes(self):
        code, out = run(planted("records/Prefs.h", '#include "puzzle/Board.h"'))
        self.assertEqual(code, 1, out)
        self.assertIn("cycle between puzzle, records: puzzle -> records (puzzle/Board.cpp:2), "
                      "records -> puzzle (records/Prefs.h:3)", out)

    def test_a_skipped_folder_is_not_read_but_what_others_include_of_it_is(self):
        tree = planted("engine/ui/Canvas.h", '#include "engine/Engine.h"')
        code, out = run(tree, "--skip", "engine")
        self.assertEqual(code, 0, out)
        tree["records/Prefs.h"] += '#include "shell/Controller.h"\n'
        code, out = run(tree, "--skip", "engine")
        self.assertEqual(code, 1, out)
        self.assertIn('records/Prefs.h:3: includes "shell/Controller.h": records reaches up to shell', out)
        self.assertNotIn("engine/ui/Canvas.h", out)

    def test_build_folders_are_not_read(self):
        # A configured build holds CMakeCache.txt; the browser build's folder
        # holds only its libraries' sources until the game is configured.
        for name, marker in [("out", "CMakeCache.txt"), ("build-web", "deps/stamps/sdl2"), ("build", "")]:
            with self.subTest(name=name):
                tree = planted(name + "/deps/src/SDL.h", '#include "shell/Controller.h"')
                if marker:
                    tree[name + "/" + marker] = ""
                code, out = run(tree)
                self.assertEqual(code, 0, out)

    def test_a_comment_or_a_system_header_is_no_include(self):
        code, out = run(planted("records/Prefs.h", '// #include "shell/Controller.h"\n#include <shell/Controller.h>'))
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
