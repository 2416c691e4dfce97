#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with.
# Idempotent: does nothing when every package is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  clang libclang-rt-14-dev clang-format clang-tidy python3
  libsdl2-dev libimgui-dev libspdlog-dev libfmt-dev libtomlplusplus-dev
  zlib1g-dev libpng-dev libjpeg-dev libsodium-dev libsqlite3-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libglx-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  7zip xvfb libgl1-mesa-dri xauth x11-apps imagemagick libxcb1-dev openbox xdotool
  iproute2 nftables
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
