#!/usr/bin/env bash
# Runs the collection benchmarks of an existing build and prints their summary table.
#   bench/run-benchmarks.sh [BUILD_DIR] [extra benchmark flags...]
# BUILD_DIR defaults to build/ (the default preset; a Release or RelWithDebInfo build).
# The generated collections (a 1,000,000-article list set, 100,000-article collections with
# twins, about 1.2 GB on disk each, and 1,000,000-article ones with twins, about 12 GB each, one
# per edition) are kept under $BENCH_DATA (default /tmp/reader-bench-data) and reused by later
# runs; BENCH_SEARCH_LARGE=0 leaves the million-article searches out. The cold search variants drop the page cache before
# each timed step, which needs root; otherwise they are skipped with a note. The searches run
# `rg -F -l` beside them when ripgrep is installed (make bench-deps). Exits non-zero when a target
# is missed or a benchmark fails.
# Large blocks come fresh from the system in every iteration, as at start-up; BENCH_WARM_HEAP=1
# lets iterations reuse memory already mapped (CPU work only).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  build=$1
  shift
fi
bench="$build/bench/bench_collection"

if [ ! -x "$bench" ]; then
  echo "run-benchmarks.sh: $bench not found; build first (make build)" >&2
  exit 2
fi

repetitions=${BENCH_REPETITIONS:-3}
exec "$bench" \
  --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true \
  --benchmark_counters_tabular=true \
  "$@"
