#!/usr/bin/env python3
"""make-ui-svg - write Globelle's UI pictures, assets/UI/*.svg.

Every picture is drawn here by hand as SVG shapes: paths, circles, rects,
linear and radial gradients, strokes and opacity. Nothing else, because the
game rasterises them with SDL2_image's SVG loader (nanosvg), which ignores
text, filters, masks, CSS and <use>; a gradient must also be defined before
the shape that uses it. Soft shadows are drawn as darker copies of a shape
moved down a little.

One look for all of them: round, bright shapes; sea blue, warm orange,
sunny yellow, coral and leaf green over cream; white glyphs with a small
shadow. The shared pieces (button plate, glyph shadow, pin) are functions
below, so a change of style is made once and every picture follows.

The title lettering "Globelle" is traced from the outlines of
NanumSquareRound Bold (assets/Fonts/NanumSquareRoundB.ttf, which
tools/import-content brings in) and written as plain paths.

The output is the same on every run. It needs python3-fonttools; the
wrapper tools/make-ui-svg installs it when missing and runs this.

Usage: tools/make-ui-svg.py [--out DIR] [--help]
"""

import argparse, math, os, re, sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(REPO, 'assets', 'UI')
FONT = os.path.join(REPO, 'assets', 'Fonts', 'NanumSquareRoundB.ttf')

# ------------------------------------------------------------------ palette
SEA, SEA_DARK, SEA_LIGHT, SEA_PALE = '#2E9BD6', '#1C6EA4', '#6CC4F0', '#BFE6FA'
ORANGE, ORANGE_DARK, ORANGE_LIGHT = '#FF9F43', '#D9771C', '#FFC27A'
YELLOW, YELLOW_DARK, YELLOW_LIGHT = '#FFD23F', '#E8A317', '#FFE992'
CORAL, CORAL_DARK, CORAL_LIGHT = '#FF6B6B', '#D64545', '#FF9D8F'
GREEN, GREEN_DARK, GREEN_LIGHT = '#4CC38A', '#2D9964', '#8EE0B5'
GREY, GREY_DARK, GREY_LIGHT = '#A3B1BD', '#74838F', '#C9D3DB'
CREAM, PAPER, PAPER_DARK = '#FFF6E5', '#FBE9C8', '#E9CFA0'
BROWN = '#7A5232'
INK_SHADOW = '#0B3954'
WHITE = '#FFFFFF'

def f(v):
    """Numbers as short decimals, so the files stay readable."""
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s

def pts(points):
    return ' '.join('%s,%s' % (f(x), f(y)) for x, y in points)

def poly_path(points):
    return 'M' + ' L'.join('%s %s' % (f(x), f(y)) for x, y in points) + ' Z'

class Svg:
    def __init__(self, w, h, comment):
        self.w, self.h, self.comment = w, h, comment
        self.defs, self.body, self.ids = [], [], 0

    def grad(self, kind, stops, **attrs):
        self.ids += 1
        gid = 'g%d' % self.ids
        a = ''.join(' %s="%s"' % (k.replace('_', '-'), v) for k, v in attrs.items())
        s = ''.join('<stop offset="%s" stop-color="%s"%s/>' % (
            o, c, (' stop-opacity="%s"' % op) if op is not None else '')
            for o, c, op in ((x + (None,))[:3] for x in stops))
        self.defs.append('<%sGradient id="%s"%s>%s</%sGradient>' % (kind, gid, a, s, kind))
        return 'url(#%s)' % gid

    def lin(self, top, bottom, x1=0, y1=0, x2=0, y2=1):
        # Percentages, not bare fractions: nanosvg reads a bare number in a
        # bounding-box gradient as a user-space length.
        return self.grad('linear', [(0, top), (1, bottom)], x1=pc(x1), y1=pc(y1), x2=pc(x2), y2=pc(y2))

    def add(self, s):
        self.body.append(s)

    def write(self, name):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 '<!-- %s -->' % self.comment,
                 '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                 % (self.w, self.h, self.w, self.h)]
        if self.defs:
            lines.append('  <defs>')
            lines += ['    ' + d for d in self.defs]
            lines.append('  </defs>')
        lines += ['  ' + b for b in self.body]
        lines.append('</svg>')
        with open(os.path.join(OUT, name + '.svg'), 'w', encoding='utf-8') as fh:
            fh.write('\n'.join(lines) + '\n')

def pc(v):
    return f(v * 100) + '%'

def attrs(**a):
    return ''.join(' %s="%s"' % (k.rstrip('_').replace('_', '-'), v) for k, v in a.items() if v is not None)

def circle(cx, cy, r, **a):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), attrs(**a))

def ellipse(cx, cy, rx, ry, **a):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(**a))

def rect(x, y, w, h, r=0, **a):
    rr = ' rx="%s" ry="%s"' % (f(r), f(r)) if r else ''
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (f(x), f(y), f(w), f(h), rr, attrs(**a))

def path(d, **a):
    return '<path d="%s"%s/>' % (d, attrs(**a))

def group(items, **a):
    return '<g%s>' % attrs(**a) + ''.join(items) + '</g>'

def stroke(d, color=WHITE, width=10, **a):
    return path(d, fill='none', stroke=color, stroke_width=f(width), stroke_linecap='round',
                stroke_linejoin='round', **a)

# nanosvg's dashed strokes can leave a stray line across the picture when
# several pictures are loaded one after another, so dashes and dots are drawn
# as separate little strokes and circles instead of stroke-dasharray.
def round_rect_point(x, y, w, h, r, t):
    """The point at distance t along a rounded rectangle, clockwise from the top left."""
    sides = [w - 2 * r, h - 2 * r, w - 2 * r, h - 2 * r]
    arc = math.pi * r / 2
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)]
    starts = [(x + r, y, 1, 0), (x + w, y + r, 0, 1), (x + w - r, y + h, -1, 0), (x, y + h - r, 0, -1)]
    for i in range(4):
        if t <= sides[i]:
            sx, sy, dx, dy = starts[i]
            return sx + dx * t, sy + dy * t
        t -= sides[i]
        if t <= arc:
            cx, cy, a0 = corners[i]
            a = math.radians(a0 + 90 * t / arc)
            return cx + r * math.cos(a), cy + r * math.sin(a)
        t -= arc
    return x + r, y

def dashed_round_rect(x, y, w, h, r, dash, gap):
    total = 2 * (w - 2 * r) + 2 * (h - 2 * r) + 2 * math.pi * r
    n = max(1, round(total / (dash + gap)))
    period = total / n
    length = period * dash / (dash + gap)
    d = []
    for k in range(n):
        t0 = k * period
        steps = max(2, int(length / 2))
        p = [round_rect_point(x, y, w, h, r, t0 + length * j / steps) for j in range(steps + 1)]
        d.append('M' + ' L'.join('%s %s' % (f(px), f(py)) for px, py in p))
    return ' '.join(d)

def quad_points(p0, p1, p2, n=200):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
            for t in (i / n for i in range(n + 1))]

def dots_along(points, spacing, radius, **a):
    out, acc = [], 0.0
    out.append(circle(points[0][0], points[0][1], radius, **a))
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        seg = math.hypot(x1 - x0, y1 - y0)
        while acc + seg >= spacing:
            t = (spacing - acc) / seg
            x0, y0 = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            seg = math.hypot(x1 - x0, y1 - y0)
            acc = 0.0
            out.append(circle(x0, y0, radius, **a))
        acc += seg
    return out

