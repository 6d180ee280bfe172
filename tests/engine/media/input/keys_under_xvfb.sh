#!/bin/sh
# keys_under_xvfb.sh RUNTIME [EMULATOR...]
# On a private Xvfb server keys typed with xdotool reach the typed_keys program, which
# shows what it read in its caption: WaitKey gives "a", KeyDown sees the left Shift key
# held and WaitKey gives "B" while it is, and GetKey gives "z" once it is released.
runtime=$1; shift
emulator="$*"

program=
. "$(dirname "$0")/../../harness/private_xvfb.sh"
programerr=$(mktemp)
trap 'kill $program $xvfb 2>/dev/null; rm -f "$programerr"' EXIT

caption() { xprop -id "$window" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([^)]*) = "\(.*\)"$/\1/p'; }

# Waits until the program's caption reads as expected; fails with the last caption.
await_caption() {
  for _ in $(seq 300); do
    [ "$(caption)" = "$1" ] && return 0
    kill -0 $program 2>/dev/null || fail "the program ended: $(cat "$programerr")"
    sleep 0.1
  done
  fail "caption '$(caption)', expected '$1'"
}

$emulator "$runtime" 2>"$programerr" &
program=$!
window=
for _ in $(seq 600); do
  window=$(xdotool search --pid $program 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 $program 2>/dev/null || fail "the program ended before its window appeared: $(cat "$programerr")"
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared"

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
