#!/usr/bin/python3
"""sound-timeline - record what the game sounds like in a short session and
print the timeline of what played.

The session is the real program in a window (SDL's dummy video driver) with
SDL's disk audio driver, so the mixed output lands in a raw file: the title
while the music fades in, the start tap, a region's marker and its
question, the stage list, a board with a miss, the swaps that solve it, the
clear with its stamp, the passport stamp (the region is cut to its first
stage in a copy of the assets, so that stage is the region's last), then the
music switched off and on again in the options. The taps are read off dumps
of headless rehearsals of the same run (same seed, same frame length), one
step at a time, as a script writer would.

The game logs every sound it starts or stops with its game time, and the
device format it opened. Each start is found in the recording by its own
waveform near the moment the game started it (in order and with a
tolerance, never at an exact time: a loaded machine stretches a run), and
its level is measured by fitting every sound playing at that moment to the
output, buffer by buffer; so is the music's level, which shows its fades.

Fails (exit status 1) when an expected sound was not started, not heard at
its moment, a fade does not run at the game's rate, the recording holds
sound that no logged start accounts for, or the output reaches full scale.

Usage: tools/sound-timeline [--program build/app/globelle] [--out DIR]
                            [--assets DIR] [--seed N] [--analyse] [--envelope]
  --out DIR   where the scripts, dumps, log and recording.raw stay
              (default build/sound-timeline)
  --assets    the resources to copy and play (default assets/)
  --seed N    the run's random seed (default 7); it must deal a board that
              offers a miss
  --analyse   only analyse what --out already holds
  --envelope  also print the music's level every buffer
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import numpy as np
import soundfile

REPO = Path(__file__).resolve().parent.parent
FRAME = 1 / 60
REGION = "Africa"
# Small, for a frame that keeps up on a loaded machine; its layout is the phone's.
WINDOW = "225x400"
# What the session must make heard, by clip.
EXPECTED = [
    "sounds/00_button_click", "sounds/01_block_tap", "sounds/02_swap_success", "sounds/03_swap_fail",
    "sounds/04_stage_clear", "sounds/05_region_click", "sounds/06_stamp", "sounds/07_open_passport",
    "sounds/08_close_passport", "sounds/09_passport_stamp", "sounds/10_bgm",
]
FADE_RATE = 2.0     # the music's fade, in volume units per second of game time
HEARD = 0.5         # a sound counts as heard at half the level it was started at, or more
UNEXPLAINED = -35   # dBFS over a tenth of a second that no sound the game started accounts for
FULL_SCALE = 32767


# ----------------------------------------------------------------- the log

def read_log(text):
    """The device format and the sounds started and stopped, from the last
    run in a globelle.log."""
    lines = text.splitlines()
    start = max((i for i, line in enumerate(lines) if "] audio: device " in line), default=None)
    if start is None:
        raise SystemExit("the log holds no audio device line: was the run made with a sound device?")
    spec = re.search(r"audio: device (\S+), (\d+) Hz, (\d+) channels, (\d+)-bit (\w+)( big-endian)?, "
                     r"(\d+)-frame buffers(?:, master volume ([\d.]+))?", lines[start])
    device = {"driver": spec[1], "rate": int(spec[2]), "channels": int(spec[3]), "bits": int(spec[4]),
              "float": spec[5] == "float", "bigEndian": bool(spec[6]), "buffer": int(spec[7]),
              "master": float(spec[8] or 1)}
    events = []
    play = re.compile(r"sound: (\S+) plays (\S+) at volume ([\d.]+)(, looped,)? at game time ([\d.]+)")
    stop = re.compile(r"sound: (\S+) stops at game time ([\d.]+)")
    quitting = False
    for line in lines[start + 1:]:
        # What stops as the program ends stops at once, faded or not.
        quitting = quitting or "] globelle: quit" in line
        if m := play.search(line):
            events.append({"kind": "play", "voice": m[1], "clip": m[2], "volume": float(m[3]),
                           "loop": bool(m[4]), "time": float(m[5])})
        elif m := stop.search(line):
            events.append({"kind": "stop", "voice": m[1], "time": float(m[2]), "quitting": quitting})
    return device, events


def read_recording(path, device):
    """The recording's samples, one row a frame, one column a channel."""
    if device["float"] or device["bits"] != 16:
        raise SystemExit(f"recordings of {device['bits']}-bit {'float' if device['float'] else 'integer'} "
                         "samples are not read here")
    raw = np.fromfile(path, dtype=">i2" if device["bigEndian"] else "<i2")
    raw = raw[: len(raw) - len(raw) % device["channels"]].reshape(-1, device["channels"])
    return raw


