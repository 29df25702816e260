#!/usr/bin/env bash
# bench/network_frames_callgrind.sh [BUILD_DIR] [FRAMES]: the frames of bench_network_frames
# (one round: no network, then the trickling server) counted in instructions under callgrind,
# which do not drift with the machine's load. The bench dumps one profile a frame, of the main
# thread only; this prints, for each run, the median and 99th percentile and the heaviest frames,
# each with the innermost of our functions that holds most of it (what the frame is doing).
set -euo pipefail
build="${1:-build/release}"
frames="${2:-900}"
bench="$build/bench/bench_network_frames"
[ -x "$bench" ] || { echo "missing $bench: build Release first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --collect-atstart=no --separate-threads=yes \
  --callgrind-out-file="$out/cg" "$bench" "$frames" 1 2>/dev/null | grep -v '^each\|least'

# One line a frame: run, frame, instructions, file.
for f in "$out"/cg.*-01; do
  awk -v file="$f" '/^desc: Trigger: Client Request:/ { run = $5; frame = $7 }
                    /^summary:/ { print run, frame, $2, file; exit }' "$f"
done | sort -k3,3nr >"$out/frames"

# The innermost of our functions with at least 60 % of the frame's instructions.
what() {
  callgrind_annotate --inclusive=yes "$1" 2>/dev/null |
    awk '$2 ~ /^\(/ { share = substr($2, 2) + 0
                      if (share >= 60 && $0 !~ /std::|nlohmann|libc|ld-linux|\(below main\)|main \[|Play\(|Engine::Step/) {
                        sub(/^.*\?\?\?:/, ""); sub(/ \[.*$/, ""); sub(/\(.*$/, ""); last = $0 } }
         END { print last }'
}

for run in quiet slow; do
  label=$([ "$run" = quiet ] && echo "no network" || echo "trickling server")
  grep "^$run " "$out/frames" >"$out/$run" || true
  n=$(wc -l <"$out/$run")
  [ "$n" -gt 0 ] || continue
  median=$(sort -k3,3n "$out/$run" | awk -v n="$n" 'NR == int(n / 2) + 1 { print $3 }')
  p99=$(sort -k3,3n "$out/$run" | awk -v n="$n" 'NR == int(n * 0.99) + 1 { print $3 }')
  printf '%s: %d frames, median %d instructions, p99 %d\n' "$label" "$n" "$median" "$p99"
  head -6 "$out/$run" | while read -r _ frame ir file; do
    printf '  frame %4d %11d instructions  %s\n' "$frame" "$ir" "$(what "$file")"
  done
done
