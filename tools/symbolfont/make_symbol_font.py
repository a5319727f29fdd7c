#!/usr/bin/env python3
"""Writes the program's symbol font: one glyph for every code 32 to 255 at
U+F000 + code, so that no text conversion can turn a symbol into another
character. Pushpins use 32-127, the point-symbol variants 193-197, a
layer's symbol any byte.

The cell is 1 em square: ascent 0.8, descent 0.2, no line gap. A pin's tip
stands 48 % across and 90 % down the cell, where the map point goes.

Run with the Python that has Debian's python3-fontforge:
  make_symbol_font.py --family NAME --out FILE
"""
import argparse
import math

import fontforge

EM = 1000
ASCENT = 800
DESCENT = 200
ADVANCE = EM
BASE = 0xF000

# Cell coordinates: x from the left, y up from the baseline; the cell's top
# is ASCENT, its bottom -DESCENT.
TIP_X = 0.48 * ADVANCE
TIP_Y = ASCENT - 0.90 * EM
CENTRE_X = ADVANCE / 2
CENTRE_Y = ASCENT - EM / 2


def polygon(pen, points):
    pen.moveTo(points[0])
    for p in points[1:]:
        pen.lineTo(p)
    pen.closePath()


def regular(pen, cx, cy, radius, sides, start_degrees=90.0, step=1):
    points = []
    for i in range(sides):
        a = math.radians(start_degrees + 360.0 * i * step / sides)
        points.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    polygon(pen, points)


def circle(pen, cx, cy, radius):
    regular(pen, cx, cy, radius, 32)


def ring(pen, cx, cy, outer, inner):
    circle(pen, cx, cy, outer)
    # The inner contour runs the other way: a hole.
    points = []
    for i in range(32):
        a = math.radians(90.0 - 360.0 * i / 32)
        points.append((cx + inner * math.cos(a), cy + inner * math.sin(a)))
    polygon(pen, points)


def square(pen, cx, cy, half):
    polygon(pen, [(cx - half, cy - half), (cx - half, cy + half), (cx + half, cy + half), (cx + half, cy - half)])


def star(pen, cx, cy, outer, inner):
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.radians(90.0 + 36.0 * i)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    polygon(pen, points)


def pin(pen):
    # A round head over a needle that ends at the tip.
    head_y = TIP_Y + 0.62 * EM
    circle(pen, TIP_X, head_y, 0.2 * EM)
    polygon(pen, [(TIP_X - 55, head_y), (TIP_X - 30, TIP_Y), (TIP_X + 30, TIP_Y), (TIP_X + 55, head_y)])


def plus(pen, cx, cy, half, bar):
    polygon(pen, [(cx - bar, cy - half), (cx - bar, cy - bar), (cx - half, cy - bar), (cx - half, cy + bar),
                  (cx - bar, cy + bar), (cx - bar, cy + half), (cx + bar, cy + half), (cx + bar, cy + bar),
                  (cx + half, cy + bar), (cx + half, cy - bar), (cx + bar, cy - bar), (cx + bar, cy - half)])


def simple_mark(pen, code):
    """The codes without a glyph of their own: small marks that differ by
    code, each inside the cell."""
    size = 0.18 + 0.04 * (code % 5)
    r = size * EM
    kind = code % 6
    if kind == 0:
        circle(pen, CENTRE_X, CENTRE_Y, r)
    elif kind == 1:
        square(pen, CENTRE_X, CENTRE_Y, r * 0.85)
    elif kind == 2:
        regular(pen, CENTRE_X, CENTRE_Y, r, 3)
    elif kind == 3:
        regular(pen, CENTRE_X, CENTRE_Y, r, 4)
    elif kind == 4:
        ring(pen, CENTRE_X, CENTRE_Y, r, r * 0.55)
    else:
        plus(pen, CENTRE_X, CENTRE_Y, r, r * 0.3)


def draw(pen, code):
    if code == 120:
        pin(pen)
    elif code == 193:
        circle(pen, CENTRE_X, CENTRE_Y, 0.12 * EM)
    elif code == 194:
        square(pen, CENTRE_X, CENTRE_Y, 0.3 * EM)
    elif code == 195:
        regular(pen, CENTRE_X, CENTRE_Y - 0.05 * EM, 0.38 * EM, 3)
    elif code == 196:
        regular(pen, CENTRE_X, CENTRE_Y, 0.4 * EM, 4)
    elif code == 197:
        star(pen, CENTRE_X, CENTRE_Y, 0.42 * EM, 0.17 * EM)
    else:
        simple_mark(pen, code)


def build(family, out):
    font = fontforge.font()
    font.encoding = "UnicodeFull"
    font.em = EM
    font.ascent = ASCENT
    font.descent = DESCENT
    font.familyname = family
    font.fontname = family.replace(" ", "")
    font.fullname = family
    font.weight = "Regular"
    font.copyright = "Made for the program at build time."
    # The same metrics in every table the font system might read.
    font.hhea_ascent, font.hhea_ascent_add = ASCENT, False
    font.hhea_descent, font.hhea_descent_add = -DESCENT, False
    font.hhea_linegap = 0
    font.os2_typoascent, font.os2_typoascent_add = ASCENT, False
    font.os2_typodescent, font.os2_typodescent_add = -DESCENT, False
    font.os2_typolinegap = 0
    font.os2_winascent, font.os2_winascent_add = ASCENT, False
    font.os2_windescent, font.os2_windescent_add = DESCENT, False
    font.os2_use_typo_metrics = True

    notdef = font.createChar(-1, ".notdef")
    notdef.width = ADVANCE
    space = font.createChar(0x20, "space")
    space.width = ADVANCE
    for code in range(32, 256):
        glyph = font.createChar(BASE + code, "sym%03d" % code)
        draw(glyph.glyphPen(), code)
        glyph.width = ADVANCE
        glyph.removeOverlap()
        glyph.correctDirection()
    font.generate(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--family", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    build(args.family, args.out)


if __name__ == "__main__":
    main()
