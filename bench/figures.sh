#!/usr/bin/env bash
# bench/figures.sh [BUILD_DIR] [BASE_BUILD_DIR]: the game's CPU, start-up and disk figures, each
# taken side by side for this build and (when given) a base build, in one run:
#   1. the headless match on its own (--scene Match --mode Match), whole and 60 s of play, in
#      instructions (callgrind), with the physics floor (bench_physics) at the same steps;
#   2. --autoplay --matches 100 through the menus on one core: CPU seconds and instructions;
#   3. the main thread's CPU in the first match frame at MEDIUM (no-op driver, two cores);
#   4. start to the first main-menu frame (no-op driver, two cores, 9 runs, alternating);
#   5. fsync/fdatasync calls made by the game's thread inside a frame, per menu round trip.
# SECTIONS="1 3" runs only those; CORE (default 0) and CORES (default 0,1) pick the CPUs. Instruction counts repeat run to run for the match on its own; through the menus the house
# ads load on a worker against the wall clock, so a run's path (and count) varies a little.
set -euo pipefail
build="${1:-build/release}"
base="${2:-}"
builds=("$build")
[ -n "$base" ] && builds+=("$base")
for b in "${builds[@]}"; do
  [ -x "$b/app/pitch-duel" ] || { echo "missing $b/app/pitch-duel" >&2; exit 1; }
