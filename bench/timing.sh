#!/usr/bin/env bash
# The timing bench (see bench/timing.py): builds the program as it ships,
# starts an X server with a window manager and the accessibility bus, and
# runs the robot pupil twice against each sound output:
#   pulseaudio-null      PulseAudio (tuned for low latency), null sink
#   pipewire-null        PipeWire as Debian 12's desktop has it, null sink
#   pulseaudio-card-25   PulseAudio, the bench's sound card with a buffer of
#                        about 25 ms (a 16 KiB FIFO, s32le stereo)
#   pulseaudio-card-110  the same with a buffer of about 110-120 ms (64 KiB)
#   pipewire-tunnel-card PipeWire, its default sink a tunnel (module-tunnel-sink)
#                        to a PulseAudio server of its own that holds the
#                        ~25 ms card: PipeWire's pipe sink reports no buffer,
#                        its tunnel does (not part of the default set)
# The sound cards' truth is the bench's converter taking the frames out of
# the pipe sink's FIFO at 48,000 frames a second (tests/e2e/sound_monitor.py).
#   bench/timing.sh [--wine] [--light N] [TRIALS_PER_KIND] [BUILD_DIR] [OUTPUT...]
# --wine: the Windows build (scripts/build_windows.sh into BUILD_DIR, default
# build-windows/) under wine on the same servers, its sound through wine's
# PulseAudio driver; without OUTPUTs, the null sink and the ~25 ms card.
# TRIALS_PER_KIND (default 100) is the number of sound trials per bench run,
# and of light trials on the null sinks unless --light gives another number
# (--light 0: sound only). The sound cards run sound trials only. Without
# OUTPUTs, all four run.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
LIGHT=""
WINE=""
if [ "${1:-}" = "--wine" ]; then
  WINE=1
  shift
fi
if [ "${1:-}" = "--light" ]; then
  LIGHT="$2"
  shift 2
fi
TRIALS="${1:-100}"
if [ -n "$WINE" ]; then
  BUILD="${2:-$ROOT/build-windows}"
else
  BUILD="${2:-$ROOT/build-bench}"
fi
shift 2 || shift $#
OUTPUTS=("$@")
if [ ${#OUTPUTS[@]} -eq 0 ]; then
  if [ -n "$WINE" ]; then
    OUTPUTS=(pulseaudio-null pulseaudio-card-25)
  else
    OUTPUTS=(pulseaudio-null pipewire-null pulseaudio-card-25 pulseaudio-card-110)
  fi
fi
LIGHT="${LIGHT:-$TRIALS}"
for output in "${OUTPUTS[@]}"; do
  case "$output" in
    pulseaudio-null | pipewire-null | pulseaudio-card-25 | pulseaudio-card-110 | pipewire-tunnel-card) ;;
    *)
      echo "unknown output $output (pulseaudio-null, pipewire-null, pulseaudio-card-25, pulseaudio-card-110," \
        "pipewire-tunnel-card)" >&2
      exit 2
      ;;
  esac
done
"$ROOT/scripts/setup.sh"
if [ -n "$WINE" ]; then
  "$ROOT/scripts/build_windows.sh" "$BUILD"
  # The program under wine is the Windows one; the bench reads its records.
  PROGRAM=(--wine "$BUILD")
  NAME=wine-
else
  "$ROOT/scripts/build.sh" "$BUILD"
  PROGRAM=()
  NAME=""
