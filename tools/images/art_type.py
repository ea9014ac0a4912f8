"""Lettering: the read-out glyphs, the level-step numbers, the monitor indications and the logo."""

import math

from PIL import Image

from art_common import (
    AMBER, AMBER_LIGHT, CYAN, GOTHIC_BOOK, GOTHIC_DEMI, ICE, LABEL, LABEL_DIM, SANS_BOLD, Sketch, blur,
    combine, concave_star_points, glow, mask_from, over, shape_mask, smoothstep, stack, text_width, tint)

DIGIT_W, DIGIT_ROW = 18, 31
DIGIT_BASELINE = 27.0  # in a glyph row; the percent and decibel units share it
DIGIT_FONT, DIGIT_SIZE = GOTHIC_DEMI, 27.0


def lit_text(mask, colour, core):
    """Bright lettering with a tight bloom in the accent colour."""
    out = glow(mask, colour, 2.2, 0.75)
    over(out, glow(mask, colour, 0.8, 0.8))
    over(out, tint(mask, core))
    return out


def digits():
    """Rows 0 to 9 hold the digits, row 10 the minus sign, each 18 x 31."""
    rows = []
    for row in range(11):
        ch = "-" if row == 10 else str(row)
        mask = shape_mask(DIGIT_W, DIGIT_ROW, lambda s: _glyph(s, ch))
        rows.append(lit_text(mask, CYAN, ICE))
    return stack(rows)


def _glyph(s, ch):
    if ch == "-":
        s.rect(4.0, 16.5, 14.0, 19.0, fill=255, radius=0.6)
    else:
        s.text(DIGIT_W / 2.0, DIGIT_BASELINE, ch, DIGIT_FONT, DIGIT_SIZE, 255, anchor="ms")


def dot():
    """The decimal point; the paint draws it 2 pixels left of its cell, 34 rows high."""
    mask = shape_mask(8, 34, lambda s: s.circle(4.0, DIGIT_BASELINE - 1.6, 1.7, fill=255))
    return lit_text(mask, CYAN, ICE)


def level_strip():
    """Frame 0 marks the top step with a star; frames 1 to 9 show 9 down to 1."""
    w, fh = 38, 21
    frames = []
    cx, cy = 20.5, 11.5  # the lens centre in a frame, drawn at (155, 90)
    for k in range(10):
        if k == 0:
            pts = concave_star_points(cx, cy - 0.5, 9.0, 2.2)
            mask = shape_mask(w, fh, lambda s: s.polygon(pts, fill=255))
        else:
            mask = shape_mask(w, fh, lambda s: s.text(cx, cy + 6.5, str(10 - k), GOTHIC_DEMI, 18.0, 255, anchor="ms"))
        frames.append(lit_text(mask, CYAN, ICE))
    return stack(frames)


def monitor_on():
    """Shown instead of the output digits while monitoring."""
    w, h = 65, 35
    mask = shape_mask(w, h, lambda s: s.text(w / 2.0, 28.0, "MON", GOTHIC_DEMI, 24.0, 255, tracking=1.0, anchor="ms"))
    return lit_text(mask, AMBER, AMBER_LIGHT)


def monitor_lamp():
    """The label above the output read-out: off in the top half, lit in the bottom half."""
    w, hh = 74, 12
    sk = Sketch(w, hh)
    sk.text(2.0, 10.0, "OUTPUT", SANS_BOLD, 7.0, LABEL + (255,), tracking=1.4)
    sk.text(72.0, 10.0, "dB", SANS_BOLD, 7.0, LABEL_DIM + (255,), tracking=0.6, anchor="rs")
    lamp = shape_mask(w, hh, lambda s: s.circle(5.0, 7.5, 2.4, fill=255))
    words = shape_mask(w, hh, lambda s: s.text(11.0, 10.0, "MONITOR", SANS_BOLD, 7.0, 255, tracking=1.4))
    lit = glow(lamp, AMBER, 2.0, 1.0)
    over(lit, tint(lamp, AMBER_LIGHT))
    over(lit, glow(words, AMBER, 1.5, 0.7))
    over(lit, tint(words, AMBER_LIGHT))
    return stack([sk.result(), lit])


# ---------------------------------------------------------------------------------------
# Logo, drawn at (180, 2); the paint lays the bolt at (182, 50) and a glow at (227, 16) over it.

