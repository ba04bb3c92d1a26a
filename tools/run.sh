#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kestrel's main program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh build
exec build/kestrel-engine "$@"
