"""The controls that the drawing styles draw: fader thumb and ball, switches and knobs;
and the lights that the paint lays over the panel: the lens glow and the two stars."""

import math

from PIL import Image

from art_common import (
    AMBER, AMBER_LIGHT, CORAL, CORAL_LIGHT, CYAN, ICE, MINT, MINT_LIGHT, SS, STEEL_DARK, STEEL_LIGHT,
    Sketch, blank, blur, combine, concave_star_points, cut, glow, mask_from, mix, multiply_alpha, over, reduce,
    rgba_from, shape_layer, shape_mask, smoothstep, stack, tint)
from art_panel import metal_ring

# The fader thumb's ring, in the thumb image's pixels: the ball is drawn 67 pixels
# below the thumb's top, at x 132, and is 70 pixels square.
THUMB_W, THUMB_H = 337, 140
RING_CX, RING_CY = 132.0 + 35.0, 67.0 + 35.0
BALL_R = 30.0
RING_R0, RING_R1 = 28.5, 36.0


def drop_shadow(mask, radius, alpha, dy=2.0):
    w, h = mask.size
    shifted = mask.transform((w, h), Image.AFFINE, (1, 0, 0, 0, 1, -dy))
    return tint(blur(shifted, radius), (0, 0, 0), alpha)


# ---------------------------------------------------------------------------------------
# Fader

def fader():
    w, h = THUMB_W, THUMB_H
    cx, cy = RING_CX, RING_CY
    out = blank(w, h)
    # the light line across the window, fading out towards the bezel
    beam = mask_from(lambda x, y: (1.0 - smoothstep(46.0, 150.0, abs(x - cx)))
                     * max(0.0, 1.0 - abs(y - cy) / 0.9), w, h)
    over(out, glow(beam, CYAN, 2.5, 0.9))
    over(out, tint(beam, ICE, 0.85))
    # the grip: a short capsule behind the ring
    def capsule(s):
        s.rect(cx - 54.0, cy - 8.0, cx + 54.0, cy + 8.0, fill=255, radius=8.0)
    grip = shape_mask(w, h, capsule)
    ring = shape_mask(w, h, lambda s: s.circle(cx, cy, RING_R1, fill=255))
    body = combine(grip, ring, max)
    over(out, drop_shadow(body, 4.0, 0.75, dy=3.0))
    grip_colour = rgba_from(lambda x, y: _grip_colour(x, y, cy), w, h)
    grip_colour.putalpha(grip)
    over(out, grip_colour)
    sk = Sketch(w, h)
    for side in (-1.0, 1.0):
        for k in range(3):
            gx = cx + side * (42.0 + k * 4.0)
            sk.rect(gx - 0.6, cy - 4.5, gx + 0.6, cy + 4.5, fill=(0, 0, 0, 150))
            sk.rect(gx + 0.6, cy - 4.5, gx + 1.4, cy + 4.5, fill=(200, 215, 245, 60))
        # chevrons that point along the beam
        tip = cx + side * 60.0
        sk.polygon([(tip, cy), (tip - side * 4.0, cy - 3.5), (tip - side * 4.0, cy + 3.5)], fill=CYAN + (200,))
    sk.draw.rounded_rectangle(sk.box(cx - 54.0, cy - 8.0, cx + 54.0, cy + 8.0), radius=8 * SS,
                              outline=(200, 215, 250, 90), width=SS)
    over(out, sk.result())
    # the ring around the ball, open in the middle so the ball behind it shows
    cut(out, shape_mask(w, h, lambda s: s.circle(cx, cy, RING_R0 + 0.5, fill=255)))
    over(out, metal_ring(w, h, cx, cy, RING_R0, RING_R1, light_angle=-2.2))
    lines = Sketch(w, h)
    lines.circle(cx, cy, RING_R0 + 0.4, outline=CYAN + (200,), width=1.0)
    lines.circle(cx, cy, RING_R1 - 0.3, outline=(0, 0, 0, 160), width=0.8)
    over(out, lines.result())
    inner = shape_mask(w, h, lambda s: s.ring(cx, cy, RING_R0 - 3.0, RING_R0 + 0.5, 255))
    over(out, glow(inner, CYAN, 2.0, 0.55))
    # glass dome over the ball: a faint reflection
    gloss = shape_mask(w, h, lambda s: s.ellipse(cx - 18.0, cy - 25.0, cx + 12.0, cy - 8.0, fill=255))
    over(out, tint(blur(gloss, 2.0), (230, 240, 255), 0.22))
    return out


