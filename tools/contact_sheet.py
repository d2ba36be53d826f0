#!/usr/bin/python3
"""Render a contact sheet of every picture and the font, the way the game
draws them, so the whole look can be judged in one image.

    /usr/bin/python3 tools/contact_sheet.py [out.png]   (default: /tmp/bonkhead-contact-sheet.png)
    /usr/bin/python3 tools/contact_sheet.py --icons [out.png]
                                               (default: /tmp/bonkhead-icons.png)

Left half: day.  Right half: night.  Each half shows a small game scene
(sky, stars, clouds at several alphas, buildings scaled 2x, bushes, a
stretched pipe pair with the cap flipped on top, the ground row and its
fill, the face at window and full-screen size, the start prompt with the
A button) and below it every picture on its own, plus text at 24, 32 and
64 points.  The night tints are the ones the game applies: the ground tile
modulated by (59, 89, 152) over the fill (146, 127, 112), clouds modulated
by (59, 44, 152).

With --icons it shows the application icons instead: every size at 1x, as a
menu or a title bar shows them, then the small ones enlarged with hard pixel
edges, once on a light and once on a dark panel.
"""

import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GFX = os.path.join(ROOT, "data", "gfx")
ICONS = os.path.join(ROOT, "data", "icons")
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
FONT = os.path.join(ROOT, "data", "fonts", "Minercraftory.ttf")

SKY = {False: (153, 204, 255), True: (59, 89, 152)}
GROUND_FILL = {False: (210, 180, 140), True: (146, 127, 112)}
GROUND_TINT = (59, 89, 152)
CLOUD_TINT = (59, 44, 152)
STAR_COLORS = [(255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0),
               (255, 0, 255), (0, 255, 255), (255, 127, 0), (255, 0, 127), (127, 255, 0)]


def load(name):
    return Image.open(os.path.join(GFX, name)).convert("RGBA")


def modulate(img, color=(255, 255, 255), alpha=255):
    """SDL-style colour and alpha modulation: channels multiplied by mod/255."""
    a = np.asarray(img).astype(np.float64)
    a[:, :, :3] *= np.asarray(color, np.float64) / 255.0
    a[:, :, 3] *= alpha / 255.0
    return Image.fromarray(np.round(a).astype(np.uint8), "RGBA")


def blit(dst, img, x, y, w=None, h=None, flip=False, smooth=False):
    if w is not None and (w, h) != img.size:
        img = img.resize((w, h), Image.BILINEAR if smooth else Image.NEAREST)
    if flip:
        img = img.transpose(Image.FLIP_TOP_BOTTOM)
    layer = Image.new("RGBA", dst.size, (0, 0, 0, 0))
    layer.paste(img, (x, y))
    dst.alpha_composite(layer)


def sprite(sheet, i, w, h):
    return sheet.crop((0, i * h, w, i * h + h))


def text(dst, s, size, x, y, color=(255, 255, 255), shadow=None):
    font = ImageFont.truetype(FONT, size)
    d = ImageDraw.Draw(dst)
    if shadow:
        d.text((x + shadow, y + shadow), s, font=font, fill=(0, 0, 0, 255))
    d.text((x, y), s, font=font, fill=color + (255,))
    return d.textbbox((x, y), s, font=font)


