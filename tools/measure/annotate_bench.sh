#!/usr/bin/env bash
# The time a game review takes: kestrel-engine annotate on one 40-move game
# at the game's own setting (0.5 s a position), and on GAMES games of about
# 40 moves at 1 s a position, in games per minute.
#   tools/measure/annotate_bench.sh [-e ENGINE] [-f FILE.pgn] [-g GAMES] [-s SECONDS]
# FILE.pgn (default ../shared/data/masters.pgn) gives the games: the first
# ones of 40 moves (79 to 81 half-moves), picked with pgn-extract (Debian
# package pgn-extract).
set -euo pipefail
cd "$(dirname "$0")/../.."
engine=build/kestrel-engine
file=../shared/data/masters.pgn
games=3
game_seconds=0.5
while getopts "e:f:g:s:h" opt; do
    case $opt in
        e) engine=$OPTARG ;;
        f) file=$OPTARG ;;
        g) games=$OPTARG ;;
        s) game_seconds=$OPTARG ;;
        *) sed -n '2,8p' "$0"; exit 2 ;;
    esac
done
extract=$(command -v pgn-extract || echo /usr/games/pgn-extract)
[ -x "$extract" ] || { echo "annotate_bench: needs pgn-extract" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Games of 40 moves, the first GAMES of them.
"$extract" -s -pl79 -pu81 --stopafter "$games" -o "$work/forty.pgn" "$file" 2>/dev/null
"$extract" -s --stopafter 1 -o "$work/one.pgn" "$work/forty.pgn" 2>/dev/null
found=$(grep -c '^\[Event ' "$work/forty.pgn" || true)
echo "engine: $engine ($(nproc) processors, load $(cut -d' ' -f1 /proc/loadavg))"

run() {  # name input seconds
    local start end
    start=$(date +%s.%N)
    "$engine" annotate "$2" "$work/out.pgn" "$3" 2>/dev/null | tail -1
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" -v g="$4" -v n="$1" \
        'BEGIN { t = e - s; printf "%s: %.1f s, %.2f games per minute\n", n, t, g * 60 / t }'
}
run "one 40-move game at ${game_seconds} s a position (the game's setting)" \
    "$work/one.pgn" "$game_seconds" 1
run "$found games of 40 moves at 1 s a position" "$work/forty.pgn" 1 "$found"
