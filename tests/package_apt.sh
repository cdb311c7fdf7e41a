#!/usr/bin/env bash
# The Debian package as a player meets it (as root, on CI): installed with
# apt, a match played by the installed command, then the package removed.
# The command and its files must go; the player's game directory, records
# and all, must stay as the match left it.
# Usage: package_apt.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || fail "apt needs root"
export DEBIAN_FRONTEND=noninteractive

apt-get install -y -q "$deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fail "apt-get install"; }
[ -x /usr/games/qor ] || fail "no command /usr/games/qor"

home=$tmp/home
mkdir "$home"
dir=$home/.local/share/qor
HOME=$home XDG_DATA_HOME= /usr/games/qor --headless --bot 1 --seed 5 >"$tmp/run.out" 2>&1 ||
  { cat "$tmp/run.out"; fail "the installed game"; }
cmp -s "$dir/qor.sav" /usr/share/games/qor/qor.sav && fail "the match booked nothing"
(cd "$dir" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$tmp/played"

apt-get remove -y -q qor >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fail "apt-get remove"; }
for gone in /usr/games/qor /usr/lib/games/qor /usr/share/games/qor /usr/share/doc/qor; do
  [ ! -e "$gone" ] || fail "$gone is still there after the removal"
done
(cd "$dir" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$tmp/after"
diff -u "$tmp/played" "$tmp/after" || fail "the removal changed the player's game directory"
echo "apt install, a match and apt remove: the game directory ($(wc -l <"$tmp/after") files) is intact"
