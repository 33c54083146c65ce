#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds ミルトア and runs all
# its tests: unit and window tests on Qt's offscreen platform, end-to-end
# tests of the real program in an X server with sound and print servers.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh"
BUILD_TYPE=Debug "$ROOT/scripts/build.sh" "$ROOT/build"

# shellcheck source=services.sh
source "$ROOT/scripts/services.sh"
trap stop_services EXIT
start_services

cd "$ROOT/build"
ctest --output-on-failure --timeout 300 -j2
