#!/usr/bin/env bash
# Rewrites every C++ source and header of the tree in the repository's
# .clang-format style: the files tools/check_format.sh checks.
#   tools/format.sh [ROOT]   (default: the repository)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
tool=${CLANG_FORMAT:-clang-format}
command -v "$tool" >/dev/null || { echo "format: $tool is not installed" >&2; exit 2; }
. "$(dirname "$0")/format_files.sh"
cd "$root"
mapfile -t files < <(format_files)
"$tool" -i "${files[@]}"
echo "format: ${#files[@]} files"
