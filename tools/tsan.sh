#!/usr/bin/env bash
# The search's threads under ThreadSanitizer: builds the engine and the
# search and command test programs with -DKESTREL_TSAN=ON in build-tsan/ and
# runs them (the command tests start the engine program, itself built with
# ThreadSanitizer). Any report fails the run. Usage: tools/tsan.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Release -DKESTREL_TSAN=ON -DKESTREL_ENGINE_ONLY=ON \
    -DKESTREL_WERROR=ON >/dev/null
cmake --build build-tsan -j"$(nproc)" --target kestrel-engine test_search test_commands
# halt_on_error: the first report ends the program, so ctest sees a failure;
# second_deadlock_stack for readable lock reports.
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
cd build-tsan
ctest --output-on-failure -j"$(nproc)" -R '^(Play|Limits|Threads|Transposition|Uci|EngineSession|Xboard)'