def star_points(cx, cy, R, r, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        ang = math.radians(rot + i * 180 / n)
        rad = R if i % 2 == 0 else r
        out.append((cx + rad * math.cos(ang), cy + rad * math.sin(ang)))
    return out

def star_filled(s, cx, cy):
    """A yellow star with a shine, 96 across, centred on (cx, cy)."""
    body = pts(star_points(cx, cy, 40, 19))
    s.add('<polygon points="%s" fill="%s" opacity="0.25" stroke="%s" stroke-width="10" stroke-linejoin="round" transform="translate(0,4)"/>'
          % (body, INK_SHADOW, INK_SHADOW))
    s.add('<polygon points="%s" fill="%s" stroke="%s" stroke-width="10" stroke-linejoin="round"/>'
          % (body, YELLOW_DARK, YELLOW_DARK))
    s.add('<polygon points="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
          % (pts(star_points(cx, cy - 1, 36, 17)), s.lin(YELLOW_LIGHT, YELLOW), YELLOW))
    s.add(path('M%s %s Q%s %s %s %s' % (f(cx - 18), f(cy - 12), f(cx - 12), f(cy - 20), f(cx - 4), f(cy - 22)),
               fill='none', stroke=WHITE, stroke_width='5', stroke_linecap='round', opacity='0.6'))

def star_empty(s, cx, cy):
    """The dim outline of a star not earned yet, the size of star_filled."""
    s.add('<polygon points="%s" fill="%s" stroke="%s" stroke-width="10" stroke-linejoin="round" opacity="0.35"/>'
          % (pts(star_points(cx, cy, 40, 19)), INK_SHADOW, INK_SHADOW))
    s.add('<polygon points="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round" opacity="0.6"/>'
          % (pts(star_points(cx, cy, 31, 14.5)), '#1A4E6E', '#1A4E6E'))

def with_shadow(items, dy=3, opacity=0.25, color=INK_SHADOW):
    """A glyph over its own shadow: the same shapes, dark and moved down."""
    shadow = [s.replace('fill="%s"' % WHITE, 'fill="%s"' % color)
               .replace('stroke="%s"' % WHITE, 'stroke="%s"' % color) for s in items]
    return [group(shadow, transform='translate(0,%s)' % f(dy), opacity=f(opacity))] + items

# ------------------------------------------------------------------ glyphs
# Glyphs are drawn around (0, 0) in a box about 64 wide, in white.
def g_gear():
    teeth, ro, ri = 8, 30, 23
    p = []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        for da, r in ((-0.2, ri), (-0.13, ro), (0.13, ro), (0.2, ri)):
            p.append((r * math.cos(a0 + da), r * math.sin(a0 + da)))
    d = poly_path(p) + ' M0 -10 A10 10 0 1 0 0 10 A10 10 0 1 0 0 -10 Z'
    return [path(d, fill=WHITE, fill_rule='evenodd', stroke=WHITE, stroke_width='3', stroke_linejoin='round')]

def g_pause():
    return [rect(-19, -24, 14, 48, 5, fill=WHITE), rect(5, -24, 14, 48, 5, fill=WHITE)]

def g_arrow(direction):
    s = -1 if direction == 'left' else 1
    return [stroke('M%s 0 H%s' % (f(-22 * s), f(20 * s)), width=11),
            stroke('M%s -18 L%s 0 L%s 18' % (f(4 * s), f(22 * s), f(4 * s)), width=11)]

def g_home():
    roof = path('M-28 -2 L0 -27 L28 -2', fill='none', stroke=WHITE, stroke_width='9',
                stroke_linecap='round', stroke_linejoin='round')
    body = path('M-19 -4 L0 -20 L19 -4 V22 A4 4 0 0 1 15 26 H6 V10 H-6 V26 H-15 A4 4 0 0 1 -19 22 Z', fill=WHITE)
    return [body, roof]

def g_share():
    return [stroke('M-14 2 L14 -14 M-14 2 L14 18', width=6),
            circle(-15, 2, 9, fill=WHITE), circle(15, -15, 9, fill=WHITE), circle(15, 18, 9, fill=WHITE)]

def g_replay():
    # three quarters of a circle, arrow head at its top end
    return [stroke('M-4 -22 A23 23 0 1 0 21 -6', width=10),
            path(poly_path([(-16, -22), (4, -35), (4, -9)]), fill=WHITE, stroke=WHITE,
                 stroke_width='4', stroke_linejoin='round')]

def g_skip():
    return [path(poly_path([(-26, -20), (-4, 0), (-26, 20)]), fill=WHITE, stroke=WHITE, stroke_width='6', stroke_linejoin='round'),
            path(poly_path([(-4, -20), (18, 0), (-4, 20)]), fill=WHITE, stroke=WHITE, stroke_width='6', stroke_linejoin='round'),
            rect(19, -22, 9, 44, 4, fill=WHITE)]

def g_list():
    # three rows, each a dot and a line: the list of a region's stages
    out = []
    for y in (-18, 0, 18):
        out.append(circle(-20, y, 5.5, fill=WHITE))
        out.append(stroke('M-7 %d H24' % y, width=9))
    return out

def g_hint():
    bulb = path('M0 -28 A19 19 0 0 1 11 6 Q8 9 8 13 H-8 Q-8 9 -11 6 A19 19 0 0 1 0 -28 Z', fill=WHITE)
    base = [rect(-9, 16, 18, 6, 3, fill=WHITE), rect(-6, 24, 12, 5, 2.5, fill=WHITE)]
    shine = path('M-9 -13 A11 11 0 0 1 -1 -19', fill='none', stroke=YELLOW_DARK, stroke_width='4',
                 stroke_linecap='round', opacity='0.55')
    return [bulb] + base + [shine]

def g_trophy():
    cup = path('M-18 -25 H18 V-8 A18 18 0 0 1 -18 -8 Z', fill=WHITE)
    handles = stroke('M-17 -19 H-26 V-12 A11 11 0 0 0 -13 0 M17 -19 H26 V-12 A11 11 0 0 1 13 0', width=5)
    shine = path('M-10 -18 V-8 A10 10 0 0 0 -5 1', fill='none', stroke=YELLOW_DARK, stroke_width='4',
                 stroke_linecap='round', opacity='0.55')
    return [handles, cup, shine, rect(-5, 8, 10, 12, 2, fill=WHITE), rect(-17, 19, 34, 8, 3.5, fill=WHITE)]

def g_grid():
    out = []
    for i in range(3):
        for j in range(3):
            out.append(rect(-25 + 18 * i, -25 + 18 * j, 14, 14, 3.5, fill=WHITE))
    return out

def g_undo():
    return [stroke('M-12 -8 H8 A14 14 0 0 1 8 20 H-8', width=10),
            path(poly_path([(-27, -8), (-9, -23), (-9, 7)]), fill=WHITE, stroke=WHITE,
                 stroke_width='4', stroke_linejoin='round')]

def g_colour():
    palette = path('M0 -27 C19 -27 30 -14 30 -1 C30 10 21 13 14 11 C8 9 4 13 6 19 '
                   'C8 25 2 28 -3 27 C-19 25 -30 13 -30 -1 C-30 -16 -17 -27 0 -27 Z', fill=WHITE)
    dots = [circle(-15, -6, 5.5, fill=CORAL), circle(-4, -16, 5.5, fill=YELLOW),
            circle(10, -15, 5.5, fill=GREEN), circle(-14, 9, 5.5, fill=SEA)]
    return [palette] + dots

def g_speaker():
    return [path('M-28 -9 H-17 L-3 -22 V22 L-17 9 H-28 Z', fill=WHITE, stroke=WHITE,
                 stroke_width='4', stroke_linejoin='round')]

def g_sound_on():
    return g_speaker() + [stroke('M6 -9 A13 13 0 0 1 6 9', width=6),
                          stroke('M13 -19 A24 24 0 0 1 13 19', width=6)]

def g_sound_off():
    return g_speaker() + [stroke('M7 -10 L25 10 M25 -10 L7 10', width=7)]

def g_note():
    return [ellipse(-13, 17, 9, 7, fill=WHITE, transform='rotate(-20 -13 17)'),
            ellipse(15, 11, 9, 7, fill=WHITE, transform='rotate(-20 15 11)'),
            rect(-8, -21, 6, 40, 3, fill=WHITE), rect(20, -27, 6, 40, 3, fill=WHITE),
            path('M-8 -21 L26 -27 V-16 L-8 -10 Z', fill=WHITE)]

def g_music_on():
    return g_note()

def g_music_off():
    return g_note() + [stroke('M-26 -24 L28 28', width=7, stroke_opacity='1')]

def g_close():
    return [stroke('M-17 -17 L17 17 M17 -17 L-17 17', width=12)]

def g_ok():
    return [stroke('M-21 1 L-6 16 L22 -14', width=12)]

def g_play():
    return [path(poly_path([(-12, -17), (17, 0), (-12, 17)]), fill=WHITE, stroke=WHITE,
                 stroke_width='7', stroke_linejoin='round')]

def g_lock(body=WHITE, hole=SEA_DARK):
    return [path('M-12 -2 V-10 A12 12 0 0 1 12 -10 V-2', fill='none', stroke=body, stroke_width='7',
                 stroke_linecap='round'),
            rect(-18, -4, 36, 28, 6, fill=body),
            circle(0, 7, 4, fill=hole), rect(-2, 8, 4, 9, 2, fill=hole)]

def g_plane(color=WHITE):
    # pointing up; turned by the caller
    return [path('M0 -26 C4 -26 5 -20 5 -14 V-4 L26 8 V14 L5 7 V18 L12 24 V28 L0 25 L-12 28 V24 L-5 18 V7 '
                 'L-26 14 V8 L-5 -4 V-14 C-5 -20 -4 -26 0 -26 Z', fill=color)]

# ------------------------------------------------------------------ buttons
BUTTON_COLOURS = {
    'blue': (SEA_LIGHT, SEA, SEA_DARK),
    'green': (GREEN_LIGHT, GREEN, GREEN_DARK),
    'orange': (ORANGE_LIGHT, ORANGE, ORANGE_DARK),
    'yellow': (YELLOW_LIGHT, YELLOW, YELLOW_DARK),
    'coral': (CORAL_LIGHT, CORAL, CORAL_DARK),
    'grey': (GREY_LIGHT, GREY, GREY_DARK),
}

def round_button(name, colour, glyph, comment):
    light, main, dark = BUTTON_COLOURS[colour]
    s = Svg(128, 128, comment)
    face = s.lin(light, main)
    s.add(circle(64, 70, 57, fill=INK_SHADOW, opacity='0.22'))
    s.add(circle(64, 64, 57, fill=dark))
    s.add(circle(64, 60, 53, fill=face))
    s.add(ellipse(64, 31, 32, 12, fill=WHITE, opacity='0.2'))
    s.add(group(with_shadow(glyph, opacity=0.28, color=dark), transform='translate(64,62)'))
    s.write(name)

def pill(s, x, y, w, h, colour):
    light, main, dark = BUTTON_COLOURS[colour]
    r = h / 2
    face = s.lin(light, main)
    s.add(rect(x, y + 6, w, h, r, fill=INK_SHADOW, opacity='0.22'))
    s.add(rect(x, y, w, h, r, fill=dark))
    s.add(rect(x + 4, y + 3, w - 8, h - 10, r - 4, fill=face))
    s.add(rect(x + r * 0.6, y + 9, w - r * 1.2, h * 0.22, h * 0.11, fill=WHITE, opacity='0.25'))

def plate(name, colour, w, h, comment):
    s = Svg(w, h, comment)
    pill(s, 4, 2, w - 8, h - 10, colour)
    s.write(name)

# ------------------------------------------------------------------ pictures
def write_all():
    buttons = [
        ('btn_option', 'orange', g_gear(), 'Options button: a gear'),
        ('btn_pause', 'orange', g_pause(), 'Pause button'),
        ('btn_back', 'blue', g_arrow('left'), 'Back button: an arrow to the left'),
        ('btn_home', 'blue', g_home(), 'Home button: a house, back to the world map'),
        ('btn_share', 'blue', g_share(), 'Share button'),
        ('btn_next', 'green', g_arrow('right'), 'Next button: an arrow to the right'),
        ('btn_list', 'green', g_list(), 'Stage list button: rows of a list, back to the stage list'),
        ('btn_replay', 'blue', g_replay(), 'Replay button: a circling arrow'),
        ('btn_skip', 'orange', g_skip(), 'Skip button'),
        ('btn_hint', 'yellow', g_hint(), 'Hint button: a light bulb'),
        ('btn_grid', 'blue', g_grid(), 'Grid button: shows or hides the block grid'),
        ('btn_undo', 'blue', g_undo(), 'Undo button: a hooked arrow'),
        ('btn_colour', 'blue', g_colour(), 'Colour button: a palette, changes the block outline colour'),
        ('btn_sound_on', 'blue', g_sound_on(), 'Sound effects switched on'),
        ('btn_sound_off', 'grey', g_sound_off(), 'Sound effects switched off'),
        ('btn_music_on', 'blue', g_music_on(), 'Music switched on'),
        ('btn_music_off', 'grey', g_music_off(), 'Music switched off'),
        ('btn_close', 'coral', g_close(), 'Close button: a cross'),
        ('btn_ok', 'green', g_ok(), 'OK button: a check mark'),
        ('btn_store', 'green', g_play(), "Store button: opens the store page of one of the maker's other games"),
        ('btn_rank', 'yellow', g_trophy(), 'Ranking button: a trophy, opens the world ranking'),
    ]
    for name, colour, glyph, comment in buttons:
        round_button(name, colour, glyph, comment)

    plate('plate_yes', 'green', 240, 96, 'Yes plate; the game writes the word on it')
    plate('plate_no', 'coral', 240, 96, 'No plate; the game writes the word on it')
    plate('plate_button', 'orange', 280, 100, 'Generic rounded button plate for a text button')

    # ---- badges
    s = Svg(56, 56, 'Count badge: the game writes the number on it')
    s.add(circle(28, 30, 24, fill=INK_SHADOW, opacity='0.25'))
    s.add(circle(28, 27, 24, fill=WHITE))
    s.add(circle(28, 27, 19.5, fill=s.lin(CORAL_LIGHT, CORAL)))
    s.add(ellipse(28, 17, 11, 5, fill=WHITE, opacity='0.3'))
    s.write('badge_count')

    s = Svg(64, 64, 'Video badge: this button plays a rewarded video')
    s.add(circle(32, 35, 28, fill=INK_SHADOW, opacity='0.25'))
    s.add(circle(32, 31, 28, fill=WHITE))
    s.add(circle(32, 31, 23.5, fill=s.lin(ORANGE_LIGHT, ORANGE)))
    s.add(rect(15, 21, 24, 20, 5, fill=WHITE))
    s.add(path(poly_path([(38, 29), (49, 22), (49, 40), (38, 33)]), fill=WHITE, stroke=WHITE,
               stroke_width='2.5', stroke_linejoin='round'))
    s.add(path(poly_path([(23, 25.5), (32, 31), (23, 36.5)]), fill=ORANGE_DARK))
    s.write('badge_video')

    s = Svg(56, 56, 'In-use badge: this item is already in use on this board')
    s.add(circle(28, 30, 24, fill=INK_SHADOW, opacity='0.25'))
    s.add(circle(28, 27, 24, fill=WHITE))
    s.add(circle(28, 27, 19.5, fill=s.lin(GREEN_LIGHT, GREEN_DARK)))
    s.add(stroke('M18 27.5 L25 34.5 L38 20', WHITE, 6))
    s.write('badge_in_use')

    # Drawn over an item button while the item is in use: it reads as held down
    # without colour alone, by its white-edged thick band.
    s = Svg(128, 128, 'In-use ring: around an item button whose item is in use on this board')
    s.add(circle(64, 64, 58, fill='none', stroke=WHITE, stroke_width='12'))
    s.add(circle(64, 64, 58, fill='none', stroke=GREEN_DARK, stroke_width='7'))
    s.write('badge_ring_in_use')

    # ---- stars
    s = Svg(96, 96, 'Star, earned')
    star_filled(s, 48, 50)
    s.write('star_filled')

    s = Svg(96, 96, 'Star, not earned yet')
    star_empty(s, 48, 50)
    s.write('star_empty')

    # The clear message: the stars a stage earned in a row, the middle one raised.
    for earned in (1, 2, 3):
        s = Svg(300, 110, 'Clear message: %d of 3 stars earned' % earned)
        for i, (cx, cy) in enumerate([(54, 58), (150, 50), (246, 58)]):
            (star_filled if i < earned else star_empty)(s, cx, cy)
        s.write('clear_stars_%d' % earned)

    write_stamps()
    write_stage_marks()
    write_blocks()
    write_effects()
    write_markers()
    write_region_plate()
    write_passport()
    write_sky_and_sea()
    write_logo()
    write_panels()
    write_popup_art()
    write_zoom_hint()
    write_marker_glow()

def globe(cx, cy, r, s, ink=None, land=True):
    """A little globe: ocean, a few rounded continents, meridians."""
    items = []
    if ink:
        items.append(circle(cx, cy, r, fill='none', stroke=ink, stroke_width=f(r * 0.12)))
        items.append(ellipse(cx, cy, r * 0.45, r, fill='none', stroke=ink, stroke_width=f(r * 0.08)))
        items.append(path('M%s %s H%s' % (f(cx - r), f(cy), f(cx + r)), fill='none', stroke=ink, stroke_width=f(r * 0.08)))
        items.append(path('M%s %s H%s M%s %s H%s' % (f(cx - r * 0.86), f(cy - r * 0.5), f(cx + r * 0.86),
                                                  f(cx - r * 0.86), f(cy + r * 0.5), f(cx + r * 0.86)),
                          fill='none', stroke=ink, stroke_width=f(r * 0.07)))
        return items
    sea = s.grad('radial', [(0, SEA_LIGHT), (0.7, SEA), (1, SEA_DARK)],
                 cx='38%', cy='32%', fx='38%', fy='32%', r='75%')
    items.append(circle(cx, cy, r, fill=sea))
    if land:
        k = r / 100.0
        def blob(d):
            return path(transform_path(d, cx, cy, k), fill=GREEN)
        # stylised land masses, drawn on a globe of radius 100 around (0, 0)
        items.append(blob('M-62 -52 C-40 -70 -8 -66 -2 -48 C4 -32 -14 -24 -20 -10 C-26 6 -40 10 -46 26 '
                          'C-52 40 -66 30 -72 14 C-80 -6 -78 -36 -62 -52 Z'))
        items.append(blob('M12 -70 C34 -84 70 -70 82 -44 C90 -26 76 -16 62 -20 C50 -24 44 -10 32 -12 '
                          'C18 -14 10 -28 4 -40 C0 -52 2 -62 12 -70 Z'))
        items.append(blob('M26 8 C42 0 60 10 62 28 C64 46 52 62 40 76 C32 84 22 78 22 64 '
                          'C22 50 12 42 14 28 C15 18 18 12 26 8 Z'))
        items.append(blob('M-30 56 C-20 50 -6 56 -8 68 C-10 78 -24 84 -32 76 C-38 70 -38 60 -30 56 Z'))
    items.append(ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.35, r * 0.2, fill=WHITE, opacity='0.28',
                         transform='rotate(-30 %s %s)' % (f(cx - r * 0.35), f(cy - r * 0.45))))
    return items

