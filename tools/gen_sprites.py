#!/usr/bin/env python3
"""Generates every sprite of the game as SVG under assets/sprites/.

Python 3 standard library only. The output is deterministic: the same version of this
script always writes byte-identical files.

The SVG written here sticks to what the game's rasteriser understands: path, rect,
circle, ellipse, polygon, line, fills, strokes, opacities, transforms and linear/radial
gradients declared in <defs>. No text, filters, <use>, clip paths or masks; shadows are
offset translucent shapes and soft edges are gradients.

Usage: python3 tools/gen_sprites.py [output_dir]   (default: assets/sprites next to tools/)
"""

import math
import os
import sys

# ---------------------------------------------------------------- palette (ART.md)
SKY_TOP = "#4FA3E0"
SKY_BOTTOM = "#BFE6FF"
SUN_GLOW = "#FFE9A8"
FAR_HILLS = "#8CC7A1"
MID_HILLS = "#5FAE6E"
NEAR_GROUND = "#3E8E4F"
GRASS = "#2F7440"
CLOUD = "#FFFFFF"
CLOUD_ALPHA = 0.85
CLOUD_SHADE = "#DCEBF7"
BODY = "#FFCF4A"
BELLY = "#FFE9A8"
BEAK = "#FF8A3D"
EYE_WHITE = "#FFFFFF"
INK = "#3A2A1E"  # pupil and outline of friendly things
OBST_BODY = "#4B2E83"
OBST_SPIKE = "#2B1A4F"
OBST_CORE = "#FF3D57"
STORM = "#4A5466"
BOLT = "#FFE14D"
VINE = "#2E3B2A"
THORN = "#B0413E"
PANEL = "#FFFFFF"
PANEL_ALPHA = 0.92
# The boxes of questions and screens that lie over a dimmed game (the dialog cards and the panel) are
# opaque, so that the buttons under the shade never show through them.
MODAL_PANEL_ALPHA = None
PANEL_BORDER = "#2F4A6D"
PRIMARY = "#FF7A45"
PRIMARY_PRESSED = "#E0602E"
SECONDARY = "#3C8DDB"
TEXT_DARK = "#1E2B3C"
TEXT_LIGHT = "#FFFFFF"
SHADOW = "#000000"
SHADOW_ALPHA = 0.25
# tier gradients, reused for bright accents
TIER_GOOD = ("#D4FF5A", "#4CC417")
TIER_AWESOME = ("#7CF7FF", "#00A8D6")
TIER_SPLENDID = ("#F3A6FF", "#A02BE0")
TIER_PERFECT = ("#FFE07A", "#FF7A00")
TIER_CHAMPION = ("#FFF59D", "#FF1F4B")

OUTLINE_FRACTION = 0.03  # outline width as a fraction of the sprite's height
CORNER_FRACTION = 0.18  # interface corner radius as a fraction of the control's height
SHADOW_FRACTION = 0.04  # interface drop shadow offset as a fraction of the control's height


# ---------------------------------------------------------------- SVG helpers
def num(v):
    """Formats a number compactly and deterministically."""
    s = "%.2f" % v
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    if s in ("-0", ""):
        s = "0"
    return s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = num(v)
        out.append('%s="%s"' % (k, v))
    return " ".join(out)


class Svg:
    def __init__(self, w, h, crisp=False, view=None):
        self.w = w
        self.h = h
        self.view = view or (0, 0, w, h)
        self.crisp = crisp
        self.defs = []
        self.body = []
        self.ids = 0

    def add(self, s):
        self.body.append(s)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """Linear gradient; stops are (offset, colour, opacity). Returns url(#id)."""
        self.ids += 1
        gid = "g%d" % self.ids
        if user:
            coords = [num(v) for v in (x1, y1, x2, y2)]
            units = ' gradientUnits="userSpaceOnUse"'
        else:
            # bounding-box fractions are written as percentages: the rasteriser reads plain
            # numbers as user units even in bounding-box mode
            coords = [num(v * 100) + "%" for v in (x1, y1, x2, y2)]
            units = ""
        s = ['<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>' % tuple([gid] + coords + [units])]
        for off, col, op in stops:
            s.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (num(off), col, num(op)))
        s.append("</linearGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    def radial(self, stops, cx, cy, r, user=True):
        self.ids += 1
        gid = "g%d" % self.ids
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        s = ['<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s"%s>'
             % (gid, num(cx), num(cy), num(r), num(cx), num(cy), units)]
        for off, col, op in stops:
            s.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (num(off), col, num(op)))
        s.append("</radialGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    def path(self, d, **kw):
        self.add("<path %s/>" % attrs(d=d, **kw))

    def circle(self, cx, cy, r, **kw):
        self.add("<circle %s/>" % attrs(cx=float(cx), cy=float(cy), r=float(r), **kw))

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.add("<ellipse %s/>" % attrs(cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), **kw))

    def rect(self, x, y, w, h, **kw):
        self.add("<rect %s/>" % attrs(x=float(x), y=float(y), width=float(w), height=float(h), **kw))

    def open_group(self, **kw):
        self.add("<g %s>" % attrs(**kw))

    def close_group(self):
        self.add("</g>")

    def text(self):
        root = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s"'
                % (num(self.w), num(self.h), " ".join(num(v) for v in self.view)))
        if self.crisp:
            root += ' shape-rendering="crispEdges"'
        out = [root + ">"]
        if self.defs:
            out.append("<defs>")
            out.extend(self.defs)
            out.append("</defs>")
        out.extend(self.body)
        out.append("</svg>")
        return "\n".join(out) + "\n"


def circle_d(cx, cy, r):
    """A circle as a closed path; several in one path with nonzero fill make a union."""
    return "M%s %sA%s %s 0 1 1 %s %sA%s %s 0 1 1 %s %sZ" % (  # clockwise, like rrect_d
        num(cx - r), num(cy), num(r), num(r), num(cx + r), num(cy),
        num(r), num(r), num(cx - r), num(cy))


def rrect_d(x, y, w, h, r, reverse=False):
    """A rounded rectangle as a closed path (clockwise unless reverse)."""
    r = min(r, w / 2, h / 2)
    if not reverse:
        return ("M%s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sH%sA%s %s 0 0 1 %s %sV%s"
                "A%s %s 0 0 1 %s %sZ") % (
            num(x + r), num(y), num(x + w - r), num(r), num(r), num(x + w), num(y + r),
            num(y + h - r), num(r), num(r), num(x + w - r), num(y + h),
            num(x + r), num(r), num(r), num(x), num(y + h - r),
            num(y + r), num(r), num(r), num(x + r), num(y))
    return ("M%s %sH%sA%s %s 0 0 0 %s %sV%sA%s %s 0 0 0 %s %sH%sA%s %s 0 0 0 %s %sV%s"
            "A%s %s 0 0 0 %s %sZ") % (
        num(x + w - r), num(y), num(x + r), num(r), num(r), num(x), num(y + r),
        num(y + h - r), num(r), num(r), num(x + r), num(y + h),
        num(x + w - r), num(r), num(r), num(x + w), num(y + h - r),
        num(y + r), num(r), num(r), num(x + w - r), num(y))


def poly_d(points, close=True):
    d = "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in points)
    return d + ("Z" if close else "")


