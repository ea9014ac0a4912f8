"""The night sky and the city seen through the round window: every layer that the
editor's paint draws below the control panel."""

import math

from PIL import Image

from art_common import (
    EDITOR_H, EDITOR_W, PANEL_BOTTOM, SS, WINDOW_CX, WINDOW_CY, WINDOW_R, WINDOW_LIGHT, BEZEL_W,
    Lcg, Sketch, blank, blur, combine, glow, mask_from, multiply_alpha, over, reduce, rgba_from,
    shape_layer, shape_mask, smoothstep, tint, vertical_gradient)

AMBER_GLOW = (255, 170, 70)

# Where the random and pulsing bands sit in the editor (the paint draws them there).
RANDOM_Y, RANDOM_H = 319, 167
PULSE_Y, PULSE_H = 430, 68

HORIZON_Y = 452.0  # the bottom of the window, where the city meets the glow


def window_half_width(y, r=WINDOW_R):
    dy = y - WINDOW_CY
    return math.sqrt(max(0.0, r * r - dy * dy))


def inside_window(x, y, margin=0.0):
    return math.hypot(x - WINDOW_CX, y - WINDOW_CY) < WINDOW_R - margin


# ---------------------------------------------------------------------------------------
# Backdrop

def background():
    img = vertical_gradient(EDITOR_W, EDITOR_H, [
        (0.00, (3, 5, 16)),
        (0.22, (6, 10, 30)),
        (0.45, (14, 20, 56)),
        (0.60, (34, 28, 84)),
        (0.70, (88, 42, 110)),
        (0.755, (168, 78, 118)),
        (0.80, (110, 46, 96)),
        (1.00, (40, 20, 56)),
    ])
    # The city's light haze on the horizon, warm in the middle.
    haze = mask_from(lambda x, y: math.exp(-(((x - 175.0) / 150.0) ** 2 + ((y - 446.0) / 58.0) ** 2)),
                     EDITOR_W, EDITOR_H)
    over(img, tint(haze, (255, 150, 120), 0.45))
    # A faint band of the galaxy across the upper sky.
    rng = Lcg(7)
    band = Image.new("L", (EDITOR_W, EDITOR_H), 0)
    sk = Sketch(EDITOR_W, EDITOR_H, mode="L")
    for _ in range(90):
        t = rng.uniform()
        x = -20.0 + t * 390.0
        y = 150.0 + t * 120.0 + rng.uniform(-26.0, 26.0)
        r = rng.uniform(6.0, 22.0)
        sk.circle(x, y, r, fill=int(rng.uniform(30, 80)))
    band = blur(sk.result(), 14)
    over(img, tint(band, (120, 130, 230), 0.55))
    # Static faint stars, too small to be mistaken for the moving particles.
    sk = Sketch(EDITOR_W, EDITOR_H)
    for _ in range(160):
        x, y = rng.uniform(0, EDITOR_W), rng.uniform(0, 420)
        a = int(rng.uniform(40, 150) * (1.0 - smoothstep(250, 420, y) * 0.7))
        sk.circle(x, y, rng.uniform(0.35, 0.7), fill=(210, 220, 255, a))
    over(img, sk.result())
    over(img, _moon(EDITOR_W, EDITOR_H, 86.0, 200.0, 9.5))
    return img.convert("RGBA")


