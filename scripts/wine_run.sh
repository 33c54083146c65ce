#!/usr/bin/env bash
# Runs a Windows program of the cross build under wine, as CMake's
# CROSSCOMPILING_EMULATOR (the build's test discovery and CTest):
#   wine_run.sh --prefix=WINEPREFIX [--path=DIR]... [--retry-silent-start] PROGRAM.exe [ARGUMENT...]
# The wine prefix is made once (wine's, IPA and Liberation fonts in its
# C:\windows\Fonts, which is also the offscreen platform's font folder);
# every DIR is put on WINEPATH so that the program finds Qt's and MinGW's
# DLLs. Wine passes no QT_* variable on to the program but takes WINEQT_*
# as QT_*, so each QT_* of the caller (CTest's ENVIRONMENT) is handed on so.
#
# The program writes into files that are passed on as they grow, not into
# the caller's pipes: the first program of a wine session starts the
# wineserver and the session's own processes (services.exe, explorer.exe,
# rpcss.exe, ...), which inherit its standard error and keep it open until
# the wineserver ends, 3 s after its last client. Under CTest, with other
# tests keeping the server busy, a test that had printed PASSED and ended
# was then waited for until its time-out.
set -euo pipefail

prefix=""
paths=()
retry_silent=""
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix=*) prefix="${1#--prefix=}" ;;
    --path=*) paths+=("${1#--path=}") ;;
    --retry-silent-start) retry_silent=1 ;;
    *) break ;;
  esac
  shift
done
[ -n "$prefix" ] && [ $# -gt 0 ] || { echo "usage: $0 --prefix=DIR [--path=DIR]... PROGRAM [ARGUMENT...]" >&2; exit 2; }

windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}

export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win64
WINE=/usr/lib/wine/wine64
fonts="$prefix/drive_c/windows/Fonts"
if [ ! -f "$prefix/.miltoa-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  # Test discovery and CTest start many of these at once: one makes the prefix.
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/.miltoa-ready" ]; then
    # No Mono or Gecko: their installers would ask in a window.
    WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE" wineboot --init >/dev/null 2>&1
    # A program that crashes ends at once with its exception as its status,
    # instead of waiting in wine's debugger.
    "$WINE" reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f \
      >/dev/null 2>&1
    wineserver -w
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/*.ttf "$fonts/"
    find /usr/share/fonts/opentype/ipafont-gothic /usr/share/fonts/opentype/ipafont-mincho \
      /usr/share/fonts/truetype/liberation -name '*.[ot]tf' -exec cp {} "$fonts/" \; 2>/dev/null || true
    touch "$prefix/.miltoa-ready"
  fi
  exec 9>&-
fi

winepath=""
for dir in "${paths[@]}"; do
  winepath="${winepath:+$winepath;}$(windows_path "$dir")"
done
export WINEPATH="$winepath"
while IFS='=' read -r name _; do
  export "WINE$name=${!name}"
done < <(env | grep -E '^QT_[A-Za-z0-9_]*=' || true)
export WINEQT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export WINEQT_QPA_FONTDIR="$(windows_path "$fonts")"
output="$(mktemp -d "${TMPDIR:-/tmp}/wine-run.XXXXXX")"
trap 'rm -rf "$output"' EXIT
# A test program whose threads are still running at its end (the window
# tests' folder calls, which nothing waits for) sometimes does not end
# under wine after printing its result: ended LINGER_S after that line,
# with the status the line gives, and said so.
LINGER_S=10
result='^\[  (PASSED|FAILED)  \] [0-9]+ tests?'
run_once() {
  : >"$output/out"
  : >"$output/err"
  "$WINE" "$@" </dev/null >"$output/out" 2>"$output/err" &
  local program=$!
  tail -s 0.05 -n +1 -f --pid="$program" "$output/out" &
  tail -s 0.05 -n +1 -f --pid="$program" "$output/err" >&2 &
  local seen=""
  while kill -0 "$program" 2>/dev/null; do
    if [ -z "$seen" ] && grep -qE "$result" "$output/out"; then
      seen=$SECONDS
    fi
    if [ -n "$seen" ] && [ $((SECONDS - seen)) -ge "$LINGER_S" ]; then
      kill -KILL "$program" 2>/dev/null || true
      wait "$program" 2>/dev/null || true
      wait
      echo "wine_run.sh: $1 printed its result and had not ended ${LINGER_S} s later; ended it" >&2
      if grep -q '^\[  FAILED  \]' "$output/out"; then
        return 1
      fi
      return 0
    fi
    sleep 0.2
  done
  local status=0
  wait "$program" || status=$?
  wait
  return "$status"
}
status=0
run_once "$@" || status=$?
# Once in a few hundred starts under a busy wineserver, wine itself fails to
# start a test program: it ends with an error and has printed nothing at
# all. With --retry-silent-start (CTest's test programs, which always print
# their results) that start is made again, once, and said. Not for the
# program itself, which prints nothing and may be ended from outside.
if [ -n "$retry_silent" ] && [ "$status" -ne 0 ] && [ ! -s "$output/out" ] && [ ! -s "$output/err" ]; then
  echo "wine_run.sh: $1 ended with status $status before printing anything; starting it again" >&2
  status=0
  run_once "$@" || status=$?
fi
exit "$status"