def _grip_colour(x, y, cy):
    t = (y - (cy - 8.0)) / 16.0
    c = mix((70, 80, 110), (18, 22, 36), min(1.0, max(0.0, t)) ** 0.8)
    return (c[0], c[1], c[2], 255)


def fader_spin():
    """Three frames of the ball rolling on its horizontal axis, a third of a stripe apart."""
    return stack([_ball(70, f * (2.0 * math.pi / 12.0) / 3.0) for f in range(3)])


def _ball(size, phase):
    n = size * SS
    c = n / 2.0
    r = BALL_R * SS
    lx, ly, lz = -0.45, -0.6, 0.66
    norm = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / norm, ly / norm, lz / norm
    cos_p, sin_p = math.cos(phase), math.sin(phase)
    stripes = 12  # meridians about the rolling axis

    def px(x, y):
        u = (x - c) / r
        v = (y - c) / r
        d2 = u * u + v * v
        if d2 >= 1.0:
            return (0, 0, 0, 0)
        z = math.sqrt(1.0 - d2)
        # roll about the horizontal axis
        v2 = v * cos_p - z * sin_p
        z2 = v * sin_p + z * cos_p
        theta = math.atan2(v2, z2)
        m = abs(math.sin(theta * stripes / 2.0))
        meridian = 1.0 - smoothstep(0.0, 0.16, m)
        parallel = 1.0 - smoothstep(0.0, 0.07, abs(math.sin(u * math.pi * 2.0)))
        lambert = max(0.0, u * lx + v * ly + z * lz)
        base = mix((6, 16, 44), (40, 96, 190), lambert ** 0.9)
        line = max(meridian, parallel * 0.7) * (0.35 + 0.65 * z)
        col = mix(base, (140, 235, 255), line * 0.85)
        shine = max(0.0, (u * lx + v * ly + z * lz)) ** 24
        col = mix(col, (255, 255, 255), shine * 0.8)
        rim = (1.0 - z) ** 3
        col = mix(col, (90, 210, 255), rim * 0.7)
        return (col[0], col[1], col[2], 255)

    big = rgba_from(px, n, n)
    return reduce(big)


# ---------------------------------------------------------------------------------------
# Switches

def enable_toggle():
    return stack([_power_button(45, False), _power_button(45, True)])


def _power_button(size, on):
    cx = cy = size / 2.0
    out = blank(size, size)
    body = shape_mask(size, size, lambda s: s.circle(cx, cy, 20.5, fill=255))
    over(out, drop_shadow(body, 2.0, 0.7))
    over(out, metal_ring(size, size, cx, cy, 16.5, 20.5))
    face = rgba_from(lambda x, y: _face(x, y, cx, cy, 16.5, on, CYAN), size, size)
    face.putalpha(shape_mask(size, size, lambda s: s.circle(cx, cy, 16.5, fill=255)))
    over(out, face)

    def icon(s):
        # the power symbol: an open ring and a bar through its gap
        s.draw.arc(s.box(cx - 7.5, cy - 7.0, cx + 7.5, cy + 8.0), start=-55, end=235, fill=255, width=int(2.2 * SS))
        s.rect(cx - 1.1, cy - 10.0, cx + 1.1, cy + 0.5, fill=255, radius=1.1)
    mark = shape_mask(size, size, icon)
    if on:
        over(out, glow(mark, CYAN, 3.0, 1.0))
        over(out, glow(mark, CYAN, 1.0, 0.9))
        over(out, tint(mark, ICE))
        ring = shape_mask(size, size, lambda s: s.ring(cx, cy, 15.2, 16.6, 255))
        over(out, glow(ring, CYAN, 1.5, 0.9))
    else:
        over(out, tint(mark, (78, 88, 112)))
    rim = Sketch(size, size)
    rim.circle(cx, cy, 16.6, outline=(0, 0, 0, 200), width=0.8)
    over(out, rim.result())
    return out


