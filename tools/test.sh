#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice: once
# optimised, once under AddressSanitizer and UndefinedBehaviorSanitizer, both
# with compiler warnings as errors. Between the two, the handheld's
# architecture: kestrel-engine cross-built for armhf, its perft 5 and bench 4
# checked under qemu (the compiler cache keeps the rebuild short); and the
# search and command tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh build -DKESTREL_WERROR=ON
(cd build && ctest --output-on-failure -j"$(nproc)")
tools/cross.sh armhf --engine-only
tools/tsan.sh
tools/build.sh build-sanitize -DKESTREL_SANITIZE=ON -DKESTREL_WERROR=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd build-sanitize && ctest --output-on-failure -j"$(nproc)")
