#!/usr/bin/env bash
# Plays MATCHES whole matches with the self-play driver on the headless
# backend, in a fresh copy of the game directory, and checks that the run
# ended normally and its trace holds every match.
# usage: selfplay.sh QOR GAME_DIR MATCHES SEED
set -euo pipefail
qor=$1 game=$2 matches=$3 seed=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$game"/cards.pic "$game"/qortext.hlp "$dir"/
for f in qor.sav qor.sum; do [ -e "$game/$f" ] && cp "$game/$f" "$dir"/; done
"$qor" --headless --dir "$dir" --bot "$matches" --seed "$seed" --bot-seed "$seed" \
  --trace "$dir/trace.jsonl" > "$dir/stdout.txt"
ended=$(grep -c '"ev":"match_end"' "$dir/trace.jsonl" || true)
if [ "$ended" -ne "$matches" ]; then
  echo "expected $matches finished matches in the trace, found $ended" >&2
  exit 1
fi
echo "$matches matches played"
