#!/usr/bin/env bash
# Plays MATCHES whole matches with the self-play driver on the headless
# backend, in a fresh copy of the game directory, and checks that the run
# ended normally through the exit query, that its trace holds every match
# and, given the trace checker, that the trace keeps every rule of the play.
# Any further arguments go to the program (e.g. --bot-chaos).
# usage: selfplay.sh QOR GAME_DIR MATCHES SEED [TRACECHECK [QOR_OPTIONS...]]
set -euo pipefail
qor=$1 game=$2 matches=$3 seed=$4
checker=${5:-}
shift $(( $# < 5 ? $# : 5 ))
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$game"/cards.pic "$game"/qortext.hlp "$dir"/
for f in qor.sav qor.sum; do [ -e "$game/$f" ] && cp "$game/$f" "$dir"/; done
"$qor" --headless --dir "$dir" --bot "$matches" --seed "$seed" --bot-seed "$seed" \
  --trace "$dir/trace.jsonl" "$@" > "$dir/stdout.txt"
ended=$(grep -c '"ev":"match_end"' "$dir/trace.jsonl" || true)
if [ "$ended" -ne "$matches" ]; then
  echo "expected $matches finished matches in the trace, found $ended" >&2
  exit 1
fi
if [ "$(tail -n 1 "$dir/trace.jsonl")" != '{"ev":"exit"}' ]; then
  echo "the run did not leave through the exit query" >&2
  exit 1
fi
if [ -n "$checker" ]; then
  "$checker" "$dir/trace.jsonl"
fi
echo "$matches matches played"
