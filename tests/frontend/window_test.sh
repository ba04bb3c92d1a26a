#!/bin/bash
# Plays a few moves in a real kestrel window under Xvfb: keys and mouse clicks
# through xdotool, a screenshot of the window, then Ctrl+Q.
#   window_test.sh path/to/kestrel
# KESTREL_WINDOW_SHOT=file.png keeps the screenshot.
# Exit status 77 (skipped) when Xvfb, xdotool, xwd or ImageMagick are missing.
set -u
KESTREL=$(realpath "$1")
SOURCE=$(realpath "$(dirname "$0")/../..")
CONVERT=/usr/bin/convert
for tool in xvfb-run xdotool xwd "$CONVERT"; do
    command -v "$tool" >/dev/null || { echo "window test skipped: $tool missing"; exit 77; }
done

# Without a display the program says so in one line and names the engine.
OUT=$(env -u DISPLAY -u SDL_VIDEODRIVER "$KESTREL" 2>&1)
if [ $? -ne 1 ] || [ "$(printf '%s\n' "$OUT" | wc -l)" -ne 1 ] || [[ "$OUT" != *kestrel-engine* ]]; then
    echo "FAIL: without a display: $OUT"; exit 1
fi

RUN=$(mktemp -d /tmp/kestrel_window_XXXXXX)
trap 'rm -rf "$RUN"' EXIT
cd "$RUN" || exit 1

cp -r "$SOURCE/graphics" graphics
# A plain skin: light pieces are pale discs, dark pieces dark discs.
mkdir -p skins/default
"$CONVERT" -size 320x240 xc:'#204060' skins/default/board.png
for p in b k n p q r; do
    "$CONVERT" -size 29x29 xc:none -fill '#f8f8f8' -stroke black -draw 'circle 14,14 14,3' \
        "skins/default/${p}ll29.png"
    "$CONVERT" -size 29x29 xc:none -fill '#101010' -stroke white -draw 'circle 14,14 14,3' \
        "skins/default/${p}dl29.png"
done
# Under LeakSanitizer: the X and SDL libraries keep a few allocations to the
# end on purpose; they are not the game's.
printf 'leak:libX11\nleak:libSDL\nleak:libxcb\n' > lsan.supp
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$RUN/lsan.supp"
printf 'chess_game_mode=0\nchess_search_depth=2\nchess_book=0\n' > kestrel.cfg

cat > play.sh <<'INNER'
#!/bin/bash
set -u
SCALE=2
"$KESTREL" --scale $SCALE > kestrel.out 2>&1 &
# xdotool warns about focus without a window manager; that is expected.
exec 2>/dev/null
PID=$!
WIN=""
for _ in $(seq 50); do
    WIN=$(xdotool search --name '^Kestrel$' 2>/dev/null | head -1)
    [ -n "$WIN" ] && break
    sleep 0.2
done
if [ -z "$WIN" ]; then echo "no kestrel window"; cat kestrel.out; kill $PID; exit 1; fi
# The window only gets keys while the pointer is inside it.
xdotool mousemove --window "$WIN" 20 20
sleep 0.3
xdotool key Return    # past the splash
sleep 1.0
xdotool key Escape    # out of the menu shown at start
sleep 0.5
# e2e4 with the keys: from a1, four right and one up, select, two up, select.
xdotool key --delay 300 Right Right Right Right Up Return Up Up Return
sleep 2.0
# g1f3 with two clicks (square centres in window pixels).
click() {
    xdotool mousemove --window "$WIN" "$1" "$2" mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.4
}
square() { echo $(( (40 + 30 * $1 + 15) * SCALE )) $(( (30 * $2 + 15) * SCALE )); }
click $(square 6 7)
click $(square 5 5)
sleep 2.0
xwd -id "$WIN" -silent | "$CONVERT" xwd:- shot.png
xdotool key ctrl+q
for _ in $(seq 50); do kill -0 $PID 2>/dev/null || break; sleep 0.1; done
if kill -0 $PID 2>/dev/null; then echo "kestrel did not end on Ctrl+Q"; kill $PID; exit 1; fi
wait $PID
STATUS=$?
[ $STATUS -eq 0 ] || { echo "kestrel ended with status $STATUS"; cat kestrel.out; exit 1; }
INNER
chmod +x play.sh
export KESTREL CONVERT
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ./play.sh || exit 1
[ -f shot.png ] || { echo "FAIL: no screenshot"; exit 1; }
[ -n "${KESTREL_WINDOW_SHOT:-}" ] && cp shot.png "$KESTREL_WINDOW_SHOT"

# What stands on a square: P (pale piece), p (dark piece), L/D (empty light or
# dark square), judged from the square's centre pixel.
kind() {
    local x=$(( (40 + 30 * $1 + 15) * 2 )) y=$(( (30 * $2 + 15) * 2 ))
    local v
    v=$("$CONVERT" shot.png -crop "1x1+$x+$y" -depth 8 -format '%[fx:int(255*r)]' info:)
    if [ "$v" -ge 240 ]; then echo P; elif [ "$v" -ge 200 ]; then echo L;
    elif [ "$v" -ge 120 ]; then echo D; else echo p; fi
}
fail=0
expect() {  # col row kind what
    local got
    got=$(kind "$1" "$2")
    if [ "$got" != "$3" ]; then echo "FAIL: $4: expected $3, found $got"; fail=1; fi
}
expect 4 6 L "e2 emptied"
# The pawn reached e4; the computer may have taken it there since.
case "$(kind 4 4)" in P | p) ;; *) echo "FAIL: e4 is empty"; fail=1 ;; esac
expect 6 7 D "g1 emptied"
expect 5 5 P "white knight on f3"
expect 3 7 P "white queen on d1"
# Black has answered twice: something left its two back rows.
dark=0
for row in 0 1; do for col in 0 1 2 3 4 5 6 7; do
    [ "$(kind $col $row)" = p ] && dark=$((dark + 1))
done; done
[ $dark -lt 16 ] || { echo "FAIL: black never moved"; fail=1; }
if [ $fail -ne 0 ]; then cp shot.png /tmp/kestrel_window_failure.png; echo "screenshot: /tmp/kestrel_window_failure.png"; exit 1; fi
echo "window test passed"