done
[ -x "$build/bench/bench_physics" ] && [ -x "$build/bench/bench_match" ] ||
  { echo "missing the benches in $build: build Release first (scripts/build release)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
screen=(xvfb-run -a -s "-screen 0 1280x720x24")
noop=(env GALLIUM_NOOP=1 GALLIUM_THREAD=0)

count() {  # count COMMAND...: instructions of one run
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
fresh() {  # fresh DIR: an empty data folder
  rm -rf "$1" && mkdir -p "$1"
}
# A save past the tutorial, so a start opens on the main menu.
seasoned="$work/seasoned"
fresh "$seasoned"
"$build/app/pitch-duel" --headless --autoplay --matches 1 --seed 1 --data-dir "$seasoned" \
  --log-level error >/dev/null 2>&1 || true

section1() {
echo "== 1. the match on its own, instructions (callgrind)"
floor60=$(count "$build/bench/bench_physics" --once 3000)
echo "physics floor, 3000 steps (60 s): $floor60"
for seed in 1 7 13; do
  for what in whole 60 "60 0,2,3,8"; do
    set -- $what
    secs="" powers="" opts=()
    [ "$1" = 60 ] && secs=60 && opts+=(--seconds 60)
    [ $# -ge 2 ] && powers="$2" && opts+=(--powers "$2")
    steps=$("$build/bench/bench_match" --once "$seed" match "${secs:-0}" $powers |
      sed -n 's/.*, \([0-9]*\) physics steps.*/\1/p')
    floor=$floor60
    [ "$steps" != 3000 ] && floor=$(count "$build/bench/bench_physics" --once "$steps")
    played="whole match"
    [ -n "$secs" ] && played="$secs s"
    line="seed $seed, $played${powers:+, powers $powers}, $steps steps, floor $floor:"
    for i in "${!builds[@]}"; do  # the builds side by side, at once
      fresh "$work/d$i"
      count "${builds[$i]}/app/pitch-duel" --headless --autoplay --scene Match --mode Match \
        --seed "$seed" --data-dir "$work/d$i" "${opts[@]}" >"$work/n$i" &
    done
    wait
    for i in "${!builds[@]}"; do
      line+=$(awk -v n="$(cat "$work/n$i")" -v f="$floor" -v b="${builds[$i]}" \
        'BEGIN { printf "  %s %d (%.2f x floor, %.2f x 430.2 M)", b, n, n / f, n / 430.2e6 }')
    done
    echo "$line"
  done
done

}

section2() {
echo "== 2. --autoplay --matches 100 through the menus, one core"
for b in "${builds[@]}"; do
  fresh "$work/d"
  /usr/bin/time -f '%U %S' -o "$work/time" taskset -c "${CORE:-0}" "$b/app/pitch-duel" --headless \
    --autoplay --matches 100 --seed 1 --data-dir "$work/d" >/dev/null 2>&1 || true
  cpu=$(tail -1 "$work/time")
  n="(not counted: hours under callgrind)"
  if [ "$b" = "$build" ]; then
    fresh "$work/d"
    n=$(count "$b/app/pitch-duel" --headless --autoplay --matches 100 --seed 1 --data-dir "$work/d")
  fi
  echo "$b: $(echo "$cpu" | awk '{ printf "%.2f s CPU (%.2f user, %.2f system)", $1 + $2, $1, $2 }'), $n instructions"
done

}

section3() {
echo "== 3. first match frame at MEDIUM, no-op driver, two cores (3 matches from the main menu)"
echo "   (a build without the CPU line: the trip's longest frame is its first match frame)"
for b in "${builds[@]}"; do
  rm -rf "$work/d" && cp -r "$seasoned" "$work/d"
  printf '%s: ' "$b"
  taskset -c "${CORES:-0,1}" "${noop[@]}" "${screen[@]}" "$b/app/pitch-duel" --window --quality MEDIUM \
    --autoplay --matches 3 --frames 1000000 --frame-stats --seed 1 --data-dir "$work/d" \
    --log-level error 2>/dev/null | grep -E '^(first match frame CPU|play to)' | tr '\n' ' '
  echo
done

}

section4() {
echo "== 4. start to the first main-menu frame, no-op driver, two cores (9 runs each, alternating)"
for run in 1 2 3 4 5 6 7 8 9; do
  for i in "${!builds[@]}"; do
    rm -rf "$work/d" && cp -r "$seasoned" "$work/d"
    ms=$(taskset -c "${CORES:-0,1}" "${noop[@]}" "${screen[@]}" "${builds[$i]}/app/pitch-duel" --window \
      --quality LOW --splash 0 --frames 30 --frame-stats --seed 1 --data-dir "$work/d" \
      --log-level error 2>/dev/null | sed -n 's/^first main menu frame \([0-9]*\) ms.*/\1/p')
    echo "$ms" >>"$work/start-$i"
  done
done
for i in "${!builds[@]}"; do
  sort -n "$work/start-$i" | awk -v b="${builds[$i]}" \
    '{ v[NR] = $1 } END { printf "%s: min %d, median %d, max %d ms\n", b, v[1], v[int((NR + 1) / 2)], v[NR] }'
done

}

section5() {
echo "== 5. syncs by the game's thread inside a frame (3 matches from the main menu, strace)"
for b in "${builds[@]}"; do
  rm -rf "$work/d" && cp -r "$seasoned" "$work/d"
  strace -f -k -e trace=fsync,fdatasync -o "$work/strace" "$b/app/pitch-duel" --headless \
    --autoplay --matches 3 --seed 1 --data-dir "$work/d" --log-level error >/dev/null 2>&1 || true
  main=$(grep -oE '^[0-9]+' "$work/strace" | sort -n | head -1)
  # Each call with its stack; the game's thread's calls under Engine::Step are inside a frame.
  awk -v main="$main" '
    /^[0-9]+ / { if (call != "") done(); call = ($1 == main && $0 ~ /sync\(/) ? $0 : ""; framed = 0; next }
    call != "" && /Engine::Step/ { framed = 1 }
    function done() { total++; inFrame += framed; call = "" }
    END { if (call != "") done(); printf "%d on the game thread, %d of them inside a frame: %.1f per round trip\n", total, inFrame, inFrame / 3 }
  ' "$work/strace" | sed "s|^|$b: |"
done
}

for section in ${SECTIONS:-1 2 3 4 5}; do
  "section$section"
done
