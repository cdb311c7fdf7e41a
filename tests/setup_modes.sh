#!/usr/bin/env bash
# ./play and ./check share one build folder (scripts/setup --play / --check):
# the set-up is run with a cmake and a dpkg-query that only log what they
# are asked, and each case checks the configure's options, the targets
# built and the packages looked for.
#  - a first --play turns the tests and the benchmarks off and builds the game alone;
#  - a --play in a folder configured before changes none of its options (a
#    ./check's tests stay) and still builds the game alone;
#  - --check turns them on (a folder --play configured gets its tests), and
#    the caller's own options come after, so they win;
#  - --play looks only for the packages of packages.txt, --check for both lists.
# Usage: setup_modes.sh SOURCE_DIR
set -euo pipefail
src=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$tmp/tree/scripts" "$tmp/bin"
cp "$src/scripts/setup" "$src/scripts/packages.txt" "$src/scripts/packages-check.txt" "$tmp/tree/scripts/"
cat >"$tmp/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
# Logs its arguments; a configure (-B DIR) leaves a cache as cmake does.
printf '%s\n' "$*" >>"$QOR_FAKE_LOG"
while (($#)); do
  if [ "$1" = -B ]; then mkdir -p "$2" && touch "$2/CMakeCache.txt"; fi
  shift
done
FAKE
cat >"$tmp/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
# Every package is installed; the names asked for are logged.
printf 'asked %s\n' "${!#}" >>"$QOR_FAKE_LOG"
printf 'install ok installed'
FAKE
chmod +x "$tmp/bin/cmake" "$tmp/bin/dpkg-query"
export PATH="$tmp/bin:$PATH" QOR_FAKE_LOG="$tmp/log" QOR_BUILD_DIR="$tmp/build"

# Runs the set-up with ARGS; the log holds what it did.
run() {
  : >"$tmp/log"
  "$tmp/tree/scripts/setup" "$@" >/dev/null || fail "setup $* failed"
}
configure() { grep -- ' -B ' "$tmp/log"; }
build() { grep -- '--build' "$tmp/log"; }
has() { grep -q -- "$2" <<<"$1"; }

# case: what            | fresh folder | setup arguments
while IFS='|' read -r what fresh args; do
  what=$(echo $what) fresh=$(echo $fresh)
  [ "$fresh" = yes ] && rm -rf "$tmp/build"
  read -ra argv <<<"$args"
  run "${argv[@]}"
  c=$(configure) b=$(build)
  case "$what" in
    first-play)
      has "$c" '-DQOR_TESTS=OFF' && has "$c" '-DQOR_BENCH=OFF' || fail "$what: $c"
      has "$b" '--target qor' || fail "$what: $b" ;;
    play-after-check)
      ! has "$c" '-DQOR_TESTS' && ! has "$c" '-DQOR_BENCH' && ! has "$c" 'CMAKE_BUILD_TYPE' || fail "$what: $c"
      has "$b" '--target qor' || fail "$what: $b" ;;
    check-after-play)
      has "$c" '-DQOR_TESTS=ON' && has "$c" '-DQOR_BENCH=ON' || fail "$what: $c"
      ! has "$b" '--target' || fail "$what: $b" ;;
    check-with-own-options)
      has "$c" '-DQOR_BENCH=ON -DQOR_WERROR=ON -DQOR_BENCH=OFF' || fail "$what: the caller's options must come last: $c" ;;
  esac
  asked=$(grep '^asked' "$tmp/log" | sed 's/^asked //')
  if has "$args" --play; then
    ! has "$asked" libgtest-dev || fail "$what: --play looks for the tests' packages"
    has "$asked" libsdl2-dev || fail "$what: --play does not look for the build's packages"
  else
    has "$asked" libgtest-dev && has "$asked" libsdl2-dev || fail "$what: --check looks for: $asked"
  fi
done <<'CASES'
first-play             | yes | --play
check-after-play       | no  | --check
play-after-check       | no  | --play
check-with-own-options | no  | --check -DQOR_WERROR=ON -DQOR_BENCH=OFF
CASES
echo "the set-up's four cases hold"
