#!/usr/bin/env bash
# Class overview benchmark (see bench/overview_bench.cpp): opens the overview
# on 100,200 runs in 300 files, three times, then once more with 65 MiB of
# junk files beside them.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh" "$ROOT/build-bench"
cmake --build "$ROOT/build-bench" --target bench_overview >/dev/null
for _ in 1 2 3; do
  "$ROOT/build-bench/bench/bench_overview"
done
"$ROOT/build-bench/bench/bench_overview" junk