def star_points(cx, cy, r_out, r_in, n, rot=-90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def soft_shadow(svg, x, y, w, h, r, body_h):
    """Soft drop shadow 4 % of the control's height below a rounded rect, #000 at 25 %.

    Drawn as a few expanding translucent rings that add up to 25 % in the core; the part
    under the control itself is cut out (even-odd) so translucent controls stay clean."""
    off = SHADOW_FRACTION * body_h
    hole = rrect_d(x, y, w, h, r, reverse=True)
    layers = [(0.0, 0.16), (0.6, 0.06), (1.2, 0.03)]
    for grow, alpha in layers:
        g = grow * off / 2.0
        d = rrect_d(x - g, y + off - g, w + 2 * g, h + 2 * g, r + g) + hole
        svg.path(d, fill=SHADOW, fill_opacity=alpha, fill_rule="evenodd")


# ---------------------------------------------------------------- backgrounds
BG_W, BG_H = 2048, 1024  # 2:1, painted to cover the full visible height, tiled along x
BG_PX_PER_UNIT = 64  # the stage shows the 1024 rows as its 16 units of height

# Where the stage and the menu place each layer's full canvas: the height of its centre in world units. A layer
# hides the rows of the layers behind it that lie below its lowest crest, since it is opaque from
# there down; only the rows that are painted and not hidden are written out (see band()).
BG_LAYER_Y = {"bg_sky": 0.0, "bg_clouds": 1.0, "bg_far_hills": -0.6, "bg_mid_hills": -1.1,
              "bg_near_ground": -1.4}
BG_MARGIN = 8  # rows kept past every edge of a band, beyond anti-aliasing and texture filtering

FAR_TERMS = [(46, 2, 0.3), (24, 5, 1.9), (10, 11, 0.7)]
MID_TERMS = [(52, 3, 2.2), (26, 7, 0.4), (9, 13, 1.3)]
NEAR_TERMS = [(20, 2, 0.9), (12, 5, 2.6), (5, 9, 0.2)]
FAR_BASE, MID_BASE, NEAR_BASE = BG_H * 0.50, BG_H * 0.64, BG_H * 0.80
BUSH_RISE = 30  # how far a bush stands above the crest it sits on
TUFT_RISE = 26  # the tallest grass tuft above the ground line
CLOUDS = [(180, 170, 95), (720, 330, 70), (1180, 140, 120), (1640, 400, 80),
          (1960, 250, 100), (430, 560, 55), (1420, 610, 50)]
CLOUD_BLOBS = [(-1.00, 0.18, 0.42), (-0.52, -0.12, 0.56), (0.05, -0.30, 0.70),
               (0.62, -0.08, 0.55), (1.05, 0.20, 0.38), (0.00, 0.22, 0.55)]


def profile_range(base, terms):
    """(highest, lowest) row of a crest line, from the same samples that draw it."""
    ys = [y for _, y in periodic_profile(base, terms)]
    return min(ys), max(ys)


def rows_in(layer, row, behind):
    """A row of `layer`'s canvas as a row of the canvas of `behind`."""
    return row + (BG_LAYER_Y[behind] - BG_LAYER_Y[layer]) * BG_PX_PER_UNIT


def painted_band(layer):
    """(first row, end row) that the layer paints on its canvas."""
    if layer == "bg_sky":
        return 0, BG_H
    if layer == "bg_clouds":
        top = min(cy + (by - br) * sc for _, cy, sc in CLOUDS for _, by, br in CLOUD_BLOBS)
        bottom = max(cy + (by + br) * sc for _, cy, sc in CLOUDS for _, by, br in CLOUD_BLOBS)
        return top, bottom
    if layer == "bg_far_hills":
        return profile_range(FAR_BASE, FAR_TERMS)[0], BG_H
    if layer == "bg_mid_hills":
        return profile_range(MID_BASE, MID_TERMS)[0] - BUSH_RISE, BG_H
    return profile_range(NEAR_BASE, NEAR_TERMS)[0] - TUFT_RISE, BG_H


# The opaque layer right in front of each one, and the crest below which it is solid.
BG_COVER = {"bg_sky": ("bg_far_hills", FAR_BASE, FAR_TERMS),
            "bg_far_hills": ("bg_mid_hills", MID_BASE, MID_TERMS),
            "bg_mid_hills": ("bg_near_ground", NEAR_BASE, NEAR_TERMS)}


def band(layer):
    """(first row, row count) of the layer's canvas that is written out: the painted rows, less those
    hidden by the opaque layer in front, widened by BG_MARGIN and kept to whole rows."""
    top, bottom = painted_band(layer)
    if layer in BG_COVER:
        front, base, terms = BG_COVER[layer]
        bottom = min(bottom, rows_in(front, profile_range(base, terms)[1], layer))
    first = max(0, int(math.floor(top)) - BG_MARGIN)
    end = min(BG_H, int(math.ceil(bottom)) + BG_MARGIN)
    return first, end - first


def bg_canvas(layer):
    first, rows = band(layer)
    return Svg(BG_W, rows, view=(0, first, BG_W, rows))


def band_centre_y(layer):
    """Where the stage puts the cropped picture's centre so that it stands where the full one would."""
    first, rows = band(layer)
    return BG_LAYER_Y[layer] + (BG_H / 2.0 - (first + rows / 2.0)) / BG_PX_PER_UNIT


def periodic_profile(base, terms, w=BG_W, step=16):
    """Samples y(x) = base + sum(a*sin(2*pi*k*x/w + phase)) over [-step, w + step].

    Periodic in w, so the left and right edges match; it runs one step past either edge so
    a rendering rounded up to whole pixels has no empty column."""
    pts = []
    for i in range(-step, w + 2 * step, step):
        x = i
        y = base
        for amp, k, phase in terms:
            y += amp * math.sin(2 * math.pi * k * x / w + phase)
        pts.append((x, y))
    return pts


def hill_d(profile, bottom=BG_H + 8):
    pts = [(profile[0][0], bottom)] + profile + [(profile[-1][0], bottom)]
    return poly_d(pts)


def ridge_d(profile):
    return poly_d(profile, close=False)


def bg_sky():
    s = bg_canvas("bg_sky")
    grad = s.linear([(0, SKY_TOP, 1), (0.62, "#8CCBF2", 1), (1, SKY_BOTTOM, 1)])
    s.rect(-8, -8, BG_W + 16, BG_H + 16, fill=grad)
    # the sun glow sits in the middle and fades to nothing well before either edge, so the
    # left and right edges are the plain gradient and match exactly
    glow = s.radial([(0, SUN_GLOW, 0.9), (0.35, SUN_GLOW, 0.55), (1, SUN_GLOW, 0)],
                    BG_W / 2, BG_H * 0.72, BG_H * 0.62)
    s.rect(0, 0, BG_W, BG_H, fill=glow)
    sun = s.radial([(0, "#FFFFFF", 1), (0.55, "#FFF6D6", 1), (1, SUN_GLOW, 1)],
                   BG_W / 2, BG_H * 0.72, 70)
    s.circle(BG_W / 2, BG_H * 0.72, 70, fill=sun)
    return s


def cloud_shape(cx, cy, scale):
    """Union of circles in one path: a puffy cloud with a flat-ish bottom."""
    d = ""
    for bx, by, br in CLOUD_BLOBS:
        d += circle_d(cx + bx * scale, cy + by * scale, br * scale)
    return d


def bg_clouds():
    s = bg_canvas("bg_clouds")
    for cx, cy, sc in CLOUDS:
        # shade at the bottom of every cloud: own bounding box gradient
        grad = s.linear([(0, CLOUD, 1), (0.55, CLOUD, 1), (1, CLOUD_SHADE, 1)])
        # a cloud near an edge is drawn again one tile over, so the seam is continuous
        for shift in (-BG_W, 0, BG_W):
            x = cx + shift
            if x + 1.6 * sc < 0 or x - 1.6 * sc > BG_W:
                continue
            s.path(cloud_shape(x, cy, sc), fill=grad, fill_opacity=CLOUD_ALPHA)
    return s


def bg_far_hills():
    s = bg_canvas("bg_far_hills")
    prof = periodic_profile(FAR_BASE, FAR_TERMS)
    grad = s.linear([(0, "#A3D4B2", 1), (0.35, FAR_HILLS, 1), (1, FAR_HILLS, 1)])
    s.path(hill_d(prof), fill=grad)
    return s


def bg_mid_hills():
    s = bg_canvas("bg_mid_hills")
    prof = periodic_profile(MID_BASE, MID_TERMS)
    grad = s.linear([(0, "#74BD82", 1), (0.3, MID_HILLS, 1), (1, MID_HILLS, 1)])
    s.path(hill_d(prof), fill=grad)
    # round bushes on the crests, each repeated across the seam
    for k in range(7):
        x0 = (k + 0.35) * BG_W / 7
        for shift in (-BG_W, 0, BG_W):
            x = x0 + shift
            if x < -60 or x > BG_W + 60:
                continue
            y = MID_BASE + sum(a * math.sin(2 * math.pi * k * x0 / BG_W + p) for a, k, p in MID_TERMS)
            d = circle_d(x - 18, y + 6, 20) + circle_d(x + 4, y - 4, 26) + circle_d(x + 26, y + 8, 17)
            s.path(d, fill=NEAR_GROUND, fill_opacity=0.55)
    return s


def bg_near_ground():
    s = bg_canvas("bg_near_ground")
    terms = NEAR_TERMS
    prof = periodic_profile(NEAR_BASE, terms)
    grad = s.linear([(0, "#4C9C5C", 1), (0.25, NEAR_GROUND, 1), (1, "#357D45", 1)])
    s.path(hill_d(prof), fill=grad)
    # ridge line and tufts of grass along it; 32 tufts, evenly spaced, so the pattern repeats
    s.path(ridge_d(prof), fill="none", stroke=GRASS, stroke_width=6, stroke_linejoin="round")

    def ground_y(x):
        return NEAR_BASE + sum(a * math.sin(2 * math.pi * k * x / BG_W + p) for a, k, p in terms)

    tufts = ""
    n = 32
    for i in range(n):
        x = (i + 0.5) * BG_W / n + (17 if i % 2 else -11)
        y = ground_y(x) + 3
        h = 26 if i % 3 == 0 else 18
        tufts += poly_d([(x - 14, y), (x - 10, y - h * 0.7), (x - 5, y - 2), (x, y - h),
                         (x + 5, y - 2), (x + 10, y - h * 0.75), (x + 14, y)])
    s.path(tufts, fill=GRASS, stroke=GRASS, stroke_width=2, stroke_linejoin="round")
    # darker pebbles / dirt specks in the ground, kept away from the seam
    specks = ""
    for i in range(24):
        x = 60 + (i * 613) % (BG_W - 120)
        y = BG_H * 0.88 + ((i * 47) % 90)
        specks += circle_d(x, y, 5 + (i % 3) * 2)
    s.path(specks, fill=GRASS, fill_opacity=0.5)
    return s


# ---------------------------------------------------------------- the character Diz
DIZ = 256  # square canvas; the body circle is centred with a diameter of 2/3 of the canvas
DIZ_R = DIZ / 3.0
DIZ_C = DIZ / 2.0
DIZ_OUT = OUTLINE_FRACTION * DIZ


def wing_d(angle):
    """The near wing, pivoting at the back of the body, pointing back (-x) at angle 0."""
    local = [(12, -20), (-18, -36), (-62, -34), (-94, -12), (-80, -4), (-92, 8),
             (-68, 10), (-74, 22), (-44, 20), (-20, 26), (12, 20)]
    px, py = DIZ_C - 30, DIZ_C + 6
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)
    pts = [(px + x * ca - y * sa, py + x * sa + y * ca) for x, y in local]
    # smooth it: quadratic curves through midpoints
    d = "M%s %s" % (num((pts[0][0] + pts[-1][0]) / 2), num((pts[0][1] + pts[-1][1]) / 2))
    for i in range(len(pts)):
        p = pts[i]
        q = pts[(i + 1) % len(pts)]
        d += "Q%s %s %s %s" % (num(p[0]), num(p[1]), num((p[0] + q[0]) / 2), num((p[1] + q[1]) / 2))
    return d + "Z"


