#!/usr/bin/env bash
# School share benchmark (see bench/share.py): the first window, 表の初期化's
# dialog and the end of the process, with the share answering and hung.
#   bench/share.sh [RUNS] [CAP_S] [BUILD]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${3:-$ROOT/build-bench}"
"$ROOT/scripts/setup.sh"
[ -n "${3:-}" ] || "$ROOT/scripts/build.sh" "$BUILD"
# shellcheck source=scripts/services.sh
source "$ROOT/scripts/services.sh"
start_services
trap stop_services EXIT
/usr/bin/python3 "$ROOT/bench/share.py" "$BUILD" "${1:-5}" "${2:-120}"
