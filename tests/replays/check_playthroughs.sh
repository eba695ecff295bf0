#!/bin/sh
# check_playthroughs.sh PYTHON STAGE_TABLE - the whole-game replays are,
# byte for byte, what make_playthrough.py makes from the game's table of
# tools and places as it is now; a place changed in the table without the
# replays made again fails here.
set -eu
python=$1
stage_table=$2
here=$(dirname "$0")
work=$(mktemp -d /tmp/pedimora-playthroughs-XXXXXX)
trap 'rm -rf "$work"' EXIT

"$stage_table" >"$work/stage_table.json"
stale=0
for made in "1 level whole_game_leg1" "2 level whole_game_leg2" "3 level whole_game_leg3" \
            "3 home whole_game_leg3_home" "4 level whole_game_leg4"; do
  set -- $made
  "$python" -B "$here/make_playthrough.py" "$work/stage_table.json" "$1" "$2" "$work/$3.replay"
  if ! diff -u "$here/$3.replay" "$work/$3.replay" >"$work/diff"; then
    head -n 20 "$work/diff"
    echo "$3.replay is not what the table makes: make it again with make_playthrough.py $1 $2 (see README)"
    stale=1
  fi
done
[ "$stale" = 0 ] || exit 1
echo "every whole-game replay is what the table makes"
