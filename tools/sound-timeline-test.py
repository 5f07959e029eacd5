#!/usr/bin/python3
"""Tests of tools/sound-timeline.py's analysis: recordings mixed here from the
game's own clips the way the mixer mixes them (each start on a buffer's first
frame, the music's volume stepped a buffer at a time, summed and clamped to
16 bits), laid against a log of what the game says it started. A faithful
recording passes, also when the run was slowed; a silenced, misplaced, too
loud or unfaded sound fails, naming it.

Usage: tools/sound-timeline-test.py (exit status 0 when every case holds)."""

import importlib.util
import io
import sys
import unittest
from pathlib import Path

import numpy as np

HERE = Path(__file__).resolve().parent
spec = importlib.util.spec_from_file_location("sound_timeline", HERE / "sound-timeline.py")
tool = importlib.util.module_from_spec(spec)
spec.loader.exec_module(tool)

RATE, GRID = 44100, 1024
MASTER = 70 / 128
MUSIC = "sounds/10_bgm"
# (game time, clip) of a short session after the music's start.
# The click is started twice in one frame, as a pop-up's button and its
# screen both click; the mixer plays one of them, and a buffer of the first
# when it runs between the two.
EFFECTS = [(0.6, "sounds/00_button_click"), (0.6, "sounds/00_button_click"), (1.5, "sounds/05_region_click"), (2.4, "sounds/01_block_tap"),
           (2.55, "sounds/01_block_tap"), (3.2, "sounds/03_swap_fail"), (4.0, "sounds/02_swap_success"),
           (4.3, "sounds/04_stage_clear"), (5.4, "sounds/06_stamp")]
MUSIC_OFF, END = 6.5, 8.5
CLIPS = tool.load_clips(HERE.parent / "assets", sorted({c for _, c in EFFECTS} | {MUSIC}), RATE)


def session(stretch=1.0, silence=(), move=None, loud=None, fade_rate=tool.FADE_RATE, unlogged=(), between=False):
    """The log's text and the recording of the session; game time t is heard
    at 0.1 + t * stretch seconds, a start on the next buffer."""
    def at(t):
        return -(-int((0.1 + t * stretch) * RATE) // GRID) * GRID

    n = at(END)
    out = np.zeros(n)
    log = [f"[info] audio: device disk, 44100 Hz, 2 channels, 16-bit integer, 1024-frame buffers, "
           f"master volume {MASTER:.3f}"]
    # The music: faded in from 0, out at MUSIC_OFF until it stops, and in again.
    full = 0.6
    music_stopped = MUSIC_OFF + full / fade_rate
    music_on = music_stopped + 0.3
    volume = np.zeros(n // GRID + 1)
    for b in range(len(volume)):
        t = (b * GRID / RATE - 0.1) / stretch
        if t < MUSIC_OFF:
            v = min(full, max(0.0, t) * fade_rate)
        elif t < music_on:
            v = max(0.0, full - (t - MUSIC_OFF) * fade_rate)
        else:
            v = min(full, (t - music_on) * fade_rate)
        volume[b] = v
    for start, stop in ((at(0), at(music_stopped)), (at(music_on), n)):
        music = np.resize(CLIPS[MUSIC], stop - start)
        out[start:stop] += music * np.repeat(volume, GRID)[start:stop]
    log += [f"[info] sound: SoundManager/Sound10 plays {MUSIC} at volume 0.000, looped, at game time 0.000",
            f"[info] sound: SoundManager/Sound10 stops at game time {music_stopped:.3f}",
            f"[info] sound: SoundManager/Sound10 plays {MUSIC} at volume 0.000, looped, at game time {music_on:.3f}"]
    voices = {}
    for k, (t, clip) in enumerate(EFFECTS):
        if clip not in unlogged:
            log.append(f"[info] sound: SoundManager/{clip[7:9]} plays {clip} at volume 1.000 at game time {t:.3f}")
        if clip in silence:
            continue
        if (t, clip) in EFFECTS[k + 1:]:
            if between:
                out[at(t) - GRID: at(t)] += CLIPS[clip][:GRID]
            continue
        start = at(t + (move[1] if move and move[0] == clip else 0))
        sound = CLIPS[clip] * (loud[1] if loud and loud[0] == clip else 1.0)
        # A new start on a voice cuts what it played.
        previous = voices.get(clip)
        if previous is not None and previous[0] + len(previous[1]) > start:
            cut = start - previous[0]
            out[start: previous[0] + len(previous[1])] -= previous[1][cut:][: n - start]
        end = min(n, start + len(sound))
        out[start:end] += sound[: end - start]
        voices[clip] = (start, sound[: end - start])
    log.sort(key=lambda line: float(line.rsplit(" ", 1)[1]) if "game time" in line else -1)
    samples = np.clip(np.round(out * MASTER * 32768), -32768, 32767).astype(np.int16)
    return "\n".join(log) + "\n", np.stack([samples, samples], axis=1)


def analyse(*args, **kwargs):
    log, recording = session(*args, **kwargs)
    device, events = tool.read_log(log)
    timeline = tool.Timeline(recording, device, events, CLIPS)
    printed = io.StringIO()
    faults = tool.report(timeline, sorted({c for _, c in EFFECTS} | {MUSIC}), out=printed)
    return faults, printed.getvalue()


class SoundTimelineTest(unittest.TestCase):
    def test_a_faithful_recording_passes_also_when_the_run_was_slowed(self):
        for stretch in (1.0, 1.4):
            with self.subTest(stretch=stretch):
                faults, printed = analyse(stretch=stretch, between=stretch > 1)
                self.assertEqual(faults, [], printed)
                self.assertEqual(printed.count("fade-in"), 2, printed)
                self.assertEqual(printed.count("fade-out"), 1, printed)

    def test_faults_are_named(self):
        cases = [
            ("a silenced effect", dict(silence=["sounds/03_swap_fail"]), "03_swap_fail started at game time 3.200"),
            ("an effect the game no longer starts", dict(silence=["sounds/06_stamp"], unlogged=["sounds/06_stamp"]),
             "sounds/06_stamp was never started"),
            ("an effect heard long after its moment", dict(move=("sounds/05_region_click", 2.0)),
             "05_region_click started at game time 1.500 is not heard"),
            ("an effect too loud", dict(loud=("sounds/04_stage_clear", 2.5)), "the output clips"),
            ("music that jumps to full volume", dict(fade_rate=50.0), "music fade-in at"),
            ("music that fades too slowly", dict(fade_rate=1.0), "music fade-"),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                faults, printed = analyse(**change)
                self.assertTrue(any(expected in fault for fault in faults), printed)

    def test_a_sound_the_log_does_not_name_is_unexplained(self):
        faults, printed = analyse(unlogged=["sounds/02_swap_success"])
        self.assertTrue(any("no start the game logged accounts for" in fault for fault in faults), printed)


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False).result.wasSuccessful() else 1)