fi
# shellcheck source=../scripts/services.sh
source "$ROOT/scripts/services.sh"
# The tunnel's far end: a PulseAudio server in a runtime folder of its own
# (none may run in PipeWire's), holding the card.
CARD_PULSE_PID=""
start_card_pulse() {
  local rt="$SERVICES_DIR/card-pulse"
  mkdir -m 700 -p "$rt"
  XDG_RUNTIME_DIR="$rt" pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit \
    -L module-native-protocol-unix >"$SERVICES_DIR/card-pulse.log" 2>&1 &
  CARD_PULSE_PID=$!
  CARD_SERVER="unix:$rt/pulse/native"
  for _ in $(seq 100); do
    PULSE_SERVER="$CARD_SERVER" pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
}
stop_card_pulse() {
  if [ -n "$CARD_PULSE_PID" ]; then
    kill "$CARD_PULSE_PID" 2>/dev/null || true
    wait "$CARD_PULSE_PID" 2>/dev/null || true
    CARD_PULSE_PID=""
  fi
}
trap 'stop_card_pulse; stop_services' EXIT
start_services
for output in "${OUTPUTS[@]}"; do
  server="${output%%-*}"
  case "$output" in
    pulseaudio-null) title="pulseaudio null sink"; args=(--light "$LIGHT" --monitor-latency-frames 24) ;;
    pipewire-null) title="pipewire null sink"; args=(--light "$LIGHT") ;;
    pulseaudio-card-25) title="pulseaudio card ~25 ms"; args=(--light 0 --output card --pipe-size 16384) ;;
    pulseaudio-card-110) title="pulseaudio card ~110 ms"; args=(--light 0 --output card --pipe-size 65536) ;;
    pipewire-tunnel-card) title="pipewire tunnel to a pulseaudio card ~25 ms"; args=(--light 0) ;;
  esac
  [ -n "$WINE" ] && title="wine: $title"
  stop_card_pulse
  stop_sound
  start_sound "$server"
  if [ "$output" = pipewire-tunnel-card ]; then
    start_card_pulse
    args+=(--output tunnel-card --pipe-size 16384 --card-server "$CARD_SERVER")
  fi
  for run in 1 2; do
    echo "== $title, bench run $run"
    if ! /usr/bin/python3 "$ROOT/bench/timing.py" "$BUILD" "${PROGRAM[@]}" "${args[@]}" --sound "$TRIALS" \
      --seed "$run" --json "$SERVICES_DIR/$NAME$output-run$run.json" 2>"$SERVICES_DIR/$NAME$output-run$run.log"; then
      tail -n 20 "$SERVICES_DIR/$NAME$output-run$run.log" >&2
      exit 1
    fi
  done
  /usr/bin/python3 - "$title" "$SERVICES_DIR/$NAME$output-run1.json" "$SERVICES_DIR/$NAME$output-run2.json" <<'PY'
import json, sys
title = sys.argv[1]
runs = [json.load(open(f)) for f in sys.argv[2:]]
print(f"-- {title}: summary of the two bench runs (error = reported - true)")
for kind in ("light", "sound"):
    if not all(kind in r for r in runs):
        continue
    for n, r in enumerate(runs, 1):
        k = r[kind]
        print(f"{title} {kind} run {n}: {k['trials']} trials, bias {k['bias_ms']:+.2f} ms, SD {k['sd_ms']:.2f}, "
              f"min {k['min_ms']:+.2f}, max {k['max_ms']:+.2f}, p99 {k['p99_ms']:+.2f}")
        if "onset_error_mean_ms" in k:
            print(f"{title} {kind} run {n}: error's parts (program - truth): onset {k['onset_error_mean_ms']:+.2f} ms, "
                  f"press stamp {k['press_error_mean_ms']:+.2f} ms")
    a, b = (r[kind]["bias_ms"] for r in runs)
    d = abs(a - b)
    verdict = "agree" if d <= 0.5 else "DISAGREE (the machine was not quiet, or the error is not steady: see SD)"
    print(f"{title} {kind}: bias {a:+.2f} ms vs {b:+.2f} ms, difference {d:.2f} ms: {verdict}")
for n, r in enumerate(runs, 1):
    p = r.get("stream_latency_probe_ms")
    if p is not None:
        print(f"{title} run {n}: a libpulse stream with a 10 ms buffer was told a latency of {p:.2f} ms")
    s = r.get("card_latency_ms")
    if s:
        print(f"{title} run {n}: the card's server reported a latency of median {s['median']:.2f} ms for the card "
              f"(min {s['min']:.2f}, max {s['max']:.2f})")
    s = r.get("sink_latency_ms")
    if s:
        print(f"{title} run {n}: the server reported a sink latency of median {s['median']:.2f} ms "
              f"(min {s['min']:.2f}, max {s['max']:.2f})")
    c = r.get("card")
    if c:
        st = c["stats"]
        print(f"{title} run {n}: card FIFO fill median {st.get('fill_median_ms', 0):.2f} ms; "
              f"underruns during the sound runs {c['xruns_during_sound_runs']}, "
              f"bird calls within 1 s after one {c['onsets_within_1s_after_an_xrun']}; "
              f"converter late p99 {st.get('late_p99_us', 0):.0f} us")
PY
done
