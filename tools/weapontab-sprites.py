#!/usr/bin/env python3
"""Draws the weapon tab's sprites into assets/UI/WeaponTab/ (standard library only).

Cards, plates and buttons are white or light so that an Image colour can tint them, with a
darker bottom edge for the rounded, pressable look of the game's UI. The weapon icons are one
stylised crossbow seen from above per catalogue weapon, in the weapon's own colour.

    python3 tools/weapontab-sprites.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "UI", "WeaponTab")
SS = 3  # supersampling per axis


def write_png(path, width, height, pixels):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixels[y * width + x])

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


class Canvas:
    """An RGBA picture painted with anti-aliased shapes; y grows downwards."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def shape(self, inside, color, box=None):
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(int(x0) - 1, 0), max(int(y0) - 1, 0)
        x1, y1 = min(int(x1) + 2, self.w), min(int(y1) + 2, self.h)
        r, g, b, a = color
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                            hits += 1
                if hits == 0:
                    continue
                cover = a * hits / (SS * SS)
                p = self.px[y * self.w + x]
                out_a = cover + p[3] * (1 - cover)
                if out_a <= 0:
                    continue
                for i, c in enumerate((r, g, b)):
                    p[i] = (c * cover + p[i] * p[3] * (1 - cover)) / out_a
                p[3] = out_a

    def rounded_rect(self, x0, y0, x1, y1, radius, color):
        def inside(x, y):
            if x < x0 or x > x1 or y < y0 or y > y1:
                return False
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius

        self.shape(inside, color, (x0, y0, x1, y1))

    def circle(self, cx, cy, radius, color, inner=0.0):
        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            return inner * inner <= d <= radius * radius

        self.shape(inside, color, (cx - radius, cy - radius, cx + radius, cy + radius))

    def line(self, ax, ay, bx, by, width, color):
        half = width / 2.0
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1e-9

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            px, py = ax + t * dx, ay + t * dy
            return (x - px) ** 2 + (y - py) ** 2 <= half * half

        self.shape(inside, color, (min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half))

    def polyline(self, points, width, color):
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            self.line(ax, ay, bx, by, width, color)

    def polygon(self, points, color):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        self.shape(inside, color, (min(xs), min(ys), max(xs), max(ys)))

    def save(self, name):
        pixels = [tuple(int(round(max(0.0, min(1.0, c)) * 255)) for c in p) for p in self.px]
        write_png(os.path.join(ROOT, name + ".png"), self.w, self.h, pixels)


def rgb(hex_color, a=1.0):
    h = hex_color.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


def shade(color, k):
    return (color[0] * k, color[1] * k, color[2] * k, color[3])


WHITE = (1, 1, 1, 1)


def pressable(c, x0, y0, x1, y1, radius, face, edge_k=0.72, depth=None):
    """A rounded shape with a darker bottom edge: the edge below, the face above it."""
    depth = depth if depth is not None else max(4, (y1 - y0) * 0.07)
    c.rounded_rect(x0, y0 + depth, x1, y1, radius, shade(face, edge_k))
    c.rounded_rect(x0, y0, x1, y1 - depth, radius, face)


def star_points(cx, cy, outer, inner, n=5):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        ang = -math.pi / 2 + i * math.pi / n
        pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    return pts


def card():
    # White face (tinted by the weapon's colour), a lighter inner window for the icon.
    c = Canvas(230, 300)
    pressable(c, 4, 4, 226, 296, 30, WHITE, edge_k=0.68, depth=18)
    c.rounded_rect(18, 18, 212, 200, 22, (1, 1, 1, 0.35))
    c.save("Card")


def locked_card():
    c = Canvas(230, 300)
    pressable(c, 4, 4, 226, 296, 30, rgb("#8A93A6"), edge_k=0.7, depth=18)
    c.rounded_rect(18, 18, 212, 200, 22, rgb("#A8B0C0"))
    c.save("LockedCard")


def plate():
    c = Canvas(300, 360)
    c.rounded_rect(0, 8, 300, 360, 40, rgb("#1C2A4A", 0.55))
    c.rounded_rect(6, 0, 294, 348, 36, rgb("#FFFFFF", 0.92))
    c.rounded_rect(16, 10, 284, 338, 30, rgb("#E7EEF9"))
    c.save("Plate")


def plus():
    c = Canvas(160, 160)
    c.circle(80, 80, 74, rgb("#9FB3D6"), inner=64)
    c.line(80, 44, 80, 116, 22, rgb("#9FB3D6"))
    c.line(44, 80, 116, 80, 22, rgb("#9FB3D6"))
    c.save("Plus")


def stars():
    for name, face in (("StarOn", rgb("#FFC83A")), ("StarOff", rgb("#5B6475"))):
        c = Canvas(64, 64)
        c.polygon(star_points(32, 35, 30, 13), shade(face, 0.7))
        c.polygon(star_points(32, 32, 30, 13), face)
        if name == "StarOn":
            c.polygon(star_points(32, 30, 12, 5), (1, 1, 1, 0.45))
        c.save(name)


def new_badge():
    c = Canvas(150, 64)
    pressable(c, 2, 2, 148, 62, 26, rgb("#FF3B5C"), depth=7)
    c.save("New")


