#!/usr/bin/python3
"""Draws the desktop icon: a white knight on a corner of the default skin's
board, 64x64 with transparent rounded corners.

Run with Debian's /usr/bin/python3 (it has python3-pil):
    /usr/bin/python3 tools/assets/gen_icon.py [--out ROOT]
The icon goes to ROOT/desktop/kestrel.png (ROOT defaults to the repository).
"""

import argparse
import os
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True  # keep tools/assets/ free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assetlib  # noqa: E402
import gen_skins  # noqa: E402

SIZE = 64


def make_icon():
    skin = gen_skins.SKINS["default"]
    big = SIZE * gen_skins.SS
    # Four squares of the board, light at the top left as on a1's diagonal.
    board = Image.new("RGBA", (big, big))
    draw = ImageDraw.Draw(board)
    half = big // 2
    for row in range(2):
        for col in range(2):
            colour = skin["light"] if (row + col) % 2 == 0 else skin["dark"]
            draw.rectangle([col * half, row * half, (col + 1) * half - 1, (row + 1) * half - 1],
                           fill=colour + (255,))
    # The frame colour round the edge, and corners cut round.
    edge = 3 * gen_skins.SS
    draw.rounded_rectangle([0, 0, big - 1, big - 1], radius=10 * gen_skins.SS,
                           outline=skin["frame"] + (255,), width=edge)
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, big - 1, big - 1],
                                           radius=10 * gen_skins.SS, fill=255)
    board.putalpha(mask)
    icon = gen_skins.downsample(board)
    knight = gen_skins.light_piece("n", skin, gen_skins.PieceGeometry(SIZE, 50, 32.5, 57))
    return Image.alpha_composite(icon, knight)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.dirname(os.path.dirname(here)),
                        help="repository root")
    args = parser.parse_args()
    assetlib.save_png(make_icon(), os.path.join(args.out, "desktop", "kestrel.png"))


if __name__ == "__main__":
    main()
