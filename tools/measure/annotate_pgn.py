#!/usr/bin/env python3
"""Makes an annotated PGN database out of a plain one, for benchmarks.

    tools/measure/annotate_pgn.py IN.pgn OUT.pgn

Every game of IN.pgn is written again with what annotated databases and
chess sites put into their games: variations (nested ones too) that replay
the game's own moves, so they are legal; brace comments with parentheses and
smileys inside and outside variations; numeric annotation
glyphs; move tokens carrying check marks and "!?"; and, every fiftieth game,
an extra short game whose FEN tag claims castling rights or an en-passant
square the position cannot have (as site exports do). The output is valid
PGN except for those FEN claims. It holds no ";" comments: the Debian
pgn-extract that the benchmark runs beside the engine refuses them (the
engine's tests cover them).
"""
import re
import sys

MOVE_NUMBER = re.compile(r"^\d+\.+$")
RESULTS = {"1-0", "0-1", "1/2-1/2", "*"}

# Positions written for this tool, each with a claim it cannot have and a
# legal continuation.
FEN_GAMES = [
    # White has castled; the FEN still gives White both rights.
    ("r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 w KQkq - 6 5",
     "5. d3 d6 6. c3 O-O 7. h3 a6 8. Re1 Ba7"),
    # Black has castled; the FEN still gives Black both rights.
    ("rnbq1rk1/pppp1ppp/5n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 1 5",
     "5. O-O d6 6. c3 a6 7. Bb3 Ba7 8. h3 h6"),
    # An en-passant square that no pawn has passed.
    ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 1",
     "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6"),
]

COMMENTS = [
    "{(as analysed after the game).}",
    "{nice try :) }",
    "{Better is (a) the exchange or b) the retreat.}",
    "{[%clk 0:01:02] (time trouble)}",
    "{see the note to move 12 (diagram)}",
]


def number(ply, first):
    """Move number text of a half-move: '12.' or '12...'."""
    return f"{ply // 2 + 1}." if ply % 2 == 0 else f"{ply // 2 + 1}..."


def annotate(moves, seed):
    out = []
    for i, move in enumerate(moves):
        token = move
        if (i + seed) % 5 == 0 and not token.endswith("#"):
            token += "!?"
        out.append(number(i, True) if i % 2 == 0 else "")
        out.append(token)
        if (i + seed) % 7 == 0:
            out.append(f"${(i % 20) + 1}")
        if (i + seed) % 6 == 0:
            out.append(COMMENTS[(i + seed) % len(COMMENTS)])
        if (i + seed) % 8 == 0 and i + 2 < len(moves):
            # An alternative to move i: the game's own moves from there.
            var = [number(i, True), moves[i]]
            var.append(COMMENTS[(i + seed + 1) % len(COMMENTS)])
            # A nested alternative to the variation's first move.
            var += ["(", number(i, True), moves[i], moves[i + 1],
                    "{nested :(}", ")"]
            var += [number(i + 1, True), moves[i + 1] + "!?", "$14", moves[i + 2]]
            out.append("(" + " ".join(var) + ")")
            if i + 1 < len(moves) and (i + 1) % 2 == 1:
                out.append(number(i + 1, True))
        elif i % 2 == 0 and (i + seed) % 6 == 0 and i + 1 < len(moves):
            out.append(number(i + 1, True))
    return [t for t in out if t]


def wrap(tokens, width=79):
    lines, line = [], ""
    for t in tokens:
        if line.endswith("\n"):
            lines.append(line[:-1])
            line = ""
        if line and len(line) + 1 + len(t) > width:
            lines.append(line)
            line = t
        else:
            line = f"{line} {t}" if line else t
    if line:
        lines.append(line.rstrip("\n"))
    return "\n".join(lines)


def games(path):
    tags, movetext = [], []
    with open(path, encoding="latin-1") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if line.startswith("["):
                if movetext:
                    yield tags, movetext
                    tags, movetext = [], []
                tags.append(line)
            elif line.strip():
                movetext.append(line)
    if tags or movetext:
        yield tags, movetext


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: annotate_pgn.py IN.pgn OUT.pgn")
    count = extra = 0
    with open(sys.argv[2], "w", encoding="latin-1") as out:
        for tags, movetext in games(sys.argv[1]):
            tokens = " ".join(movetext).split()
            result = tokens[-1] if tokens and tokens[-1] in RESULTS else "*"
            moves = [t for t in tokens if not MOVE_NUMBER.match(t) and t not in RESULTS]
            out.write("\n".join(tags) + "\n\n")
            out.write(wrap(annotate(moves, count) + [result]) + "\n\n")
            count += 1
            if count % 50 == 0:
                fen, line = FEN_GAMES[(count // 50) % len(FEN_GAMES)]
                out.write(f'[Event "FEN {count}"]\n[White "Karpov"]\n[Black "Kasparov"]\n'
                          f'[Result "*"]\n[SetUp "1"]\n[FEN "{fen}"]\n\n{line} *\n\n')
                extra += 1
    print(f"{count} games annotated, {extra} FEN games added: {count + extra} games")


if __name__ == "__main__":
    main()
