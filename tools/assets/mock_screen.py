#!/usr/bin/python3
"""Composes what the handheld would show with a skin, for judging artwork by
eye before the game can draw it: the game screen (optionally with the status
panel), the menu with the keyboard open, and the help screen, each through
the 16-bit screen's colour loss.

    /usr/bin/python3 tools/assets/mock_screen.py SKIN OUT.png [--scale 3]

Writes one image with the screens side by side; nothing here is committed
output.
"""

import argparse
import os
import sys

from PIL import Image

sys.dont_write_bytecode = True  # keep tools/assets/ free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assetlib  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
W, H = 320, 240

# A middle-game position as screen rows from the top (white at the bottom).
POSITION = [
    "r . b q . r k .",
    "p p . . b p p p",
    ". . n p . n . .",
    ". . p . p . . .",
    ". . B . P . . .",
    ". . N P . N . .",
    "P P P . . P P P",
    "R . B Q . R K .",
]
INDEX = {"b": 0, "k": 1, "n": 2, "p": 3, "q": 4, "r": 5}


def read_cfg(path):
    colours = {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#") or "=" not in line:
                continue
            key, value = line.split("=", 1)
            v = int(value[2:], 16)
            colours[key.lower()] = ((v >> 16) & 255, (v >> 8) & 255, v & 255)
    return colours


class Screen:
    def __init__(self):
        self.img = Image.new("RGB", (W, H), (0, 0, 0))
        self.px = self.img.load()
        self.font = assetlib.load_misc_font("6x10")
        self.panel = None

    def put(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[x, y] = assetlib.to565(c)

    def frame(self, x, y, w, h, c):
        if x + w >= W:
            w = W - 1 - x
        if y + h >= H:
            h = H - 1 - y
        for i in range(w):
            self.put(x + i, y, c)
            self.put(x + i, y + h, c)
        for i in range(h):
            self.put(x, y + i, c)
            self.put(x + w, y + i, c)

    def fill(self, x, y, w, h, c):
        for j in range(h + 1):
            for i in range(w + 1):
                self.put(x + i, y + j, c)

    def blit(self, img, x=0, y=0):
        img = img.convert("RGBA")
        # Per-pixel alpha as SDL blends it onto the screen.
        src = img.load()
        for j in range(img.height):
            for i in range(img.width):
                if not (0 <= x + i < W and 0 <= y + j < H):
                    continue
                r, g, b, a = src[i, j]
                if a == 0:
                    continue
                dr, dg, db = self.px[x + i, y + j]
                self.put(x + i, y + j, (dr + (r - dr) * a // 255, dg + (g - dg) * a // 255,
                                        db + (b - db) * a // 255))

    def glyph(self, x, y, ch, fg, back=None):
        cell = self.font.glyph(ord(ch))
        for r in range(10):
            for c in range(6):
                if cell and cell[r][c]:
                    self.put(x + c, y + r, fg)
                elif back is not None:
                    self.put(x + c, y + r, back.getpixel((x + c, y + r))[:3])

    def text(self, x, y, s, fg, back=None):
        for n, ch in enumerate(s):
            self.glyph(x + 6 * n, y, ch, fg, back)


def load(skin, name):
    path = os.path.join(ROOT, "skins", skin, name)
    if not os.path.exists(path):
        path = os.path.join(ROOT, "skins", "default", name)
    return Image.open(path)


def game_screen(skin, colours, panel):
    s = Screen()
    board = load(skin, "board.png").convert("RGB")
    s.blit(board)
    s.frame(40, 0, 240, 240, (0, 0, 0))
    pieces = {}
    for letter, index in INDEX.items():
        pieces[(0, index)] = load(skin, letter + "ll29.png")
        pieces[(1, index)] = load(skin, letter + "dl29.png")
    for row in range(8):
        cells = POSITION[row].split()
        for col in range(8):
            x, y = 40 + 30 * col, 30 * row
            fill = colours["white_color"] if (row & 1) == (col & 1) else colours["black_color"]
            if (col, row) == (4, 6):
                fill = colours["valid_color"]
            s.fill(x, y, 30, 30, fill)
            s.frame(x, y, 30, 30, (0, 0, 0))
            p = cells[col]
            if p != ".":
                s.blit(pieces[(0 if p.isupper() else 1, INDEX[p.lower()])].crop((0, 0, 29, 29)), x, y)
    for k in range(8):
        s.glyph(30, 11 + 30 * k, chr(ord("8") - k), colours["select_color"], board)
        s.glyph(63 + 30 * k, 210, chr(ord("a") + k), colours["coord_color"])
    for col, row, key in ((4, 3, "last_color"), (2, 5, "select_color")):
        x, y = 40 + 30 * col, 30 * row
        s.frame(x, y, 30, 30, colours[key])
        s.frame(x + 1, y + 1, 28, 28, colours[key])
    if panel:
        white, black = (255, 255, 255), (0, 0, 0)
        s.frame(0, 20, 120, 200, black)
        s.fill(1, 21, 118, 198, colours["black_color"])
        s.text(5, 30, "White to play", white)
        s.text(5, 50, " Select your move", colours["select_color"])
        s.text(5, 70, "Last comment :", white)
        s.text(5, 90, " My move is Nf6", white)
        s.text(5, 110, "Last moves :", white)
        moves = ["Nf6", "d3", "d6", "Nc3", "Nc6", "Bc4", "e5", "e4"]
        for i, m in enumerate(moves):
            n = 7 - i
            s.text(5, 130 + 10 * i, (" %3d. %s" % (n + 1, m))[:18], white if n % 2 == 0 else black)
    return s.img


def menu_screen(skin):
    s = Screen()
    back = load(skin, "background.png").convert("RGB")
    s.blit(back)
    labels = [("Filename         : ", 15, "new_game.pgn_"), ("Game mode        : ", 25, "Human vs CPU"),
              ("Player color     : ", 35, "white"), ("Bottom color     : ", 45, "white"),
              ("Show coordinates : ", 55, "yes"), ("Show last move   : ", 65, "yes"),
              ("Search depth     : ", 75, "auto"), ("Book mode        : ", 85, "random"),
              ("Skin name        : ", 95, skin), ("Save Screenshot  : ", 105, "0"),
              ("Help", 125, None), ("New game", 145, None), ("Resign game", 155, None),
              ("Load game", 165, None), ("Save game", 175, None), ("Back to game", 185, None),
              ("Save config", 195, None), ("Exit", 215, None)]
    for i, (label, y, value) in enumerate(labels):
        colour = (0, 255, 255) if i == 0 else (255, 0, 0) if i == 17 else (0, 255, 0) if i == 10 \
            else (144, 144, 144)
        s.text(10, y, label, colour, back)
        if value is not None:
            s.text(130, y, value, colour, back)
    kb = os.path.join(ROOT, "graphics", "default")
    if os.path.exists(os.path.join(kb, "keys_t.png")):
        ox, oy = 140, 60
        s.blit(Image.open(os.path.join(kb, "keys_t.png")), ox, oy)
        sheet = Image.open(os.path.join(kb, "keys_s.png"))
        col, row = 0, 0
        s.blit(sheet.crop((64 * col, 64 * row, 64 * col + 64, 64 * row + 64)), ox + 43 * col,
               oy + 43 * row)
    return s.img


def help_screen(skin):
    s = Screen()
    back = load(skin, "help.png").convert("RGB")
    s.blit(back)
    lines = ["Kestrel - a chess game for the handheld", "",
             "Move the cursor with the pad and press X to pick",
             "up a piece, then again on the square to move it.",
             "Tap a piece with the stylus, then its destination.", "",
             "MENU opens the menu. The keyboard types the file",
             "name: hold a direction, press the face button that",
             "sits where the character is drawn on the key."]
    for i in range(24):
        t = lines[i] if i < len(lines) else ""
        s.text(0, 10 * i, t.ljust(53)[:53], (0, 255, 255), back)
    return s.img


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("skin")
    parser.add_argument("out")
    parser.add_argument("--scale", type=int, default=3)
    args = parser.parse_args()
    colours = read_cfg(os.path.join(ROOT, "skins", args.skin, "skin.cfg"))
    shots = [game_screen(args.skin, colours, False), game_screen(args.skin, colours, True),
             menu_screen(args.skin), help_screen(args.skin)]
    sheet = Image.new("RGB", (W * 2 + 4, H * 2 + 4), (255, 0, 255))
    for n, shot in enumerate(shots):
        sheet.paste(shot, ((n % 2) * (W + 4), (n // 2) * (H + 4)))
    sheet = sheet.resize((sheet.width * args.scale, sheet.height * args.scale), Image.NEAREST)
    sheet.save(args.out)


if __name__ == "__main__":
    main()
