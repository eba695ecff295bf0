#!/bin/sh
# installed_game.sh BUILD_DIR: the game installed into an empty prefix as a
# player's system would have it. Its menu entry and its metadata pass their
# validators and name what was installed, and the installed binary, started
# from another folder without $PEDIMORA_ASSETS, finds its assets and its
# screenshot module from its own place and plays to the home screen, which
# it draws as the build drew it for the metadata.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

entry=$(echo "$prefix"/share/applications/*.desktop)
desktop-file-validate "$entry"
# --no-net: the screenshots' addresses are checked for their form only.
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml

value() { sed -n "s/^$1=//p" "$entry"; }
test -x "$prefix/bin/$(value Exec)" || { echo "Exec=$(value Exec) is not in $prefix/bin"; exit 1; }
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 512x512; do
  test -s "$prefix/share/icons/hicolor/$size/apps/$(value Icon).png" || { echo "no $size icon"; exit 1; }
done
test -s "$prefix/share/icons/hicolor/scalable/apps/$(value Icon).svg" || { echo "no scalable icon"; exit 1; }

mkdir "$work/elsewhere"
cd "$work/elsewhere"
env -u PEDIMORA_ASSETS "$prefix/bin/pedimora" --headless --size 768x1024 --until 4 --trace \
  --screenshot 4:home.png >trace.txt 2>&1 || { cat trace.txt; exit 1; }
grep -qx '0.000 scene HelloWorld' trace.txt || { echo "no home screen:"; cat trace.txt; exit 1; }
if grep 'missing ' trace.txt; then exit 1; fi
cmp home.png "$prefix/share/pedimora/screenshots/home.png"
