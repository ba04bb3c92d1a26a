#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice: once
# optimised, once under AddressSanitizer and UndefinedBehaviorSanitizer, both
# with compiler warnings as errors, both on the SDL2 platform. The SDL 1.2
# platform is built too, lean (the game and the platform tests alone, into
# build-sdl1/), and its platform tests and window test run. Then the handheld's
# architecture: kestrel-engine cross-built for armhf, its perft 5 and bench 4
# checked under qemu (the compiler cache keeps the rebuild short); and the
# search and command tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh build -DKESTREL_WERROR=ON
(cd build && ctest --output-on-failure -j"$(nproc)")
cmake -S . -B build-sdl1 -DCMAKE_BUILD_TYPE=Release -DKESTREL_WERROR=ON -DKESTREL_PLATFORM=sdl1 >/dev/null
cmake --build build-sdl1 -j"$(nproc)" --target kestrel test_platform
(cd build-sdl1 && SDL_AUDIODRIVER=dummy ./test_platform --gtest_brief=1)
tests/frontend/window_test.sh build-sdl1/kestrel
tools/cross.sh armhf --engine-only
tools/tsan.sh
tools/build.sh build-sanitize -DKESTREL_SANITIZE=ON -DKESTREL_WERROR=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd build-sanitize && ctest --output-on-failure -j"$(nproc)")