def _moon(w, h, cx, cy, r):
    """A thin crescent low in the left of the window, with a soft halo."""
    disc = shape_mask(w, h, lambda s: s.circle(cx, cy, r, fill=255))
    shadow = shape_mask(w, h, lambda s: s.circle(cx + r * 0.45, cy - r * 0.3, r * 0.92, fill=255))
    crescent = combine(disc, shadow, lambda a, b: (a * (255 - b)) // 255)
    out = glow(disc, (120, 140, 220), r * 1.6, 0.35)
    over(out, tint(disc, (40, 44, 80), 0.5))  # the unlit side, faintly
    over(out, glow(crescent, (255, 236, 200), 2.0, 0.8))
    over(out, tint(crescent, (255, 246, 226)))
    return out


def _wrapped_particles(w, h, draw_one, items):
    """Draws each particle at its place and at the copies that wrap across the edges."""
    sk = Sketch(w, h)
    for item in items:
        x, y, reach = item[0], item[1], item[2]
        for dx in (-w, 0, w):
            for dy in (-h, 0, h):
                px, py = x + dx, y + dy
                if -reach < px < w + reach and -reach < py < h + reach:
                    draw_one(sk, px, py, item)
    return sk.result()


def _wrapped_blur(img, radius):
    """Blurs a tile so that the result still tiles without a seam."""
    w, h = img.size
    big = blank(w * 3, h * 3)
    for i in range(3):
        for j in range(3):
            big.paste(img, (i * w, j * h))
    return blur(big, radius).crop((w, h, 2 * w, 2 * h))


def _scatter(seed, count, w, h, reach, sizes, alphas, tones):
    """Particles at random places: (x, y, reach, size, alpha, tone index)."""
    rng = Lcg(seed)
    return [(rng.uniform(0, w), rng.uniform(0, h), reach, rng.uniform(*sizes), rng.uniform(*alphas),
             rng.randint(0, tones - 1)) for _ in range(count)]


def tile_layer_1():
    w, h = 348, 364
    items = _scatter(101, 78, w, h, 4.0, (0.35, 1.0), (0.4, 0.95), 3)
    colours = [(255, 255, 255), (200, 220, 255), (255, 236, 210)]

    def star(sk, x, y, it):
        a = int(70 + 185 * it[4] * it[3])
        sk.circle(x, y, 0.45 + 0.75 * it[3], fill=colours[it[5]] + (a,))

    img = _wrapped_particles(w, h, star, items)
    halo = _wrapped_blur(img, 2.5)
    out = blank(w, h)
    over(out, multiply_alpha(halo, halo.getchannel("A").point(lambda v: min(255, v * 2))))
    over(out, img)
    return out


def tile_layer_2():
    w, h = 340, 339
    items = _scatter(202, 26, w, h, 12.0, (1.2, 3.2), (0.25, 0.7), 3)
    colours = [(120, 210, 255), (170, 150, 255), (255, 190, 240)]

    def mote(sk, x, y, it):
        sk.circle(x, y, it[3], fill=colours[it[5]] + (int(255 * it[4]),))

    soft = _wrapped_blur(_wrapped_particles(w, h, mote, items), 1.6)

    def core(sk, x, y, it):
        sk.circle(x, y, it[3] * 0.35, fill=(255, 255, 255, int(200 * it[4])))

    out = blank(w, h)
    over(out, soft)
    over(out, _wrapped_particles(w, h, core, items))
    # A few brighter twinkles with a thin cross flare.
    flares = [it for it in items if it[4] > 0.6][:5]

    def flare(sk, x, y, it):
        L = 5.0 + 4.0 * it[3]
        sk.polygon([(x - L, y), (x, y - 0.45), (x + L, y), (x, y + 0.45)], fill=(220, 240, 255, 150))
        sk.polygon([(x, y - L), (x + 0.45, y), (x, y + L), (x - 0.45, y)], fill=(220, 240, 255, 150))

    over(out, _wrapped_particles(w, h, flare, [(it[0], it[1], 16.0) + it[3:] for it in flares]))
    return out


def tile_layer_3():
    w, h = 326, 303
    items = _scatter(303, 52, w, h, 12.0, (0.5, 1.2), (0.3, 0.9), 2)
    colours = [(150, 235, 255), (200, 180, 255)]

    def spark(sk, x, y, it):
        # rising sparks leave a short fading trail below them
        c = colours[it[5]]
        trail = 3.0 + 6.0 * it[3]
        steps = 6
        for k in range(steps):
            t = k / steps
            sk.circle(x, y + t * trail, it[3] * (1.0 - 0.6 * t), fill=c + (int(255 * it[4] * (1.0 - t) * 0.5),))
        sk.circle(x, y, it[3], fill=(235, 250, 255, int(255 * it[4])))

    img = _wrapped_particles(w, h, spark, items)
    out = _wrapped_blur(img, 1.8)
    over(out, img)
    return out


def glow_layer():
    """Soft light behind the fader: a small nebula that fades out before its own edges."""
    w, h = 227, 242
    sk = Sketch(w, h)
    blobs = [
        (168.0, 96.0, 46.0, (90, 200, 255), 150),
        (172.0, 170.0, 40.0, (110, 150, 255), 110),
        (118.0, 128.0, 62.0, (130, 96, 240), 95),
        (92.0, 72.0, 34.0, (200, 110, 230), 70),
        (140.0, 200.0, 44.0, (80, 120, 230), 80),
    ]
    for x, y, r, c, a in blobs:
        sk.circle(x, y, r, fill=c + (a,))
    img = blur(sk.result(), 26)
    edge = mask_from(lambda x, y: smoothstep(0.0, 46.0, min(x, y, w - x, h - y)), w, h)
    return multiply_alpha(img, edge)


def sprite():
    """A shooting star: it travels left and down, so its head is at the lower left."""
    w, h = 191, 187
    hx, hy = 12.0, 175.0
    tx, ty = 186.0, 3.0
    dx, dy = hx - tx, hy - ty
    length2 = dx * dx + dy * dy
    length = math.sqrt(length2)

    def streak(x, y):
        t = ((x - tx) * dx + (y - ty) * dy) / length2  # 0 at the tail's end, 1 at the head
        if t < 0.0 or t > 1.02:
            return (0, 0, 0, 0)
        d = abs((x - tx) * dy - (y - ty) * dx) / length
        width = 0.3 + 1.0 * min(t, 1.0) ** 1.5
        a = min(t, 1.0) ** 2.0 * math.exp(-(d / width) ** 2)
        return (150 + 105 * t, 175 + 80 * t, 255, 255 * a)

    core = rgba_from(streak, w, h)
    out = glow(core.getchannel("A"), (140, 190, 255), 3.0, 0.9)
    over(out, core)
    head = shape_mask(w, h, lambda s: s.circle(hx, hy, 2.4, fill=255))
    over(out, glow(head, (190, 225, 255), 4.0, 1.0))
    over(out, glow(head, (255, 255, 255), 1.2, 1.0))
    return out


# ---------------------------------------------------------------------------------------
# The city

class Building:
    def __init__(self, x0, x1, top, layer, crown=None):
        self.x0, self.x1, self.top, self.layer, self.crown = x0, x1, top, layer, crown


def city():
    """The skyline, deterministic: far towers, near blocks and the embankment."""
    rng = Lcg(4242)
    buildings = []
    x = 8.0
    while x < 344.0:
        wdt = rng.uniform(10.0, 24.0)
        top = rng.uniform(348.0, 392.0)
        buildings.append(Building(x, x + wdt, top, 0))
        x += wdt + rng.uniform(-3.0, 2.0)
    # landmark towers of the far layer
    buildings.append(Building(86.0, 104.0, 318.0, 0, crown="spire"))
    buildings.append(Building(238.0, 254.0, 326.0, 0, crown="antenna"))
    buildings.append(Building(146.0, 162.0, 338.0, 0, crown="step"))
    buildings.append(Building(196.0, 214.0, 344.0, 0, crown="dome"))
    x = 4.0
    while x < 346.0:
        wdt = rng.uniform(14.0, 30.0)
        top = rng.uniform(392.0, 424.0)
        buildings.append(Building(x, x + wdt, top, 1))
        x += wdt + rng.uniform(2.0, 7.0)
    return buildings


EMBANKMENT_Y = 441.0  # top of the river wall; the lamps stand on it


LAMP_Y = 433.0
LAMP_XS = [7.0 + i * 21.0 for i in range(17)]


def _building_shape(sk, b, fill):
    sk.rect(b.x0, b.top, b.x1, HORIZON_Y + 40.0, fill=fill)
    cx = (b.x0 + b.x1) / 2.0
    wdt = b.x1 - b.x0
    if b.crown == "spire":
        sk.polygon([(b.x0 + 3, b.top), (cx, b.top - 30.0), (b.x1 - 3, b.top)], fill=fill)
        sk.rect(cx - 0.6, b.top - 40.0, cx + 0.6, b.top - 28.0, fill=fill)
    elif b.crown == "antenna":
        sk.rect(b.x0 + 3, b.top - 8.0, b.x1 - 3, b.top, fill=fill)
        sk.rect(cx - 0.7, b.top - 30.0, cx + 0.7, b.top - 7.0, fill=fill)
    elif b.crown == "step":
        sk.rect(b.x0 + 2, b.top - 7.0, b.x1 - 2, b.top, fill=fill)
        sk.rect(b.x0 + 5, b.top - 13.0, b.x1 - 5, b.top - 6.0, fill=fill)
    elif b.crown == "dome":
        sk.ellipse(b.x0 + 1, b.top - wdt / 2.0, b.x1 - 1, b.top + wdt / 2.0, fill=fill)


def overlay():
    """Opaque wall with a round window; inside it the skyline stands before the sky."""
    w, h = EDITOR_W, EDITOR_H
    buildings = city()
    out = blank(w, h)
    # far layer: hazy violet silhouettes with a faint rim of the horizon glow
    far = shape_layer_of(buildings, 0, (30, 26, 66, 255))
    near = shape_layer_of(buildings, 1, (12, 12, 30, 255))
    # haze: far buildings lighten towards their feet, where the city glow is
    haze = mask_from(lambda x, y: smoothstep(360.0, 452.0, y) * 0.55, w, h)
    far_lit = far.copy()
    over(far_lit, multiply_alpha(tint(haze, (120, 60, 120)), far.getchannel("A")))
    rim = far.getchannel("A")
    rim_edge = combine(rim, rim.transform((w, h), Image.AFFINE, (1, 0, 0, 0, 1, -1)), lambda a, b: max(0, a - b))
    over(out, far_lit)
    over(out, tint(rim_edge, (190, 130, 230), 0.6))
    over(out, near)
    near_rim = near.getchannel("A")
    near_edge = combine(near_rim, near_rim.transform((w, h), Image.AFFINE, (1, 0, 0, 0, 1, -1)),
                        lambda a, b: max(0, a - b))
    over(out, tint(near_edge, (140, 90, 170), 0.5))
    # the embankment in front, with lamp posts
    def bank(sk):
        sk.rect(0, EMBANKMENT_Y, w, h, fill=(8, 8, 20, 255))
        for lx in LAMP_XS:
            sk.rect(lx - 0.5, LAMP_Y, lx + 0.5, EMBANKMENT_Y, fill=(20, 20, 40, 255))
            sk.rect(lx - 2.0, LAMP_Y - 0.5, lx + 2.0, LAMP_Y + 0.5, fill=(20, 20, 40, 255))
    over(out, shape_layer(w, h, bank))
    # red lights on the two tallest masts
    beacons = shape_mask(w, h, lambda s: [s.circle(95.0, 318.0 - 40.0, 1.1, fill=255), s.circle(246.0, 326.0 - 30.0, 1.1, fill=255)])
    over(out, glow(beacons, (255, 60, 60), 2.0))
    over(out, tint(beacons, (255, 120, 110)))
    # everything outside the window is wall
    hole = shape_mask(w, h, lambda s: s.circle(WINDOW_CX, WINDOW_CY, WINDOW_R + BEZEL_W / 2.0, fill=255))
    wall = Image.new("RGBA", (w, h), PANEL_BOTTOM + (255,))
    wall.putalpha(hole.point(lambda v: 255 - v))
    over(out, wall)
    return out


def shape_layer_of(buildings, layer, colour):
    sk = Sketch(EDITOR_W, EDITOR_H)
    for b in buildings:
        if b.layer == layer:
            _building_shape(sk, b, colour)
    return sk.result()


def _windows(buildings):
    """Every window of the city as (x, y, layer, building index), in editor pixels."""
    out = []
    for i, b in enumerate(buildings):
        step_x = 4.0 if b.layer == 0 else 5.0
        step_y = 5.0 if b.layer == 0 else 6.0
        cols = int((b.x1 - b.x0 - 3.0) // step_x)
        if cols <= 0:
            continue
        x_start = b.x0 + (b.x1 - b.x0 - (cols - 1) * step_x) / 2.0
        y = b.top + 4.0
        while y < EMBANKMENT_Y - 10.0:
            for c in range(cols):
                out.append((x_start + c * step_x, y, b.layer, i))
            y += step_y
    return out


def _hidden_behind_near(buildings, x, y):
    for b in buildings:
        if b.layer == 1 and b.x0 - 1.0 <= x <= b.x1 + 1.0 and y >= b.top - 1.0:
            return True
    return False


def random_layer(index):
    """A band of lit windows; each of the four bands lights a different set."""
    buildings = city()
    rng = Lcg(1000 + index * 77)
    tones = [(255, 206, 120), (255, 226, 170), (210, 226, 255), (255, 176, 96)]
    sk = Sketch(EDITOR_W, RANDOM_H)
    chance = [0.10, 0.10, 0.16, 0.10][index]
    for (x, y, layer, bi) in _windows(buildings):
        if layer == 0 and _hidden_behind_near(buildings, x, y):
            continue
        if not inside_window(x, y, 2.0):
            continue
        # whole floors light up together now and then
        floor_lit = rng.chance(0.04)
        if not (floor_lit or rng.chance(chance)):
            continue
        tone = tones[(index + rng.randint(0, 3)) % 4] if rng.chance(0.3) else tones[index]
        a = int(150 + 105 * rng.uniform()) if layer == 1 else int(90 + 80 * rng.uniform())
        ly = y - RANDOM_Y
        wd, ht = (1.2, 1.8) if layer == 0 else (1.8, 2.4)
        sk.rect(x - wd / 2, ly - ht / 2, x + wd / 2, ly + ht / 2, fill=tone + (a,))
    lights = sk.result()
    out = glow(lights.getchannel("A"), WINDOW_LIGHT, 2.0, 0.6)
    over(out, lights)
    return out


def pulse_layer(index):
    """A row of lights along the waterfront that the paint fades in and out."""
    w, h = EDITOR_W, PULSE_H
    sk = Sketch(w, h)
    cores = Sketch(w, h)
    if index == 0:
        # lamp heads on the embankment posts
        for x in LAMP_XS:
            y = LAMP_Y - PULSE_Y
            sk.circle(x, y, 1.8, fill=(255, 190, 90, 255))
            cores.circle(x, y, 0.8, fill=(255, 245, 220, 255))
        colour = AMBER_GLOW
    elif index == 1:
        # a string of cyan lights along the promenade railing
        for i in range(70):
            x, y = 3.0 + i * 5.0, EMBANKMENT_Y + 4.0 - PULSE_Y
            sk.circle(x, y, 1.0, fill=(110, 220, 255, 255))
            cores.circle(x, y, 0.55, fill=(230, 250, 255, 255))
        colour = (80, 200, 255)
    else:
        # neon shop signs at street level along the near blocks
        rng = Lcg(909)
        tones = [(255, 80, 170), (90, 230, 255), (255, 120, 90), (200, 120, 255)]
        x = 4.0
        while x < w:
            y = EMBANKMENT_Y - 6.5 - PULSE_Y + rng.uniform(-1.5, 1.0)
            ln = rng.uniform(3.0, 8.0)
            c = tones[rng.randint(0, 3)]
            sk.rect(x, y - 0.8, x + ln, y + 0.8, fill=c + (255,), radius=0.8)
            cores.rect(x + 0.6, y - 0.35, x + ln - 0.6, y + 0.35, fill=(255, 240, 250, 200))
            x += ln + rng.uniform(5.0, 14.0)
        colour = (255, 100, 200)
    body = sk.result()
    out = glow(body.getchannel("A"), colour, 3.5, 0.85)
    over(out, glow(body.getchannel("A"), colour, 1.2, 0.8))
    over(out, body)
    over(out, cores.result())
    return out


