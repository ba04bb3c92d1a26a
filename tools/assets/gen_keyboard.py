#!/usr/bin/python3
"""Draws the on-screen keyboard images of one keyboard skin.

    /usr/bin/python3 tools/assets/gen_keyboard.py [--out ROOT]

Writes ROOT/graphics/default/ (ROOT defaults to the repository): for each of
the four pages (keys: lower case, keys_c: capitals, nums: digits, nums_c:
symbols) a 150x150 keyboard with the centre key lit, the same keyboard with
no key lit (the _t image, used while another key is highlighted), and a
192x192 sheet of 3x3 cells of 64x64, each an enlarged, lit copy of the key
at that place. The game blits a sheet cell at 43 pixels per key step, so the
lit key grows over its neighbours towards the keyboard's middle.
"""

import argparse
import os
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True  # keep tools/assets/ free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assetlib  # noqa: E402

# The characters of each key in the slots top, left, bottom, right (placed
# like the four face buttons). Strings are typed characters; integers are
# control codes: 8 deletes the last character, 12 clears the line, 32 is a
# blank, 9 and 13 are tab and return, and 0 types nothing. Other control
# codes are not used by the game and get no label.
PAGES = {
    "keys": [
        (",", "a", "b", "c"), (".", "d", "e", "f"), ("!", "g", "h", "i"),
        ("-", "j", "k", "l"), (8, "m", 32, "n"), ("|", "o", "p", "q"),
        ("(", "r", "s", "t"), (":", "u", "v", "w"), (")", "x", "y", "z"),
    ],
    "keys_c": [
        ("^", "A", "B", "C"), ("\\", "D", "E", "F"), ("*", "G", "H", "I"),
        ("_", "J", "K", "L"), (8, "M", 32, "N"), ('"', "O", "P", "Q"),
        ("=", "R", "S", "T"), (";", "U", "V", "W"), ("/", "X", "Y", "Z"),
    ],
    "nums": [
        (0, 21, 0, "1"), (14, 22, 0, "2"), (12, 23, 0, "3"),
        (9, 24, 12, "4"), (8, 25, 32, "5"), (19, 26, 13, "6"),
        (15, 27, 16, "7"), (18, 28, 17, "8"), (".", 29, "0", "9"),
    ],
    "nums_c": [
        (",", "(", ".", ")"), ('"', "<", "'", ">"), ("-", "[", "_", "]"),
        ("!", "{", "?", "}"), (8, 0, 32, 0), ("+", "\\", "=", "/"),
        (":", "@", ";", "#"), ("~", "$", "`", "%"), ("*", "^", "|", "&"),
    ],
}

# File names of each page's three images, in the game's loading order.
FILES = {
    "keys": ("keys.png", "keys_t.png", "keys_s.png"),
    "keys_c": ("keys_c.png", "keys_c_t.png", "keys_s_c.png"),
    "nums": ("nums.png", "nums_t.png", "nums_s.png"),
    "nums_c": ("nums_c.png", "nums_c_t.png", "nums_s_c.png"),
}

SIZE = 150  # the keyboard
PITCH = 50  # one key
CELL = 64  # one lit key on the sheet

# Letter pages and digit/symbol pages differ in key colour, so a page switch
# is seen at a glance.
KEY_FILL = {"keys": (58, 70, 92), "keys_c": (58, 70, 92), "nums": (54, 84, 74),
            "nums_c": (54, 84, 74)}
PANEL = (18, 22, 30, 255)
LABEL = (236, 236, 236, 255)
SPECIAL = (255, 184, 64, 255)
LIT_FILL = (255, 196, 56)
LIT_EDGE = (120, 72, 0, 255)
LIT_LABEL = (16, 16, 16, 255)

# Hand-drawn labels for control codes ('#' = set), small and large.
ICONS = {
    8: (["..#......", ".##......", "#########", ".##......", "..#......"],
        ["...##.......", "..###.......", ".##########.", "###########.", ".##########.",
         "..###.......", "...##......."]),
    32: (["#.......#", "#.......#", "#########"],
         ["##........##", "##........##", "############", "############"]),
    13: (["........#", "........#", "..#.....#", ".##.....#", "#########", ".##......",
          "..#......"],
         [".........##", ".........##", "...#.....##", "..##.....##", ".###.....##",
          "###########", "###########", ".###.......", "..##.......", "...#......."]),
    9: (["#....#..#", "#....##.#", "#########", "#....##.#", "#....#..#"],
        ["##.....#..##", "##.....##.##", "###########.", "############", "###########.",
         "##.....##.##", "##.....#..##"]),
}


