#!/usr/bin/env bash
# Self-play throughput: whole matches per second on the headless backend, the
# cost per match at several run lengths (it should stay flat), and peak memory.
# usage: bench/selfplay_bench.sh [BUILD_DIR] [COUNTS...]
#
# Each count is run QOR_BENCH_RUNS times (default 3) after one untimed run,
# and the median wall time is shown; the machine's other load shows as
# spread between the runs, which the median damps (selfplay_instructions.sh
# counts instructions instead, which load does not move). The game directory
# is made under QOR_BENCH_TMP (default /dev/shm when it is writable, else the
# system's temporary directory): the records are saved durably after every
# match, so on a disk the figure would measure the disk's syncs rather than
# the program.
set -euo pipefail
build=${1:-build}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100 1000 10000)
runs=${QOR_BENCH_RUNS:-3}
tmp=${QOR_BENCH_TMP:-}
if [ -z "$tmp" ]; then
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then tmp=/dev/shm; else tmp=${TMPDIR:-/tmp}; fi
fi
game=$build/game
dir=$(mktemp -d "$tmp/qor-bench.XXXXXX")
trap 'rm -rf "$dir"' EXIT
cp "$game"/cards.pic "$game"/qortext.hlp "$dir"/
echo "game directory on $(df -PT "$dir" | awk 'NR == 2 { print $2 }') ($dir), median of $runs runs"
# A run that is not timed first, so that the figures do not include the
# processor (or the virtual machine) waking up from idle.
for f in qor.sav qor.sum; do [ -e "$game/$f" ] && cp "$game/$f" "$dir"/; done
"$game/qor" --headless --dir "$dir" --bot 300 --seed 1 > /dev/null 2>&1 || true
printf '%-10s %12s %14s %12s\n' matches seconds "ms/match" "peak RSS KB"
for n in "${counts[@]}"; do
  times=()
  rss_max=0
  for ((r = 0; r < runs; ++r)); do
    for f in qor.sav qor.sum; do [ -e "$game/$f" ] && cp "$game/$f" "$dir"/; done
    rm -f "$dir"/qor.commit "$dir"/*.new
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$dir/time.txt" \
      "$game/qor" --headless --dir "$dir" --bot "$n" --seed 1 > /dev/null 2> "$dir/stderr.txt" ||
      { cat "$dir/stderr.txt" >&2; exit 1; }
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
    rss=$(tail -n 1 "$dir/time.txt")
    [ "$rss" -gt "$rss_max" ] && rss_max=$rss
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  awk -v n="$n" -v us="$median" -v r="$rss_max" \
    'BEGIN { s = us / 1e6; printf "%-10d %12.3f %14.3f %12d   (%.0f matches/s)\n", n, s, 1000 * s / n, r, n / (s > 0 ? s : 1e-6) }'
done
