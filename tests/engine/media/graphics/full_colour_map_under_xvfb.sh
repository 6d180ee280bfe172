#!/bin/sh
# full_colour_map_under_xvfb.sh FILLER PROBE RUNTIME [EMULATOR...]
# On a private Xvfb server of 8 bits whose colour map another client has filled, the
# program's window (programs/screen_pictures.c) shows each colour of its picture as the
# nearest that the map holds. The filler's cells hold the grey of the colour cube that is
# nearest to the picture's mid grey (153, 153, 153), which the program cannot share and
# no other cell of the map holds; the quadrants' colours are among those the server
# itself holds.
filler=$1; probe=$2; runtime=$3; shift 3
emulator="$*"

program=
filler_pid=
xvfb_screen=1024x768x8
. "$(dirname "$0")/../../harness/private_xvfb.sh"
. "$(dirname "$0")/../../harness/window_probe.sh"
folder=$(mktemp -d)
trap 'kill $program $filler_pid $xvfb 2>/dev/null; rm -rf "$folder"' EXIT

cd "$folder" || exit 1
$emulator "$filler" 999999 >taken &
filler_pid=$!
for _ in $(seq 600); do
  [ -s taken ] && break
  kill -0 $filler_pid 2>/dev/null || fail "the filler ended"
  sleep 0.1
done
[ "$(cat taken)" -gt 2 ] 2>/dev/null || fail "the filler took $(cat taken) cells"

start_program "$runtime"

expect_probe ff0000 pixel 40 30
expect_probe 00ff00 pixel 120 30
expect_probe ffffff pixel 40 90
expect_probe 0000ff pixel 120 90
expect_probe 999999 pixel 80 60
echo "ok"
