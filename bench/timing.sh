#!/usr/bin/env bash
# The timing bench (see bench/timing.py): builds the program as it ships,
# starts an X server with a window manager and the accessibility bus, and
# runs the robot pupil twice against each sound server: PulseAudio (tuned
# for low latency) and PipeWire as Debian 12's desktop has it.
#   bench/timing.sh [TRIALS_PER_KIND] [BUILD_DIR]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
TRIALS="${1:-100}"
BUILD="${2:-$ROOT/build-bench}"
"$ROOT/scripts/setup.sh"
# PipeWire only for the bench: the tests run on PulseAudio.
missing=()
for pkg in pipewire pipewire-bin pipewire-pulse wireplumber; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
"$ROOT/scripts/build.sh" "$BUILD"
# shellcheck source=../scripts/services.sh
source "$ROOT/scripts/services.sh"
trap stop_services EXIT
start_services
for server in pulseaudio pipewire; do
  stop_sound
  start_sound "$server"
  for run in 1 2; do
    echo "== $server, bench run $run"
    /usr/bin/python3 "$ROOT/bench/timing.py" "$BUILD" --light "$TRIALS" --sound "$TRIALS" \
      --seed "$run" --json "$SERVICES_DIR/$server-run$run.json" 2>/dev/null
  done
  /usr/bin/python3 - "$server" "$SERVICES_DIR/$server-run1.json" "$SERVICES_DIR/$server-run2.json" <<'PY'
import json, sys
server = sys.argv[1]
a, b = (json.load(open(f)) for f in sys.argv[2:])
for kind in ("light", "sound"):
    d = abs(a[kind]["bias_ms"] - b[kind]["bias_ms"])
    verdict = "agree" if d <= 0.3 else "DISAGREE (the machine was not quiet, or the error is not steady: see SD)"
    print(f"{server} {kind}: bias {a[kind]['bias_ms']:.2f} ms vs {b[kind]['bias_ms']:.2f} ms, "
          f"difference {d:.2f} ms: {verdict}")
PY
done