def diz(wing_angle, eye="open", flash=False):
    s = Svg(DIZ, DIZ)
    body = "#FFFFFF" if flash else BODY
    belly = "#FFFFFF" if flash else BELLY
    beak = "#FFD9BF" if flash else BEAK
    ow = DIZ_OUT
    cx, cy, r = DIZ_C, DIZ_C, DIZ_R
    if flash:
        halo = s.radial([(0, "#FFFFFF", 0.9), (0.7, "#FFFFFF", 0.6), (1, "#FFFFFF", 0)], cx, cy, r * 1.45)
        s.circle(cx, cy, r * 1.45, fill=halo)
    # head tuft and feet behind the body
    tuft = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        num(cx - 6), num(cy - r + 8), num(cx - 22), num(cy - r - 26), num(cx + 2), num(cy - r - 30),
        num(cx - 4), num(cy - r - 12), num(cx + 14), num(cy - r + 6))
    s.path(tuft, fill=body, stroke=INK, stroke_width=ow, stroke_linejoin="round")
    for fx in (cx - 22, cx + 14):
        foot = "M%s %sL%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            num(fx - 6), num(cy + r - 10), num(fx - 10), num(cy + r + 14),
            num(fx + 4), num(cy + r + 24), num(fx + 20), num(cy + r + 16),
            num(fx + 10), num(cy + r + 4), num(fx + 8), num(cy + r - 10))
        s.path(foot, fill=beak, stroke=INK, stroke_width=ow, stroke_linejoin="round")
    # body with a soft top-left light
    shade = s.radial([(0, "#FFFFFF" if flash else "#FFE07A", 1), (1, body, 1)],
                     cx - r * 0.35, cy - r * 0.4, r * 1.3)
    s.circle(cx, cy, r, fill=shade, stroke=INK, stroke_width=ow)
    s.ellipse(cx + 10, cy + 34, 48, 38, fill=belly)
    s.ellipse(cx - 34, cy - 44, 20, 11, fill="#FFFFFF", fill_opacity=0.55,
              transform="rotate(-35 %s %s)" % (num(cx - 34), num(cy - 44)))
    # cheek
    s.ellipse(cx + 46, cy + 14, 13, 8, fill=BEAK, fill_opacity=0.35)
    # beak, pointing the way Diz flies (+x)
    bx = cx + r - 14
    if eye == "dead":
        # beak hanging open: the dark mouth, then the upper and lower halves
        s.path(poly_d([(bx - 2, cy - 4), (bx + 34, cy + 2), (bx - 2, cy + 14)]), fill=INK)
        beak_d = "M%s %sQ%s %s %s %sL%s %sZM%s %sL%s %sQ%s %s %s %sZ" % (
            num(bx - 2), num(cy - 16), num(bx + 30), num(cy - 10), num(bx + 40), num(cy - 2),
            num(bx - 2), num(cy - 2),
            num(bx - 2), num(cy + 8), num(bx + 30), num(cy + 18), num(bx + 14), num(cy + 26),
            num(bx - 2), num(cy + 22))
    else:
        beak_d = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            num(bx - 2), num(cy - 14), num(bx + 30), num(cy - 6), num(bx + 40), num(cy + 4),
            num(bx + 24), num(cy + 16), num(bx - 2), num(cy + 18))
    s.path(beak_d, fill=beak, stroke=INK, stroke_width=ow, stroke_linejoin="round")
    # eye, towards the front
    ex, ey, er = cx + 30, cy - 28, 27
    if eye == "open":
        s.circle(ex, ey, er, fill=EYE_WHITE, stroke=INK, stroke_width=ow)
        s.circle(ex + 9, ey + 2, 13, fill=INK)
        s.circle(ex + 13, ey - 3, 4.5, fill="#FFFFFF")
    elif eye == "shut":
        s.path("M%s %sQ%s %s %s %s" % (num(ex - 20), num(ey + 2), num(ex), num(ey - 18),
                                        num(ex + 20), num(ey + 2)),
               fill="none", stroke=INK, stroke_width=ow * 1.3, stroke_linecap="round")
        s.path("M%s %sL%s %s" % (num(ex - 20), num(ey + 12), num(ex - 28), num(ey + 18)),
               fill="none", stroke=INK, stroke_width=ow * 0.8, stroke_linecap="round")
    else:  # dead: a cross
        s.circle(ex, ey, er, fill=EYE_WHITE, stroke=INK, stroke_width=ow)
        k = 12
        s.path("M%s %sL%s %sM%s %sL%s %s" % (num(ex - k), num(ey - k), num(ex + k), num(ey + k),
                                               num(ex + k), num(ey - k), num(ex - k), num(ey + k)),
               fill="none", stroke=INK, stroke_width=ow * 1.2, stroke_linecap="round")
    # the near wing over the body
    s.path(wing_d(wing_angle), fill=body, stroke=INK, stroke_width=ow, stroke_linejoin="round")
    return s


# ---------------------------------------------------------------- pixel-art skin (16x16)
PIX_COLOURS = {"O": INK, "Y": BODY, "B": BELLY, "A": BEAK, "W": EYE_WHITE, "P": INK,
               "L": "#FFE07A", "F": "#FFFFFF", "S": "#DCEBF7"}

PIX_BASE = [
    "......OO........",
    ".......O........",
    "......OOOO......",
    "....OOYYYYOO....",
    "...OYYYYWWWWO...",
    "...OYLYYWWPPO...",
    "..OYLYYYWWPPYO..",
    "..OYYYYYWWWWYOO.",
    "..OYYYYYYYYYAAAO",
    "..OYYYYBBBBAAO..",
    "...OYYBBBBBBO...",
    "...OYYBBBBBBO...",
    "....OOBBBBOO....",
    "......OOOO......",
    "......AA..AA....",
    "......OO..OO....",
]

# the near wing, drawn over the body; "." keeps what is below
PIX_WING_UP = [
    "................",
    "................",
    "O...............",
    "OO..............",
    "OYOO............",
    "OYYYOO..........",
    ".OYYYYO.........",
    "..OOOOO.........",
]
PIX_WING_DOWN = [
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "..OOOOO.........",
    ".OYYYYO.........",
    "OYYYYO..........",
    "OYYOO...........",
    "OOO.............",
]
PIX_EYE = [(x, y) for y in (4, 5, 6, 7) for x in (8, 9, 10, 11)]


