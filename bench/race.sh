#!/usr/bin/env bash
# Starts N games at once in one fresh game directory, ROUNDS times, each a new
# player signed in by a script who then plays MATCHES matches with the
# self-play driver, and prints how many played, how many were refused because
# the directory was in use (status 4), and how many rounds left a pair of
# records that the next start refuses (must be 0).
# usage: bench/race.sh BUILD [ROUNDS [N [MATCHES]]]
set -euo pipefail
build=$(cd "${1:?usage: bench/race.sh BUILD [ROUNDS [N [MATCHES]]]}" && pwd)
rounds=${2:-300} n=${3:-2} matches=${4:-10}
qor=$build/game/qor dist=$build/distributed
played=0 busy=0 other=0 refused=0
for _ in $(seq "$rounds"); do
  d=$(mktemp -d)
  cp "$dist"/{cards.pic,qortext.hlp,qor.sav,qor.sum} "$d"/
  pids=()
  for i in $(seq "$n"); do
    printf 'key Enter\nkey Enter\ntext Player%s\nkey Enter\ntext pw%s\nkey Enter\nkey Enter\n' "$i" "$i" > "$d/s$i.txt"
    "$qor" --headless --dir "$d" --script "s$i.txt" --bot "$matches" > /dev/null 2>&1 &
    pids+=($!)
  done
  for p in "${pids[@]}"; do
    status=0
    wait "$p" || status=$?
    case $status in
      0) played=$((played + 1)) ;;
      4) busy=$((busy + 1)) ;;
      *) other=$((other + 1)) ;;
    esac
  done
  : > "$d/none.txt"
  status=0
  "$qor" --headless --dir "$d" --script none.txt > /dev/null 2>&1 || status=$?
  [ "$status" = 3 ] || refused=$((refused + 1))
  rm -rf "$d"
done
echo "rounds $rounds, $n games at once: $played played, $busy refused as in use, $other other endings, $refused refused pairs"
