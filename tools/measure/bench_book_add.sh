#!/bin/bash
# Book building against pgn-extract (Debian package pgn-extract, run only as
# a reference reader), side by side on the same files in one run:
#
#   tools/measure/bench_book_add.sh [ENGINE] FILE.pgn...
#
# For each file it times the engine's `book add` (from an empty book, in a
# scratch directory) and `pgn-extract -s -o/dev/null`, in turn, ROUNDS times
# (default 2), and prints wall and user CPU seconds of each run, the engine's
# report lines, and then (untimed) the number of games pgn-extract reads:
# the games it writes back. ENGINE defaults to build/kestrel-engine.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
engine="$root/build/kestrel-engine"
if [ -x "$1" ] && [ ! -d "$1" ] && [ "${1%.pgn}" = "$1" ]; then engine=$(realpath "$1"); shift; fi
extract=$(command -v pgn-extract || echo /usr/games/pgn-extract)
[ -x "$extract" ] || { echo "bench_book_add: pgn-extract is not installed" >&2; exit 1; }
[ $# -gt 0 ] || { echo "usage: $0 [ENGINE] FILE.pgn..." >&2; exit 1; }
rounds=${ROUNDS:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
TIMEFORMAT='%R %U'
for file in "$@"; do
    file=$(realpath "$file")
    echo "== $file ($(du -m "$file" | cut -f1) MB)"
    for round in $(seq "$rounds"); do
        rm -f "$work/book.dat"
        t=$( { time (cd "$work" && printf 'book add %s\nquit\n' "$file" | "$engine" |
            tr '\r' '\n' | grep -E '^(Games|Time|Positions)' | grep -v '^Games processed' \
            > "$work/report") ; } 2>&1 )
        echo "book add      wall ${t% *} s  user ${t#* } s"
        [ "$round" = 1 ] && sed 's/^/    /' "$work/report"
        t=$( { time ("$extract" -s -o/dev/null "$file" 2> "$work/extract.log") ; } 2>&1 )
        errors=$(grep -ac -E 'Failed|Missing|Unknown|Illegal|error' "$work/extract.log" || true)
        echo "pgn-extract   wall ${t% *} s  user ${t#* } s  (error lines: $errors)"
    done
    "$extract" -s -C -N -V -o "$work/out.pgn" "$file" 2> /dev/null
    echo "pgn-extract reads $(grep -ac '^\[Event ' "$work/out.pgn") games"
    rm -f "$work/out.pgn"
done
