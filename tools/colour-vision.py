#!/usr/bin/python3
"""colour-vision - look at the game through the three common colour-vision
deficiencies, and measure whether what play depends on still shows.

  colour-vision.py simulate FILE.png... [--out DIR]
      writes FILE-colour-vision.png beside each picture (or into DIR): the
      picture as it is, then as seen with deuteranopia, protanopia and
      tritanopia, side by side.

  colour-vision.py check [--program build/app/globelle] [--out DIR]
      plays the game headless (the first stage of the first journey), takes
      pairs of screenshots that differ in one state only, and measures in
      each simulation how far apart the two looks of the same pixels are:
        placed      one block away from home, then the same block at home
        selected    a block, then the same block with its selection frame
        colour      the reference picture before and after the colour item
        stars       the clear panel of three stars and of two (one miss):
                    the third star earned and not earned
      The measure is the mean CIELAB distance (delta E 1976) over the pixels
      that differ; below kMinDeltaE in any simulation the check fails. It
      prints one line per pair and simulation, with the luminance contrast
      ratio of the two looks beside it, and leaves the pictures and their
      side-by-side sheets in DIR (default build/colour-vision/).

The simulations are the fixed full-severity matrices of Machado, Oliveira and
Fernandes (2009), applied to linear RGB.  Needs python3-numpy and python3-pil.
"""

import argparse, json, os, shutil, subprocess, sys, tempfile

import numpy as np
from PIL import Image, ImageDraw

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SIMULATIONS = {
    'deuteranopia': np.array([[0.367322, 0.860646, -0.227968],
                              [0.280085, 0.672501, 0.047413],
                              [-0.011820, 0.042940, 0.968881]]),
    'protanopia': np.array([[0.152286, 1.052583, -0.204868],
                            [0.114503, 0.786281, 0.099216],
                            [-0.003882, -0.048116, 1.051998]]),
    'tritanopia': np.array([[1.255528, -0.076749, -0.178779],
                            [-0.078411, 0.930809, 0.147602],
                            [0.004733, 0.691367, 0.303900]]),
}

# Two looks closer than this (mean delta E over the pixels that differ) read
# as one: about the distance between two neighbouring tints of a swatch card.
kMinDeltaE = 12.0
# Pixels whose look differs less than this in the picture itself are not part
# of the change being measured (antialiasing, compression of nothing).
kChanged = 3.0


def to_linear(rgb8):
    c = rgb8.astype(np.float64) / 255.0
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def to_srgb8(linear):
    c = np.clip(linear, 0, 1)
    c = np.where(c <= 0.0031308, c * 12.92, 1.055 * c ** (1 / 2.4) - 0.055)
    return np.round(c * 255).astype(np.uint8)


def simulate(rgb8, name):
    """The picture (H x W x 3, uint8) as seen with that deficiency, in linear RGB."""
    return np.clip(to_linear(rgb8) @ SIMULATIONS[name].T, 0, 1)


def lab(linear):
    m = np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]])
    xyz = linear @ m.T / np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > 216 / 24389, np.cbrt(xyz), (24389 / 27 * xyz + 16) / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], -1)


def luminance(linear):
    return linear @ np.array([0.2126, 0.7152, 0.0722])


def compare(a8, b8, mask=None):
    """{simulation: (mean delta E, contrast ratio)} over the pixels where a and b differ."""
    base = np.linalg.norm(lab(to_linear(a8)) - lab(to_linear(b8)), axis=-1)
    changed = base > kChanged
    if mask is not None:
        changed &= mask
    out = {}
    if not changed.any():
        return out
    for name in ['original'] + list(SIMULATIONS):
        la = to_linear(a8) if name == 'original' else simulate(a8, name)
        lb = to_linear(b8) if name == 'original' else simulate(b8, name)
        de = np.linalg.norm(lab(la) - lab(lb), axis=-1)[changed].mean()
        ya, yb = luminance(la)[changed].mean(), luminance(lb)[changed].mean()
        out[name] = (float(de), float((max(ya, yb) + 0.05) / (min(ya, yb) + 0.05)))
    return out


