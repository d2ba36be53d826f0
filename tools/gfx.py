"""Pictures for Bonkhead, drawn from code.

Every picture is built from simple shapes on a supersampled float canvas and
boxed down to its final size, so the edges come out anti-aliased without any
hand-painted pixels.  Random details (lit windows, flowers) come from
fixed seeds, so running this twice gives byte-identical PNG files.
"""

import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

# One palette for the whole game.  The face is warm yellow, the pipes a
# strong coral red and the scenery cool or muted, so the face never blends
# into anything it can touch, by day or at night.
OUTLINE = (58, 30, 22)

FACE_LIGHT = (255, 240, 150)
FACE_MID = (255, 205, 55)
FACE_DARK = (238, 140, 28)

PIPE_OUTLINE = (70, 18, 28)
PIPE_SHADOW = (165, 38, 45)
PIPE_BASE = (228, 78, 66)
PIPE_LIGHT = (255, 146, 120)
PIPE_SHINE = (255, 212, 196)


class Canvas:
    """Float RGBA canvas drawn at ss times the final resolution.

    Coordinates passed to the drawing calls are in design units (floats), so
    shapes can be placed the same way whatever the supersampling factor.  A
    design unit is one final pixel unless unit says otherwise: the icons draw
    the 256-unit face at any size with unit = size / 256.
    """

    def __init__(self, w, h, ss=4, unit=1):
        self.w, self.h, self.ss, self.unit = w, h, ss, unit
        self.rgb = np.zeros((h * ss, w * ss, 3), np.float64)
        self.alpha = np.zeros((h * ss, w * ss), np.float64)
        ys, xs = np.mgrid[0:h * ss, 0:w * ss]
        # Centre of each subsample, in design units.
        self.X = (xs + 0.5) / ss
        self.Y = (ys + 0.5) / ss
        if unit != 1:
            self.X, self.Y = self.X / unit, self.Y / unit

    # Masks -----------------------------------------------------------------
    def ellipse(self, cx, cy, rx, ry, angle=0.0):
        dx, dy = self.X - cx, self.Y - cy
        if angle:
            c, s = math.cos(angle), math.sin(angle)
            dx, dy = c * dx + s * dy, -s * dx + c * dy
        return ((dx / rx) ** 2 + (dy / ry) ** 2 <= 1.0).astype(np.float64)

    def circle(self, cx, cy, r):
        return self.ellipse(cx, cy, r, r)

    def rect(self, x0, y0, x1, y1):
        return ((self.X >= x0) & (self.X < x1) & (self.Y >= y0) & (self.Y < y1)).astype(np.float64)

    def pil(self, draw_fn):
        """Rasterise PIL drawing calls into a mask.  draw_fn(draw, s) gets the
        scale s to turn design units into canvas coordinates."""
        img = Image.new("L", (self.w * self.ss, self.h * self.ss), 0)
        draw_fn(ImageDraw.Draw(img), self.ss if self.unit == 1 else self.ss * self.unit)
        return np.asarray(img, np.float64) / 255.0

    def thick_curve(self, pts, width):
        def fn(d, s):
            sp = [(x * s, y * s) for x, y in pts]
            d.line(sp, fill=255, width=int(round(width * s)), joint="curve")
            r = width * s / 2
            for x, y in (sp[0], sp[-1]):
                d.ellipse((x - r, y - r, x + r, y + r), fill=255)
        return self.pil(fn)

    # Paint -----------------------------------------------------------------
    def paint(self, mask, color, opacity=1.0):
        m = np.clip(mask * opacity, 0.0, 1.0)
        col = np.asarray(color, np.float64)
        if col.ndim == 1:
            col = col[None, None, :]
        self.rgb = self.rgb * (1 - m[..., None]) + col * m[..., None]
        self.alpha = self.alpha + m * (1 - self.alpha)

    def image(self, min_alpha=0):
        """Box-filter down to the final size (alpha-weighted colour) and return
        an 8-bit RGBA PIL image.  Pixels whose alpha ends up below min_alpha
        are cleared, so no nearly invisible fringe is left for code that treats
        any alpha above zero as solid."""
        ss = self.ss
        a = self.alpha.reshape(self.h, ss, self.w, ss).mean(axis=(1, 3))
        pm = (self.rgb * self.alpha[..., None]).reshape(self.h, ss, self.w, ss, 3).sum(axis=(1, 3))
        wsum = self.alpha.reshape(self.h, ss, self.w, ss).sum(axis=(1, 3))
        rgb = np.where(wsum[..., None] > 0, pm / np.maximum(wsum, 1e-9)[..., None], 0)
        a8 = np.round(a * 255).astype(np.int32)
        a8[a8 < min_alpha] = 0
        rgb8 = np.clip(np.round(rgb), 0, 255).astype(np.uint8)
        rgb8[a8 == 0] = 0
        out = np.dstack([rgb8, a8.astype(np.uint8)])
        return Image.fromarray(out, "RGBA")


