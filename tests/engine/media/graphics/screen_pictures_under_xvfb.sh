#!/bin/sh
# screen_pictures_under_xvfb.sh DEPTH PROBE RUNTIME [EMULATOR...]
# On a private Xvfb server whose screen has DEPTH bits, the program shows its known
# pictures (programs/screen_pictures.c) one mode after the other, and the screen shows
# them: a 2D window, a 3D window and a 24-bit full screen stretched over the 1024 x 768
# desktop, each read back from the X server in the colours of the colour map that the
# screen has installed. Each mode's caption reports the depth that the program reads,
# which is the desktop's: the nearest of 16, 24 and 32 bits to the screen's bits per
# pixel.
depth=$1; probe=$2; runtime=$3; shift 3
emulator="$*"

case $depth in
  8 | 15 | 16) expected_depth=16 ;;
  *) expected_depth=32 ;;
esac
# Mid grey (128) shows as the nearest the screen has: within 4 on 15 and 16 bits, as
# 153 among the six levels of a colour map's colour cube.
case $depth in
  8) grey_tolerance=25 ;;
  *) grey_tolerance=4 ;;
esac

program=
xvfb_screen=1024x768x$depth
. "$(dirname "$0")/../../harness/private_xvfb.sh"
. "$(dirname "$0")/../../harness/window_probe.sh"
folder=$(mktemp -d)
trap 'kill $program $xvfb 2>/dev/null; rm -rf "$folder"' EXIT

# Whether a colour RRGGBB is within a tolerance of another in each channel.
near() { # colour, expected, tolerance
  case $1 in [0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]) ;; *) return 1 ;; esac
  for shift in 16 8 0; do
    difference=$(( ((0x$1 >> shift) & 255) - ((0x$2 >> shift) & 255) ))
    [ $difference -le "$3" ] && [ $difference -ge $((-$3)) ] || return 1
  done
}

expect_colour_near() { # expected, tolerance, x, y
  for _ in $(seq 600); do
    answer=$($emulator "$probe" "$window" pixel "$3" "$4" 2>/dev/null)
    near "$answer" "$1" "$2" && return 0
    kill -0 $program 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  fail "$probe_context, pixel $3 $4: $answer, expected $1 within $2"
}

# Waits for the caption that the mode's first frame sets, which failures then name.
expect_caption() { # caption
  for _ in $(seq 600); do
    caption=$(xprop -id "$window" WM_NAME 2>/dev/null)
    if [ "$caption" = "WM_NAME(STRING) = \"$1\"" ]; then
      probe_context="$depth bits, $caption"
      return 0
    fi
    kill -0 $program 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  fail "$depth bits: the caption is $caption, expected \"$1\""
}

cd "$folder" || exit 1
start_program "$runtime"

expect_caption "2d depth $expected_depth windowed3d 1"
expect_probe ff0000 pixel 40 30
expect_probe 00ff00 pixel 120 30
expect_probe ffffff pixel 40 90
expect_probe 0000ff pixel 120 90
expect_colour_near 808080 $grey_tolerance 80 60

touch 3d
expect_caption "3d depth $expected_depth windowed3d 1"
expect_probe 00ff00 pixel 5 5
expect_probe ff0000 pixel 80 60

touch full
expect_caption "full depth 24 windowed3d 1"
expect_probe "1024 768" size
expect_probe ff0000 pixel 256 192
expect_probe 00ff00 pixel 768 192
expect_probe ffffff pixel 256 576
expect_probe 0000ff pixel 768 576
expect_colour_near 808080 $grey_tolerance 512 384
echo "ok"
