#!/usr/bin/env bash
# The expert's figures from the arena (qor --arena):
#   - its match rate against the classic computer from the human's seat, and
#     the classic rules' rate from the human's seat against it in the
#     computer's seat, each with the 95 % Wilson interval, over N matches on
#     every core (the result does not depend on the threads);
#   - its time a decision, median, 99th percentile and largest, on one core,
#     in either seat (separate runs of a tenth of the matches with --jobs 1,
#     so that other threads do not share the core);
#   - the same as the game's expert plays a person, never told who sits in
#     the other seat (--expert-model person), beside the expert that knows
#     only the rules of the deal (--expert-model rules): in either seat
#     against the classic rules and against random cards, the match rate and
#     the card points a deal, and the person model's time a decision.
#
#   bench/expert_bench.sh [BUILD_DIR] [N]      (defaults: build, 2000)
#   JOBS=J bench/expert_bench.sh ...           (threads of the long runs; all cores by default)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
n=${2:-2000}
qor=$build/game/qor

field() { sed -n "s/.*\"$1\":\\([^,}]*\\).*/\\1/p"; }
interval() { sed -n 's/.*"wilson95":\[\([^]]*\)\].*/\1/p'; }

jobs=()
if [ -n "${JOBS:-}" ]; then jobs=(--jobs "$JOBS"); fi
tenth=$(( n / 10 > 0 ? n / 10 : 1 ))
human=$("$qor" --arena "$n" --player expert --opponent classic --seed 1 "${jobs[@]}")
computer=$("$qor" --arena "$n" --player classic --opponent expert --seed 1 "${jobs[@]}")
timed=$("$qor" --arena "$tenth" --player expert --opponent classic --seed 2 --jobs 1)
times=$(printf '%s' "$timed" | sed -n 's/.*"expert":{\([^}]*\)}.*/\1/p')
timed_computer=$("$qor" --arena "$tenth" --player classic --opponent expert --seed 2 --jobs 1)
times_computer=$(printf '%s' "$timed_computer" | sed -n 's/.*"expert":{\([^}]*\)}.*/\1/p')

printf '%-52s %10s   %s\n' "expert, human's seat, vs classic: matches won" "$(printf '%s' "$human" | field rate)" \
    "95 % $(printf '%s' "$human" | interval); qor --arena $n --player expert --opponent classic --seed 1"
printf '%-52s %10s   %s\n' "classic from the human's seat vs expert: won" "$(printf '%s' "$computer" | field rate)" \
    "95 % $(printf '%s' "$computer" | interval); qor --arena $n --player classic --opponent expert --seed 1"
printf '%-52s %10s   %s\n' "expert, time a decision, one core (ms)" "" "$times; --jobs 1, $tenth matches"
printf '%-52s %10s   %s\n' "the same in the computer's seat (ms)" "" "$times_computer; --jobs 1, $tenth matches"

# The expert as it plays a person, and on the rules alone: the rate (with
# its interval) and the card points a deal of the expert's side.
expert_points() {  # the expert's side's card points a deal
    if [ "$1" = human ]; then sed -n 's/.*"points_per_deal":{"player":\([^,]*\),.*/\1/p'
    else sed -n 's/.*"points_per_deal":{[^}]*"opponent":\([^}]*\)}.*/\1/p'; fi
}
for against in classic random; do
    for seat in human computer; do
        for model in person rules; do
            if [ "$seat" = human ]; then args=(--player expert --opponent "$against")
            else args=(--player "$against" --opponent expert); fi
            out=$("$qor" --arena "$n" "${args[@]}" --expert-model "$model" --seed 1 "${jobs[@]}")
            label="expert ($model), $seat's seat, vs $against: won"
            [ "$seat" = computer ] && label="$against from the human's seat vs expert ($model): won"
            printf '%-58s %10s   %s\n' "$label" "$(printf '%s' "$out" | field rate)" \
                "95 % $(printf '%s' "$out" | interval); expert's points a deal $(printf '%s' "$out" | expert_points "$seat"); qor --arena $n ${args[*]} --expert-model $model --seed 1"
        done
    done
done
timed=$("$qor" --arena "$tenth" --player expert --opponent classic --expert-model person --seed 2 --jobs 1)
times=$(printf '%s' "$timed" | sed -n 's/.*"expert":{\([^}]*\)}.*/\1/p')
printf '%-52s %10s   %s\n' "expert (person), time a decision, one core (ms)" "" "$times; --jobs 1, $tenth matches"
