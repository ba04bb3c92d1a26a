#!/bin/bash
# Plays a few moves in a real kestrel window under Xvfb (keys and mouse clicks
# through xdotool), then goes through the menu: game mode and bottom colour,
# a name typed on the on-screen keyboard, save, new game, load, a screenshot,
# the help screen, and Exit with its confirmation. A second run loads a game
# that leaves the computer to move and sees its reply, then lets a CPU vs CPU
# game end in mate and opens the menu after it. Every step waits for the
# screen it leads to (the window captured with xwd and polled), and the files
# written are checked.
#   window_test.sh path/to/kestrel
# KESTREL_WINDOW_SHOT=file.png keeps the screenshot.
# Exit status 77 (skipped) when Xvfb, xdotool, xwd or ImageMagick are missing.
set -u
KESTREL=$(realpath "$1")
SOURCE=$(realpath "$(dirname "$0")/../..")
CONVERT=/usr/bin/convert
COMPARE=/usr/bin/compare
for tool in xvfb-run xdotool xwd "$CONVERT" "$COMPARE"; do
    command -v "$tool" >/dev/null || { echo "window test skipped: $tool missing"; exit 77; }
done

# Without a display the program says so in one line and names the engine;
# with DISPLAY naming no server it fails in one line too, instead of drawing
# the game as text art in the terminal.
OUT=$(env -u DISPLAY -u SDL_VIDEODRIVER "$KESTREL" 2>&1)
if [ $? -ne 1 ] || [ "$(printf '%s\n' "$OUT" | wc -l)" -ne 1 ] || [[ "$OUT" != *kestrel-engine* ]]; then
    echo "FAIL: without a display: $OUT"; exit 1
fi
for display in "" ":97"; do
    OUT=$(cd /tmp && env -u SDL_VIDEODRIVER DISPLAY="$display" timeout 10 "$KESTREL" 2>&1 < /dev/null)
    STATUS=$?
    if [ $STATUS -ne 1 ] || [ "$(printf '%s\n' "$OUT" | wc -l)" -ne 1 ] || [[ "$OUT" == *$'\e'* ]]; then
        echo "FAIL: with DISPLAY='$display' (status $STATUS): $(printf '%s' "$OUT" | head -c 300 | cat -v)"
        exit 1
    fi
done

RUN=$(mktemp -d /tmp/kestrel_window_XXXXXX)
trap 'rm -rf "$RUN"' EXIT
cd "$RUN" || exit 1

cp -r "$SOURCE/graphics" graphics
cp "$SOURCE/help.txt" help.txt
# A plain skin: light pieces are pale discs, dark pieces dark discs.
mkdir -p skins/default
"$CONVERT" -size 320x240 xc:'#204060' skins/default/board.png
for p in b k n p q r; do
    "$CONVERT" -size 29x29 xc:none -fill '#f8f8f8' -stroke black -draw 'circle 14,14 14,3' \
        "skins/default/${p}ll29.png"
    "$CONVERT" -size 29x29 xc:none -fill '#101010' -stroke white -draw 'circle 14,14 14,3' \
        "skins/default/${p}dl29.png"
done
# Under LeakSanitizer: the X and SDL libraries (and SDL2's D-Bus connection)
# keep a few allocations to the end on purpose; they are not the game's.
printf 'leak:libX11\nleak:libSDL\nleak:libxcb\nleak:libdbus\n' > lsan.supp
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$RUN/lsan.supp"
printf 'chess_game_mode=0\nchess_search_depth=2\nchess_book=0\n' > kestrel.cfg

# Both runs drive kestrel the same way. Apart from holding a key or the
# mouse button down, nothing waits a fixed time: every step waits until the
# window shows the state it leads to (a fresh capture polled until a
# condition on its pixels holds, or 20 s pass).
cat > window.sh <<'INNER'
SCALE=2
CYAN="#00fcf8" YELLOW="#f8fc00" RED="#f80000"
# The menu's lines, top to bottom: label and the y of its text (unscaled).
# Every walk through the menu and every check of its highlight reads this.
MENU_LINES=("Filename:10" "Game mode:20" "Player color:30" "Bottom color:40"
    "Show coordinates:50" "Show last move:60" "Move hints:70" "Search depth:80"
    "Strength:90" "Book mode:100" "Skin name:110" "Time control:120" "Evaluation:130"
    "Save Screenshot:140" "Help:150" "New game:161" "Resign game:171" "Load game:181"
    "Save game:191" "Back to game:201" "Save config:211" "Hint:221" "Exit:230"
    "Analyse game:221")
