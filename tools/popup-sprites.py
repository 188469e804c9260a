#!/usr/bin/env python3
"""Draws the skill icons of the skill popup into assets/UI/Popups/Skills/.

Flat, bold pictograms on a rounded badge, one colour per skill, anti-aliased by supersampling.
Only the standard library is used: run it with any python3 and commit the PNGs it writes.
"""
import math
import os
import struct
import zlib

SIZE = 160
SS = 3  # supersampling per axis
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "UI", "Popups", "Skills")


def write_png(path, size, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def rounded_box(x, y, half, radius):
    qx, qy = abs(x) - half + radius, abs(y) - half + radius
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius


def seg(px, py, ax, ay, bx, by):
    abx, aby = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * abx + (py - ay) * aby) / (abx * abx + aby * aby)))
    return math.hypot(px - ax - abx * t, py - ay - aby * t)


def arrow(px, py, ax, ay, bx, by, w):
    """An arrow from a to b of line width w with a head at b."""
    d = seg(px, py, ax, ay, bx, by) - w
    ang = math.atan2(by - ay, bx - ax)
    for side in (-1, 1):
        hx = bx - math.cos(ang + side * 0.6) * 0.28
        hy = by - math.sin(ang + side * 0.6) * 0.28
        d = min(d, seg(px, py, bx, by, hx, hy) - w)
    return d


def glyph_damage(x, y):  # a sword pointing up
    blade = seg(x, y, 0, 0.5, 0, -0.28) - 0.11 + 0.12 * max(0.0, y - 0.3)
    tip = seg(x, y, 0, 0.62, 0, 0.45) - 0.05
    guard = seg(x, y, -0.26, -0.3, 0.26, -0.3) - 0.07
    grip = seg(x, y, 0, -0.3, 0, -0.55) - 0.055
    pommel = math.hypot(x, y + 0.62) - 0.09
    return min(blade, tip, guard, grip, pommel)


def glyph_speed(x, y):  # three speed lines and a bolt
    d = min(seg(x, y, -0.55, 0.3, -0.1, 0.3), seg(x, y, -0.65, 0.0, -0.1, 0.0), seg(x, y, -0.55, -0.3, -0.1, -0.3)) - 0.06
    return min(d, arrow(x, y, -0.05, 0.0, 0.6, 0.0, 0.08))


def glyph_shield(x, y):
    top = 0.55
    if y > 0.1:
        d = rounded_box(x, y - 0.32, 0.46, 0.08)
    else:
        d = math.hypot(x, (y - 0.1) * 0.75) - 0.46 if y > -0.62 else 1
    inner = seg(x, y, 0, 0.4, 0, -0.35) - 0.05
    return max(d, -inner) if top else d


def glyph_double(x, y):
    return min(arrow(x, y, -0.22, -0.5, -0.22, 0.5, 0.07), arrow(x, y, 0.22, -0.5, 0.22, 0.5, 0.07))


def glyph_horizontal(x, y):
    return min(arrow(x, y, 0.0, 0.0, -0.6, 0.0, 0.07), arrow(x, y, 0.0, 0.0, 0.6, 0.0, 0.07),
               math.hypot(x, y) - 0.14)


def glyph_diagonal(x, y):
    return min(arrow(x, y, 0, -0.5, 0, 0.5, 0.07), arrow(x, y, 0, -0.5, -0.45, 0.4, 0.07),
               arrow(x, y, 0, -0.5, 0.45, 0.4, 0.07))


def glyph_dummy(x, y):  # a plain ring: a pick that changes nothing
    return abs(math.hypot(x, y) - 0.38) - 0.09


ICONS = {
    "IncreasedDamage": ((235, 72, 72), glyph_damage),
    "IncreasedBulletSpeed": ((255, 170, 40), glyph_speed),
    "Shield": ((60, 150, 255), glyph_shield),
    "DoubleShot": ((70, 200, 120), glyph_double),
    "HorizontalShot": ((170, 100, 255), glyph_horizontal),
    "DiagonalShot": ((30, 190, 200), glyph_diagonal),
    "Dummy": ((140, 150, 170), glyph_dummy),
}


def render(colour, glyph):
    px = []
    dark = tuple(int(c * 0.62) for c in colour)
    for j in range(SIZE):
        for i in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(SS):
                for si in range(SS):
                    x = ((i + (si + 0.5) / SS) / SIZE) * 2 - 1
                    y = 1 - ((j + (sj + 0.5) / SS) / SIZE) * 2
                    rgb, a = (0, 0, 0), 0.0
                    if rounded_box(x, y + 0.04, 0.92, 0.28) < 0:  # darker bottom edge
                        rgb, a = dark, 1.0
                    if rounded_box(x, y - 0.02, 0.9, 0.26) < 0:
                        shade = 1.0 + 0.12 * y
                        rgb, a = tuple(min(255, int(c * shade)) for c in colour), 1.0
                    if a > 0 and glyph(x / 0.8, y / 0.8) < 0:
                        rgb = (255, 255, 255)
                    acc[0] += rgb[0] * a
                    acc[1] += rgb[1] * a
                    acc[2] += rgb[2] * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if alpha > 0:
                px += [int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(alpha * 255)]
            else:
                px += [0, 0, 0, 0]
    return px


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (colour, glyph) in ICONS.items():
        write_png(os.path.join(OUT, name + ".png"), SIZE, render(colour, glyph))
        print("wrote", name)


if __name__ == "__main__":
    main()
