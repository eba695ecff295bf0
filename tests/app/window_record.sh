#!/bin/sh
# Records a session in the real window (600x800) on a virtual display and
# plays the recording headless at another size: the two traces must be the
# same, line for line and time for time. The touches come from a replay, as no one is at the window,
# and they fall on frames whose time in milliseconds rounds up (1.01 s is
# the frame at 1.0167 s), where a recording written to the nearest
# millisecond would play a frame late and put a down and its up in one frame.
set -eu
binary=$1
work=$(mktemp -d /tmp/pedimora-window-record-XXXXXX)
trap 'rm -rf "$work"' EXIT

if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (Debian package xvfb): tools/setup-debian installs it" >&2
  exit 1
fi
cat >"$work/touches.replay" <<'REPLAY'
# play, then leg 2 with a down and its up in neighbouring frames
1.01 down 631 559
1.03 up 631 559
4.01 down 582 570
4.02 up 582 570
REPLAY
xvfb-run -a -s "-screen 0 1024x1024x24" "$binary" --until 6 --trace \
  --replay "$work/touches.replay" --record "$work/recorded.replay" >"$work/window.trace"
"$binary" --headless --size 1080x1920 --until 6 --trace --replay "$work/recorded.replay" >"$work/headless.trace"

# Without a sound card the window says once that it plays silent.
grep -v " log no audio device" "$work/window.trace" >"$work/window-kept.trace" || true
grep -q "^1.017 effect Button.m4a" "$work/window-kept.trace" || { echo "the play button was not pressed at 1.017:"; cat "$work/window.trace"; exit 1; }
if ! diff "$work/window-kept.trace" "$work/headless.trace"; then
  echo "the recording does not replay what the window played; it was:"
  cat "$work/recorded.replay"
  exit 1
fi
echo "recorded in the window, replayed headless at another size: the same trace"
