#!/usr/bin/env bash
# Calibrates the playing strength levels: plays each pairing under xboard,
# headless (Xvfb), and prints, for each, the score of the first player, the
# games, the Elo difference with its 95% bounds and the games lost on time.
#
#   tools/measure/strength_ladder.sh [-g GAMES] [-i "MINUTES INCREMENT"] [-e ENGINE] [-o DIR] [PAIRING...]
#
#   PAIRING  A:B, the first player against the second. A player is a Kestrel
#            strength (a level's rating, as "strength levels" lists them, or
#            full) or sfELO, Debian's Stockfish with UCI_LimitStrength at
#            UCI_Elo ELO (e.g. full:sf1350).
#            Default: the ladder, each level against the next stronger one.
#   -g  games a pairing, colours alternating (default 10)
#   -i  Fischer clock: MINUTES base plus INCREMENT seconds a move (default "0:10 0.1";
#       Stockfish's own scale is calibrated at "1 0.6")
#   -e  engine binary (default build/kestrel-engine)
#   -o  directory for each pairing's games.pgn and xboard.debug (default: a new temporary one)
#
# Openings vary: Kestrel picks its book moves at random ("book random") and
# each game draws a new seed for a level's choices. Neither side ponders.
# Needs: apt-get install --no-install-recommends xboard xvfb xauth polyglot stockfish
set -euo pipefail
cd "$(dirname "$0")/../.."
# xboard starts polyglot, Debian's games folder holds both.
export PATH="$PATH:/usr/games"
games=10
clock=(-tc 0:10 -inc 0.1)
engine="$PWD/build/kestrel-engine"
out=""
while getopts "g:i:e:o:" opt; do
    case "$opt" in
        g) games="$OPTARG" ;;
        i) read -r minutes increment <<<"$OPTARG"; clock=(-tc "$minutes" -inc "$increment") ;;
        e) engine="$(realpath "$OPTARG")" ;;
        o) out="$OPTARG" ;;
        *) sed -n '2,21p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
pairings=("$@")
for tool in /usr/games/xboard xvfb-run; do
    command -v "$tool" >/dev/null || { echo "missing $tool (see the header of $0)" >&2; exit 2; }
