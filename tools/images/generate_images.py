#!/usr/bin/python3
"""Draws the editor's 42 images, deterministically, and a contact sheet of them.

    tools/images/generate_images.py --out source/editor/images      # regenerate the set
    tools/images/generate_images.py --out build/x/images --sheet build/x/contact_sheet.png

The build runs it into the build folder and the editor tests compare that output with
the committed files, so a change to the artwork means: edit here, regenerate into
source/editor/images, commit both. Needs Debian's python3-pil and fonts-urw-base35.
"""

import argparse
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

# The build runs this from the source tree, which it must leave untouched.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_controls  # noqa: E402
import art_panel  # noqa: E402
import art_sky  # noqa: E402
import art_type  # noqa: E402
from art_common import fader_offset, font_path, scale_alpha  # noqa: E402

RGBA, RGB, PALETTE = 6, 2, 3


_cache = {}


def cached(key, fn):
    if key not in _cache:
        _cache[key] = fn()
    return _cache[key]


def bare_panel():
    """The panel without its percent unit, drawn once for the panel and the decibel unit."""
    return cached("panel_bare", art_panel.panel)


def panel_image():
    return art_panel.add_percent(bare_panel().copy())


def db_unit_image():
    return art_panel.db_unit(bare_panel())


# name, width, height, PNG colour type, frames, drawing function
IMAGES = [
    ("background", 350, 600, RGBA, 1, art_sky.background),
    ("tileLayer1", 348, 364, RGBA, 1, art_sky.tile_layer_1),
    ("tileLayer2", 340, 339, RGBA, 1, art_sky.tile_layer_2),
    ("tileLayer3", 326, 303, RGBA, 1, art_sky.tile_layer_3),
    ("glow", 227, 242, RGBA, 1, art_sky.glow_layer),
    ("sprite", 191, 187, RGBA, 1, art_sky.sprite),
    ("overlay", 350, 600, RGBA, 1, art_sky.overlay),
    ("randomLayer1", 350, 167, RGBA, 1, lambda: art_sky.random_layer(0)),
    ("randomLayer2", 350, 167, RGBA, 1, lambda: art_sky.random_layer(1)),
    ("randomLayer3", 350, 167, RGBA, 1, lambda: art_sky.random_layer(2)),
    ("randomLayer4", 350, 167, RGBA, 1, lambda: art_sky.random_layer(3)),
    ("pulseLayer1", 350, 68, RGBA, 1, lambda: art_sky.pulse_layer(0)),
    ("pulseLayer2", 350, 68, RGBA, 1, lambda: art_sky.pulse_layer(1)),
    ("pulseLayer3", 350, 68, RGBA, 1, lambda: art_sky.pulse_layer(2)),
    ("panel", 350, 600, RGBA, 1, panel_image),
    ("dbUnit", 18, 34, RGB, 1, db_unit_image),
    ("levelStrip", 38, 210, RGBA, 10, art_type.level_strip),
    ("levelOverlay1", 61, 62, RGBA, 1, art_controls.level_overlay_1),
    ("outputBase", 71, 71, RGBA, 1, art_controls.output_base),
    ("outputOverlay", 71, 71, RGBA, 1, art_controls.output_overlay),
    ("warmthBase", 50, 51, RGBA, 1, art_controls.warmth_base),
    ("warmthOverlay", 50, 51, RGBA, 1, art_controls.warmth_overlay),
    ("digits", 18, 341, RGBA, 11, art_type.digits),
    ("dot", 8, 34, RGBA, 1, art_type.dot),
    ("monitorOn", 65, 35, RGBA, 1, art_type.monitor_on),
    ("monitorLamp", 74, 24, RGBA, 2, art_type.monitor_lamp),
    ("logo", 170, 97, RGBA, 1, art_type.logo),
    ("levelOverlay2", 123, 83, RGBA, 1, art_type.level_overlay_2),
    ("levelBase3", 85, 48, RGBA, 1, art_type.level_base_3),
    ("levelOverlay3", 85, 48, RGBA, 1, art_type.level_overlay_3),
    ("fader", 337, 140, RGBA, 1, art_controls.fader),
    ("faderSpin", 70, 210, RGBA, 3, art_controls.fader_spin),
    ("enableToggle", 45, 90, RGBA, 2, art_controls.enable_toggle),
    ("monitorToggle", 24, 46, RGBA, 2, art_controls.monitor_toggle),
    ("warmthKnobBase", 91, 364, RGBA, 4, art_controls.warmth_knob_base),
    ("warmthKnobGlow", 78, 78, RGBA, 1, art_controls.warmth_knob_glow),
    ("warmthKnobPointer", 61, 61, RGBA, 1, art_controls.warmth_knob_pointer),
    ("warmthKnobCap", 94, 94, RGBA, 1, art_controls.warmth_knob_cap),
    ("outputKnobBase", 94, 376, RGBA, 4, art_controls.output_knob_base),
    ("outputKnobPointer", 94, 94, RGBA, 1, art_controls.output_knob_pointer),
    ("outputKnobGlow", 94, 94, RGBA, 1, art_controls.output_knob_glow),
    ("pixel", 1, 1, PALETTE, 1, art_type.pixel),
]

