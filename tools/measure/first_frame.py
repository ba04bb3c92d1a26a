#!/usr/bin/env python3
"""Time from starting kestrel to its first frame on the screen, for several
builds side by side: the builds take turns, ROUNDS starts each, and the
median and range of each are printed. Run it under an X server (xvfb-run).

    first_frame.py [-r ROUNDS] NAME=path/to/kestrel ...

Each start runs in a throw-away game folder made from the repository's
skins/, graphics/ and help.txt. The first frame is the first capture of the
window (xwd, polled without pause) holding a pixel that is not black; the
time includes finding the window, so all builds pay the same polling.
"""
import argparse
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def window_of(pid):
    out = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "^Kestrel$"],
                         capture_output=True, text=True).stdout.split()
    return out[0] if out else None


def shows_something(window):
    """True when the window's picture has a pixel that is not black."""
    dump = subprocess.run(["xwd", "-id", window, "-silent"], capture_output=True).stdout
    if len(dump) < 100:
        return False
    # XWD header: big-endian 32-bit fields; header_size is the first, the
    # number of colour map entries the 20th; 12 bytes per entry follow it.
    header_size = struct.unpack(">I", dump[0:4])[0]
    ncolors = struct.unpack(">I", dump[76:80])[0]
    pixels = dump[header_size + 12 * ncolors:]
    # The padding byte of 32-bit pixels is 0 too, so any non-zero byte is colour.
    return pixels.strip(b"\0") != b""


def one_start(kestrel, folder):
    started = time.monotonic()
    proc = subprocess.Popen([kestrel, "--scale", "2"], cwd=folder, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        while time.monotonic() - started < 20:
            # Looked up each time: SDL2 may replace its first window by one
            # made for the renderer.
            window = window_of(proc.pid)
            if window and shows_something(window):
                return time.monotonic() - started
        return None
    finally:
        proc.terminate()
        proc.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-r", "--rounds", type=int, default=7)
    parser.add_argument("builds", nargs="+", help="NAME=path/to/kestrel")
    args = parser.parse_args()
    builds = []
    for word in args.builds:
        name, _, path = word.partition("=")
        if not path or not os.access(path, os.X_OK):
            sys.exit(f"first_frame.py: not NAME=program: {word}")
        builds.append((name, os.path.realpath(path)))
    folder = tempfile.mkdtemp(prefix="kestrel_first_frame_")
    try:
        for part in ("skins", "graphics"):
            shutil.copytree(os.path.join(SOURCE, part), os.path.join(folder, part))
        shutil.copy(os.path.join(SOURCE, "help.txt"), folder)
        times = {name: [] for name, _ in builds}
        for _ in range(args.rounds):
            for name, path in builds:
                t = one_start(path, folder)
                if t is None:
                    sys.exit(f"first_frame.py: {name} showed nothing within 20 s")
                times[name].append(t * 1000)
        for name, _ in builds:
            ms = times[name]
            print(f"first frame, {name:8} median {statistics.median(ms):6.0f} ms "
                  f"(range {min(ms):.0f} to {max(ms):.0f}, {len(ms)} starts)")
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