def pixel_grid(wing, eye="open", flash=False):
    g = [list(r) for r in PIX_BASE]
    for y, row in enumerate(wing):
        for x, c in enumerate(row):
            if c != ".":
                g[y][x] = c
    if eye == "shut":
        for x, y in PIX_EYE:
            g[y][x] = "Y"
        for x, y in ((9, 4), (10, 5), (11, 5), (9, 6)):  # a squint
            g[y][x] = "O"
    elif eye == "dead":
        for x, y in PIX_EYE:
            g[y][x] = "W"
        for x, y in ((8, 4), (11, 4), (9, 5), (10, 5), (9, 6), (10, 6), (8, 7), (11, 7)):  # a cross
            g[y][x] = "P"
    if flash:
        for y in range(16):
            for x in range(16):
                if g[y][x] in "YLB":
                    g[y][x] = "F"
                elif g[y][x] == "A":
                    g[y][x] = "S"
    return g


def pixel_svg(grid, px=16):
    """One path per colour built from horizontal runs of cells: crisp and seam-free."""
    s = Svg(16 * px, 16 * px, crisp=True, view=(0, 0, 16, 16))
    order = ["O", "Y", "L", "B", "A", "W", "P", "F", "S"]
    for c in order:
        d = ""
        for y in range(16):
            x = 0
            while x < 16:
                if grid[y][x] == c:
                    x0 = x
                    while x < 16 and grid[y][x] == c:
                        x += 1
                    d += "M%d %dH%dV%dH%dZ" % (x0, y, x, y + 1, x0)
                else:
                    x += 1
        if d:
            s.path(d, fill=PIX_COLOURS[c])
    return s


# ---------------------------------------------------------------- trails
def trail_puff():
    s = Svg(128, 128)
    g = s.radial([(0, "#FFFFFF", 1), (0.45, "#FFFFFF", 0.85), (0.8, CLOUD_SHADE, 0.35),
                  (1, CLOUD_SHADE, 0)], 64, 64, 62)
    s.circle(64, 64, 62, fill=g)
    return s


def trail_star():
    rows = [
        "................",
        ".......OO.......",
        ".......OO.......",
        "......OYYO......",
        "......OYYO......",
        ".....OYYYYO.....",
        "OOOOOOYWWYOOOOOO",
        ".OYYYYYWWYYYYYO.",
        "..OYYYYWWYYYYO..",
        "...OYYYYYYYYO...",
        "....OYYYYYYO....",
        "...OYYYOOYYYO...",
        "...OYYO..OYYO...",
        "..OYYO....OYYO..",
        "..OOO......OOO..",
        "................",
    ]
    grid = [list(r) for r in rows]
    return pixel_svg(grid, px=8)


RAINBOW = ["#FF3D57", "#FF8A3D", "#FFE14D", "#4CC417", "#3C8DDB", "#A02BE0"]


def trail_rainbow():
    # six stripes of 3 cells each on a 16-cell wide, 18-cell tall grid; the stripes run a
    # little past the canvas so a rendering rounded up to whole pixels has no empty column
    s = Svg(128, 144, crisp=True, view=(0, 0, 16, 18))
    for i, col in enumerate(RAINBOW):
        s.rect(-1, i * 3, 18, 3 if i < 5 else 4, fill=col)
    for i in range(6):  # a light top row on each stripe
        s.rect(-1, i * 3, 18, 1, fill="#FFFFFF", fill_opacity=0.22)
    return s


# ---------------------------------------------------------------- obstacles
def obstacle_spike():
    n = 256
    s = Svg(n, n)
    c = n / 2
    ow = OUTLINE_FRACTION * n
    # spikes: long sharp triangles around the ball
    d = ""
    k = 12
    for i in range(k):
        a = 2 * math.pi * i / k - math.pi / 2
        aw = math.pi / k * 0.62
        tip = (c + 124 * math.cos(a), c + 124 * math.sin(a))
        l = (c + 70 * math.cos(a - aw), c + 70 * math.sin(a - aw))
        r = (c + 70 * math.cos(a + aw), c + 70 * math.sin(a + aw))
        d += poly_d([l, tip, r])
    s.path(d, fill=OBST_SPIKE, stroke=OBST_SPIKE, stroke_width=2, stroke_linejoin="miter")
    # short inner spikes between the long ones
    d = ""
    for i in range(k):
        a = 2 * math.pi * (i + 0.5) / k - math.pi / 2
        aw = math.pi / k * 0.45
        tip = (c + 100 * math.cos(a), c + 100 * math.sin(a))
        l = (c + 70 * math.cos(a - aw), c + 70 * math.sin(a - aw))
        r = (c + 70 * math.cos(a + aw), c + 70 * math.sin(a + aw))
        d += poly_d([l, tip, r])
    s.path(d, fill=OBST_SPIKE)
    body = s.radial([(0, "#6A46AE", 1), (1, OBST_BODY, 1)], c - 22, c - 26, 92)
    s.circle(c, c, 80, fill=body, stroke=OBST_SPIKE, stroke_width=ow)
    glow = s.radial([(0, OBST_CORE, 0.9), (0.55, OBST_CORE, 0.45), (1, OBST_CORE, 0)], c, c, 62)
    s.circle(c, c, 62, fill=glow)
    core = s.radial([(0, "#FFD3D9", 1), (0.35, "#FF7A8B", 1), (1, OBST_CORE, 1)], c, c, 30)
    s.path(poly_d(star_points(c, c, 34, 20, 8, rot=-90 + 22.5)), fill=core,
           stroke=OBST_SPIKE, stroke_width=ow * 0.6, stroke_linejoin="miter")
    # glints on the purple body
    s.ellipse(c - 40, c - 44, 14, 7, fill="#FFFFFF", fill_opacity=0.25,
              transform="rotate(-40 %s %s)" % (num(c - 40), num(c - 44)))
    return s


def obstacle_storm():
    n = 256
    s = Svg(n, n)
    ow = OUTLINE_FRACTION * n
    dark = "#2E3442"
    # the bolt first, hanging below the cloud
    bolt = [(120, 130), (156, 130), (140, 176), (170, 176), (108, 250), (122, 196), (92, 196)]
    s.path(poly_d(bolt), fill=BOLT, stroke=dark, stroke_width=ow * 0.8, stroke_linejoin="miter")
    small = [(64, 150), (84, 150), (74, 176), (90, 176), (56, 222), (64, 190), (50, 190)]
    s.path(poly_d(small), fill=BOLT, stroke=dark, stroke_width=ow * 0.6, stroke_linejoin="miter")
    # cloud: union of puffs with a jagged, saw-toothed underside
    d = circle_d(70, 110, 46) + circle_d(122, 78, 62) + circle_d(180, 98, 50) + circle_d(206, 132, 34)
    teeth = [(34, 120), (222, 120), (236, 150), (214, 160), (206, 178), (184, 160), (166, 182),
             (148, 160), (126, 184), (108, 160), (88, 180), (72, 160), (50, 174), (42, 154), (22, 150)]
    d += poly_d(teeth)
    grad = s.linear([(0, "#6A7488", 1), (0.5, STORM, 1), (1, "#363E4D", 1)])
    # outline of the union only: a doubled stroke underneath, the fill covers its inner half
    s.path(d, fill=dark, stroke=dark, stroke_width=ow * 2, stroke_linejoin="miter")
    s.path(d, fill=grad)
    # angry slit eyes glowing in the bolt's colour
    s.path(poly_d([(92, 112), (124, 124), (120, 134), (94, 126)]), fill=BOLT)
    s.path(poly_d([(170, 112), (138, 124), (142, 134), (168, 126)]), fill=BOLT)
    return s


def obstacle_thorns():
    w, h = 128, 384
    s = Svg(w, h)
    ow = OUTLINE_FRACTION * w
    cx = w / 2

    def xv(y):
        return cx + 14 * math.sin(2 * math.pi * 2 * y / h)

    # thorns along the vine, periodic in the height so the piece also stacks vertically
    thorns = ""
    n = 8
    for i in range(n):
        y = (i + 0.5) * h / n
        x = xv(y)
        side = 1 if i % 2 == 0 else -1
        base_w = 16
        tip = (x + side * 58, y - 16)
        thorns += poly_d([(x, y - base_w), tip, (x, y + base_w)])
        tip2 = (x - side * 40, y + 22)
        thorns += poly_d([(x, y + 6), tip2, (x, y + 30)])
    s.path(thorns, fill=THORN, stroke=VINE, stroke_width=ow * 0.9, stroke_linejoin="miter")
    # the vine itself: a thick wavy band
    left, right = [], []
    for i in range(0, h + 8, 8):
        y = min(i, h)
        left.append((xv(y) - 17, y))
        right.append((xv(y) + 17, y))
    band = poly_d(left + right[::-1])
    s.path(band, fill=VINE)
    # lighter streak down the vine for form
    streak = poly_d([(xv(y) - 6, y) for y in range(0, h + 8, 8)], close=False)
    s.path(streak, fill="none", stroke="#46583F", stroke_width=5)
    return s


