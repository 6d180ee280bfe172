# Sourced by test scripts that need a real X server: starts a private Xvfb on a display
# it picks itself, exports DISPLAY and leaves its process id in $xvfb. The caller's
# EXIT trap must kill $xvfb; its display file is removed here once read. The screen is
# 1024 x 768 at 24 bits unless $xvfb_screen names another (WxHxD).
# -noreset: an X server resets when its last client leaves, dropping connections still
# being set up; the scripts poll with short-lived xdotool clients while a program (slow
# under qemu-i386) connects, and a reset then left the program without a display.

fail() { echo "$*"; exit 1; }

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp -noreset \
  3>"$displayfile" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
[ -s "$displayfile" ] || { kill $xvfb 2>/dev/null; rm -f "$displayfile"; fail "Xvfb did not start"; }
DISPLAY=:$(cat "$displayfile")
rm -f "$displayfile"
export DISPLAY
unset SDL_VIDEODRIVER
