#!/usr/bin/env bash
# bench/frames.sh [BUILD_DIR]: frames per second, frame-time percentiles, time to the first frame
# and peak memory of 600 frames of a live (bot-played) match at each quality level, 1280 x 720
# under Xvfb.
set -euo pipefail
game="${1:-build/release}/app/pitch-duel"
[ -x "$game" ] || { echo "missing $game: build Release first (scripts/build release)" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for quality in VERYLOW LOW MEDIUM; do
  printf '%-8s ' "$quality"
  xvfb-run -a -s "-screen 0 1280x720x24" "$game" --window --autoplay --quality "$quality" \
    --frames 600 --frame-stats --seed 1 --data-dir "$data" --log-level error | grep '^frames'
done