# ---------------------------------------------------------------- effects
def fx_hit_burst():
    n = 256
    s = Svg(n, n)
    c = n / 2
    g = s.radial([(0, "#FFFFFF", 1), (0.4, "#FFE9A8", 0.9), (1, OBST_CORE, 0)], c, c, 120)
    s.circle(c, c, 120, fill=g)
    s.path(poly_d(star_points(c, c, 122, 46, 10)), fill=OBST_CORE, fill_opacity=0.9)
    s.path(poly_d(star_points(c, c, 86, 34, 10, rot=-72)), fill=BOLT)
    s.path(poly_d(star_points(c, c, 50, 24, 8, rot=-90)), fill="#FFFFFF")
    return s


def fx_move_puff():
    s = Svg(128, 128)
    grad = s.linear([(0, CLOUD, 1), (0.6, CLOUD, 1), (1, CLOUD_SHADE, 1)])
    d = circle_d(44, 72, 28) + circle_d(76, 60, 34) + circle_d(96, 82, 22) + circle_d(62, 88, 22)
    s.path(d, fill=grad, fill_opacity=CLOUD_ALPHA)
    s.circle(20, 100, 9, fill=CLOUD, fill_opacity=0.6)
    s.circle(110, 36, 7, fill=CLOUD, fill_opacity=0.5)
    return s


# ---------------------------------------------------------------- interface
ICON = 128  # round icon buttons: canvas 128x128


def round_button(s, fill, size=ICON):
    """A round control with its soft shadow; returns centre and radius."""
    r = size * 0.44
    cx, cy = size / 2, size / 2 - size * 0.02
    off = SHADOW_FRACTION * 2 * r
    hole = circle_d(cx, cy, r)[::1]
    for grow, alpha in [(0.0, 0.16), (0.6, 0.06), (1.2, 0.03)]:
        gr = grow * off / 2
        # shadow ring minus the button (drawn with even-odd)
        d = circle_d(cx, cy + off, r + gr) + circle_d(cx, cy, r)
        s.path(d, fill=SHADOW, fill_opacity=alpha, fill_rule="evenodd")
    del hole
    grad = s.linear([(0, "#FFFFFF", 0.18), (0.5, "#FFFFFF", 0.0), (1, "#000000", 0.08)])
    s.circle(cx, cy, r, fill=fill, stroke=PANEL_BORDER, stroke_width=size * 0.03)
    s.circle(cx, cy, r - size * 0.015, fill=grad)
    return cx, cy, r


def icon_svg(draw, fill=SECONDARY):
    s = Svg(ICON, ICON)
    cx, cy, r = round_button(s, fill)
    draw(s, cx, cy, r)
    return s


W_ = TEXT_LIGHT


def glyph_play(s, cx, cy, r):
    s.path(poly_d([(cx - 14, cy - 24), (cx + 24, cy), (cx - 14, cy + 24)]),
           fill=W_, stroke=W_, stroke_width=10, stroke_linejoin="round")


def glyph_home(s, cx, cy, r):
    s.path(poly_d([(cx - 30, cy - 2), (cx, cy - 28), (cx + 30, cy - 2)], close=False),
           fill="none", stroke=W_, stroke_width=9, stroke_linejoin="round", stroke_linecap="round")
    s.path(rrect_d(cx - 20, cy - 6, 40, 34, 5) + rrect_d(cx - 7, cy + 8, 14, 20, 3, reverse=True),
           fill=W_)


def glyph_replay(s, cx, cy, r):
    rr = 24
    a0, a1 = math.radians(-60), math.radians(220)
    x0, y0 = cx + rr * math.cos(a0), cy + rr * math.sin(a0)
    x1, y1 = cx + rr * math.cos(a1), cy + rr * math.sin(a1)
    s.path("M%s %sA%s %s 0 1 1 %s %s" % (num(x0), num(y0), num(rr), num(rr), num(x1), num(y1)),
           fill="none", stroke=W_, stroke_width=9, stroke_linecap="round")
    # arrow head at the end of the arc, pointing along the direction of travel
    tx, ty = -math.sin(a1), math.cos(a1)  # tangent (clockwise on screen)
    nx, ny = math.cos(a1), math.sin(a1)  # outward normal
    tip = (x1 + tx * 14, y1 + ty * 14)
    s.path(poly_d([tip, (x1 + nx * 13 - tx * 2, y1 + ny * 13 - ty * 2),
                   (x1 - nx * 13 - tx * 2, y1 - ny * 13 - ty * 2)]),
           fill=W_, stroke=W_, stroke_width=3, stroke_linejoin="round")


def glyph_quit(s, cx, cy, r):
    rr = 24
    a0, a1 = math.radians(-55), math.radians(235)
    x0, y0 = cx + rr * math.cos(a0), cy + rr * math.sin(a0)
    x1, y1 = cx + rr * math.cos(a1), cy + rr * math.sin(a1)
    s.path("M%s %sA%s %s 0 1 1 %s %s" % (num(x0), num(y0), num(rr), num(rr), num(x1), num(y1)),
           fill="none", stroke=W_, stroke_width=9, stroke_linecap="round")
    s.path("M%s %sV%s" % (num(cx), num(cy - 32), num(cy - 4)), fill="none", stroke=W_,
           stroke_width=9, stroke_linecap="round")


def glyph_leaderboard(s, cx, cy, r):
    d = rrect_d(cx - 31, cy - 2, 19, 28, 3) + rrect_d(cx - 9.5, cy - 24, 19, 50, 3) \
        + rrect_d(cx + 12, cy - 12, 19, 38, 3)
    s.path(d, fill=W_)
    s.path(poly_d(star_points(cx, cy - 10, 7, 3, 5)), fill=SECONDARY)


def glyph_achievements(s, cx, cy, r):
    cup = "M%s %sH%sQ%s %s %s %sQ%s %s %s %sZ" % (
        num(cx - 22), num(cy - 28), num(cx + 22), num(cx + 24), num(cy + 4), num(cx), num(cy + 8),
        num(cx - 24), num(cy + 4), num(cx - 22), num(cy - 28))
    s.path(cup, fill=W_)
    s.path("M%s %sQ%s %s %s %sM%s %sQ%s %s %s %s" % (
        num(cx - 22), num(cy - 20), num(cx - 40), num(cy - 18), num(cx - 20), num(cy + 0),
        num(cx + 22), num(cy - 20), num(cx + 40), num(cy - 18), num(cx + 20), num(cy + 0)),
        fill="none", stroke=W_, stroke_width=6, stroke_linecap="round")
    s.path(rrect_d(cx - 5, cy + 6, 10, 14, 2) + rrect_d(cx - 16, cy + 18, 32, 9, 3), fill=W_)
    s.path(poly_d(star_points(cx, cy - 12, 10, 4.5, 5)), fill=SECONDARY)


def glyph_rewarded(s, cx, cy, r):
    # a screen with a play mark and a coin badge
    s.path(rrect_d(cx - 30, cy - 22, 52, 40, 7) + rrect_d(cx - 24, cy - 16, 40, 28, 4, reverse=True),
           fill=W_)
    s.path(poly_d([(cx - 10, cy - 10), (cx + 6, cy - 2), (cx - 10, cy + 6)]), fill=W_,
           stroke=W_, stroke_width=3, stroke_linejoin="round")
    s.path(rrect_d(cx - 16, cy + 20, 24, 6, 3), fill=W_)
    s.circle(cx + 22, cy + 18, 14, fill=TIER_PERFECT[0], stroke=PANEL_BORDER, stroke_width=3.5)
    s.path("M%s %sH%sM%s %sV%s" % (num(cx + 15), num(cy + 18), num(cx + 29), num(cx + 22),
                                   num(cy + 11), num(cy + 25)),
           fill="none", stroke=PANEL_BORDER, stroke_width=4, stroke_linecap="round")


def glyph_signin(s, cx, cy, r):
    s.circle(cx, cy - 12, 14, fill=W_)
    s.path("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        num(cx - 28), num(cy + 28), num(cx - 28), num(cy + 4), num(cx), num(cy + 4),
        num(cx + 28), num(cy + 4), num(cx + 28), num(cy + 28)), fill=W_)


def glyph_note(s, cx, cy, r):
    s.path("M%s %sV%sL%s %sV%s" % (num(cx - 12), num(cy + 16), num(cy - 22), num(cx + 20),
                                   num(cy - 28), num(cy + 10)),
           fill="none", stroke=W_, stroke_width=6, stroke_linejoin="round")
    s.path("M%s %sL%s %s" % (num(cx - 12), num(cy - 14), num(cx + 20), num(cy - 20)),
           fill="none", stroke=W_, stroke_width=8)
    s.ellipse(cx - 19, cy + 17, 10, 8, fill=W_, transform="rotate(-20 %s %s)" % (num(cx - 19), num(cy + 17)))
    s.ellipse(cx + 13, cy + 11, 10, 8, fill=W_, transform="rotate(-20 %s %s)" % (num(cx + 13), num(cy + 11)))


