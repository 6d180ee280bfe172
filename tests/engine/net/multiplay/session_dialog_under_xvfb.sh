#!/bin/sh
# session_dialog_under_xvfb.sh RUNTIME [EMULATOR...]
# On a private Xvfb server the start_net_game program shows the session dialog: choosing
# the TCP/IP connection, typing a name and pressing "Create new game" gives 2; "Cancel"
# gives 0; Escape does nothing. The program reports the result as a runtime error on standard error.
runtime=$1; shift
emulator="$*"

program=
. "$(dirname "$0")/../../harness/private_xvfb.sh"
# Only the dialog goes to the display; the runtime's own window and boxes stay off it.
export SDL_VIDEODRIVER=dummy
EMBER_SESSION_PORT=$((40000 + $$ % 20000))
export EMBER_SESSION_PORT
programerr=$(mktemp)
trap 'kill $program $xvfb 2>/dev/null; rm -f "$programerr"' EXIT

# Positions in the dialog, in pixels (its layout is in dialog units: x 3/2, y 13/8).
connection="142 44"
name_field="142 260"
create_button="65 300"
cancel_button="235 300"

# Waits for a visible window with the title and prints its id.
await_window() {
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$program" 2>/dev/null || { echo "the program ended first: $(cat "$programerr")" >&2; return 1; }
    sleep 0.1
  done
  echo "no window \"$1\" within a minute: $(cat "$programerr")" >&2
  return 1
}

click() { # window x y
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Expects the program to end by itself and to report the result.
await_result() {
  for _ in $(seq 600); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$program" 2>/dev/null; then fail "the program did not end: $(cat "$programerr")"; fi
  wait "$program"
  program=
  grep -qx "Error!: StartNetGame gave $1" "$programerr" || fail "expected result $1: $(cat "$programerr")"
}

start_program() {
  $emulator "$runtime" 2>"$programerr" &
  program=$!
  dialog=$(await_window "Start Multiplayer Game") || exit 1
  sleep 0.5 # the first expose
}

# Escape does nothing; a typed name creates a game.
start_program
xdotool windowfocus --sync "$dialog" key Escape
sleep 0.5
click "$dialog" $connection
sleep 0.5
xdotool key Down Return
prompt=$(await_window "TCP/IP") || exit 1
xdotool windowfocus --sync "$prompt" key Return
sleep 0.5
click "$dialog" $name_field
xdotool type "Xvfb Game"
click "$dialog" $create_button
await_result 2

# Cancel gives 0.
start_program
click "$dialog" $cancel_button
await_result 0
echo "ok"
