#!/usr/bin/env python3
"""check-layers - hold every #include of the game and the engine to the layers.

Reads the layer list (tools/check-layers.txt unless --layers names another),
then every #include "..." of every .h and .cpp file under the tree's top
folders (but those the list leaves outside, and build folders), and fails,
naming the file and the line, on

  - an include that points up or sideways: to a folder on the same line of the
    list or a later one;
  - a file, or an included header, in a folder the list does not name;
  - a cycle between folders (each of its steps named by one include).

Usage: tools/check-layers.py [--root DIR] [--layers FILE] [--skip FOLDER]...
DIR is the source tree (default: the one this script lives in). --skip leaves
the files of a folder (and of the folders under it) unread, while its order is
being mended: what the other folders include of it is still checked. Exit status 0
when every include holds, 1 when one does not, 2 on a usage error.
"""

import argparse
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_layers(path):
    """The list as ({folder: level}, level 0 at the bottom; the folders left outside)."""
    levels, outside = {}, set()
    for line in path.read_text(encoding="utf-8").splitlines():
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] == "outside:":
            outside.update(word.strip("/") for word in words[1:])
            continue
        level = len(set(levels.values()))
        for folder in words:
            folder = folder.strip("/")
            if folder in levels:
                raise ValueError(f"{path}: {folder} is listed twice")
            levels[folder] = level
    return levels, outside


def folder_of(path, levels):
    """The longest listed folder that holds PATH (a path relative to the root), or None."""
    parts = path.split("/")[:-1]
    while parts:
        folder = "/".join(parts)
        if folder in levels:
            return folder
        parts.pop()
    return None


def is_build_folder(top):
    """A configured build (CMakeCache.txt), or one named as the tree's builds are (build, build-web...),
    which may hold other projects' sources before it is configured (tools/build-web's libraries)."""
    return (top / "CMakeCache.txt").exists() or top.name == "build" or top.name.startswith("build-")


def sources(root, outside):
    """Every .h and .cpp file of the tree's top folders but those left outside and build folders."""
    for top in sorted(root.iterdir()):
        if not top.is_dir() or top.name in outside or top.name.startswith(".") or is_build_folder(top):
            continue
        for file in sorted(top.rglob("*")):
            if file.suffix in (".h", ".cpp") and file.is_file():
                yield file.relative_to(root).as_posix()


def find_cycles(edges):
    """The strongly connected folders of more than one (Tarjan), each as one closed walk."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(edges.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                group.append(top)
                if top == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    walks = []
    for group in groups:
        # A shortest way back from the group's first folder to itself, inside the group.
        start, members = group[0], set(group)
        paths, frontier = {start: [start]}, [start]
        walk = None
        while frontier and walk is None:
            nxt_frontier = []
            for node in frontier:
                for nxt in sorted(edges.get(node, ())):
                    if nxt == start:
                        walk = paths[node] + [start]
                        break
                    if nxt in members and nxt not in paths:
                        paths[nxt] = paths[node] + [nxt]
                        nxt_frontier.append(nxt)
                if walk:
                    break
            frontier = nxt_frontier
        walks.append((group, walk))
    return walks


def check(root, levels, outside, skip=()):
    """The list of faults, each one line."""
    faults = []
    edges, example = {}, {}
    for path in sources(root, outside):
        if any(path.startswith(folder.strip("/") + "/") for folder in skip):
            continue
        here = folder_of(path, levels)
        if here is None:
            faults.append(f"{path}: the folder of this file is not in the layer list")
            continue
        lines = (root / path).read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            there = folder_of(header, levels)
            where = f"{path}:{number}"
            if there is None:
                faults.append(f'{where}: includes "{header}", whose folder is not in the layer list')
                continue
            if there == here:
                continue
            edges.setdefault(here, set()).add(there)
            example.setdefault((here, there), where)
            if levels[there] > levels[here]:
                faults.append(f'{where}: includes "{header}": {here} reaches up to {there}')
            elif levels[there] == levels[here]:
                faults.append(f'{where}: includes "{header}": {here} reaches sideways to {there}')
    for group, walk in find_cycles(edges):
        steps = ", ".join(f"{a} -> {b} ({example[(a, b)]})" for a, b in zip(walk, walk[1:]))
        faults.append(f"cycle between {', '.join(group)}: {steps}")
    return faults


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    here = Path(__file__).resolve().parent
    parser.add_argument("--root", type=Path, default=here.parent, help="the source tree")
    parser.add_argument("--layers", type=Path, default=here / "check-layers.txt", help="the layer list")
    parser.add_argument("--skip", action="append", default=[], metavar="FOLDER",
                        help="leave this folder's files unread (repeatable)")
    args = parser.parse_args(argv)
    try:
        levels, outside = read_layers(args.layers)
    except (OSError, ValueError) as error:
        print(f"check-layers: {error}", file=sys.stderr)
        return 2
    faults = check(args.root.resolve(), levels, outside, args.skip)
    for fault in faults:
        print(fault)
    print(f"check-layers: {len(faults)} fault(s)" if faults else "check-layers: every include holds")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