def transform_path(d, cx, cy, k):
    """Scale the numbers of an absolute M/C/L/H/V/Z path and move it."""
    toks = re.findall(r'[A-Za-z]|-?[0-9]*\.?[0-9]+', d)
    out, cmd, i = [], None, 0
    coords = []
    for t in toks:
        if t[0].isalpha():
            cmd = t
            out.append(t)
            i = 0
            continue
        v = float(t)
        if cmd == 'H':
            out.append(f(cx + v * k))
        elif cmd == 'V':
            out.append(f(cy + v * k))
        else:
            out.append(f((cx if i % 2 == 0 else cy) + v * k))
            i += 1
    return ' '.join(out)

def write_stamps():
    # The stamp put on a cleared stage: round, coral ink, a globe in the
    # middle, a ring of dots and two stars - like a postmark.
    s = Svg(256, 256, 'Stamp shown when a stage is cleared; coral ink, slightly turned')
    ink = CORAL_DARK
    items = [circle(128, 128, 108, fill='none', stroke=ink, stroke_width='10'),
             circle(128, 128, 90, fill='none', stroke=ink, stroke_width='3')]
    for i in range(28):
        a = 2 * math.pi * i / 28
        items.append(circle(128 + 99 * math.cos(a), 128 + 99 * math.sin(a), 2.6, fill=ink))
    items += globe(128, 124, 46, s, ink=ink)
    items.append('<polygon points="%s" fill="%s"/>' % (pts(star_points(76, 190, 11, 5)), ink))
    items.append('<polygon points="%s" fill="%s"/>' % (pts(star_points(180, 190, 11, 5)), ink))
    items.append(path('M96 196 H160', stroke=ink, stroke_width='6', stroke_linecap='round'))
    items.append('<polygon points="%s" fill="%s"/>' % (pts(star_points(128, 58, 9, 4)), ink))
    s.add(group(items, transform='rotate(-12 128 128)', opacity='0.9'))
    s.write('stamp')

    # The frame the stamp lands in: a postage stamp with a perforated edge.
    s = Svg(280, 280, 'Stamp frame: an empty postage stamp with a perforated edge; the stamp lands in it')
    def perforated(x0, y0, x1, y1, r, n):
        # walk round the rectangle, biting a half circle out between teeth
        d = ['M%s %s' % (f(x0), f(y0))]
        def edge(ax, ay, bx, by):
            seg = []
            for i in range(n):
                t0, t1 = (i + 0.5) / n - 0.5 * (2 * r) / math.hypot(bx - ax, by - ay), (i + 0.5) / n + 0.5 * (2 * r) / math.hypot(bx - ax, by - ay)
                seg.append('L%s %s' % (f(ax + (bx - ax) * t0), f(ay + (by - ay) * t0)))
                seg.append('A%s %s 0 0 0 %s %s' % (f(r), f(r), f(ax + (bx - ax) * t1), f(ay + (by - ay) * t1)))
            seg.append('L%s %s' % (f(bx), f(by)))
            return seg
        d += edge(x0, y0, x1, y0) + edge(x1, y0, x1, y1) + edge(x1, y1, x0, y1) + edge(x0, y1, x0, y0)
        return ' '.join(d) + ' Z'
    shape = perforated(14, 14, 266, 266, 7, 9)
    s.add(path(shape, fill=INK_SHADOW, opacity='0.2', transform='translate(0,6)'))
    s.add(path(shape, fill=CREAM))
    s.add(rect(34, 34, 212, 212, 10, fill=PAPER))
    s.add(path(dashed_round_rect(34, 34, 212, 212, 10, 10, 7), fill='none', stroke=PAPER_DARK, stroke_width='3',
               stroke_linecap='round'))
    s.write('stamp_frame')

