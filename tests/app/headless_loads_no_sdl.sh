#!/bin/sh
# headless_loads_no_sdl.sh PEDIMORA [TEST_BINARY...] - a headless run loads
# no SDL, SDL_mixer or FFmpeg: none of the binaries links them (ldd), and
# the game run headless loads none of them (ld.so's own list of what it
# loads). Only a screenshot loads SDL, for its software renderer, and
# still not SDL_mixer or FFmpeg.
set -eu
pedimora=$1
window_libraries='libSDL2|libSDL2_mixer|libavformat|libavcodec|libavutil|libswresample'
sound_libraries='libSDL2_mixer|libavformat|libavcodec|libavutil|libswresample'
failed=0

for binary in "$@"; do
  if ldd "$binary" | grep -E "$window_libraries"; then
    echo "$(basename "$binary") links the libraries above"
    failed=1
  fi
done

# loaded OPTIONS...: the shared objects the game initialises when run so.
loaded() {
  LD_DEBUG=libs "$pedimora" --headless --until 0.5 "$@" 2>&1 >/dev/null | sed -n 's/.*calling init: //p'
}
shot=$(mktemp /tmp/pedimora-headless-XXXXXX.png)
trap 'rm -f "$shot"' EXIT

if loaded | grep -E "$window_libraries"; then
  echo "pedimora --headless loads the libraries above"
  failed=1
fi
with_screenshot=$(loaded --screenshot "0.2:$shot")
echo "$with_screenshot" | grep -q "libSDL2-" || { echo "a screenshot did not load SDL's renderer"; failed=1; }
if echo "$with_screenshot" | grep -E "$sound_libraries"; then
  echo "a headless screenshot loads the sound libraries above"
  failed=1
fi
[ -s "$shot" ] || { echo "no screenshot written"; failed=1; }

[ "$failed" -eq 0 ] && echo "headless runs load no SDL, SDL_mixer or FFmpeg; screenshots load SDL only"
exit "$failed"
