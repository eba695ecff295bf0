#!/bin/sh
# template_backend_plays_as_headless.sh PEDIMORA TEMPLATE_BACKEND REPLAYS -
# the template backend, every hook left to its default, plays the game to
# the end as the headless run does: the same trace and scene dumps, byte
# for byte, and both end well (the headless run leaves most of its hooks to
# the same defaults, so a default that broke the game would break both
# alike). Both run in the game binary's folder, whose assets folder is the
# template's default asset root.
set -eu
pedimora=$1
template=$2
replays=$3
cd "$(dirname "$pedimora")"
out=$(mktemp -d /tmp/pedimora-template-XXXXXX)
trap 'rm -rf "$out"' EXIT
failed=0

# compare UNTIL REPLAY [OPTIONS...]
compare() {
  until=$1
  replay=$2
  shift 2
  set -- --headless --until "$until" --trace --replay "$replays/$replay" "$@"
  headless_code=0
  template_code=0
  "$pedimora" "$@" >"$out/headless" 2>/dev/null || headless_code=$?
  "$template" "$@" >"$out/template" 2>/dev/null || template_code=$?
  if [ "$headless_code" != 0 ] || [ "$template_code" != 0 ] || ! grep -q '^{"name": ' "$out/template"; then
    echo "$replay: the runs did not reach their scene dumps (exit $template_code, headless $headless_code)"
    failed=1
  fi
  if ! cmp -s "$out/headless" "$out/template"; then
    echo "$replay: the template backend played otherwise:"
    diff "$out/headless" "$out/template" | head -20
    failed=1
  fi
}

compare 17 home_to_stage1_and_back.replay --dump-scene 1.5 --dump-scene 16.5
compare 107 whole_game_leg1.replay --size 768x1024 --dump-scene 106.5
exit $failed