def lerp(c0, c1, t):
    t = np.asarray(t, np.float64)[..., None]
    return np.asarray(c0, np.float64) * (1 - t) + np.asarray(c1, np.float64) * t


def ramp(stops, t):
    """Piecewise-linear colour ramp; stops is a list of (position, colour)."""
    t = np.clip(np.asarray(t, np.float64), stops[0][0], stops[-1][0])
    out = np.zeros(t.shape + (3,))
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        sel = (t >= p0) & (t <= p1)
        k = (t - p0) / max(p1 - p0, 1e-9)
        out[sel] = lerp(c0, c1, k)[sel]
    return out


def save(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Plain 8-bit RGBA, no ancillary chunks that would change between runs.
    img.convert("RGBA").save(path, optimize=True)


# ---------------------------------------------------------------------------
# The player's face
# ---------------------------------------------------------------------------
FACE_UNITS = 256      # the face is designed on a 256 x 256 square


def draw_face(c):
    """Paint the face onto c, in design units of a 256 x 256 square."""
    S = FACE_UNITS
    cx = cy = 128.0
    R = 124.0           # outer edge, leaving a small clear margin
    ring = 8.0          # outline thickness

    head = c.circle(cx, cy, R)
    c.paint(head, OUTLINE)

    # Ball shading: lit from the upper left, warm orange toward the lower right.
    inner = c.circle(cx, cy, R - ring)
    lx, ly = cx - 38, cy - 44
    d = np.hypot(c.X - lx, c.Y - ly) / (R * 1.55)
    shade = ramp([(0.0, FACE_LIGHT), (0.35, FACE_MID), (0.75, FACE_MID), (1.0, FACE_DARK)], d)
    c.paint(inner, shade)

    # Soft rim shadow just inside the outline makes it read as a ball.
    rim = np.clip((np.hypot(c.X - cx, c.Y - cy) - (R - ring - 14)) / 14, 0, 1) * inner
    c.paint(rim, (226, 120, 24), 0.45)

    # Rosy cheeks, feathered by stacking a few shrinking ellipses.
    for ex in (66, 190):
        for k, op in ((1.0, 0.18), (0.8, 0.22), (0.6, 0.28)):
            c.paint(c.ellipse(ex, 162, 24 * k, 15 * k), (250, 110, 110), op)

    # Glossy highlight on the forehead, under the brows.
    c.paint(c.ellipse(58, 58, 18, 8, angle=-0.8), (255, 255, 235), 0.8)
    c.paint(c.circle(80, 30, 4.5), (255, 255, 235), 0.8)

    # Eyebrows, raised in surprise.
    c.paint(c.thick_curve([(62, 62), (80, 50), (104, 52)], 9), OUTLINE)
    c.paint(c.thick_curve([(152, 52), (176, 50), (194, 62)], 9), OUTLINE)

    # Eyes: white, outlined, pupils glancing up and to the right where the
    # pipes come from.
    for ex in (92, 164):
        c.paint(c.ellipse(ex, 104, 27, 33), OUTLINE)
        c.paint(c.ellipse(ex, 104, 22, 28), (255, 255, 255))
        c.paint(c.ellipse(ex, 112, 22, 20) * c.ellipse(ex, 104, 22, 28), (222, 232, 245), 0.6)
        c.paint(c.circle(ex + 7, 98, 14), (30, 24, 40))
        c.paint(c.circle(ex + 2, 92, 5.5), (255, 255, 255))
        c.paint(c.circle(ex + 12, 105, 2.5), (255, 255, 255))

    # Big open grin: a D-shaped mouth with teeth and tongue.
    def mouth_poly(grow):
        pts = []
        for i in range(41):
            t = i / 40
            x = 74 + 108 * t
            y = 150 + 10 * (2 * t - 1) ** 2 - grow       # slightly smiling top lip
            pts.append((x - grow * (1 - 2 * t) * 0.6, y))
        for i in range(41):
            a = math.pi * i / 40
            x = 128 + (54 + grow) * math.cos(a)
            y = 158 + (48 + grow) * math.sin(a)
            pts.append((x, y))
        return pts

    def poly_mask(pts):
        return c.pil(lambda d, s: d.polygon([(x * s, y * s) for x, y in pts], fill=255))

    c.paint(poly_mask(mouth_poly(5)), OUTLINE)
    inside = poly_mask(mouth_poly(0))
    c.paint(inside, (120, 22, 40))
    c.paint(inside * c.rect(0, 0, S, 163), (255, 255, 250))          # teeth
    c.paint(inside * c.rect(0, 161, S, 164), (200, 190, 190), 0.6)   # teeth shadow
    c.paint(inside * c.ellipse(134, 204, 32, 22), (240, 96, 110))    # tongue
    c.paint(inside * c.ellipse(126, 198, 12, 6), (255, 150, 160), 0.7)
    c.paint(inside * c.rect(133, 185, 136, 215) * c.ellipse(134, 204, 32, 22), (200, 60, 80), 0.7)


def make_face():
    c = Canvas(FACE_UNITS, FACE_UNITS, ss=4)
    draw_face(c)
    # The game treats any alpha above 0 as solid, so drop the faintest rim.
    return c.image(min_alpha=32)


# ---------------------------------------------------------------------------
# Application icons: the same face, for the desktop's menus and windows
# ---------------------------------------------------------------------------
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
BOLD_ICON_MAX = 32      # at this size and below the bold drawing is used


def draw_face_bold(c, px):
    """The face redrawn for tiny icons, in the same 256-unit square: a thick
    outline, bigger eyes and pupils, a bigger grin, and nothing a few pixels
    cannot show (no cheeks, glints, gloss or tongue).  px is the size of one
    icon pixel in design units.  The shapes sit on the 16-pixel grid (16
    units a cell), so the smallest icon gets whole-pixel eyes and teeth;
    the outlines are whole icon pixels at every size."""
    cx = cy = 128.0
    R = 126.0
    c.paint(c.circle(cx, cy, R), OUTLINE)
    inner = c.circle(cx, cy, R - px)
    d = np.hypot(c.X - (cx - 38), c.Y - (cy - 44)) / (R * 1.55)
    c.paint(inner, ramp([(0.0, FACE_LIGHT), (0.35, FACE_MID), (0.75, FACE_MID), (1.0, FACE_DARK)], d))

    if px <= 8:                   # room for brows from 32 pixels up
        c.paint(c.thick_curve([(60, 56), (80, 42), (104, 44)], px), OUTLINE)
        c.paint(c.thick_curve([(152, 44), (176, 42), (196, 56)], px), OUTLINE)

    # Eyes three cells wide and four high, pupils in their upper right.
    for ex in (88, 168):
        if px < 16:
            c.paint(c.ellipse(ex, 96, 24 + px, 32 + px), OUTLINE)
            c.paint(c.ellipse(ex, 96, 24, 32), (255, 255, 255))
            c.paint(c.circle(ex + 8, 88, 16), (30, 24, 40))
        else:
            # Whole pixels at 16: a round pupil there would be a grey blur.
            c.paint(c.ellipse(ex, 96, 24, 32), (255, 255, 255))
            c.paint(c.rect(ex - 8, 64, ex + 24, 96), (30, 24, 40))

    # The grin: a half disc under a straight upper lip, one row of teeth.
    def mouth_mask(grow):
        def fn(d, s):
            pts = [((64 - grow) * s, (144 - grow) * s), ((192 + grow) * s, (144 - grow) * s)]
            for i in range(1, 40):
                a = math.pi * i / 40
                pts.append(((128 + (64 + grow) * math.cos(a)) * s, (144 + (64 + grow) * math.sin(a)) * s))
            d.polygon(pts, fill=255)
        return c.pil(fn)

    c.paint(mouth_mask(px), OUTLINE)
    inside = mouth_mask(0)
    c.paint(inside, (120, 22, 40))
    c.paint(inside * c.rect(0, 0, 256, 160), (255, 255, 250))      # teeth


def make_icon(size):
    """One square RGBA icon of size x size pixels on a clear background.
    Every size is drawn afresh rather than scaled down from a big one, so
    edges stay sharp; the supersampling grows as the icon shrinks, to keep
    about 1024 subsamples across."""
    ss = max(2, -(-1024 // size))
    c = Canvas(size, size, ss=ss, unit=size / FACE_UNITS)
    if size <= BOLD_ICON_MAX:
        draw_face_bold(c, FACE_UNITS / size)
    else:
        draw_face(c)
    return c.image()


def make_icons(root):
    d = os.path.join(root, "data", "icons")
    for size in ICON_SIZES:
        save(make_icon(size), os.path.join(d, "bonkhead-%d.png" % size))


# ---------------------------------------------------------------------------
# Pipes
# ---------------------------------------------------------------------------
def pipe_profile(n):
    """Horizontal shading of a round pipe across n columns, lit from the left."""
    t = (np.arange(n) + 0.5) / n
    return ramp([(0.0, PIPE_BASE), (0.12, PIPE_LIGHT), (0.22, PIPE_SHINE), (0.30, PIPE_LIGHT),
                 (0.55, PIPE_BASE), (0.85, PIPE_SHADOW), (1.0, (140, 30, 40))], t)


def make_pipe_top(w=104, h=40):
    img = np.zeros((h, w, 4), np.uint8)
    prof = pipe_profile(w)
    img[:, :, :3] = np.round(prof[None, :, :]).astype(np.uint8)
    img[:, :, 3] = 255
    o = 3
    # A lighter band along the rim and a shadow where the cap meets the shaft.
    img[o:o + 3, :, :3] = np.clip(prof[None] * 1.12 + 12, 0, 255).astype(np.uint8)
    img[h - o - 4:h - o, :, :3] = np.round(prof[None] * 0.78).astype(np.uint8)
    img[:o, :, :3] = PIPE_OUTLINE
    img[h - o:, :, :3] = PIPE_OUTLINE
    img[:, :o, :3] = PIPE_OUTLINE
    img[:, w - o:, :3] = PIPE_OUTLINE
    return Image.fromarray(img, "RGBA")


def make_pipe_body(w=96, h=8):
    img = np.zeros((h, w, 4), np.uint8)
    img[:, :, :3] = np.round(pipe_profile(w)[None]).astype(np.uint8)
    img[:, :, 3] = 255
    o = 3
    img[:, :o, :3] = PIPE_OUTLINE
    img[:, w - o:, :3] = PIPE_OUTLINE
    return Image.fromarray(img, "RGBA")


# ---------------------------------------------------------------------------
# Ground tile
# ---------------------------------------------------------------------------
def make_ground(w=64, h=18):
    """The grass edge of the ground, and nothing of the soil under it.

    The game tints the tile with the night sky but not the plain fill below
    it, so any soil drawn here would turn a dark blue-grey band over the
    light fill at night.  Below the grass the tile is clear and the fill,
    drawn behind the tiles, shows through: one soil colour by day and by
    night.  Everything that varies along x has a period dividing 64, so the
    tile repeats without a seam; the last rows are wholly clear."""
    ss = 4
    c = Canvas(w, h, ss)
    X, Y = c.X, c.Y
    # Grass with a wavy lower edge (period 32) and a darker lip under it.
    edge = 12 + 2.2 * np.sin(2 * math.pi * X / 32) + 1.0 * np.sin(2 * math.pi * X / 16 + 1.0)
    c.paint((Y < edge + 2.5).astype(np.float64), (52, 122, 44))
    grass = ramp([(0.0, (150, 226, 92)), (0.25, (104, 196, 66)), (1.0, (78, 170, 52))], Y / 14)
    c.paint((Y < edge).astype(np.float64), grass)
    # Diagonal stripes of a slightly lighter green (period 16 along x).
    stripe = ((X + Y) % 16) < 6
    c.paint((stripe & (Y < edge) & (Y > 2.5)).astype(np.float64), (130, 214, 80), 0.55)
    # Bright top line so the ground line reads against the bushes.
    c.paint((Y < 2).astype(np.float64), (178, 240, 116))
    return c.image()


# ---------------------------------------------------------------------------
# Clouds
# ---------------------------------------------------------------------------
CLOUD_SHAPES = [
    # (cx, cy, r) puffs inside a 128 x 128 square
    [(30, 72, 18), (52, 58, 24), (78, 54, 26), (100, 70, 18), (64, 76, 20), (42, 80, 14), (88, 80, 14)],
    [(26, 70, 14), (44, 62, 20), (66, 66, 16), (84, 58, 22), (104, 70, 14), (60, 78, 14), (92, 78, 12)],
    [(36, 66, 20), (62, 50, 28), (88, 60, 22), (54, 76, 16), (80, 78, 16), (104, 74, 12)],
]


def make_clouds(W=128):
    sheet = Image.new("RGBA", (W, 3 * W), (0, 0, 0, 0))
    for i, puffs in enumerate(CLOUD_SHAPES):
        c = Canvas(W, W, ss=4)
        body = np.zeros_like(c.X)
        for (x, y, r) in puffs:
            body = np.maximum(body, c.circle(x, y, r))
        bottom = max(y + r for (x, y, r) in puffs) - 6
        # A flat belly under the puffs, so no notch shows between them.
        left = min(x - r * 0.6 for (x, y, r) in puffs)
        right = max(x + r * 0.6 for (x, y, r) in puffs)
        body = np.maximum(body, c.ellipse((left + right) / 2, bottom - 9, (right - left) / 2, 12))
        body = body * (c.Y < bottom)
        # A pale blue rim so the cloud still has a shape when drawn faint.
        grown = np.zeros_like(body)
        for (x, y, r) in puffs:
            grown = np.maximum(grown, c.circle(x, y, r + 2.5))
        grown = np.maximum(grown, c.ellipse((left + right) / 2, bottom - 9, (right - left) / 2 + 2.5, 14.5))
        grown = grown * (c.Y < bottom + 2.5)
        c.paint(grown, (196, 214, 240))
        top = min(y - r for (x, y, r) in puffs)
        t = (c.Y - top) / (bottom - top)
        c.paint(body, ramp([(0.0, (255, 255, 255)), (0.55, (250, 252, 255)), (1.0, (220, 230, 248))], t))
        # Soft light on the upper side of each puff, fading out smoothly.
        for (x, y, r) in puffs:
            d = np.hypot(c.X - (x - r * 0.25), c.Y - (y - r * 0.35)) / (r * 0.7)
            c.paint(np.clip(1 - d, 0, 1) * body, (255, 255, 255), 0.8)
        sheet.paste(c.image(min_alpha=8), (0, i * W))
    return sheet


# ---------------------------------------------------------------------------
# Skyline
# ---------------------------------------------------------------------------
DAY_WALLS = [(238, 206, 180), (204, 196, 236), (178, 218, 212), (240, 190, 206), (214, 222, 240)]
BUILDING_OUTLINE_DAY = (104, 108, 150)
WINDOW_DAY = (122, 150, 200)
WINDOW_DAY_SHINE = (200, 220, 250)
NIGHT_WALLS = [(34, 38, 76), (40, 34, 72), (28, 44, 74), (44, 40, 82), (32, 36, 66)]
BUILDING_OUTLINE_NIGHT = (16, 18, 40)
WINDOW_LIT = (255, 218, 110)
WINDOW_DARK = (52, 60, 104)

# Each sprite: list of (x, width, height, roof).  Every sprite leaves one
# clear column at both sides, the same as the gaps inside, so any two sprites
# side by side look like one skyline.
SKYLINES = [
    [(1, 30, 50, "flat"), (33, 22, 38, "gable"), (57, 36, 60, "antenna"), (95, 32, 44, "step")],
    [(1, 26, 42, "step"), (29, 34, 58, "flat"), (65, 24, 36, "dome"), (91, 36, 52, "antenna")],
    [(1, 36, 56, "antenna"), (39, 28, 40, "gable"), (69, 22, 48, "flat"), (93, 34, 34, "step")],
]


def draw_skyline(night):
    img = np.zeros((192, 128, 4), np.uint8)
    rng = np.random.RandomState(1234)
    for s, row in enumerate(SKYLINES):
        oy = 64 * s
        for b, (x0, bw, bh, roof) in enumerate(row):
            wall = (NIGHT_WALLS if night else DAY_WALLS)[(s * 4 + b * 3) % 5]
            line = BUILDING_OUTLINE_NIGHT if night else BUILDING_OUTLINE_DAY
            top = 64 - bh
            sub = np.zeros((64, 128), bool)
            sub[top:, x0:x0 + bw] = True
            if roof == "gable":
                for k in range(bw // 2 + 1):
                    sub[max(top - k // 2, 0):top, x0 + k] = True
                    sub[max(top - k // 2, 0):top, x0 + bw - 1 - k] = True
            elif roof == "dome":
                cxd, r = x0 + bw / 2 - 0.5, bw / 2 - 3
                for xx in range(x0, x0 + bw):
                    dx = xx - cxd
                    if abs(dx) <= r:
                        hgt = int(round(math.sqrt(r * r - dx * dx) * 0.8))
                        sub[top - hgt:top, xx] = True
            elif roof == "step":
                sub[top - 4:top, x0 + 4:x0 + bw - 4] = True
            elif roof == "antenna":
                ax = x0 + bw // 2
                sub[max(top - 9, 1):top, ax] = True      # keep row 0 clear
                sub[top - 3:top, ax - 3:ax + 4] = True
            # Outline = mask minus its erosion (4-neighbour).
            er = sub.copy()
            er[1:, :] &= sub[:-1, :]
            er[:-1, :] &= sub[1:, :]
            er[:, 1:] &= sub[:, :-1]
            er[:, :-1] &= sub[:, 1:]
            er[63, :] = sub[63, :] & er[62, :] | sub[63, :]  # no outline along the ground
            er[63, :] = sub[63, :]
            region = img[oy:oy + 64]
            region[sub, :3] = line
            region[er, :3] = wall
            region[sub, 3] = 255
            # Shade the right quarter a touch for some depth.
            shade_cols = slice(x0 + bw - bw // 4, x0 + bw - 1)
            part = region[:, shade_cols]
            inner = er[:, shade_cols]
            part[inner, :3] = (part[inner, :3].astype(np.float64) * 0.88).astype(np.uint8)
            # Windows: 3 x 4 cells on a grid, starting below the roof.
            for wy in range(top + 4, 62, 7):
                for wx in range(x0 + 3, x0 + bw - 5, 6):
                    lit = rng.rand() < 0.55
                    if night:
                        col = WINDOW_LIT if lit else WINDOW_DARK
                        region[wy:wy + 4, wx:wx + 3, :3] = col
                        if lit:
                            region[wy, wx:wx + 3, :3] = (255, 240, 190)
                    else:
                        region[wy:wy + 4, wx:wx + 3, :3] = WINDOW_DAY
                        region[wy, wx, :3] = WINDOW_DAY_SHINE
                        region[wy + 1, wx, :3] = WINDOW_DAY_SHINE
            # A door on some buildings (only partly visible behind bushes).
            if bw >= 28:
                dx = x0 + bw // 2 - 3
                region[55:63, dx:dx + 6, :3] = line
                region[56:63, dx + 1:dx + 5, :3] = WINDOW_LIT if night else (170, 120, 100)
    return Image.fromarray(img, "RGBA")


# ---------------------------------------------------------------------------
# Bushes
# ---------------------------------------------------------------------------
BUSH_DAY = dict(outline=(30, 92, 44), dark=(52, 140, 62), mid=(80, 176, 70), light=(132, 212, 96),
                flower=[(255, 120, 160), (255, 240, 120), (255, 255, 255)])
BUSH_NIGHT = dict(outline=(10, 30, 40), dark=(20, 56, 62), mid=(30, 78, 76), light=(48, 106, 96),
                  flower=[(150, 110, 170), (170, 170, 140), (150, 160, 190)])

# The same half puff sits on both sides of every sprite, so the left edge of
# one sprite always continues the right edge of any other.
EDGE_PUFF = (0.0, 38.0, 20.0)
BUSH_PUFFS = [
    [(26, 36, 18), (52, 28, 22), (80, 34, 20), (104, 38, 16)],
    [(30, 30, 22), (62, 38, 18), (88, 26, 22), (108, 40, 14)],
    [(24, 40, 16), (46, 32, 20), (72, 27, 22), (100, 34, 20)],
]


def make_bushes(pal, seed):
    sheet = np.zeros((192, 128, 4), np.uint8)
    for s, puffs in enumerate(BUSH_PUFFS):
        c = Canvas(128, 64, ss=4)
        ex, ey, er = EDGE_PUFF
        base = c.rect(-1, 44, 129, 65)

        def puff(x, y, r):
            # Cel-shaded ball lit from the upper left, with a dark outline ring.
            m = c.circle(x, y, r)
            c.paint(m, pal["outline"])
            inner = c.circle(x, y, r - 1.6)
            nx, ny = (c.X - x) / r, (c.Y - y) / r
            lum = -0.55 * nx - 0.8 * ny
            col = np.where((lum > 0.35)[..., None], np.asarray(pal["light"], float),
                           np.where((lum > -0.25)[..., None], np.asarray(pal["mid"], float),
                                    np.asarray(pal["dark"], float)))
            c.paint(inner, col)

        c.paint(base, pal["dark"])
        c.paint(c.rect(-1, 44, 129, 45.6), pal["outline"])
        for x in (ex, ex + 128):
            puff(x, ey, er)
        for (x, y, r) in puffs:
            puff(x, y, r)
        # Bottom fills to the ground line so the row has no holes at its foot.
        c.paint(c.rect(-1, 58, 129, 65), pal["dark"])
        img = np.asarray(c.image(min_alpha=40)).copy()
        img[img[:, :, 3] > 0, 3] = np.maximum(img[img[:, :, 3] > 0, 3], 0)
        # A few little blossoms, away from the sprite edges.
        rng = np.random.RandomState(seed + s)
        for _ in range(5):
            fx, fy = rng.randint(14, 114), rng.randint(22, 52)
            if img[fy - 1:fy + 2, fx - 1:fx + 2, 3].min() == 255:
                col = pal["flower"][rng.randint(len(pal["flower"]))]
                for ddx, ddy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
                    img[fy + ddy, fx + ddx, :3] = col
                img[fy, fx, :3] = (255, 200, 60) if pal is BUSH_DAY else (140, 120, 70)
        sheet[64 * s:64 * s + 64] = img
    return Image.fromarray(sheet, "RGBA")


# ---------------------------------------------------------------------------
# Gamepad "A" button
# ---------------------------------------------------------------------------
def make_abutton(font_path, size=50):
    """The button sits in the six-blank gap of the 64-point prompt
    "Press      to start", with its left edge two fifths along the text.  In
    our font that gap ends 51 pixels to the right of that point, so the button
    is 50 pixels across: any wider and the "t" of "to" would cut into it."""
    c = Canvas(size, size, ss=4)
    m = size / 2
    c.paint(c.circle(m, m, m - 1), (20, 56, 30))
    c.paint(c.circle(m, m + 1.5, m - 4), (34, 120, 52))
    t = (c.Y - 4) / (size - 8)
    c.paint(c.circle(m, m - 1, m - 5.5), ramp([(0, (140, 228, 130)), (0.5, (72, 190, 84)), (1, (46, 150, 64))], t))
    c.paint(c.ellipse(m - 8, m - 13, 11, 6, angle=-0.4), (230, 255, 230), 0.55)
    img = c.image(min_alpha=16)
    # The letter, drawn with the game's own font.
    big = Image.new("L", (size * 4, size * 4), 0)
    d = ImageDraw.Draw(big)
    font = ImageFont.truetype(font_path, int(size * 0.6) * 4)
    bbox = d.textbbox((0, 0), "A", font=font)
    tx = (size * 4 - (bbox[2] - bbox[0])) / 2 - bbox[0]
    ty = (size * 4 - (bbox[3] - bbox[1])) / 2 - bbox[1] - 4
    shadow = Image.new("L", big.size, 0)
    ImageDraw.Draw(shadow).text((tx + 6, ty + 8), "A", font=font, fill=255)
    d.text((tx, ty), "A", font=font, fill=255)
    shadow = shadow.resize((size, size), Image.BOX)
    big = big.resize((size, size), Image.BOX)
    arr = np.asarray(img).astype(np.float64)
    for mask, col in ((shadow, (24, 90, 40)), (big, (255, 255, 255))):
        k = np.asarray(mask, np.float64)[..., None] / 255.0 * (arr[:, :, 3:4] > 0)
        arr[:, :, :3] = arr[:, :, :3] * (1 - k) + np.asarray(col) * k
    return Image.fromarray(np.round(arr).astype(np.uint8), "RGBA")


# ---------------------------------------------------------------------------
# Medals for the game-over panel
# ---------------------------------------------------------------------------
MEDAL_W, MEDAL_H = 96, 128

# Each metal: (outline, dark, mid, light, shine).  Silver is a neutral grey,
# platinum a paler, cooler white with a blue cast, so the two never read as
# one another on the dark panel.
MEDAL_METALS = {
    "bronze": ((72, 34, 14), (150, 82, 36), (205, 127, 62), (238, 176, 118), (255, 226, 190)),
    "silver": ((52, 56, 68), (128, 134, 148), (182, 188, 200), (222, 226, 234), (255, 255, 255)),
    "gold": ((84, 46, 8), (196, 128, 18), (250, 190, 40), (255, 226, 120), (255, 250, 214)),
    "platinum": ((36, 62, 84), (150, 190, 212), (204, 234, 246), (236, 250, 255), (255, 255, 255)),
}
# The ribbon's two colours, the same for every medal.
RIBBON = ((36, 72, 150), (68, 120, 214), (230, 70, 76))


def star_points(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(2 * n):
        a = -math.pi / 2 + math.pi * i / n
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def make_medal(metal):
    """A round medal on a V of ribbon, 96 x 128: the ribbon's two straps
    come down from the top edge and meet behind the disc, whose rim, face
    and raised star are shaded like the face, lit from the upper left."""
    outline, dark, mid, light, shine = MEDAL_METALS[metal]
    c = Canvas(MEDAL_W, MEDAL_H, ss=4)

    def poly(pts):
        return c.pil(lambda d, s: d.polygon([(x * s, y * s) for x, y in pts], fill=255))

    # Ribbon: two straps, each with a dark edge and a red middle stripe.
    edge, base, stripe = RIBBON
    for sign in (-1, 1):
        x0 = 48 + sign * 34
        strap = [(x0 - 13, 0), (x0 + 13, 0), (48 + sign * 6 + 10, 74), (48 + sign * 6 - 10, 74)]
        c.paint(poly(strap), edge)
        inner = [(x0 - 10, 0), (x0 + 10, 0), (48 + sign * 6 + 7, 74), (48 + sign * 6 - 7, 74)]
        c.paint(poly(inner), base)
        mid_strip = [(x0 - 3.5, 0), (x0 + 3.5, 0), (48 + sign * 6 + 2.5, 74), (48 + sign * 6 - 2.5, 74)]
        c.paint(poly(mid_strip), stripe)

    cx, cy, R = 48.0, 82.0, 44.0
    c.paint(c.circle(cx, cy, R), outline)
    lit = np.hypot(c.X - (cx - 16), c.Y - (cy - 18)) / (R * 1.7)
    c.paint(c.circle(cx, cy, R - 3), ramp([(0.0, shine), (0.3, light), (0.65, mid), (1.0, dark)], lit))
    # The face sunk inside the rim: shaded the other way round.
    c.paint(c.circle(cx, cy, R - 10), outline, 0.55)
    face = c.circle(cx, cy, R - 11.5)
    sunk = np.hypot(c.X - (cx + 12), c.Y - (cy + 14)) / (R * 1.5)
    c.paint(face, ramp([(0.0, light), (0.45, mid), (1.0, dark)], sunk))

    # The raised star, with a shadow to its lower right.
    c.paint(poly(star_points(cx + 1.5, cy + 2, 23, 10)), outline, 0.5)
    c.paint(poly(star_points(cx, cy, 23, 10)), outline)
    c.paint(poly(star_points(cx, cy, 20, 8.2)), ramp([(0.0, shine), (0.5, light), (1.0, mid)], lit))

    # A glint on the rim's upper left.
    c.paint(c.ellipse(cx - 24, cy - 26, 8, 3.5, angle=-0.75), (255, 255, 255), 0.75)
    return c.image(min_alpha=16)


MEDALS = ("bronze", "silver", "gold", "platinum")


def make_all(root, font_path):
    gfx = os.path.join(root, "data", "gfx")
    save(make_face(), os.path.join(gfx, "face1.png"))
    save(make_pipe_top(), os.path.join(gfx, "pipe-top.png"))
    save(make_pipe_body(), os.path.join(gfx, "pipe-body.png"))
    save(make_ground(), os.path.join(gfx, "ground1.png"))
    save(make_clouds(), os.path.join(gfx, "clouds.png"))
    save(draw_skyline(night=False), os.path.join(gfx, "buildings-day.png"))
    save(draw_skyline(night=True), os.path.join(gfx, "buildings-night.png"))
    save(make_bushes(BUSH_DAY, 40), os.path.join(gfx, "bushes-day.png"))
    save(make_bushes(BUSH_NIGHT, 40), os.path.join(gfx, "bushes-night.png"))
    save(make_abutton(font_path), os.path.join(gfx, "abutton.png"))
    for metal in MEDALS:
        save(make_medal(metal), os.path.join(gfx, "medal-%s.png" % metal))
    make_icons(root)
