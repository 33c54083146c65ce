#!/usr/bin/env bash
# Checks what scripts/package_windows.sh made, as a school would use it:
# the zip holds exactly the portable folder (resources/windows/zip-contents.txt)
# and its program starts from the unpacked folder; the installer installs
# silently (/S) into Program Files with its Start menu entry and uninstall
# entry, the installed program starts, and the uninstaller (/S) takes away
# everything the installer put there. Everything runs under wine in a prefix
# of its own, the program on the X server in DISPLAY (Qt's windows platform).
#   scripts/check_windows_packages.sh BUILD_DIR
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "$1" && pwd)"
VERSION="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")"
NAME="miltoa-$VERSION-windows-x64"
ZIP="$ROOT/dist/$NAME.zip"
SETUP="$ROOT/dist/$NAME-setup.exe"
WORK="$BUILD/package-check"
[ -n "${DISPLAY:-}" ] || { echo "$0: needs an X server in DISPLAY" >&2; exit 2; }
WINE=/usr/lib/wine/wine64
rm -rf "$WORK"
mkdir -p "$WORK"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

echo "== the zip's listing"
diff <(unzip -Z1 "$ZIP" | grep -v '/$' | LC_ALL=C sort) <(LC_ALL=C sort "$ROOT/resources/windows/zip-contents.txt") ||
  fail "the zip does not hold exactly the portable folder"

# A prefix of our own, made as the wrapper of the tests makes it, with fonts.
"$ROOT/scripts/wine_run.sh" --prefix="$WORK/wine" cmd /c exit 0 >/dev/null 2>&1 || true
export WINEPREFIX="$WORK/wine" WINEDEBUG=-all WINEARCH=win64
# The program shows its windows on the X server in DISPLAY, as on a desktop.
trap 'wineserver -k 2>/dev/null || true' EXIT
DRIVE="$WINEPREFIX/drive_c"

# Starts the program and waits until it has made its data folder (the
# installation's id is written at start); it must still be running then.
started() {
  local program="$1" id_pattern="$2"
  "$WINE" "$program" </dev/null >"$WORK/program.log" 2>&1 &
  local pid=$!
  for _ in $(seq 300); do
    if compgen -G "$id_pattern" >/dev/null; then
      kill -0 "$pid" 2>/dev/null || fail "$program ended at once"
      kill "$pid" 2>/dev/null || true
      wineserver -k 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || { cat "$WORK/program.log" >&2; fail "$program ended without starting"; }
    sleep 0.1
  done
  cat "$WORK/program.log" >&2
  fail "$program made no data folder within 30 s"
}

echo "== the portable folder started"
unzip -q "$ZIP" -d "$DRIVE/stick"
# Its folder can be written: settings and data stay beside it.
started 'C:\stick\miltoa\miltoa.exe' "$DRIVE/stick/miltoa/miltoa-data/*/install-id"
echo "ok: data beside the program ($(cd "$DRIVE/stick/miltoa" && echo miltoa-data/*))"

echo "== the installer, silently"
start=$(date +%s%N)
"$WINE" "$SETUP" /S
wineserver -w
echo "installed in $((($(date +%s%N) - start) / 1000000)) ms"
INSTDIR="$DRIVE/Program Files/Miltoa"
while read -r file; do
  [ -f "$INSTDIR/${file#miltoa/}" ] || fail "not installed: ${file#miltoa/}"
done <"$ROOT/resources/windows/zip-contents.txt"
[ -f "$INSTDIR/uninstall.exe" ] || fail "no uninstaller"
LINK="$DRIVE/ProgramData/Microsoft/Windows/Start Menu/Programs/ミルトア.lnk"
[ -f "$LINK" ] || fail "no Start menu entry"
"$WINE" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\miltoa' /v UninstallString \
  >"$WORK/reg.txt" 2>&1 || fail "no uninstall entry"
grep -q 'uninstall.exe' "$WORK/reg.txt" || fail "the uninstall entry names no uninstaller"
echo "ok: $(find "$INSTDIR" -type f | wc -l) files, the Start menu entry and the uninstall entry"

echo "== the installed program started"
# Under wine the folder in Program Files can be written too (no separate
# user), so the data goes beside the program there as well.
started 'C:\Program Files\Miltoa\miltoa.exe' "$INSTDIR/miltoa-data/*/install-id"
echo "ok"

echo "== the uninstaller, silently"
# NSIS's uninstaller copies itself away and returns at once; the server's
# end waits for the copy.
"$WINE" "$INSTDIR/uninstall.exe" /S
wineserver -w
[ ! -e "$LINK" ] || fail "the Start menu entry is left"
left="$(cd "$INSTDIR" 2>/dev/null && find . -type f ! -path './miltoa-data/*' | sort || true)"
[ -z "$left" ] || fail "files left behind: $left"
if "$WINE" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\miltoa' >/dev/null 2>&1; then
  fail "the uninstall entry is left"
fi
echo "ok: the installed files, the entry and the Start menu entry are gone; the program's own data is kept"
