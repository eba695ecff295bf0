#!/bin/bash
# A new language is one block of assets/words/words.txt: a copy of the
# source tree whose table has one more (one_more_language.txt beside this
# script, or BLOCK) is configured and built, and passes the tests of the
# languages, which take every language, direction and tag from the table.
#
#   tests/assets/one_more_language.sh [BLOCK]
#
# The copy is build/one-more-language; its build folder mirrors
# build/default, so that a compiler cache finds what that build compiled.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
block=$(realpath "${1:-$top/tests/assets/one_more_language.txt}")
copy=$top/build/one-more-language

rm -rf "$copy"
mkdir -p "$copy"
cd "$top"
# The tree as it stands, edits and new files too, without the files deleted.
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
  if [ -e "$file" ]; then printf '%s\0' "$file"; fi
done | xargs -0 cp --parents -t "$copy"
{ echo; cat "$block"; } >> "$copy/assets/words/words.txt"

jobs=${PEDIMORA_JOBS:-6}
cmake --preset default -S "$copy" >/dev/null
cmake --build "$copy/build/default" -j"$jobs" --target pedimora pedimora_window keep_libraries_loaded assets \
  languages_test sdl_locales_test pedimora_cli_test built_assets_test
code=$(sed -n 's/^\[\([^]]*\)\].*/\1/p' "$block" | head -n 1)
if ! "$copy/build/default/pedimora" --help 2>&1 | grep -q " $code "; then
  echo "one_more_language: the game does not know $code, the block's language" >&2
  exit 1
fi
ls "$copy/build/default/assets/gate_heading.$code.png" >/dev/null
ctest --test-dir "$copy/build/default" -j"$jobs" --output-on-failure \
  -R '^(languages_test|sdl_locales_test|built_assets_test)\.|^(word_table|word_pictures|window_language)$|^pedimora_cli_test\.PedimoraBinary\.TheGate'
