#!/usr/bin/env bash
# Makes the handheld package kestrel-ARCH.tar.gz in the repository's top
# folder: one folder, kestrel/, holding the game twice (kestrel on SDL 1.2 for
# old firmware, kestrel-sdl2 on SDL2 for current firmware), the engine, the
# assets, book.dat and kestrel.sh, the start script, which picks the build
# and runs the game from that folder wherever it was unpacked and from
# whatever folder it is started.
#   tools/package.sh armhf|arm64   (the cross builds build-ARCH and
#                                   build-ARCH-sdl2, made first when missing)
#   tools/package.sh amd64         (this machine's builds build/ (SDL2) and
#                                   build-sdl1/, to try it)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
arch=${1:-}
case $arch in
  armhf) strip=arm-linux-gnueabihf-strip build=$root/build-armhf build2=$root/build-armhf-sdl2 ;;
  arm64) strip=aarch64-linux-gnu-strip build=$root/build-arm64 build2=$root/build-arm64-sdl2 ;;
  amd64) strip=strip build=$root/build-sdl1 build2=$root/build ;;
  *) echo "usage: tools/package.sh armhf|arm64|amd64" >&2; exit 2 ;;
esac
# The platform a build was configured for.
platform_of() { sed -n 's/^KESTREL_PLATFORM:STRING=//p' "$1/CMakeCache.txt" 2>/dev/null; }
if [[ $arch == amd64 ]]; then
  if [[ ! -x $build2/kestrel || ! -x $build2/kestrel-engine ]]; then
    tools/install-deps.sh
    tools/build.sh build
  fi
  if [[ ! -x $build/kestrel ]]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTREL_PLATFORM=sdl1 -DKESTREL_TESTS=OFF >/dev/null
    cmake --build "$build" -j"$(nproc)" --target kestrel
  fi
else
  if [[ ! -x $build/kestrel || ! -x $build/kestrel-engine ]]; then
    tools/cross.sh "$arch" --build-only
  fi
  if [[ ! -x $build2/kestrel ]]; then
    tools/cross.sh "$arch" --sdl2 --build-only
  fi
fi
for pair in "$build sdl1" "$build2 sdl2"; do
  set -- $pair
  if [[ $(platform_of "$1") != "$2" ]]; then
    echo "package.sh: $1 is not a build on $2 (KESTREL_PLATFORM=$(platform_of "$1"))" >&2
    exit 1
  fi
done

# A build tuned for the building machine's processor would stop with an
# illegal instruction on an older one.
if grep -q '^KESTREL_NATIVE:BOOL=ON' "$build/CMakeCache.txt" "$build2/CMakeCache.txt" 2>/dev/null; then
  echo "package.sh: $build or $build2 is tuned for this processor (KESTREL_NATIVE=ON);" \
    "reconfigure it with -DKESTREL_NATIVE=OFF to package it" >&2
  exit 1
fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir=$stage/kestrel
mkdir -p "$dir"
cp -r skins graphics help.txt book.dat "$dir/"
cp desktop/kestrel.png "$dir/"
"$strip" -o "$dir/kestrel" "$build/kestrel"
"$strip" -o "$dir/kestrel-sdl2" "$build2/kestrel"
# The engine needs no SDL: either build's will do.
engine=$build/kestrel-engine
[[ -x $engine ]] || engine=$build2/kestrel-engine
"$strip" -o "$dir/kestrel-engine" "$engine"
cp tools/kestrel.sh "$dir/kestrel.sh"
chmod 755 "$dir/kestrel.sh" "$dir/kestrel" "$dir/kestrel-sdl2" "$dir/kestrel-engine"
out=$root/kestrel-$arch.tar.gz
tar -C "$stage" --owner=0 --group=0 -czf "$out.tmp" kestrel
mv "$out.tmp" "$out"
echo "kestrel-$arch.tar.gz: $(du -k "$out" | cut -f1) KiB"
tar -tzvf "$out" | awk '{ print $3, $6 }' | grep -v '/$' | grep -v '/skins/\|/graphics/'
