#!/bin/sh
# keys_under_xvfb.sh RUNTIME [EMULATOR...]
# On a private Xvfb server keys typed with xdotool reach the typed_keys program, which
# shows what it read in its caption: WaitKey gives "a", KeyDown sees the left Shift key
# held and WaitKey gives "B" while it is, and GetKey gives "z" once it is released.
runtime=$1; shift
emulator="$*"

program=
. "$(dirname "$0")/../../harness/private_xvfb.sh"
. "$(dirname "$0")/../../harness/captioned_program.sh"
trap 'kill $program $xvfb 2>/dev/null; rm -f "$programerr"' EXIT

start_program $emulator "$runtime"
await_caption "ready"
xdotool windowfocus --sync "$window" || fail "could not focus the window"
xdotool key a
await_caption "got a"
xdotool keydown Shift_L
await_caption "got a shift"
xdotool key b
await_caption "got aB"
xdotool keyup Shift_L
xdotool key F1 z
await_caption "got aBz done"
echo "ok"
