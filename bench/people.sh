#!/usr/bin/env bash
# bench/people.sh [BUILD_DIR] [SEEDS]: how a first match goes for a new player.
# Plays seeds 1..SEEDS (default 10) of a single match (--mode Match, no power cards) headless on
# a fresh save at stored level 1, with the new player's stand-in at the keyboard in each of its
# three styles (idle, rusher, casual), then the same three and the expert bot with the
# opponent's stored strength raised 5, 10 and 20 steps. Prints a Markdown table per row:
# wins / draws / losses, goals for and against, the matches in which the player scored and
# those with goals at both ends, the opponent's median goals in a match, and the median time
# from a kick-off to the opponent's first shot after it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
seeds="${2:-10}"
exe="$build/app/pitch-duel"

median() {  # numbers on stdin, one a line
    sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "-"; exit }
        if (NR % 2) printf "%.1f\n", v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

row() {  # row BOT STEPS
    local bot="$1" steps="$2" seed out data result
    local wins=0 draws=0 losses=0 for=0 against=0 scored=0 both=0
    local againstList="" firstShots=""
    for seed in $(seq 1 "$seeds"); do
        data=$(mktemp -d)
        out=$("$exe" --headless --autoplay --scene Match --mode Match --seed "$seed" --bot "$bot" \
            --level 1 --difficulty-steps "$steps" --data-dir "$data" --log-level debug 2>&1 || true)
        rm -rf "$data"
        result=$(grep -oE 'result (WIN|LOSE|DRAW) [0-9]+-[0-9]+' <<<"$out" | tail -1)
        case "$result" in
            *WIN*) wins=$((wins + 1)) ;;
            *DRAW*) draws=$((draws + 1)) ;;
            *) losses=$((losses + 1)) ;;
        esac
        if [[ "$result" =~ ([0-9]+)-([0-9]+)$ ]]; then
            local f="${BASH_REMATCH[1]}" a="${BASH_REMATCH[2]}"
            for=$((for + f))
            against=$((against + a))
            [ "$f" -gt 0 ] && scored=$((scored + 1))
            [ "$f" -gt 0 ] && [ "$a" -gt 0 ] && both=$((both + 1))
            againstList+="$a"$'\n'
        fi
        # Seconds from each kick-off to the opponent's first shot before the next one.
        firstShots+=$(awk '
            /\[debug\] kick-off at / { kick = $4; waiting = 1 }
            /\[debug\] opponent shot from / && waiting { print $(NF - 1) - kick; waiting = 0 }
        ' <<<"$out")$'\n'
    done
    printf '| %s | %s | %d / %d / %d | %d | %d | %d | %d | %s | %s s |\n' "$bot" "$steps" \
        "$wins" "$draws" "$losses" "$for" "$against" "$scored" "$both" \
        "$(grep -v '^$' <<<"$againstList" | median)" "$(grep -v '^$' <<<"$firstShots" | median)"
}

echo "| player | difficulty steps | won / drawn / lost | goals for | goals against | matches scored in | goals at both ends | opponent's goals (median) | first shot after a kick-off (median) |"
echo '|---|---|---|---|---|---|---|---|---|'
for bot in idle rusher casual; do
    row "$bot" 0
done
for steps in 5 10 20; do
    for bot in idle rusher casual expert; do
        row "$bot" "$steps"
    done
done
