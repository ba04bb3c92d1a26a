#!/bin/bash
# Measures the processor time an idle kestrel window uses: starts kestrel
# under Xvfb in a throw-away run folder, lets the splash pass, then reads the
# process's user + system time (/proc/PID/stat) over SECONDS seconds of no
# input and prints it as a percentage of one core.
#   tools/idle_cpu.sh path/to/kestrel [SECONDS]   (default 10)
set -eu
KESTREL=$(realpath "$1")
SECONDS_IDLE=${2:-10}
CONVERT=/usr/bin/convert
RUN=$(mktemp -d /tmp/kestrel_idle_XXXXXX)
trap 'rm -rf "$RUN"' EXIT
cd "$RUN"
mkdir -p skins/default
for p in b k n p q r; do
    for c in l d; do "$CONVERT" -size 29x29 xc:none -fill gray -draw 'circle 14,14 14,3' \
        "skins/default/${p}${c}l29.png"; done
done
cat > measure.sh <<'INNER'
#!/bin/bash
set -eu
"$KESTREL" --scale 2 >/dev/null 2>&1 &
PID=$!
sleep 6    # the splash ends after at most 5 s
ticks() { awk '{print $14 + $15}' /proc/$PID/stat; }
HZ=$(getconf CLK_TCK)
t0=$(ticks); sleep "$SECONDS_IDLE"; t1=$(ticks)
kill $PID
awk -v d=$((t1 - t0)) -v hz="$HZ" -v s="$SECONDS_IDLE" \
    'BEGIN { printf "idle kestrel: %.2f %% of one core over %d s (%d clock ticks)\n", 100 * d / hz / s, s, d }'
INNER
chmod +x measure.sh
export KESTREL SECONDS_IDLE
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ./measure.sh
