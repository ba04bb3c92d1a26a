#!/usr/bin/env python3
"""Checks the committed artwork the game loads.

    python3 tools/assets/check_assets.py            # files, formats, colours, regeneration
    python3 tools/assets/check_assets.py --no-regen # without the generators' packages

The file checks need only the standard library (PNG files are decoded here).
The regeneration check runs the generators with /usr/bin/python3 into a
temporary directory and compares every file byte for byte with the committed
one, so it fails when a generator is not deterministic or when someone edits
a generated file by hand or forgets to commit a regenerated one.
Prints "N passed, N failed" and exits non-zero on any failure.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PIECE_LETTERS = "bknpqr"
BACKGROUNDS = ("board.png", "splash.png", "background.png", "help.png")
COLOUR_KEYS = ("white_color", "black_color", "select_color", "valid_color", "coord_color",
               "last_color")
KEYBOARD_PAGES = (("keys.png", "keys_t.png", "keys_s.png"),
                  ("keys_c.png", "keys_c_t.png", "keys_s_c.png"),
                  ("nums.png", "nums_t.png", "nums_s.png"),
                  ("nums_c.png", "nums_c_t.png", "nums_s_c.png"))


def piece_files():
    return [l + c + "l29.png" for l in PIECE_LETTERS for c in "ld"]


# --- a small PNG reader ----------------------------------------------------------


class Png:
    def __init__(self, width, height, depth, colour_type, rows):
        self.width = width
        self.height = height
        self.depth = depth
        self.colour_type = colour_type
        self.channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
        self.rows = rows  # bytes per row, unfiltered

    def pixel(self, x, y):
        n = self.channels
        return tuple(self.rows[y][x * n:(x + 1) * n])


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos = 8
    idat = b""
    header = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or interlace != 0:
        return Png(width, height, depth, colour_type, None)
    png = Png(width, height, depth, colour_type, [])
    bpp = png.channels
    stride = width * bpp
    raw = zlib.decompress(idat)
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pred) & 255
        png.rows.append(bytes(line))
        prev = line
    return png


# --- colour -------------------------------------------------------------------------


def luminance(rgb):
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = rgb[:3]
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def read_skin_cfg(path):
    colours = {}
    with open(path) as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line.startswith("#") or "=" not in line:
                continue
            key, value = line.split("=", 1)
            if len(value) == 8 and value.startswith("0x"):
                v = int(value[2:], 16)
                colours[key.lower()] = (v >> 16 & 255, v >> 8 & 255, v & 255)
            else:
                colours[key.lower()] = None
    return colours


def darkest_contrast(png, colour, box):
    """The weakest contrast of `colour` against any pixel of `box`."""
    x0, y0, x1, y1 = box
    worst = None
    seen = set()
    for y in range(y0, y1):
        for x in range(x0, x1):
            p = png.pixel(x, y)[:3]
            if p in seen:
                continue
            seen.add(p)
            c = contrast(colour, p)
            worst = c if worst is None else min(worst, c)
    return worst


# --- checks ----------------------------------------------------------------------------


class Report:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, problems):
        if problems:
            self.failed += 1
            print("FAIL %s" % name)
            for p in problems:
                print("    " + p)
        else:
            self.passed += 1
            print("ok   %s" % name)


def skin_names():
    return sorted(d for d in os.listdir(os.path.join(ROOT, "skins"))
                  if os.path.isdir(os.path.join(ROOT, "skins", d)))


def check_skin_files(skin):
    """Every skin carries the whole set, in the formats the game reads: text
    over backgrounds reads the first three bytes of each pixel as RGB, so
    backgrounds must be 8-bit truecolour, and pieces need an alpha channel."""
    folder = os.path.join(ROOT, "skins", skin)
    problems = []
    for name in BACKGROUNDS + tuple(piece_files()) + ("skin.cfg",):
        if not os.path.isfile(os.path.join(folder, name)):
            problems.append("missing " + name)
    for name in BACKGROUNDS:
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            png = read_png(path)
            if (png.width, png.height, png.depth, png.colour_type) != (320, 240, 8, 2):
                problems.append("%s is %dx%d depth %d type %d, not 320x240 8-bit RGB" %
                                (name, png.width, png.height, png.depth, png.colour_type))
    return problems


def check_pieces(skin):
    """Pieces are 29x29 RGBA with transparent surroundings, leave the square's
    grid line (first row and column) uncovered, the light set is lighter
    than the dark set piece by piece, and no two pieces of a colour are the
    same picture (catches swapped, blank or duplicated images)."""
    folder = os.path.join(ROOT, "skins", skin)
    problems = []
    pictures = {"l": {}, "d": {}}
    for letter in PIECE_LETTERS:
        shade = {}
        for colour in "ld":
            name = letter + colour + "l29.png"
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                continue
            png = read_png(path)
            if (png.width, png.height, png.depth, png.colour_type) != (29, 29, 8, 6):
                problems.append("%s is not 29x29 8-bit RGBA" % name)
                continue
            alpha = [[png.pixel(x, y)[3] for x in range(29)] for y in range(29)]
            if any(alpha[0]) or any(alpha[y][0] for y in range(29)):
                problems.append("%s covers the grid line (row 0 or column 0)" % name)
            if alpha[28][28] or alpha[1][1] or alpha[1][27]:
                problems.append("%s has no transparent corners" % name)
            solid = [(x, y) for y in range(29) for x in range(29) if alpha[y][x] == 255]
            if len(solid) < 40:
                problems.append("%s has almost no opaque pixels" % name)
                continue
            pictures[colour][letter] = b"".join(png.rows)
            shade[colour] = sum(luminance(png.pixel(x, y)) for x, y in solid) / len(solid)
        if len(shade) == 2 and shade["l"] < shade["d"] + 0.08:
            problems.append("%s: light piece (%.2f) not clearly lighter than dark (%.2f)" %
                            (letter, shade["l"], shade["d"]))
    for colour in "ld":
        seen = {}
        for letter in sorted(pictures[colour]):
            other = seen.setdefault(pictures[colour][letter], letter)
            if other != letter:
                problems.append("%s%sl29.png and %s%sl29.png are the same picture" %
                                (other, colour, letter, colour))
    return problems


def check_colours(skin):
    """skin.cfg holds all six colours as 0xRRGGBB, and the text the game puts
    on them stays readable: white and black move lists and the status line on
    the panel (filled with the dark square colour), file letters on both
    square colours, rank digits over the board picture's left gutter, and
    menu and help text over their pictures."""
    folder = os.path.join(ROOT, "skins", skin)
    path = os.path.join(folder, "skin.cfg")
    if not os.path.isfile(path):
        return ["missing skin.cfg"]
    c = read_skin_cfg(path)
    problems = ["%s missing or not 0xRRGGBB" % k for k in COLOUR_KEYS if not c.get(k)]
    if problems:
        return problems
    white, black = (255, 255, 255), (0, 0, 0)
    pairs = [("white panel text", white, c["black_color"], 3.0),
             ("black panel text", black, c["black_color"], 3.0),
             ("status text", c["select_color"], c["black_color"], 2.5),
             ("file letters on dark squares", c["coord_color"], c["black_color"], 2.5),
             ("file letters on light squares", c["coord_color"], c["white_color"], 2.5),
             ("light against dark squares", c["white_color"], c["black_color"], 1.8)]
    for what, fg, bg, need in pairs:
        got = contrast(fg, bg)
        if got < need:
            problems.append("%s: contrast %.2f < %.1f" % (what, got, need))
    grey, cyan = (144, 144, 144), (0, 255, 255)
    regions = [("board.png", "rank digits", c["select_color"], (30, 0, 36, 240), 3.0),
               ("background.png", "menu text", grey, (0, 13, 320, 240), 3.0),
               ("help.png", "help text", cyan, (0, 0, 320, 240), 4.5),
               ("help.png", "file list", grey, (0, 0, 320, 240), 3.0)]
    for name, what, fg, box, need in regions:
        p = os.path.join(folder, name)
        if not os.path.isfile(p):
            continue
        png = read_png(p)
        if png.rows is None or png.channels < 3 or png.width < box[2] or png.height < box[3]:
            continue  # reported by the format check
        got = darkest_contrast(png, fg, box)
        if got < need:
            problems.append("%s over %s: contrast %.2f < %.1f" % (what, name, got, need))
    return problems


# The game's own marks when a skin does not set them (see settings.cpp).
DEFAULT_CHECK, DEFAULT_HINT = (232, 40, 40), (40, 120, 56)
# How far apart (RGB distance) two marks of different meaning must stay to be
# told apart at a glance; the old walnut check and last-move tints were 13.
MARK_DISTANCE = 60


def mix(a, b):
    return tuple((x + y) // 2 for x, y in zip(a, b))


def check_marks(skin):
    """Check, last move, cursor, picked square and hints look different on
    both square colours: the tints as the board mixes them, the frames and
    dots as drawn."""
    c = read_skin_cfg(os.path.join(ROOT, "skins", skin, "skin.cfg"))
    if any(not c.get(k) for k in COLOUR_KEYS):
        return []  # reported by the colour check
    check = c.get("check_color") or DEFAULT_CHECK
    hint = c.get("hint_color") or DEFAULT_HINT
    problems = []
    for square in ("white_color", "black_color"):
        ground = c[square]
        marks = [("check", mix(ground, check)), ("last move", mix(ground, c["last_color"])),
                 ("last move frame", c["last_color"]), ("cursor", c["select_color"]),
                 ("picked square", c["valid_color"]), ("hint", hint)]
        for i, (a, ca) in enumerate(marks):
            for b, cb in marks[i + 1:]:
                if a.split()[0] == b.split()[0]:
                    continue
                d = sum((x - y) ** 2 for x, y in zip(ca, cb)) ** 0.5
                if d < MARK_DISTANCE:
                    problems.append("%s and %s on %s: %.0f apart < %d"
                                    % (a, b, square, d, MARK_DISTANCE))
    return problems


def check_keyboard():
    """The twelve keyboard images: 150x150 keyboards and 192x192 sheets of
    3x3 lit keys, RGBA, with something drawn in every sheet cell."""
    folder = os.path.join(ROOT, "graphics", "default")
    problems = []
    for whole, other, sheet in KEYBOARD_PAGES:
        for name, size in ((whole, 150), (other, 150), (sheet, 192)):
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                problems.append("missing " + name)
                continue
            png = read_png(path)
            if (png.width, png.height, png.depth, png.colour_type) != (size, size, 8, 6):
                problems.append("%s is not %dx%d 8-bit RGBA" % (name, size, size))
                continue
            if name == sheet:
                for cell in range(9):
                    cx, cy = 64 * (cell % 3) + 32, 64 * (cell // 3) + 32
                    if png.pixel(cx, cy)[3] != 255:
                        problems.append("%s: cell %d is empty" % (name, cell))
        if os.path.isfile(os.path.join(folder, whole)) and \
                os.path.isfile(os.path.join(folder, other)):
            with open(os.path.join(folder, whole), "rb") as a, \
                    open(os.path.join(folder, other), "rb") as b:
                if a.read() == b.read():
                    problems.append("%s and %s are the same picture" % (whole, other))
    return problems


def committed_files():
    out = []
    for top in ("skins", os.path.join("graphics", "default"), "desktop"):
        for dirpath, _, files in os.walk(os.path.join(ROOT, top)):
            for f in files:
                if f.endswith(".png") or f == "skin.cfg":
                    out.append(os.path.relpath(os.path.join(dirpath, f), ROOT))
    return sorted(out)


def check_regeneration():
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        for tool in ("gen_skins.py", "gen_keyboard.py", "gen_icon.py"):
            script = os.path.join(ROOT, "tools", "assets", tool)
            run = subprocess.run(["/usr/bin/python3", "-B", script,
                                  "--out", tmp], capture_output=True, text=True)
            if run.returncode != 0:
                return ["%s failed: %s" % (tool, run.stderr.strip()[-400:])]
        made = []
        for dirpath, _, files in os.walk(tmp):
            for f in files:
                made.append(os.path.relpath(os.path.join(dirpath, f), tmp))
        made.sort()
        committed = committed_files()
        for f in sorted(set(committed) - set(made)):
            problems.append("committed but not generated: " + f)
        for f in sorted(set(made) - set(committed)):
            problems.append("generated but not committed: " + f)
        for f in sorted(set(made) & set(committed)):
            with open(os.path.join(tmp, f), "rb") as a, open(os.path.join(ROOT, f), "rb") as b:
                if a.read() != b.read():
                    problems.append("differs from a fresh run: " + f)
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--no-regen", action="store_true",
                        help="skip rerunning the generators")
    args = parser.parse_args()
    report = Report()
    skins = skin_names()
    report.check("a default skin exists", [] if "default" in skins else ["no skins/default"])
    for skin in skins:
        report.check("skin %s: files and formats" % skin, check_skin_files(skin))
        report.check("skin %s: pieces" % skin, check_pieces(skin))
        report.check("skin %s: colours and readability" % skin, check_colours(skin))
        report.check("skin %s: marks told apart" % skin, check_marks(skin))
    report.check("keyboard images", check_keyboard())
    if not args.no_regen:
        report.check("generators reproduce the committed files", check_regeneration())
    print("%d passed, %d failed" % (report.passed, report.failed))
    return 1 if report.failed else 0


if __name__ == "__main__":
    sys.exit(main())
