#!/usr/bin/env bash
# bench/frames.sh [BUILD_DIR] [two-cores]: frames per second, frame-time percentiles, time to the
# first frame and peak memory of 600 frames of a live (bot-played) match at each quality level,
# 1280 x 720 under Xvfb, then the floor under them (bench_window_floor: clear and swap; an empty
# scene). With two-cores, everything runs on CPUs 0 and 1 and Mesa's software renderer uses two
# threads, as on a two-core machine.
set -euo pipefail
build="${1:-build/release}"
game="$build/app/pitch-duel"
floor="$build/bench/bench_window_floor"
[ -x "$game" ] || { echo "missing $game: build Release first (scripts/build release)" >&2; exit 1; }
run=()
if [ "${2:-}" = "two-cores" ]; then
  export LP_NUM_THREADS=2
  run=(taskset -c 0,1)
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for quality in VERYLOW LOW MEDIUM; do
  printf '%-8s ' "$quality"
  "${run[@]}" xvfb-run -a -s "-screen 0 1280x720x24" "$game" --window --autoplay --quality "$quality" \
    --frames 600 --frame-stats --seed 1 --data-dir "$data" --log-level error | grep '^frames'
done
if [ -x "$floor" ]; then
  for quality in VERYLOW LOW MEDIUM; do
    "${run[@]}" xvfb-run -a -s "-screen 0 1280x720x24" "$floor" --quality "$quality" 2>/dev/null |
      sed "s/^/floor $quality /"
  done
fi
