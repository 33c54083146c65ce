#!/usr/bin/env bash
# The desktop timing bench (see bench/desktop_timing.py): the light run's
# times on GNOME's compositor, mutter, headless with one virtual 1280x1024
# monitor, seen through mutter's own screencast and pressed through its
# RemoteDesktop service. The program runs twice through Xwayland and twice
# natively on Wayland.
#   bench/desktop_timing.sh [TRIALS] [BUILD_DIR]
# DESKTOP_SETUPS="xwayland" (or "wayland") runs one setup only.
# With BUILD_DIR given and holding a built program, it is used as it is;
# otherwise the program is built there (default build-bench).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
TRIALS="${1:-100}"
BUILD="${2:-$ROOT/build-bench}"

# The tests' packages and, for the screencast reader, Xwayland and PipeWire's
# client headers.
"$ROOT/scripts/setup.sh" xwayland libpipewire-0.3-dev libdbus-1-dev gcc
if [ -z "${2:-}" ] || [ ! -x "$BUILD/miltoa" ]; then
  "$ROOT/scripts/build.sh" "$BUILD"
fi

# shellcheck source=desktop_services.sh
source "$ROOT/bench/desktop_services.sh"
trap stop_desktop EXIT
start_desktop
build_desktop_tools "$ROOT"
FRAMES="$DESKTOP_FRAMES"
PROBE="$DESKTOP_PROBE"
# The presses leave from bench/press_injector.c, the clock read just before
# each call is written to the bus (DESKTOP_PRESSES=gdbus: from Python's GDBus,
# as before, whose worker thread sends the call some time later).
INJECT=()
if [ "${DESKTOP_PRESSES:-c}" = c ]; then
  INJECT=(--injector "$DESKTOP_INJECTOR")
fi

echo "mutter $(mutter --version | head -n1 | awk '{print $2}'), Xwayland on $XWAYLAND_DISPLAY, Wayland socket $WAYLAND_NAME;" \
  "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/python3 "$ROOT/bench/desktop_timing.py" --head
for setup in ${DESKTOP_SETUPS:-xwayland wayland}; do
  for run in 1 2; do
    echo "== $setup, bench run $run (load $(cut -d' ' -f1-3 /proc/loadavg))"
    /usr/bin/python3 "$ROOT/bench/desktop_timing.py" "$BUILD" "$FRAMES" --setup "$setup" --light "$TRIALS" "${INJECT[@]}" \
      --seed "$run" --json "$DESKTOP_DIR/$setup-run$run.json" 2>"$DESKTOP_DIR/$setup-run$run.log" \
      || { echo "$setup run $run failed:" >&2; tail -n 20 "$DESKTOP_DIR/$setup-run$run.log" >&2; }
  done
  if [ "$setup" = wayland ]; then
    echo "== the press's path and the truth's, natively (the bench's own window)"
    /usr/bin/python3 "$ROOT/bench/desktop_timing.py" "$BUILD" "$FRAMES" --press-probe "$PROBE" --light 30 "${INJECT[@]}" \
      --json "$DESKTOP_DIR/probe.json" 2>"$DESKTOP_DIR/probe.log" \
      || { echo "the press probe failed:" >&2; tail -n 20 "$DESKTOP_DIR/probe.log" >&2; }
  fi
done
for setup in ${DESKTOP_SETUPS:-xwayland wayland}; do
  if [ -s "$DESKTOP_DIR/$setup-run1.json" ] && [ -s "$DESKTOP_DIR/$setup-run2.json" ]; then
    /usr/bin/python3 "$ROOT/bench/desktop_timing.py" --compare "$setup" \
      "$DESKTOP_DIR/$setup-run1.json" "$DESKTOP_DIR/$setup-run2.json" --probe-json "$DESKTOP_DIR/probe.json"
  fi
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
