#!/bin/bash
# Round trip of PGN files through the engine's writer, checked by pgn-extract
# (Debian package pgn-extract, run only as a reference reader):
#
#   tools/measure/pgn_roundtrip.sh [ENGINE] FILE.pgn...
#
# Each game of FILE is cut out into a file of its own, loaded by the engine
# (`pgnload`) and saved (`pgnsave`), game after game, in one engine session,
# each to a file of its own; the saved files are put together into one
# output file. pgn-extract then reads the source and the output and the
# script prints the games each holds, the games of the output it refused,
# and how many games have the same number of half-moves in both (compared in
# order, by pgn-extract's PlyCount). ENGINE defaults to build/kestrel-engine.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
engine="$root/build/kestrel-engine"
if [ -x "$1" ] && [ ! -d "$1" ] && [ "${1%.pgn}" = "$1" ]; then engine=$(realpath "$1"); shift; fi
extract=$(command -v pgn-extract || echo /usr/games/pgn-extract)
[ -x "$extract" ] || { echo "pgn_roundtrip: pgn-extract is not installed" >&2; exit 1; }
[ $# -gt 0 ] || { echo "usage: $0 [ENGINE] FILE.pgn..." >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The half-move counts of a file's games, one a line, as pgn-extract reads them.
ply_counts() {
    "$extract" -s --plycount -o "$work/counted.pgn" "$1" 2> /dev/null || true
    grep -a '^\[PlyCount ' "$work/counted.pgn" | tr -dc '0-9\n'
    rm -f "$work/counted.pgn"
}

for file in "$@"; do
    file=$(realpath "$file")
    echo "== $file ($(du -m "$file" | cut -f1) MB)"
    rm -rf "$work/games" && mkdir "$work/games"
    # A game starts at a tag line that follows movetext (or at the first).
    count=$(awk -v dir="$work/games" '
        /^\[[A-Za-z]/ && (moves || !n) {
            if (out) close(out)
            n++; moves = 0; out = sprintf("%s/%d.pgn", dir, n)
        }
        !/^\[/ && !/^[ \t\r]*$/ { moves = 1 }
        n { print > out }
        END { print n + 0 }' "$file")
    started=$(date +%s.%N)
    # Each game is saved to a file of its own and the files are put together
    # afterwards: a save into one growing file would copy all of it every time
    # (saves are written whole, through a temporary file).
    mkdir -p "$work/saved"
    (cd "$work" && for i in $(seq "$count"); do
        printf 'pgnload %s/games/%d.pgn\npgnsave %s/saved/%d.pgn\n' "$work" "$i" "$work" "$i"
    done; echo quit) | "$engine" > "$work/engine.log" 2>&1
    for i in $(seq "$count"); do
        [ -f "$work/saved/$i.pgn" ] && cat "$work/saved/$i.pgn"
    done > "$work/out.pgn"
    rm -rf "$work/saved"
    ended=$(date +%s.%N)
    saved=$(grep -ac "^\[Event " "$work/out.pgn" 2>/dev/null || true)
    echo "engine: $count games cut out, $saved saved in $(echo "$ended - $started" | bc) s"
    sed -E 's/(White|Black) \([0-9]+\) : //g' "$work/engine.log" |
        grep -avE '^(Loaded game|$)' > "$work/messages" || true
    echo "engine messages: $(wc -l < "$work/messages")"
    head -5 "$work/messages" | sed 's/^/    /'
    "$extract" -s -o "$work/read.pgn" "$work/out.pgn" 2> "$work/extract.log" || true
    read=$(grep -ac '^\[Event ' "$work/read.pgn" || true)
    refused=$(grep -acE 'Missing|Failed|Illegal|Unknown|error' "$work/extract.log" || true)
    echo "pgn-extract: source $(grep -ac '^\[Event ' "$file") games;" \
        "output $read of $saved games read, $refused error lines"
    ply_counts "$file" > "$work/source.plies"
    ply_counts "$work/out.pgn" > "$work/out.plies"
    equal=$(paste -d' ' "$work/source.plies" "$work/out.plies" | awk '$1 == $2' | wc -l)
    echo "move counts: $equal of $(wc -l < "$work/source.plies") games equal" \
        "(output holds $(wc -l < "$work/out.plies"))"
    rm -f "$work/out.pgn" "$work/read.pgn"
done
