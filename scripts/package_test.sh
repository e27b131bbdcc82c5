#!/usr/bin/env bash
# Checks what a user of the library gets: installs an already built configuration (default
# build/Release) into a temporary prefix, builds and runs examples/consumer against it through
# find_package and through pkg-config, then builds the Debian packages and checks their files.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build/Release}"
[ -f "$BUILD_DIR/CMakeCache.txt" ] || { echo "package_test: $BUILD_DIR is not configured" >&2; exit 1; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
PREFIX="$WORK/prefix"
FROM=docs/controls.png
TO=docs/editor.png
EFFECT="[ FADE ] - SmoothDiagonal"

echo "--- install into $PREFIX"
cmake --install "$BUILD_DIR" --prefix "$PREFIX" > "$WORK/install.log"
for f in lib/liblumivex.a include/lumivex/raster/lx_bitmap.h include/lumivex/startup/lx_startup.h \
         lib/cmake/Lumivex/LumivexConfig.cmake lib/cmake/Lumivex/LumivexConfigVersion.cmake \
         lib/pkgconfig/lumivex.pc bin/lumivex-render bin/lumivex-fadedemo; do
  [ -e "$PREFIX/$f" ] || { echo "package_test: $f is not installed" >&2; exit 1; }
done
version="$("$PREFIX/bin/lumivex-render" --version)"
project_version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")"
[ "$version" = "lumivex-render $project_version" ] ||
  { echo "package_test: --version printed \"$version\", expected $project_version" >&2; exit 1; }

# A frame of the right size in a PNG file.
check_frame() {
  local png="$1"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
    { echo "package_test: $png is not a PNG file" >&2; exit 1; }
  local size
  size="$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')"
  [ "$size" = " 0 0 2 128 0 0 1 164" ] ||  # 640 x 420, the size of $FROM
    { echo "package_test: $png has the wrong size ($size)" >&2; exit 1; }
}

echo "--- consumer through find_package"
cmake -S examples/consumer -B "$WORK/consumer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$PREFIX" > "$WORK/consumer-configure.log"
cmake --build "$WORK/consumer" > "$WORK/consumer-build.log"
"$WORK/consumer/lumivex-consumer" "$FROM" "$TO" "$WORK/cmake-frame.png" "$EFFECT"
check_frame "$WORK/cmake-frame.png"

echo "--- consumer through pkg-config"
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
[ "$(pkg-config --modversion lumivex)" = "$project_version" ]
# shellcheck disable=SC2046
c++ -std=c++20 -O1 -o "$WORK/pc-consumer" examples/consumer/main.cpp \
  $(pkg-config --cflags lumivex) $(pkg-config --static --libs lumivex)
"$WORK/pc-consumer" "$FROM" "$TO" "$WORK/pc-frame.png" "$EFFECT"
check_frame "$WORK/pc-frame.png"
cmp "$WORK/cmake-frame.png" "$WORK/pc-frame.png"

echo "--- Debian packages"
(cd "$BUILD_DIR" && cpack -G DEB -B "$WORK/debs" > "$WORK/cpack.log") ||
  { cat "$WORK/cpack.log" >&2; exit 1; }
dev_deb="$(ls "$WORK"/debs/lumivex-dev_*.deb)"
tools_deb="$(ls "$WORK"/debs/lumivex-tools_*.deb)"
dpkg-deb -c "$dev_deb" | awk '{print $6}' > "$WORK/dev.files"
dpkg-deb -c "$tools_deb" | awk '{print $6}' > "$WORK/tools.files"
expect() {  # expect LIST PATTERN...: each pattern matches a line of LIST
  local list="$1"; shift
  for p in "$@"; do
    grep -qx -- "$p" "$list" || { echo "package_test: nothing like $p in $(basename "$list")" >&2; exit 1; }
  done
}
expect "$WORK/dev.files" './usr/lib/liblumivex.a' './usr/include/lumivex/raster/lx_bitmap.h' \
  './usr/include/lumivex/platform/core/object.h' './usr/lib/cmake/Lumivex/LumivexConfig.cmake' \
  './usr/lib/cmake/Lumivex/LumivexConfigVersion.cmake' './usr/lib/cmake/Lumivex/LumivexTargets.cmake' \
  './usr/lib/pkgconfig/lumivex.pc'
expect "$WORK/tools.files" './usr/bin/lumivex-render' './usr/bin/lumivex-fadedemo' './usr/bin/lumivex-splashdemo'
if grep -q '^\./usr/bin/' "$WORK/dev.files"; then echo "package_test: programs in lumivex-dev" >&2; exit 1; fi
if grep -vq -e '^\./usr/bin/' -e '^\./usr/$' -e '^\./$' -e '^\./usr/share/' "$WORK/tools.files"; then
  echo "package_test: lumivex-tools holds more than programs:" >&2
  grep -v -e '^\./usr/bin/' -e '^\./usr/$' -e '^\./$' -e '^\./usr/share/' "$WORK/tools.files" >&2
  exit 1
fi
dpkg-deb -f "$dev_deb" Depends | grep -q 'libpng-dev'
# The package's files where dpkg would put them, below a stand-in root: find_package must
# find the package config in its place below usr/.
dpkg-deb -x "$dev_deb" "$WORK/root"
cmake -S examples/consumer -B "$WORK/deb-consumer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$WORK/root/usr" > "$WORK/deb-consumer-configure.log"
grep -q "$WORK/root/usr/lib/cmake/Lumivex" "$WORK/deb-consumer/CMakeCache.txt"
cmake --build "$WORK/deb-consumer" > "$WORK/deb-consumer-build.log"
"$WORK/deb-consumer/lumivex-consumer" "$FROM" "$TO" "$WORK/deb-frame.png" "$EFFECT"
cmp "$WORK/cmake-frame.png" "$WORK/deb-frame.png"
dpkg-deb -f "$tools_deb" Depends | grep -q 'libc6'
echo "package test passed: $(basename "$dev_deb") $(basename "$tools_deb")"
