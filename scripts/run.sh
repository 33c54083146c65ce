#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds and starts ミルトア.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh" "$ROOT/build-app"
exec "$ROOT/build-app/miltoa"
