#!/usr/bin/env python3
"""Checks a windowed screenshot for the portrait picture and its bars.

usage: letterbox_check.py SHOT [REFERENCE]
The picture's box follows the game's rule: a window wider than 9:16 shows the picture
at 9:16 in the middle, one taller than 9:21 at 9:21; anything between fills the window.
SHOT must be black outside the box, reach the box's edges with the picture, and hold a
real frame (at least 150 coarse colours) inside it. With REFERENCE (a shot of a window
of the picture's shape, which it fills), the top band and the lower panels of the
picture, where the main screen's buttons and panels sit, must look like the
reference's scaled to the same size: the layout is kept, not cropped or squeezed. Exit 1 with a message otherwise.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_stats import read_png  # noqa: E402


def box_of(w, h):
    widest, tallest = 9 / 16, 9 / 21
    bw, bh = w, h
    if w / h > widest:
        bw = min(w, max(1, round(h * widest)))
    elif w / h < tallest:
        bh = min(h, max(1, round(w / tallest)))
    # The game centres the box from the bottom-left; the shot's rows start at the top.
    x, y_from_bottom = (w - bw) // 2, (h - bh) // 2
    return x, h - bh - y_from_bottom, bw, bh


def pixel(rows, bpp, x, y):
    return tuple(rows[y][x * bpp:x * bpp + 3])


def thumbnail(rows, bpp, box, cols=18, lines=32):
    x0, y0, bw, bh = box
    out = []
    for j in range(lines):
        row = []
        for i in range(cols):
            acc, n = [0, 0, 0], 0
            for dy in range(4):
                for dx in range(4):
                    x = x0 + min(bw - 1, int((i + (dx + 0.5) / 4) * bw / cols))
                    y = y0 + min(bh - 1, int((j + (dy + 0.5) / 4) * bh / lines))
                    p = pixel(rows, bpp, x, y)
                    acc = [a + b for a, b in zip(acc, p)]
                    n += 1
            row.append([a / n for a in acc])
        out.append(row)
    return out


def main():
    w, h, bpp, rows = read_png(sys.argv[1])
    x0, y0, bw, bh = box = box_of(w, h)
    problems = []
    outside = 0
    for y in range(0, h):
        for x in range(0, w, 3):
            if x0 <= x < x0 + bw and y0 <= y < y0 + bh:
                continue
            if pixel(rows, bpp, x, y) != (0, 0, 0):
                outside += 1
    if outside:
        problems.append(f"{outside} pixels outside the picture are not black")
    edges = {
        "left": [(x0, y) for y in range(y0, y0 + bh, 7)],
        "right": [(x0 + bw - 1, y) for y in range(y0, y0 + bh, 7)],
        "top": [(x, y0) for x in range(x0, x0 + bw, 7)],
        "bottom": [(x, y0 + bh - 1) for x in range(x0, x0 + bw, 7)],
    }
    for name, points in edges.items():
        lit = sum(1 for x, y in points if pixel(rows, bpp, x, y) != (0, 0, 0))
        if lit < len(points) * 0.9:
            problems.append(f"the picture does not reach its {name} edge ({lit} of {len(points)} lit)")
    colours = set()
    for y in range(y0, y0 + bh, 2):
        for x in range(x0, x0 + bw, 2):
            r, g, b = pixel(rows, bpp, x, y)
            colours.add((r >> 4, g >> 4, b >> 4))
    if len(colours) < 150:
        problems.append(f"only {len(colours)} colours inside the picture")
    print(f"{w}x{h}: picture {bw}x{bh} at ({x0},{y0}), {len(colours)} colours")
    if len(sys.argv) > 2:
        rw, rh, rbpp, rrows = read_png(sys.argv[2])
        a = thumbnail(rows, bpp, box)
        b = thumbnail(rrows, rbpp, box_of(rw, rh))
        # The top sixth (money, the corner buttons) and the lower panels; not the last
        # twelfth, where the advert banner comes and goes with its network.
        bands = list(range(0, 5)) + list(range(20, 29))
        diff = sum(abs(p - q) for j in bands for pa, pb in zip(a[j], b[j]) for p, q in zip(pa, pb))
        mean = diff / (len(bands) * len(a[0]) * 3)
        print(f"HUD bands differ from the reference by {mean:.1f} a channel on average")
        if mean > 12:
            problems.append(f"the HUD bands differ from the reference's by {mean:.1f} a channel")
    for p in problems:
        print(p, file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
