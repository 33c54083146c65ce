#!/usr/bin/env bash
# Makes what a school installs on Windows from the cross build: the portable
# folder as dist/miltoa-<version>-windows-x64.zip (the program, Qt's DLLs and
# plugins, the MinGW runtime, translations, help; settings are kept beside
# the program wherever its folder can be written) and the installer
# dist/miltoa-<version>-windows-x64-setup.exe built from the same folder.
#   scripts/package_windows.sh BUILD_DIR   (a build of scripts/build_windows.sh)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "$1" && pwd)"
# Qt Base for Windows, as the build found it.
QT="$(sed -n 's/^CMAKE_PREFIX_PATH:[A-Z]*=//p' "$BUILD/CMakeCache.txt")"
VERSION="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")"
NAME="miltoa-$VERSION-windows-x64"
STAGE="$BUILD/package/miltoa"
DIST="$ROOT/dist"
STRIP=x86_64-w64-mingw32-strip

rm -rf "$BUILD/package"
mkdir -p "$STAGE/plugins/platforms" "$STAGE/plugins/styles" "$STAGE/translations" "$DIST"
cp "$BUILD/miltoa.exe" "$STAGE/"
for lib in Core Gui Widgets PrintSupport Network; do
  cp "$QT/bin/Qt6$lib.dll" "$STAGE/"
done
cp "$QT/plugins/platforms/qwindows.dll" "$STAGE/plugins/platforms/"
cp "$QT/plugins/styles/qwindowsvistastyle.dll" "$STAGE/plugins/styles/"
# The runtime of Debian's MinGW-w64 (its posix threads flavour).
for dll in libstdc++-6.dll libgcc_s_seh-1.dll; do
  cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")" "$STAGE/"
done
cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$STAGE/"
# Qt's own Japanese texts (message boxes, the printer setup); the program's
# English is compiled into it.
cp /usr/share/qt6/translations/qtbase_ja.qm "$STAGE/translations/"
cp "$ROOT/resources/help/miltoa.html" "$ROOT/resources/help/miltoa_en.html" "$STAGE/"
cp "$BUILD/miltoa.ico" "$STAGE/"
printf '[Paths]\r\nPrefix=.\r\nPlugins=plugins\r\nTranslations=translations\r\n' >"$STAGE/qt.conf"
find "$STAGE" \( -name '*.exe' -o -name '*.dll' \) -exec "$STRIP" --strip-unneeded {} +

rm -f "$DIST/$NAME.zip" "$DIST/$NAME-setup.exe"
(cd "$BUILD/package" && find miltoa -type f | LC_ALL=C sort | zip -q -X -9 "$DIST/$NAME.zip" -@)
echo "built $DIST/$NAME.zip ($(du -k "$DIST/$NAME.zip" | cut -f1) KiB)"

# The uninstaller removes exactly the files it installed, deepest first.
FILELIST="$BUILD/package/uninstall-files.nsh"
(cd "$STAGE" && find . -type f | LC_ALL=C sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
 cd "$STAGE" && find . -mindepth 1 -type d | LC_ALL=C sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|') >"$FILELIST"
makensis -V2 -DVERSION="$VERSION" -DSOURCE="$STAGE" -DOUTFILE="$DIST/$NAME-setup.exe" -DFILELIST="$FILELIST" \
  "$ROOT/resources/windows/miltoa.nsi" >/dev/null
echo "built $DIST/$NAME-setup.exe ($(du -k "$DIST/$NAME-setup.exe" | cut -f1) KiB)"
