#!/usr/bin/env bash
# Time to depth and nodes per second of the search on 1, 2 and (where the
# machine has four processors) 4 threads, side by side in one run: the bench
# positions searched to a fixed depth, each thread count in turn, ROUNDS
# times, so that a change in the machine's load falls on all of them alike.
# The threads share a transposition table of MEGABYTES (default 64, as an
# interface would give; the bench's own table is too small to share much).
#
#   tools/measure/smp_bench.sh [-d DEPTH] [-r ROUNDS] [-t "1 2 4"] [-m MEGABYTES] [-e ENGINE]
#
# Prints every run, then per thread count the median time, the speed-up over
# one thread and the median nodes per second.
set -euo pipefail
cd "$(dirname "$0")/../.."
depth=8
rounds=3
megabytes=64
engine=build/kestrel-engine
if [ "$(nproc)" -ge 4 ]; then threads="1 2 4"; else threads="1 2"; fi
while getopts "d:r:t:m:e:" opt; do
    case "$opt" in
        d) depth="$OPTARG" ;;
        r) rounds="$OPTARG" ;;
        t) threads="$OPTARG" ;;
        m) megabytes="$OPTARG" ;;
        e) engine="$OPTARG" ;;
        *) sed -n '2,12p' "$0"; exit 2 ;;
    esac
done
[ -x "$engine" ] || { echo "no engine at $engine: build first" >&2; exit 2; }
echo "depth $depth, $rounds rounds, threads: $threads, table $megabytes MB, $(nproc) processors"
runs=$(mktemp)
trap 'rm -f "$runs"' EXIT
for ((round = 1; round <= rounds; round++)); do
    for t in $threads; do
        out=$("$engine" bench "$depth" "$t" "$megabytes")
        seconds=$(sed -n 's/^Time: \([0-9.]*\) s$/\1/p' <<<"$out")
        nodes=$(sed -n 's/^Total nodes: //p' <<<"$out")
        nps=$(sed -n 's/^Nodes per second: //p' <<<"$out")
        printf "round %d  %2d thread(s)  %8.2f s  %12d nodes  %10d nodes/s\n" \
            "$round" "$t" "$seconds" "$nodes" "$nps"
        echo "$t $seconds $nps" >>"$runs"
    done
done
# Medians per thread count; the speed-up is one thread's median time over this one's.
sort -n -k1,1 -k2,2 "$runs" | awk -v rounds="$rounds" '
    { t[NR] = $1; s[$1, ++n[$1]] = $2; nps[$1, n[$1]] = $3; if (!($1 in seen)) { seen[$1]; order[++k] = $1 } }
    END {
        for (i = 1; i <= k; i++) {
            c = order[i]; m = int((n[c] + 1) / 2)
            # nodes per second sorted on their own for the median
            cnt = 0; for (j = 1; j <= n[c]; j++) v[++cnt] = nps[c, j]
            for (a = 1; a <= cnt; a++) for (b = a + 1; b <= cnt; b++) if (v[b] < v[a]) { x = v[a]; v[a] = v[b]; v[b] = x }
            time[c] = s[c, m]; rate[c] = v[m]
        }
        for (i = 1; i <= k; i++) {
            c = order[i]
            printf "%2d thread(s): median %.2f s to depth, speed-up %.2fx, %d nodes/s (%.2fx)\n",
                c, time[c], time[order[1]] / time[c], rate[c], rate[c] / rate[order[1]]
        }
    }'