MODES = {RGBA: "RGBA", RGB: "RGB", PALETTE: "P"}


def render_all():
    images = {}
    for name, w, h, ctype, frames, fn in IMAGES:
        img = fn()
        if img.size != (w, h) or img.mode != MODES[ctype]:
            raise SystemExit("%s came out %s %dx%d, not %s %dx%d" % (name, img.mode, img.size[0], img.size[1],
                                                                     MODES[ctype], w, h))
        images[name] = img
    return images


def save_png(img, path):
    options = {"compress_level": 9}
    if img.mode == "P":
        options["transparency"] = 255
    img.save(path, "PNG", **options)


# ---------------------------------------------------------------------------------------
# A preview of the editor, composed the way its paint and drawing styles do it.

def _draw(dst, img, x, y, opacity=1.0, src=None):
    if src is not None:
        img = img.crop(src)
    img = img.convert("RGBA")
    if opacity < 1.0:
        img = scale_alpha(img, opacity)
    layer = Image.new("RGBA", dst.size, (0, 0, 0, 0))
    layer.paste(img, (x, y))
    dst.alpha_composite(layer)


def _draw_rotated(dst, img, ox, oy, tx, ty, pivot, degrees, opacity=1.0):
    """Draws img translated by (tx, ty) and turned clockwise about pivot, at offset (ox, oy)."""
    size = dst.size
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    px, py = pivot[0] + ox, pivot[1] + oy
    # inverse map: destination point -> image point
    # dst = R (src + t + o - p) + p  =>  src = R^-1 (dst - p) + p - t - o
    coeffs = (ca, sa, -ca * px - sa * py + px - tx - ox,
              -sa, ca, sa * px - ca * py + py - ty - oy)
    layer = img.convert("RGBA").transform(size, Image.AFFINE, coeffs, resample=Image.BILINEAR)
    if opacity < 1.0:
        layer = scale_alpha(layer, opacity)
    dst.alpha_composite(layer)


def _number(dst, images, x, y, value):
    text = ("%.1f" % value)[:5]
    pos = x + (5 - len(text)) * 18
    prev = None
    for i, ch in enumerate(text):
        if i > 0:
            pos += 4 if prev == "." else 18
        if ch == ".":
            _draw(dst, images["dot"], pos - 2, y)
        else:
            row = 10 if ch == "-" else (int(ch) if ch.isdigit() else 0)
            _draw(dst, images["digits"], pos, y, src=(0, row * 31, 18, row * 31 + 31))
        prev = ch


