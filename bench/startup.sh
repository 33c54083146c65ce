#!/usr/bin/env bash
# Start-up benchmark in a private X server (see bench/startup.py).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh" "$ROOT/build-bench"
cmake --build "$ROOT/build-bench" --target bench_bare_window >/dev/null
TMP="$(mktemp -d)"
trap 'kill $XPID $PAPID 2>/dev/null || true; rm -rf "$TMP"' EXIT
export XDG_RUNTIME_DIR="$TMP/runtime"; mkdir -m 700 "$XDG_RUNTIME_DIR"
exec 3>"$TMP/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
exec 3>&-
while [ ! -s "$TMP/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -n1 "$TMP/display")"
pulseaudio --daemonize=no -n --exit-idle-time=-1 -L module-native-protocol-unix \
  -L "module-null-sink sink_name=out rate=48000 channels=2 norewinds=1" >/dev/null 2>&1 &
PAPID=$!
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
/usr/bin/python3 "$ROOT/bench/startup.py" "$ROOT/build-bench" "${1:-10}"
