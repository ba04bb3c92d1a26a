#!/usr/bin/env bash
# Plays kestrel-engine on several threads against itself on one thread under
# xboard, headless (Xvfb), and prints the results and the gain in Elo with
# its 95% error bar. Neither side ponders, so only one engine thinks at a
# time and the side with more threads has the machine's processors to itself.
#
#   tools/measure/smp_match.sh [-g GAMES] [-t THREADS] [-i "MINUTES INCREMENT"] [-e ENGINE] [-o DIR]
#
#   -g  games, colours alternating (default 40)
#   -t  threads of the first engine (default 2); the second has 1
#   -i  Fischer clock: MINUTES base plus INCREMENT seconds a move (default "0:10 0.1")
#   -e  engine binary (default build/kestrel-engine)
#   -o  directory for games.pgn and xboard.debug (default: a new temporary one)
#
# Needs: apt-get install --no-install-recommends xboard xvfb xauth
set -euo pipefail
cd "$(dirname "$0")/../.."
games=40
threads=2
clock=(-tc 0:10 -inc 0.1)
engine="$PWD/build/kestrel-engine"
out=""
while getopts "g:t:i:e:o:" opt; do
    case "$opt" in
        g) games="$OPTARG" ;;
        t) threads="$OPTARG" ;;
        i) read -r minutes increment <<<"$OPTARG"; clock=(-tc "$minutes" -inc "$increment") ;;
        e) engine="$(realpath "$OPTARG")" ;;
        o) out="$OPTARG" ;;
        *) sed -n '2,14p' "$0"; exit 2 ;;
    esac
done
for tool in /usr/games/xboard xvfb-run; do
    command -v "$tool" >/dev/null || { echo "missing $tool (see the header of $0)" >&2; exit 2; }
done
[ -x "$engine" ] || { echo "no engine at $engine: build first" >&2; exit 2; }
[ -n "$out" ] || out="$(mktemp -d /tmp/kestrel-smp-XXXXXX)"
mkdir -p "$out/first" "$out/second"
rm -f "$out/games.pgn"
# Each engine in its own directory with the opening book, so that the two
# never write one file.
ln -sf "$PWD/book.dat" "$out/first/book.dat"
ln -sf "$PWD/book.dat" "$out/second/book.dat"
many="Kestrel-${threads}T"
one="Kestrel-1T"

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" /usr/games/xboard \
    -fcp "$engine" -fd "$out/first" -firstInitString "new\nrandom\ncores $threads\n" -fn "$many" \
    -scp "$engine" -sd "$out/second" -secondInitString "new\nrandom\ncores 1\n" -sn "$one" \
    -xponder -matchGames "$games" "${clock[@]}" \
    -saveGameFile "$out/games.pgn" -debug -nameOfDebugFile "$out/xboard.debug" \
    -popupExitMessage false -autoCallFlag true >"$out/xboard.out" 2>&1 || true

[ -f "$out/games.pgn" ] || { echo "no games were saved; see $out/xboard.out" >&2; exit 1; }
awk -v many="$many" -v asked="$games" -v out="$out" '
    /^\[White / { sub(/^\[White "/, ""); sub(/"\]$/, ""); white = $0 }
    /^\[Result / { sub(/^\[Result "/, ""); sub(/"\]$/, ""); result = $0 }
    /^\{.*\} (1-0|0-1|1\/2-1\/2|\*)$/ {
        reason = $0; sub(/ (1-0|0-1|1\/2-1\/2|\*)$/, "", reason)
        n++
        first = (white == many)
        if (result == "1/2-1/2") { d++; p = 0.5 }
        else if (result == "*") { u++; p = -1 }
        else if ((result == "1-0") == first) { w++; p = 1 }
        else { l++; p = 0 }
        if (reason ~ /time/) onTime++
        printf "game %3d  %-12s %-8s %s\n", n, first ? many " white" : many " black", result, reason
    }
    END {
        played = w + d + l
        if (played == 0) { print "no finished game"; exit 1 }
        s = (w + d / 2) / played
        # Variance of one game result around the mean score.
        var = (w * (1 - s) ^ 2 + d * (0.5 - s) ^ 2 + l * s ^ 2) / played
        se = sqrt(var / played)
        printf "%s against Kestrel-1T: +%d =%d -%d of %d (%.1f%%), unfinished %d, on time %d\n",
            many, w, d, l, played, 100 * s, u, onTime
        if (s > 0 && s < 1) {
            elo = -400 * log(1 / s - 1) / log(10)
            lo = s - 1.96 * se; hi = s + 1.96 * se
            if (lo <= 0) lo = 0.001; if (hi >= 1) hi = 0.999
            elo_lo = -400 * log(1 / lo - 1) / log(10); elo_hi = -400 * log(1 / hi - 1) / log(10)
            printf "Elo difference: %+.0f (95%%: %+.0f to %+.0f)\n", elo, elo_lo, elo_hi
        }
        if (played < asked) printf "only %d of %d games finished\n", played, asked
        printf "games and logs in %s\n", out
    }' "$out/games.pgn"
