#!/usr/bin/env bash
# Instructions per self-play match, counted by callgrind: unlike the times of
# selfplay_bench.sh they do not move with the machine's other load, so two
# builds can be compared on a busy machine. Two runs of different lengths
# give the cost per match (their difference) and the fixed cost of a run
# (start-up, title, sign-in).
# usage: bench/selfplay_instructions.sh [BUILD_DIR] [SHORT] [LONG]   (10 and 60 matches)
set -euo pipefail
build=${1:-build}
short=${2:-10}
long=${3:-60}
command -v valgrind > /dev/null || { echo "selfplay_instructions: valgrind is needed" >&2; exit 1; }
game=$build/game
tmp=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && tmp=/dev/shm
dir=$(mktemp -d "$tmp/qor-instr.XXXXXX")
trap 'rm -rf "$dir"' EXIT

count() {
  cp "$game"/cards.pic "$game"/qortext.hlp "$dir"/
  for f in qor.sav qor.sum; do [ -e "$game/$f" ] && cp "$game/$f" "$dir"/; done
  rm -f "$dir"/qor.commit "$dir"/*.new
  valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$game/qor" --headless --dir "$dir" --bot "$1" --seed 1 2>&1 > /dev/null |
    awk '/Collected/ { print $4 }'
}
a=$(count "$short")
b=$(count "$long")
awk -v s="$short" -v l="$long" -v a="$a" -v b="$b" 'BEGIN {
  per = (b - a) / (l - s)
  printf "%d matches: %.0f instructions\n%d matches: %.0f instructions\n", s, a, l, b
  printf "per match: %.2f M   fixed: %.1f M\n", per / 1e6, (a - s * per) / 1e6
}'
