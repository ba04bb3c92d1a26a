#!/usr/bin/env python3
"""How well kestrel-engine's game review finds mistakes, against Stockfish.

    tools/measure/review_quality.py [-n GAMES] [-s SECONDS] [-d DEPTH]
        [-e ENGINE] [-f FILE.pgn] [--stockfish PATH]

Takes GAMES games spread evenly over FILE.pgn (default
../shared/data/masters.pgn, 8 games), has `kestrel-engine annotate` review
them at SECONDS a position (default 1), and has Stockfish (Debian package
stockfish, run as a black box over UCI on one thread) search every position
of the same games to DEPTH plies (default 14). Both are judged by the same
rule: the fall of the mover's winning chances,
2 / (1 + exp(-0.00368208 * cp)) - 1 with mates at the ends, from the
position before the move to the one after it (0.3 a blunder, 0.2 a mistake,
0.1 an inaccuracy), the engine's own best move never marked. With Stockfish
as the oracle it prints, for blunders and for "mistake or worse", how many
each found, the precision (Kestrel's marks Stockfish agrees with) and the
recall (Stockfish's marks Kestrel found). The moves come from pgn-extract
(Debian package pgn-extract) in UCI notation; Kestrel's marks are read
from its output's glyphs ($4 blunder, $2 mistake, $6 inaccuracy).
"""
import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SLOPE = 0.00368208
LIMITS = {"blunder": 0.3, "mistake": 0.2, "inaccuracy": 0.1}
GLYPHS = {"$4": "blunder", "$2": "mistake", "$6": "inaccuracy"}
RANK = {"inaccuracy": 1, "mistake": 2, "blunder": 3}


def chances(score):
    """score: ("cp", n) or ("mate", n) from White's view; White's chances."""
    kind, n = score
    if kind == "mate":
        return 1.0 if n > 0 else -1.0
    return 2.0 / (1.0 + math.exp(-SLOPE * n)) - 1.0


def judge(before, after, mover_white):
    loss = chances(before) - chances(after)
    if not mover_white:
        loss = -loss
    for name in ("blunder", "mistake", "inaccuracy"):
        if loss >= LIMITS[name] - 1e-9:
            return name
    return None


def sample(path, count):
    """count games spread evenly over the file, as text."""
    with open(path, encoding="latin-1") as f:
        text = f.read()
    starts = [m.start() for m in re.finditer(r"^\[Event ", text, re.M)]
    step = max(1, len(starts) // count)
    games = []
    for i in range(0, len(starts), step):
        end = starts[i + 1] if i + 1 < len(starts) else len(text)
        game = text[starts[i]:end]
        if "[FEN " in game or "[SetUp " in game:
            continue
        games.append(game.strip() + "\n\n")
        if len(games) == count:
            break
    return "".join(games)


def uci_games(extract, path):
    """Each game's moves in UCI notation, from pgn-extract."""
    out = subprocess.run([extract, "-s", "-Wuci", "-C", "-N", "-V", "-w1000", path],
                         capture_output=True, text=True, encoding="latin-1").stdout
    games, moves, in_moves = [], [], False
    for line in out.splitlines():
        if line.startswith("["):
            if in_moves:
                games.append(moves)
                moves, in_moves = [], False
            continue
        for word in line.split():
            # pgn-extract writes a promotion's piece in upper case.
            if re.fullmatch(r"[a-h][1-8][a-h][1-8][qrbnQRBN]?", word):
                moves.append(word.lower())
                in_moves = True
    if in_moves or moves:
        games.append(moves)
    return games


def kestrel_marks(path):
    """Per game, {half-move index: mark} from the glyphs of the main line."""
    with open(path, encoding="latin-1") as f:
        text = f.read()
    games, marks, ply, depth, i = [], {}, -1, 0, 0
    in_movetext = False
    while i < len(text):
        c = text[i]
        if c == "{":
            i = text.find("}", i) + 1 or len(text)
            continue
        if c == ";":
            i = text.find("\n", i) + 1 or len(text)
            continue
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        elif c == "[" and depth == 0 and (i == 0 or text[i - 1] == "\n"):
            if in_movetext:
                games.append(marks)
                marks, ply, in_movetext = {}, -1, False
            i = text.find("\n", i) + 1 or len(text)
            continue
        elif not c.isspace() and depth == 0:
            j = i
            while j < len(text) and not text[j].isspace() and text[j] not in "{}();":
                j += 1
            word = text[i:j]
            i = j
            word = re.sub(r"^\d+\.+", "", word)
            if word in ("1-0", "0-1", "1/2-1/2", "*") or not word:
                continue
            in_movetext = True
            if word in GLYPHS:
                marks[ply] = GLYPHS[word]
            elif not word.startswith("$"):
                ply += 1
            continue
        i += 1
    if in_movetext:
        games.append(marks)
    return games


class Stockfish:
    def __init__(self, path, depth):
        self.depth = depth
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True, bufsize=1)
        self.send("uci")
        self.wait("uciok")
        self.send("setoption name Threads value 1")
        self.send("setoption name Hash value 64")
        self.send("isready")
        self.wait("readyok")

    def send(self, line):
        self.p.stdin.write(line + "\n")

    def wait(self, word):
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("stockfish ended")
            if line.startswith(word):
                return line

    def new_game(self):
        self.send("ucinewgame")
        self.send("isready")
        self.wait("readyok")

    def search(self, moves):
        """(score from the side to move's view, best move or None)."""
        self.send("position startpos moves " + " ".join(moves))
        self.send("go depth %d" % self.depth)
        score = ("cp", 0)
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("stockfish ended")
            m = re.search(r" score (cp|mate) (-?\d+)(?! (lower|upper)bound)", line)
            if m:
                score = (m.group(1), int(m.group(2)))
            if line.startswith("bestmove"):
                best = line.split()[1]
                if best == "(none)":
                    best = None
                    if score == ("mate", 0):
                        score = ("mate", -1)  # the side to move is mated
                return score, best

    def close(self):
        self.send("quit")
        self.p.wait()


