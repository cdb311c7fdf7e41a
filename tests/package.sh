#!/usr/bin/env bash
# The Debian package of a build: packed by cpack as scripts/build-deb packs
# it, unpacked into a scratch root (dpkg -x), its files and control fields
# checked, judged by lintian, desktop-file-validate and appstreamcli, its
# manual page rendered, and the installed command started headless to the
# title screen.
# Usage: package.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

version=$("$build/game/qor" --version)
version=${version#qor }
arch=$(dpkg --print-architecture)
cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$tmp/out/qor_${version}_${arch}.deb
[ -f "$deb" ] || fail "no qor_${version}_${arch}.deb, but: $(ls "$tmp/out")"
[ "$(dpkg-deb -f "$deb" Package)" = qor ] || fail "the package's name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
root=$tmp/root
dpkg -x "$deb" "$root"

# Every file, and nothing else.
(cd "$root" && find . ! -type d | sort) >"$tmp/files"
app_id=$(basename "$(ls "$root"/usr/share/metainfo/*.metainfo.xml)" .metainfo.xml)
{
  printf '%s\n' ./usr/games/qor ./usr/lib/games/qor/qor ./usr/lib/games/qor/qor-datagen \
    ./usr/share/applications/qor.desktop ./usr/share/doc/qor/changelog.gz \
    ./usr/share/doc/qor/copyright ./usr/share/games/qor/cards.pic ./usr/share/games/qor/qor.sav \
    ./usr/share/games/qor/qor.sum ./usr/share/games/qor/qortext.hlp \
    ./usr/share/games/qor/qorx.sav ./usr/share/games/qor/qorx.sum \
    ./usr/share/icons/hicolor/scalable/apps/qor.svg ./usr/share/man/man6/qor.6.gz \
    ./usr/share/man/ru/man6/qor.6.gz \
    "./usr/share/metainfo/$app_id.metainfo.xml"
  for size in 16 22 24 32 48 64 128 256; do
    echo "./usr/share/icons/hicolor/${size}x${size}/apps/qor.png"
  done
} | sort >"$tmp/expected"
diff -u "$tmp/expected" "$tmp/files" || fail "the package's files (- expected, + found)"
for f in cards.pic qortext.hlp qor.sav qor.sum qorx.sav qorx.sum; do
  cmp -s "$root/usr/share/games/qor/$f" "$build/distributed/$f" || fail "$f is not the distributed one"
done
grep -q "Hershey" "$root/usr/share/doc/qor/copyright" || fail "the copyright file lacks the fonts' credit"

# The dependencies come from the binaries: each library they load is named.
depends=$(dpkg-deb -f "$deb" Depends)
depended=$(sed 's/ *([^)]*)//g; s/ *[|,] */\n/g' <<<"$depends")  # the names alone, one a line
for program in qor qor-datagen; do
  for soname in $(readelf -d "$root/usr/lib/games/qor/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldconfig -p | awk -v l="$soname" '$1 == l && !found { print $NF; found = 1 }')
    [ -n "$path" ] || fail "$soname is not known to ldconfig"
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null ||
            dpkg -S "${path#/usr}" 2>/dev/null) || fail "no package holds $path"
    owner=${owner%%:*}
    grep -qxF "$owner" <<<"$depended" || fail "Depends ($depends) lacks $owner, for $soname"
  done
done

# The tools of the field.
lintian --fail-on error,warning --display-info "$deb" >"$tmp/lintian" 2>&1 || { cat "$tmp/lintian"; fail "lintian"; }
cat "$tmp/lintian"
desktop-file-validate "$root/usr/share/applications/qor.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli validate"

# The metainfo: the version's release first, and its screenshots the ones
# this build shot, at 4:3.
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
first=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1)
[ "$first" = "<release version=\"$version\"" ] || fail "the newest release is $first, not $version"
shots=$(sed -n 's|.*<image[^>]*>\(.*\)</image>.*|\1|p' "$metainfo")
[ "$(wc -l <<<"$shots")" = 2 ] || fail "two screenshots wanted: $shots"
for url in $shots; do
  png=$build/screenshots/$(basename "$url")
  [ -f "$png" ] || fail "no screenshot $png for $url"
  # width and height, from the PNG header
  [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = 00000500000003c0 ] || fail "$png is not 1280 x 960"
done

# The manual pages, English and Russian: no complaint from man, every option
# of that language's --help in it, the version at its foot.
for lang in en ru; do
  man_page=$root/usr/share/man/man6/qor.6.gz
  [ "$lang" = en ] || man_page=$root/usr/share/man/$lang/man6/qor.6.gz
  MANWIDTH=100 man --warnings -E UTF-8 -l "$man_page" >"$tmp/man.txt" 2>"$tmp/man.err"
  [ ! -s "$tmp/man.err" ] || { cat "$tmp/man.err"; fail "man reports problems ($lang)"; }
  options=$("$build/game/qor" --lang "$lang" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p')
  [ -n "$options" ] || fail "qor --lang $lang --help lists no options"
  for option in $options; do
    grep -Eq -- "^ *$option( |$)" "$tmp/man.txt" || fail "the $lang manual page lacks $option"
  done
  grep -q "qor $version" "$tmp/man.txt" || fail "the $lang manual page does not name version $version"
done

# The installed command, in a player's home: its version, then headless to
# the title screen, the very screen the metainfo's first screenshot shows.
home=$tmp/home
mkdir "$home"
installed() { HOME=$home XDG_DATA_HOME= "$root/usr/games/qor" "$@"; }
[ "$(installed --version)" = "qor $version" ] || fail "the installed --version"
printf 'seed 11\nshot %s\n' "$tmp/title.png" >"$tmp/title.txt"
status=0
installed --headless --script "$tmp/title.txt" >"$tmp/run.out" 2>&1 || status=$?
[ "$status" = 3 ] || { cat "$tmp/run.out"; fail "the installed game ended with $status, not at the title (3)"; }
cmp -s "$tmp/title.png" "$build/screenshots/raw/title.png" || fail "the installed game's title screen differs"
for f in cards.pic qortext.hlp qor.sav qor.sum qorx.sav qorx.sum; do
  [ -f "$home/.local/share/qor/$f" ] || fail "the player's game directory lacks $f"
done
echo "the package $(basename "$deb") passes"
