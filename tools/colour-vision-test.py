#!/usr/bin/python3
"""Holds tools/colour-vision.py's simulations and measure to colours whose
fate under each deficiency is known: the confusions every simulation must
make, the differences it must keep, and pictures that are the same."""

import importlib.util, os, sys

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location('colour_vision', os.path.join(here, 'colour-vision.py'))
cv = importlib.util.module_from_spec(spec)
spec.loader.exec_module(cv)


def swatch(rgb):
    return np.full((4, 4, 3), rgb, np.uint8)


def distance(a, b, simulation):
    result = cv.compare(swatch(a), swatch(b))
    return result[simulation][0] if result else 0.0


failures = []
# (first colour, second colour, simulation, whether the two stay apart)
cases = [
    # A teal and a pink that a deuteranope sees as one colour, everyone else as two.
    ((0, 180, 120), (240, 60, 120), 'deuteranopia', False),
    ((0, 180, 120), (240, 60, 120), 'tritanopia', True),
    ((0, 180, 120), (240, 60, 120), 'original', True),
    # A dark green and an orange, one colour to a protanope.
    ((0, 120, 0), (240, 60, 0), 'protanopia', False),
    ((0, 120, 0), (240, 60, 0), 'tritanopia', True),
    # A spring green and a yellow green, one colour to a tritanope only.
    ((0, 240, 120), (60, 240, 0), 'tritanopia', False),
    ((0, 240, 120), (60, 240, 0), 'deuteranopia', True),
    ((0, 240, 120), (60, 240, 0), 'original', True),
    # Black and white stay apart in every eye.
    ((0, 0, 0), (255, 255, 255), 'deuteranopia', True),
    ((0, 0, 0), (255, 255, 255), 'protanopia', True),
    ((0, 0, 0), (255, 255, 255), 'tritanopia', True),
]
for a, b, simulation, apart in cases:
    d = distance(a, b, simulation)
    if (d >= cv.kMinDeltaE) != apart:
        failures.append('%s vs %s under %s: delta E %.1f, expected %s' %
                        (a, b, simulation, d, 'apart' if apart else 'confused'))

# Greys are greys in every simulation (each matrix row sums to one).
grey = swatch((128, 128, 128))
for name in cv.SIMULATIONS:
    if np.abs(cv.simulate(grey, name) - cv.to_linear(grey)).max() > 0.01:
        failures.append(name + ' changes a grey')
# Two equal pictures have nothing to measure.
if cv.compare(grey, grey.copy()):
    failures.append('equal pictures gave a measure')

if failures:
    print('colour-vision-test: FAILED\n  ' + '\n  '.join(failures))
    sys.exit(1)
print('colour-vision-test: %d cases hold' % (len(cases) + len(cv.SIMULATIONS) + 1))
