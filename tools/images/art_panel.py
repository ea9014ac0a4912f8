"""The control panel: the frame over the backdrop, with the window, the fader track,
the read-out boxes, the knob wells and the printed labels."""

import math

from PIL import Image

from art_common import (
    BEZEL_W, CYAN, EDITOR_H, EDITOR_W, INK, LABEL, LABEL_DIM, LENS_CX, LENS_CY, LENS_R, PANEL_BOTTOM,
    PANEL_TOP, SANS_BOLD, STEEL_DARK, STEEL_LIGHT, TRACK_X, WINDOW_CX, WINDOW_CY, WINDOW_R, CORAL, MINT,
    GOTHIC_DEMI, Lcg, Sketch, blank, blur, combine, glow, mask_from, mix, multiply_alpha, over, ring_centre_y,
    rgba_from, shape_layer, shape_mask, smoothstep, tint, vertical_gradient)

# Read-out boxes (x0, y0, x1, y1) in editor pixels; the digits go where the paint puts them.
MAIN_BOX = (68.0, 11.0, 177.0, 58.0)
WARMTH_BOX = (9.0, 550.0, 111.0, 592.0)
OUTPUT_BOX = (248.0, 550.0, 347.0, 592.0)
METER_BOX = (122.0, 462.0, 226.0, 582.0)
UNIT_AT = (154, 18)  # where the paint draws the decibel unit over the percent unit
WARMTH_KNOB = (61.0, 486.0)
OUTPUT_KNOB = (290.0, 486.0)
ENABLE_CENTRE = (34.5, 32.5)
MONITOR_WELL = (321.0, 510.0, 349.0, 537.0)
LABEL_ROW_Y = 546.0  # baseline of the labels between the knobs and their read-outs
UNIT_COLOUR = (120, 196, 226)


def metal_field(cx, cy, light_angle=-2.3, dark=STEEL_DARK, light=STEEL_LIGHT):
    """Colour of brushed metal lit from one side, as a function of the angle around a centre."""
    def fn(x, y):
        a = math.atan2(y - cy, x - cx)
        k = 0.5 + 0.5 * math.cos(a - light_angle)
        k = 0.15 + 0.85 * k ** 1.6 + 0.08 * math.cos(4.0 * a)
        k = min(1.0, max(0.0, k))
        c = mix(dark, light, k)
        return (c[0], c[1], c[2], 255)
    return fn


def metal_ring(w, h, cx, cy, r0, r1, light_angle=-2.3, dark=STEEL_DARK, light=STEEL_LIGHT):
    """An anti-aliased metal annulus on a w x h transparent image."""
    colour = rgba_from(metal_field(cx, cy, light_angle, dark, light), w, h)
    mask = shape_mask(w, h, lambda s: s.ring(cx, cy, r0, r1, 255))
    colour.putalpha(mask)
    return colour


