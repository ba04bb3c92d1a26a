#!/usr/bin/env bash
# Builds Kestrel for the handheld's ARM processor and runs it under user-mode
# emulation:
#   tools/cross.sh armhf|arm64 [--sdl2] [--build-only | --engine-only]
# It installs what it needs (run as root on Debian 12: the cross compilers,
# qemu-user, the ARM architecture's package lists), unpacks a sysroot of
# Debian's ARM packages of SDL 1.2, SDL2, their image libraries, libpng and
# GoogleTest into build-ARCH/sysroot, builds kestrel-engine, kestrel and the
# engine's test programs into build-ARCH/, then under qemu runs the position, search,
# records, command, front-end and platform tests (those that start the engine
# as a program run it under qemu too), checks perft 5 and the bench 4
# signature, and starts and ends the game with SDL's dummy video driver.
# Every step prints its time.
#
# --sdl2 builds the game for current firmware instead, on SDL2, into
# build-ARCH-sdl2/: kestrel and the platform tests alone (the rest does not
# depend on the platform), which run under qemu, and the game started and
# ended as above.
#
# --engine-only is the lean check the test command runs: kestrel-engine
# alone (no SDL, no tests, so no sysroot: the cross compiler's own libraries
# serve qemu too) into build-ARCH-engine/, then perft 5 and bench 4 under
# qemu. The compiler cache keeps a rerun short.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

usage() { echo "usage: tools/cross.sh armhf|arm64 [--sdl2] [--build-only | --engine-only]" >&2; exit 2; }
arch=${1:-}
run=1
engine_only=0
sdl2=0
shift || true
for option in "$@"; do
  case $option in
    --build-only) run=0 ;;
    --engine-only) engine_only=1 ;;
    --sdl2) sdl2=1 ;;
    *) usage ;;
  esac
done
((!(engine_only && (sdl2 || !run)))) || usage
case $arch in
  armhf) triplet=arm-linux-gnueabihf qemu=qemu-arm ;;
  arm64) triplet=aarch64-linux-gnu qemu=qemu-aarch64 ;;
  *) usage ;;
esac
build=$root/build-$arch
sysroot=$build/sysroot
# The packages the sysroot is made of; a sysroot made of others is made anew.
sysroot_packages="libsdl1.2-dev libsdl-image1.2-dev libsdl2-dev libsdl2-image-dev libpng-dev libgtest-dev libc6-dev"
if ((sdl2)); then build=$root/build-$arch-sdl2; fi
if ((engine_only)); then
  build=$root/build-$arch-engine
  sysroot=/usr/$triplet
fi
niceness=(nice -n 10)
# Paths below the checkout are hashed relative to it, so a fresh clone in
# another folder (as CI makes) still finds its objects in the compiler cache.
export CCACHE_BASEDIR=$root

started=$(date +%s)
step_start=$started
step() {
  local now
  now=$(date +%s)
  printf '[cross %s] %s (%d s; %d s in all)\n' "$arch" "$1" $((now - step_start)) $((now - started))
  step_start=$now
}

# --- tools ------------------------------------------------------------------
need=()
for p in "crossbuild-essential-$arch" qemu-user cmake ccache; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if ((!engine_only)) && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
  dpkg --add-architecture "$arch"
  need+=(update)
fi
# The ARM package lists are needed for the sysroot even when the tools are in.
sysroot_ready() { [[ -f $sysroot/.complete && $(cat "$sysroot/.complete") == "$sysroot_packages" ]]; }
if ((!engine_only)) && ! sysroot_ready && ! apt-cache show "libsdl2-dev:$arch" >/dev/null 2>&1; then
  need+=(update)
