#!/bin/sh
# frames_under_xvfb.sh PROBE RUNTIME [EMULATOR...]
# On a private Xvfb server the program opens a 640 x 480 window, flips a red rectangle
# drawn on the back buffer and then draws a green one straight onto the front buffer;
# the window's client area has the mode's size and screenshots of it show both
# rectangles.
probe=$1; runtime=$2; shift 2
emulator="$*"

program=
. "$(dirname "$0")/../../harness/private_xvfb.sh"
trap 'kill $program $xvfb 2>/dev/null' EXIT

# Waits until the probe answers what is expected; fails with its last answer.
expect_probe() { # expected, probe arguments...
  expected=$1; shift
  for _ in $(seq 200); do
    answer=$($emulator "$probe" "$window" "$@" 2>/dev/null)
    [ "$answer" = "$expected" ] && return 0
    kill -0 $program 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  fail "$*: $answer, expected $expected"
}

$emulator "$runtime" &
program=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --pid $program 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 $program 2>/dev/null || fail "the program ended"
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared"

expect_probe "640 480" size
expect_probe ff0000 pixel 200 175
expect_probe 000000 pixel 350 250
expect_probe 00ff00 pixel 450 350
echo "ok"