def recess(w, h, paint, depth=3.0, fill=INK, alpha=255):
    """A shape pressed into the panel: dark fill, shadow on the upper edge, light on the lower."""
    mask = shape_mask(w, h, paint)
    out = blank(w, h)
    shifted_down = mask.transform((w, h), Image.AFFINE, (1, 0, 0, 0, 1, -1.5))
    shifted_up = mask.transform((w, h), Image.AFFINE, (1, 0, 0, 0, 1, 1.5))
    lower_lip = combine(mask, shifted_down, lambda a, b: max(0, b - a))
    upper_lip = combine(mask, shifted_up, lambda a, b: max(0, b - a))
    over(out, tint(lower_lip, (150, 165, 200), 0.35))
    over(out, tint(upper_lip, (0, 0, 0), 0.6))
    over(out, tint(mask, fill, alpha / 255.0))
    # inner shadow along the top edge
    inner = blur(mask.point(lambda v: 255 - v), depth)
    inner = combine(inner, mask, lambda a, m: (a * m) // 255)
    over(out, tint(inner.transform((w, h), Image.AFFINE, (1, 0, 0, 0, 1, -depth * 0.6)), (0, 0, 0), 0.9))
    return out


def label(sk, x, y, s, size=7.0, colour=LABEL, tracking=1.4, anchor="ls", alpha=255):
    return sk.text(x, y, s, SANS_BOLD, size, colour + (alpha,), tracking=tracking, anchor=anchor)


def draw_percent(sk, x, baseline, colour):
    sk.text(x, baseline, "%", SANS_BOLD, 12.5, colour, anchor="ms")


def panel_base():
    w, h = EDITOR_W, EDITOR_H
    img = vertical_gradient(w, h, [(0.0, PANEL_TOP), (0.5, (22, 26, 44)), (1.0, PANEL_BOTTOM)])
    # fine horizontal brushing
    rng = Lcg(55)
    sk = Sketch(w, h)
    for _ in range(420):
        y = rng.uniform(0, h)
        x0 = rng.uniform(-40, w)
        ln = rng.uniform(20, 140)
        a = rng.randint(4, 12)
        c = (255, 255, 255, a) if rng.chance(0.5) else (0, 0, 0, a + 6)
        sk.line([(x0, y), (x0 + ln, y)], c, width=0.5)
    over(img, sk.result())
    # soft light from the top and vignette at the edges
    light = mask_from(lambda x, y: math.exp(-(((x - 175.0) / 230.0) ** 2 + ((y + 40.0) / 260.0) ** 2)), w, h)
    over(img, tint(light, (140, 160, 220), 0.10))
    vignette = mask_from(lambda x, y: 1.0 - smoothstep(0.0, 26.0, min(x, y, w - x, h - y)), w, h)
    over(img, tint(vignette, (0, 0, 0), 0.45))
    # the panel's own edge
    edge = Sketch(w, h)
    edge.rect(0, 0, w, 1, fill=(180, 195, 235, 70))
    edge.rect(0, h - 1, w, h, fill=(0, 0, 0, 160))
    over(img, edge.result())
    return img


def window_cut(img):
    """Cuts the round window, shades its inner edge and frames it with the metal bezel."""
    w, h = img.size
    cx, cy, r = WINDOW_CX, WINDOW_CY, WINDOW_R
    # shadow that the bezel throws onto the panel
    shadow = shape_mask(w, h, lambda s: s.circle(cx, cy + 2.5, r + BEZEL_W + 1.5, fill=255))
    over(img, tint(blur(shadow, 5.0), (0, 0, 0), 0.65))
    # an engraved guide ring further out
    guide = shape_mask(w, h, lambda s: s.ring(cx, cy, r + BEZEL_W + 6.0, r + BEZEL_W + 6.8, 255))
    over(img, tint(guide, (130, 150, 200), 0.25))
    # the hole: fully transparent, then a vignette inside its rim to give the glass depth
    hole = shape_mask(w, h, lambda s: s.circle(cx, cy, r, fill=255))
    img.putalpha(combine(img.getchannel("A"), hole, lambda a, m: (a * (255 - m)) // 255))
    inner = mask_from(lambda x, y: smoothstep(r - 18.0, r, math.hypot(x - cx, y - cy)) ** 1.5, w, h)
    inner = combine(inner, hole, lambda a, m: (a * m) // 255)
    over(img, tint(inner, (2, 3, 10), 0.75))
    # glass reflection: a faint arc of light across the upper left of the window
    sheen = shape_mask(w, h, lambda s: s.ring(cx - 14.0, cy - 18.0, r - 14.0, r - 6.0, 255))
    sheen_fade = mask_from(lambda x, y: smoothstep(60.0, -140.0, (x - cx) + (y - cy)) * 0.5, w, h)
    sheen = Image.frombytes("L", (w, h), bytes(
        (a * b * m) // 65025 for a, b, m in zip(sheen.tobytes(), sheen_fade.tobytes(), hole.tobytes())))
    over(img, tint(blur(sheen, 2.0), (200, 220, 255), 0.18))
    # bezel
    over(img, metal_ring(w, h, cx, cy, r, r + BEZEL_W))
    lines = Sketch(w, h)
    lines.circle(cx, cy, r + 0.5, outline=(0, 0, 0, 200), width=1.0)
    lines.circle(cx, cy, r + BEZEL_W - 0.5, outline=(220, 230, 255, 60), width=0.8)
    lines.circle(cx, cy, r + 2.2, outline=CYAN + (70,), width=0.6)
    over(img, lines.result())


def fader_track(img):
    """The fader's glass channel down the middle of the window, with a tick for each tenth."""
    w, h = img.size
    top, bottom = LENS_CY + LENS_R + 2.0, ring_centre_y(0.0) + 26.0
    sk = Sketch(w, h)
    sk.rect(TRACK_X - 4.0, top, TRACK_X + 4.0, bottom, fill=(2, 4, 12, 170), radius=4.0)
    over(img, sk.result())
    sk = Sketch(w, h)
    sk.rect(TRACK_X - 4.0, top, TRACK_X + 4.0, bottom, fill=None, radius=4.0)
    sk.draw.rounded_rectangle(sk.box(TRACK_X - 4.0, top, TRACK_X + 4.0, bottom), radius=4 * 4,
                              outline=(150, 170, 220, 70), width=3)
    over(img, sk.result())
    line = shape_mask(w, h, lambda s: s.rect(TRACK_X - 0.6, top + 4.0, TRACK_X + 0.6, bottom - 4.0, fill=255))
    over(img, glow(line, CYAN, 2.0, 0.6))
    over(img, tint(line, (150, 230, 255), 0.55))
    ticks = Sketch(w, h)
    for k in range(11):
        y = ring_centre_y(k / 10.0)
        long = k % 5 == 0
        ln = 10.0 if long else 6.0
        a = 150 if long else 90
        ticks.rect(TRACK_X - 8.0 - ln, y - 0.5, TRACK_X - 8.0, y + 0.5, fill=(200, 225, 255, a))
        ticks.rect(TRACK_X + 8.0, y - 0.5, TRACK_X + 8.0 + ln, y + 0.5, fill=(200, 225, 255, a))
    over(img, ticks.result())


def lens(img):
    """The round lens at the top of the track, where the level step is shown."""
    w, h = img.size
    cx, cy, r = LENS_CX, LENS_CY, LENS_R
    shadow = shape_mask(w, h, lambda s: s.circle(cx, cy + 2.0, r + 6.0, fill=255))
    over(img, tint(blur(shadow, 3.0), (0, 0, 0), 0.7))
    over(img, metal_ring(w, h, cx, cy, r, r + 5.0))
    glass = rgba_from(lambda x, y: _lens_glass(x, y, cx, cy, r), w, h)
    disc = shape_mask(w, h, lambda s: s.circle(cx, cy, r, fill=255))
    glass.putalpha(disc)
    over(img, glass)
    gloss = shape_mask(w, h, lambda s: s.ellipse(cx - r * 0.7, cy - r * 0.92, cx + r * 0.7, cy - r * 0.1, fill=255))
    over(img, tint(blur(gloss, 1.5), (190, 215, 255), 0.10))
    rim = Sketch(w, h)
    rim.circle(cx, cy, r + 0.3, outline=(0, 0, 0, 220), width=1.0)
    rim.circle(cx, cy, r - 1.4, outline=CYAN + (60,), width=0.6)
    over(img, rim.result())


def _lens_glass(x, y, cx, cy, r):
    d = math.hypot(x - cx, y - cy) / r
    k = min(1.0, d)
    c = mix((4, 10, 26), (16, 30, 60), k ** 2)
    return (c[0], c[1], c[2], 255)


def readout_box(img, box, radius=6.0):
    x0, y0, x1, y1 = box
    w, h = img.size
    over(img, recess(w, h, lambda s: s.rect(x0, y0, x1, y1, fill=255, radius=radius), fill=(3, 6, 15)))
    # a faint glass sheen over the upper half
    sk = Sketch(w, h)
    sk.rect(x0 + 2.0, y0 + 2.0, x1 - 2.0, (y0 + y1) / 2.0, fill=(150, 190, 255, 9), radius=radius - 2.0)
    over(img, sk.result())


def knob_well(img, centre, accent, full_circle):
    """The recess that a knob sits in, with its printed scale."""
    w, h = img.size
    cx, cy = centre
    over(img, recess(w, h, lambda s: s.circle(cx, cy, 48.5, fill=255), fill=(6, 8, 18), depth=4.0))
    sk = Sketch(w, h)
    count = 24 if full_circle else 28
    for i in range(count + (0 if full_circle else 1)):
        if full_circle:
            a = 2.0 * math.pi * i / count
            major = i % 3 == 0
        else:
            a = math.radians(-135.0 + 270.0 * i / count)
            major = i % 7 == 0
        r0 = 51.0
        r1 = 56.0 if major else 53.5
        sx, sy = math.sin(a), -math.cos(a)
        mx0, my0, mx1, my1 = MONITOR_WELL
        if mx0 - 3.0 <= cx + sx * r1 <= mx1 + 3.0 and my0 - 3.0 <= cy + sy * r1 <= my1 + 3.0:
            continue  # the monitor switch sits there
        c = accent + (190,) if major else (170, 185, 215, 110)
        sk.line([(cx + sx * r0, cy + sy * r0), (cx + sx * r1, cy + sy * r1)], c, width=1.0 if major else 0.8)
    over(img, sk.result())


def enable_socket(img):
    w, h = img.size
    cx, cy = ENABLE_CENTRE
    over(img, recess(w, h, lambda s: s.circle(cx, cy, 24.5, fill=255), fill=(5, 7, 16), depth=3.0))


def constellation(img):
    """Faint lines that join the two stars that the paint draws below the logo."""
    w, h = img.size
    pts = [(226.0, 118.0), (295.5, 131.5), (328.0, 155.5), (320.0, 192.0), (282.0, 206.0)]
    sk = Sketch(w, h)
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        n = int(math.hypot(x1 - x0, y1 - y0) / 4.0)
        for k in range(n):
            if k % 2 == 0:
                t0, t1 = k / n, (k + 1) / n
                sk.line([(x0 + (x1 - x0) * t0, y0 + (y1 - y0) * t0), (x0 + (x1 - x0) * t1, y0 + (y1 - y0) * t1)],
                        (150, 175, 235, 55), width=0.7)
    for x, y in (pts[0], pts[3], pts[4]):
        sk.circle(x, y, 1.3, fill=(200, 220, 255, 150))
    over(img, sk.result())


def meter_screen(img):
    x0, y0, x1, y1 = METER_BOX
    w, h = img.size
    over(img, recess(w, h, lambda s: s.rect(x0, y0, x1, y1, fill=255, radius=6.0), fill=(3, 6, 15)))
    grid = Sketch(w, h)
    for i in range(1, 8):
        y = y0 + 4.0 + i * 14.0
        grid.rect(x0 + 4.0, y - 0.3, x1 - 4.0, y + 0.3, fill=CYAN + (22,))
    for i in range(1, 4):
        x = x0 + 4.0 + i * 24.0
        grid.rect(x - 0.3, y0 + 4.0, x + 0.3, y1 - 4.0, fill=CYAN + (16,))
    over(img, grid.result())


def labels(img):
    w, h = img.size
    sk = Sketch(w, h)
    label(sk, ENABLE_CENTRE[0], 67.0, "POWER", anchor="ms")
    label(sk, MAIN_BOX[0] + 3.0, 67.0, "LEVEL")
    label(sk, WARMTH_BOX[0] + 6.0, LABEL_ROW_Y, "WARMTH")
    label(sk, WARMTH_BOX[2] - 4.0, LABEL_ROW_Y, "%", anchor="rs", colour=LABEL_DIM)
    label(sk, 175.0, 594.0, "KARVO-AUDIO  \u00b7  QUORVEL", size=6.0, colour=LABEL_DIM, tracking=1.6, anchor="ms")
    over(img, sk.result())


def panel():
    """The whole panel but the percent unit of the level read-out, which add_percent draws."""
    img = panel_base()
    window_cut(img)
    enable_socket(img)
    readout_box(img, MAIN_BOX)
    readout_box(img, WARMTH_BOX)
    readout_box(img, OUTPUT_BOX)
    meter_screen(img)
    knob_well(img, WARMTH_KNOB, CORAL, False)
    knob_well(img, OUTPUT_KNOB, MINT, True)
    x0, y0, x1, y1 = MONITOR_WELL
    over(img, recess(img.width, img.height, lambda s: s.rect(x0, y0, x1, y1, fill=255, radius=5.0), fill=(5, 7, 16)))
    constellation(img)
    labels(img)
    fader_track(img)
    lens(img)
    return img


def add_percent(img):
    """Draws the level read-out's percent unit on the panel, in place."""
    sk = Sketch(img.width, img.height)
    draw_percent(sk, UNIT_AT[0] + 9.0, 47.0, UNIT_COLOUR + (255,))
    over(img, sk.result())
    return img


def db_unit(panel_without_unit):
    """The decibel unit, cut from the read-out box itself so it covers the percent sign seamlessly."""
    x, y = UNIT_AT
    base = panel_without_unit.crop((x, y, x + 18, y + 34))
    sk = Sketch(18, 34)
    sk.text(9.0, 29.0, "dB", SANS_BOLD, 10.5, UNIT_COLOUR + (255,), anchor="ms")
    over(base, sk.result())
    return base.convert("RGB")
