#!/usr/bin/env bash
# Self-play throughput: whole matches per second on the headless backend, the
# cost per match at several run lengths (it should stay flat), and peak memory.
# usage: bench/selfplay_bench.sh [BUILD_DIR] [COUNTS...]
set -euo pipefail
build=${1:-build}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100 1000 10000)
game=$build/game
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$game"/cards.pic "$game"/qortext.hlp "$dir"/
for f in qor.sav qor.sum; do [ -e "$game/$f" ] && cp "$game/$f" "$dir"/; done
printf '%-10s %12s %14s %12s\n' matches seconds "ms/match" "peak RSS KB"
for n in "${counts[@]}"; do
  cp "$game"/qor.sav "$game"/qor.sum "$dir"/ 2>/dev/null || true
  /usr/bin/time -f '%e %M' -o "$dir/time.txt" \
    "$game/qor" --headless --dir "$dir" --bot "$n" --seed 1 > /dev/null
  read -r secs rss < "$dir/time.txt"
  awk -v n="$n" -v s="$secs" -v r="$rss" \
    'BEGIN { printf "%-10d %12.2f %14.3f %12d   (%.0f matches/s)\n", n, s, 1000*s/n, r, n/(s>0?s:0.001) }'
done