# The browser's lines start at y 15, 10 apart, written from x 0.
BROWSER_TOP=15 BROWSER_LINE=10
# The menu keeps its highlighted line between visits; it opens on this one.
MENU_AT="Back to game"

# The 8-bit red, green and blue of a pixel of a picture.
rgb() {
    "$CONVERT" "$1" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
# Pixels of one colour in a rectangle of a picture.
count_colour() {  # file x y w h colour
    "$CONVERT" "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque "$6" -fill white -opaque "$6" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
# What stands on each square of a picture of the given scale, row by row from
# the top, as 64 letters: P (pale piece), p (dark piece), L/D (empty light or
# dark square), M (the empty square a move left, marked in blue), read from
# the square's centre pixel.
board_in() {  # file scale
    local format="" row col
    for row in 0 1 2 3 4 5 6 7; do for col in 0 1 2 3 4 5 6 7; do
        local at="p{$(( (40 + 30 * col + 15) * $2 )),$(( (30 * row + 15) * $2 ))}"
        format="$format%[fx:int(255*$at.r)],%[fx:int(255*$at.b)] "
    done; done
    "$CONVERT" "$1" -format "$format" info: | awk '{ for (i = 1; i <= NF; i++) {
        split($i, c, ","); r = c[1]; b = c[2]
        printf "%s", (b - r > 40 ? "M" : r >= 240 ? "P" : r >= 200 ? "L" : r >= 120 ? "D" : "p") } }'
}
kind_in() {  # file scale col row
    local all
    all=$(board_in "$1" "$2")
    echo "${all:$(( 8 * $4 + $3 )):1}"
}
# The squares of the dark men, as "col,row" words.
dark_men() {  # file
    local all i out=""
    all=$(board_in "$1" "$SCALE")
    for i in $(seq 0 63); do [ "${all:$i:1}" = p ] && out="$out $((i % 8)),$((i / 8))"; done
    echo "${out# }"
}

menu_index() {
    local i
    for i in "${!MENU_LINES[@]}"; do
        [ "${MENU_LINES[$i]%:*}" = "$1" ] && { echo "$i"; return; }
    done
    echo "no menu line $1" >&2
    echo -1
}
menu_y() { echo "${MENU_LINES[$(menu_index "$1")]#*:}"; }

# Conditions on the latest capture, screen.png.
menu_on() { [ "$(count_colour screen.png 20 $(( $(menu_y "$1") * SCALE )) 144 20 $CYAN)" -gt 0 ]; }
browser_on() {  # line, 0 being ".."
    [ "$(count_colour screen.png 0 $(( (BROWSER_TOP + BROWSER_LINE * $1) * SCALE )) 16 20 $CYAN)" -gt 0 ]
}
# The game's board and its frame: the skin's colour beside the board.
game_shown() { [ "$(rgb screen.png 20 20)" = "32 64 96" ]; }
# The box in the top right corner while the computer thinks.
thinking() { [ "$(count_colour screen.png 568 8 62 46 $CYAN)" -gt 0 ]; }
message_shown() { [ "$(count_colour screen.png 280 320 240 20 "$1")" -gt 0 ]; }
keyboard_shown() {
    [ "$(count_colour screen.png 290 130 290 290 $CYAN)" -eq 0 ] && [ "$(rgb screen.png 430 270)" != "0 0 0" ]
}
help_shown() { [ "$(count_colour screen.png 0 0 640 40 $CYAN)" -gt 0 ]; }
# The capture is not the picture named (compare: 1 when they differ).
differs() {
    "$COMPARE" -metric AE "$1" screen.png null: >/dev/null 2>&1
    [ $? -eq 1 ]
}
square_is() { [ "$(kind_in screen.png $SCALE "$1" "$2")" = "$3" ]; }
# The computer has answered: its men stand elsewhere than in $1 and it is
# no longer thinking.
answered() { game_shown && ! thinking && [ "$(dark_men screen.png)" != "$1" ]; }

