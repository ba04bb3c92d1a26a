#!/bin/sh
# Runs the parse_input fuzzer for SECONDS (default 600). The target changes
# into a scratch directory of its own, so every path given to libFuzzer here
# is absolute. New inputs go to build-fuzz/corpus, crashes to build-fuzz/.
set -e
cd "$(dirname "$0")/../.."
root=$(pwd)
seconds=${1:-600}
[ -x build-fuzz/fuzz_parse_input ] || tools/fuzz/build_parse_input.sh
mkdir -p build-fuzz/corpus
exec build-fuzz/fuzz_parse_input -max_total_time="$seconds" -rss_limit_mb=2048 \
    -artifact_prefix="$root/build-fuzz/" "$root/build-fuzz/corpus" "$root/tools/fuzz/corpus/parse_input"
