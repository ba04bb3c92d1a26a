#!/usr/bin/env bash
# The search's threads under ThreadSanitizer: builds the engine and the
# search and command test programs with -DKESTREL_TSAN=ON in build-tsan/ and
# runs every test of both (the command tests start the engine program, itself built with
# ThreadSanitizer). Any report fails the run. Usage: tools/tsan.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Release -DKESTREL_TSAN=ON -DKESTREL_ENGINE_ONLY=ON \
    -DKESTREL_WERROR=ON >/dev/null
cmake --build build-tsan -j"$(nproc)" --target kestrel-engine test_search test_commands
# halt_on_error: the first report ends the program with a failure (the engine
# a command test started too, which then fails that test).
export TSAN_OPTIONS=halt_on_error=1
# Some kernels randomise addresses more widely than this compiler's
# ThreadSanitizer expects; without randomisation it runs on all of them.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then norandom=(setarch "$(uname -m)" -R); fi
"${norandom[@]}" build-tsan/test_search
"${norandom[@]}" build-tsan/test_commands
