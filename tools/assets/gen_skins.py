#!/usr/bin/python3
"""Draws every skin image: the twelve pieces, board, splash, menu background
and help background, plus each skin's skin.cfg.

Run with Debian's /usr/bin/python3 (it has python3-pil):
    /usr/bin/python3 tools/assets/gen_skins.py [--out ROOT]
Files go to ROOT/skins/<skin>/ (ROOT defaults to the repository).
"""

import argparse
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep tools/assets/ free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assetlib  # noqa: E402

PIECE = 29  # pieces fill the top-left 29x29 of a 30x30 square
SS = 8  # supersampling factor of the piece renderer

# Glyph offsets from U+2654 (white king) for each piece letter; the solid
# (black) form of each is 6 code points further on.
GLYPH = {"k": 0, "q": 1, "r": 2, "b": 3, "n": 4, "p": 5}
PIECE_LETTERS = "bknpqr"
# Light pieces drawn from the solid glyph's shape (see outline_from_solid).
DRAWN_FROM_SOLID = "b"

# --- skins ---------------------------------------------------------------------

# Each skin's colours. `light` / `dark` are the squares (dark also fills the
# status panel, where both white and black text must stay readable, so it is
# kept mid-tone); `select` draws the cursor, rank digits and panel status;
# `coord` the file letters, which sit on both square colours.
SKINS = {
    "default": {
        "light": (232, 228, 208),
        "dark": (120, 148, 96),
        "select": (255, 232, 0),
        "valid": (216, 200, 64),
        "coord": (16, 24, 8),
        "last": (40, 112, 224),
        "piece_light_fill": (250, 250, 246),
        "piece_light_line": (24, 24, 24),
        "piece_dark_fill": (20, 20, 20),
        "piece_dark_detail": (236, 236, 228),
        "piece_halo": (255, 255, 255, 70),
        "piece_line_boost": 2,
        "frame": (44, 56, 40),
        "frame_hi": (92, 112, 80),
        "frame_lo": (20, 26, 18),
        "back_top": (22, 30, 24),
        "back_bottom": (8, 12, 10),
        "accent": (150, 184, 120),
        "help": (12, 18, 26),
    },
    "walnut": {
        "light": (236, 212, 168),
        "dark": (160, 112, 72),
        "select": (255, 240, 64),
        "valid": (224, 176, 48),
        "coord": (56, 28, 8),
        # Blue: a red last move would read as the check tint on this wood.
        "last": (40, 104, 200),
        "piece_light_fill": (255, 246, 224),
        "piece_light_line": (64, 32, 8),
        "piece_dark_fill": (52, 24, 8),
        "piece_dark_detail": (196, 148, 88),
        "piece_halo": (255, 240, 200, 60),
        "piece_line_boost": 3,
        "frame": (72, 42, 22),
        "frame_hi": (128, 84, 48),
        "frame_lo": (36, 20, 8),
        "back_top": (40, 24, 14),
        "back_bottom": (14, 8, 4),
        "accent": (224, 176, 112),
        "help": (24, 16, 10),
    },
}


# --- pieces --------------------------------------------------------------------


class PieceGeometry:
    """Where a piece glyph sits in its image: canvas size, the height of the
    tallest piece, the centre column and the base line (all at 1x)."""

    def __init__(self, canvas, tallest, centre, base):
        self.canvas = canvas
        self.tallest = tallest
        self.centre = centre
        self.base = base


# The square's interior is columns and rows 1..29 (the grid line is at 0), so
# the glyph is centred on column 15 and stands on row 27, leaving the image's
# first row and column clear of the grid line.
SQUARE_GEOMETRY = PieceGeometry(PIECE, 24, 15.5, 28)


def chess_font(tallest):
    """The DejaVu size at which the tallest piece is `tallest` pixels high."""
    probe = assetlib.dejavu(100)
    top = 0
    for i in range(12):
        l, t, r, b = probe.getbbox(chr(0x2654 + i))
        top = max(top, b - t)
    return assetlib.dejavu(int(100 * tallest * SS / top))


def render_glyph(ch, geo):
    """The glyph's coverage at SS times the image size, standing on the base
    line and centred on the centre column."""
    font = chess_font(geo.tallest)
    l, t, r, b = font.getbbox(ch)
    origin = (int(round(geo.centre * SS - (l + r) / 2.0)), geo.base * SS - b)
    return assetlib.glyph_mask(ch, font, geo.canvas * SS, origin)


def silhouette(mask):
    """Everything inside the glyph's outer contour (holes and interior filled)."""
    binary = mask.point(lambda v: 255 if v >= 128 else 0)
    ImageDraw.floodfill(binary, (0, 0), 128)
    return binary.point(lambda v: 0 if v == 128 else 255)


def downsample(rgba):
    """Box filter with premultiplied alpha, so edges keep their true colour."""
    return rgba.convert("RGBa").reduce(SS).convert("RGBA")


def solid(colour, size):
    return Image.new("RGB", size, colour[:3])


