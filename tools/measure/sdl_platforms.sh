#!/bin/bash
# The two platforms side by side in one run: the SDL2 and the SDL 1.2 build
# of kestrel, each on the same Xvfb screen size, take turns.
#   tools/measure/sdl_platforms.sh SDL2_KESTREL SDL1_KESTREL [SECONDS] [ROUNDS]
# First the time to the first frame (tools/measure/first_frame.py, 4 x ROUNDS
# starts of each, alternating), then ROUNDS times in turn the idle processor
# time on every screen and the peak memory (tools/measure/idle_cpu.sh,
# SECONDS of idle per screen; default 5 and 2). The SDL 1.2 build is the
# lean one tools/test.sh makes (build-sdl1/kestrel).
set -eu
[ $# -ge 2 ] || { echo "usage: $0 SDL2_KESTREL SDL1_KESTREL [SECONDS] [ROUNDS]" >&2; exit 2; }
HERE=$(dirname "$0")
SDL2=$(realpath "$1")
SDL1=$(realpath "$2")
SECONDS_IDLE=${3:-5}
ROUNDS=${4:-2}
export SDL_AUDIODRIVER=dummy
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
    python3 "$HERE/first_frame.py" -r $((4 * ROUNDS)) sdl2="$SDL2" sdl1="$SDL1"
for round in $(seq "$ROUNDS"); do
    echo "round $round"
    IDLE_LABEL=sdl2 "$HERE/idle_cpu.sh" "$SDL2" "$SECONDS_IDLE"
    IDLE_LABEL=sdl1 "$HERE/idle_cpu.sh" "$SDL1" "$SECONDS_IDLE"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
