#!/usr/bin/env bash
# bench/frontend.sh [BUILD_DIR] [MATCHES]: the front end's figures, 1280 x 720 under Xvfb at LOW.
#   1. main to the first drawn main-menu frame with the splash skipped (--splash 0), software
#      renderer and no-op driver, no bot;
#   2. the game's own CPU per frame in the menus (no-op driver, two cores);
#   3. Play to the first match frame, the longest frame on the way, and the CPU per match frame,
#      over MATCHES (default 3) matches the bot plays from the main menu (no-op driver, two
#      cores);
#   4. peak memory after 1 and after 20 menu -> match -> menu round trips (headless).
# The no-op driver (GALLIUM_NOOP) takes the pixel work away, so what is left is the game's own.
# Its threaded context corrupts buffers the interface grows, so it runs unthreaded.
set -euo pipefail
build="${1:-build/release}"
matches="${2:-3}"
game="$build/app/pitch-duel"
[ -x "$game" ] || { echo "missing $game: build Release first (scripts/build release)" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
screen=(xvfb-run -a -s "-screen 0 1280x720x24")
noop=(env GALLIUM_NOOP=1 GALLIUM_THREAD=0)
two=(taskset -c 0,1)

echo "== first main-menu frame (LOW, no bot)"
for run in software noop; do
  wrap=()
  [ "$run" = noop ] && wrap=("${noop[@]}")
  rm -rf "$data"/*
  printf '%-9s' "$run"
  "${wrap[@]}" "${screen[@]}" "$game" --window --quality LOW --splash 0 --frames 60 --frame-stats \
    --seed 1 --data-dir "$data" --log-level error 2>/dev/null | grep '^first main menu' || echo
done

echo "== menus, two cores, no-op driver"
rm -rf "$data"/*
"${two[@]}" "${noop[@]}" "${screen[@]}" "$game" --window --quality LOW --frames 600 --frame-stats \
  --seed 1 --data-dir "$data" --log-level error 2>/dev/null | grep 'in the menus'

echo "== $matches matches from the main menu, two cores, no-op driver"
rm -rf "$data"/*
"${two[@]}" "${noop[@]}" "${screen[@]}" "$game" --window --quality LOW --autoplay --matches "$matches" \
  --frames 1000000 --frame-stats --seed 1 --data-dir "$data" --log-level error 2>/dev/null |
  grep -E '^play to|in a match'

echo "== peak memory, headless round trips"
for n in 1 20; do
  rm -rf "$data"/*
  kb=$( { /usr/bin/time -f '%M' "$game" --headless --autoplay --matches "$n" --seed 1 \
    --data-dir "$data" --log-level error >/dev/null; } 2>&1 | tail -1)
  printf '%2d round trips: %.1f MB\n' "$n" "$(echo "$kb / 1024" | bc -l)"
done
