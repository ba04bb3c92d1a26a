#!/bin/sh
# Builds the libFuzzer targets (clang-14 and libclang-rt-14-dev from Debian)
# into tools/fuzz/out. Run one at a time, with absolute paths (the targets
# work in a scratch folder), e.g.
#   mkdir -p tools/fuzz/out/corpus-pgn
#   nice tools/fuzz/out/fuzz_pgn -max_total_time=600 "$PWD/tools/fuzz/out/corpus-pgn" "$PWD/tests/records/data"
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$here/out"
mkdir -p "$out/obj"
# The version as project() in CMakeLists.txt declares it.
version=$(sed -n 's/^project(Kestrel VERSION \([^ ]*\).*/\1/p' "$root/CMakeLists.txt")
flags="-std=c++20 -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -I$root -DKESTREL_VERSION=\"$version\""
objects=""
for src in "$root"/position/*.cpp "$root"/search/*.cpp "$root"/records/*.cpp "$root"/commands/*.cpp; do
    case "$src" in *_main.cpp) continue ;; esac
    obj="$out/obj/$(basename "$(dirname "$src")")_$(basename "$src" .cpp).o"
    if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ]; then
        clang++-14 $flags -fsanitize=fuzzer-no-link -c "$src" -o "$obj"
    fi
    objects="$objects $obj"
done
for target in fuzz_pgn fuzz_epd fuzz_book; do
    clang++-14 $flags -fsanitize=fuzzer "$here/$target.cpp" $objects -o "$out/$target"
done
echo "built: $(ls "$out" | grep fuzz_ | tr '\n' ' ')"
