#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. The
# repository's top folder is the game's folder: it holds the assets (skins/,
# graphics/, help.txt, book.dat) and receives kestrel.cfg, save/ and scr/.
# Without a display the game says so; kestrel-engine is the text program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh build -DKESTREL_WERROR=OFF
exec build/kestrel "$@"
