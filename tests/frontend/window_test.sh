#!/bin/bash
# Plays a few moves in a real kestrel window under Xvfb (keys and mouse clicks
# through xdotool), then goes through the menu: game mode and bottom colour,
# a name typed on the on-screen keyboard, save, new game, load, a screenshot,
# the help screen, and Exit with its confirmation. A second run loads a game
# that leaves the computer to move and sees its reply, then lets a CPU vs CPU
# game end in mate and opens the menu after it. Screens of the window are
# captured with xwd along the way, and the files written are checked.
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
# Under LeakSanitizer: the X and SDL libraries keep a few allocations to the
# end on purpose; they are not the game's.
printf 'leak:libX11\nleak:libSDL\nleak:libxcb\n' > lsan.supp
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$RUN/lsan.supp"
printf 'chess_game_mode=0\nchess_search_depth=2\nchess_book=0\n' > kestrel.cfg

# Both runs start kestrel the same way: the window found, the pointer in it,
# the splash passed.
cat > window.sh <<'INNER'
SCALE=2
start_kestrel() {  # output file
    "$KESTREL" --scale $SCALE > "$1" 2>&1 &
    PID=$!
    # xdotool warns about focus without a window manager; that is expected.
    exec 2>/dev/null
    WIN=""
    for _ in $(seq 50); do
        WIN=$(xdotool search --name '^Kestrel$' 2>/dev/null | head -1)
        [ -n "$WIN" ] && break
        sleep 0.2
    done
    if [ -z "$WIN" ]; then echo "no kestrel window"; cat "$1"; kill $PID; exit 1; fi
    # The window only gets keys while the pointer is inside it.
    xdotool mousemove --window "$WIN" 20 20
    sleep 0.3
    xdotool key Return    # past the splash
    sleep 1.0
}
shot() { xwd -id "$WIN" -silent | "$CONVERT" xwd:- "$1"; }
keys() { xdotool key --delay 200 "$@"; sleep 0.3; }
INNER

cat > play.sh <<'INNER'
#!/bin/bash
set -u
source ./window.sh
start_kestrel kestrel.out
shot menu_start.png   # the menu is shown once at start
keys Escape           # and left at once
# e2e4 with the keys: from a1, four right and one up, select, two up, select.
keys Right Right Right Right Up Return Up Up Return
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
shot shot.png

# The menu opens on "Back to game". Game mode: Human vs Human; bottom: black.
keys Escape
keys Down Down Down Down Right Down Down Right
# The file name: delete "new_game.pgn", then type k on the keyboard (left
# key, X; Space is X), and g with the desktop's own key (the keyboard being
# open, the g key types), and hide it.
keys Up Up Up
xdotool key --delay 60 Left Left Left Left Left Left Left Left Left Left Left Left
sleep 0.3
keys Tab
xdotool keydown Left; sleep 0.2; xdotool key space; sleep 0.2; xdotool keyup Left; sleep 0.3
xdotool key g; sleep 0.3
shot menu_keyboard.png
keys Escape
# Save config (17), then Save game (15), which leaves the menu.
keys Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Return
sleep 1.5
keys Up Up Return
sleep 1.8
# New game (12), then Load game (14): the browser lists "..", then kg.pgn.
keys Escape Up Up Up Return
sleep 0.5
shot new_game.png
keys Escape Down Down Return
sleep 0.5
keys Down Return
sleep 1.8
# Save Screenshot (10).
keys Escape Up Up Up Up Return
sleep 1.0
# Help (11), three lines down.
keys Escape Down Return
sleep 0.5
keys Down Down Down
shot help.png
keys Escape
# Exit (18) asks first; B keeps the menu, X ends the program.
keys Down Down Down Down Down Down Down Return
sleep 0.5
shot exit_prompt.png
keys b
sleep 0.3
kill -0 $PID 2>/dev/null || { echo "kestrel ended without X"; exit 1; }
keys Return
sleep 0.3
keys Return
for _ in $(seq 50); do kill -0 $PID 2>/dev/null || break; sleep 0.1; done
if kill -0 $PID 2>/dev/null; then echo "kestrel did not end on Exit"; kill $PID; exit 1; fi
wait $PID
STATUS=$?
[ $STATUS -eq 0 ] || { echo "kestrel ended with status $STATUS"; cat kestrel.out; exit 1; }
INNER
chmod +x play.sh
export KESTREL CONVERT
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ./play.sh || exit 1
[ -f shot.png ] || { echo "FAIL: no screenshot"; exit 1; }
[ -n "${KESTREL_WINDOW_SHOT:-}" ] && cp shot.png "$KESTREL_WINDOW_SHOT"

