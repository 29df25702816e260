#!/usr/bin/env bash
# bench/compare.sh [BUILD_DIR]: the whole headless match against the physics floor, side by
# side in one run: wall time (Google Benchmark) and instructions (valgrind callgrind).
set -euo pipefail
build="${1:-build/release}"
match="$build/bench/bench_match"
floor="$build/bench/bench_physics"
for exe in "$match" "$floor"; do
  [ -x "$exe" ] || { echo "missing $exe: build Release first (scripts/build release)" >&2; exit 1; }
done

echo "== wall time (one core, repetitions interleaved by the benchmark library)"
taskset -c 0 "$floor" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median|mean'
taskset -c 0 "$match" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median|mean'

count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
echo "== instructions (callgrind)"
steps=$("$match" --once 1 | sed -n 's/.*, \([0-9]*\) physics steps.*/\1/p')
floor_ir=$(count "$floor" --once "$steps")
match_ir=$(count "$match" --once 1)
echo "physics floor ($steps steps, the match's length): $floor_ir"
echo "whole match ($steps physics steps, scene load included): $match_ir"
awk -v m="$match_ir" -v f="$floor_ir" 'BEGIN { printf "match / floor: %.2f\n", m / f }'