def glyph_speaker(s, cx, cy, r, waves=True):
    x = cx - 8
    s.path(poly_d([(x - 22, cy - 10), (x - 10, cy - 10), (x + 6, cy - 24), (x + 6, cy + 24),
                   (x - 10, cy + 10), (x - 22, cy + 10)]),
           fill=W_, stroke=W_, stroke_width=4, stroke_linejoin="round")
    if waves:
        for rr in (14, 26):
            a = math.radians(45)
            s.path("M%s %sA%s %s 0 0 1 %s %s" % (
                num(x + 6 + rr * math.cos(-a)), num(cy + rr * math.sin(-a)), num(rr), num(rr),
                num(x + 6 + rr * math.cos(a)), num(cy + rr * math.sin(a))),
                fill="none", stroke=W_, stroke_width=6, stroke_linecap="round")


def glyph_slash(s, cx, cy, r, bg):
    d = "M%s %sL%s %s" % (num(cx - 30), num(cy - 30), num(cx + 30), num(cy + 30))
    s.path(d, fill="none", stroke=bg, stroke_width=16, stroke_linecap="round")
    s.path(d, fill="none", stroke=W_, stroke_width=7, stroke_linecap="round")



def glyph_gear(s, cx, cy, r):
    teeth = []
    n = 8
    for i in range(n * 2):
        a = math.pi * 2 * i / (n * 2) - math.pi / 2
        rr = 31 if i % 2 == 0 else 24
        for da in (-0.16, 0.16):
            teeth.append((cx + rr * math.cos(a + da), cy + rr * math.sin(a + da)))
    s.path(poly_d(teeth) + circle_d(cx, cy, 10)[::1], fill=W_, fill_rule="evenodd",
           stroke=W_, stroke_width=2, stroke_linejoin="round")


def glyph_palette(s, cx, cy, r):
    blob = "M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
        num(cx), num(cy - 30),
        num(cx + 24), num(cy - 30), num(cx + 34), num(cy - 10), num(cx + 32), num(cy + 6),
        num(cx + 30), num(cy + 22), num(cx + 10), num(cy + 16), num(cx + 2), num(cy + 24),
        num(cx - 8), num(cy + 34), num(cx - 34), num(cy + 26), num(cx - 34), num(cy),
        num(cx - 34), num(cy - 18), num(cx - 20), num(cy - 30), num(cx), num(cy - 30))
    s.path(blob, fill=W_)
    for (dx, dy, col) in [(-16, -8, PRIMARY), (0, -17, BODY), (16, -8, TIER_GOOD[1]), (-16, 10, OBST_CORE)]:
        s.circle(cx + dx, cy + dy, 6.5, fill=col)


def glyph_close(s, cx, cy, r):
    k = 19
    s.path("M%s %sL%s %sM%s %sL%s %s" % (num(cx - k), num(cy - k), num(cx + k), num(cy + k),
                                           num(cx + k), num(cy - k), num(cx - k), num(cy + k)),
           fill="none", stroke=W_, stroke_width=11, stroke_linecap="round")


def glyph_signout(s, cx, cy, r):
    # a door frame open on the right and an arrow leaving through it
    s.path("M%s %sH%sV%sM%s %sV%sH%s" % (num(cx + 4), num(cy - 26), num(cx - 24), num(cy + 26),
                                           num(cx - 24), num(cy + 26), num(cy + 26), num(cx + 4)),
           fill="none", stroke=W_, stroke_width=8, stroke_linecap="round", stroke_linejoin="round")
    s.path("M%s %sH%s" % (num(cx - 8), num(cy), num(cx + 26)), fill="none", stroke=W_, stroke_width=8,
           stroke_linecap="round")
    s.path(poly_d([(cx + 14, cy - 12), (cx + 28, cy), (cx + 14, cy + 12)], close=False), fill="none",
           stroke=W_, stroke_width=8, stroke_linecap="round", stroke_linejoin="round")


def glyph_pixel_note(s, cx, cy, r):
    cells = ["....XX", "....XXX", "....X.XX", "....X..X", "....X...", ".XXXX...", "XXXXX...", "XXXX....",
             ".XX....."]
    k = 6
    x0, y0 = cx - 4 * k + 2, cy - 4.5 * k
    d = ""
    for j, row in enumerate(cells):
        for i, c in enumerate(row):
            if c == "X":
                d += "M%s %sh%sv%sh-%sZ" % (num(x0 + i * k), num(y0 + j * k), num(k), num(k), num(k))
    s.path(d, fill=W_)


def slot(chosen, ring=False):
    """The frame of an item button in the skins panel: a soft tile, ringed and ticked when chosen. The
    ring alone (no tile, no shadow) marks a chosen picture that brings its own background."""
    n = 200
    m = 6
    s = Svg(n + 2 * m, n + 2 * m + SHADOW_FRACTION * n)
    r = CORNER_FRACTION * n
    if not ring:
        soft_shadow(s, m, m, n, n, r, n)
    fill = "none" if ring else "#FFF4E8" if chosen else "#FFFFFF"
    border = PRIMARY if chosen else PANEL_BORDER
    bw = 12 if chosen else 4
    s.path(rrect_d(m + bw / 2, m + bw / 2, n - bw, n - bw, r - bw / 2), fill=fill, stroke=border, stroke_width=bw)
    if chosen:
        bx, by = m + n - 34, m + 34
        s.circle(bx, by, 24, fill=PRIMARY, stroke="#FFFFFF", stroke_width=5)
        s.path(poly_d([(bx - 11, by + 1), (bx - 3, by + 9), (bx + 12, by - 8)], close=False), fill="none",
               stroke="#FFFFFF", stroke_width=7, stroke_linecap="round", stroke_linejoin="round")
    return s


def side_picture(right):
    """A small screen with the character on one side and obstacles coming from the other."""
    w, h = 160, 220
    s = Svg(w, h)
    sky = s.linear([(0, SKY_TOP, 1), (1, SKY_BOTTOM, 1)])
    s.path(rrect_d(6, 6, w - 12, h - 12, 26), fill=sky, stroke=PANEL_BORDER, stroke_width=8)
    s.path("M10 %sQ%s %s %s %sV%sH10Z" % (num(h - 60), num(w * 0.4), num(h - 84), num(w - 10), num(h - 62),
                                          num(h - 12)), fill=MID_HILLS)
    cx = w - 44 if right else 44
    s.circle(cx, h / 2 - 6, 20, fill=BODY, stroke=INK, stroke_width=5)
    eye = cx - 7 if right else cx + 7
    s.circle(eye, h / 2 - 12, 5, fill=INK)
    ox = 46 if right else w - 46
    s.path(poly_d(star_points(ox, h / 2 - 40, 16, 8, 6)), fill=OBST_BODY)
    s.path(poly_d(star_points(ox, h / 2 + 30, 16, 8, 6)), fill=OBST_BODY)
    k = 1 if right else -1
    ax = w / 2
    s.path("M%s %sH%s" % (num(ax - 14 * k), num(h / 2 - 6), num(ax + 14 * k)), fill="none", stroke="#FFFFFF",
           stroke_width=6, stroke_linecap="round")
    s.path(poly_d([(ax + 4 * k, h / 2 - 16), (ax + 16 * k, h / 2 - 6), (ax + 4 * k, h / 2 + 4)], close=False),
           fill="none", stroke="#FFFFFF", stroke_width=6, stroke_linecap="round", stroke_linejoin="round")
    return s

OFF_FILL = PANEL_BORDER


def music_on():
    return icon_svg(glyph_note)


def music_off():
    def draw(s, cx, cy, r):
        glyph_note(s, cx, cy, r)
        glyph_slash(s, cx, cy, r, OFF_FILL)
    return icon_svg(draw, OFF_FILL)


def sfx_on():
    return icon_svg(glyph_speaker)


def sfx_off():
    def draw(s, cx, cy, r):
        glyph_speaker(s, cx, cy, r, waves=False)
        x = cx + 18
        s.path("M%s %sL%s %sM%s %sL%s %s" % (num(x - 9), num(cy - 9), num(x + 9), num(cy + 9),
                                               num(x + 9), num(cy - 9), num(x - 9), num(cy + 9)),
               fill="none", stroke=W_, stroke_width=6, stroke_linecap="round")
    return icon_svg(draw, OFF_FILL)


