#!/usr/bin/env bash
# Start-up benchmark: the time from starting each edition to its main window being mapped, on
# generated collections of 10,000 and 1,000,000 articles (index lists and a home page), beside
# the start-up of a bare Qt window measured in the same run, in a private Xvfb.
#
#   bench/startup/run-startup-bench.sh [build dir] [runs] [editions, default "quarvelo brindamor"]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
editions=${3:-quarvelo brindamor}
data=${BENCH_DATA:-/tmp/reader-bench-data}/startup
gen=$build/bench/generate_collection
waiter=$build/bench/startup/x_wait_window
bare=$build/bench/startup/bare_window
for f in "$gen" "$waiter" "$bare"; do
  [ -x "$f" ] || { echo "missing $f: build first (make build)" >&2; exit 1; }
done
for e in $editions; do
  [ -x "$build/$e/$e" ] || { echo "missing $build/$e/$e: build first (make build)" >&2; exit 1; }
done

mkdir -p "$data"
# A display of its own: Xvfb picks a free number and writes it to the pipe.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$displayfile") QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

measure() { # title minwidth program...
  local title=$1 width=$2; shift 2
  "$waiter" "$title" "$width" 30000 "$@" | sed -n 's/^main_ms=//p'
}

printf '%-10s %-12s %10s %10s %10s %8s %s\n' edition articles main_ms status_ms bare_ms ratio target
for e in $editions; do
  exe=$build/$e/$e
  title=$(tr '[:lower:]' '[:upper:]' <<<"${e:0:1}")${e:1}
  for n in 10000 1000000; do
    dir=$data/${e:0:1}$n
    if [ ! -f "$dir/output/lista_nome.txt" ]; then
      rm -rf "$dir"; mkdir -p "$dir"
      "$gen" "$e" "$n" "$dir/output" --lists-only >/dev/null
    fi
    cp -f "$exe" "$dir/$e"
    # Warm the page cache once, as a user's second start would find it.
    "$waiter" "$title" 600 30000 "$dir/$e" >/dev/null
    q=(); s=(); b=()
    for _ in $(seq "$runs"); do
      out=$("$waiter" "$title" 600 30000 "$dir/$e")
      q+=("$(sed -n 's/^main_ms=//p' <<<"$out")")
      s+=("$(sed -n 's/^small_ms=//p' <<<"$out")")
      b+=("$(measure Bare 600 "$bare")")
    done
    qm=$(printf '%s\n' "${q[@]}" | median)
    sm=$(printf '%s\n' "${s[@]}" | median)
    bm=$(printf '%s\n' "${b[@]}" | median)
    ratio=$(awk -v a="$qm" -v b="$bm" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}')
    target=""
    [ "$n" = 1000000 ] && target=$(awk -v a="$qm" 'BEGIN {print (a <= 1000 ? "PASS (<= 1000 ms)" : "FAIL (> 1000 ms)")}')
    printf '%-10s %-12s %10s %10s %10s %8s %s\n' "$e" "$n" "$qm" "$sm" "$bm" "$ratio" "$target"
  done
done
