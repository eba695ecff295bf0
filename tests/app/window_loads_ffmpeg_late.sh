#!/bin/sh
# window_loads_ffmpeg_late.sh PEDIMORA - the window starts without FFmpeg:
# a home screen left alone never loads it (SDL2_mixer streams the .mp3
# music itself), and the first .m4a played (the home screen's button
# sound) loads it then, so that sound still plays. SDL's dummy audio
# device stands in for a sound card.
set -eu
pedimora=$1
here=$(dirname "$0")
ffmpeg='libavformat|libavcodec|libswresample'

# loaded OPTIONS...: the shared objects the game in a window initialises.
loaded() {
  SDL_AUDIODRIVER=dummy LD_DEBUG=libs xvfb-run -a -s "-screen 0 1024x1024x24" "$pedimora" "$@" 2>&1 >/dev/null |
    sed -n 's/.*calling init: //p'
}

if loaded --until 1.5 | grep -E "$ffmpeg"; then
  echo "the window loaded FFmpeg with no .m4a played"
  exit 1
fi
if ! loaded --until 3 --replay "$here/../replays/home_to_legs_and_back.replay" | grep -qE "$ffmpeg"; then
  echo "the home screen's .m4a button sound did not load the decoder"
  exit 1
fi
echo "FFmpeg is loaded only once an .m4a sound is played"
