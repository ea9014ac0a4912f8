"""Drawing helpers shared by the artwork modules.

Everything is drawn four times larger and reduced with an exact box average, in
premultiplied alpha, so edges are smooth without the dark fringes that averaging
straight alpha would give. No floating-point library beyond Python's own is used,
so the output is the same on every machine with the same Pillow and zlib.
"""

import math
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4

# Shared geometry of the editor, in editor pixels (350 x 600).
EDITOR_W, EDITOR_H = 350, 600
WINDOW_CX, WINDOW_CY, WINDOW_R = 175.5, 292.0, 160.0  # round window in the panel
BEZEL_W = 8.0
TRACK_X = 176.0  # centre line of the fader track (slider x 9 + ball x 132 + 35)
LENS_CX, LENS_CY, LENS_R = 175.5, 102.0, 25.0  # the level-step lens at the top of the track


def fader_offset(value):
    """How far the fader style moves the thumb down its track for a slider value."""
    slider_pos = 9.0 + 362.0 * (1.0 - value)
    return (371.0 - 140.0 - 9.0) / (9.0 + 371.0) * slider_pos


def ring_centre_y(value):
    """Editor y of the fader ball's centre for a slider value, as the fader style places it."""
    return 88 + int(fader_offset(value) + 58.0) + 35


# Colours of the one design: cool night blues, a cyan level light, warm coral for
# warmth, mint green for output, amber for monitoring.
INK = (6, 9, 20)
PANEL_TOP = (30, 36, 58)
PANEL_BOTTOM = (14, 17, 31)
STEEL_LIGHT = (178, 190, 214)
STEEL_DARK = (38, 44, 64)
CYAN = (72, 214, 255)
ICE = (226, 248, 255)
CORAL = (255, 112, 84)
CORAL_LIGHT = (255, 214, 186)
MINT = (70, 240, 178)
MINT_LIGHT = (208, 255, 236)
AMBER = (255, 180, 64)
AMBER_LIGHT = (255, 236, 196)
LABEL = (124, 138, 172)
LABEL_DIM = (74, 84, 112)
WINDOW_LIGHT = (255, 206, 120)

FONT_DIRS = ("/usr/share/fonts/opentype/urw-base35", "/usr/share/fonts/truetype/dejavu")


def font_path(name):
    for folder in FONT_DIRS:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            return path
    raise SystemExit("font %s is missing: run tools/setup.sh" % name)


GOTHIC_BOOK = "URWGothic-Book.otf"
GOTHIC_DEMI = "URWGothic-Demi.otf"
SANS_BOLD = "NimbusSans-Bold.otf"
SANS_NARROW_BOLD = "NimbusSansNarrow-Bold.otf"

_fonts = {}


def font(name, size_px):
    """A font at the supersampled scale."""
    key = (name, size_px)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(font_path(name), int(round(size_px * SS)))
    return _fonts[key]


# ---------------------------------------------------------------------------------------
# Images and compositing

