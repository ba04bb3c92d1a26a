#!/usr/bin/env python3
"""Fails when a source file includes a header from a layer above its own.

The engine's folders depend only downward (and frontend/model/, the game
model, includes neither the screens nor platform/):
    position <- search <- records <- commands <- frontend
and platform/ (the only code that touches SDL, the clock, the joystick, the
mouse or exec) is used by frontend/ alone. Every offending include is named
with its file and line, and the exit status is 1.

    tools/check_layers.py [ROOT]      check the tree at ROOT (default: the repository)
    tools/check_layers.py --self-test check that a planted fault is caught
"""
import os
import re
import sys
import tempfile

LAYERS = ["position", "search", "records", "commands", "frontend"]
RANK = {name: i for i, name in enumerate(LAYERS)}
ENGINE = set(LAYERS[:4])
SOURCE_ENDINGS = (".cpp", ".h")
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r'^\s*#\s*include\s*<([^>]+)>')


def folder_of(include):
    head = include.split("/", 1)[0]
    return head if "/" in include else None


def problems_in(path, own):
    found = []
    # The game model under frontend/model/ draws nothing and reads no input:
    # it includes nothing of the screens or of platform/.
    in_model = os.sep + os.path.join("frontend", "model") + os.sep in os.path.abspath(path)
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            where = f"{path}:{number}"
            m = QUOTED.match(line)
            if m:
                include = m.group(1)
                target = folder_of(include)
                if in_model and (include.startswith("platform/") or
                                 (include.startswith("frontend/") and
                                  not include.startswith("frontend/model/"))):
                    found.append(f"{where}: includes {include}: the game model uses no screen or platform code")
                    continue
                if target == "platform" and own not in ("frontend", "platform"):
                    found.append(f"{where}: includes {include}: platform/ is for frontend/ alone")
                elif own == "platform" and target in RANK:
                    found.append(f"{where}: includes {include}: platform/ depends on no layer")
                elif own in RANK and target in RANK and RANK[target] > RANK[own]:
                    found.append(f"{where}: includes {include} from {target}/, a layer above {own}/")
                elif own in RANK and include.startswith("SDL"):
                    found.append(f"{where}: includes {include}: only platform/ uses SDL")
                continue
            m = ANGLED.match(line)
            if m and m.group(1).startswith("SDL") and own != "platform":
                found.append(f"{where}: includes <{m.group(1)}>: only platform/ uses SDL")
    return found


def check(root):
    found = []
    for own in LAYERS + ["platform"]:
        top = os.path.join(root, own)
        for folder, _, files in os.walk(top):
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    path = os.path.join(folder, name)
                    found += [p.replace(root + os.sep, "", 1) for p in problems_in(path, own)]
    return found


def self_test():
    planted = {
        "position/board.cpp": '#include "search/eval.h"\n',
        "search/eval.cpp": '#include "position/board.h"\n',
        "records/book.cpp": "#include <SDL.h>\n",
        "commands/show.cpp": '#include "frontend/draw.h"\n',
        "frontend/draw.cpp": '#include "platform/platform.h"\n#include "commands/show.h"\n',
        "platform/sdl.cpp": "#include <SDL.h>\n",
        "frontend/model/game.cpp": '#include "frontend/model/clock.h"\n#include "frontend/draw.h"\n'
                                   '#include "platform/platform.h"\n',
    }
    expected = [
        "position/board.cpp:1: includes search/eval.h",
        "records/book.cpp:1: includes <SDL.h>",
        "commands/show.cpp:1: includes frontend/draw.h",
        "frontend/model/game.cpp:2: includes frontend/draw.h",
        "frontend/model/game.cpp:3: includes platform/platform.h",
    ]
    with tempfile.TemporaryDirectory() as root:
        for name, text in planted.items():
            os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        found = check(root)
    ok = len(found) == len(expected) and all(
        any(line.startswith(e) for line in found) for e in expected)
    print("\n".join(found))
    print("self-test " + ("passed" if ok else "FAILED"))
    return 0 if ok else 1


def main(argv):
    if argv[1:2] == ["--self-test"]:
        return self_test()
    root = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    found = check(root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) point upward")
        return 1
    print("layers: every include points downward")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