def scene(night, W=960, H=540):
    """A small game frame: ground line at H - H/5 as in the game."""
    img = Image.new("RGBA", (W, H), SKY[night] + (255,))
    ground_y = H - H // 5
    rng = np.random.RandomState(5)
    if night:
        px = img.load()
        for _ in range(220):
            x, y = rng.randint(0, W), rng.randint(0, ground_y)
            col = STAR_COLORS[0] if rng.randint(10) else STAR_COLORS[rng.randint(10)]
            px[x, y] = col + (255,)
    clouds = load("clouds.png")
    cw = clouds.size[0]
    for i, (x, y, a) in enumerate([(20, 20, 254), (300, 70, 160), (620, 10, 64), (760, 150, 200)]):
        s = sprite(clouds, i % 3, cw, cw)
        s = modulate(s, CLOUD_TINT if night else (255, 255, 255), a)
        blit(img, s, x, y)
    b = load("buildings-night.png" if night else "buildings-day.png")
    for i, k in enumerate([0, 1, 2, 0]):
        blit(img, sprite(b, k, 128, 64), i * 256 - 40, ground_y - 128, 256, 128)
    bu = load("bushes-night.png" if night else "bushes-day.png")
    for i in range(W // 128 + 1):
        blit(img, sprite(bu, [0, 1, 2, 1, 0, 2, 2, 0][i % 8], 128, 64), i * 128 - 20, ground_y - 64)
    face = load("face1.png")
    blit(img, face, 150, 170, 64, 64, smooth=True)
    blit(img, face, 230, 250, 85, 85, smooth=True)
    # A pipe pair with a 130-pixel gap, shafts stretched as the game does.
    top, body = load("pipe-top.png"), load("pipe-body.png")
    cw_, ch = top.size
    bw = body.size[0]
    off = (cw_ - bw) // 2
    for px_, upper in ((480, 150), (760, 250)):
        gap = 130
        blit(img, body, px_ + off - 1, 0, bw, upper - ch)
        blit(img, top, px_, upper - ch, flip=True)
        lower_y = upper + gap
        blit(img, top, px_, lower_y)
        blit(img, body, px_ + off - 1, lower_y + ch, bw, ground_y - lower_y - ch)
    tile = load("ground1.png")
    if night:
        tile = modulate(tile, GROUND_TINT)
    # The fill first, from the ground line: it shows through the tile
    # under the grass edge, as in the game.
    ImageDraw.Draw(img).rectangle((0, ground_y, W, H), fill=GROUND_FILL[night] + (255,))
    tw = tile.size[0]
    for i in range(W // tw + 1):
        blit(img, tile, i * tw, ground_y)
    # The start prompt on the ground strip, with the A button over its gap.
    font = ImageFont.truetype(FONT, 64)
    prompt = "Press      to start"
    # Placed like the game does: centred, its top half its height below
    # the ground line, the button at two fifths of its width.
    tw_ = int(font.getlength(prompt))
    th_ = sum(font.getmetrics())
    tx, ty = (W - tw_) // 2, th_ // 2 + ground_y
    blit(img, load("abutton.png"), tx + (2 * tw_) // 5, ty + th_ // 4)
    text(img, prompt, 64, tx, ty, shadow=4)
    # Score digits as the HUD would show them.
    text(img, "07", 64, W // 2 - 30, 20, shadow=4)
    return img


def items(night, W=960, H=560):
    img = Image.new("RGBA", (W, H), SKY[night] + (255,))
    face = load("face1.png")
    blit(img, face, 10, 10)
    blit(img, face, 280, 10, 64, 64, smooth=True)
    blit(img, face, 280, 90, 64, 64)                 # nearest scaling, worst case
    blit(img, face, 350, 10, 85, 85, smooth=True)
    top, body = load("pipe-top.png"), load("pipe-body.png")
    blit(img, top, 450, 10)
    blit(img, body, 450 + (top.size[0] - body.size[0]) // 2 - 1, 60)
    blit(img, top, 450, 80, flip=True)
    tile = load("ground1.png")
    if night:
        tile = modulate(tile, GROUND_TINT)
    ImageDraw.Draw(img).rectangle((570, 10, 570 + 6 * tile.size[0] - 1, 80),
                                  fill=GROUND_FILL[night] + (255,))
    for i in range(6):
        blit(img, tile, 570 + i * tile.size[0], 10)
    blit(img, load("abutton.png"), 570, 100)
    clouds = load("clouds.png")
    if night:
        clouds = modulate(clouds, CLOUD_TINT)
    cw = clouds.size[0]
    for i in range(3):
        blit(img, sprite(clouds, i, cw, cw), 640 + (i % 2) * 150, 100 + (i // 2) * 100 - 20)
    b = load("buildings-night.png" if night else "buildings-day.png")
    bu = load("bushes-night.png" if night else "bushes-day.png")
    for i in range(3):
        blit(img, sprite(b, i, 128, 64), 10 + i * 256, 280, 256, 128)
        blit(img, sprite(bu, i, 128, 64), 10 + i * 128, 344)
        blit(img, sprite(bu, 2 - i, 128, 64), 394 + i * 128, 344)
    y = 420
    for size in (24, 32, 64):
        bb = text(img, "Best 0123456789  Press SPACE!", size, 10, y, shadow=2 if size < 64 else 4)
        y = bb[3] + 6
    return img


def icon_panel(bg, W=1400):
    """One panel: all sizes at 1x in a row, then 16 to 64 enlarged 8x and
    128 at 2x, nearest scaling so every pixel shows."""
    icons = {n: Image.open(os.path.join(ICONS, "bonkhead-%d.png" % n)).convert("RGBA") for n in ICON_SIZES}
    H = 10 + 512 + 10 + 256 + 10
    img = Image.new("RGBA", (W, H), bg + (255,))
    x = 10
    for n in ICON_SIZES:
        blit(img, icons[n], x, 10 + 512 - n)
        x += n + 10
    x = 10
    for n, k in ((16, 8), (24, 8), (32, 8), (48, 4), (64, 4), (128, 2)):
        blit(img, icons[n], x, 10 + 512 + 10, n * k, n * k)
        x += n * k + 10
    return img


def icon_sheet(out):
    light, dark = icon_panel((240, 240, 240)), icon_panel((34, 34, 40))
    sheet = Image.new("RGBA", (light.size[0], light.size[1] * 2 + 8), (128, 128, 128, 255))
    sheet.paste(light, (0, 0))
    sheet.paste(dark, (0, light.size[1] + 8))
    sheet.convert("RGB").save(out)
    print(out)


def main():
    if sys.argv[1:2] == ["--icons"]:
        icon_sheet(sys.argv[2] if len(sys.argv) > 2 else "/tmp/bonkhead-icons.png")
        return
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/bonkhead-contact-sheet.png"
    halves = []
    for night in (False, True):
        s, it = scene(night), items(night)
        col = Image.new("RGBA", (s.size[0], s.size[1] + it.size[1] + 8), (40, 40, 40, 255))
        col.paste(s, (0, 0))
        col.paste(it, (0, s.size[1] + 8))
        halves.append(col)
    sheet = Image.new("RGBA", (halves[0].size[0] * 2 + 8, halves[0].size[1]), (40, 40, 40, 255))
    sheet.paste(halves[0], (0, 0))
    sheet.paste(halves[1], (halves[0].size[0] + 8, 0))
    sheet.convert("RGB").save(out)
    print(out)


if __name__ == "__main__":
    main()
