#!/bin/sh
# Starts Kestrel in its own folder, where it reads its pictures and keeps its
# settings (kestrel.cfg), saved games (save/) and screenshots (scr/).
#
# The handheld package holds two builds of the game: kestrel on SDL 1.2, for
# old firmware, and kestrel-sdl2 on SDL2, for current firmware. The SDL2
# build starts wherever it is in the folder, except on the old handheld (its
# menu program in /usr/gp2x); without a desktop (no DISPLAY nor
# WAYLAND_DISPLAY) it takes the whole screen through the kernel's display
# driver. A system without SDL2 cannot load it (status 127): the SDL 1.2
# build starts instead. KESTREL_SDL=1 or 2 picks one.
here=$(dirname -- "$(readlink -f -- "$0" 2>/dev/null || printf '%s' "$0")")
cd -- "$here" || { echo "kestrel.sh: cannot enter the game's folder $here" >&2; exit 1; }
sdl=${KESTREL_SDL:-}
if [ -z "$sdl" ]; then
    sdl=1
    if [ -x ./kestrel-sdl2 ] && [ ! -x /usr/gp2x/gp2xmenu ]; then sdl=2; fi
fi
if [ "$sdl" = 2 ]; then
    if [ -n "${DISPLAY:-}" ] || [ -n "${SDL_VIDEODRIVER:-}" ]; then
        ./kestrel-sdl2 "$@"
    elif [ -n "${WAYLAND_DISPLAY:-}" ]; then
        SDL_VIDEODRIVER=wayland ./kestrel-sdl2 --fullscreen "$@"
    else
        SDL_VIDEODRIVER=kmsdrm ./kestrel-sdl2 --fullscreen "$@"
    fi
    status=$?
    [ $status -eq 127 ] || exit $status
    echo "kestrel.sh: the SDL2 build did not start; starting the SDL 1.2 build" >&2
fi
exec ./kestrel "$@"