def outline_from_solid(letter, geo, boost):
    """The lines of a light piece whose outline glyph has too much ink at
    this size (the bishop's mitre reads as a dark piece): a rim inside the
    solid glyph's contour, a little thickened, and its cut-out details."""
    solid_glyph = render_glyph(chr(0x265A + GLYPH[letter]), geo)
    inside = silhouette(solid_glyph)
    rim = ImageChops.subtract(inside, inside.filter(ImageFilter.MinFilter(2 * (SS + boost) + 1)))
    # The details as drawn: thickened, the small cross fills the mitre.
    details = ImageChops.subtract(inside, solid_glyph)
    return ImageChops.lighter(rim, details)


def light_piece(letter, skin, geo=SQUARE_GEOMETRY):
    outline = render_glyph(chr(0x2654 + GLYPH[letter]), geo)
    # Thin strokes fade to grey at 1x; thicken them a little before reducing.
    # Bigger pieces keep their strokes as drawn.
    boost = skin["piece_line_boost"] if geo is SQUARE_GEOMETRY else 0
    if letter in DRAWN_FROM_SOLID:
        outline = outline_from_solid(letter, geo, boost)
    elif boost:
        outline = outline.filter(ImageFilter.MaxFilter(2 * boost + 1))
    inside = silhouette(outline)
    size = outline.size
    colour = Image.composite(solid(skin["piece_light_line"], size),
                             solid(skin["piece_light_fill"], size), outline)
    colour.putalpha(ImageChops.lighter(outline, inside))
    return downsample(colour)