def write_stage_marks():
    s = Svg(80, 80, 'Lock marking on a stage cell that is not open yet')
    s.add(circle(40, 43, 30, fill=INK_SHADOW, opacity='0.25'))
    s.add(circle(40, 40, 30, fill=WHITE))
    s.add(circle(40, 40, 25.5, fill=s.lin(GREY_LIGHT, GREY_DARK)))
    s.add(group(with_shadow(g_lock(hole=GREY_DARK), dy=2, opacity=0.3), transform='translate(40,39) scale(0.8)'))
    s.write('stage_lock')

    s = Svg(80, 80, 'Ad marking on a stage cell that a rewarded video opens')
    s.add(rect(8, 17, 64, 52, 14, fill=INK_SHADOW, opacity='0.25'))
    s.add(rect(8, 12, 64, 52, 14, fill=WHITE))
    s.add(rect(12.5, 16.5, 55, 43, 10, fill=s.lin(ORANGE_LIGHT, ORANGE)))
    s.add(group(with_shadow(g_play(), dy=2, opacity=0.3, color=ORANGE_DARK), transform='translate(41,38) scale(0.7)'))
    s.write('stage_ad')

def write_blocks():
    # A dark band outside a light one: on a bright sky or a night street
    # one of the two stands out, in any eye, so a block away from home is
    # told from a placed one by its frame and not by its shade alone.
    s = Svg(100, 100, 'Block outline, drawn over every block away from home; scale it to the block size')
    s.add(rect(2, 2, 96, 96, 3, fill='none', stroke=INK_SHADOW, stroke_width='4', opacity='0.6'))
    s.add(rect(5, 5, 90, 90, 2, fill='none', stroke=WHITE, stroke_width='3', opacity='0.9'))
    s.write('block_outline')

    s = Svg(100, 100, 'Frame round the selected block')
    s.add(rect(4, 4, 92, 92, 10, fill='none', stroke=WHITE, stroke_width='8', opacity='0.55'))
    s.add(rect(5, 5, 90, 90, 9, fill='none', stroke=YELLOW, stroke_width='5'))
    for x, y, dx, dy in ((5, 5, 1, 1), (95, 5, -1, 1), (5, 95, 1, -1), (95, 95, -1, -1)):
        s.add(stroke('M%s %s V%s M%s %s H%s' % (f(x), f(y + 18 * dy), f(y), f(x), f(y), f(x + 18 * dx)),
                     color=ORANGE, width=7))
    s.write('block_select')

    s = Svg(100, 100, 'Flash over a block that has just found its place')
    glow = s.grad('radial', [(0, WHITE, '0.95'), (0.6, WHITE, '0.55'), (1, YELLOW_LIGHT, '0.15')],
                  cx='50%', cy='50%', fx='50%', fy='50%', r='70%')
    s.add(rect(0, 0, 100, 100, 8, fill=glow))
    s.add(rect(3, 3, 94, 94, 7, fill='none', stroke=WHITE, stroke_width='4', opacity='0.9'))
    s.write('block_match_flash')

