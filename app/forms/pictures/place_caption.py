#!/usr/bin/env python3
"""Prints the SVG <text> element for a caption of these pictures.

The captions are 12 px WenQuanYi Micro Hei, which librsvg draws antialiased and
unhinted, so a stroke that falls between two pixels comes out as two grey ones.
This renders every glyph at sub-pixel offsets (eighths, within half a pixel),
chooses one baseline offset for the caption and one horizontal offset per glyph
that leave the fewest part-covered pixels, and prints the glyphs as tspans.

  place_caption.py --left 20 --baseline 15 退出
  place_caption.py --right 62 --baseline 39 性味：

Needs rsvg-convert and /usr/bin/convert (ImageMagick). Used by hand when a
caption changes; the build only renders the SVG files.
"""
import argparse
import subprocess
import tempfile
import os

FONT = "WenQuanYi Micro Hei"
SIZE = 12            # every glyph used here is full width: advance = SIZE
FACE = (212, 208, 200)
STEPS = [i / 8 for i in range(-4, 4)]
CELL = 20


def blur_scores(glyph, workdir):
    """Part-covered pixel mass of `glyph` for every (dx, dy) offset."""
    n = len(STEPS)
    side = n * CELL
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{side}" height="{side}">',
             f'<rect width="{side}" height="{side}" fill="rgb{FACE}"/>',
             f'<g font-family="{FONT}" font-size="{SIZE}" fill="#000">']
    for iy, dy in enumerate(STEPS):
        for ix, dx in enumerate(STEPS):
            parts.append(f'<text x="{ix * CELL + 4 + dx}" y="{iy * CELL + 15 + dy}">{glyph}</text>')
    parts.append('</g></svg>')
    svg = os.path.join(workdir, "grid.svg")
    png = os.path.join(workdir, "grid.png")
    with open(svg, "w", encoding="utf-8") as f:
        f.write("".join(parts))
    subprocess.run(["rsvg-convert", svg, "-o", png], check=True)
    pgm = subprocess.run(["/usr/bin/convert", png, "-colorspace", "Gray", "-depth", "8", "pgm:-"],
                         check=True, capture_output=True).stdout
    pixels = pgm.split(b"\n", 3)[3]
    ground = sum(FACE) / 3
    scores = {}
    for iy, dy in enumerate(STEPS):
        for ix, dx in enumerate(STEPS):
            total = 0.0
            for y in range(iy * CELL, (iy + 1) * CELL):
                row = pixels[y * side + ix * CELL:y * side + (ix + 1) * CELL]
                for b in row:
                    v = min(b / ground, 1.0)
                    total += min(v, 1.0 - v)
            scores[(dx, dy)] = total
    return scores


def main():
    ap = argparse.ArgumentParser()
    edge = ap.add_mutually_exclusive_group(required=True)
    edge.add_argument("--left", type=int, help="x where the caption starts")
    edge.add_argument("--right", type=int, help="x where the caption ends")
    ap.add_argument("--baseline", type=int, required=True)
    ap.add_argument("caption")
    args = ap.parse_args()

    with tempfile.TemporaryDirectory() as workdir:
        grids = [blur_scores(ch, workdir) for ch in args.caption]
    best = None
    for dy in STEPS:
        dxs = [min(STEPS, key=lambda dx: g[(dx, dy)]) for g in grids]
        total = sum(g[(dx, dy)] for g, dx in zip(grids, dxs))
        if best is None or total < best[0]:
            best = (total, dy, dxs)
    _, dy, dxs = best
    left = args.left if args.left is not None else args.right - SIZE * len(args.caption)
    spans = "".join(f'<tspan x="{left + SIZE * i + dx:g}">{ch}</tspan>'
                    for i, (ch, dx) in enumerate(zip(args.caption, dxs)))
    print(f'<text y="{args.baseline + dy:g}">{spans}</text>')


if __name__ == "__main__":
    main()