def _face(x, y, cx, cy, r, on, accent):
    d = math.hypot(x - cx, y - cy) / r
    t = min(1.0, max(0.0, (y - (cy - r)) / (2.0 * r)))
    c = mix((40, 46, 66), (14, 16, 26), t)
    if on:
        c = mix(c, mix((10, 30, 50), accent, 0.25), 0.6 * (1.0 - d * 0.5))
    return (c[0], c[1], c[2], 255)


def monitor_toggle():
    return stack([_monitor_button(24, 23, True), _monitor_button(24, 23, False)])  # frame 0 is on


def _monitor_button(w, h, on):
    cx, cy = w / 2.0, h / 2.0
    out = blank(w, h)
    body = shape_mask(w, h, lambda s: s.circle(cx, cy, 10.5, fill=255))
    over(out, drop_shadow(body, 1.5, 0.7, dy=1.0))
    over(out, metal_ring(w, h, cx, cy, 8.2, 10.5))
    face = rgba_from(lambda x, y: _face(x, y, cx, cy, 8.2, on, AMBER), w, h)
    face.putalpha(shape_mask(w, h, lambda s: s.circle(cx, cy, 8.2, fill=255)))
    over(out, face)

    def phones(s):
        s.draw.arc(s.box(cx - 4.6, cy - 4.4, cx + 4.6, cy + 4.8), start=180, end=360, fill=255, width=int(1.3 * SS))
        s.rect(cx - 5.0, cy + 0.0, cx - 2.6, cy + 4.2, fill=255, radius=0.8)
        s.rect(cx + 2.6, cy + 0.0, cx + 5.0, cy + 4.2, fill=255, radius=0.8)
    mark = shape_mask(w, h, phones)
    if on:
        over(out, glow(mark, AMBER, 1.8, 1.0))
        over(out, tint(mark, AMBER_LIGHT))
    else:
        over(out, tint(mark, (84, 92, 116)))
    return out


# ---------------------------------------------------------------------------------------
# Knobs

def _knob_body(size, cx, cy, r_body, r_face, accent):
    out = blank(size, size)
    body = shape_mask(size, size, lambda s: s.circle(cx, cy, r_body, fill=255))
    over(out, drop_shadow(body, 3.0, 0.8, dy=2.5))
    # knurled edge: fine ridges around the rim
    knurl = rgba_from(lambda x, y: _knurl(x, y, cx, cy), size, size)
    knurl.putalpha(body)
    over(out, knurl)
    face = rgba_from(lambda x, y: _knob_face(x, y, cx, cy, r_face), size, size)
    face.putalpha(shape_mask(size, size, lambda s: s.circle(cx, cy, r_face, fill=255)))
    over(out, face)
    lines = Sketch(size, size)
    lines.circle(cx, cy, r_body - 0.4, outline=(0, 0, 0, 200), width=0.8)
    lines.circle(cx, cy, r_face + 0.3, outline=(0, 0, 0, 160), width=1.0)
    lines.circle(cx, cy, r_face - 1.0, outline=accent + (40,), width=0.6)
    over(out, lines.result())
    return out


def _knurl(x, y, cx, cy):
    a = math.atan2(y - cy, x - cx)
    ridge = 0.5 + 0.5 * math.cos(a * 60.0)
    light = 0.5 + 0.5 * math.cos(a + 2.3)
    k = 0.18 + 0.45 * light + 0.22 * ridge
    c = mix((20, 24, 36), (160, 172, 200), min(1.0, k))
    return (c[0], c[1], c[2], 255)


def _knob_face(x, y, cx, cy, r):
    d = math.hypot(x - cx, y - cy) / r
    a = math.atan2(y - cy, x - cx)
    # concentric machining and a dish that catches light on its lower rim
    rings = 0.5 + 0.5 * math.sin(d * r * 2.2)
    dish = 0.5 + 0.5 * math.cos(a - 1.3) * d
    k = 0.10 + 0.12 * dish + 0.035 * rings
    c = mix((10, 12, 22), (120, 130, 160), k)
    return (c[0], c[1], c[2], 255)


