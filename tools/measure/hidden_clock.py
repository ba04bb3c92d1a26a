#!/usr/bin/env python3
"""Plays kestrel-engine against itself over xboard the way two interfaces
that keep the clock to themselves do, and prints what its time use does to
a one-minute clock that the interface charges more than the engine sees.

  tools/measure/hidden_clock.py [-e ENGINE] [-g GAMES] [-p PLIES] [-s SEED]

GNOME-Chess style: no clock at all, only a level's commands ("sd 1";
"sd 2"; "sd 6" and "st 0.5", ...); the interface charges the engine's
one-minute clock the engine's own time from "go" to "move" plus a host
overhead drawn from 0.5 to 1 s a move. Printed per level: the engine's time
a move (mean and most), the charge a move, and how many moves a one-minute
clock lasts at that charge.

PyChess style: "level 0 1 0" and, before each move, "time"/"otim" from the
interface's clocks, which charge each move the engine's time plus a host
overhead drawn from 0.3 to 0.7 s; both sides are the engine, once with each
Move Overhead given. Printed per overhead: the games lost on time, the move
of the first flag, and the lowest clock left.

The overhead is charged, not slept: the engine cannot see it, exactly as
under the real interfaces. Each game starts from one of a few short
openings of our own and ends by the rules or after PLIES half-moves.
Every configuration plays the same games in turn, in one run, so that they
meet the same machine load. Needs a built build/kestrel-engine and book.dat
in the repository's top folder.
"""
import argparse
import os
import random
import select
import statistics
import subprocess
import sys
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OPENINGS = [
    [],
    ["e2e4", "c7c5", "g1f3", "d7d6"],
    ["d2d4", "g8f6", "c2c4", "e7e6"],
    ["c2c4", "e7e5", "b1c3", "g8f6"],
]
GNOME_LEVELS = [
    ("Easy: sd 1", ["sd 1"]),
    ("Normal: sd 2", ["sd 2"]),
    ("Hard: sd 6, st 0.5", ["sd 6", "st 0.5"]),
    ("Hard: sd 4, st 0.2", ["sd 4", "st 0.2"]),
    ("Hard: sd 6, st 0.2", ["sd 6", "st 0.2"]),
]
GNOME_OVERHEAD = (0.5, 1.0)
PYCHESS_OVERHEAD = (0.3, 0.7)
PYCHESS_SETTINGS = [100, 300, 500]
RESULT_WORDS = ("1-0", "0-1", "1/2-1/2")


class Engine:
    def __init__(self, path):
        self.proc = subprocess.Popen([path], cwd=ROOT, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.buffer = b""
        self.send("xboard")
        self.send("protover 2")
        self.wait_for(lambda line: line.startswith("feature done=1"))

    def send(self, line):
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()

    def read_line(self, timeout=120):
        end = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.proc.stdout], [], [], left)[0]:
                raise RuntimeError("no answer from the engine")
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                raise RuntimeError("the engine ended")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode(errors="replace").strip()

    def wait_for(self, test):
        while True:
            line = self.read_line()
            if test(line):
                return line

    def answer(self):
        """The engine's move, or None when it announced the game's end."""
        while True:
            line = self.read_line()
            if line.startswith("move "):
                return line.split()[1]
            if line.startswith(RESULT_WORDS):
                return None

    def close(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=5)
        except Exception:
            self.proc.kill()


def play(path, opening, plies, rng, setup, clock_overhead, clock_seconds, send_clock):
    """One game of two engines; returns per side the engine's own seconds a
    move and the clock the interface kept, and the first flag's ply."""
    engines = [Engine(path), Engine(path)]
    spans = [[], []]
    clocks = [clock_seconds, clock_seconds]
    lowest = [clock_seconds, clock_seconds]
    flag_ply = None
    try:
        for e in engines:
            e.send("new")
            for line in setup:
                e.send(line)
            e.send("force")
            for move in opening:
                e.send(move)
        side = len(opening) % 2
        for ply in range(len(opening), plies):
            mover = engines[side]
            if send_clock:
                mover.send("time %d" % max(1, int(clocks[side] * 100)))
                mover.send("otim %d" % max(1, int(clocks[1 - side] * 100)))
            start = time.monotonic()
            mover.send("go")
            move = mover.answer()
            span = time.monotonic() - start
            if move is None:
                break
            # Both engines wait in force mode; each moves only on "go".
            mover.send("force")
            spans[side].append(span)
            clocks[side] -= span + rng.uniform(*clock_overhead)
            lowest[side] = min(lowest[side], clocks[side])
            if clocks[side] < 0 and flag_ply is None:
                flag_ply = ply
                if send_clock:
                    break
            engines[1 - side].send(move)
            side = 1 - side
    finally:
        for e in engines:
            e.close()
    return spans, lowest, flag_ply


def gnome(args, rng):
    print("GNOME-Chess style: no clock, the level's commands; host overhead %.1f-%.1f s a move"
          % GNOME_OVERHEAD)
    print("%-22s %8s %8s %9s %12s" % ("level", "mean s", "most s", "charged", "moves/min"))
    for name, setup in GNOME_LEVELS:
        spans = []
        for g in range(args.games):
            s, _, _ = play(args.engine, OPENINGS[g % len(OPENINGS)], args.plies,
                           random.Random(args.seed + g), setup, GNOME_OVERHEAD, 1e9, False)
            spans += s[0] + s[1]
        mean = statistics.mean(spans)
        charged = mean + sum(GNOME_OVERHEAD) / 2
        print("%-22s %8.3f %8.3f %9.3f %12.0f" % (name, mean, max(spans), charged, 60 / charged))
        sys.stdout.flush()


def pychess(args, rng):
    print("PyChess style: level 0 1 0 with time/otim; host overhead %.1f-%.1f s a move"
          % PYCHESS_OVERHEAD)
    print("%-20s %6s %7s %12s %12s" % ("Move Overhead", "games", "flags", "first flag",
                                      "lowest s"))
    for overhead in PYCHESS_SETTINGS:
        flags, first, lowest_all = 0, [], []
        for g in range(args.games):
            setup = ["level 0 1 0", "option Move Overhead=%d" % overhead]
            _, lowest, flag_ply = play(args.engine, OPENINGS[g % len(OPENINGS)], args.plies,
                                       random.Random(args.seed + g), setup, PYCHESS_OVERHEAD,
                                       60.0, True)
            lowest_all += lowest
            if flag_ply is not None:
                flags += 1
                first.append(flag_ply // 2 + 1)
        print("%-20s %6d %7d %12s %12.1f" % ("%d ms" % overhead, args.games, flags,
                                              ",".join("move %d" % m for m in first) or "-",
                                              min(lowest_all)))
        sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("-e", "--engine", default=os.path.join(ROOT, "build", "kestrel-engine"))
    parser.add_argument("-g", "--games", type=int, default=2)
    parser.add_argument("-p", "--plies", type=int, default=160)
    parser.add_argument("-s", "--seed", type=int, default=1)
    parser.add_argument("--only", choices=["gnome", "pychess"])
    args = parser.parse_args()
    rng = random.Random(args.seed)
    if args.only != "pychess":
        gnome(args, rng)
    if args.only != "gnome":
        pychess(args, rng)


if __name__ == "__main__":
    main()
