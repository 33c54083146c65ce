#!/usr/bin/env bash
# Cross-builds ミルトア and its tests for x86_64 Windows into build-windows/
# (or the folder given): Qt Base from scripts/windows_qt.sh (built once into
# its cache), Debian's MinGW-w64, Qt's host tools from Debian's Qt, the Linux
# platform backends off (WASAPI, Windows's own, on). The tests run under
# wine through scripts/wine_run.sh:
#   scripts/build_windows.sh [BUILD_DIR] [CMAKE_ARGUMENT...]
#   (cd build-windows && ctest -L "rules|ui" -j4)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build-windows}"
shift || true

QT="$("$ROOT/scripts/windows_qt.sh" | tail -n1)"
# Qt's own Japanese texts (message boxes, the printer setup), which the
# program takes from Qt's translations folder; Debian's are platform
# independent.
mkdir -p "$QT/translations"
cp -u /usr/share/qt6/translations/qtbase_ja.qm "$QT/translations/"
CXX=x86_64-w64-mingw32-g++-posix
# The MinGW runtime DLLs the programs need beside Qt's.
RUNTIME_DIRS=("$(dirname "$($CXX -print-file-name=libstdc++-6.dll)")"
  "$(dirname "$($CXX -print-file-name=libwinpthread-1.dll)")")
EMULATOR="$ROOT/scripts/wine_run.sh;--prefix=$BUILD/wine;--path=$QT/bin"
for dir in "${RUNTIME_DIRS[@]}"; do
  EMULATOR="$EMULATOR;--path=$dir"
done
# CTest's test programs: a start that wine itself failed is made again.
EMULATOR="$EMULATOR;--retry-silent-start"

start=$(date +%s)
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$QT" -DCMAKE_FIND_ROOT_PATH="$QT" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$EMULATOR" -DPython3_EXECUTABLE=/usr/bin/python3 \
  -DMILTOA_WITH_XCB=OFF -DMILTOA_WITH_WAYLAND=OFF -DMILTOA_WITH_PULSE=OFF -DMILTOA_WITH_SDL=OFF \
  -DBUILD_TESTING=ON "$@" >/dev/null
cmake --build "$BUILD" --parallel "$(nproc)"
elapsed=$(($(date +%s) - start))
echo "Windows build in $BUILD: $((elapsed / 60)) min $((elapsed % 60)) s"
