#!/bin/sh
# frames_under_xvfb.sh PROBE RUNTIME FULL-SCREEN-RUNTIME [EMULATOR...]
# On a private Xvfb server the program opens a 640 x 480 window, flips a red rectangle
# drawn on the back buffer and then draws a green one straight onto the front buffer;
# the window's client area has the mode's size and screenshots of it show both
# rectangles. Then a program in full screen covers the whole screen with its red frame,
# though no window manager runs to grant full screen.
probe=$1; runtime=$2; full_screen_runtime=$3; shift 3
emulator="$*"

program=
. "$(dirname "$0")/../../harness/private_xvfb.sh"
. "$(dirname "$0")/../../harness/window_probe.sh"
trap 'kill $program $xvfb 2>/dev/null' EXIT

start_program "$runtime"
expect_probe "640 480" size
expect_probe ff0000 pixel 200 175
expect_probe 000000 pixel 350 250
expect_probe 00ff00 pixel 450 350
kill $program
wait $program 2>/dev/null

start_program "$full_screen_runtime"
expect_probe "1024 768" size
expect_probe ff0000 pixel 5 5
expect_probe ff0000 pixel 1018 762
echo "ok"