def sparkle(cx, cy, r, color):
    d = 'M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z' % (
        f(cx), f(cy - r), f(cx + r * 0.15), f(cy - r * 0.15), f(cx + r), f(cy),
        f(cx + r * 0.15), f(cy + r * 0.15), f(cx), f(cy + r),
        f(cx - r * 0.15), f(cy + r * 0.15), f(cx - r), f(cy),
        f(cx - r * 0.15), f(cy - r * 0.15), f(cx), f(cy - r))
    return path(d, fill=color)

def write_effects():
    s = Svg(200, 200, 'Double match effect: two blocks found their places with one swap')
    glow = s.grad('radial', [(0, YELLOW_LIGHT, '0.9'), (0.55, YELLOW, '0.35'), (1, YELLOW, '0')],
                  cx='50%', cy='50%', fx='50%', fy='50%', r='50%')
    s.add(circle(100, 100, 96, fill=glow))
    for i in range(12):
        a = 2 * math.pi * i / 12
        r0, r1 = 58, 90 if i % 2 == 0 else 76
        s.add(path('M%s %s L%s %s' % (f(100 + r0 * math.cos(a)), f(100 + r0 * math.sin(a)),
                                      f(100 + r1 * math.cos(a)), f(100 + r1 * math.sin(a))),
                   stroke=WHITE if i % 2 else ORANGE, stroke_width='7', stroke_linecap='round'))
    for cx, cy, R, rot in ((78, 104, 34, -100), (124, 92, 34, -80)):
        pp = pts(star_points(cx, cy, R, R * 0.48, rot=rot))
        s.add('<polygon points="%s" fill="%s" stroke="%s" stroke-width="8" stroke-linejoin="round"/>'
              % (pp, ORANGE_DARK, ORANGE_DARK))
        s.add('<polygon points="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
              % (pts(star_points(cx, cy - 1, R * 0.88, R * 0.42, rot=rot)), s.lin(YELLOW_LIGHT, YELLOW), YELLOW))
    s.add(sparkle(40, 46, 12, WHITE))
    s.add(sparkle(162, 150, 10, WHITE))
    s.add(sparkle(158, 44, 8, YELLOW_LIGHT))
    s.write('effect_double_match')

    s = Svg(200, 200, 'Miss effect: the swap did not put a block in place')
    for i in range(8):
        a = 2 * math.pi * (i + 0.5) / 8
        cx, cy = 100 + 70 * math.cos(a), 100 + 70 * math.sin(a)
        s.add(circle(cx, cy, 9 if i % 2 else 6, fill=CORAL_LIGHT, opacity='0.8'))
    s.add(circle(100, 104, 46, fill=INK_SHADOW, opacity='0.2'))
    s.add(circle(100, 100, 46, fill=WHITE))
    s.add(circle(100, 100, 39, fill=s.lin(CORAL_LIGHT, CORAL)))
    s.add(group(with_shadow(g_close(), dy=3, opacity=0.3, color=CORAL_DARK), transform='translate(100,100) scale(1.05)'))
    s.write('effect_miss')

def pin(name, comment, colours, inner):
    light, main, dark = colours
    s = Svg(96, 120, comment)
    d = 'M48 112 C40 96 12 74 12 46 A36 36 0 1 1 84 46 C84 74 56 96 48 112 Z'
    s.add(ellipse(48, 113, 17, 5, fill=INK_SHADOW, opacity='0.28'))
    s.add(path(d, fill=dark))
    s.add(path('M48 106 C41 92 16 72 16 46 A32 32 0 1 1 80 46 C80 72 55 92 48 106 Z', fill=s.lin(light, main)))
    s.add(ellipse(36, 26, 14, 7, fill=WHITE, opacity='0.3', transform='rotate(-30 36 26)'))
    s.add(circle(48, 46, 23, fill=WHITE))
    for item in inner(s):
        s.add(item)
    s.write(name)

def write_markers():
    pin('marker_closed', 'Region marker: not open yet', BUTTON_COLOURS['grey'],
        lambda s: [group(g_lock(body=GREY_DARK, hole=WHITE), transform='translate(48,45) scale(0.72)')])
    pin('marker_first_travel', 'Region marker: open, never travelled - the place to go next',
        BUTTON_COLOURS['orange'],
        lambda s: [rect(37, 30, 4.5, 32, 2.25, fill=BROWN),
                   path('M41 31 C48 27 53 35 61 31 V46 C53 50 48 42 41 46 Z', fill=ORANGE),
                   sparkle(64, 56, 6, YELLOW_DARK)])
    pin('marker_travelled', 'Region marker: travelled before, not complete', BUTTON_COLOURS['blue'],
        lambda s: [stroke('M37 47 L45 55 L60 38', color=SEA, width=7)])
    pin('marker_travelling', 'Region marker: the journey in progress', BUTTON_COLOURS['coral'],
        lambda s: [group(g_plane(CORAL), transform='translate(48,46) rotate(45) scale(0.62)')])

    def complete(s):
        return ['<polygon points="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
                % (pts(star_points(48, 47, 16, 7.5)), YELLOW_DARK, YELLOW_DARK),
                '<polygon points="%s" fill="%s"/>' % (pts(star_points(48, 46.5, 12, 5.8)), YELLOW)]
    pin('marker_complete', 'Region marker: every stage cleared', BUTTON_COLOURS['yellow'], complete)

def write_region_plate():
    s = Svg(480, 120, 'Region title plate: a ribbon; the game writes the title in the middle')
    # The tails sit behind the band and a little lower; a dark triangle at
    # each end is where the band folds back into its tail.
    for side in (1, -1):
        inner, edge, outer = 240 + side * 166, 240 + side * 180, 240 + side * 232
        tail = [(inner, 34), (outer, 34), (outer - side * 18, 65), (outer, 96), (inner, 96)]
        s.add(path(poly_path(tail), fill=INK_SHADOW, opacity='0.2', transform='translate(0,6)'))
        s.add(path(poly_path(tail), fill=ORANGE_DARK, stroke=ORANGE_DARK, stroke_width='4', stroke_linejoin='round'))
        fold = [(inner, 82), (edge, 82), (edge, 96)]
        s.add(path(poly_path(fold), fill='#A9570F', stroke='#A9570F', stroke_width='2', stroke_linejoin='round'))
    s.add(rect(60, 18, 360, 68, 12, fill=INK_SHADOW, opacity='0.2', transform='translate(0,4)'))
    s.add(rect(60, 14, 360, 70, 12, fill=ORANGE))
    s.add(rect(68, 20, 344, 58, 8, fill=s.lin(CREAM, PAPER)))
    s.add(path(dashed_round_rect(75, 26, 330, 46, 5, 8, 6), fill='none', stroke=ORANGE_LIGHT, stroke_width='2.5',
               stroke_linecap='round'))
    s.write('plate_region_title')

