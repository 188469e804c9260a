#!/usr/bin/env python3
"""Draws the menu's sprites and the shared UI sprites (assets/UI/Common, assets/UI/Menu).

Only the standard library: shapes are signed distance functions, so every edge is
anti-aliased from one sample per pixel, and the PNG writer is zlib + struct.

Most sprites are white on transparent: the Image's colour tints them, so one button picture
serves the green START button and the grey settings gear alike. Pictures that are meant to be
shown as they are (the background, the location art) carry their own colours.

Run from anywhere:  python3 tools/menu-sprites.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "UI")


# --- PNG -------------------------------------------------------------------------------------

def write_png(path, width, height, pixels):
    """pixels: a list of rows, each a list of (r, g, b, a) floats in 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw.extend((to_byte(r), to_byte(g), to_byte(b), to_byte(a)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def to_byte(v):
    return max(0, min(255, int(round(v * 255.0))))


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) with premultiplication left to the caller; x, y are pixel
    centres with y growing downwards."""
    return [[shade(x + 0.5, y + 0.5) for x in range(width)] for y in range(height)]


def save(rel, width, height, shade):
    write_png(os.path.join(ROOT, rel + ".png"), width, height, render(width, height, shade))
    print("wrote assets/UI/" + rel + ".png")


# --- shapes: negative inside, in pixels --------------------------------------------------------

def sd_round_rect(x, y, cx, cy, hw, hh, r):
    qx = abs(x - cx) - (hw - r)
    qy = abs(y - cy) - (hh - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def sd_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def sd_segment(x, y, ax, ay, bx, by, r):
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t) - r


def sd_polygon(x, y, pts):
    d = float("inf")
    inside = False
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        d = min(d, sd_segment(x, y, ax, ay, bx, by, 0.0))
        if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
            inside = not inside
    return -d if inside else d


def cover(d):
    """Coverage of a pixel whose centre is at signed distance d from the edge."""
    return max(0.0, min(1.0, 0.5 - d))


def union(*ds):
    return min(ds)


def subtract(a, b):
    return max(a, -b)


def white(alpha):
    return (1.0, 1.0, 1.0, alpha)


def over(top, bottom):
    """Straight-alpha 'over' of two colours."""
    ta = top[3]
    ba = bottom[3] * (1.0 - ta)
    a = ta + ba
    if a <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((top[i] * ta + bottom[i] * ba) / a for i in range(3)) + (a,)


def mix(c0, c1, t):
    t = max(0.0, min(1.0, t))
    return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(4))


def hex_color(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


# --- shared sprites (UI/Common) --------------------------------------------------------------

def button(width, height):
    """A rounded button face over a darker bottom edge, white so that the Image tints it."""
    edge = height * 0.11
    radius = height * 0.32

    def shade(x, y):
        body = sd_round_rect(x, y, width / 2, height / 2, width / 2 - 2, height / 2 - 2, radius)
        face = sd_round_rect(x, y, width / 2, height / 2 - edge / 2, width / 2 - 2, height / 2 - 2 - edge / 2, radius)
        base = (0.62, 0.62, 0.66, cover(body))
        # A soft light band across the top third of the face.
        light = 1.0 if y < height * 0.38 else 0.9
        top = (light, light, light, cover(face))
        return over(top, base)

    return shade


def panel(width, height, radius, border):
    def shade(x, y):
        outer = sd_round_rect(x, y, width / 2, height / 2, width / 2 - 2, height / 2 - 2, radius)
        inner = sd_round_rect(x, y, width / 2, height / 2, width / 2 - 2 - border, height / 2 - 2 - border,
                              max(1.0, radius - border))
        rim = (0.78, 0.8, 0.86, cover(outer))
        fill = (1.0, 1.0, 1.0, cover(inner))
        return over(fill, rim)

    return shade


def star_points(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(size):
    pts = star_points(size / 2, size / 2 + size * 0.04, size * 0.47, size * 0.2)
    return lambda x, y: white(cover(sd_polygon(x, y, pts) - size * 0.02))


def circle(size):
    return lambda x, y: white(cover(sd_circle(x, y, size / 2, size / 2, size / 2 - 2)))


def gear(size):
    c = size / 2
    teeth = 8

    def shade(x, y):
        a = math.atan2(y - c, x - c)
        r = math.hypot(x - c, y - c)
        # Teeth: the radius reaches out where the angle falls on a tooth.
        sector = (a / (2 * math.pi) * teeth) % 1.0
        tooth = 0.0 if abs(sector - 0.5) < 0.22 else 1.0
        outer = size * (0.36 + 0.1 * tooth)
        body = r - outer
        hole = sd_circle(x, y, c, c, size * 0.15)
        return white(cover(subtract(body, hole)))

    return shade


def close_icon(size):
    m = size * 0.22
    w = size * 0.075

    def shade(x, y):
        d = union(sd_segment(x, y, m, m, size - m, size - m, w), sd_segment(x, y, size - m, m, m, size - m, w))
        return white(cover(d))

    return shade


def lock_icon(size):
    def shade(x, y):
        body = sd_round_rect(x, y, size / 2, size * 0.66, size * 0.32, size * 0.24, size * 0.07)
        ring = abs(sd_circle(x, y, size / 2, size * 0.4, size * 0.19)) - size * 0.06
        ring = max(ring, y - size * 0.45)  # only the upper arch of the shackle
        legs = union(sd_segment(x, y, size * 0.31, size * 0.4, size * 0.31, size * 0.5, size * 0.06),
                     sd_segment(x, y, size * 0.69, size * 0.4, size * 0.69, size * 0.5, size * 0.06))
        keyhole = union(sd_circle(x, y, size / 2, size * 0.62, size * 0.06),
                        sd_segment(x, y, size / 2, size * 0.62, size / 2, size * 0.74, size * 0.03))
        return white(cover(subtract(union(body, ring, legs), keyhole)))

    return shade


def bolt_icon(size):
    s = size
    pts = [(0.58 * s, 0.06 * s), (0.2 * s, 0.56 * s), (0.47 * s, 0.56 * s), (0.38 * s, 0.94 * s),
           (0.8 * s, 0.4 * s), (0.53 * s, 0.4 * s)]
    return lambda x, y: white(cover(sd_polygon(x, y, pts)))


def home_icon(size):
    s = size
    roof = [(0.5 * s, 0.1 * s), (0.92 * s, 0.5 * s), (0.08 * s, 0.5 * s)]

    def shade(x, y):
        house = union(sd_polygon(x, y, roof) - s * 0.02, sd_round_rect(x, y, 0.5 * s, 0.68 * s, 0.3 * s, 0.22 * s, s * 0.04))
        door = sd_round_rect(x, y, 0.5 * s, 0.78 * s, 0.08 * s, 0.13 * s, s * 0.03)
        return white(cover(subtract(house, door)))

    return shade


def crossbow_icon(size):
    s = size

    def shade(x, y):
        stock = sd_segment(x, y, 0.5 * s, 0.2 * s, 0.5 * s, 0.9 * s, s * 0.055)
        # The bow: the upper part of a wide ring.
        ring = abs(sd_circle(x, y, 0.5 * s, 0.62 * s, 0.4 * s)) - s * 0.05
        ring = max(ring, y - 0.42 * s)
        string = union(sd_segment(x, y, 0.14 * s, 0.44 * s, 0.5 * s, 0.58 * s, s * 0.02),
                       sd_segment(x, y, 0.86 * s, 0.44 * s, 0.5 * s, 0.58 * s, s * 0.02))
        tip = sd_polygon(x, y, [(0.5 * s, 0.04 * s), (0.6 * s, 0.2 * s), (0.4 * s, 0.2 * s)])
        return white(cover(union(stock, ring, string, tip)))

    return shade


# --- menu sprites (UI/Menu) --------------------------------------------------------------------

def chevron(size):
    """'>' pointing right (+x), the way the arrow columns travel."""
    w = size * 0.11

    def shade(x, y):
        d = union(sd_segment(x, y, size * 0.3, size * 0.18, size * 0.68, size * 0.5, w),
                  sd_segment(x, y, size * 0.68, size * 0.5, size * 0.3, size * 0.82, w))
        return white(cover(d))

    return shade


def background(width, height):
    top = hex_color("#3B7BFF")
    bottom = hex_color("#7A3CFF")
    return lambda x, y: mix(top, bottom, y / height)


# The level cards' landscapes, one per area theme: sky (top, low), far and near ridges, the path
# and the sun (or moon).
THEMES = {
    "meadow": ("#6FD0FF", "#CDEFFF", "#58C46A", "#2FA04A", "#F2D48A", "#FFE45C"),
    "sand": ("#7CC8F2", "#FCE9C0", "#E9B86A", "#D49A48", "#FFF1C9", "#FFF3A0"),
    "canyon": ("#8ECBEA", "#FFE3C4", "#D9794A", "#B2553A", "#F6D2A0", "#FFE9A6"),
    "snow": ("#8FB7E8", "#E8F3FF", "#C9DDF2", "#F4FAFF", "#A9C3DE", "#FFFFFF"),
    "lava": ("#2A1838", "#7A2E3A", "#3A2C3A", "#241C26", "#FF7A1F", "#FFB347"),
}


def location(width, height, theme="meadow"):
    """A level card's picture: a low-poly landscape of the area's theme, in a rounded frame."""
    sky_top, sky_low, far_hill, near_hill, path, sun = (hex_color(c) for c in THEMES[theme])

    def ridge(x, base, amp, period, phase):
        # Straight segments between peaks: the faceted look of the game's low-poly models.
        t = (x / period + phase) % 1.0
        return base - amp * (1.0 - abs(t * 2.0 - 1.0))

    def shade(x, y):
        frame = sd_round_rect(x, y, width / 2, height / 2, width / 2 - 2, height / 2 - 2, height * 0.12)
        a = cover(frame)
        if a <= 0.0:
            return (0.0, 0.0, 0.0, 0.0)
        c = mix(sky_top, sky_low, y / (height * 0.6))
        if sd_circle(x, y, width * 0.78, height * 0.25, height * 0.11) < 0:
            c = sun
        if y > ridge(x, height * 0.62, height * 0.16, width * 0.34, 0.2):
            c = far_hill
        if y > ridge(x, height * 0.8, height * 0.14, width * 0.5, 0.6):
            c = near_hill
        # A path winding towards the horizon.
        centre = width * 0.5 + math.sin(y / height * 6.0) * width * 0.06
        half = (y - height * 0.62) / (height * 0.38) * width * 0.12
        if y > height * 0.66 and abs(x - centre) < half:
            c = path
        return (c[0], c[1], c[2], a)

    return shade


def main():
    save("Common/Button", 384, 160, button(384, 160))
    save("Common/ButtonWide", 640, 192, button(640, 192))
    save("Common/ButtonSquare", 160, 160, button(160, 160))
    save("Common/Panel", 256, 256, panel(256, 256, 48, 6))
    save("Common/PanelWide", 512, 256, panel(512, 256, 48, 6))
    # The popups' panels are nearly square and large; drawn at about half their size on screen,
    # their corners keep the buttons' roundness instead of swelling as the small Panel's would.
    save("Common/PanelTall", 512, 576, panel(512, 576, 56, 8))
    save("Common/Star", 128, 128, star(128))
    save("Common/Circle", 128, 128, circle(128))
    save("Common/Gear", 128, 128, gear(128))
    save("Common/Close", 128, 128, close_icon(128))
    save("Common/Lock", 128, 128, lock_icon(128))
    save("Common/Bolt", 128, 128, bolt_icon(128))
    save("Common/Home", 128, 128, home_icon(128))
    save("Common/Crossbow", 128, 128, crossbow_icon(128))
    save("Menu/Arrow", 128, 128, chevron(128))
    save("Menu/Background", 16, 256, background(16, 256))
    save("Menu/Location", 640, 400, location(640, 400))
    save("Menu/LocationSand", 640, 400, location(640, 400, "sand"))
    save("Menu/LocationCanyon", 640, 400, location(640, 400, "canyon"))
    save("Menu/LocationSnow", 640, 400, location(640, 400, "snow"))
    save("Menu/LocationLava", 640, 400, location(640, 400, "lava"))


if __name__ == "__main__":
    main()
