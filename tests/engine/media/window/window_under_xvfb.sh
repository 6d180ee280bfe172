#!/bin/sh
# window_under_xvfb.sh CLOSE_HELPER CAPTION_RUNTIME HWND_RUNTIME [EMULATOR...]
# On a private Xvfb server: the caption program's window carries the caption it set
# and the program ends (exit code 0) when the window is closed; the other program's
# caption, its "AppHwnd" property, is its window's X id.
close_helper=$1; caption_runtime=$2; hwnd_runtime=$3; shift 3
emulator="$*"

program=
. "$(dirname "$0")/../../harness/private_xvfb.sh"
programerr=$(mktemp)
trap 'kill $program $xvfb 2>/dev/null; rm -f "$programerr"' EXIT

# Waits for a window of the process and prints its id; else says why on stderr.
await_window() {
  for _ in $(seq 600); do
    id=$(xdotool search --pid "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$1" 2>/dev/null || { echo "the program ended before its window appeared: $(cat "$programerr")" >&2; return 1; }
    sleep 0.1
  done
  echo "no window appeared within a minute: $(cat "$programerr")" >&2
  return 1
}

# Closes the window and expects the program to end by itself with exit code 0.
close_and_await_end() {
  $emulator "$close_helper" "$2" || fail "could not send the close request"
  for _ in $(seq 300); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$1" 2>/dev/null; then kill "$1"; fail "the program did not end when its window was closed"; fi
  wait "$1"; code=$?
  program=
  [ "$code" = 0 ] || fail "the program ended with exit code $code"
}

$emulator "$caption_runtime" 2>"$programerr" &
program=$!
window=$(await_window $program) || exit 1
# SDL may set the caption just after creating the window.
for _ in $(seq 100); do
  xprop -id "$window" WM_NAME | grep -q '"Ember Caption Test"' && break
  sleep 0.1
done
xprop -id "$window" WM_NAME | grep -q '"Ember Caption Test"' || fail "caption: $(xprop -id "$window" WM_NAME)"
close_and_await_end $program "$window"

$emulator "$hwnd_runtime" 2>"$programerr" &
program=$!
window=$(await_window $program) || exit 1
expected="\"$(printf '%d' "$window")\""
for _ in $(seq 100); do
  xprop -id "$window" WM_NAME | grep -q "$expected" && break
  sleep 0.1
done
xprop -id "$window" WM_NAME | grep -q "$expected" || fail "AppHwnd caption: $(xprop -id "$window" WM_NAME), window $window"
close_and_await_end $program "$window"
echo "ok"