def write_passport():
    # Closed: a sea-blue cover with a gold globe and two gold rules.
    s = Svg(360, 480, 'Passport, closed')
    gold, gold_dark = '#F7C948', '#C99A1E'
    s.add(rect(24, 28, 320, 440, 26, fill=INK_SHADOW, opacity='0.25'))
    s.add(rect(16, 14, 320, 440, 26, fill='#174F7A'))
    s.add(rect(22, 14, 314, 434, 24, fill=s.lin('#2C86C4', '#1B5F93')))
    s.add(rect(22, 14, 26, 434, 12, fill='#164A73', opacity='0.55'))
    s.add(rect(58, 40, 254, 382, 16, fill='none', stroke=gold, stroke_width='3', opacity='0.7'))
    for item in globe(185, 190, 62, s, ink=gold):
        s.add(item)
    s.add(path('M112 120 Q185 84 258 120', fill='none', stroke=gold, stroke_width='5', stroke_linecap='round'))
    s.add(group(g_plane(gold), transform='translate(262,118) rotate(60) scale(0.55)'))
    s.add(rect(105, 300, 160, 12, 6, fill=gold))
    s.add(rect(130, 328, 110, 8, 4, fill=gold, opacity='0.8'))
    for x in (130, 185, 240):
        s.add('<polygon points="%s" fill="%s"/>' % (pts(star_points(x, 380, 10, 4.5)), gold_dark))
    s.add(rect(30, 22, 300, 30, 14, fill=WHITE, opacity='0.08'))
    s.write('passport_closed')

    # Open: two cream pages with faint wavy security lines; stamps go here.
    s = Svg(640, 440, 'Passport, open at a page spread; stamps are drawn on the pages')
    s.add(rect(14, 26, 620, 404, 22, fill=INK_SHADOW, opacity='0.25'))
    s.add(rect(8, 14, 624, 404, 22, fill='#1B5F93'))
    for x0, grad in ((20, s.lin(PAPER, CREAM, x1=1, y1=0, x2=0, y2=0)), (320, s.lin(PAPER, CREAM, x1=0, y1=0, x2=1, y2=0))):
        s.add(rect(x0, 22, 300, 384, 14, fill=PAPER_DARK))
        s.add(rect(x0, 22, 300, 378, 14, fill=grad))
        for k in range(6):
            y = 70 + k * 56
            d = 'M%s %s' % (f(x0 + 24), f(y))
            for j in range(6):
                xa = x0 + 24 + j * 42
                d += ' Q%s %s %s %s' % (f(xa + 10.5), f(y - 8), f(xa + 21), f(y))
                d += ' Q%s %s %s %s' % (f(xa + 31.5), f(y + 8), f(xa + 42), f(y))
            s.add(path(d, fill='none', stroke=SEA_LIGHT, stroke_width='1.6', opacity='0.35'))
    spine = s.grad('linear', [(0, INK_SHADOW, '0'), (0.5, INK_SHADOW, '0.28'), (1, INK_SHADOW, '0')],
                   x1='0%', y1='0%', x2='100%', y2='0%')
    s.add(rect(290, 22, 60, 378, 0, fill=spine))
    s.add(path('M320 22 V400', stroke='#C9A97A', stroke_width='2'))
    s.write('passport_open')

    # A visa-like stamp for the pages: rounded rectangle, sea-blue ink.
    s = Svg(200, 200, 'Passport stamp: the mark a finished region leaves on a passport page')
    ink = SEA_DARK
    items = [rect(22, 40, 156, 120, 18, fill='none', stroke=ink, stroke_width='8'),
             rect(34, 52, 132, 96, 10, fill='none', stroke=ink, stroke_width='2.5')]
    items.append(group(g_plane(ink), transform='translate(100,92) rotate(90) scale(0.75)'))
    items += dots_along([(50, 130), (150, 130)], 12.5, 2.8, fill=ink)
    for x in (52, 148):
        items.append('<polygon points="%s" fill="%s"/>' % (pts(star_points(x, 72, 9, 4)), ink))
    s.add(group(items, transform='rotate(-9 100 100)', opacity='0.88'))
    s.write('passport_stamp')

def cloud(name, comment, w, h, puffs, base):
    s = Svg(w, h, comment)
    bx, by, bw, bh = base
    shade = [circle(x, y + 8, r, fill=SEA_PALE) for x, y, r in puffs]
    shade.append(rect(bx, by + 8, bw, bh, bh / 2, fill=SEA_PALE))
    for item in shade:
        s.add(item)
    body = [circle(x, y, r, fill=WHITE) for x, y, r in puffs] + [rect(bx, by, bw, bh, bh / 2, fill=WHITE)]
    for item in body:
        s.add(item)
    s.write(name)

def write_sky_and_sea():
    cloud('cloud_1', 'Cloud, the larger one', 320, 160,
          [(92, 92, 44), (160, 70, 58), (232, 90, 46), (272, 110, 30), (52, 114, 28)],
          (30, 100, 262, 42))
    cloud('cloud_2', 'Cloud, the smaller one', 260, 130,
          [(82, 76, 36), (140, 58, 46), (196, 80, 34), (44, 94, 22)],
          (26, 84, 208, 32))

    # Waves: four frames of one cycle. Each frame is a strip 256 wide that
    # tiles side by side (two crests of 128); frame k moves the crests a
    # quarter of a wave to the right and bobs the water a little.
    for k in range(4):
        s = Svg(256, 64, 'Waves, frame %d of 4 of one cycle; tiles side by side' % (k + 1))
        phase = k * math.pi / 2
        bob = 2.5 * math.sin(phase)
        def crest(y0, amp, shift):
            p = []
            for i in range(0, 257, 4):
                p.append((i, y0 + bob + amp * math.sin(2 * math.pi * i / 128 - phase + shift)))
            return p
        back = crest(20, 6, math.pi)
        front = crest(30, 8, 0)
        s.add(path('M0 64 L' + ' L'.join('%s %s' % (f(x), f(y)) for x, y in back) + ' L256 64 Z', fill=SEA))
        s.add(path('M0 64 L' + ' L'.join('%s %s' % (f(x), f(y)) for x, y in front) + ' L256 64 Z',
                   fill=s.lin(SEA_LIGHT, SEA)))
        s.add(path('M' + ' L'.join('%s %s' % (f(x), f(y)) for x, y in front), fill='none', stroke=WHITE,
                   stroke_width='3.5', stroke_linecap='round', stroke_linejoin='round', opacity='0.75'))
        for j in range(2):
            x = (32 + 128 * j + 32 * k) % 256
            y = 30 + bob + 8 * math.sin(2 * math.pi * x / 128 - phase) + 14
            s.add(ellipse(x, y, 9, 2.5, fill=WHITE, opacity='0.35'))
        s.write('wave_%d' % (k + 1))

    # The whale: round, friendly, facing right, tail up behind it.
    s = Svg(240, 150, 'Whale swimming in the sea on the world map, facing right')
    body = ('M40 92 C40 52 86 30 134 32 C186 34 222 62 222 96 C222 124 190 138 140 138 '
            'L84 138 C58 138 40 118 40 92 Z')
    tail = ('M46 100 C36 88 30 72 30 56 C18 56 6 48 2 36 C14 33 26 37 34 43 C36 31 44 23 57 18 '
            'C57 31 51 43 45 51 C47 67 57 81 74 90 Z')
    s.add(path(tail, fill=SEA_DARK))
    s.add(path(body, fill=SEA_DARK))
    s.add(path('M46 90 C46 56 88 38 134 38 C182 40 216 64 216 94 C216 110 204 120 190 124 L80 124 C60 122 46 108 46 90 Z',
               fill=s.lin(SEA_LIGHT, SEA)))
    s.add(path('M70 118 C100 108 170 106 214 100 C212 124 186 134 140 134 L88 134 C78 134 72 128 70 118 Z',
               fill=SEA_PALE))
    for x in (110, 130, 150, 170):
        s.add(path('M%s %s Q%s %s %s %s' % (f(x), f(113), f(x + 4), f(121), f(x + 2), f(130)),
                   fill='none', stroke=SEA_LIGHT, stroke_width='2.5', stroke_linecap='round'))
    s.add(path('M128 96 C136 112 154 118 164 110 C156 106 144 100 128 96 Z', fill=SEA_DARK))
    s.add(circle(180, 78, 7, fill='#123F5E'))
    s.add(circle(182.5, 75.5, 2.5, fill=WHITE))
    s.add(ellipse(196, 92, 8, 4.5, fill=CORAL_LIGHT, opacity='0.7'))
    s.add(path('M190 100 Q202 108 214 98', fill='none', stroke='#123F5E', stroke_width='3', stroke_linecap='round'))
    s.add(ellipse(112, 50, 26, 8, fill=WHITE, opacity='0.3', transform='rotate(-8 112 50)'))
    s.write('whale')

    # The spout: a jet that opens into two curling plumes, with drops.
    s = Svg(120, 140, 'Water spout above the whale; its bottom centre sits on the blowhole')
    jet = ('M54 140 C54 112 56 92 58 74 C48 66 34 60 22 64 C14 67 10 76 16 82 C8 80 4 70 8 62 '
           'C16 48 40 48 58 60 L60 62 L62 60 C80 48 104 48 112 62 C116 70 112 80 104 82 '
           'C110 76 106 67 98 64 C86 60 72 66 62 74 C64 92 66 112 66 140 Z')
    # white water with pale blue shading, so it reads on the sea
    s.add(path(jet, fill=SEA_PALE, transform='translate(2,3)'))
    s.add(path(jet, fill=WHITE))
    s.add(path('M63 136 C63 112 62 94 61 80', fill='none', stroke=SEA_PALE, stroke_width='3.5',
               stroke_linecap='round'))
    s.add(path('M14 76 C12 68 18 62 28 62', fill='none', stroke=SEA_PALE, stroke_width='3',
               stroke_linecap='round'))
    s.add(path('M106 76 C108 68 102 62 92 62', fill='none', stroke=SEA_PALE, stroke_width='3',
               stroke_linecap='round'))
    for x, y, r in ((60, 30, 7), (40, 20, 5), (80, 20, 5), (24, 36, 4.5), (96, 36, 4.5), (60, 10, 4)):
        d = 'M%s %s C%s %s %s %s %s %s A%s %s 0 0 1 %s %s C%s %s %s %s %s %s Z' % (
            f(x), f(y - r * 1.8), f(x + r * 0.6), f(y - r * 0.9), f(x + r), f(y - r * 0.2), f(x + r), f(y + r * 0.3),
            f(r), f(r), f(x - r), f(y + r * 0.3), f(x - r), f(y - r * 0.2), f(x - r * 0.6), f(y - r * 0.9),
            f(x), f(y - r * 1.8))
        s.add(path(d, fill=SEA_PALE, transform='translate(1,1.5)'))
        s.add(path(d, fill=WHITE))
    s.write('whale_spout')

    s = Svg(200, 60, 'Water ring spreading round the whale as it dives or comes up')
    s.add(ellipse(100, 30, 92, 24, fill='none', stroke=WHITE, stroke_width='4', opacity='0.45'))
    s.add(ellipse(100, 30, 66, 16, fill='none', stroke=WHITE, stroke_width='5', opacity='0.7'))
    s.add(ellipse(100, 30, 40, 9, fill=SEA_PALE, opacity='0.6'))
    s.write('whale_ring')