def rounded_key(draw, box, radius, fill, light, dark):
    x0, y0, x1, y1 = box
    draw.rounded_rectangle(box, radius, fill=dark)
    draw.rounded_rectangle((x0, y0, x1 - 1, y1 - 1), radius, fill=light)
    draw.rounded_rectangle((x0 + 1, y0 + 1, x1 - 1, y1 - 1), radius - 1, fill=fill)


def shade(colour, delta):
    return tuple(max(0, min(255, c + delta)) for c in colour[:3]) + (255,)


def draw_label(img, cx, cy, code, font, small, big, colour, special):
    """Centres one slot's label on (cx, cy)."""
    if isinstance(code, str):
        x = cx - font.width // 2
        # Centre the cap height, not the whole cell, on the slot.
        cap = font.ascent - 2
        y = cy - font.ascent + cap // 2 + 1
        assetlib.draw_bitmap_text(img, x, y, code, font, colour)
    elif code == 12:
        assetlib.draw_bitmap_text(img, cx - assetlib.text_width(small, "CLR") // 2,
                                  cy - small.ascent // 2 - 1, "CLR", small, special)
    elif code in ICONS:
        rows = ICONS[code][1 if big else 0]
        assetlib.draw_pattern(img, cx - len(rows[0]) // 2, cy - len(rows) // 2, rows, special)


def slot_centres(size, inset):
    mid = size // 2
    return ((mid, inset), (inset, mid), (mid, size - inset), (size - inset, mid))


def draw_key(img, x, y, codes, fill, fonts, lit):
    draw = ImageDraw.Draw(img)
    if lit:
        rounded_key(draw, (x + 2, y + 2, x + PITCH - 3, y + PITCH - 3), 6, LIT_FILL,
                    shade(LIT_FILL, 40), LIT_EDGE)
        colour = special = LIT_LABEL
    else:
        rounded_key(draw, (x + 2, y + 2, x + PITCH - 3, y + PITCH - 3), 6, fill,
                    shade(fill, 40), shade(fill, -30))
        colour, special = LABEL, SPECIAL
    for (cx, cy), code in zip(slot_centres(PITCH - 1, 11), codes):
        draw_label(img, x + cx, y + cy, code, fonts["key"], fonts["small"], False, colour, special)


def keyboard(page, lit_centre, fonts):
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    ImageDraw.Draw(img).rounded_rectangle((0, 0, SIZE - 1, SIZE - 1), 8, fill=PANEL)
    for key, codes in enumerate(PAGES[page]):
        col, row = key % 3, key // 3
        draw_key(img, col * PITCH, row * PITCH, codes, KEY_FILL[page], fonts,
                 lit_centre and key == 4)
    return img


def lit_cell(codes, fonts):
    img = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    # A dark rim first, so the enlarged key stands off the keys it covers.
    draw.rounded_rectangle((0, 0, CELL - 1, CELL - 1), 9, fill=PANEL)
    rounded_key(draw, (2, 2, CELL - 3, CELL - 3), 8, LIT_FILL, shade(LIT_FILL, 40), LIT_EDGE)
    for (cx, cy), code in zip(slot_centres(CELL - 1, 14), codes):
        draw_label(img, cx, cy, code, fonts["lit"], fonts["lit_small"], True, LIT_LABEL,
                   LIT_LABEL)
    return img


def sheet(page, fonts):
    img = Image.new("RGBA", (3 * CELL, 3 * CELL), (0, 0, 0, 0))
    for key, codes in enumerate(PAGES[page]):
        img.paste(lit_cell(codes, fonts), ((key % 3) * CELL, (key // 3) * CELL))
    return img


def generate(root, skin="default"):
    fonts = {
        "key": assetlib.load_misc_font("9x15B"),
        "lit": assetlib.load_misc_font("9x18B"),
        "small": assetlib.load_misc_font("6x10"),
        "lit_small": assetlib.load_misc_font("6x13B"),
    }
    folder = os.path.join(root, "graphics", skin)
    for page in ("keys", "keys_c", "nums", "nums_c"):
        whole, other, cells = FILES[page]
        assetlib.save_png(keyboard(page, True, fonts), os.path.join(folder, whole))
        assetlib.save_png(keyboard(page, False, fonts), os.path.join(folder, other))
        assetlib.save_png(sheet(page, fonts), os.path.join(folder, cells))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.dirname(os.path.dirname(here)),
                        help="repository root")
    args = parser.parse_args()
    generate(args.out)


if __name__ == "__main__":
    main()
