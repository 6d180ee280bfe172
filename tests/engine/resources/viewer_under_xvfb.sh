#!/bin/bash
# viewer_under_xvfb.sh CENSUS RUNTIME ASSETS SHOTS [EMULATOR...]
# Runs the engine with its stored model viewer on a private Xvfb server, in a fresh folder
# holding a copy of the viewer's files (ASSETS), and checks screenshots of its window (kept
# in SHOTS): the figure is drawn with its hat under the prompt and moves; key 1 takes the
# hat away and leaves the glasses; key 2 takes the glasses away; Escape ends the program,
# which leaves no copy of the model behind.
census=$1; runtime=$2; assets=$3; shots=$4; shift 4
emulator="$*"

# Where the parts of the scene lie in the 800 x 600 picture (full screen stretches it over
# the desktop: screenshots are brought back to that size): the prompt in the top left
# corner, the figure's head (with its hat and glasses) above the middle, the scene below
# the prompt.
prompt_area="0 0 330 16"
head_area="350 25 100 80"
scene_area="0 16 800 584"
# The most straw-coloured pixels in the head area of a figure without its hat.
no_hat_straw=100
# Seconds that one wait may take: the engine runs much slower under emulation.
patience=300

program=
. "$(dirname "$0")/../harness/private_xvfb.sh"
folder=$(mktemp -d)
# Full screen is the window manager's to grant, as on a desktop: without one the window
# keeps the size it had.
matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
manager=$!
trap 'kill $program $manager $xvfb 2>/dev/null; rm -rf "$folder"' EXIT
rm -rf "$shots"
mkdir -p "$shots"

for file in 1 3 6 hat.3ds hat.bmp glasses.3ds glasses.bmp; do
  cp "$assets/$file" "$folder/" || fail "the viewer's file $file is missing"
done
(cd "$folder" && exec $emulator "$runtime" 2>"$folder/stderr") &
program=$!
window=
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --pid $program 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 $program 2>/dev/null || fail "the program ended before its window appeared: $(cat "$folder/stderr")"
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared"

# Takes a screenshot of the window as $shots/NAME.png and counts its colours in an area:
# sets straw, green, skin, coloured and white.
shoot() { # name, area
  # The window may still be on its way to full screen: look for it again until it can be
  # taken.
  local start=$SECONDS
  until import -window "$window" "$shots/$1.png" 2>/dev/null; do
    kill -0 $program 2>/dev/null || fail "the program ended: $(cat "$folder/stderr")"
    [ $((SECONDS - start)) -lt $patience ] || fail "$1.png: no screenshot of the window"
    sleep 0.2
    window=$(xdotool search --onlyvisible --pid $program 2>/dev/null | head -n 1)
  done
  local counts
  counts=$(convert "$shots/$1.png" -resize '800x600!' ppm:- | $emulator "$census" $2) || fail "the screenshot cannot be read"
  read -r _ straw _ green _ skin _ coloured _ white <<<"$counts"
}

# Waits until the window shows a frame presented after this call: two changes of its
# picture, as the picture taken first may be one that was on its way to the screen.
new_frame() { # name
  local last=
  for change in 1 2; do
    shoot "$1" "$scene_area"
    last=$(md5sum <"$shots/$1.png")
    local start=$SECONDS
    while [ "$(md5sum <"$shots/$1.png")" = "$last" ]; do
      [ $((SECONDS - start)) -lt $patience ] || fail "$1: the picture stopped changing"
      sleep 0.1
      shoot "$1" "$scene_area"
    done
  done
}

# The first frame: the figure, its hat and the prompt.
start=$SECONDS
until shoot figure "$scene_area" && [ "$coloured" -ge 2000 ] && shoot figure "$head_area" &&
  [ "$straw" -ge 300 ] && shoot figure "$prompt_area" && [ "$white" -ge 100 ]; do
  [ $((SECONDS - start)) -lt $patience ] ||
    fail "figure.png: no figure with a hat under the prompt (last counts: straw $straw coloured $coloured white $white)"
  sleep 0.2
done

# Key 1 takes the hat away. Under its brim the glasses hide whenever the figure turns its
# face away; without it their temples show from every side.
xdotool windowfocus --sync "$window" || fail "could not focus the window"
xdotool key 1
new_frame no-hat
shoot no-hat "$head_area"
# The hat alone gives well over a thousand straw pixels; without it, the figure's skin
# and hair still give a few dozen in some poses.
[ "$straw" -le $no_hat_straw ] || fail "no-hat.png: the hat is still drawn after key 1 (straw $straw)"
[ "$green" -ge 10 ] || fail "no-hat.png: the glasses went with the hat (green $green)"

# Key 2 takes the glasses away: frame after frame, whichever way the figure faces.
xdotool key 2
new_frame no-glasses
for shot in 1 2 3; do
  new_frame no-glasses
  shoot no-glasses "$head_area"
  [ "$green" -le 5 ] || fail "no-glasses.png: the glasses are still drawn after key 2 (green $green)"
  [ "$straw" -le $no_hat_straw ] || fail "no-glasses.png: the hat came back (straw $straw)"
done

xdotool key Escape
for _ in $(seq $((patience * 10))); do kill -0 $program 2>/dev/null || break; sleep 0.1; done
kill -0 $program 2>/dev/null && fail "the program did not end after Escape"
wait $program
code=$?
program=
[ $code -eq 0 ] || fail "the program ended with exit code $code: $(cat "$folder/stderr")"
grep -q "Error" "$folder/stderr" && fail "the program reported: $(cat "$folder/stderr")"
[ -e "$folder/6.e3d" ] && fail "the copy of the model was left behind"
echo "ok"