def sheet(rgb8, path):
    """The picture and its three simulations side by side, each named above it."""
    h, w, _ = rgb8.shape
    top = 24
    out = Image.new('RGB', (w * 4 + 30, h + top), (255, 255, 255))
    draw = ImageDraw.Draw(out)
    for i, name in enumerate(['as it is'] + list(SIMULATIONS)):
        picture = rgb8 if i == 0 else to_srgb8(simulate(rgb8, name))
        out.paste(Image.fromarray(picture), ((w + 10) * i, top))
        draw.text(((w + 10) * i + 6, 6), name, fill=(0, 0, 0))
    out.save(path)


def load(path):
    return np.asarray(Image.open(path).convert('RGB'))


# ------------------------------------------------------------------ the game
class Game:
    """Runs the headless game on a script and reads its dump; the same seed
    and frame length every time, so a longer script replays a shorter one."""

    def __init__(self, program, out, size='450x800'):
        self.program, self.out, self.size = program, out, size

    def run(self, lines, shot=None):
        work = tempfile.mkdtemp(prefix='colour-vision-')
        try:
            script = os.path.join(work, 'script.txt')
            dump = os.path.join(work, 'dump.json')
            with open(script, 'w') as f:
                f.write('\n'.join(lines + ['dump ' + dump, 'quit']) + '\n')
            cmd = [self.program, '--headless', '--seed', '7', '--fixed-dt', '0.0166667', '--window', self.size,
                   '--lang', 'en', '--data-dir', os.path.join(work, 'data'), '--script', script]
            if shot:
                cmd += ['--screenshot', os.path.join(self.out, shot)]
            subprocess.run(cmd, check=True, capture_output=True, timeout=240)
            with open(dump) as f:
                return json.load(f)
        finally:
            shutil.rmtree(work)


def centre(rect):
    return '%g %g' % (rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)


def ui(dump, path_end):
    for item in dump['ui']:
        if item['path'].endswith(path_end):
            return item['rect']
    raise SystemExit('colour-vision: nothing on screen ends in ' + path_end)


def to_board(game):
    """Title, the first journey's marker, Yes, its first stage, the tutorial away."""
    lines = ['frames 2', 'tap 360 980', 'wait 1']
    markers = game.run(lines)['sections']['map']['markers']
    lines += ['tap ' + centre(markers['France']), 'wait 2.2']
    lines += ['tap ' + centre(ui(game.run(lines), 'YesButton')), 'wait 1.5']
    lines += ['tap ' + centre(ui(game.run(lines), 'France_001')), 'wait 1.2']
    while game.run(lines)['sections']['views']['tutorialPopUp']:
        lines += ['tap 360 640', 'wait 0.3']
    return lines + ['wait 0.8']


def swap(a, b):
    return ['tap ' + centre(a['rect']), 'frames 2', 'tap ' + centre(b['rect']), 'wait 0.9']


def solve(game, lines, misses=0):
    """Plays the board to its clear; the first `misses` exchanges bring nothing home."""
    for _ in range(64):
        cells = game.run(lines)['sections']['board']['cells']
        away = [c for c in cells if c['home'] != c['current']]
        if not away:
            break
        if misses:
            # Two blocks away whose exchange sends neither home.
            pair = next(((a, b) for a in away for b in away
                         if a is not b and a['home'] != b['current'] and b['home'] != a['current']), None)
            if pair:
                misses -= 1
                lines = lines + swap(*pair)
                continue
        target = next(c for c in cells if c['current'] == away[0]['home'])
        lines = lines + swap(away[0], target)
    return lines + ['wait 2.5']


def pixels(rect, size):
    """A rectangle of the reference space as pixel bounds (x0, y0, x1, y1) inside its border."""
    sx, sy = size[0] / 720.0, size[1] / 1280.0
    return (int(round(rect[0] * sx)), int(round(rect[1] * sy)), int(round((rect[0] + rect[2]) * sx)),
            int(round((rect[1] + rect[3]) * sy)))