def lettering(text, height, x_center, baseline):
    """The word as paths, from the outlines of NanumSquareRound Bold."""
    from fontTools.ttLib import TTFont
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    font = TTFont(FONT)
    gs = font.getGlyphSet()
    cmap = font.getBestCmap()
    upm = font['head'].unitsPerEm
    cap = font['OS/2'].sCapHeight if getattr(font['OS/2'], 'sCapHeight', 0) else upm * 0.7
    k = height / cap
    names = [cmap[ord(ch)] for ch in text]
    widths = [font['hmtx'][n][0] for n in names]
    tracking = upm * 0.01
    total = (sum(widths) + tracking * (len(names) - 1)) * k
    x = x_center - total / 2
    paths = []
    for n, w in zip(names, widths):
        pen = SVGPathPen(gs, ntos=lambda v: f(v))
        gs[n].draw(TransformPen(pen, (k, 0, 0, -k, x, baseline)))
        paths.append(pen.getCommands())
        x += (w + tracking) * k
    return paths

def write_logo():
    s = Svg(640, 400, 'Title logo: the globe with a travelling plane, and the word Globelle')
    # orbit behind the globe
    s.add(ellipse(320, 150, 196, 56, fill='none', stroke=WHITE, stroke_width='10', opacity='0.9',
                  transform='rotate(-12 320 150)'))
    s.add(circle(320, 154, 110, fill=INK_SHADOW, opacity='0.22', transform='translate(0,8)'))
    s.add(circle(320, 150, 114, fill=WHITE))
    for item in globe(320, 150, 106, s):
        s.add(item)
    # front half of the orbit, passing over the globe, with the plane on it
    s.add(path('M128 178 Q320 262 512 110', fill='none', stroke=WHITE, stroke_width='10',
               stroke_linecap='round', opacity='0.9'))
    for item in dots_along(quad_points((160, 190), (250, 222), (330, 214)), 16, 3.2, fill=ORANGE_LIGHT, opacity='0.95'):
        s.add(item)
    s.add(group(g_plane(WHITE), transform='translate(476,136) rotate(55) scale(1.05)'))
    s.add(group(g_plane(CORAL), transform='translate(476,136) rotate(55) scale(0.8)'))

    letters = lettering('Globelle', 96, 320, 360)
    d = ' '.join(letters)
    s.add(path(d, fill=INK_SHADOW, opacity='0.3', transform='translate(0,8)'))
    s.add(path(d, fill='none', stroke=ORANGE_DARK, stroke_width='16', stroke_linejoin='round'))
    s.add(path(d, fill='none', stroke=WHITE, stroke_width='7', stroke_linejoin='round'))
    s.add(path(d, fill=s.lin(YELLOW_LIGHT, ORANGE)))
    s.write('title_logo')

def write_panels():
    s = Svg(600, 640, 'Pop-up panel background; the game places title, text and buttons on it')
    s.add(rect(16, 24, 568, 600, 44, fill=INK_SHADOW, opacity='0.25'))
    s.add(rect(12, 10, 576, 604, 44, fill=ORANGE))
    s.add(rect(12, 10, 576, 596, 44, fill=s.lin(ORANGE_LIGHT, ORANGE)))
    s.add(rect(28, 26, 544, 564, 32, fill=s.lin(CREAM, PAPER)))
    s.add(rect(28, 26, 544, 70, 32, fill=WHITE, opacity='0.45'))
    s.add(path(dashed_round_rect(40, 38, 520, 540, 24, 12, 9), fill='none', stroke=ORANGE_LIGHT, stroke_width='3',
               stroke_linecap='round', opacity='0.8'))
    s.write('panel_popup')

    s = Svg(720, 1280, 'Transition cover: fills the screen while one scene gives way to another')
    s.add(rect(0, 0, 720, 1280, 0, fill=s.lin(SEA_LIGHT, SEA_DARK)))
    for k, r in enumerate((560, 440, 320)):
        s.add(circle(360, 640, r, fill='none', stroke=WHITE, stroke_width='28', opacity=f(0.05 + 0.03 * k)))
    for y in (980, 1060, 1140, 1220):
        d = 'M0 %s' % f(y)
        for j in range(6):
            xa = j * 120
            d += ' Q%s %s %s %s Q%s %s %s %s' % (f(xa + 30), f(y - 16), f(xa + 60), f(y),
                                                 f(xa + 90), f(y + 16), f(xa + 120), f(y))
        s.add(path(d, fill='none', stroke=WHITE, stroke_width='8', stroke_linecap='round', opacity='0.12'))
    s.add(circle(360, 646, 150, fill=INK_SHADOW, opacity='0.18'))
    s.add(circle(360, 640, 150, fill=WHITE, opacity='0.95'))
    for item in globe(360, 640, 140, s):
        s.add(item)
    s.write('transition_cover')

