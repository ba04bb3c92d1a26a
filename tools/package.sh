#!/usr/bin/env bash
# Makes the handheld package kestrel-ARCH.tar.gz in the repository's top
# folder: one folder, kestrel/, holding the game, the engine, the assets,
# book.dat and kestrel.sh, the start script, which runs the game from that
# folder wherever it was unpacked and from whatever folder it is started.
#   tools/package.sh armhf|arm64   (the cross build, made first when missing)
#   tools/package.sh amd64         (this machine's build in build/, to try it)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
arch=${1:-}
case $arch in
  armhf) strip=arm-linux-gnueabihf-strip build=$root/build-armhf ;;
  arm64) strip=aarch64-linux-gnu-strip build=$root/build-arm64 ;;
  amd64) strip=strip build=$root/build ;;
  *) echo "usage: tools/package.sh armhf|arm64|amd64" >&2; exit 2 ;;
esac
if [[ ! -x $build/kestrel || ! -x $build/kestrel-engine ]]; then
  if [[ $arch == amd64 ]]; then
    tools/install-deps.sh
    tools/build.sh build
  else
    tools/cross.sh "$arch" --build-only
  fi
fi

# A build tuned for the building machine's processor would stop with an
# illegal instruction on an older one.
if grep -q '^KESTREL_NATIVE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "package.sh: $build is tuned for this processor (KESTREL_NATIVE=ON);" \
    "reconfigure it with -DKESTREL_NATIVE=OFF to package it" >&2
  exit 1
fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir=$stage/kestrel
mkdir -p "$dir"
cp -r skins graphics help.txt book.dat "$dir/"
cp desktop/kestrel.png "$dir/"
for program in kestrel kestrel-engine; do
  "$strip" -o "$dir/$program" "$build/$program"
done
cp tools/kestrel.sh "$dir/kestrel.sh"
chmod 755 "$dir/kestrel.sh" "$dir/kestrel" "$dir/kestrel-engine"
out=$root/kestrel-$arch.tar.gz
tar -C "$stage" --owner=0 --group=0 -czf "$out.tmp" kestrel
mv "$out.tmp" "$out"
echo "kestrel-$arch.tar.gz: $(du -k "$out" | cut -f1) KiB"
tar -tzvf "$out" | awk '{ print $3, $6 }' | grep -v '/$' | grep -v '/skins/\|/graphics/'