def dark_piece(letter, skin, geo=SQUARE_GEOMETRY, halo_alpha=None):
    glyph = render_glyph(chr(0x265A + GLYPH[letter]), geo)
    inside = silhouette(glyph)
    size = glyph.size
    colour = Image.composite(solid(skin["piece_dark_fill"], size),
                             solid(skin["piece_dark_detail"], size), glyph)
    colour.putalpha(ImageChops.lighter(glyph, inside))
    # A faint light rim keeps the piece apart from a dark square.
    halo_rgba = skin["piece_halo"]
    strength = halo_rgba[3] if halo_alpha is None else halo_alpha
    halo_mask = inside.filter(ImageFilter.MaxFilter(2 * SS + 1))
    halo_mask = halo_mask.point(lambda v: v * strength // 255)
    halo = solid(halo_rgba, size)
    halo.putalpha(halo_mask)
    return downsample(Image.alpha_composite(halo, colour))


def make_pieces(skin):
    out = {}
    for letter in PIECE_LETTERS:
        out[letter + "ll29.png"] = light_piece(letter, skin)
        out[letter + "dl29.png"] = dark_piece(letter, skin)
    return out


# --- full-screen pictures --------------------------------------------------------

W, H = 320, 240
BOARD_X = 40  # the game draws the squares over x 40..280 and the whole height


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def gradient(top, bottom, size=(W, H)):
    img = Image.new("RGB", size)
    draw = ImageDraw.Draw(img)
    for y in range(size[1]):
        draw.line([(0, y), (size[0] - 1, y)], fill=lerp(top, bottom, y / (size[1] - 1.0)))
    return img


def overlay(base, piece, x, y):
    base.paste(piece, (x, y), piece)


def tinted_silhouette(letter, colour, alpha, height):
    """A flat, translucent piece shape for quiet decoration."""
    geo = PieceGeometry(height + 8, height, (height + 8) / 2.0, height + 4)
    mask = silhouette(render_glyph(chr(0x265A + GLYPH[letter]), geo))
    mask = mask.point(lambda v: v * alpha // 255)
    layer = solid(colour, mask.size)
    layer.putalpha(mask)
    return downsample(layer)


def make_board(skin, fonts):
    img = gradient(skin["back_top"], skin["back_bottom"])
    draw = ImageDraw.Draw(img)
    # The squares, as the game will paint them, so the picture reads as a board.
    for row in range(8):
        for col in range(8):
            colour = skin["light"] if (row & 1) == (col & 1) else skin["dark"]
            x, y = BOARD_X + 30 * col, 30 * row
            draw.rectangle([x, y, x + 30, y + 30], fill=colour, outline=(0, 0, 0))
    # A bevelled rim either side of the board.
    for x0, step in ((BOARD_X - 1, -1), (BOARD_X + 241, 1)):
        for i, key in enumerate(("frame_lo", "frame", "frame", "frame_hi")):
            draw.line([(x0 + step * i, 0), (x0 + step * i, H - 1)], fill=skin[key])
    # The rank digits are drawn at x 30..35 over this picture: keep a calm
    # gutter there.
    draw.rectangle([27, 0, 36, H - 1], fill=lerp(skin["back_top"], skin["back_bottom"], 0.6))
    img = assetlib.dither565(img)
    # The right strip carries the name between a white and a black knight.
    strip_x = BOARD_X + 245
    strip_w = W - strip_x
    overlay(img, light_piece("n", skin), strip_x + (strip_w - PIECE) // 2, 6)
    overlay(img, dark_piece("n", skin), strip_x + (strip_w - PIECE) // 2, H - PIECE - 4)
    font = fonts["big"]
    name = "KESTREL"
    pitch = font.height + 3
    top = (H - pitch * len(name)) // 2
    for i, ch in enumerate(name):
        x = strip_x + (strip_w - font.width) // 2
        assetlib.draw_bitmap_text(img, x + 1, top + i * pitch + 1, ch, font, skin["frame_lo"])
        assetlib.draw_bitmap_text(img, x, top + i * pitch, ch, font, skin["accent"])
    return img


def make_splash(skin, fonts):
    img = gradient(skin["back_top"], skin["back_bottom"])
    draw = ImageDraw.Draw(img)
    # A board receding under the title.
    for row in range(5):
        for col in range(10):
            colour = skin["frame_hi"] if (row + col) & 1 else skin["frame"]
            y0, y1 = 150 + row * 18, 150 + (row + 1) * 18
            pts = []
            for y, c in ((y0, col), (y0, col + 1), (y1, col + 1), (y1, col)):
                spread = 0.55 + 0.45 * (y - 150) / 90.0
                pts.append((160 + (c - 5) * 40 * spread, y))
            draw.polygon(pts, fill=colour)
    img = assetlib.dither565(img)
    title = assetlib.dejavu(46, bold=True)
    text = "Kestrel"
    l, t, r, b = draw.textbbox((0, 0), text, font=title)
    tx, ty = (W - (r - l)) // 2 - l, 26 - t
    draw = ImageDraw.Draw(img)
    draw.text((tx + 2, ty + 2), text, font=title, fill=(0, 0, 0))
    draw.text((tx, ty), text, font=title, fill=skin["accent"])
    sub = "a chess game"
    font = fonts["big"]
    assetlib.draw_bitmap_text(img, (W - assetlib.text_width(font, sub)) // 2, 88, sub, font,
                              skin["light"])
    geo = PieceGeometry(72, 64, 36, 70)
    overlay(img, light_piece("k", skin, geo), 58, 124)
    overlay(img, dark_piece("q", skin, geo, halo_alpha=150), 190, 124)
    hint = "press X to start"
    small = fonts["small"]
    hx = (W - assetlib.text_width(small, hint)) // 2
    draw.rectangle([hx - 4, 222, hx + assetlib.text_width(small, hint) + 3, 235], fill=(0, 0, 0))
    assetlib.draw_bitmap_text(img, hx, 224, hint, small, skin["light"])
    return img


def make_background(skin, fonts):
    """The menu's picture: its text is drawn over it with the background
    restored around each stroke, so everything under text stays dark and
    quiet; the decoration keeps to the lower right."""
    img = gradient(skin["back_top"], skin["back_bottom"])
    overlay(img, tinted_silhouette("n", skin["accent"], 34, 120), 200, 112)
    img = assetlib.dither565(img)
    draw = ImageDraw.Draw(img)
    draw.line([(0, 11), (W - 1, 11)], fill=skin["frame_hi"])
    small = fonts["small"]
    assetlib.draw_bitmap_text(img, W - 4 - assetlib.text_width(small, "Kestrel"), 1, "Kestrel",
                              small, skin["accent"])
    return img


def make_help(skin, fonts):
    """The help and file browser picture: text covers all of it, so it is a
    plain dark field."""
    top = skin["help"]
    bottom = tuple(max(0, c - 8) for c in top)
    return assetlib.dither565(gradient(top, bottom))


def make_skin_cfg(skin, name):
    lines = [
        "# Colours of the %s skin, as 0xRRGGBB." % name,
        "# white/black: the squares (black also fills the status panel);",
        "# select: cursor, rank digits and panel status; valid: the square a",
        "# picked-up piece came from; coord: file letters; last: last move frame.",
    ]
    for key, field in (("white_color", "light"), ("black_color", "dark"),
                       ("select_color", "select"), ("valid_color", "valid"),
                       ("coord_color", "coord"), ("last_color", "last")):
        lines.append("%s=%s" % (key, assetlib.hex_rgb(skin[field])))
    return "\n".join(lines) + "\n"


# --- main ----------------------------------------------------------------------


def generate(root):
    fonts = {"small": assetlib.load_misc_font("6x10"), "big": assetlib.load_misc_font("9x15B")}
    for name in sorted(SKINS):
        skin = SKINS[name]
        folder = os.path.join(root, "skins", name)
        images = make_pieces(skin)
        images["board.png"] = make_board(skin, fonts)
        images["splash.png"] = make_splash(skin, fonts)
        images["background.png"] = make_background(skin, fonts)
        images["help.png"] = make_help(skin, fonts)
        for file_name, img in sorted(images.items()):
            assetlib.save_png(img, os.path.join(folder, file_name))
        with open(os.path.join(folder, "skin.cfg"), "w", newline="\n") as f:
            f.write(make_skin_cfg(skin, name))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.dirname(os.path.dirname(here)),
                        help="repository root")
    args = parser.parse_args()
    generate(args.out)


if __name__ == "__main__":
    main()
