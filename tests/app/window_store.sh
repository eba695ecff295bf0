#!/bin/sh
# The window's store file on the disk, in data folders of this test's own:
# a file with lines of another system's ends, a blank line and one value
# beyond the int range keeps every value it can and is kept beside the
# store; a data folder where no store folder can be made says so and keeps
# nothing; and two windows started together both write a whole store.
set -eu
binary=$1
work=$(mktemp -d /tmp/pedimora-window-store-XXXXXX)
trap 'rm -rf "$work"' EXIT

if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (Debian package xvfb): tools/setup-debian installs it" >&2
  exit 1
fi
fail() { echo "$1"; shift; for file in "$@"; do echo "--- $file"; cat "$file"; done; exit 1; }
play() { SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$1 xvfb-run -a -s "-screen 0 1024x1024x24" sh -c "$2"; }

store=$work/damaged/Pedimora/pedimora/store.txt
mkdir -p "$(dirname "$store")"
printf 'pedimora-store 1\r\nLevelNo 7\r\nVisits 3\r\n\r\nStars 99999999999\r\n' >"$store"
cp "$store" "$work/damaged.txt"
play "$work/damaged" "'$binary' --until 3 --trace >'$work/damaged.trace' 2>'$work/damaged.log'"
grep -qx "Visits 3" "$store" || fail "a readable value was lost:" "$store" "$work/damaged.log"
grep -q "^Stars" "$store" && fail "an unreadable value was kept:" "$store"
cmp -s "$store.unreadable" "$work/damaged.txt" || fail "the file not read whole was not kept beside the store:" "$work/damaged.log"
[ "$(grep -c 'line 5 (key "Stars") cannot be read' "$work/damaged.log")" = 1 ] ||
  fail "the unreadable line was not logged once:" "$work/damaged.log"

mkdir "$work/blocked"
touch "$work/blocked/Pedimora"
play "$work/blocked" "'$binary' --until 3 --trace >'$work/blocked.trace' 2>'$work/blocked.log'"
[ "$(grep -c "$work/blocked/Pedimora.*nothing will be kept" "$work/blocked.log")" = 1 ] ||
  fail "no store folder, and the log does not say so once, naming where:" "$work/blocked.log"
grep -q " store-flush$" "$work/blocked.trace" && fail "a flush that kept nothing was traced as kept:" "$work/blocked.trace"
grep -q " store-unkept$" "$work/blocked.trace" || fail "a flush that kept nothing was not traced:" "$work/blocked.trace"

play "$work/two" "'$binary' --until 3 2>'$work/first.log' & '$binary' --until 3 2>'$work/second.log'; wait"
grep -q "store" "$work/first.log" "$work/second.log" && fail "a store failed:" "$work/first.log" "$work/second.log"
[ "$(ls "$work/two/Pedimora/pedimora")" = "store.txt" ] || fail "files were left beside the store: $(ls "$work/two/Pedimora/pedimora")"
head -n 1 "$work/two/Pedimora/pedimora/store.txt" | grep -qx "pedimora-store 1" || fail "the store is not whole:" "$work/two/Pedimora/pedimora/store.txt"
echo "damaged store kept what it could and the file; no folder said; two windows wrote whole stores"
