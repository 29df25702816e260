#!/usr/bin/env bash
# bench/balance.sh [BUILD_DIR]: how the autoplay bot's skill levels fare against the opponent.
# Plays seeds 1..20 of a single match (--mode Match, no power cards) headless for each row:
# the novice, average and expert bot at stored level 1, and the expert bot with the opponent's
# stored strength raised 0, 5, 10 and 20 steps. Prints a Markdown table: wins, goals for and
# against, and the bot's shots, over the 20 matches.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
exe="$build/app/pitch-duel"

row() {  # row BOT STEPS
  local bot="$1" steps="$2" wins=0 for=0 against=0 shots=0 seed out data result
  for seed in $(seq 1 20); do
    data=$(mktemp -d)
    out=$("$exe" --headless --autoplay --scene Match --mode Match --seed "$seed" --bot "$bot" \
      --level 1 --difficulty-steps "$steps" --data-dir "$data" --log-level debug 2>&1 || true)
    rm -rf "$data"
    result=$(grep -oE 'result (WIN|LOSE|DRAW) [0-9]+-[0-9]+' <<<"$out" | tail -1)
    [[ "$result" == *WIN* ]] && wins=$((wins + 1))
    if [[ "$result" =~ ([0-9]+)-([0-9]+)$ ]]; then
      for=$((for + BASH_REMATCH[1]))
      against=$((against + BASH_REMATCH[2]))
    fi
    shots=$((shots + $(grep -oE 'autoplay bot [a-z]+: [0-9]+ shots' <<<"$out" | grep -oE '[0-9]+' | tail -1 || echo 0)))
  done
  printf '| %s | %s | %d / 20 (%d%%) | %d | %d | %d |\n' "$bot" "$steps" "$wins" $((wins * 5)) \
    "$for" "$against" "$shots"
}

echo '| bot | difficulty steps | wins | goals for | goals against | shots |'
echo '|---|---|---|---|---|---|'
for bot in novice average expert; do
  row "$bot" 0
done
for steps in 5 10 20; do
  row expert "$steps"
done