def preview(images, main, warmth, output, monitor, enabled, decibel, elapsed, layers_on, sprite_d, notice=False):
    e = Image.new("RGBA", (350, 600), (0, 0, 0, 255))
    _draw(e, images["background"], 0, 0)
    for name, dx, dy in (("tileLayer1", -(int(elapsed * 0.01) % 348), 0),
                         ("tileLayer2", -(int(elapsed * 0.02) % 340), 0),
                         ("tileLayer3", 0, -(int(elapsed * 0.02) % 303))):
        tile = images[name]
        for ty in range(dy - tile.height, 600 + tile.height, tile.height):
            for tx in range(dx - tile.width, 350 + tile.width, tile.width):
                _draw(e, tile, tx, ty)
    _draw(e, images["glow"], 4, 103, main * 0.5 + 0.5)
    if sprite_d is not None:
        _draw(e, images["sprite"], 350 - sprite_d, -60 + sprite_d)
    _draw(e, images["overlay"], 0, 0)
    for i in range(4):
        if layers_on[i]:
            _draw(e, images["randomLayer%d" % (i + 1)], 0, 319)
    for i, period in enumerate((4000, 3500, 2400)):
        q = elapsed % period
        _draw(e, images["pulseLayer%d" % (i + 1)], 0, 430, (math.sin(q * 2 * math.pi / period) + 1) * 0.5)
    _draw(e, images["panel"], 0, 0)
    if decibel:
        _draw(e, images["dbUnit"], 154, 18)
    k = max(0, 9 - int(main * 10))
    _draw(e, images["levelStrip"], 155, 90, src=(0, k * 21, 38, k * 21 + 21))
    _draw(e, images["levelOverlay1"], 145, 71, main)
    _draw(e, images["outputBase"], 260, 96)
    _draw(e, images["outputOverlay"], 260, 96, output)
    _draw(e, images["warmthBase"], 303, 130)
    _draw(e, images["warmthOverlay"], 303, 130, warmth)
    _number(e, images, 78, 18, main * 18.0 if decibel else main * 100.0)
    _number(e, images, 15, 555, warmth * 100.0)
    if monitor:
        _draw(e, images["monitorOn"], 267, 553)
        _draw(e, images["monitorLamp"], 268, 536, src=(0, 12, 74, 24))
    else:
        _number(e, images, 254, 555, -20.0 + output * 20.0)
        _draw(e, images["monitorLamp"], 268, 536, src=(0, 0, 74, 12))
    _draw(e, images["logo"], 180, 2)
    _draw(e, images["levelOverlay2"], 227, 16, main)
    _draw(e, images["levelBase3"], 182, 50)
    _draw(e, images["levelOverlay3"], 183, 51, main)
    # the controls, as their drawing styles place them
    p = fader_offset(main)
    frame = (int(p) // 2) % 3
    _draw(e, images["faderSpin"], 9 + 132, 88 + int(p + 67.0 - 9.0), src=(0, frame * 70, 70, frame * 70 + 70))
    _draw(e, images["fader"], 9, 88 + int(p - 9.0))
    _draw(e, images["enableToggle"], 12, 10, src=(0, 45 if enabled else 0, 45, 90 if enabled else 45))
    _draw(e, images["monitorToggle"], 323, 512, src=(0, 0 if monitor else 23, 24, 23 if monitor else 46))
    _draw(e, images["warmthKnobBase"], 14 + 2, 439 + 2, src=(0, 0, 91, 91))
    _draw(e, images["warmthKnobGlow"], 14 + 7, 439 + 9, warmth)
    _draw_rotated(e, images["warmthKnobPointer"], 14, 439, 15.5, 19.0, (47.0, 47.0), warmth * 270.0)
    _draw(e, images["warmthKnobCap"], 14, 439)
    _draw(e, images["outputKnobBase"], 243, 439, src=(0, 0, 94, 94))
    _draw_rotated(e, images["outputKnobPointer"], 243, 439, 0.0, -4.0, (47.0, 47.0), output * 720.0)
    _draw_rotated(e, images["outputKnobGlow"], 243, 439, 0.0, -4.0, (47.0, 47.0), output * 720.0, output)
    if notice:
        # the new-version marker, as its style draws it (no image of the set)
        d = ImageDraw.Draw(e)
        d.ellipse([320, 6, 343, 29], fill=(255, 0, 0, 255))
        d.rectangle([330, 10, 333, 19], fill=(255, 255, 255, 255))
        d.rectangle([330, 23, 333, 26], fill=(255, 255, 255, 255))
    return e


# ---------------------------------------------------------------------------------------
# Contact sheet

def _checker(w, h, cell=6):
    img = Image.new("RGBA", (w, h), (52, 54, 60, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, cell):
        for x in range(0, w, cell):
            if (x // cell + y // cell) % 2:
                d.rectangle([x, y, x + cell - 1, y + cell - 1], fill=(70, 72, 80, 255))
    return img


def contact_sheet(images, previews):
    label_font = ImageFont.truetype(font_path("DejaVuSans.ttf"), 12)
    small_font = ImageFont.truetype(font_path("DejaVuSans.ttf"), 10)
    pad, sheet_w = 16, 1900
    tiles = [(title, img, sub) for title, img, sub in previews]
    for name, w, h, ctype, frames, _ in IMAGES:
        sub = "%dx%d %s%s" % (w, h, MODES[ctype], (" %d frames" % frames) if frames > 1 else "")
        tiles.append((name + "_png", images[name], sub))
    # shelf packing, in table order
    x, y, row_h = pad, pad + 30, 0
    placed = []
    for title, img, sub in tiles:
        w = max(img.width, int(label_font.getlength(title)) + 8)
        h = img.height + 34
        if x + w > sheet_w - pad:
            x, y, row_h = pad, y + row_h + pad, 0
        placed.append((x, y, title, img, sub))
        x += w + pad
        row_h = max(row_h, h)
    sheet = Image.new("RGBA", (sheet_w, y + row_h + pad), (28, 30, 36, 255))
    d = ImageDraw.Draw(sheet)
    d.text((pad, 8), "Quorvel editor images: %d files, and the editor composed from them" % len(IMAGES),
           font=label_font, fill=(220, 225, 235, 255))
    for x, y, title, img, sub in placed:
        sheet.alpha_composite(_checker(img.width, img.height), (x, y))
        sheet.alpha_composite(img.convert("RGBA"), (x, y))
        d.text((x, y + img.height + 4), title, font=label_font, fill=(230, 232, 240, 255))
        d.text((x, y + img.height + 19), sub, font=small_font, fill=(150, 156, 170, 255))
    return sheet


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder for the 42 PNG files")
    parser.add_argument("--sheet", help="contact sheet PNG to write")
    args = parser.parse_args()
    images = render_all()
    os.makedirs(args.out, exist_ok=True)
    for name in images:
        save_png(images[name], os.path.join(args.out, name + ".png"))
    if args.sheet:
        previews = [
            ("editor: level 62 %, decibels", preview(images, 0.62, 0.45, 0.7, False, True, True, 1000, (1, 0, 1, 1), 210),
             "monitor off"),
            ("editor: level 100 %, monitoring", preview(images, 1.0, 0.9, 0.25, True, True, False, 2600, (0, 1, 1, 0), None, True),
             "monitor on, new version notice"),
            ("editor: level 0, switched off", preview(images, 0.0, 0.0, 1.0, False, False, True, 3000, (1, 1, 0, 0), None),
             "enable off"),
        ]
        os.makedirs(os.path.dirname(os.path.abspath(args.sheet)), exist_ok=True)
        contact_sheet(images, previews).convert("RGB").save(args.sheet, "PNG")


if __name__ == "__main__":
    main()
