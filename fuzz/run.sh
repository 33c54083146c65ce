#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 and runs one (or all) of them.
#   fuzz/run.sh [roster|settings|timetext|results|all] [SECONDS]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
TARGET="${1:-all}"
SECONDS_EACH="${2:-60}"
"$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$ROOT/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DMILTOA_FUZZ=ON -DPython3_EXECUTABLE=/usr/bin/python3 >/dev/null
cmake --build "$ROOT/build-fuzz" | grep -E "error" || true
# Findings are found as well without the allocation stacks, and 1.5 times as
# fast; rerun a finding's input with the default options to see them.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0}"
targets=(roster settings timetext results)
[ "$TARGET" != all ] && targets=("$TARGET")
for t in "${targets[@]}"; do
  work="$ROOT/build-fuzz/corpus-$t"
  mkdir -p "$work"
  echo "== fuzz_$t for ${SECONDS_EACH}s"
  "$ROOT/build-fuzz/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -print_final_stats=1 -max_len=65536 \
    -timeout=10 -rss_limit_mb=4096 "$work" "$ROOT/fuzz/corpus/$t" 2>&1 | grep -E "stat::|ERROR|SUMMARY|Done|crash" || true
done
