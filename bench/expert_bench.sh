#!/usr/bin/env bash
# The expert's figures from the arena (qor --arena):
#   - its match rate against the classic computer from the human's seat, and
#     the classic rules' rate from the human's seat against it in the
#     computer's seat, each with the 95 % Wilson interval, over N matches on
#     every core (the result does not depend on the threads);
#   - its time a decision, median, 99th percentile and largest, on one core,
#     in either seat (separate runs of a tenth of the matches with --jobs 1,
#     so that other threads do not share the core).
#
#   bench/expert_bench.sh [BUILD_DIR] [N]      (defaults: build, 2000)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
n=${2:-2000}
qor=$build/game/qor

field() { sed -n "s/.*\"$1\":\\([^,}]*\\).*/\\1/p"; }
interval() { sed -n 's/.*"wilson95":\[\([^]]*\)\].*/\1/p'; }

human=$("$qor" --arena "$n" --player expert --opponent classic --seed 1)
computer=$("$qor" --arena "$n" --player classic --opponent expert --seed 1)
timed=$("$qor" --arena "$(( n / 10 > 0 ? n / 10 : 1 ))" --player expert --opponent classic --seed 2 --jobs 1)
times=$(printf '%s' "$timed" | sed -n 's/.*"expert":{\([^}]*\)}.*/\1/p')
timed_computer=$("$qor" --arena "$(( n / 10 > 0 ? n / 10 : 1 ))" --player classic --opponent expert --seed 2 --jobs 1)
times_computer=$(printf '%s' "$timed_computer" | sed -n 's/.*"expert":{\([^}]*\)}.*/\1/p')

printf '%-52s %10s   %s\n' "expert, human's seat, vs classic: matches won" "$(printf '%s' "$human" | field rate)" \
    "95 % $(printf '%s' "$human" | interval); qor --arena $n --player expert --opponent classic --seed 1"
printf '%-52s %10s   %s\n' "classic from the human's seat vs expert: won" "$(printf '%s' "$computer" | field rate)" \
    "95 % $(printf '%s' "$computer" | interval); qor --arena $n --player classic --opponent expert --seed 1"
printf '%-52s %10s   %s\n' "expert, time a decision, one core (ms)" "" "$times; --jobs 1, $(( n / 10 > 0 ? n / 10 : 1 )) matches"
printf '%-52s %10s   %s\n' "the same in the computer's seat (ms)" "" "$times_computer; --jobs 1, $(( n / 10 > 0 ? n / 10 : 1 )) matches"
