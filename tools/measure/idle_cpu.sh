#!/bin/bash
# Measures the processor time an idle kestrel window uses on each screen:
# starts kestrel under Xvfb in a throw-away run folder, lets the splash pass,
# then, for the menu, the game, the help screen, the file browser, the
# on-screen keyboard and a finished CPU vs CPU game in turn, reads the
# process's user + system time (/proc/PID/stat) over SECONDS seconds of no
# input and prints it as a percentage of one core; at the end, the process's
# peak resident memory (VmHWM). IDLE_LABEL=name starts each line with the
# name (tools/measure/sdl_platforms.sh compares builds so).
#   tools/measure/idle_cpu.sh path/to/kestrel [SECONDS]   (default 10)
# IDLE_SHOTS=folder keeps a picture of each screen measured.
set -eu
KESTREL=$(realpath "$1")
SECONDS_IDLE=${2:-10}
IDLE_SHOTS=${IDLE_SHOTS:-}
CONVERT=/usr/bin/convert
SOURCE=$(realpath "$(dirname "$0")/../..")
RUN=$(mktemp -d /tmp/kestrel_idle_XXXXXX)
trap 'rm -rf "$RUN"' EXIT
cd "$RUN"
mkdir -p skins/default save
for p in b k n p q r; do
    for c in l d; do "$CONVERT" -size 29x29 xc:none -fill gray -draw 'circle 14,14 14,3' \
        "skins/default/${p}${c}l29.png"; done
done
# The game starts only where it finds this picture.
"$CONVERT" -size 320x240 xc:gray skins/default/board.png
cp -r "$SOURCE/graphics" graphics
cp "$SOURCE/help.txt" help.txt
# CPU vs CPU from a position Black mates in one: the game ends at once.
printf 'chess_game_mode=2\nchess_search_depth=2\nchess_book=0\n' > kestrel.cfg
printf '1. f3 e5 2. g4 *\n' > save/mate.pgn
cat > measure.sh <<'INNER'
#!/bin/bash
set -eu
"$KESTREL" --scale 2 >/dev/null 2>&1 &
PID=$!
sleep 6    # the splash ends after at most 5 s; the menu follows
WIN=$(xdotool search --name '^Kestrel$' 2>/dev/null | head -1)
xdotool mousemove --window "$WIN" 20 20 2>/dev/null
keys() { xdotool key --delay 250 "$@" 2>/dev/null; sleep 1; }
ticks() { awk '{print $14 + $15}' /proc/$PID/stat; }
HZ=$(getconf CLK_TCK)
measure() {
    local t0 t1
    if [ -n "${IDLE_SHOTS:-}" ]; then
        xwd -id "$WIN" -silent | /usr/bin/convert xwd:- "$IDLE_SHOTS/${1%% *}.png"
    fi
    t0=$(ticks); sleep "$SECONDS_IDLE"; t1=$(ticks)
    awk -v d=$((t1 - t0)) -v hz="$HZ" -v s="$SECONDS_IDLE" -v what="$1" \
        -v label="${IDLE_LABEL:-}" \
        'BEGIN { printf "%sidle kestrel, %-26s %5.2f %% of one core over %d s (%d clock ticks)\n", label, what ":", 100 * d / hz / s, s, d }'
}
measure "menu"
keys Up Up Up Up Up Return                   # Help (from Back to game)
measure "help screen"
keys Escape Up Up Up Up Up Up Up Up Up Up    # Filename; the keyboard
keys Tab
measure "on-screen keyboard"
keys Tab Down Down Down Down Down Down Down Down Down Down Down Down Down Return  # Load game
measure "file browser"
keys Down Return                             # mate.pgn: Black mates at once
sleep 3
measure "finished CPU vs CPU game"
keys Escape Up Up Up Up Up Up Up Up Up Up Up Up Left   # Game mode: Human vs Human
keys Down Down Down Down Down Down Down Down Down Down Return  # New game
measure "game (Human vs Human)"
awk -v label="${IDLE_LABEL:-}" '/^VmHWM/ { printf "%speak memory (VmHWM): %d kB\n", label, $2 }' /proc/$PID/status
kill $PID
INNER
chmod +x measure.sh
[ -n "${IDLE_SHOTS:-}" ] && IDLE_SHOTS=$(realpath "$IDLE_SHOTS")
IDLE_LABEL=${IDLE_LABEL:+$IDLE_LABEL: }
export KESTREL SECONDS_IDLE IDLE_SHOTS IDLE_LABEL
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ./measure.sh