done
[ -x "$engine" ] || { echo "no engine at $engine: build first" >&2; exit 2; }
[ -n "$out" ] || out="$(mktemp -d /tmp/kestrel-strength-XXXXXX)"
full_elo=$(printf 'strength full\nquit\n' | "$engine" | sed -n 's/.*about \([0-9]*\).*/\1/p')
if [ ${#pairings[@]} -eq 0 ]; then
    # The engine's own levels, the full strength last.
    mapfile -t levels < <(printf 'strength levels\nquit\n' | "$engine" | awk '/ strength [0-9]+$/ { print $NF }')
    levels[${#levels[@]}-1]=full
    for ((i = 0; i + 1 < ${#levels[@]}; i++)); do pairings+=("${levels[i]}:${levels[i+1]}"); done
fi

# xboard's options for one player as the first (f) or second (s) engine,
# into the array "player".
player_options() {
    local who=$1 slot=$2 dir=$3
    mkdir -p "$dir"
    ln -sf "$PWD/book.dat" "$dir/book.dat"
    if [[ $who == sf* ]]; then
        command -v /usr/games/stockfish >/dev/null || { echo "missing stockfish" >&2; exit 2; }
        local options="UCI_LimitStrength=1,UCI_Elo=${who#sf}"
        if [ "$slot" = f ]; then
            player=(-fcp /usr/games/stockfish -fd "$dir" -fUCI -fn "Stockfish-${who#sf}" -firstOptions "$options")
        else
            player=(-scp /usr/games/stockfish -sd "$dir" -sUCI -sn "Stockfish-${who#sf}" -secondOptions "$options")
        fi
        name="Stockfish-${who#sf}"
    else
        local elo=$who
        [ "$who" = full ] && elo=$full_elo
        local init="new\nrandom\nbook random\noption Strength=$elo\n"
        if [ "$slot" = f ]; then
            player=(-fcp "$engine" -fd "$dir" -firstInitString "$init" -fn "Kestrel-$who")
        else
            player=(-scp "$engine" -sd "$dir" -secondInitString "$init" -sn "Kestrel-$who")
        fi
        name="Kestrel-$who"
    fi
}

summary=()
for pairing in "${pairings[@]}"; do
    a=${pairing%%:*}
    b=${pairing##*:}
    dir="$out/$a-$b"
    mkdir -p "$dir"
    rm -f "$dir/games.pgn"
    player_options "$a" f "$dir/first"; first=("${player[@]}"); first_name=$name
    player_options "$b" s "$dir/second"; second=("${player[@]}")
    xvfb-run -a -s "-screen 0 1024x768x24 -noreset" /usr/games/xboard \
        "${first[@]}" "${second[@]}" \
        -xponder -matchGames "$games" "${clock[@]}" \
        -saveGameFile "$dir/games.pgn" -debug -nameOfDebugFile "$dir/xboard.debug" \
        -popupExitMessage false -autoCallFlag true >"$dir/xboard.out" 2>&1 || true
    if [ ! -f "$dir/games.pgn" ]; then
        summary+=("$(printf '%-12s no games were saved; see %s/xboard.out' "$pairing" "$dir")")
        continue
    fi
    line=$(awk -v pairing="$pairing" -v asked="$games" -v firstName="$first_name" '
        /^\[White / { sub(/^\[White "/, ""); sub(/"\]$/, ""); white = $0 }
        /^\[Result / { sub(/^\[Result "/, ""); sub(/"\]$/, ""); result = $0 }
        /^\{.*\} (1-0|0-1|1\/2-1\/2|\*)$/ {
            reason = $0; sub(/ (1-0|0-1|1\/2-1\/2|\*)$/, "", reason)
            n++
            first = (white == firstName)
            if (result == "1/2-1/2") { d++ }
            else if (result == "*") { u++ }
            else if ((result == "1-0") == first) { w++ }
            else { l++ }
            if (result == "*") next
            if (reason ~ /time/) onTime++
        }
        END {
            played = w + d + l
            if (played == 0) { printf "%-12s no finished game", pairing; exit }
            s = (w + d / 2) / played
            var = (w * (1 - s) ^ 2 + d * (0.5 - s) ^ 2 + l * s ^ 2) / played
            se = sqrt(var / played)
            text = sprintf("%-12s +%d =%d -%d of %d  score %5.1f%%", pairing, w, d, l, played, 100 * s)
            lo = s - 1.96 * se; hi = s + 1.96 * se
            if (lo <= 0) lo = 0.001; if (hi >= 1) hi = 0.999
            if (s > 0 && s < 1) {
                elo = -400 * log(1 / s - 1) / log(10)
                text = text sprintf("  Elo %+5.0f (95%%: %+.0f to %+.0f)", elo,
                    -400 * log(1 / lo - 1) / log(10), -400 * log(1 / hi - 1) / log(10))
            } else {
                # A clean sweep: only a bound, the score that would lose
                # every game with a chance of 2.5%.
                p = 1 - exp(log(0.025) / played)
                if (s == 0) text = text sprintf("  Elo below %+.0f (95%%)", -400 * log(1 / p - 1) / log(10))
                else text = text sprintf("  Elo above %+.0f (95%%)", 400 * log(1 / p - 1) / log(10))
            }
            text = text sprintf("  on time %d", onTime + 0)
            if (u + 0 > 0 || played < asked) text = text sprintf("  unfinished %d", asked - played)
            print text
        }' "$dir/games.pgn")
    echo "$line"
    summary+=("$line")
done
echo
echo "first player's result against the second (full strength: option Strength=$full_elo)"
printf '%s\n' "${summary[@]}"
echo "games and logs in $out"
