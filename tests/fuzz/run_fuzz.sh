#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a short while on a
# scratch copy of its seed inputs and saved findings. Exits non-zero on the
# first finding (libFuzzer writes the input into the scratch directory and
# this prints where). Usage: tests/fuzz/run_fuzz.sh [seconds per target]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-20}
build=${QOR_FUZZ_BUILD_DIR:-$here/build-fuzz-ci}
cmake -S "$here" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQOR_FUZZ=ON \
  -DQOR_TESTS=OFF -DQOR_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_targets -j"$(nproc)" >/dev/null
scratch=$(mktemp -d)
for t in sav help pictures sums script; do
  mkdir -p "$scratch/$t/corpus" "$scratch/$t/found"
  cp "$here/tests/fuzz/corpus/$t/"* "$scratch/$t/corpus/"
  regress=()
  [ -d "$here/tests/fuzz/regress/$t" ] && regress=("$here/tests/fuzz/regress/$t")
  if ! "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$scratch/$t/found/" "$scratch/$t/corpus" "${regress[@]}" \
       >"$scratch/$t/log" 2>&1; then
    tail -n 40 "$scratch/$t/log"
    echo "fuzz_$t: finding in $scratch/$t/found" >&2
    exit 1
  fi
  echo "fuzz_$t: $(grep -a -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$t/log" | grep -o '[0-9]*$') runs, no finding"
done
rm -rf "$scratch"
