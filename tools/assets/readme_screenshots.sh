#!/bin/bash
# Makes the README's screenshots with the game itself: starts build/kestrel
# under Xvfb in a throw-away run folder holding the repository's assets, plays
# through xdotool (keys, taps and a drag), and writes into docs/screenshots/:
#   game_hints.png  a game with a piece picked up and its moves marked,
#                   saved by the menu's "Save Screenshot" item
#   message_strip.png  the game right after it, the strip naming the file
#   menu.png        the menu, and
#   promotion.png   the promotion chooser, both captured from the window at
#                   scale 1 (the screenshot item saves the game screen, not
#                   the menu, and cannot be reached while the chooser waits)
# and, from a second game under a 1+0 clock, saved the same way:
#   clock.png       both clocks and the engine's score beside the board
#   move_list.png   the status panel's move list, one half-move back
#   hint.png        a hint: both squares marked (a screenshot leaves the
#                   message strip out)
#   tools/assets/readme_screenshots.sh [path/to/kestrel]   (default build/kestrel)
# Needs xvfb-run, xdotool, xwd and ImageMagick's convert.
set -euo pipefail
SOURCE=$(realpath "$(dirname "$0")/../..")
KESTREL=$(realpath "${1:-$SOURCE/build/kestrel}")
OUT="$SOURCE/docs/screenshots"
for tool in xvfb-run xdotool xwd convert; do
    command -v "$tool" >/dev/null || { echo "readme_screenshots: $tool is missing" >&2; exit 1; }
done
RUN=$(mktemp -d /tmp/kestrel_shots_XXXXXX)
trap 'rm -rf "$RUN"' EXIT
cd "$RUN"
cp -r "$SOURCE/skins" "$SOURCE/graphics" "$SOURCE/help.txt" "$SOURCE/book.dat" .
mkdir -p save scr
# A fixed game: no book, a shallow search, so the computer answers the same
# way every time.
printf 'chess_game_mode=0\nchess_search_depth=2\nchess_book=0\n' > kestrel.cfg
# White to play b7-b8 or b7xc8, for the chooser.
cat > save/promotion.pgn <<'PGN'
[Event "Promotion"]
[SetUp "1"]
[FEN "2r3k1/1P3ppp/8/8/8/8/5PPP/6K1 w - - 0 1"]
[Result "*"]

*
PGN
mkdir -p "$OUT"
export KESTREL OUT SDL_AUDIODRIVER=dummy

# What both games' scripts share: the window started and found, and the
# grab, key and tap helpers.
cat > window_lib.sh <<'INNER'
"$KESTREL" --scale 1 > kestrel.out 2>&1 &
PID=$!
exec 2>/dev/null
WIN=""
for _ in $(seq 50); do
    WIN=$(xdotool search --name '^Kestrel$' | head -1)
    [ -n "$WIN" ] && break
    sleep 0.2
done
[ -n "$WIN" ] || { echo "no kestrel window"; cat kestrel.out; exit 1; }
# No dates in the files: a rerun of an unchanged game gives the same bytes.
grab() {
    xwd -id "$WIN" -silent | convert xwd:- -crop 320x240+0+0 +repage -strip \
        -define png:exclude-chunks=date,time "$OUT/$1"
}
keys() { xdotool key --delay 180 "$@"; sleep 0.4; }
# Window pixels of a square's centre (scale 1, white at the bottom).
square() { echo $((40 + 30 * $1 + 15)) $((30 * $2 + 15)); }
tap() {
    read -r x y < <(square "$1" "$2")
    xdotool mousemove --window "$WIN" "$x" "$y" mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.5
}
INNER

cat > shoot.sh <<'INNER'
#!/bin/bash
set -u
. ./window_lib.sh
drag() {
    read -r x y < <(square "$1" "$2")
    xdotool mousemove --window "$WIN" "$x" "$y" mousedown 1
    sleep 0.2
    read -r x y < <(square "$3" "$4")
    xdotool mousemove --window "$WIN" "$x" "$y"
    sleep 0.2
    xdotool mouseup 1
    sleep 1.5
}
xdotool mousemove --window "$WIN" 300 230   # keys reach the window under the pointer
sleep 0.3
keys Return                                 # past the splash: the menu
sleep 0.8
grab menu.png
keys Escape
drag 4 6 4 4                                # e2-e4 by dragging
tap 6 7; tap 5 5                            # g1-f3 by two taps
sleep 1.0
tap 5 7                                     # the f1 bishop picked up
# The menu's "Save Screenshot" (six lines above "Back to game") saves the
# game screen to scr/screenshot_0.png.
keys Escape Up Up Up Up Up Up x
sleep 1.0
cp scr/screenshot_0.png "$OUT/game_hints.png"
grab message_strip.png
# Load game, four lines below it: the browser lists "..", then
# promotion.pgn; after "File loaded !" the game is back.
keys Escape Down Down Down Down x
sleep 0.5
keys Down x
sleep 4.0                                   # "File loaded" gone from the strip
tap 1 1; tap 1 0                            # b7-b8: the chooser opens
keys Right                                  # the rook highlighted
grab promotion.png
keys x
xdotool key ctrl+q
sleep 0.5
kill $PID 2>/dev/null
exit 0
INNER
chmod +x shoot.sh
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ./shoot.sh

# The second game: a clock, the move list and a hint.
rm -f scr/*.png kestrel.cfg resume.pgn  # a fresh game, not the first one resumed
printf 'chess_game_mode=0\nchess_search_depth=2\nchess_book=0\nchess_time_control=1+0\n' > kestrel.cfg
cat > shoot2.sh <<'INNER'
#!/bin/bash
set -u
. ./window_lib.sh
# The newest picture the menu's "Save Screenshot" wrote.
keep() { cp "$(ls -t scr/*.png | head -1)" "$OUT/$1"; }
xdotool mousemove --window "$WIN" 300 230
sleep 0.3
keys Return
sleep 0.8
keys Escape
# Under the clock the computer thinks a few seconds a move.
tap 4 6; tap 4 4                            # e2-e4
sleep 5.0
tap 3 6; tap 3 4                            # d2-d4
sleep 5.0
tap 6 7; tap 5 5                            # g1-f3
sleep 5.0
keys Escape Up Up Up Up Up Up x             # Save Screenshot
sleep 1.0
keep clock.png
keys 4 Prior                                # the move list, a half-move back
sleep 0.6
keys Escape x
sleep 1.0
keep move_list.png
keys Next 4 h                               # back to the end, the hint
sleep 5.0
keys Escape x
sleep 1.0
keep hint.png
xdotool key ctrl+q
sleep 0.5
kill $PID 2>/dev/null
exit 0
INNER
chmod +x shoot2.sh
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ./shoot2.sh
ls -l "$OUT"
