#!/usr/bin/env bash
# The timing bench (see bench/timing.py): builds the program as it ships,
# starts an X server with a window manager, the accessibility bus and a
# sound server with a null output, and runs the robot pupil twice.
#   bench/timing.sh [TRIALS_PER_KIND]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
TRIALS="${1:-100}"
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh" "$ROOT/build-bench"
# shellcheck source=../scripts/services.sh
source "$ROOT/scripts/services.sh"
trap stop_services EXIT
start_services
for run in 1 2; do
  echo "== bench run $run"
  /usr/bin/python3 "$ROOT/bench/timing.py" "$ROOT/build-bench" --light "$TRIALS" --sound "$TRIALS" \
    --seed "$run" --json "$SERVICES_DIR/run$run.json" 2>/dev/null
done
/usr/bin/python3 - "$SERVICES_DIR/run1.json" "$SERVICES_DIR/run2.json" <<'PY'
import json, sys
a, b = (json.load(open(f)) for f in sys.argv[1:])
for kind in ("light", "sound"):
    d = abs(a[kind]["bias_ms"] - b[kind]["bias_ms"])
    verdict = "agree" if d <= 0.3 else "DISAGREE (the machine was not quiet, or the error is not steady: see SD)"
    print(f"{kind}: bias {a[kind]['bias_ms']:.2f} ms vs {b[kind]['bias_ms']:.2f} ms, difference {d:.2f} ms: {verdict}")
PY
