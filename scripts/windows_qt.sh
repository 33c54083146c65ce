#!/usr/bin/env bash
# Prepares the Windows cross build: installs Debian's MinGW-w64 toolchain,
# wine and NSIS when missing, then builds Qt Base for x86_64 Windows from
# Debian's own source into a cache outside the checkout, once:
#   ${MILTOA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/miltoa}/qt6-base-<version>-mingw-<hash>/
# The folder is named after the source version and a hash of the configure
# line, and holds a file .complete once it is whole; then this does nothing.
# Prints the folder on its last line of output.
#   scripts/windows_qt.sh
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CACHE="${MILTOA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/miltoa}"
TOOLCHAIN="$ROOT/cmake/mingw-w64-x86_64.cmake"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  wine64 wine nsis fonts-wine fonts-liberation dpkg-dev ninja-build cmake
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools)
missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

# Qt's source comes from Debian's archive: a deb-src entry of our own for
# bookworm main, beside the system's entries.
SOURCES=/etc/apt/sources.list.d/miltoa-src.sources
updated=0
if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    $SUDO tee "$SOURCES" >/dev/null
  $SUDO apt-get update -qq
  updated=1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  [ "$updated" = 1 ] || $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The configure line; its hash names the cache folder, so a change builds anew.
CONFIGURE=(
  -DCMAKE_BUILD_TYPE=Release
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_pkg_config=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DINPUT_opengl=no
  -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF -DFEATURE_androiddeployqt=OFF
  -DFEATURE_openssl=OFF -DFEATURE_icu=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
  -DFEATURE_system_textmarkdownreader=OFF
)
HASH="$(printf '%s\n' "${CONFIGURE[@]}" | sha256sum | cut -c1-8)"
# The version apt would fetch, from the name of its .dsc file.
DSC="$(apt-get source --print-uris -qq qt6-base | awk '{print $2}' | grep '\.dsc$')"
VERSION="${DSC#qt6-base_}"
VERSION="${VERSION%.dsc}"
PREFIX="$CACHE/qt6-base-$VERSION-mingw-$HASH"

if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

start=$(date +%s)
WORK="$CACHE/work/qt6-base-$VERSION"
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK"
(cd "$WORK" && apt-get source -qq qt6-base >/dev/null 2>&1)
SRC="$(find "$WORK" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)"
cmake -S "$SRC" -B "$WORK/build" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  "${CONFIGURE[@]}" >"$WORK/configure.log"
cmake --build "$WORK/build" -j "$(nproc)" >"$WORK/build.log"
cmake --install "$WORK/build" >"$WORK/install.log"
printf '%s\n' "${CONFIGURE[@]}" >"$PREFIX/configure-line.txt"
touch "$PREFIX/.complete"
rm -rf "$WORK"
rmdir "$CACHE/work" 2>/dev/null || true
elapsed=$(($(date +%s) - start))
echo "Qt Base for Windows built in $((elapsed / 60)) min $((elapsed % 60)) s: $(du -sh "$PREFIX" | cut -f1)" >&2
echo "$PREFIX"