def change_button():
    # Round orange button with two arrows turning into each other: "swap this hand".
    c = Canvas(160, 160)
    c.circle(80, 86, 74, shade(rgb("#FF8A1F"), 0.7))
    c.circle(80, 78, 74, rgb("#FF8A1F"))
    c.circle(80, 78, 64, rgb("#FFA23F"))
    for flip in (0, 1):
        start = math.pi * (0.15 + flip)
        pts = [(80 + 38 * math.cos(start + t * 0.035), 78 + 38 * math.sin(start + t * 0.035)) for t in range(0, 62)]
        c.polyline(pts, 13, WHITE)
        ex, ey = pts[-1]
        ang = start + 61 * 0.035
        tx, ty = -math.sin(ang), math.cos(ang)  # direction of travel
        nx, ny = math.cos(ang), math.sin(ang)
        c.polygon([(ex + tx * 18, ey + ty * 18), (ex + nx * 16, ey + ny * 16), (ex - nx * 16, ey - ny * 16)], WHITE)
    c.save("Change")


def cp_badge():
    c = Canvas(380, 110)
    pressable(c, 2, 2, 378, 108, 44, rgb("#24345C"), edge_k=0.6, depth=10)
    c.circle(56, 50, 34, rgb("#FFC83A"))
    c.polygon([(62, 22), (40, 56), (56, 56), (50, 80), (74, 44), (58, 44)], rgb("#24345C"))
    c.save("CpBadge")


# One crossbow per catalogue weapon: (colour, limb sweep, limb thickness, stock width, gems).
CROSSBOWS = [
    ("#9AD94A", 0.10, 12, 16, 0),
    ("#F2C230", 0.20, 12, 16, 0),
    ("#3FCF8E", 0.32, 13, 18, 1),
    ("#4AA8FF", 0.42, 13, 18, 1),
    ("#A070FF", 0.55, 14, 20, 2),
    ("#FF8A3D", 0.62, 15, 20, 2),
    ("#3D4B66", 0.48, 16, 22, 1),
    ("#FF4058", 0.75, 16, 22, 3),
]


def crossbow_icon(index, hex_color, sweep, limb, stock, gems):
    size = 192
    c = Canvas(size, size)
    color = rgb(hex_color)
    dark = shade(color, 0.55)
    outline = rgb("#1B2238")
    cx = size / 2
    top = 34

    def limb_points(side):
        pts = []
        for i in range(21):
            t = i / 20.0
            x = cx + side * t * 78
            # A recurve: the limb bows back, then its tip flicks forward on stronger weapons.
            y = top + 26 * t * t - sweep * 40 * max(0.0, t - 0.7) / 0.3 * t
            pts.append((x, y))
        return pts

    left, right = limb_points(-1), limb_points(1)
    # String from tip to tip through the nocking point.
    nock = (cx, top + 62)
    for pts, w, col in ((left, limb + 8, outline), (right, limb + 8, outline)):
        c.polyline(pts, w, col)
    c.line(left[-1][0], left[-1][1], nock[0], nock[1], 5, outline)
    c.line(right[-1][0], right[-1][1], nock[0], nock[1], 5, outline)
    c.line(left[-1][0], left[-1][1], nock[0], nock[1], 2.5, rgb("#F4F1E8"))
    c.line(right[-1][0], right[-1][1], nock[0], nock[1], 2.5, rgb("#F4F1E8"))
    # Stock, outlined, with a darker rail and a grip.
    c.rounded_rect(cx - stock / 2 - 4, top - 14, cx + stock / 2 + 4, 170, stock / 2 + 4, outline)
    c.rounded_rect(cx - stock / 2, top - 10, cx + stock / 2, 166, stock / 2, color)
    c.rounded_rect(cx - 4, top - 6, cx + 4, 150, 4, dark)
    c.rounded_rect(cx - stock / 2 - 10, 124, cx + stock / 2 + 10, 142, 8, outline)
    c.rounded_rect(cx - stock / 2 - 6, 127, cx + stock / 2 + 6, 139, 6, dark)
    for pts in (left, right):
        c.polyline(pts, limb, color)
        c.polyline(pts[:12], limb * 0.45, shade(color, 1.25) if max(color[:3]) < 0.8 else (1, 1, 1, 0.5))
    # The bolt, head forward (up).
    c.line(cx, top - 22, cx, nock[1] + 6, 5, rgb("#F4F1E8"))
    c.polygon([(cx, top - 34), (cx - 9, top - 18), (cx + 9, top - 18)], rgb("#DDE3EE"))
    for g in range(gems):
        gy = 92 + g * 18
        c.circle(cx, gy, 7, outline)
        c.circle(cx, gy, 5, rgb("#FFFFFF" if g % 2 else "#7FF3FF"))
    c.save(os.path.join("Icons", "Crossbow%d" % (index + 1)))


def main():
    card()
    locked_card()
    plate()
    plus()
    stars()
    new_badge()
    change_button()
    cp_badge()
    for i, look in enumerate(CROSSBOWS):
        crossbow_icon(i, *look)


if __name__ == "__main__":
    main()
