#!/usr/bin/env bash
# Where an injected press spends its time before mutter stamps it: the
# desktop bench's native press probe (a Wayland window of the bench's own,
# pressed through mutter's RemoteDesktop service), with the kernel's
# scheduler events recorded around it (perf, on CLOCK_MONOTONIC), split by
# bench/press_path.py into the bus, mutter's D-Bus thread and mutter's main
# loop. Needs root (or perf_event_paranoid -1) for the scheduler events.
# With BUILD_DIR, the program itself is pressed instead, natively on Wayland
# in light runs (PRESSES trials), its stamps read from its timing trace.
#   bench/press_path.sh [PRESSES] [BUILD_DIR]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PRESSES="${1:-40}"
BUILD="${2:-}"

"$ROOT/scripts/setup.sh" xwayland libpipewire-0.3-dev libdbus-1-dev gcc linux-perf

# shellcheck source=desktop_services.sh
source "$ROOT/bench/desktop_services.sh"
trap stop_desktop EXIT
start_desktop
build_desktop_tools "$ROOT"
MUTTER_PID="$(pgrep -n -x mutter)"
echo "mutter $(mutter --version | head -n1 | awk '{print $2}'), bus daemon $DBUS_SESSION_BUS_PID, mutter $MUTTER_PID;" \
  "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
perf record -q -k CLOCK_MONOTONIC -a -o "$DESKTOP_DIR/sched.data" \
  -e sched:sched_switch,sched:sched_wakeup,syscalls:sys_enter_sendmsg 2>"$DESKTOP_DIR/perf.log" &
PERF=$!
sleep 1
if [ -n "$BUILD" ]; then
  /usr/bin/python3 "$ROOT/bench/desktop_timing.py" "$BUILD" "$DESKTOP_FRAMES" --setup wayland --light "$PRESSES" \
    --injector "$DESKTOP_INJECTOR" --json "$DESKTOP_DIR/presses.json" 2>"$DESKTOP_DIR/presses.log"
else
  # The probe's mode of the desktop bench needs no program build.
  /usr/bin/python3 "$ROOT/bench/desktop_timing.py" - "$DESKTOP_FRAMES" --press-probe "$DESKTOP_PROBE" --light "$PRESSES" \
    --injector "$DESKTOP_INJECTOR" --json "$DESKTOP_DIR/presses.json" 2>"$DESKTOP_DIR/presses.log"
fi || { kill -INT "$PERF"; echo "the presses failed:" >&2; tail -n 20 "$DESKTOP_DIR/presses.log" >&2; exit 1; }
kill -INT "$PERF"
wait "$PERF" || true
perf script -i "$DESKTOP_DIR/sched.data" -F comm,tid,cpu,time,event,trace --ns 2>/dev/null >"$DESKTOP_DIR/sched.txt"
/usr/bin/python3 "$ROOT/bench/press_path.py" "$DESKTOP_DIR/sched.txt" "$DESKTOP_DIR/presses.json" \
  --bus "$DBUS_SESSION_BUS_PID" --mutter "$MUTTER_PID" --injector-name press_injector
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