def write_popup_art():
    """The language switch and the three tutorial pages."""
    for name, colour, word, comment in (
            ('btn_lang_ko', 'coral', '\ud55c', 'Language switch showing Korean: the letter han'),
            ('btn_lang_en', 'blue', 'EN', 'Language switch showing English: the letters EN')):
        d = ' '.join(lettering(word, 40 if len(word) > 1 else 34, 0, 22))
        round_button(name, colour, [path(d, fill=WHITE)], comment)

    def tile(s, x, y, w, h, top, bottom, **a):
        s.add(rect(x + 3, y + 6, w, h, 14, fill=INK_SHADOW, opacity='0.22'))
        s.add(rect(x, y, w, h, 14, fill=s.lin(top, bottom), stroke=WHITE, stroke_width='6', **a))

    def finger(s, cx, cy):
        # a tap: rings round the point a fingertip touches
        s.add(circle(cx, cy, 34, fill='none', stroke=ORANGE, stroke_width='6', opacity='0.55'))
        s.add(circle(cx, cy, 20, fill=ORANGE, opacity='0.9'))
        s.add(circle(cx, cy, 9, fill=WHITE))

    s = Svg(480, 300, 'Tutorial page 1: tap one block, then another, and the two change places')
    tile(s, 40, 60, 160, 160, SEA_LIGHT, SEA)
    tile(s, 280, 60, 160, 160, YELLOW_LIGHT, ORANGE)
    s.add(path('M130 50 Q240 -10 350 50', fill='none', stroke=GREEN_DARK, stroke_width='10', stroke_linecap='round'))
    s.add(path(poly_path([(350, 50), (322, 44), (340, 22)]), fill=GREEN_DARK, stroke=GREEN_DARK, stroke_width='6',
               stroke_linejoin='round'))
    s.add(path('M350 250 Q240 310 130 250', fill='none', stroke=GREEN_DARK, stroke_width='10', stroke_linecap='round'))
    s.add(path(poly_path([(130, 250), (158, 256), (140, 278)]), fill=GREEN_DARK, stroke=GREEN_DARK, stroke_width='6',
               stroke_linejoin='round'))
    finger(s, 120, 140)
    finger(s, 360, 140)
    s.write('tutorial_1')

    s = Svg(480, 300, 'Tutorial page 2: every block back in its place makes the photograph whole')
    x0, y0, c = 105, 20, 90
    s.add(rect(x0 + 4, y0 + 8, 3 * c, 3 * c, 18, fill=INK_SHADOW, opacity='0.22'))
    s.add(rect(x0, y0, 3 * c, 3 * c, 18, fill=s.lin(SEA_PALE, SEA_LIGHT)))
    s.add(circle(x0 + 210, y0 + 70, 34, fill=YELLOW))
    s.add(path('M%s %s Q%s %s %s %s Q%s %s %s %s V%s H%s Z' % (
        f(x0), f(y0 + 200), f(x0 + 70), f(y0 + 120), f(x0 + 150), f(y0 + 190), f(x0 + 210), f(y0 + 150),
        f(x0 + 270), f(y0 + 185), f(y0 + 270), f(x0)), fill=GREEN))
    s.add(path('M%s %s Q%s %s %s %s V%s H%s Z' % (f(x0), f(y0 + 235), f(x0 + 135), f(y0 + 195), f(x0 + 270),
                                                   f(y0 + 240), f(y0 + 270), f(x0)), fill=GREEN_DARK))
    for k in (1, 2):
        s.add(path('M%s %s V%s M%s %s H%s' % (f(x0 + k * c), f(y0), f(y0 + 3 * c), f(x0), f(y0 + k * c),
                                              f(x0 + 3 * c)), fill='none', stroke=WHITE, stroke_width='5'))
    s.add(rect(x0, y0, 3 * c, 3 * c, 18, fill='none', stroke=WHITE, stroke_width='6'))
    s.add(circle(x0 + 3 * c, y0 + 3 * c - 10, 40, fill=INK_SHADOW, opacity='0.22', transform='translate(0,5)'))
    s.add(circle(x0 + 3 * c, y0 + 3 * c - 10, 40, fill=GREEN))
    s.add(group(with_shadow(g_ok(), opacity=0.28, color=GREEN_DARK),
                transform='translate(%s,%s) scale(0.7)' % (f(x0 + 3 * c), f(y0 + 3 * c - 12))))
    s.write('tutorial_2')

    s = Svg(480, 300, 'Tutorial page 3: a finished stage earns stars and a stamp in the passport')
    s.add(rect(124, 34, 232, 252, 20, fill=INK_SHADOW, opacity='0.22'))
    s.add(rect(120, 26, 232, 252, 20, fill=s.lin(SEA, SEA_DARK)))
    s.add(rect(138, 44, 196, 216, 12, fill=s.lin(CREAM, PAPER)))
    s.add(circle(236, 140, 62, fill='none', stroke=CORAL, stroke_width='9', opacity='0.9'))
    s.add(circle(236, 140, 46, fill='none', stroke=CORAL, stroke_width='4', opacity='0.9'))
    s.add(group(g_plane(CORAL), transform='translate(236,140) scale(0.9)'))
    for k, x in enumerate((180, 236, 292)):
        s.add('<polygon points="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
              % (pts(star_points(x, 236, 22, 10)), YELLOW, YELLOW_DARK))
    s.write('tutorial_3')

def write_zoom_hint():
    """The map's zoom hint: two fingertips with arrows pointing apart (spread
    to zoom in) or together (pinch to zoom out), white lined with ink and on
    no badge, so that it reads as a gesture to make and not as a button."""
    for name, outward, comment in (('zoom_hint_in', True, 'Zoom hint: spread two fingers to zoom in'),
                                   ('zoom_hint_out', False, 'Zoom hint: pinch two fingers to zoom out')):
        s = Svg(160, 160, comment)
        lines = []
        tips = []
        for k in (-1, 1):
            head = 80 + k * 44 if outward else 80 + k * 16
            back = -k if outward else k
            hy = 76 - k * 40 if outward else 76 - k * 12
            tips.append((80 + k * 10, 96 - k * 10))
            lines.append('M%s %s L%s %s' % (f(80 + k * 18), f(88 - k * 18), f(head), f(hy)))
            lines.append('M%s %s L%s %s L%s %s' % (f(head + back * 14), f(hy), f(head), f(hy), f(head), f(hy - back * 14)))
        for d in lines:
            s.add(stroke(d, color=INK_SHADOW, width=13))
        for cx, cy in tips:
            s.add(circle(cx, cy, 13, fill=INK_SHADOW))
        for d in lines:
            s.add(stroke(d, width=7))
        for cx, cy in tips:
            s.add(circle(cx, cy, 10, fill=WHITE))
        s.write(name)

def write_marker_glow():
    """The soft glow behind a place that may start the first journey."""
    s = Svg(96, 96, 'Map marker: the glow of a place to start the first journey from')
    glow = s.grad('radial', [(0, '#FFF3B0', 0.95), (0.55, '#FFD54A', 0.6), (1, '#FFB300', 0)],
                  cx='50%', cy='50%', r='50%')
    s.add(circle(48, 48, 48, fill=glow))
    s.write('marker_glow')

def write_readme():
    """README.md: every picture with its size and the comment it carries."""
    rows = []
    for n in sorted(os.listdir(OUT)):
        if not n.endswith('.svg'): continue
        text = open(os.path.join(OUT, n), encoding='utf-8').read()
        comment = re.search(r'<!-- (.*?) -->', text).group(1)
        w, h = re.search(r'width="(\d+)" height="(\d+)"', text).groups()
        rows.append((n, w, h, comment))
    groups = [
     ('Buttons and icons', lambda n: n.startswith('btn_') or n.startswith('plate_yes') or n.startswith('plate_no') or n == 'plate_button.svg'),
     ('Badges, stars and stamps', lambda n: n.startswith(('badge_', 'star_', 'clear_stars_', 'stamp'))),
     ('Stage cells and blocks', lambda n: n.startswith(('stage_', 'block_', 'effect_'))),
     ('World map', lambda n: n.startswith(('marker_', 'plate_region', 'cloud_', 'wave_', 'whale', 'zoom_hint'))),
     ('Passport', lambda n: n.startswith('passport_')),
     ('Screens', lambda n: n in ('title_logo.svg', 'panel_popup.svg', 'transition_cover.svg')),
     ('Pop-ups', lambda n: n.startswith(('btn_lang_', 'tutorial_'))),
    ]
    out = ['# UI pictures', '',
     "Globelle's own UI artwork, drawn as SVG by `tools/make-ui-svg` (edit that script and run it",
     'again rather than editing these files, so that the shared style stays shared). The game',
     "rasterises them with SDL2_image's SVG loader, so they use only paths, basic shapes, linear and",
     'radial gradients, strokes and opacity: no text, no raster images, no filters, masks, CSS or',
     'external references, and no dashed strokes (drawn as separate little strokes instead, because',
     "the loader's dashing can leave stray lines). Each file's width and height are its size in",
     'pixels on a 720-wide screen; the viewBox matches.', '',
     'Text is never part of a picture: plates, badges, the region ribbon and the pop-up panel are',
     'blank for the game to write on. The title lettering in `title_logo.svg` is traced from',
     'NanumSquareRound Bold (OFL-1.1).', '']
    done = set()
    for title, pred in groups:
        out += ['## ' + title, '', '| File | Size | Purpose |', '| --- | --- | --- |']
        for n, w, h, c in rows:
            if n not in done and pred(n):
                out.append('| %s | %s x %s | %s |' % (n, w, h, c))
                done.add(n)
        out.append('')
    assert len(done) == len(rows), set(r[0] for r in rows) - done
    open(os.path.join(OUT, 'README.md'), 'w', encoding='utf-8').write('\n'.join(out))


def main():
    global OUT
    parser = argparse.ArgumentParser(description="write Globelle's UI pictures, assets/UI/*.svg")
    parser.add_argument('--out', default=OUT, help='the folder to write into (default: assets/UI)')
    OUT = parser.parse_args().out
    os.makedirs(OUT, exist_ok=True)
    write_all()
    write_readme()
    print('wrote', len([n for n in os.listdir(OUT) if n.endswith('.svg')]), 'pictures into', OUT)


if __name__ == '__main__':
    main()
