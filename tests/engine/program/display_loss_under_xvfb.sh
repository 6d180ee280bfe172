#!/bin/sh
# display_loss_under_xvfb.sh RUNTIME CLOSE_HELPER DESTROY_HELPER [EMULATOR...]
# A program that wrote lines to a file it left open runs on a private Xvfb server, and its
# display goes away under it: the server ends (as at a logout or a crash), or another
# client destroys its window. It ends by itself with exit code 1 and the one line that
# says so, and the file holds every line, as after any other end: while it draws 2D and 3D
# frames, waits for a key, and shows its close prompt.
runtime=$1; close_helper=$2; destroy_helper=$3; shift 3
emulator="$*"

program= xvfb=
folder=$(mktemp -d)
trap 'kill $program $xvfb 2>/dev/null; rm -rf "$folder"' EXIT
printf 'first\r\nsecond\r\nthird\r\n' >"$folder/expected.txt"
printf 'Error!: The connection to the display was lost\n' >"$folder/expected-errors.txt"

# Says why on standard error and fails (inside a command substitution too).
complain() { echo "$*" >&2; return 1; }

# Waits until count windows carry the program's caption (its first once it has written
# its lines; a second is its close prompt) and prints the first's id.
await_caption() { # count
  for _ in $(seq 600); do
    if [ "$(xwininfo -root -tree 2>/dev/null | grep -c '"Display Loss Test"')" -ge "$1" ]; then
      xdotool search --pid $program 2>/dev/null | head -n 1
      return 0
    fi
    kill -0 $program 2>/dev/null ||
      complain "the program ended first: $(cat "$folder/errors.txt")" || return 1
    sleep 0.1
  done
  complain "no window with the caption within a minute: $(cat "$folder/errors.txt")"
}

run_case() { # the program's command line, what goes: server or window
  . "$(dirname "$0")/../harness/private_xvfb.sh"
  rm -f "$folder/lines.txt"
  (cd "$folder" && exec $emulator "$runtime" "$1" 2>"$folder/errors.txt") &
  program=$!
  window=$(await_caption 1) || exit 1
  if [ "$1" = prompt ]; then
    $emulator "$close_helper" "$window" || fail "$1: could not send the close request"
    await_caption 2 >/dev/null || exit 1
  fi
  case $2 in
    server) kill $xvfb; wait $xvfb 2>/dev/null ;;
    window) $emulator "$destroy_helper" "$window" || fail "$1: could not destroy the window" ;;
  esac
  for _ in $(seq 600); do kill -0 $program 2>/dev/null || break; sleep 0.1; done
  kill -0 $program 2>/dev/null && fail "$1, $2 gone: the program did not end within a minute"
  wait $program; code=$?
  program=
  kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
  xvfb=
  [ "$code" = 1 ] || fail "$1, $2 gone: exit code $code, $(cat "$folder/errors.txt")"
  cmp -s "$folder/errors.txt" "$folder/expected-errors.txt" ||
    fail "$1, $2 gone: standard error: $(cat "$folder/errors.txt")"
  cmp -s "$folder/lines.txt" "$folder/expected.txt" ||
    fail "$1, $2 gone: the file holds $(wc -c <"$folder/lines.txt" 2>/dev/null || echo no) bytes"
}

run_case frames server
run_case 3d server
run_case waitkey server
run_case prompt server
run_case frames window
run_case 3d window
echo "ok"
