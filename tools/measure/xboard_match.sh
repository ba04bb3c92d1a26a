#!/usr/bin/env bash
# Plays kestrel-engine against Fairy-Max under xboard, headless (Xvfb), and
# prints the games' results and the score.
#
#   tools/measure/xboard_match.sh [-g GAMES] [-c "MOVES MINUTES" | -s SECONDS | -i "MINUTES INCREMENT"]
#                                 [-H HASH_SLOTS] [-e ENGINE] [-o DIR] [-u]
#
#   -g  games to play, colours alternating (default 2)
#   -c  classical control, MOVES in MINUTES (default "40 1")
#   -s  fixed seconds per move
#   -i  Fischer clock: MINUTES base plus INCREMENT seconds a move
#   -H  hashsize sent to kestrel-engine before each game (default: its own)
#   -e  engine binary (default build/kestrel-engine)
#   -o  directory for games.pgn and xboard.debug (default: a new temporary one)
#   -u  run kestrel-engine in UCI mode, through polyglot (xboard's -fUCI)
#
# Needs: apt-get install --no-install-recommends xboard fairymax xvfb xauth
#        (and polyglot for -u)
# Exit status 0 when every game asked for was played to its end (no program
# died) and none was lost on time.
set -euo pipefail

cd "$(dirname "$0")/../.."
# xboard starts polyglot by name.
export PATH="$PATH:/usr/games"
games=2
clock=(-mps 40 -tc 1)
hash=""
engine="$PWD/build/kestrel-engine"
out=""
uci=()
while getopts "g:c:s:i:H:e:o:u" opt; do
    case "$opt" in
        g) games="$OPTARG" ;;
        c) read -r moves minutes <<<"$OPTARG"; clock=(-mps "$moves" -tc "$minutes") ;;
        # xboard reads the time per move as minutes:seconds.
        s) clock=(-st "$((OPTARG / 60)):$(printf %02d $((OPTARG % 60)))") ;;
        i) read -r minutes increment <<<"$OPTARG"; clock=(-tc "$minutes" -inc "$increment") ;;
        H) hash="$OPTARG" ;;
        e) engine="$(realpath "$OPTARG")" ;;
        o) out="$OPTARG" ;;
        u) uci=(-fUCI) ;;
        *) sed -n '2,20p' "$0"; exit 2 ;;
    esac
done
for tool in /usr/games/xboard /usr/games/fairymax xvfb-run; do
    command -v "$tool" >/dev/null || { echo "missing $tool (see the header of $0)" >&2; exit 2; }
done
[ -x "$engine" ] || { echo "no engine at $engine: build first" >&2; exit 2; }
[ -n "$out" ] || out="$(mktemp -d /tmp/kestrel-match-XXXXXX)"
mkdir -p "$out"
rm -f "$out/games.pgn"

init='new\nrandom\n'
[ -z "$hash" ] || init="new\\nrandom\\nhashsize $hash\\n"
((${#uci[@]} == 0)) || command -v /usr/games/polyglot >/dev/null ||
    { echo "missing /usr/games/polyglot (see the header of $0)" >&2; exit 2; }
# The engine reads its opening book from its working directory.
ln -sf "$PWD/book.dat" "$out/book.dat"

# The engine runs in its own directory so that any file it writes stays there.
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" /usr/games/xboard \
    -fcp "$engine" -fd "$out" -firstInitString "$init" "${uci[@]}" \
    -scp /usr/games/fairymax -sd "$out" \
    -matchGames "$games" "${clock[@]}" \
    -saveGameFile "$out/games.pgn" -debug -nameOfDebugFile "$out/xboard.debug" \
    -popupExitMessage false -autoCallFlag true >"$out/xboard.out" 2>&1 || true

[ -f "$out/games.pgn" ] || { echo "no games were saved; see $out/xboard.out" >&2; exit 1; }
# One line per game: white, black, result and how it ended.
awk -v out="$out" -v asked="$games" '
    /^\[White / { sub(/^\[White "/, ""); sub(/"\]$/, ""); white = $0 }
    /^\[Black / { sub(/^\[Black "/, ""); sub(/"\]$/, ""); black = $0 }
    /^\[Result / { sub(/^\[Result "/, ""); sub(/"\]$/, ""); result = $0 }
    /^\{.*\} (1-0|0-1|1\/2-1\/2|\*)$/ {
        reason = $0; sub(/ (1-0|0-1|1\/2-1\/2|\*)$/, "", reason)
        n++
        k = (white ~ /^Kestrel/) ? "white" : "black"
        points = (result == "1/2-1/2") ? 0.5 : ((result == "1-0") == (k == "white")) ? 1 : 0
        if (result == "*") points = 0
        score += points
        if (reason ~ /time/ && points == 0) lostOnTime++
        # A program that died (xboard says "Error ...") decides nothing.
        if (result == "*" || reason ~ /Error|crash/) unfinished++
        printf "game %2d  %-16s %-16s %-8s %s\n", n, white, black, result, reason
    }
    END {
        printf "Kestrel scored %.1f of %d (%.0f%%); lost on time: %d; unfinished: %d\n",
            score, n, n ? 100 * score / n : 0, lostOnTime, unfinished
        if (n < asked) printf "only %d of %d games were played\n", n, asked
        printf "games and logs in %s\n", out
        exit (lostOnTime || unfinished || n < asked) ? 1 : 0
    }' "$out/games.pgn"
