#!/usr/bin/env python3
"""Draws the sprites of the game, tutorial and final screens and the tutorial's drag-hint frames.

Writes, under assets/ (run from anywhere):
  UI/Screens/Button.png      rounded button, white face over a darker bottom edge (tinted in content)
  UI/Screens/Panel.png       rounded panel with a soft inner border
  UI/Screens/Pill.png        rounded bar, used for the progress bar's back and fill
  UI/Screens/MenuIcon.png    the game screen's menu button: a rounded square with a pause sign
  UI/Screens/Glow.png        soft round glow behind the banner and the new weapon
  UI/Screens/Ribbon.png      banner ribbon with folded ends
  UI/Screens/Lock.png        padlock shown on the progress panel
  Tutorial/Swipe/frame_NN.png  16 frames of a hand's finger sliding left and right over a track

Pictures are white or grey so that an image's colour tints them. Only the standard library is used.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) in 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    full = os.path.join(ROOT, path + ".png")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(png)


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def coverage(distance):
    """Anti-aliased coverage of a signed distance (negative inside), one pixel wide."""
    return clamp01(0.5 - distance)


def rounded_rect_sd(x, y, cx, cy, hw, hh, radius):
    qx = abs(x - cx) - (hw - radius)
    qy = abs(y - cy) - (hh - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    inside = min(max(qx, qy), 0.0)
    return outside + inside - radius


def circle_sd(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def segment_sd(x, y, ax, ay, bx, by, r):
    """Signed distance to a capsule: the segment a-b thickened by r."""
    px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
    h = clamp01((px * vx + py * vy) / (vx * vx + vy * vy))
    return math.hypot(px - vx * h, py - vy * h) - r


def over(dst, src):
    """Source-over blend of two premultiplied-free RGBA float tuples (0..1)."""
    sr, sg, sb, sa = src
    dr, dg, db, da = dst
    a = sa + da * (1.0 - sa)
    if a <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    r = (sr * sa + dr * da * (1.0 - sa)) / a
    g = (sg * sa + dg * da * (1.0 - sa)) / a
    b = (sb * sa + db * da * (1.0 - sa)) / a
    return (r, g, b, a)


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) floats, sampled at the pixel centre."""
    rows = []
    for j in range(height):
        row = []
        for i in range(width):
            r, g, b, a = shade(i + 0.5, j + 0.5)
            row.append((round(clamp01(r) * 255), round(clamp01(g) * 255), round(clamp01(b) * 255), round(clamp01(a) * 255)))
        rows.append(row)
    return rows


def button():
    w, h, radius, edge = 256, 128, 40, 14

    def shade(x, y):
        body = coverage(rounded_rect_sd(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 2, radius))
        face = coverage(rounded_rect_sd(x, y, w / 2, (h - edge) / 2, w / 2 - 2, (h - edge) / 2 - 2, radius))
        # The face is white with a faint highlight at the top; the edge below it is darker.
        highlight = 0.06 * clamp01(1.0 - y / (h * 0.45))
        c = over((0.62, 0.62, 0.62, body), (1.0, 1.0, 1.0, face))
        return (min(1.0, c[0] + highlight * face), min(1.0, c[1] + highlight * face), min(1.0, c[2] + highlight * face), c[3])

    write_png("UI/Screens/Button", w, h, render(w, h, shade))


def panel():
    w = h = 256
    radius = 48

    def shade(x, y):
        outer = coverage(rounded_rect_sd(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 2, radius))
        inner = coverage(rounded_rect_sd(x, y, w / 2, h / 2, w / 2 - 12, h / 2 - 12, radius - 10))
        return over((0.82, 0.82, 0.86, outer), (1.0, 1.0, 1.0, inner))

    write_png("UI/Screens/Panel", w, h, render(w, h, shade))


def pill():
    w, h = 512, 64

    def shade(x, y):
        a = coverage(rounded_rect_sd(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, h / 2 - 1))
        return (1.0, 1.0, 1.0, a)

    write_png("UI/Screens/Pill", w, h, render(w, h, shade))


def menu_icon():
    w = h = 128

    def shade(x, y):
        body = coverage(rounded_rect_sd(x, y, 64, 64, 62, 62, 30))
        face = coverage(rounded_rect_sd(x, y, 64, 58, 62, 56, 30))
        c = over((0.55, 0.55, 0.6, body), (1.0, 1.0, 1.0, face))
        # Two dark bars of a pause sign on the face.
        bars = max(coverage(rounded_rect_sd(x, y, 48, 58, 9, 26, 5)), coverage(rounded_rect_sd(x, y, 80, 58, 9, 26, 5)))
        return over(c, (0.16, 0.18, 0.26, bars * c[3]))

    write_png("UI/Screens/MenuIcon", w, h, render(w, h, shade))


def glow():
    w = h = 256

    def shade(x, y):
        d = math.hypot(x - 128, y - 128) / 128.0
        a = clamp01(1.0 - d) ** 2
        return (1.0, 1.0, 1.0, a)

    write_png("UI/Screens/Glow", w, h, render(w, h, shade))