# The 8-bit red, green and blue of a pixel of a picture.
rgb() {
    "$CONVERT" "$1" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
# What stands on a square of a picture of the given scale: P (pale piece),
# p (dark piece), L/D (empty light or dark square), from its centre pixel.
kind_in() {
    local x=$(( (40 + 30 * $3 + 15) * $2 )) y=$(( (30 * $4 + 15) * $2 ))
    local v
    v=$(rgb "$1" "$x" "$y" | cut -d' ' -f1)
    if [ "$v" -ge 240 ]; then echo P; elif [ "$v" -ge 200 ]; then echo L;
    elif [ "$v" -ge 120 ]; then echo D; else echo p; fi
}
kind() { kind_in shot.png 2 "$1" "$2"; }
# Pixels of one colour in a rectangle of a picture.
count_colour() {  # file x y w h colour
    "$CONVERT" "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque "$6" -fill white -opaque "$6" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
fail=0
expect_in() {  # file scale col row kind what
    local got
    got=$(kind_in "$1" "$2" "$3" "$4")
    if [ "$got" != "$5" ]; then echo "FAIL: $6: expected $5, found $got"; fail=1; fi
}
expect() { expect_in shot.png 2 "$@"; }
check() { if ! eval "$1"; then echo "FAIL: $2"; fail=1; fi; }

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

# The start menu highlights "Back to game" in cyan (y 185, scaled by 2).
check '[ "$(count_colour menu_start.png 20 370 144 20 "#00fcf8")" -gt 0 ]' "start menu: Back to game not highlighted"
# The keyboard is drawn beside the list, at (140, 60).
check '[ "$(count_colour menu_keyboard.png 290 130 290 290 "#00fcf8")" -eq 0 ] && [ "$(rgb menu_keyboard.png 430 270)" != "0 0 0" ]' "keyboard not shown"
# Settings written by Save config.
check 'grep -qx chess_game_mode=1 kestrel.cfg && grep -qx chess_side_color=1 kestrel.cfg' "kestrel.cfg: $(tr '\n' ' ' < kestrel.cfg)"
# New game: black at the bottom, everything back home (e2 is column 3, row 1).
expect_in new_game.png 2 3 1 P "new game: white pawn on e2"
expect_in new_game.png 2 1 0 P "new game: white knight on g1"
# The game saved under the typed name.
check '[ -f save/kg.pgn ] && grep -q "Nf3" save/kg.pgn' "save/kg.pgn missing or without Nf3"
# The loaded game, as the screenshot file shows it: knight on f3, g1 empty.
check '[ -f scr/screenshot_0.png ] && [ "$("$CONVERT" scr/screenshot_0.png -format "%w %h" info:)" = "320 240" ]' "no 320x240 screenshot"
if [ -f scr/screenshot_0.png ]; then
    expect_in scr/screenshot_0.png 1 2 2 P "loaded game: white knight on f3"
    expect_in scr/screenshot_0.png 1 1 0 D "loaded game: g1 empty"
fi
# Help: cyan text over the whole width; Exit: the red question at (140, 160).
check '[ "$(count_colour help.png 0 0 640 40 "#00fcf8")" -gt 0 ]' "help text not shown"
check '[ "$(count_colour exit_prompt.png 280 320 240 20 "#f80000")" -gt 0 ]' "exit question not shown"

# Second run: games that leave the computer to move, and a game that ends.
# The loaded game's dark men stand on a8..h8, a7..d7, f7..h7 and e5; the
# computer's reply (Black) must change that on screen.
printf 'chess_game_mode=0\nchess_player_color=0\nchess_side_color=0\nchess_search_depth=2\nchess_book=0\n' > kestrel.cfg
rm -f save/*
printf '1. e4 e5 2. Nf3 *\n' > save/b_reply.pgn
printf '1. f3 e5 2. g4 *\n' > save/a_mate.pgn
cat > play2.sh <<'INNER'
#!/bin/bash
set -u
source ./window.sh
start_kestrel kestrel2.out
# Load game (two up from Back to game): "..", a_mate.pgn, b_reply.pgn.
keys Up Up Return
sleep 0.5
keys Down Down Return
sleep 3.0
shot reply.png
# Game mode (twelve up from Load game) to CPU vs CPU, then load a_mate.pgn:
# Black mates at once, and the game is over.
keys Escape
keys Up Up Up Up Up Up Up Up Up Up Up Up Right Right
keys Down Down Down Down Down Down Down Down Down Down Down Down Return
sleep 0.5
keys Up Return
sleep 3.0
shot mated.png
# The menu opens on the first press, and again after going back.
keys Escape
sleep 0.5
shot menu_after_end.png
keys Escape
sleep 0.5
keys Escape
sleep 0.5
shot menu_again.png
xdotool key ctrl+q
for _ in $(seq 50); do kill -0 $PID 2>/dev/null || break; sleep 0.1; done
if kill -0 $PID 2>/dev/null; then echo "kestrel did not end on Ctrl+Q"; kill $PID; exit 1; fi
INNER
chmod +x play2.sh
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ./play2.sh || exit 1
loaded="0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0 0,1 1,1 2,1 3,1 5,1 6,1 7,1 4,3"
shown=""
for row in 0 1 2 3 4 5 6 7; do for col in 0 1 2 3 4 5 6 7; do
    [ "$(kind_in reply.png 2 $col $row)" = p ] && shown="$shown $col,$row"
done; done
check '[ "${shown# }" != "$loaded" ]' "loaded game: the computer did not reply on screen (dark men at$shown)"
expect_in mated.png 2 7 4 p "CPU vs CPU: the black queen mates on h4"
# The panel opens at the end: " Black wins" in the select colour at y 50,
# and nothing where the longer " CPU is thinking" would reach.
check '[ "$(count_colour mated.png 10 100 130 20 "#f8fc00")" -gt 0 ] && [ "$(count_colour mated.png 150 100 86 20 "#f8fc00")" -eq 0 ]' "CPU vs CPU: no result in the panel"
# Load game (y 165) is highlighted in both menus.
check '[ "$(count_colour menu_after_end.png 20 330 144 20 "#00fcf8")" -gt 0 ]' "no menu after the CPU vs CPU game ended"
check '[ "$(count_colour menu_again.png 20 330 144 20 "#00fcf8")" -gt 0 ]' "no menu on the second press"

if [ $fail -ne 0 ]; then
    mkdir -p /tmp/kestrel_window_failure
    cp ./*.png scr/*.png /tmp/kestrel_window_failure/ 2>/dev/null
    echo "screens: /tmp/kestrel_window_failure"; exit 1
fi
echo "window test passed"
