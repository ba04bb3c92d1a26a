"""Shared helpers for the artwork generators.

The generators must give byte-identical PNG files on every run, so nothing
here depends on the clock, the locale or unseeded randomness, and every PNG
is written by one function with fixed settings.

Fonts come from Debian packages only:
  - misc-fixed bitmap fonts (xfonts-base, public domain), turned into BDF
    with pcf2bdf and read here;
  - DejaVu Sans (fonts-dejavu-core) for the chess glyphs and big titles.
"""

import gzip
import os
import subprocess
import tempfile

from PIL import Image, ImageDraw, ImageFont

MISC_DIR = "/usr/share/fonts/X11/misc"
DEJAVU_DIR = "/usr/share/fonts/truetype/dejavu"


# --- bitmap fonts -----------------------------------------------------------


class BitmapFont:
    """A fixed-cell bitmap font: `glyphs[code]` is a list of rows of 0/1."""

    def __init__(self, width, height, ascent, glyphs):
        self.width = width
        self.height = height
        self.ascent = ascent
        self.glyphs = glyphs

    def glyph(self, code):
        return self.glyphs.get(code)


def parse_bdf(text):
    """Reads a BDF font into a BitmapFont of full cells (baseline-aligned)."""
    lines = text.splitlines()
    width = height = ascent = descent = None
    glyphs = {}
    i = 0
    while i < len(lines):
        words = lines[i].split()
        i += 1
        if not words:
            continue
        if words[0] == "FONTBOUNDINGBOX":
            width = int(words[1])
        elif words[0] == "FONT_ASCENT":
            ascent = int(words[1])
        elif words[0] == "FONT_DESCENT":
            descent = int(words[1])
        elif words[0] == "STARTCHAR":
            code = None
            bbx = None
            rows = []
            while i < len(lines):
                words = lines[i].split()
                i += 1
                if not words:
                    continue
                if words[0] == "ENCODING":
                    code = int(words[1])
                elif words[0] == "BBX":
                    bbx = [int(w) for w in words[1:5]]
                elif words[0] == "BITMAP":
                    while i < len(lines) and lines[i].strip() != "ENDCHAR":
                        rows.append(lines[i].strip())
                        i += 1
                elif words[0] == "ENDCHAR":
                    break
            if code is None or code < 0 or bbx is None:
                continue
            height = ascent + descent
            cell = [[0] * width for _ in range(height)]
            bw, bh, bx, by = bbx
            top = ascent - (by + bh)
            for r, hexrow in enumerate(rows[:bh]):
                bits = int(hexrow, 16)
                nbits = len(hexrow) * 4
                for c in range(bw):
                    if bits >> (nbits - 1 - c) & 1:
                        y, x = top + r, bx + c
                        if 0 <= y < height and 0 <= x < width:
                            cell[y][x] = 1
            glyphs[code] = cell
    return BitmapFont(width, ascent + descent, ascent, glyphs)


def load_misc_font(name):
    """Loads /usr/share/fonts/X11/misc/<name>.pcf.gz through pcf2bdf."""
    path = os.path.join(MISC_DIR, name + ".pcf.gz")
    with tempfile.TemporaryDirectory() as tmp:
        pcf = os.path.join(tmp, "font.pcf")
        bdf = os.path.join(tmp, "font.bdf")
        with gzip.open(path, "rb") as src, open(pcf, "wb") as dst:
            dst.write(src.read())
        subprocess.run(["pcf2bdf", "-o", bdf, pcf], check=True)
        with open(bdf, encoding="latin-1") as f:
            return parse_bdf(f.read())


def text_width(font, text):
    return font.width * len(text)


def draw_bitmap_text(img, x, y, text, font, color, scale=1):
    """Draws text with a bitmap font; `color` is an RGB or RGBA tuple."""
    px = img.load()
    for n, ch in enumerate(text):
        cell = font.glyph(ord(ch))
        if cell is None:
            continue
        for r, row in enumerate(cell):
            for c, bit in enumerate(row):
                if not bit:
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        xx = x + (n * font.width + c) * scale + dx
                        yy = y + r * scale + dy
                        if 0 <= xx < img.width and 0 <= yy < img.height:
                            px[xx, yy] = color


def draw_pattern(img, x, y, rows, color):
    """Draws a small hand-made bitmap given as strings ('#' = set)."""
    px = img.load()
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch == "#":
                px[x + c, y + r] = color


# --- outline fonts ----------------------------------------------------------


def dejavu(size, bold=False):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(os.path.join(DEJAVU_DIR, name), size)


def glyph_mask(ch, font, canvas, origin):
    """Renders one character as an 'L' coverage mask on a square canvas."""
    mask = Image.new("L", (canvas, canvas), 0)
    ImageDraw.Draw(mask).text(origin, ch, font=font, fill=255)
    return mask


# --- the 16-bit screen -------------------------------------------------------


def to565(rgb):
    """The colour the 5-6-5 screen shows for `rgb` (SDL truncates low bits),
    expanded back so that it maps to itself."""
    r, g, b = rgb[:3]
    r5, g6, b5 = r >> 3, g >> 2, b >> 3
    return ((r5 << 3) | (r5 >> 2), (g6 << 2) | (g6 >> 4), (b5 << 3) | (b5 >> 2))


BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dither565(img):
    """Ordered dithering of an RGB image to colours the 16-bit screen holds
    exactly, so smooth shades do not band when SDL maps them."""
    out = Image.new("RGB", img.size)
    src = img.load()
    dst = out.load()
    for y in range(img.height):
        for x in range(img.width):
            t = (BAYER4[y & 3][x & 3] + 0.5) / 16.0
            r, g, b = src[x, y][:3]
            r5 = min(31, int(r * 31 / 255.0 + t))
            g6 = min(63, int(g * 63 / 255.0 + t))
            b5 = min(31, int(b * 31 / 255.0 + t))
            dst[x, y] = ((r5 << 3) | (r5 >> 2), (g6 << 2) | (g6 >> 4), (b5 << 3) | (b5 >> 2))
    return out


# --- output ------------------------------------------------------------------


def save_png(img, path):
    """Writes a PNG with fixed settings (no metadata), so reruns are identical."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, format="PNG", optimize=False, compress_level=9)


def hex_rgb(value):
    return "0x%02X%02X%02X" % tuple(value[:3])