def blank(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def over(dst, src, x=0, y=0):
    """Composites src over dst in place (straight alpha, exact)."""
    if src.size == dst.size and x == 0 and y == 0:
        dst.alpha_composite(src)
    else:
        dst.alpha_composite(src, (x, y))
    return dst


def reduce(img, factor=SS):
    """Box-average reduction in premultiplied alpha."""
    if img.mode == "RGBA":
        return img.convert("RGBa").reduce(factor).convert("RGBA")
    return img.reduce(factor)


def blur(img, radius):
    """Gaussian blur; RGBA is blurred premultiplied so colours do not bleed into black."""
    if radius <= 0:
        return img.copy()
    if img.mode == "RGBA":
        return img.convert("RGBa").filter(ImageFilter.GaussianBlur(radius)).convert("RGBA")
    return img.filter(ImageFilter.GaussianBlur(radius))


def tint(mask, colour, alpha=1.0):
    """A layer of one colour whose alpha is mask (mode L) times alpha."""
    layer = Image.new("RGBA", mask.size, colour[:3] + (0,))
    if alpha != 1.0:
        mask = mask.point(lambda v: int(v * alpha + 0.5))
    layer.putalpha(mask)
    return layer


def glow(mask, colour, radius, alpha=1.0):
    return tint(blur(mask, radius), colour, alpha)


def scale_alpha(img, factor):
    out = img.copy()
    a = out.getchannel("A").point(lambda v: min(255, int(v * factor + 0.5)))
    out.putalpha(a)
    return out


def combine(a, b, op):
    """A mode-L image of op(pixel of a, pixel of b) for two mode-L images of the same size."""
    return Image.frombytes("L", a.size, bytes(op(x, y) for x, y in zip(a.tobytes(), b.tobytes())))


def multiply_alpha(img, mask):
    """Multiplies an RGBA image's alpha by a mask of the same size."""
    out = img.copy()
    out.putalpha(combine(out.getchannel("A"), mask, lambda x, m: (x * m + 127) // 255))
    return out


def cut(img, mask):
    """Makes img transparent where mask is set, in place."""
    img.putalpha(combine(img.getchannel("A"), mask, lambda x, m: (x * (255 - m) + 127) // 255))
    return img


def stack(frames):
    """The frames, all of one size, one below the other on a transparent image; the first on top."""
    w, h = frames[0].size
    out = blank(w, h * len(frames))
    for i, frame in enumerate(frames):
        out.paste(frame, (0, i * h))
    return out


def mask_from(fn, w, h):
    """A mode-L mask from a function of pixel centres (x + 0.5, y + 0.5) returning 0..1."""
    data = bytearray(w * h)
    i = 0
    for y in range(h):
        cy = y + 0.5
        for x in range(w):
            v = fn(x + 0.5, cy)
            data[i] = 0 if v <= 0.0 else (255 if v >= 1.0 else int(v * 255.0 + 0.5))
            i += 1
    return Image.frombytes("L", (w, h), bytes(data))


def rgba_from(fn, w, h):
    """An RGBA image from a function of pixel centres returning (r, g, b, a) floats 0..255."""
    data = bytearray(w * h * 4)
    i = 0
    for y in range(h):
        cy = y + 0.5
        for x in range(w):
            px = fn(x + 0.5, cy)
            for c in range(4):
                v = px[c]
                data[i] = 0 if v <= 0.0 else (255 if v >= 255.0 else int(v + 0.5))
                i += 1
    return Image.frombytes("RGBA", (w, h), bytes(data))


def vertical_gradient(w, h, stops):
    """Opaque RGBA image with a vertical gradient; stops are (y fraction, colour)."""
    rows = bytearray()
    for y in range(h):
        t = (y + 0.5) / h
        c = sample_stops(stops, t)
        rows += bytes(int(v + 0.5) for v in c) * 1
    column = Image.frombytes("RGB", (1, h), bytes(rows))
    return column.resize((w, h), Image.NEAREST).convert("RGBA")


def sample_stops(stops, t):
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            f = (t - t0) / (t1 - t0) if t1 > t0 else 0.0
            f = f * f * (3.0 - 2.0 * f)
            return tuple(a + (b - a) * f for a, b in zip(c0, c1))
    return stops[-1][1]


def mix(c0, c1, f):
    return tuple(int(round(a + (b - a) * f)) for a, b in zip(c0, c1))


def smoothstep(e0, e1, x):
    if e1 == e0:
        return 0.0 if x < e0 else 1.0
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3.0 - 2.0 * t)


# ---------------------------------------------------------------------------------------
# Supersampled sketching

class Sketch:
    """A transparent canvas drawn at SS times the size, in final-pixel coordinates."""

    def __init__(self, w, h, mode="RGBA"):
        self.w, self.h = w, h
        fill = (0, 0, 0, 0) if mode == "RGBA" else 0
        self.img = Image.new(mode, (w * SS, h * SS), fill)
        self.draw = ImageDraw.Draw(self.img)

    @staticmethod
    def s(v):
        return v * SS

    def box(self, x0, y0, x1, y1):
        return [x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1]

    def circle(self, cx, cy, r, fill=None, outline=None, width=1.0):
        self.draw.ellipse(self.box(cx - r, cy - r, cx + r, cy + r), fill=fill, outline=outline,
                          width=max(1, int(round(width * SS))))

    def ellipse(self, x0, y0, x1, y1, fill=None):
        self.draw.ellipse(self.box(x0, y0, x1, y1), fill=fill)

    def rect(self, x0, y0, x1, y1, fill=None, radius=0.0):
        if radius > 0:
            self.draw.rounded_rectangle(self.box(x0, y0, x1, y1), radius=radius * SS, fill=fill)
        else:
            self.draw.rectangle(self.box(x0, y0, x1, y1), fill=fill)

    def polygon(self, points, fill=None):
        self.draw.polygon([(x * SS, y * SS) for x, y in points], fill=fill)

    def line(self, points, fill, width=1.0):
        pts = [(x * SS, y * SS) for x, y in points]
        self.draw.line(pts, fill=fill, width=max(1, int(round(width * SS))), joint="curve")

    def ring(self, cx, cy, r0, r1, fill):
        """Annulus between radii r0 < r1 (mode L sketches only draw it as 255/0)."""
        self.circle(cx, cy, r1, fill=fill)
        self.circle(cx, cy, r0, fill=(0, 0, 0, 0) if self.img.mode == "RGBA" else 0)

    def text(self, x, y, s, font_name, size_px, fill, tracking=0.0, anchor="ls"):
        """Draws text with extra letter spacing (in final pixels); returns its width."""
        f = font(font_name, size_px)
        width = text_width(s, font_name, size_px, tracking)
        if anchor[0] == "m":
            x -= width / 2.0
        elif anchor[0] == "r":
            x -= width
        pen = x * SS
        for ch in s:
            self.draw.text((pen, y * SS), ch, font=f, fill=fill, anchor="l" + anchor[1])
            pen += f.getlength(ch) + tracking * SS
        return width

    def result(self):
        if self.img.mode == "RGBA":
            return reduce(self.img)
        return self.img.reduce(SS)


def text_width(s, font_name, size_px, tracking=0.0):
    f = font(font_name, size_px)
    total = sum(f.getlength(ch) for ch in s) / SS
    return total + tracking * max(0, len(s) - 1)


def shape_mask(w, h, paint):
    """A smooth mode-L mask: paint(sketch) draws with fill 255 on a supersampled L canvas."""
    sk = Sketch(w, h, mode="L")
    paint(sk)
    return sk.result()


def shape_layer(w, h, paint):
    sk = Sketch(w, h)
    paint(sk)
    return sk.result()


def star_points(cx, cy, r_outer, r_inner, points=4, rotation=0.0):
    """Vertices of a star, the first tip pointing up (screen coordinates)."""
    out = []
    for i in range(points * 2):
        r = r_outer if i % 2 == 0 else r_inner
        a = rotation + math.pi * i / points
        out.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return out


def concave_star_points(cx, cy, r_outer, r_waist, points=4, steps=10, rotation=0.0):
    """A sparkle star whose sides curve inwards, as a polygon."""
    out = []
    for i in range(points):
        a0 = rotation + 2.0 * math.pi * i / points
        a1 = rotation + 2.0 * math.pi * (i + 1) / points
        tip0 = (cx + r_outer * math.sin(a0), cy - r_outer * math.cos(a0))
        tip1 = (cx + r_outer * math.sin(a1), cy - r_outer * math.cos(a1))
        am = (a0 + a1) / 2.0
        ctrl = (cx + r_waist * math.sin(am), cy - r_waist * math.cos(am))
        # quadratic Bezier from tip0 to tip1 pulled towards the centre
        for k in range(steps):
            t = k / steps
            x = (1 - t) ** 2 * tip0[0] + 2 * (1 - t) * t * ctrl[0] + t * t * tip1[0]
            y = (1 - t) ** 2 * tip0[1] + 2 * (1 - t) * t * ctrl[1] + t * t * tip1[1]
            out.append((x, y))
    return out


class Lcg:
    """A small deterministic random generator, independent of Python's own."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state

    def uniform(self, a=0.0, b=1.0):
        return a + (b - a) * (self.next() >> 8) / float(1 << 24)

    def randint(self, a, b):
        return a + (self.next() >> 8) % (b - a + 1)

    def chance(self, p):
        return self.uniform() < p