def white_view(score, white_to_move):
    kind, n = score
    return (kind, n if white_to_move else -n)


def stockfish_marks(sf, games, progress):
    result = []
    for g, moves in enumerate(games):
        sf.new_game()
        scores, bests = [], []
        for k in range(len(moves) + 1):
            progress("Stockfish: game %d of %d, half-move %d of %d" % (g + 1, len(games), k,
                                                                      len(moves)))
            score, best = sf.search(moves[:k])
            scores.append(white_view(score, k % 2 == 0))
            bests.append(best)
        marks = {}
        for k, move in enumerate(moves):
            if move == bests[k]:
                continue
            mark = judge(scores[k], scores[k + 1], k % 2 == 0)
            if mark:
                marks[k] = mark
        result.append(marks)
    return result


def agreement(kestrel, oracle, least):
    """Precision and recall of Kestrel's marks of at least rank least."""
    k = {(g, p) for g, m in enumerate(kestrel) for p, x in m.items() if RANK[x] >= least}
    s = {(g, p) for g, m in enumerate(oracle) for p, x in m.items() if RANK[x] >= least}
    both = len(k & s)
    precision = both / len(k) if k else float("nan")
    recall = both / len(s) if s else float("nan")
    return len(k), len(s), both, precision, recall


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    top = os.path.dirname(os.path.dirname(here))
    ap.add_argument("-n", type=int, default=8, help="games")
    ap.add_argument("-s", type=float, default=1.0, help="Kestrel's seconds a position")
    ap.add_argument("-d", type=int, default=14, help="Stockfish's depth")
    ap.add_argument("-e", default=os.path.join(top, "build", "kestrel-engine"))
    ap.add_argument("-f", default=os.path.join(top, "..", "shared", "data", "masters.pgn"))
    ap.add_argument("--stockfish", default=shutil.which("stockfish") or "/usr/games/stockfish")
    args = ap.parse_args()
    extract = shutil.which("pgn-extract") or "/usr/games/pgn-extract"
    tty = sys.stderr.isatty()

    def progress(text):
        if tty:
            sys.stderr.write("\r" + text + "\033[K")

    with tempfile.TemporaryDirectory() as work:
        games_file = os.path.join(work, "sample.pgn")
        with open(games_file, "w", encoding="latin-1") as f:
            f.write(sample(args.f, args.n))
        moves = uci_games(extract, games_file)
        out = os.path.join(work, "kestrel.pgn")
        start = time.time()
        said = subprocess.run([args.e, "annotate", games_file, out, str(args.s)],
                              capture_output=True, text=True).stdout.strip()
        kestrel_seconds = time.time() - start
        kestrel = kestrel_marks(out)
        start = time.time()
        sf = Stockfish(args.stockfish, args.d)
        oracle = stockfish_marks(sf, moves, progress)
        sf.close()
        sf_seconds = time.time() - start
        if tty:
            sys.stderr.write("\n")
    if len(kestrel) != len(oracle):
        sys.exit("review_quality: %d games reviewed, %d searched by Stockfish" %
                 (len(kestrel), len(oracle)))
    plies = sum(len(m) for m in moves)
    reviewed = re.search(r"\((\d+) half-moves\)", said)
    if not reviewed or int(reviewed.group(1)) != plies:
        sys.exit("review_quality: Kestrel reviewed %s half-moves, pgn-extract read %d" %
                 (reviewed.group(1) if reviewed else "no", plies))
    print("%d games, %d half-moves; load %s" % (len(moves), plies,
                                                 open("/proc/loadavg").read().split()[0]))
    print("Kestrel: %s s a position, %.0f s: %s" % (args.s, kestrel_seconds, said))
    print("Stockfish: depth %d, one thread, %.0f s" % (args.d, sf_seconds))
    print("%-18s %8s %10s %6s %10s %7s" % ("marks", "Kestrel", "Stockfish", "both",
                                          "precision", "recall"))
    for name, least in (("blunders", 3), ("mistake or worse", 2), ("inaccuracy or worse", 1)):
        k, s, both, precision, recall = agreement(kestrel, oracle, least)
        print("%-18s %8d %10d %6d %9.0f%% %6.0f%%" % (name, k, s, both, 100 * precision,
                                                     100 * recall))


if __name__ == "__main__":
    main()
