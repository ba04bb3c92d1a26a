#!/bin/sh
# Starts Kestrel in its own folder, where it reads its pictures and keeps its
# settings (kestrel.cfg), saved games (save/) and screenshots (scr/).
here=$(dirname -- "$(readlink -f -- "$0" 2>/dev/null || printf '%s' "$0")")
cd -- "$here" || { echo "kestrel.sh: cannot enter the game's folder $here" >&2; exit 1; }
exec ./kestrel "$@"