def btn_arrow(up):
    s = Svg(ICON, ICON)
    cx, cy, r = round_button(s, SECONDARY)
    k = -1 if up else 1
    s.path(poly_d([(cx - 26, cy - k * 10), (cx, cy + k * 16), (cx + 26, cy - k * 10)], close=False),
           fill="none", stroke=W_, stroke_width=13, stroke_linecap="round", stroke_linejoin="round")
    return s


def health():
    s = Svg(128, 128)
    ow = OUTLINE_FRACTION * 128
    d = "M64 112C30 88 8 68 8 42C8 22 24 10 40 10C52 10 60 18 64 26C68 18 76 10 88 10C104 10 120 22 120 42C120 68 98 88 64 112Z"
    g = s.linear([(0, "#FF6F83", 1), (1, OBST_CORE, 1)])
    s.path(d, fill=g, stroke=INK, stroke_width=ow, stroke_linejoin="round")
    s.ellipse(38, 36, 14, 9, fill="#FFFFFF", fill_opacity=0.6, transform="rotate(-30 38 36)")
    return s


def ui_rect(w, h, fill, pressed=False, border=None, alpha=None, highlight=True, radius=None, shade_h=None):
    """A rounded interface rect of body size w x h with its shadow; returns the Svg.

    Canvas: body plus a margin of 2 % of h on the sides and top, and the 4 % shadow below."""
    shade_h = h if shade_h is None else shade_h
    m = round(0.02 * shade_h, 2)
    off = SHADOW_FRACTION * shade_h
    cw, ch = w + 2 * m, h + off + 2 * m
    s = Svg(cw, ch)
    r = CORNER_FRACTION * h if radius is None else radius
    y = m + (off * 0.5 if pressed else 0)
    if pressed:
        # pushed in: the shadow shrinks to half
        hole = rrect_d(m, y, w, h, r, reverse=True)
        for grow, a in [(0.0, 0.16), (0.6, 0.06)]:
            g = grow * off / 4
            s.path(rrect_d(m - g, y + off * 0.5 - g, w + 2 * g, h + 2 * g, r + g) + hole,
                   fill=SHADOW, fill_opacity=a, fill_rule="evenodd")
    else:
        soft_shadow(s, m, y, w, h, r, shade_h)
    sw = None
    inset = 0
    if border:
        sw = 0.03 * min(h, 200)
        inset = sw / 2
    s.path(rrect_d(m + inset, y + inset, w - 2 * inset, h - 2 * inset, r - inset), fill=fill,
           fill_opacity=alpha, stroke=border, stroke_width=sw)
    if highlight:
        hl = s.linear([(0, "#FFFFFF", 0.35), (1, "#FFFFFF", 0.0)])
        s.path(rrect_d(m + h * 0.08, y + h * 0.07, w - h * 0.16, h * 0.42, r * 0.7), fill=hl)
    return s


def panel():
    return ui_rect(400, 500, PANEL, border=PANEL_BORDER, alpha=MODAL_PANEL_ALPHA, highlight=False)


def card(w, h, alpha=PANEL_ALPHA):
    """A white interface card in the proportions it is shown at, so its corners stay round. A card is a
    container, not a control: its corners are those of a control a fifth of its width high."""
    control_h = min(h, w / 5.0)
    return ui_rect(w, h, PANEL, border=PANEL_BORDER, alpha=alpha, highlight=False,
                   radius=CORNER_FRACTION * control_h, shade_h=control_h)


def button(fill, pressed=False):
    return ui_rect(300, 100, fill, pressed=pressed)


def toggle(on):
    h = 100
    w = 180
    m = 2
    off = SHADOW_FRACTION * h
    s = Svg(w + 2 * m, h + off + 2 * m)
    r = CORNER_FRACTION * h
    soft_shadow(s, m, m, w, h, r, h)
    track = PRIMARY if on else "#9AA8B8"
    s.path(rrect_d(m + 1.5, m + 1.5, w - 3, h - 3, r - 1.5), fill=track, stroke=PANEL_BORDER, stroke_width=3)
    inner = s.linear([(0, "#000000", 0.12), (0.4, "#000000", 0.0)])
    s.path(rrect_d(m + 3, m + 3, w - 6, h - 6, r - 3), fill=inner)
    k = h - 20
    kx = m + w - 10 - k if on else m + 10
    ky = m + 10
    kr = CORNER_FRACTION * k
    s.path(rrect_d(kx, ky + k * SHADOW_FRACTION, k, k, kr), fill=SHADOW, fill_opacity=SHADOW_ALPHA)
    s.path(rrect_d(kx, ky, k, k, kr), fill="#FFFFFF", stroke=PANEL_BORDER, stroke_width=3)
    if on:
        s.path(poly_d([(m + 26, m + 52), (m + 40, m + 66), (m + 64, m + 36)], close=False), fill="none",
               stroke="#FFFFFF", stroke_width=10, stroke_linecap="round", stroke_linejoin="round")
    else:
        cx = m + w - 50
        s.path("M%s %sL%s %sM%s %sL%s %s" % (num(cx - 13), num(m + 37), num(cx + 13), num(m + 63),
                                               num(cx + 13), num(m + 37), num(cx - 13), num(m + 63)),
               fill="none", stroke="#FFFFFF", stroke_width=10, stroke_linecap="round")
    return s


# ---------------------------------------------------------------- logo: "Swerve" as strokes
def logo():
    w, h = 720, 280
    s = Svg(w, h)
    # letters as centre lines, drawn with thick round strokes, in layers: shadow, outline, fill
    x0, base, xh = 70, 196, 92  # left, baseline, x-height
    cap = 150
    strokes = []
    # S (capital)
    sx = x0
    strokes.append("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %s" % (
        num(sx + 86), num(base - cap + 22),
        num(sx + 70), num(base - cap - 4), num(sx + 8), num(base - cap - 6), num(sx + 10), num(base - cap + 38),
        num(sx + 12), num(base - 84), num(sx + 90), num(base - 78), num(sx + 92), num(base - 36),
        num(sx + 94), num(base + 8), num(sx + 24), num(base + 10), num(sx + 6), num(base - 18),
        num(sx + 6), num(base - 18), num(sx + 6), num(base - 18), num(sx + 6), num(base - 18)))
    # w
    wx = sx + 128
    strokes.append(poly_d([(wx, base - xh), (wx + 24, base), (wx + 48, base - xh * 0.72),
                           (wx + 72, base), (wx + 96, base - xh)], close=False))
    # e
    ex = wx + 150
    er = xh / 2
    ey = base - er
    a = math.radians(35)
    strokes.append("M%s %sH%sA%s %s 0 1 0 %s %s" % (
        num(ex - er + 2), num(ey), num(ex + er), num(er), num(er), num(ex), num(ey),
        num(ex + er * math.cos(a)), num(ey + er * math.sin(a))) if False else
        "M%s %sH%sA%s %s 0 0 0 %s %sA%s %s 0 0 0 %s %s" % (
        num(ex - er), num(ey), num(ex + er), num(er), num(er), num(ex - er), num(ey),
        num(er), num(er), num(ex + er * math.cos(a)), num(ey + er * math.sin(a))))
    # r
    rx = ex + 76
    strokes.append("M%s %sV%sM%s %sQ%s %s %s %s" % (
        num(rx), num(base), num(base - xh), num(rx), num(base - xh * 0.55),
        num(rx + 8), num(base - xh - 4), num(rx + 52), num(base - xh + 4)))
    # v
    vx = rx + 90
    strokes.append(poly_d([(vx, base - xh), (vx + 34, base), (vx + 68, base - xh)], close=False))
    # e
    e2 = vx + 130
    strokes.append("M%s %sH%sA%s %s 0 0 0 %s %sA%s %s 0 0 0 %s %s" % (
        num(e2 - er), num(ey), num(e2 + er), num(er), num(er), num(e2 - er), num(ey),
        num(er), num(er), num(e2 + er * math.cos(a)), num(ey + er * math.sin(a))))
    d = "".join(strokes)
    sw = 34
    s.path(d, fill="none", stroke=SHADOW, stroke_opacity=SHADOW_ALPHA, stroke_width=sw + 16,
           stroke_linecap="round", stroke_linejoin="round", transform="translate(0 10)")
    s.path(d, fill="none", stroke=INK, stroke_width=sw + 16, stroke_linecap="round", stroke_linejoin="round")
    g = s.linear([(0, TIER_PERFECT[0], 1), (1, TIER_PERFECT[1], 1)], 0, base - cap - 20, 0, base + 20, user=True)
    s.path(d, fill="none", stroke=g, stroke_width=sw, stroke_linecap="round", stroke_linejoin="round")
    s.path(d, fill="none", stroke="#FFFFFF", stroke_opacity=0.35, stroke_width=8,
           stroke_linecap="round", stroke_linejoin="round", transform="translate(-4 -8)")
    # a swoosh under the word: the path Diz flies
    sw_d = "M%s %sC%s %s %s %s %s %s" % (num(150), num(250), num(300), num(220), num(470), num(268), num(650), num(226))
    s.path(sw_d, fill="none", stroke=INK, stroke_width=22, stroke_linecap="round")
    s.path(sw_d, fill="none", stroke=SECONDARY, stroke_width=12, stroke_linecap="round")
    return s