def warmth_knob_base():
    size = 91
    return stack([_knob_body(size, size / 2.0, size / 2.0, 44.0, 34.0, CORAL)] * 4)


def warmth_knob_glow():
    """Warm light in the knob's face; drawn at (7, 9), so the knob's centre is at (40, 38)."""
    size = 78
    cx, cy = 40.0, 38.0
    ring = shape_mask(size, size, lambda s: s.ring(cx, cy, 26.0, 32.5, 255))
    out = glow(ring, CORAL, 5.0, 1.0)
    over(out, glow(ring, (255, 150, 110), 1.5, 0.7))
    inner = mask_from(lambda x, y: 0.35 * (1.0 - smoothstep(8.0, 32.0, math.hypot(x - cx, y - cy))), size, size)
    over(out, tint(inner, CORAL))
    return out


def warmth_knob_pointer():
    """The pointer turns about (31.5, 28) of this image; at 0 it points to the scale's start."""
    size = 61
    px, py = 31.5, 28.0
    a = math.radians(225.0)
    sx, sy = math.sin(a), -math.cos(a)
    r0, r1 = 14.0, 30.0
    line = shape_mask(size, size, lambda s: s.line([(px + sx * r0, py + sy * r0), (px + sx * r1, py + sy * r1)], 255, 2.6))
    out = glow(line, CORAL, 2.5, 1.0)
    over(out, tint(line, CORAL_LIGHT))
    tip = shape_mask(size, size, lambda s: s.circle(px + sx * r1, py + sy * r1, 1.8, fill=255))
    over(out, glow(tip, (255, 230, 210), 1.5, 1.0))
    return out


def warmth_knob_cap():
    size = 94
    cx = cy = 47.0
    out = blank(size, size)
    over(out, metal_ring(size, size, cx, cy, 34.0, 39.5))
    lines = Sketch(size, size)
    lines.circle(cx, cy, 39.3, outline=(0, 0, 0, 180), width=0.8)
    lines.circle(cx, cy, 34.2, outline=(255, 255, 255, 60), width=0.6)
    over(out, lines.result())
    over(out, _hub(size, cx, cy, 10.5))
    # a faint reflection on the glass over the face
    gloss = shape_mask(size, size, lambda s: s.ring(cx - 3.0, cy - 4.0, 24.0, 30.0, 255))
    fade = mask_from(lambda x, y: smoothstep(10.0, -30.0, (x - cx) + (y - cy)), size, size)
    over(out, tint(blur(multiply_alpha(tint(gloss, (255, 255, 255)), fade).getchannel("A"), 1.5), (220, 235, 255), 0.25))
    return out


def _hub(size, cx, cy, r):
    disc = shape_mask(size, size, lambda s: s.circle(cx, cy, r, fill=255))
    hub = rgba_from(lambda x, y: _dome(x, y, cx, cy, r), size, size)
    hub.putalpha(disc)
    out = drop_shadow(disc, 1.5, 0.7, dy=1.5)
    over(out, hub)
    return out


def _dome(x, y, cx, cy, r):
    u, v = (x - cx) / r, (y - cy) / r
    z = math.sqrt(max(0.0, 1.0 - u * u - v * v))
    lam = max(0.0, -0.45 * u - 0.6 * v + 0.66 * z)
    c = mix((22, 26, 40), (190, 200, 225), lam ** 1.4)
    shine = lam ** 30
    c = mix(c, (255, 255, 255), shine)
    return (c[0], c[1], c[2], 255)


def output_knob_base():
    size = 94
    cx = cy = 47.0
    square = _knob_body(size, cx, cy, 44.5, 33.5, MINT)
    over(square, metal_ring(size, size, cx, cy, 33.5, 38.5))
    lines = Sketch(size, size)
    lines.circle(cx, cy, 38.3, outline=(0, 0, 0, 180), width=0.8)
    lines.circle(cx, cy, 33.7, outline=(255, 255, 255, 50), width=0.6)
    over(square, lines.result())
    return stack([square] * 4)


# The output pointer and glow are drawn moved up by 4 and turned about the knob's
# centre, which is (47, 51) in their own pixels.
OUT_PX, OUT_PY = 47.0, 51.0


