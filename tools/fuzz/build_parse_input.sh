#!/bin/sh
# Builds the parse_input fuzzer with clang-14 (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/. Needs the Debian packages
# clang-14 and libclang-rt-14-dev.
#   tools/fuzz/build_parse_input.sh && tools/fuzz/run_parse_input.sh SECONDS
set -e
cd "$(dirname "$0")/../.."
mkdir -p build-fuzz/obj build-fuzz/corpus
# The version as project() in CMakeLists.txt declares it (the build passes it
# to records/version.cpp the same way).
version=$(sed -n 's/^project(Kestrel VERSION \([^ ]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "build_parse_input: no version in CMakeLists.txt" >&2; exit 1; }
flags="-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -I."
flags="$flags -DKESTREL_VERSION=\"$version\""
objects=""
for src in position/*.cpp search/*.cpp records/*.cpp commands/*.cpp; do
    case "$src" in *_main.cpp) continue ;; esac
    obj="build-fuzz/obj/$(echo "$src" | tr / _).o"
    if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ]; then
        clang++-14 $flags -c "$src" -o "$obj"
    fi
    objects="$objects $obj"
done
clang++-14 $flags -fsanitize=fuzzer tools/fuzz/fuzz_parse_input.cpp $objects \
    -o build-fuzz/fuzz_parse_input
echo "built build-fuzz/fuzz_parse_input"