def app_icon():
    n = 256
    s = Svg(n, n)
    sky = s.linear([(0, SKY_TOP, 1), (1, SKY_BOTTOM, 1)])
    r = CORNER_FRACTION * n
    s.path(rrect_d(0, 0, n, n, r), fill=sky)
    glow = s.radial([(0, SUN_GLOW, 0.75), (1, SUN_GLOW, 0)], n * 0.5, n * 0.78, n * 0.5)
    s.path(rrect_d(0, 0, n, n, r), fill=glow)
    hill = "M0 %sQ%s %s %s %sT%s %sV%sH0Z" % (num(n * 0.82), num(n * 0.25), num(n * 0.70), num(n * 0.5),
                                            num(n * 0.80), num(n), num(n * 0.78), num(n * 0.82))
    s.path(hill, fill=MID_HILLS)
    s.path(rrect_d(0, n * 0.82, n, n * 0.18, 0) if False else
           "M0 %sH%sV%sA%s %s 0 0 1 %s %sH%sA%s %s 0 0 1 0 %sZ" % (
               num(n * 0.82), num(n), num(n - r), num(r), num(r), num(n - r), num(n), num(r), num(r), num(r),
               num(n - r)), fill=NEAR_GROUND)
    # Diz, big, in the middle
    d = diz(30)
    s.add('<g transform="translate(%s %s) scale(0.82)">' % (num(n * 0.09), num(n * 0.06)))
    s.defs.extend(d.defs)
    s.body.extend(d.body)
    s.add("</g>")
    return s


def white():
    s = Svg(64, 64)
    s.rect(0, 0, 64, 64, fill="#FFFFFF")
    return s


# ---------------------------------------------------------------- advertisements of the local ad network
def embed(dst, src, x, y, scale, prefix):
    """Draws `src` inside `dst` at (x, y), scaled; its gradient ids are renamed so both sets can live in
    one file."""
    sx = scale * src.w / (src.view[2] - src.view[0])
    for d in src.defs:
        dst.defs.append(d.replace('id="g', 'id="%s' % prefix))
    dst.open_group(transform="translate(%s %s) scale(%s)" % (num(x), num(y), num(sx)))
    for b in src.body:
        dst.add(b.replace("url(#g", "url(#%s" % prefix))
    dst.close_group()


def ad_rays(s, cx, cy, n, length, colour, alpha):
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + math.pi / n
        pts = [(cx, cy), (cx + length * math.cos(a0), cy + length * math.sin(a0)),
               (cx + length * math.cos(a1), cy + length * math.sin(a1))]
        s.path(poly_d(pts), fill=colour, fill_opacity=alpha)


def ad_poster(skin, colours, prefix):
    """A full-screen advertisement for one of the game's skins: the skin large on a bright burst."""
    w, h = 900, 1400
    s = Svg(w, h)
    bg = s.linear([(0, colours[0], 1), (1, colours[1], 1)])
    s.rect(0, 0, w, h, fill=bg)  # square corners: the rays reach the edges and nothing clips them
    ad_rays(s, w / 2, h * 0.42, 18, h, "#FFFFFF", 0.16)
    s.circle(w / 2, h * 0.42, w * 0.36, fill="#FFFFFF", fill_opacity=0.3)
    size = w * 0.62
    embed(s, skin, (w - size) / 2, h * 0.42 - size / 2, size / skin.w, prefix)
    # three stars under the skin, the game's reward look
    for i, dx in enumerate((-170, 0, 170)):
        r = 70 if i == 1 else 54
        cy = h * 0.8 - (20 if i == 1 else 0)
        s.path(poly_d(star_points(w / 2 + dx, cy, r + 10, (r + 10) * 0.45, 5)), fill=INK)
        s.path(poly_d(star_points(w / 2 + dx, cy, r, r * 0.45, 5)), fill=TIER_PERFECT[0])
    return s


def ad_banner():
    """The banner: a strip with both skins flying across it."""
    w, h = 640, 100
    s = Svg(w, h)
    bg = s.linear([(0, TIER_AWESOME[1], 1), (1, SECONDARY, 1)], 0, 0, 1, 0)
    s.add('<rect %s/>' % attrs(x=0.0, y=0.0, width=float(w), height=float(h), rx=float(14), fill=bg))
    for i in range(7):
        x = 120 + i * 74
        s.circle(x, 50 + (12 if i % 2 else -12), 9, fill="#FFFFFF", fill_opacity=0.5)
    embed(s, diz(-8), 8, 2, 96 / DIZ, "a")
    embed(s, pixel_svg(pixel_grid(PIX_WING_UP)), w - 100, 8, 84 / 256.0, "b")
    return s


# ---------------------------------------------------------------- main
def all_sprites():
    out = {
        "bg_sky": bg_sky(),
        "bg_clouds": bg_clouds(),
        "bg_far_hills": bg_far_hills(),
        "bg_mid_hills": bg_mid_hills(),
        "bg_near_ground": bg_near_ground(),
        "diz_0": diz(58),
        "diz_1": diz(-8),
        "diz_2": diz(-38),
        "diz_hit": diz(-8, eye="shut", flash=True),
        "diz_dead": diz(-48, eye="dead"),
        "pixel_0": pixel_svg(pixel_grid(PIX_WING_UP)),
        "pixel_1": pixel_svg(pixel_grid(PIX_WING_DOWN)),
        "pixel_hit": pixel_svg(pixel_grid(PIX_WING_UP, eye="shut", flash=True)),
        "pixel_dead": pixel_svg(pixel_grid(PIX_WING_DOWN, eye="dead")),
        "trail_puff": trail_puff(),
        "trail_star": trail_star(),
        "trail_rainbow": trail_rainbow(),
        "obstacle_spike": obstacle_spike(),
        "obstacle_storm": obstacle_storm(),
        "obstacle_thorns": obstacle_thorns(),
        "fx_hit_burst": fx_hit_burst(),
        "fx_move_puff": fx_move_puff(),
        "health": health(),
        "btn_up": btn_arrow(True),
        "btn_down": btn_arrow(False),
        "panel": panel(),
        "button_primary": button(PRIMARY),
        "button_primary_pressed": button(PRIMARY_PRESSED, pressed=True),
        "button_secondary": button(SECONDARY),
        "toggle_on": toggle(True),
        "toggle_off": toggle(False),
        "music_on": music_on(),
        "music_off": music_off(),
        "sfx_on": sfx_on(),
        "sfx_off": sfx_off(),
        "icon_leaderboard": icon_svg(glyph_leaderboard),
        "icon_achievements": icon_svg(glyph_achievements),
        "icon_rewarded": icon_svg(glyph_rewarded),
        "icon_signin": icon_svg(glyph_signin),
        "icon_quit": icon_svg(glyph_quit),
        "icon_play": icon_svg(glyph_play, PRIMARY),
        "icon_home": icon_svg(glyph_home),
        "icon_replay": icon_svg(glyph_replay),
        "pill": card(600, 170),
        "dialog": card(900, 1400, MODAL_PANEL_ALPHA),
        "dialog_small": card(900, 800, MODAL_PANEL_ALPHA),
        "icon_options": icon_svg(glyph_gear),
        "icon_skins": icon_svg(glyph_palette, PRIMARY),
        "icon_close": icon_svg(glyph_close, OFF_FILL),
        "icon_signout": icon_svg(glyph_signout),
        "music_stage": icon_svg(glyph_note),
        "music_nyan": icon_svg(glyph_pixel_note, TIER_SPLENDID[1]),
        "slot_selected": slot(True),
        "slot_available": slot(False),
        "slot_ring": slot(True, ring=True),
        "side_left": side_picture(False),
        "side_right": side_picture(True),
        "logo": logo(),
        "app_icon": app_icon(),
        "white": white(),
        "ad_diz": ad_poster(diz(58), TIER_AWESOME, "a"),
        "ad_pixel": ad_poster(pixel_svg(pixel_grid(PIX_WING_DOWN)), TIER_SPLENDID, "a"),
        "ad_banner": ad_banner(),
    }
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "sprites")
    os.makedirs(out_dir, exist_ok=True)
    for name, svg in all_sprites().items():
        with open(os.path.join(out_dir, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
            f.write(svg.text())
    print("wrote %d sprites to %s" % (len(all_sprites()), os.path.normpath(out_dir)))


if __name__ == "__main__":
    main()
