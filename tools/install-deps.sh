#!/usr/bin/env bash
# Installs what building and testing Kestrel needs on Debian 12 (run as root).
set -euo pipefail
packages=(
  g++ cmake make pkg-config libgtest-dev python3 dpkg-dev clang-format
  libsdl2-dev libsdl2-image-dev libsdl1.2-dev libsdl-image1.2-dev libpng-dev
  xvfb xauth xdotool x11-apps imagemagick desktop-file-utils appstream
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
