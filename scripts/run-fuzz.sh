#!/usr/bin/env bash
# Runs the collection fuzzer for a while and fails when it finds a crash.
#   scripts/run-fuzz.sh BUILD_DIR SECONDS      e.g. scripts/run-fuzz.sh build/fuzz 60
# BUILD_DIR is a build made with the fuzz preset (cmake --preset fuzz && cmake --build --preset fuzz).
# New inputs go to BUILD_DIR/fuzz-corpus, crashing inputs to BUILD_DIR/fuzz-artifacts/;
# the committed seeds in fuzz/corpus are read, never written.
set -euo pipefail

build=${1:-build/fuzz}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
fuzzer="$build/fuzz/fuzz_collection"

if [ ! -x "$fuzzer" ]; then
  echo "run-fuzz.sh: $fuzzer not found; build it with: cmake --preset fuzz && cmake --build --preset fuzz" >&2
  exit 2
fi

corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
"$fuzzer" \
  -max_total_time="$seconds" \
  -rss_limit_mb=2048 \
  -timeout=10 \
  -max_len=8192 \
  -print_final_stats=1 \
  -artifact_prefix="$artifacts/" \
  "$corpus" "$root/fuzz/corpus" || status=$?

if [ "$status" -ne 0 ]; then
  echo "run-fuzz.sh: the fuzzer failed (exit $status); crashing inputs are in $artifacts/" >&2
  ls -l "$artifacts" >&2 || true
  exit "$status"
fi
echo "run-fuzz.sh: no failure in $seconds s"