def ribbon():
    w, h = 512, 160

    def shade(x, y):
        # The middle band, and two folded tails lower and darker at each end.
        band = coverage(rounded_rect_sd(x, y, 256, 70, 200, 56, 10))
        tail = 0.0
        for cx in (56, 456):
            sd = rounded_rect_sd(x, y, cx, 96, 56, 50, 6)
            # A notch cut into the outer end of each tail.
            notch_x = 0 if cx < 256 else w
            notch = 40 - abs(y - 96) - abs(x - notch_x)
            tail = max(tail, coverage(max(sd, notch * 0.6)))
        c = over((0.62, 0.62, 0.62, tail), (1.0, 1.0, 1.0, band))
        return c

    write_png("UI/Screens/Ribbon", w, h, render(w, h, shade))


def lock():
    w = h = 128

    def shade(x, y):
        shackle_outer = circle_sd(x, y, 64, 52, 30)
        shackle_inner = circle_sd(x, y, 64, 52, 18)
        shackle = coverage(max(shackle_outer, -shackle_inner, y - 60))
        arms = max(coverage(rounded_rect_sd(x, y, 40, 62, 6, 12, 2)), coverage(rounded_rect_sd(x, y, 88, 62, 6, 12, 2)))
        body = coverage(rounded_rect_sd(x, y, 64, 88, 44, 32, 10))
        keyhole = max(coverage(circle_sd(x, y, 64, 82, 8)), coverage(rounded_rect_sd(x, y, 64, 96, 4, 10, 2)))
        c = (1.0, 1.0, 1.0, max(shackle, arms, body))
        return over(c, (0.35, 0.35, 0.4, keyhole * body))

    write_png("UI/Screens/Lock", w, h, render(w, h, shade))


FRAMES = 16


def swipe_frames():
    """A hand coming in from below, its finger tip pressing a ring that slides left and right
    along a track with arrow heads, eased at the turns, with a fading trail behind it.
    512 x 320 frames, white with a dark outline so they read over any scene."""
    w, h = 512, 320
    left, right, cy = 124.0, 388.0, 92.0
    outline = (0.16, 0.18, 0.28)
    for n in range(FRAMES):
        phase = n / FRAMES  # one full left-right-left cycle over the frames
        t = 0.5 - 0.5 * math.cos(2.0 * math.pi * phase)
        x_now = left + (right - left) * t
        # Where the finger was a moment ago, for the trail.
        prev = 0.5 - 0.5 * math.cos(2.0 * math.pi * (phase - 0.06))
        x_prev = left + (right - left) * prev

        def shade(x, y, x_now=x_now, x_prev=x_prev):
            c = (0.0, 0.0, 0.0, 0.0)
            # The track with arrow heads pointing out at both ends.
            track = coverage(rounded_rect_sd(x, y, 256, cy, 180, 6, 6)) * 0.5
            c = over(c, (1.0, 1.0, 1.0, track))
            for tip, sign in ((left - 52, -1), (right + 52, 1)):
                dx = (x - tip) * sign  # 0 at the point, negative towards the track
                arrow = coverage(max(-dx - 30, dx, abs(y - cy) + dx * 0.9)) * 0.7
                c = over(c, (1.0, 1.0, 1.0, arrow))
            # The trail between the previous and the current position.
            lo, hi = min(x_prev, x_now), max(x_prev, x_now)
            if lo <= x <= hi and hi > lo:
                k = (x - x_prev) / (x_now - x_prev)
                trail = coverage(abs(y - cy) - 20 * k) * 0.35 * k
                c = over(c, (1.0, 1.0, 1.0, trail))
            # The touch ring under the finger tip.
            ring = coverage(abs(circle_sd(x, y, x_now, cy, 40)) - 5) * 0.85
            c = over(c, (1.0, 1.0, 1.0, ring))
            # The hand: a fist below, the index finger up to the ring's centre.
            finger = segment_sd(x, y, x_now, cy, x_now + 20, cy + 120, 22)
            fist = rounded_rect_sd(x, y, x_now + 44, cy + 160, 52, 44, 30)
            hand = min(finger, fist)
            c = over(c, (outline[0], outline[1], outline[2], coverage(hand - 4)))
            c = over(c, (1.0, 1.0, 1.0, coverage(hand)))
            # Knuckle creases and the nail, in the outline colour.
            crease = coverage(abs(fist) - 1.5) * (1.0 if finger > 2 else 0.0)
            c = over(c, (outline[0], outline[1], outline[2], crease * 0.8))
            nail = coverage(rounded_rect_sd(x, y, x_now + 2, cy + 10, 10, 12, 8))
            c = over(c, (0.86, 0.88, 0.93, nail))
            return c

        write_png("Tutorial/Swipe/frame_%02d" % n, w, h, render(w, h, shade))


def main():
    button()
    panel()
    pill()
    menu_icon()
    glow()
    ribbon()
    lock()
    swipe_frames()


if __name__ == "__main__":
    main()
