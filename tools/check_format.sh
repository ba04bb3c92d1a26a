#!/usr/bin/env bash
# Fails when a C++ source or header of the tree differs from what the
# repository's .clang-format makes of it, naming each file and line.
#   tools/check_format.sh [ROOT]   (default: the repository)
# CLANG_FORMAT names the program (default: clang-format).
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
tool=${CLANG_FORMAT:-clang-format}
command -v "$tool" >/dev/null || { echo "check_format: $tool is not installed" >&2; exit 2; }
. "$(dirname "$0")/format_files.sh"
cd "$root"
mapfile -t files < <(format_files)
((${#files[@]})) || { echo "check_format: no sources under $root" >&2; exit 2; }
"$tool" --dry-run -Werror "${files[@]}"
echo "check_format: ${#files[@]} files follow .clang-format"
