#!/usr/bin/env bash
# The browser's frame against the desktop's, in one run (a tool, not a test):
#   bash bench/wasm_frame.sh [--rounds N] [--filter REGEX] [NATIVE [WASM_JS]]
# NATIVE is build/bench/bench_frame (scripts/build), WASM_JS
# build-web/bench/bench_frame.js (scripts/web --bench), run under node.
# They alternate, N rounds (default 6) of three repetitions each; printed:
# each round's median of both and their ratio, then the median of the
# ratios. The wasm clock is wall time (node has no thread CPU clock), so run
# it on a quiet core, e.g. under taskset -c 3.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds=6 filter='^FrameCpu/Boss/500/'
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    *) break ;;
  esac
done
native=${1:-$root/build/bench/bench_frame}
wasm=${2:-$root/build-web/bench/bench_frame.js}
for f in "$native" "$wasm"; do
  [ -f "$f" ] || { echo "wasm_frame: no $f (scripts/build, scripts/web --bench)" >&2; exit 2; }
done

# The median of a run's repetitions, in ms.
median_ms() {
  "$@" --benchmark_filter="$filter" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/_median / { for (i = 1; i < NF; ++i) if ($(i + 1) == "ms") { print $i; exit } }'
}

ratios=()
for ((r = 1; r <= rounds; ++r)); do
  n=$(median_ms "$native")
  w=$(median_ms node "$wasm")
  ratio=$(awk -v w="$w" -v n="$n" 'BEGIN { printf "%.3f", w / n }')
  ratios+=("$ratio")
  echo "round $r: native $n ms, wasm $w ms, wasm / native $ratio"
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "wasm / native: median %.3f (%.3f-%.3f over %d rounds)\n", m, v[1], v[NR], NR }'
