#!/usr/bin/env bash
# Installs the Debian packages that building and testing need (only the missing ones),
# then configures and builds the given configuration (default Release) into build/<config>.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libpng-dev zlib1g-dev libjpeg62-turbo-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2
  libx11-dev libxext-dev xvfb xdotool xdg-utils xclip
  ccache clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xcompmgr openbox x11-utils
  doxygen
  libwebp-dev webp
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi

CONFIG="${1:-Release}"
BUILD_DIR="build/${CONFIG}"
# Warnings fail the Release build; the sanitizer build reports them without failing.
WERROR=OFF
[ "$CONFIG" = "Release" ] && WERROR=ON
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$CONFIG" -DLX_WERROR="$WERROR"
cmake --build "$BUILD_DIR" -j "$(nproc)"