def output_knob_pointer():
    size = 94
    px, py = OUT_PX, OUT_PY
    out = blank(size, size)
    line = shape_mask(size, size, lambda s: s.line([(px, py - 14.0), (px, py - 30.5)], 255, 2.6))
    over(out, glow(line, MINT, 2.5, 1.0))
    over(out, tint(line, MINT_LIGHT))
    tip = shape_mask(size, size, lambda s: s.circle(px, py - 30.5, 1.8, fill=255))
    over(out, glow(tip, (230, 255, 245), 1.5, 1.0))
    over(out, _hub(size, px, py, 10.5))
    notch = shape_mask(size, size, lambda s: s.rect(px - 0.8, py - 9.5, px + 0.8, py - 4.0, fill=255, radius=0.8))
    over(out, tint(notch, MINT_LIGHT, 0.9))
    return out


def output_knob_glow():
    """A comet tail of light that trails the pointer; it turns with the pointer."""
    size = 94
    px, py = OUT_PX, OUT_PY

    def fn(x, y):
        dx, dy = x - px, y - py
        d = math.hypot(dx, dy)
        a = math.atan2(dx, -dy)  # 0 straight up, clockwise positive
        behind = (-a) % (2.0 * math.pi)  # how far the point lags the pointer
        trail = max(0.0, 1.0 - behind / (0.75 * math.pi)) ** 1.6
        band = math.exp(-((d - 26.0) / 4.5) ** 2)
        return trail * band

    tail = mask_from(fn, size, size)
    out = glow(tail, MINT, 3.0, 1.0)
    over(out, tint(tail, (170, 255, 220), 0.8))
    return out


# ---------------------------------------------------------------------------------------
# Lights over the panel

def level_overlay_1():
    """Glow that lights the lens at the top of the track; drawn at (145, 71)."""
    w, h = 61, 62
    cx, cy = 30.5, 31.0
    ring = shape_mask(w, h, lambda s: s.ring(cx, cy, 24.0, 26.5, 255))
    out = glow(ring, CYAN, 3.0, 1.0)
    over(out, glow(ring, (160, 230, 255), 1.0, 0.8))
    inner = mask_from(lambda x, y: 0.4 * (1.0 - smoothstep(4.0, 25.0, math.hypot(x - cx, y - cy))), w, h)
    over(out, tint(inner, (60, 170, 255)))
    return out


def star_base(size_w, size_h, r_outer):
    cx, cy = size_w / 2.0, size_h / 2.0
    pts = concave_star_points(cx, cy, r_outer, r_outer * 0.22)
    sk = Sketch(size_w, size_h)
    sk.polygon(pts, fill=(120, 135, 175, 30))
    sk.line(pts + [pts[0]], (130, 145, 185, 200), width=1.1)
    sk.circle(cx, cy, 1.6, fill=(150, 165, 200, 200))
    return sk.result()


def star_overlay(size_w, size_h, r_outer, colour, light):
    cx, cy = size_w / 2.0, size_h / 2.0
    pts = concave_star_points(cx, cy, r_outer, r_outer * 0.22)
    star = shape_mask(size_w, size_h, lambda s: s.polygon(pts, fill=255))
    out = glow(star, colour, r_outer * 0.22, 1.0)
    over(out, glow(star, colour, 2.0, 1.0))
    over(out, tint(star, light))
    core = mask_from(lambda x, y: 1.0 - smoothstep(0.0, r_outer * 0.35, math.hypot(x - cx, y - cy)), size_w, size_h)
    over(out, tint(core, (255, 255, 255)))
    # a thin diagonal flare makes it twinkle
    flare = shape_mask(size_w, size_h, lambda s: [
        s.polygon(concave_star_points(cx, cy, r_outer * 0.6, r_outer * 0.04, rotation=math.pi / 4.0), fill=255)])
    over(out, tint(flare, light, 0.7))
    return out


def output_base():
    return star_base(71, 71, 32.0)


def output_overlay():
    return star_overlay(71, 71, 32.0, MINT, MINT_LIGHT)


def warmth_base():
    return star_base(50, 51, 20.5)


def warmth_overlay():
    return star_overlay(50, 51, 20.5, CORAL, CORAL_LIGHT)
