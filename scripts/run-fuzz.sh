#!/usr/bin/env bash
# Runs each fuzzer for a while and fails when one finds a crash, a broken check or an input that
# runs past its time-out.
#   scripts/run-fuzz.sh BUILD_DIR SECONDS      e.g. scripts/run-fuzz.sh build/fuzz 60
# BUILD_DIR is a build made with the fuzz preset (cmake --preset fuzz && cmake --build --preset fuzz).
# SECONDS is for each fuzzer: the collection's (fuzz_collection) and the view's page
# preparation (fuzz_page). New inputs go to BUILD_DIR/fuzz-corpus (the collection's) and
# BUILD_DIR/fuzz-corpus-page, failing inputs to BUILD_DIR/fuzz-artifacts/; the committed seeds
# in fuzz/corpus and fuzz/corpus-page are read, never written.
set -euo pipefail

build=${1:-build/fuzz}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)

for target in fuzz_collection fuzz_page; do
  if [ ! -x "$build/fuzz/$target" ]; then
    echo "run-fuzz.sh: $build/fuzz/$target not found; build it with: cmake --preset fuzz && cmake --build --preset fuzz" >&2
    exit 2
  fi
done

artifacts="$build/fuzz-artifacts"
mkdir -p "$build/fuzz-corpus" "$build/fuzz-corpus-page" "$artifacts"

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# fuzz TARGET TIMEOUT NEW_CORPUS SEEDS [OPTIONS...]: one bounded run; TIMEOUT is per input.
fuzz() {
  local target=$1 timeout=$2 corpus=$3 seeds=$4
  shift 4
  local status=0
  echo "run-fuzz.sh: $target for $seconds s, at most $timeout s an input"
  "$build/fuzz/$target" \
    -max_total_time="$seconds" \
    -rss_limit_mb=2048 \
    -timeout="$timeout" \
    -max_len=8192 \
    -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" \
    "$@" "$corpus" "$seeds" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "run-fuzz.sh: $target failed (exit $status); failing inputs are in $artifacts/" >&2
    ls -l "$artifacts" >&2 || true
    exit "$status"
  fi
}

fuzz fuzz_collection 10 "$build/fuzz-corpus" "$root/fuzz/corpus"
# Some of its inputs are repeated into pages of a quarter of a megabyte, which it prepares in
# well under a second: an input that takes 5 s does work that grows faster than the page.
fuzz fuzz_page 5 "$build/fuzz-corpus-page" "$root/fuzz/corpus-page" -dict="$root/fuzz/page.dict"
echo "run-fuzz.sh: no failure in $seconds s of each fuzzer"