# ----------------------------------------------------------------- the clips

def resample(signal, source_rate, rate):
    """Band-limited, as the mixer converts a clip to the device's rate."""
    if source_rate == rate:
        return signal
    n = int(round(len(signal) * rate / source_rate))
    spectrum = np.fft.rfft(signal)
    out = np.zeros(n // 2 + 1, dtype=complex)
    keep = min(len(spectrum), len(out))
    out[:keep] = spectrum[:keep]
    return np.fft.irfft(out, n) * (n / len(signal))


def load_clips(assets, names, rate):
    """Each clip as the mixer plays it: mono, at the device's rate, full scale 1."""
    clips = {}
    folder = Path(assets) / "Sounds"
    for name in names:
        stem = name.split("/", 1)[1]
        files = [f for f in folder.iterdir() if f.stem.lower() == stem]
        if not files:
            raise SystemExit(f"no file for the sound {name} in {folder}")
        data, source_rate = soundfile.read(files[0], dtype="float64", always_2d=True)
        clips[name] = resample(data.mean(axis=1), source_rate, rate)
    return clips


# ----------------------------------------------------------------- analysis

def correlate(x, ref):
    """sum(x[t + i] * ref[i]) for every t from 0 to len(x) - len(ref)."""
    n = len(x) + len(ref)
    size = 1 << (n - 1).bit_length()
    c = np.fft.irfft(np.fft.rfft(x, size) * np.conj(np.fft.rfft(ref, size)), size)
    return c[: len(x) - len(ref) + 1]


class Timeline:
    """Where each start the game logged is heard, and at what level."""

    def __init__(self, recording, device, events, clips):
        self.rate = device["rate"]
        # The mixer fills the device a buffer at a time: a sound starts, and a
        # volume changes, on a buffer's first frame.
        self.buffer = device["buffer"]
        self.master = device["master"]
        self.out = recording.astype(np.float64).mean(axis=1) / 32768
        self.peak = int(np.abs(recording.astype(np.int32)).max()) if len(recording) else 0
        self.full_scale = int(np.count_nonzero((recording >= FULL_SCALE) | (recording <= -FULL_SCALE - 1)))
        self.events = events
        self.clips = clips
        self.plays = [e for e in events if e["kind"] == "play"]
        for i, play in enumerate(self.plays):
            later = [p["time"] for p in self.plays[i + 1:] if p["voice"] == play["voice"]]
            # Started again on its voice before the mixer could play any of it.
            play["replaced"] = bool(later) and later[0] - play["time"] < self.buffer / self.rate
        self.model, self.parts = None, {}
        # Found once in the output as it is, then again in the output less
        # every other sound found: a quiet click under the music and a page's
        # rustle stands out only then.
        for _ in range(3):
            self._locate()
            self._fit()

    # Every start is looked for after the last one heard, on the buffer grid:
    # no earlier than its game time says, no later than the run's pace so far
    # (a loaded machine stretches a run) and half as much again would put it.
    # The earliest strong match is this start; a later one is the next start
    # of the same clip.
    def _locate(self):
        fs, grid = self.rate, self.buffer
        others = self.out if self.model is None else self.out - self.model
        heard = []  # (game time, sample) of the starts heard so far
        for i, play in enumerate(self.plays):
            play["onset"] = None
            if play["replaced"]:
                continue
            if not heard:
                lo, hi = 0, int((play["time"] * 3 + 3) * fs)
            else:
                anchor = heard[-1]
                earlier = [h for h in heard if h[0] < anchor[0] - 2]
                pace = (anchor[1] - earlier[-1][1]) / fs / (anchor[0] - earlier[-1][0]) if earlier else 1.0
                dt = play["time"] - anchor[0]
                lo = anchor[1] + max(0, int(dt * 0.97 * fs) - grid)
                hi = anchor[1] + int((dt * min(max(pace, 1.0), 3.0) * 1.5 + 0.3) * fs)
            lo = -(-lo // grid) * grid
            hi = min(hi, len(self.out) - fs // 2)
            x = others
            if i in self.parts:
                x = others.copy()
                start, part = self.parts[i]
                x[start: start + len(part)] += part
            ref = self._reference(i)
            window = ref[: min(int(3 * fs), len(self.out) - hi)]
            if hi < lo or not np.any(window):
                continue
            # Gains as the game set them, before the mixer's master volume.
            gain = correlate(x[lo: hi + len(window)], window)[::grid] / float(window @ window) / self.master
            best = gain.max()
            # A fading-in sound starts silent; any other must match at the level it was started at.
            if best < (0.05 if play["loop"] and play["volume"] < 0.05 else HEARD * play["volume"]):
                continue
            first = lo + grid * int(np.argmax(gain >= 0.6 * best))
            # Near it, the lag whose clip explains the most of the output with
            # a gain of its own in every buffer: a fading sound, or one of
            # long held notes, matches a few buffers off its start too.
            near = range(max(lo, first - 4 * grid), min(hi, first + 4 * grid) + 1, grid)
            play["onset"] = max(near, key=lambda lag: self._explained(x, lag, ref))
            heard.append((play["time"], play["onset"]))

    def _explained(self, out, lag, ref):
        """The energy of out that the clip at this lag explains, buffer by buffer."""
        length = min(len(ref), len(out) - lag, self.rate) // self.buffer * self.buffer
        x = out[lag: lag + length].reshape(-1, self.buffer)
        r = ref[:length].reshape(-1, self.buffer)
        c, e = (x * r).sum(axis=1), (r * r).sum(axis=1)
        return float((np.maximum(c, 0) ** 2 / np.maximum(e, 1e-12)).sum())

    def _reference(self, i):
        """The clip of a start as far as it plays: until it ends, or its voice
        starts something else (a looped clip repeats until then). Before the
        next start is found, its game time bounds it: a run only stretches."""
        play = self.plays[i]
        clip = self.clips[play["clip"]]
        later = [p for p in self.plays[i + 1:] if p["voice"] == play["voice"]]
        if later and later[0].get("onset") is not None and play.get("onset") is not None:
            limit = later[0]["onset"] - play["onset"]
        elif later:
            limit = int((later[0]["time"] - play["time"]) * self.rate)
        else:
            limit = None
        if play["loop"]:
            length = limit if limit is not None else len(self.out) - (play.get("onset") or 0)
            return np.resize(clip, max(length, 1))
        return clip[:limit] if limit is not None else clip

    # Buffer by buffer, the output is the sum of every sound playing there at
    # its own gain: least squares gives each gain.
    def _fit(self):
        n = len(self.out)
        spans = []
        for i, play in enumerate(self.plays):
            play["gains"] = []
            if play["replaced"]:
                # The mixer may have played one buffer of it, if it ran
                # between the two starts.
                nxt = next(p for p in self.plays[i + 1:] if p["voice"] == play["voice"])
                if nxt["onset"] is not None and nxt["onset"] >= self.buffer:
                    onset = nxt["onset"] - self.buffer
                    spans.append((i, onset, nxt["onset"], self.clips[play["clip"]][: self.buffer]))
                continue
            if play["onset"] is None:
                continue
            ref = self._reference(i)
            end = play["onset"] + len(ref)
            spans.append((i, play["onset"], min(end, n), ref))
        self.model = np.zeros(n)
        self.parts = {i: (onset, np.zeros(end - onset)) for i, onset, end, _ in spans}
        for start in range(0, n, self.buffer):
            stop = min(start + self.buffer, n)
            columns, owners = [], []
            for i, onset, end, ref in spans:
                if onset >= stop or end <= start:
                    continue
                column = np.zeros(stop - start)
                a, b = max(start, onset), min(stop, end)
                column[a - start: b - start] = ref[a - onset: b - onset]
                if column @ column > 1e-9:
                    columns.append(column)
                    owners.append(i)
            if not columns:
                continue
            x = np.stack(columns, axis=1)
            gains = np.linalg.lstsq(x, self.out[start:stop], rcond=None)[0]
            self.model[start:stop] = x @ gains
            for i, column, g in zip(owners, columns, gains):
                self.plays[i]["gains"].append((start, float(g), float(column @ column)))
                onset, part = self.parts[i]
                a, b = max(start, onset), min(stop, onset + len(part))
                part[a - onset: b - onset] += g * column[a - start: b - start]
        for play in self.plays:
            # Levels as the game set them, before the mixer's master volume.
            play["gains"] = [(start, g / self.master, w) for start, g, w in play["gains"]]
            weights = sum(w for _, _, w in play["gains"])
            play["level"] = sum(g * w for _, g, w in play["gains"]) / weights if weights else 0.0

    # Game time to recording time, from every start heard.
    def clock(self):
        heard = [(p["time"], p["onset"] / self.rate) for p in self.plays if p["onset"] is not None]
        if len(heard) < 2:
            return 1.0, heard[0][1] - heard[0][0] if heard else 0.0
        t, a = np.array(heard).T
        slope, offset = np.polyfit(t, a, 1)
        return float(slope), float(offset)

    def local_rate(self, at):
        """Recording seconds a game second about a moment of the recording,
        from the starts heard next to it."""
        heard = [p for p in self.plays if p["onset"] is not None]
        before = [p for p in heard if p["onset"] / self.rate <= at + 0.01]
        if before:
            after = [p for p in heard if p["time"] > before[-1]["time"] + 0.2]
            if after:
                return (after[0]["onset"] - before[-1]["onset"]) / self.rate / (after[0]["time"] - before[-1]["time"])
        return self.clock()[0]

    def fades(self):
        """Each fade of a looped sound: (play, "in"/"out", plateau, seconds)."""
        fs = self.rate
        found = []
        for i, play in enumerate(self.plays):
            if not play["loop"] or len(play["gains"]) < 4:
                continue
            times = np.array([s for s, _, _ in play["gains"]]) / fs
            gains = np.array([g for _, g, _ in play["gains"]])
            plateau = float(np.percentile(gains, 90))
            if plateau <= 0.05:
                continue
            if play["volume"] < plateau * 0.5:  # started low: a fade-in
                up = int(np.argmax(gains >= 0.95 * plateau))
                rise = np.diff(gains[: up + 1])
                found.append({"play": play, "kind": "in", "plateau": plateau, "at": play["onset"] / fs,
                              "seconds": times[up] - play["onset"] / fs, "steady": bool(np.all(rise > -0.03))})
            stops = [e for e in self.events if e["kind"] == "stop" and e["voice"] == play["voice"]
                     and e["time"] > play["time"] and not e["quitting"]]
            later = [p["time"] for p in self.plays[i + 1:] if p["voice"] == play["voice"]]
            if stops and (not later or stops[0]["time"] < later[0]):
                high = np.nonzero(gains >= 0.95 * plateau)[0]
                if not len(high):
                    continue
                top = high[-1]
                low = np.nonzero(gains[top:] <= 0.05 * plateau)[0]
                if not len(low):
                    continue
                fall = np.diff(gains[top: top + low[0] + 1])
                found.append({"play": play, "kind": "out", "plateau": plateau, "at": times[top],
                              "seconds": times[top + low[0]] - times[top], "steady": bool(np.all(fall < 0.03))})
        return found


def db(value):
    return 20 * np.log10(value) if value > 0 else -np.inf


def report(timeline, expected, envelope=False, out=sys.stdout):
    """Prints the timeline and returns the list of faults."""
    faults = []
    fs = timeline.rate
    slope, offset = timeline.clock()
    print(f"{'game s':>7} {'heard s':>8} {'late s':>7}  {'sound':<20} {'voice':<20} {'started':>7} "
          f"{'level':>6} {'dBFS':>6} {'peak':>6}", file=out)
    for event in timeline.events:
        voice = event["voice"].rsplit("/", 1)[-1]
        if event["kind"] == "stop":
            what = "(stopped, quitting)" if event["quitting"] else "(stopped)"
            print(f"{event['time']:7.3f} {offset + slope * event['time']:8.3f} {'':>7}  {what:<20} {voice:<20}", file=out)
            continue
        name = event["clip"].split("/", 1)[1]
        head = f"{event['time']:7.3f}"
        if event["replaced"]:
            print(f"{head} {'-':>8} {'':>7}  {name:<20} {voice:<20} {event['volume']:7.2f}  replaced at once", file=out)
            continue
        if event["onset"] is None:
            print(f"{head} {'-':>8} {'':>7}  {name:<20} {voice:<20} {event['volume']:7.2f}  NOT HEARD", file=out)
            faults.append(f"{name} started at game time {event['time']:.3f} is not heard at its moment")
            continue
        at = event["onset"] / fs
        clip = timeline.clips[event["clip"]]
        span = timeline.out[event["onset"]: event["onset"] + len(clip)]
        loudness = db(float(np.sqrt(np.mean((event["level"] * timeline.master * clip) ** 2))))
        peak = db(float(np.abs(span).max()) if len(span) else 0.0)
        mark = ""
        if not event["loop"] and event["level"] < HEARD * event["volume"]:
            mark = "  TOO QUIET"
            faults.append(f"{name} at game time {event['time']:.3f} is heard at {event['level']:.2f}, "
                          f"started at {event['volume']:.2f}")
        print(f"{head} {at:8.3f} {at - offset - slope * event['time']:+7.3f}  {name:<20} {voice:<20} "
              f"{event['volume']:7.2f} {event['level']:6.2f} {loudness:6.1f} {peak:6.1f}{mark}", file=out)

    fades = timeline.fades()
    for fade in fades:
        # A fade runs on game time: stretched as much as the game's clock is there.
        expected_s = fade["plateau"] / FADE_RATE * timeline.local_rate(fade["at"])
        line = (f"music fade-{fade['kind']} at {fade['at']:.2f} s: "
                f"{'0 to' if fade['kind'] == 'in' else 'to 0 from'} {fade['plateau']:.2f} in {fade['seconds']:.2f} s "
                f"(at the game's rate {expected_s:.2f} s)")
        print(line, file=out)
        grid = timeline.buffer / fs
        if not 0.6 * expected_s - grid <= fade["seconds"] <= 1.5 * expected_s + 3 * grid or not fade["steady"]:
            faults.append(line + ("" if fade["steady"] else ", not steadily"))
    faded_in = {id(f["play"]) for f in fades if f["kind"] == "in"}
    for play in timeline.plays:
        if play["loop"] and play["volume"] < 0.05 and play["onset"] is not None and id(play) not in faded_in:
            faults.append(f"{play['clip']} started at game time {play['time']:.3f} does not fade in")

    started = {p["clip"] for p in timeline.plays}
    heard = {p["clip"] for p in timeline.plays if p["onset"] is not None and
             (p["loop"] or p["level"] >= HEARD * p["volume"])}
    for clip in expected:
        if clip not in started:
            faults.append(f"{clip} was never started by the game")
        elif clip not in heard:
            faults.append(f"{clip} was started but never heard")

    residual = timeline.out - timeline.model
    signal = float(np.sqrt(np.mean(timeline.out ** 2))) if len(timeline.out) else 0.0
    rest = float(np.sqrt(np.mean(residual ** 2))) if len(residual) else 0.0
    tenth = fs // 10
    windows = residual[: len(residual) // tenth * tenth].reshape(-1, tenth)
    loudest = np.sqrt((windows ** 2).mean(axis=1)) if len(windows) else np.zeros(1)
    worst = int(np.argmax(loudest))
    print(f"recording {len(timeline.out) / fs:.2f} s at {fs} Hz; {slope:.3f} s of it a game second, "
          f"offset {offset:+.3f} s; level {db(signal):.1f} dBFS; not explained by the sounds started: "
          f"{db(rest):.1f} dBFS, at most {db(float(loudest[worst])):.1f} dBFS (at {worst / 10:.1f} s)", file=out)
    if db(float(loudest[worst])) > UNEXPLAINED:
        faults.append(f"at {worst / 10:.1f} s the recording holds sound that no start the game logged accounts for")
    # The program ends soon after what it stops as it quits.
    last = max((e["time"] for e in timeline.events if not e.get("quitting")), default=0.0)
    if len(timeline.out) / fs < offset + slope * last:
        faults.append(f"the recording ends at {len(timeline.out) / fs:.2f} s, before the game's last sound event "
                      f"(game time {last:.3f}): was its disk full?")
    print(f"peak {timeline.peak} of {FULL_SCALE} ({db(timeline.peak / 32768):.1f} dBFS), "
          f"{timeline.full_scale} samples at full scale", file=out)
    if timeline.full_scale:
        faults.append(f"the output clips: {timeline.full_scale} samples at full scale")
    if envelope:
        for play in timeline.plays:
            if play["loop"]:
                print(f"level of {play['clip']} from game time {play['time']:.3f}:", file=out)
                for start, g, _ in play["gains"]:
                    print(f"  {start / fs:8.3f} {g:6.3f}", file=out)
    for fault in faults:
        print("FAULT: " + fault, file=out)
    return faults


# ----------------------------------------------------------------- the session

def short_region_assets(assets, folder, region):
    """A copy of the assets (hard links where it can) whose region has only its first stage."""
    if folder.exists():
        shutil.rmtree(folder)
    # Not symbolic links: the game names a resource by its path below the folder, links resolved.
    for source in Path(assets).rglob("*"):
        target = folder / source.relative_to(assets)
        if source.is_dir():
            target.mkdir(parents=True, exist_ok=True)
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            try:
                os.link(source, target)
            except OSError:
                shutil.copy2(source, target)
    table = folder / "Csv" / (region.lower() + ".csv")
    rows = table.read_text().splitlines()
    table.unlink()
    table.write_text("\n".join(rows[:2]) + "\n")
    regions = json.loads((Path(assets) / "Map/regions.json").read_text())
    for entry in regions["regions"]:
        if entry["name"] == region:
            entry["stages"] = 1
    (folder / "Map/regions.json").unlink()
    (folder / "Map/regions.json").write_text(json.dumps(regions, indent=2))


class Session:
    def __init__(self, program, out, assets, seed):
        self.program, self.out, self.assets, self.seed = program, out, assets, seed
        self.lines = []
        self.rehearsals = 0

    def flags(self, data):
        return [str(self.program), "--data-dir", str(data), "--assets", str(self.assets), "--seed", str(self.seed),
                "--fixed-dt", repr(FRAME), "--window", WINDOW, "--lang", "en"]

    def add(self, *lines):
        self.lines += lines

    def rehearse(self):
        """The state after the script so far, from a headless run of it."""
        self.rehearsals += 1
        data = self.out / "rehearsal"
        shutil.rmtree(data, ignore_errors=True)
        data.mkdir(parents=True)
        dump = self.out / f"rehearsal-{self.rehearsals}.json"
        script = self.out / "rehearsal.txt"
        script.write_text("\n".join(self.lines + [f"dump {dump}", "quit"]) + "\n")
        subprocess.run(self.flags(data) + ["--headless", "--script", str(script)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        return json.loads(dump.read_text())

    @staticmethod
    def rect(dump, path_end):
        for item in dump["ui"]:
            if item["path"].endswith(path_end):
                return item["rect"]
        raise SystemExit(f"the rehearsal shows nothing ending in {path_end} (step {len(dump['ui'])} items)")

    def tap(self, rect, wait):
        self.add(f"tap {rect[0] + rect[2] / 2:.1f} {rect[1] + rect[3] / 2:.1f}", f"wait {wait}")

    def write(self):
        self.add("wait 0.6")  # the title while the music fades in
        dump = self.rehearse()
        self.tap(self.rect(dump, "CategoryView/StartButton"), 0.8)
        dump = self.rehearse()
        options = self.rect(dump, "HudBar/OptionButton")
        self.tap(dump["sections"]["map"]["markers"][REGION], 2.1)
        dump = self.rehearse()
        self.tap(self.rect(dump, "TravelPopUp/Panel/YesButton"), 1.0)
        dump = self.rehearse()
        self.tap(self.rect(dump, f"{REGION}_001"), 1.0)
        self.add("key back", "wait 0.3")  # past the tutorial a first board shows
        dump = self.rehearse()
        if "board" not in dump["sections"]:
            raise SystemExit("the rehearsal did not reach the board")
        self.add(*board_taps(dump["sections"]["board"]))
        self.add("wait 2.5")  # the clear presentation, with its stamp
        dump = self.rehearse()
        self.tap(self.rect(dump, "GameView/ClearUI/NextButton"), 4.0)  # the passport opens, stamps and closes
        self.tap(options, 0.6)
        dump = self.rehearse()
        music = self.rect(dump, "OptionPopUp/SafeArea/Panel/MusicButton")
        self.tap(music, 0.8)  # the music fades out
        self.tap(music, 0.8)  # and back in
        self.add("key back", "wait 0.3", f"dump {self.out / 'end.json'}", "quit")
        (self.out / "session.txt").write_text("\n".join(self.lines) + "\n")

    def record(self):
        data = self.out / "data"
        shutil.rmtree(data, ignore_errors=True)
        data.mkdir(parents=True)
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=str(self.out / "recording.raw"),
                   SDL_VIDEODRIVER="dummy")
        subprocess.run(self.flags(data) + ["--renderer", "software", "--script", str(self.out / "session.txt")],
                       check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        end = json.loads((self.out / "end.json").read_text())
        state = end["sections"]["map"]["regions"][REGION]
        if state != 4:  # complete
            print(f"warning: the recorded run left {REGION} in travel state {state}, not complete: "
                  "it did not play as rehearsed", file=sys.stderr)


def board_taps(board):
    """A miss first, then the swaps that bring every block home."""
    cells = {tuple(c["current"]): c for c in board["cells"]}
    home = {at: tuple(c["home"]) for at, c in cells.items()}

    def centre(at):
        r = cells[at]["rect"]
        return f"{r[0] + r[2] / 2:.1f} {r[1] + r[3] / 2:.1f}"

    lines = []

    def swap(a, b):
        lines.extend([f"tap {centre(a)}", "wait 0.1", f"tap {centre(b)}", "wait 1.0"])
        home[a], home[b] = home[b], home[a]

    away = [at for at in home if home[at] != at]
    miss = next(((a, b) for a in away for b in away if a < b and home[a] != b and home[b] != a), None)
    if miss is None:
        raise SystemExit("this deal offers no miss: try another --seed")
    swap(*miss)
    for at in sorted(home):
        if home[at] != at:
            swap(at, next(o for o in home if home[o] == at))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default=str(REPO / "build/app/globelle"))
    parser.add_argument("--out", default=str(REPO / "build/sound-timeline"))
    parser.add_argument("--assets", default=str(REPO / "assets"))
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--analyse", action="store_true")
    parser.add_argument("--envelope", action="store_true")
    args = parser.parse_args()
    out = Path(args.out).resolve()
    if not args.analyse:
        out.mkdir(parents=True, exist_ok=True)
        short_region_assets(args.assets, out / "assets", REGION)
        session = Session(Path(args.program).resolve(), out, out / "assets", args.seed)
        session.write()
        session.record()
    device, events = read_log((out / "data/globelle.log").read_text())
    recording = read_recording(out / "recording.raw", device)
    clips = load_clips(args.assets, sorted({e["clip"] for e in events if e["kind"] == "play"}), device["rate"])
    faults = report(Timeline(recording, device, events, clips), EXPECTED, args.envelope)
    print("sound-timeline: " + ("FAILED" if faults else "every expected sound heard, no clipping"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
