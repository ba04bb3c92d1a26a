#!/usr/bin/env bash
# The portable build against one tuned for this processor, side by side in
# one run: the default Release build (the one packages get: the hot code in
# every x86-64 level, the best one chosen at start-up) and a
# -DKESTREL_NATIVE=ON build of the same checkout, both made here into
# build-speed-portable/ and build-speed-native/ (engine alone, no tests; the
# compiler cache keeps a rerun short). `kestrel-engine bench DEPTH` of each
# in turn, ROUNDS rounds, the order swapped every round, so that a change in
# the machine's load falls on both alike. With -l the portable build is also
# run forced to each lower level (KESTREL_CPU=baseline, v2).
#
#   tools/measure/native_speed.sh [-r ROUNDS] [-d DEPTH] [-l]
#
# Prints the load, every round (bench's nodes per second and, in brackets,
# nodes per second of the process's processor time), then for both figures
# the median of each build, against the tuned one's, and the median of the
# round-by-round ratios; fails when the builds' node counts differ.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=5
depth=
levels=0
while getopts "r:d:l" opt; do
    case "$opt" in
        r) rounds="$OPTARG" ;;
        d) depth="$OPTARG" ;;
        l) levels=1 ;;
        *) sed -n '12,17p' "$0"; exit 2 ;;
    esac
done
build() {
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Release -DKESTREL_ENGINE_ONLY=ON -DKESTREL_TESTS=OFF \
        "${@:2}" >/dev/null
    cmake --build "$1" --target kestrel-engine -j"$(nproc)" >/dev/null
}
build build-speed-portable -DKESTREL_NATIVE=OFF
build build-speed-native -DKESTREL_NATIVE=ON
echo "commit $(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo ' (with changes)');" \
    "bench ${depth:-default depth}, $rounds rounds; load: $(cut -d' ' -f1-3 /proc/loadavg)"

# name, environment, program
runs=("portable" "" build-speed-portable/kestrel-engine
    "native" "" build-speed-native/kestrel-engine)
if ((levels)); then
    runs+=("baseline" "KESTREL_CPU=baseline" build-speed-portable/kestrel-engine
        "v2" "KESTREL_CPU=v2" build-speed-portable/kestrel-engine)
fi
count=$((${#runs[@]} / 3))
table=$(mktemp)
trap 'rm -f "$table"' EXIT
for ((round = 1; round <= rounds; round++)); do
    line="round $round:"
    for ((k = 0; k < count; k++)); do
        # Every other round runs the builds in the opposite order.
        i=$k
        ((round % 2)) || i=$((count - 1 - k))
        name=${runs[3 * i]}
        # The processor time too: on a busy machine the wall clock counts the
        # time other programs had the processor, the processor time does not.
        out=$( { TIMEFORMAT='cpu %U %S'; time env ${runs[3 * i + 1]} "${runs[3 * i + 2]}" bench $depth; } 2>&1)
        nodes=$(sed -n 's/^Total nodes: //p' <<<"$out")
        nps=$(sed -n 's/^Nodes per second: //p' <<<"$out")
        cpu=$(awk -v n="$nodes" '$1 == "cpu" { printf "%.0f", n / ($2 + $3) }' <<<"$out")
        level=$(sed -n 's/^Bench: .*, \([^,]*\) instructions$/\1/p' <<<"$out")
        line+=$(printf '  %s (%s) %s [%s]' "$name" "$level" "$nps" "$cpu")
        echo "$round $name $nodes $nps $cpu" >>"$table"
    done
    echo "$line"
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$(cut -d' ' -f3 "$table" | sort -u | wc -l)" -ne 1 ]; then
    echo "native_speed: the builds' node counts differ:" >&2
    cat "$table" >&2
    exit 1
fi
echo "nodes: $(head -1 "$table" | cut -d' ' -f3) in every run"
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# column 4: bench's nodes per second; column 5: nodes per processor second
summary() {
    local column=$1 unit=$2 native m ratio name
    native=$(awk -v c="$column" '$2 == "native" { print $c }' "$table" | median)
    for ((k = 0; k < count; k++)); do
        name=${runs[3 * k]}
        m=$(awk -v n="$name" -v c="$column" '$2 == n { print $c }' "$table" | median)
        ratio=$(awk -v n="$name" -v c="$column" '$2 == n { a[$1] = $c } $2 == "native" { b[$1] = $c }
            END { for (r in a) print a[r] / b[r] }' "$table" | median)
        printf '%-9s median %9.0f %s, %+.1f%% against native (round by round: %+.1f%%)\n' \
            "$name" "$m" "$unit" "$(awk -v a="$m" -v b="$native" 'BEGIN { print (a / b - 1) * 100 }')" \
            "$(awk -v r="$ratio" 'BEGIN { print (r - 1) * 100 }')"
    done
}
echo "bench's nodes per second (wall clock):"
summary 4 "nodes/s"
echo "[nodes per second of processor time]:"
summary 5 "nodes/cpu-s"