fi
if ((${#need[@]})); then
  apt-get update
  pkgs=()
  for p in "${need[@]}"; do [[ $p == update ]] || pkgs+=("$p"); done
  if ((${#pkgs[@]})); then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${pkgs[@]}"
  fi
fi
step "tools ready"

# --- sysroot ----------------------------------------------------------------
# libsdl1.2-dev is not multi-arch, so the ARM one cannot sit beside the
# desktop's; the ARM packages are unpacked into a folder of their own instead
# (both SDL versions in one: they sit side by side as on a desktop).
# apt works out the whole dependency closure as if ARM were the only
# architecture and nothing were installed.
if ((!engine_only)) && ! sysroot_ready; then
  work=$root/build-$arch
  rm -rf "$sysroot" "$work/debs"
  mkdir -p "$sysroot" "$work/debs" "$work/apt-cache"
  : >"$work/apt-status"
  aptopts=(-o "APT::Architecture=$arch" -o "APT::Architectures::=$arch"
    -o "Dir::State::status=$work/apt-status" -o "Dir::Cache=$work/apt-cache"
    -o Debug::NoLocking=1)
  # shellcheck disable=SC2086 # the list is words
  apt-get -qq --print-uris "${aptopts[@]}" install --no-install-recommends \
    $sysroot_packages >"$work/uris.txt"
  # 'URI' name_version_arch.deb size hash -> name=version
  mapfile -t wanted < <(awk '{ split($2, f, "_"); v = f[2]; gsub(/%3a/, ":", v); print f[1] "=" v }' "$work/uris.txt")
  (cd "$work/debs" && apt-get download "${aptopts[@]}" "${wanted[@]}" >/dev/null)
  for deb in "$work"/debs/*.deb; do dpkg -x "$deb" "$sysroot"; done
  # Absolute links would point into the desktop's own folders.
  find "$sysroot" -type l -lname '/*' | while read -r link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link"
  done
  printf '%s' "$sysroot_packages" >"$sysroot/.complete"
  step "sysroot unpacked: ${#wanted[@]} packages"
fi

# --- build ------------------------------------------------------------------
if ((engine_only)); then
  configure=(-DKESTREL_ENGINE_ONLY=ON -DKESTREL_TESTS=OFF)
  targets=(kestrel-engine)
elif ((sdl2)); then
  configure=(-DKESTREL_SYSROOT="$sysroot" -DKESTREL_PLATFORM=sdl2)
  targets=(kestrel test_platform)
else
  configure=(-DKESTREL_SYSROOT="$sysroot" -DKESTREL_PLATFORM=sdl1)
  targets=(kestrel-engine kestrel test_position test_search test_records test_commands
    test_frontend test_platform)
fi
"${niceness[@]}" cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/tools/cross/toolchain.cmake" \
  -DKESTREL_CROSS_ARCH="$arch" "${configure[@]}" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
step "configured"
"${niceness[@]}" cmake --build "$build" -j2 --target "${targets[@]}"
step "built"
for t in "${targets[@]:0:2}"; do
  [[ $t == test_* ]] || file "$build/$t" | sed "s|$root/||"
done
((run)) || exit 0

# --- run under emulation ----------------------------------------------------
emu=("${niceness[@]}" "$qemu" -L "$sysroot")
failed=0
tests=(position search records commands frontend platform)
((engine_only)) && tests=()
((sdl2)) && tests=(platform)
for t in "${tests[@]}"; do
  if (cd "$build" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "${emu[@]}" "./test_$t" \
    --gtest_brief=1 >"test_$t.log" 2>&1); then
    step "test_$t passed: $(grep -a -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$build/test_$t.log" | head -1)"
  else
    tail -30 "$build/test_$t.log"
    step "test_$t FAILED (log: build-$arch/test_$t.log)"
    failed=1
  fi
done

if ((!sdl2)); then
  perft=$("${emu[@]}" "$build/kestrel-engine" perft 5 2>"$build/perft.err" | tr -d '\r')
  if grep -q '4865609' <<<"$perft"; then
    step "perft 5: 4,865,609 ($(tr '\n' ' ' <"$build/perft.err"))"
  else
    step "perft 5 WRONG: $perft"
    failed=1
  fi

  "${emu[@]}" "$build/kestrel-engine" bench 4 >"$build/bench.log" 2>&1
  if grep -Eq '(^|[^0-9,])212,?420([^0-9,]|$)' "$build/bench.log"; then
    step "bench 4: 212,420 ($(grep -i 'second' "$build/bench.log" | tail -1))"
  else
    tail -5 "$build/bench.log"
    step "bench 4 signature WRONG"
    failed=1
  fi
fi

if ((engine_only)); then
  ((failed)) && { echo "cross.sh $arch --engine-only: FAILED" >&2; exit 1; }
  echo "cross.sh $arch --engine-only: all passed in $(($(date +%s) - started)) s"
  exit 0
fi

# The game with SDL's dummy video driver: it must come up (splash, engine,
# settings, menu) and end cleanly on SIGTERM. It runs in a scratch copy of
# the game's folder, so the source tree gets no kestrel.cfg, save/ or scr/.
game=$build/game-folder
rm -rf "$game"
mkdir -p "$game"
cp -r skins graphics help.txt book.dat "$game/"
(cd "$game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  exec "$qemu" -L "$sysroot" "$build/kestrel" >"$build/game.log" 2>&1) &
pid=$!
sleep 20
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid" || true
  cat "$build/game.log"
  step "kestrel ended by itself: FAILED"
  failed=1
else
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  if ((status == 0)) && [[ -d $game/save && -d $game/scr ]]; then
    step "kestrel started, made save/ and scr/, and quit cleanly on SIGTERM"
  else
    cat "$build/game.log"
    step "kestrel quit with status $status: FAILED"
    failed=1
  fi
fi

if ((failed)); then
  echo "cross.sh $arch: FAILED" >&2
  exit 1
fi
echo "cross.sh $arch: all passed in $(($(date +%s) - started)) s"