LOGO_W, LOGO_H = 170, 97
WORD_X, WORD_BASELINE, WORD_SIZE = 6.0, 44.0, 32.5
BOLT_X, BOLT_Y = 2, 48  # where the bolt lies in the logo's pixels


def _wordmark(s):
    s.text(WORD_X, WORD_BASELINE, "Quorvel", GOTHIC_BOOK, WORD_SIZE, 255, tracking=0.5)


def _tagline(s):
    s.text(166.0, 70.0, "LOUDNESS", SANS_BOLD, 7.0, 255, tracking=2.2, anchor="rs")
    s.text(166.0, 80.0, "MAXIMIZER", SANS_BOLD, 7.0, 255, tracking=2.2, anchor="rs")


def logo():
    w, h = LOGO_W, LOGO_H
    word = shape_mask(w, h, _wordmark)
    out = glow(word, (90, 140, 255), 5.0, 0.5)
    shade = mask_from(lambda x, y: smoothstep(10.0, 46.0, y), w, h)
    over(out, tint(word, (236, 244, 255)))
    over(out, tint(combine(word, shade, lambda a, b: (a * b) // 255), (130, 170, 235), 0.6))
    tag = shape_mask(w, h, _tagline)
    over(out, tint(tag, LABEL))
    rule = shape_mask(w, h, lambda s: s.rect(92.0, 57.5, 166.0, 58.3, fill=255))
    over(out, tint(rule, (120, 150, 220), 0.5))
    return out


def level_overlay_2():
    """Light over the right part of the logo; drawn at (227, 16), that is (47, 14) in the logo."""
    w, h = 123, 83
    ox, oy = 47, 14
    word = shape_mask(LOGO_W, LOGO_H, _wordmark).crop((ox, oy, ox + w, oy + h))
    tag = shape_mask(LOGO_W, LOGO_H, _tagline).crop((ox, oy, ox + w, oy + h))
    fade = mask_from(lambda x, y: smoothstep(0.0, 30.0, x) * smoothstep(0.0, 6.0, w - x) * smoothstep(0.0, 4.0, y)
                     * smoothstep(0.0, 4.0, h - y), w, h)
    out = glow(word, CYAN, 4.0, 0.9)
    over(out, glow(word, (150, 220, 255), 1.2, 0.8))
    over(out, tint(word, (245, 252, 255), 0.8))
    over(out, glow(tag, CYAN, 1.5, 0.6))
    over(out, tint(tag, (190, 235, 255), 0.8))
    out.putalpha(combine(out.getchannel("A"), fade, lambda x, f: (x * f) // 255))
    return out


def _bolt_points():
    # a jagged streak rising to the right, towards the tagline
    # a classic bolt that strikes down from the tagline's rule towards the level lens
    shape = [(0.62, 0.0), (0.16, 0.57), (0.46, 0.55), (0.28, 1.0), (0.82, 0.39), (0.52, 0.41), (0.80, 0.0)]
    top, tip = (78.0, 7.0), (27.0, 43.0)
    length = math.hypot(tip[0] - top[0], tip[1] - top[1])
    dx, dy = (tip[0] - top[0]) / length, (tip[1] - top[1]) / length
    nx, ny = -dy, dx
    width = 0.42 * length
    return [(top[0] + v * length * dx + (u - 0.5) * width * nx, top[1] + v * length * dy + (u - 0.5) * width * ny)
            for u, v in shape]


def level_base_3():
    w, h = 85, 48
    bolt = shape_mask(w, h, lambda s: s.polygon(_bolt_points(), fill=255))
    out = tint(bolt, (58, 70, 104))
    edge = Sketch(w, h)
    edge.line(_bolt_points() + [_bolt_points()[0]], (120, 140, 190, 160), width=0.7)
    over(out, edge.result())
    return out


def level_overlay_3():
    w, h = 85, 48
    bolt = shape_mask(w, h, lambda s: s.polygon(_bolt_points(), fill=255))
    out = glow(bolt, CYAN, 3.0, 1.0)
    over(out, glow(bolt, (170, 235, 255), 1.0, 0.9))
    over(out, tint(bolt, ICE))
    return out


def pixel():
    img = Image.new("P", (1, 1), 255)
    img.putpalette([0] * (256 * 3))
    img.info["transparency"] = 255
    return img
