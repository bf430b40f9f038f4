#!/usr/bin/env bash
# Builds the Debian package from a built tree with cpack and checks it: the file list, the
# dependencies, no path of the build or source tree in any file, the desktop entry and its
# icon, the copyright and changelog, lintian's verdict (no error), and that the extracted
# relcam-batch makes a short default run and finds the information texts where the package
# put them.
#
# usage: check_deb.sh <build folder> <version> <source folder>
# Exit 0 passed, 1 failed, 77 skipped (cpack, dpkg-deb, dpkg-shlibdeps or lintian missing).
set -euo pipefail
build=$(realpath "$1")
version=$2
source=$(realpath "$3")

for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (dpkg-dev, lintian)"; exit 77; }
done
work=$(mktemp -d /tmp/relcam-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/out/relcam_${version}_amd64.deb"
[[ -f "$deb" ]] || fail "no $(basename "$deb"): $(ls "$work/out")"

echo "== file list"
expected="./usr/bin/relcam
./usr/bin/relcam-batch
./usr/share/applications/relcam.desktop
./usr/share/doc/relcam/changelog.gz
./usr/share/doc/relcam/copyright
./usr/share/icons/hicolor/scalable/apps/relcam.svg
./usr/share/relcam/LichtuhrB.txt
./usr/share/relcam/eLichtuhrB.txt"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[[ "$files" == "$expected" ]] || fail "files are:"$'\n'"$files"

echo "== dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "   $depends"
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins \
               qt6-translations-l10n fonts-liberation; do
    grep -qxF "$package" <<<"$names" || fail "$package is not a dependency"
done

echo "== contents"
dpkg-deb -x "$deb" "$work/root"
for tree in "$build" "$source"; do
    if grep -rlF "$tree" "$work/root" >"$work/found"; then
        fail "the package holds paths of $tree: $(cat "$work/found")"
    fi
done
desktop="$work/root/usr/share/applications/relcam.desktop"
grep -qx 'Exec=relcam' "$desktop" || fail "desktop entry does not start relcam"
grep -qx 'Icon=relcam' "$desktop" || fail "desktop entry names no icon relcam"
grep -q '<svg' "$work/root/usr/share/icons/hicolor/scalable/apps/relcam.svg" || fail "icon is no SVG"
doc="$work/root/usr/share/doc/relcam"
grep -q '^Format: .*/copyright-format/1.0/$' "$doc/copyright" || fail "the copyright is not machine-readable"
gzip -t "$doc/changelog.gz" && zcat "$doc/changelog.gz" | head -1 | grep -q "^relcam ($version) " ||
    fail "the changelog does not start with version $version"

echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 ||
    { cat "$work/lintian.txt" >&2; fail "lintian reports errors"; }
sed 's/^/   /' "$work/lintian.txt"

echo "== the extracted relcam-batch makes a short default run"
mkdir "$work/run"
cd "$work/run"
set +e
{ echo 1; for _ in $(seq 15); do echo; done; } |
    "$work/root/usr/bin/relcam-batch" --area 400x300 --max-pictures 2 >out.txt 2>err.txt
status=$?
set -e
[[ $status -eq 0 ]] || { cat out.txt err.txt >&2; fail "relcam-batch ended with status $status"; }
grep -qx "page:     $work/root/usr/share/relcam/LichtuhrB.txt" out.txt ||
    { cat out.txt >&2; fail "the information text was not found where the package put it"; }
[[ -f WoKK0000.gif && -f WoKK0001.gif ]] || fail "pictures missing: $(ls)"
echo "PASS: $(basename "$deb"), $(stat -c %s "$deb") bytes"
