#!/usr/bin/env python3
"""Times the engine's answer to the first "go" of a process and to the next
ones, over UCI (uci, isready, then clocked go's from book positions) and
over xboard (xboard, protover 2, ping, then go's), ROUNDS processes each, in turn
in one run; prints the median milliseconds of each go.

  tools/measure/first_go.py [-e ENGINE] [-r ROUNDS]
"""
import argparse
import os
import statistics
import subprocess
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
UCI_GOS = ["position startpos\ngo wtime 60000 btime 60000\n",
           "position startpos moves e2e4\ngo wtime 60000 btime 60000\n",
           "position startpos moves e2e4 e7e5\ngo wtime 60000 btime 60000\n"]
XBOARD_GOS = ["new\ngo\n", "new\nforce\ne2e4\ngo\n", "new\nforce\nd2d4\ngo\n"]


def read_until(proc, marker):
    line = ""
    while marker not in line:
        line = proc.stdout.readline()
        if not line:
            raise RuntimeError("the engine ended")
    return line


def session(engine, uci):
    proc = subprocess.Popen([engine], cwd=ROOT, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            text=True, bufsize=1)
    times = []
    if uci:
        proc.stdin.write("uci\nisready\n")
        proc.stdin.flush()
        read_until(proc, "readyok")
    else:
        # xboard pings after the features, as interfaces do before a game.
        proc.stdin.write("xboard\nprotover 2\nping 1\n")
        proc.stdin.flush()
        read_until(proc, "pong 1")
    for text in UCI_GOS if uci else XBOARD_GOS:
        start = time.monotonic()
        proc.stdin.write(text)
        proc.stdin.flush()
        read_until(proc, "bestmove" if uci else "move ")
        times.append((time.monotonic() - start) * 1000)
    proc.stdin.write("quit\n")
    proc.stdin.flush()
    proc.wait()
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("-e", "--engine", default=os.path.join(ROOT, "build", "kestrel-engine"))
    parser.add_argument("-r", "--rounds", type=int, default=5)
    args = parser.parse_args()
    results = {True: [], False: []}
    for _ in range(args.rounds):
        for uci in (True, False):
            results[uci].append(session(args.engine, uci))
    for uci in (True, False):
        columns = list(zip(*results[uci]))
        print("%-7s %s" % ("UCI" if uci else "xboard", "  ".join(
            "go %d: %6.1f ms" % (i + 1, statistics.median(c)) for i, c in enumerate(columns))))


if __name__ == "__main__":
    main()
