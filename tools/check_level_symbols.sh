#!/usr/bin/env bash
# Checks that the extra instruction-level copies of the hot code keep every
# function they compile inside their own namespace (level_v2::, level_v3::).
# A function compiled there under another name (an inline helper of a header
# outside the namespace, a library template) is a weak symbol the linker
# keeps one copy of for the whole program, possibly the x86-64-v3 one, which
# the baseline code would then call on a processor without those
# instructions.
#   tools/check_level_symbols.sh NM OBJECT_LIST_FILE
# OBJECT_LIST_FILE names one object file a line (the build writes it).
set -euo pipefail
nm=$1
list=$2
found=0
count=0
while IFS= read -r object; do
    [ -n "$object" ] || continue
    # Defined functions, global or weak (T, W, i), by their readable names.
    while read -r _ kind name; do
        case $name in
            level_*::*) ;;
            *) echo "$object: $kind $name: outside the level's namespace"; found=1 ;;
        esac
    done < <("$nm" -C --defined-only "$object" | awk '$2 ~ /^[TWi]$/' | sed 's/^[0-9a-f]* //' \
        | awk '{ kind = $1; $1 = ""; sub(/^ /, ""); print "x", kind, $0 }')
    count=$((count + 1))
done <"$list"
if ((found)); then
    echo "check_level_symbols: put these functions in KESTREL_LEVEL_NAMESPACE" \
        "(position/level_namespace.h)" >&2
    exit 1
fi
echo "check_level_symbols: $count objects, every function in its level's namespace"
