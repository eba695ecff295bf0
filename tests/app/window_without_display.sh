#!/bin/sh
# Without a display the game must not "run" in a window nobody sees: SDL
# would quietly fall back to a driver that draws nowhere. The run fails and
# says why, unless that driver is asked for by name.
set -u
binary=$1

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$binary" --until 1 2>&1)
code=$?
[ "$code" -eq 1 ] || { echo "exit $code without a display, expected 1:"; echo "$out"; exit 1; }
echo "$out" | grep -q "^pedimora: no display" || { echo "no reason given:"; echo "$out"; exit 1; }

out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$binary" --until 1 --trace 2>&1)
code=$?
[ "$code" -eq 0 ] || { echo "exit $code with the off-screen driver asked for:"; echo "$out"; exit 1; }
echo "$out" | grep -q "^0.000 scene HelloWorld$" || { echo "no scene in the trace:"; echo "$out"; exit 1; }
echo "no display: refused; the off-screen driver asked for: played"
