#!/bin/bash
# The game's folders as a player meets them, with SDL's dummy video driver:
# an unpacked handheld package (blanks in its path) started through its start
# script from another folder; an installed game keeping the player's files in
# the XDG data folder; and the refusals when no folder for them can be had.
# Each run that starts is ended with SIGTERM and must exit with status 0.
#   folders_test.sh path/to/kestrel
set -u
KESTREL=$(realpath "$1")
SOURCE=$(realpath "$(dirname "$0")/../..")
# Blanks are in the folders below; sanitizer options cannot hold them.
RUN=$(mktemp -d /tmp/kestrel_folders_XXXXXX)
trap 'rm -rf "$RUN"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset XDG_DATA_HOME
printf 'leak:libSDL\n' >"$RUN/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$RUN/lsan.supp"
fail() { echo "FAIL: $*"; [ -f "$RUN/out" ] && cat "$RUN/out"; exit 1; }

assets() {
    mkdir -p "$1"
    cp -r "$SOURCE/skins" "$SOURCE/graphics" "$SOURCE/help.txt" "$1/"
}

# Starts the command, waits for the game's save/ folder in $1, gives it time
# to reach the menu, ends it with SIGTERM and checks its exit status.
play_and_end() {
    local folder=$1
    shift
    "$@" >"$RUN/out" 2>&1 &
    local pid=$!
    for _ in $(seq 100); do
        [ -d "$folder/save" ] && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    sleep 2
    kill -0 $pid 2>/dev/null || fail "the game ended by itself"
    kill -TERM $pid
    wait $pid || fail "exit status $? after SIGTERM"
    [ -d "$folder/save" ] && [ -d "$folder/scr" ] || fail "no save/ and scr/ in $folder"
}

mkdir -p "$RUN/elsewhere"
cd "$RUN/elsewhere" || exit 1

# The handheld package: its own folder for everything, whatever the caller's.
PKG="$RUN/unpacked here/kestrel"
assets "$PKG"
cp "$KESTREL" "$PKG/kestrel"
cp "$SOURCE/tools/kestrel.sh" "$PKG/kestrel.sh"
play_and_end "$PKG" env HOME="$RUN/home" "$PKG/kestrel.sh"
[ -z "$(ls -A "$RUN/elsewhere")" ] || fail "files left in the caller's folder"
[ ! -e "$RUN/home" ] || fail "the package wrote into HOME"

# Installed: assets under share/games/kestrel, the player's files in XDG.
PREFIX="$RUN/pre fix"
assets "$PREFIX/share/games/kestrel"
mkdir -p "$PREFIX/games"
cp "$KESTREL" "$PREFIX/games/kestrel"
before=$(cd "$PREFIX" && find . | sort)
play_and_end "$RUN/home/.local/share/kestrel" env HOME="$RUN/home" "$PREFIX/games/kestrel"
grep -q "made $RUN/home/.local/share/kestrel" "$RUN/out" || fail "no word about the new folder"
play_and_end "$RUN/xdg data/kestrel" env HOME="$RUN/home" XDG_DATA_HOME="$RUN/xdg data" \
    "$PREFIX/games/kestrel"
[ "$(cd "$PREFIX" && find . | sort)" = "$before" ] || fail "the installed folder changed"
[ -z "$(ls -A "$RUN/elsewhere")" ] || fail "files left in the caller's folder"

# No folder for the player's files: one line, status 1, nothing made.
printf 'keep' >"$RUN/a file"
for setting in "XDG_DATA_HOME=$RUN/a file" "XDG_DATA_HOME="; do
    env -u HOME "$setting" "$PREFIX/games/kestrel" >"$RUN/out" 2>&1
    status=$?
    [ $status -eq 1 ] || fail "$setting: status $status"
    [ "$(wc -l <"$RUN/out")" -eq 1 ] || fail "$setting: not one line"
    grep -q '^kestrel: ' "$RUN/out" || fail "$setting: message"
done
[ "$(cat "$RUN/a file")" = keep ] || fail "the file in the way was changed"
echo "folders: package, installed, XDG and refusals all as expected"
