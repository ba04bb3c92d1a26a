#!/usr/bin/env bash
# Plays a few fast games per time control against Fairy-Max under xboard
# (tools/measure/xboard_match.sh), in xboard mode and, with -u, in UCI mode
# through polyglot, and prints the engine's clock as xboard sent it before
# each of its moves: the clock's course, its lowest point and the results.
#
#   tools/measure/gui_time_match.sh [-g GAMES] [-u] [-o DIR] [CONTROL...]
#
#   -g  games per control (default 2)
#   -u  the engine in UCI mode through polyglot
#   -o  directory for each control's games and logs (default: a new one)
#   CONTROL  xboard_match.sh options in one word each, with ":" for the
#            blank: "i:1:0" (1 minute, no increment), "i:0:2:1" is not
#            possible, so seconds come as minutes:seconds: "i:0:02:1" (2 s
#            plus 1 s), "c:40:0:10" (40 moves in 10 s), "s:1" (1 s a move).
#            Default: i:1:0 i:2:1 c:40:0:10 s:1 i:0:02:1
#
# Needs what tools/measure/xboard_match.sh needs. Exit status 0 when every
# game was played to its end and none was lost on time.
set -euo pipefail

cd "$(dirname "$0")/../.."
games=2
uci=()
out=""
while getopts "g:uo:" opt; do
    case "$opt" in
        g) games="$OPTARG" ;;
        u) uci=(-u) ;;
        o) out="$OPTARG" ;;
        *) sed -n '2,20p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
controls=("$@")
((${#controls[@]})) || controls=(i:1:0 i:2:1 c:40:0:10 s:1 i:0:02:1)
[ -n "$out" ] || out="$(mktemp -d /tmp/kestrel-clock-XXXXXX)"
mkdir -p "$out"

status=0
for control in "${controls[@]}"; do
    IFS=: read -r kind a b c <<<"$control"
    case "$kind" in
        i) if [ -n "${c:-}" ]; then args=(-i "$a:$b $c"); else args=(-i "$a ${b:-0}"); fi ;;
        c) args=(-c "$a ${b}${c:+:$c}") ;;
        s) args=(-s "$a") ;;
        *) echo "unknown control $control" >&2; exit 2 ;;
    esac
    dir="$out/${control//:/_}"
    echo "== $control (${args[*]})${uci:+ UCI}"
    tools/measure/xboard_match.sh -g "$games" "${args[@]}" "${uci[@]}" -o "$dir" || status=1
    # xboard tells each engine its clock ("time", centiseconds) before the
    # engine moves; the engine playing Kestrel is "first" in every game.
    awk '
        / >first *: *new/ { if (count) report(); count = 0; low = ""; line = "" }
        / >first *: *time / {
            if (!count) n++
            t = $NF / 100; count++
            if (low == "" || t < low) low = t
            line = line sprintf(" %.2f", t)
        }
        function report() {
            printf "game %d, clock before each move (s):%s\n", n, line
            printf "game %d: %d moves, lowest %.2f s\n", n, count, low
        }
        END { if (count) report() }' "$dir/xboard.debug"
done
exit "$status"