grab() { xwd -id "$WIN" -silent | "$CONVERT" xwd:- "$1"; }
# Polls the window until the condition (a command and its words) holds on a
# fresh capture; the run fails, naming what it waited for, after 20 s.
wait_for() {  # description condition...
    local what=$1 until=$((SECONDS + 20))
    shift
    while :; do
        grab screen.png
        "$@" && return 0
        if [ $SECONDS -ge $until ]; then
            echo "FAIL: timed out waiting for $what"
            cp screen.png "timeout_$(echo "$what" | tr -c 'a-zA-Z0-9\n' _).png"
            kill $PID 2>/dev/null
            exit 1
        fi
        sleep 0.1
    done
}
keys() { xdotool key --delay 80 "$@"; }
# Walks the menu's highlight to the line named, the short way round (the
# list wraps), and waits until it is drawn there.
menu_to() {
    local count=${#MENU_LINES[@]} steps key
    steps=$(( ($(menu_index "$1") - $(menu_index "$MENU_AT") + count) % count ))
    key=Down
    if [ $steps -gt $((count / 2)) ]; then key=Up; steps=$((count - steps)); fi
    [ $steps -eq 0 ] || keys $(yes $key | head -$steps)
    MENU_AT=$1
    wait_for "the menu on $1" menu_on "$1"
}
open_menu() {
    keys Escape
    wait_for "the menu on $MENU_AT" menu_on "$MENU_AT"
}

start_kestrel() {  # output file
    "$KESTREL" --scale $SCALE > "$1" 2>&1 &
    PID=$!
    # xdotool warns about focus without a window manager; that is expected.
    exec 2>/dev/null
    WIN=""
    for _ in $(seq 100); do
        WIN=$(xdotool search --name '^Kestrel$' 2>/dev/null | head -1)
        [ -n "$WIN" ] && break
        sleep 0.1
    done
    if [ -z "$WIN" ]; then echo "no kestrel window"; cat "$1"; kill $PID; exit 1; fi
    # The window only gets keys while the pointer is inside it.
    xdotool mousemove --window "$WIN" 20 20
    # Past the splash, the menu is shown once at start.
    xdotool key Return
    wait_for "the start menu" menu_on "$MENU_AT"
}
# Waits until the program has ended by itself.
wait_end() {  # what ended it
    for _ in $(seq 50); do kill -0 $PID 2>/dev/null || break; sleep 0.1; done
    if kill -0 $PID 2>/dev/null; then echo "kestrel did not end on $1"; kill $PID; exit 1; fi
}
INNER

cat > play.sh <<'INNER'
#!/bin/bash
set -u
source ./window.sh
start_kestrel kestrel.out
cp screen.png menu_start.png
keys Escape           # the start menu left at once
wait_for "the game" game_shown
home=$(dark_men screen.png)
# e2e4 with the keys: from a1, four right and one up, select, two up, select.
keys Right Right Right Right Up Return Up Up Return
wait_for "e2e4 and the computer's answer" eval 'square_is 4 6 L && answered "$home"'
# g1f3 with two clicks (square centres in window pixels).
click() {
    xdotool mousemove --window "$WIN" "$1" "$2" mousedown 1
    sleep 0.1
    xdotool mouseup 1
}
square() { echo $(( (40 + 30 * $1 + 15) * SCALE )) $(( (30 * $2 + 15) * SCALE )); }
before=$(dark_men screen.png)
click $(square 6 7)
# The cursor's frame on g1's left edge (the yellow file letter is top right).
wait_for "g1 picked up" eval '[ "$(count_colour screen.png 440 424 2 52 $YELLOW)" -gt 0 ]'
click $(square 5 5)
wait_for "g1f3 and the computer's answer" eval 'square_is 5 5 P && answered "$before"'
cp screen.png shot.png

# Game mode: Human vs Human; bottom: black.
open_menu
menu_to "Game mode"
keys Right
menu_to "Bottom color"
keys Right
# The file name: delete "new_game.pgn", then type k on the keyboard (left
# key, X; Space is X), and g with the desktop's own key (the keyboard being
# open, the g key types), and hide it.
menu_to "Filename"
xdotool key --delay 60 Left Left Left Left Left Left Left Left Left Left Left Left
keys Tab
wait_for "the on-screen keyboard" keyboard_shown
xdotool keydown Left; sleep 0.2; xdotool key space; sleep 0.2; xdotool keyup Left
xdotool key g
keys Escape
wait_for "the keyboard hidden" menu_on Filename
menu_to "Save config"
keys Return
# The menu stays, saying so.
wait_for "kestrel.cfg written" eval 'grep -qx chess_side_color=1 kestrel.cfg && message_shown $YELLOW'
menu_to "Save game"     # which leaves the menu
keys Return
wait_for "the game after saving" game_shown
open_menu
menu_to "New game"
keys Return
wait_for "the new game's question" message_shown $RED
keys Return
# Black at the bottom, everything back home (e2 is column 3, row 1).
wait_for "the new game" eval 'game_shown && square_is 3 1 P && square_is 1 0 P'
# Load game: the browser lists "..", then kg.pgn.
open_menu
menu_to "Load game"
keys Return
wait_for "the browser" browser_on 0
keys Down
wait_for "kg.pgn highlighted" browser_on 1
keys Return
wait_for "the loaded game" eval 'game_shown && square_is 2 2 P'
open_menu
menu_to "Save Screenshot"
keys Return
wait_for "the screenshot" eval 'game_shown && [ -s scr/screenshot_0.png ]'
# The desktop's screenshot key takes the next number.
keys F12
wait_for "the key's screenshot" eval '[ -s scr/screenshot_1.png ]'
open_menu
menu_to "Help"
keys Return
wait_for "the help screen" help_shown
cp screen.png help_top.png
keys Down Down Down
wait_for "the help text scrolled" eval 'help_shown && differs help_top.png'
keys Escape
wait_for "the menu after help" menu_on Help
# Exit asks first; B keeps the menu, X ends the program.
menu_to "Exit"
keys Return
wait_for "the exit question" message_shown $RED
keys b
wait_for "the question gone" eval '! message_shown $RED && menu_on Exit'
kill -0 $PID 2>/dev/null || { echo "kestrel ended without X"; exit 1; }
keys Return
wait_for "the exit question again" message_shown $RED
keys Return
wait_end Exit
wait $PID
STATUS=$?
[ $STATUS -eq 0 ] || { echo "kestrel ended with status $STATUS"; cat kestrel.out; exit 1; }
INNER
chmod +x play.sh
export KESTREL CONVERT COMPARE
# A failed run leaves its screens (timeout_*.png: the last capture of a wait
# that timed out) where they can be looked at.
keep_screens() {
    mkdir -p /tmp/kestrel_window_failure
    cp ./*.png scr/*.png /tmp/kestrel_window_failure/ 2>/dev/null
    echo "screens: /tmp/kestrel_window_failure"
    exit 1
}
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ./play.sh || keep_screens
[ -f shot.png ] || { echo "FAIL: no screenshot"; exit 1; }
[ -n "${KESTREL_WINDOW_SHOT:-}" ] && cp shot.png "$KESTREL_WINDOW_SHOT"

source ./window.sh
fail=0
expect_in() {  # file scale col row kind what
    local got
    got=$(kind_in "$1" "$2" "$3" "$4")
    if [ "$got" != "$5" ]; then echo "FAIL: $6: expected $5, found $got"; fail=1; fi
}
expect() { expect_in shot.png $SCALE "$@"; }
check() { if ! eval "$1"; then echo "FAIL: $2"; fail=1; fi; }

expect 4 6 L "e2 emptied"
# The pawn reached e4; the computer may have taken it there since.
case "$(kind_in shot.png $SCALE 4 4)" in P | p) ;; *) echo "FAIL: e4 is empty"; fail=1 ;; esac
expect 6 7 D "g1 emptied"
expect 5 5 P "white knight on f3"
expect 3 7 P "white queen on d1"
# Black has answered twice: something left its two back rows.
check '[ "$(dark_men shot.png | tr " " "\n" | grep -c ",[01]$")" -lt 16 ]' "black never moved"

# The start menu highlights "Back to game".
check '[ "$(count_colour menu_start.png 20 $(( $(menu_y "Back to game") * SCALE )) 144 20 $CYAN)" -gt 0 ]' "start menu: Back to game not highlighted"
# Settings written by Save config.
check 'grep -qx chess_game_mode=1 kestrel.cfg && grep -qx chess_side_color=1 kestrel.cfg' "kestrel.cfg: $(tr '\n' ' ' < kestrel.cfg)"
# The game saved under the typed name.
check '[ -f save/kg.pgn ] && grep -q "Nf3" save/kg.pgn' "save/kg.pgn missing or without Nf3"
# The loaded game, as the screenshot file shows it: knight on f3, g1 empty.
check '[ -f scr/screenshot_0.png ] && [ "$("$CONVERT" scr/screenshot_0.png -format "%w %h" info:)" = "320 240" ]' "no 320x240 screenshot"
if [ -f scr/screenshot_0.png ]; then
    expect_in scr/screenshot_0.png 1 2 2 P "loaded game: white knight on f3"
    expect_in scr/screenshot_0.png 1 1 0 D "loaded game: g1 empty"
fi

# Second run: games that leave the computer to move, and a game that ends.
printf 'chess_game_mode=0\nchess_player_color=0\nchess_side_color=0\nchess_search_depth=2\nchess_book=0\n' > kestrel.cfg
rm -f save/* resume.pgn  # the second run starts afresh, not where the first left off
printf '1. e4 e5 2. Nf3 *\n' > save/b_reply.pgn
printf '1. f3 e5 2. g4 *\n' > save/a_mate.pgn
cat > play2.sh <<'INNER'
#!/bin/bash
set -u
source ./window.sh
start_kestrel kestrel2.out
# Load game: the browser lists "..", a_mate.pgn, b_reply.pgn.
menu_to "Load game"
keys Return
wait_for "the browser" browser_on 0
keys Down Down
wait_for "b_reply.pgn highlighted" browser_on 2
keys Return
# The loaded game's dark men stand on a8..h8, a7..d7, f7..h7 and e5; the
# computer (Black) must reply on screen.
wait_for "the computer's reply to the loaded game" \
    answered "0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0 0,1 1,1 2,1 3,1 5,1 6,1 7,1 4,3"
# Game mode to CPU vs CPU, then load a_mate.pgn: Black mates at once, and
# the game is over.
open_menu
menu_to "Game mode"
keys Right Right
menu_to "Load game"
keys Return
wait_for "the browser, on b_reply.pgn" browser_on 2
keys Up
wait_for "a_mate.pgn highlighted" browser_on 1
keys Return
# The result shows on the strip over the top of the board (white text), and
# the status panel stays shut (no select colour where it would say so).
wait_for "the mate on h4 and the result on the strip" eval 'game_shown && square_is 7 4 p &&
    [ "$(count_colour screen.png 80 0 480 26 "#f8fcf8")" -gt 0 ] &&
    [ "$(count_colour screen.png 10 100 130 20 $YELLOW)" -eq 0 ]'
# The mouse opens the menu: the right button, and a click on the side column.
xdotool mousemove --window "$WIN" 300 300 click 3
wait_for "the menu from a right click" menu_on "$MENU_AT"
keys Escape
wait_for "the game again" game_shown
xdotool mousemove --window "$WIN" 600 240 mousedown 1
sleep 0.1
xdotool mouseup 1
wait_for "the menu from the side column" menu_on "$MENU_AT"
keys Escape
wait_for "the game again" game_shown
# The quit chord on the file name's line with the keyboard shown, Tab
# first: the digits are buttons while Tab is held, not typed text.
open_menu
menu_to "Filename"
keys Tab
wait_for "the on-screen keyboard" keyboard_shown
xdotool keydown Tab; sleep 0.1; xdotool keydown 4; sleep 0.1; xdotool keydown 5
wait_end "the quit chord"
xdotool keyup 5 keyup 4 keyup Tab
INNER
chmod +x play2.sh
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ./play2.sh || keep_screens
[ $fail -eq 0 ] || keep_screens
echo "window test passed"
