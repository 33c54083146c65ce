#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds ミルトア and runs all
# its tests twice: in a plain build, and in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any sanitizer report fails the run. Unit
# and window tests run on Qt's offscreen platform; end-to-end tests drive the
# real program in a private X server with sound, print and accessibility,
# the installed Debian package included. The Windows build (Qt Base
# cross-built from Debian's source once, then cached) runs its rule and
# window tests under wine, and its zip and installer are checked there.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh"
# The plain build also runs the Windows program end to end under wine.
BUILD_TYPE=Debug "$ROOT/scripts/build.sh" "$ROOT/build" -DMILTOA_WINDOWS_BUILD="$ROOT/build-windows"
BUILD_TYPE=Debug "$ROOT/scripts/build.sh" "$ROOT/build-asan" -DMILTOA_SANITIZE=ON
# Without any platform library: the fallbacks (the program's own clock, no
# sound) must build, and the rule and window tests pass with them.
BUILD_TYPE=Debug "$ROOT/scripts/build.sh" "$ROOT/build-minimal" -DBUILD_TESTING=ON -DMILTOA_WITH_XCB=OFF \
  -DMILTOA_WITH_WAYLAND=OFF -DMILTOA_WITH_PULSE=OFF -DMILTOA_WITH_SDL=OFF
# The Debian package with its lintian, desktop entry and AppStream checks;
# the end-to-end tests install it.
"$ROOT/scripts/package.sh"
# Windows: Qt Base for MinGW (built once into its cache), the program and its
# tests, the portable zip and the installer.
"$ROOT/scripts/build_windows.sh" "$ROOT/build-windows"
"$ROOT/scripts/package_windows.sh" "$ROOT/build-windows"

# shellcheck source=services.sh
source "$ROOT/scripts/services.sh"
trap stop_services EXIT
start_services

echo "== build without platform libraries"
(cd "$ROOT/build-minimal" && ctest -L "rules|ui" --output-on-failure --timeout 300 -j2)

echo "== plain build"
(cd "$ROOT/build" && ctest --output-on-failure --timeout 300 -j2)

echo "== Windows build under wine"
(cd "$ROOT/build-windows" && ctest -L "rules|ui" --output-on-failure --timeout 300 -j2)
"$ROOT/scripts/check_windows_packages.sh" "$ROOT/build-windows"

echo "== sanitizer build"
REPORTS="$SERVICES_DIR/sanitizer-reports"
mkdir -p "$REPORTS"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:log_path=$REPORTS/asan"
export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$REPORTS/ubsan"
status=0
(cd "$ROOT/build-asan" && ctest --output-on-failure --timeout 600 -j2) || status=$?
if compgen -G "$REPORTS/*" >/dev/null; then
  echo "Sanitizer reports:"
  cat "$REPORTS"/*
  status=1
fi
exit $status
