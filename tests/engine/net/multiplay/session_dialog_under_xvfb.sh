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
# Below the ports the system hands out to sockets bound to port 0 (32768 and up), so that
# no other test's socket holds it when the dialog creates its game.
EMBER_SESSION_PORT=$((20000 + $$ % 12768))
export EMBER_SESSION_PORT
programerr=$(mktemp)
trap 'kill $program $xvfb 2>/dev/null; rm -f "$programerr"' EXIT

# Positions in the dialog, in pixels (its layout is in dialog units: x 3/2, y 13/8).
connection="142 44"
name_field="142 260"
create_button="65 300"
cancel_button="235 300"

# Every wait below shares one deadline that ends well before the test's own timeout, so a
# step that never happens is named instead of the whole run being cut off. The waits go by
# the clock: on a loaded machine a hundred short sleeps take far longer than ten seconds.
deadline=$(( $(date +%s) + 240 ))
in_time() { [ "$(date +%s)" -lt "$deadline" ]; }

# The dialog's own message boxes: a test step that went astray shows one and waits for OK.
message_boxes="^(DirectPlay Request|DirPlay Error)\$"
no_message_box() {
  box=$(xdotool search --onlyvisible --name "$message_boxes" 2>/dev/null | head -n 1)
  [ -z "$box" ] && return 0
  fail "the dialog showed \"$(xdotool getwindowname "$box")\" while $1: $(cat "$programerr")"
}

# Waits for a visible window with the title and prints its id.
await_window() {
  while in_time; do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$program" 2>/dev/null || { echo "the program ended first: $(cat "$programerr")" >&2; return 1; }
    sleep 0.1
  done
  echo "no window \"$1\" in time: $(cat "$programerr")" >&2
  return 1
}

# Waits until no visible window has the title.
await_gone() {
  while in_time; do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  fail "the window \"$1\" stayed: $(cat "$programerr")"
}

# Waits for a popup menu: a visible top-level window without a name besides the root.
await_menu() {
  while in_time; do
    [ "$(xdotool search --onlyvisible --maxdepth 1 --name '^$' 2>/dev/null | wc -l)" -ge 2 ] && return 0
    sleep 0.1
  done
  fail "the connection list did not open: $(cat "$programerr")"
}

click() { # window x y
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Expects the program to end by itself and to report the result.
await_result() {
  while in_time && kill -0 "$program" 2>/dev/null; do
    no_message_box "waiting for result $1"
    sleep 0.1
  done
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
await_menu
xdotool key Down Return
prompt=$(await_window "TCP/IP") || exit 1
xdotool windowfocus --sync "$prompt" key Return
# Until the address prompt is gone it holds every click, and the name field stays off.
await_gone "TCP/IP"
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