def crop(img, box):
    x0, y0, x1, y1 = box
    return img[y0:y1, x0:x1]


def check(args):
    os.makedirs(args.out, exist_ok=True)
    game = Game(args.program, args.out)
    size = tuple(int(v) for v in game.size.split('x'))
    board = to_board(game)
    start = game.run(board, 'board.png')
    cells = start['sections']['board']['cells']
    block = next(c for c in cells if c['home'] != c['current'])
    # The block is home: its own picture part, now in its home cell.
    home_cell = next(c for c in cells if c['current'] == block['home'])
    placed = game.run(board + swap(block, home_cell), 'placed.png')
    block_home = next(c for c in placed['sections']['board']['cells'] if c['name'] == block['name'])
    game.run(board + ['tap ' + centre(block['rect']), 'frames 3'], 'selected.png')
    colour = ui(start, 'GameView/ColorButton')
    game.run(board + ['tap ' + centre(colour), 'wait 2'], 'coloured.png')
    game.run(solve(game, list(board)), 'stars3.png')
    game.run(solve(game, list(board), misses=1), 'stars2.png')

    shots = {n: load(os.path.join(args.out, n + '.png'))
             for n in ('board', 'placed', 'selected', 'coloured', 'stars3', 'stars2')}
    a = crop(shots['board'], pixels(block['rect'], size))
    b = crop(shots['placed'], pixels(block_home['rect'], size))
    h, w = min(a.shape[0], b.shape[0]), min(a.shape[1], b.shape[1])
    # Everything but the game's buttons and words, which change with the counts.
    still = np.ones(shots['board'].shape[:2], bool)
    for item in start['ui']:
        x0, y0, x1, y1 = pixels(item['rect'], size)
        still[max(y0, 0):y1, max(x0, 0):x1] = False
    pairs = {
        'placed': (a[:h, :w], b[:h, :w], None),
        'selected': (shots['board'], shots['selected'], None),
        'colour': (shots['board'], shots['coloured'], still),
        'stars': (shots['stars3'], shots['stars2'], still),
    }
    failed = []
    print('%-9s %-13s %8s %8s' % ('pair', 'simulation', 'delta E', 'ratio'))
    for pair, (x, y, mask) in pairs.items():
        result = compare(x, y, mask)
        if not result:
            failed.append(pair + ': the two looks are the same picture')
            continue
        for name, (de, ratio) in result.items():
            low = de < kMinDeltaE
            print('%-9s %-13s %8.1f %8.2f%s' % (pair, name, de, ratio, '  too close' if low else ''))
            if low:
                failed.append('%s under %s: delta E %.1f < %.1f' % (pair, name, de, kMinDeltaE))
    for n, img in shots.items():
        sheet(img, os.path.join(args.out, n + '-colour-vision.png'))
    if failed:
        print('colour-vision: FAILED\n  ' + '\n  '.join(failed))
        return 1
    print('colour-vision: every pair stays apart in every simulation; pictures in ' + args.out)
    return 0


def main():
    p = argparse.ArgumentParser(description=__doc__.split('\n\n')[0], formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest='command', required=True)
    s = sub.add_parser('simulate', help='write the side-by-side sheet of pictures')
    s.add_argument('files', nargs='+')
    s.add_argument('--out')
    c = sub.add_parser('check', help='measure the game through the simulations')
    c.add_argument('--program', default=os.path.join(REPO, 'build', 'app', 'globelle'))
    c.add_argument('--out', default=os.path.join(REPO, 'build', 'colour-vision'))
    args = p.parse_args()
    if args.command == 'simulate':
        for f in args.files:
            base = os.path.splitext(os.path.basename(f))[0] + '-colour-vision.png'
            sheet(load(f), os.path.join(args.out or os.path.dirname(os.path.abspath(f)), base))
        return 0
    return check(args)


if __name__ == '__main__':
    sys.exit(main())
