# Sourced by test scripts that drive the layout_keys program (see its source) through a
# keyboard on a private X server: through xdotool, or through XTEST with the server_keys tool
# ($server_keys, run by $emulator) while $through_xtest is set. The caller sets $harness to
# this folder; this starts the server (private_xvfb.sh), brings in captioned_program.sh and
# sets the EXIT trap that ends the program and the server.

program=
. "$harness/private_xvfb.sh"
. "$harness/captioned_program.sh"
trap 'kill $program $xvfb 2>/dev/null; rm -f "$programerr"' EXIT

# keymap SETXKBMAP_ARGUMENTS...: the server's keymap, with the options given and no other.
keymap() {
  setxkbmap -option '' "$@" || fail "setxkbmap $* failed"
}

# start_layout_keys COMMAND...: runs the program and gives its window the focus once it is
# ready. Its dead keys and Compose sequences come from the locale's table, not from one
# that the user running the tests keeps.
start_layout_keys() {
  start_program env -u XCOMPOSEFILE HOME=/nonexistent XDG_CONFIG_HOME=/nonexistent "$@"
  await_caption "ready"
  xdotool windowfocus --sync "$window" || fail "could not focus the window"
}

# X key codes (the evdev key code plus 8), by the US layout's names of their places.
shift_key=50; control_key=37; altgr_key=108; return_key=36; end_key=115

# The function key that starts a line read in the current way ($way: wait, get or input):
# F1, F2 or F3; F4 starts and ends watching the keys.
way_key() { case $way in wait) echo 67 ;; get) echo 68 ;; input) echo 69 ;; esac; }

watch_key=70

# keys ACTION...: +K presses the key with X key code K, -K releases it, K alone types it;
# through XTEST the other actions of server_keys work too. They go through xdotool while
# through_xtest is empty: xdotool locks the first layout group around every key it sends,
# so keys typed in another group go through XTEST directly.
through_xtest=
keys() {
  [ $# -gt 0 ] || return 0
  if [ -n "$through_xtest" ]; then
    $emulator "$server_keys" "$@" || fail "server_keys $* failed"
    return
  fi
  for action; do
    case $action in
      +*) xdotool keydown "${action#+}" ;;
      -*) xdotool keyup "${action#-}" ;;
      *) xdotool key "$action" ;;
    esac
  done
}

held() { for key in $1; do echo "$2$key"; done; }

# typed HELD KEYS CODES: in the current way of reading, a line typed with the keys HELD
# down gives the character CODES (they are let go once the program has read the line).
lines=0
typed() {
  lines=$((lines + 1))
  keys "$(way_key)"
  await_caption "$lines $way"
  keys $(held "$1" +) $2 $return_key
  await_caption "$lines $way:${3:+ $3} ."
  keys $(held "$1" -)
}
# A line that Input would not keep (control codes that it takes as editing keys, Tab):
# WaitKey and GetKey only.
typed_by_key() { [ "$way" = input ] || typed "$@"; }

# typed_before_end HELD KEYS CODES: as typed, for keys held that leave Return typing
# nothing: the End key, which types 2 whatever is held, shows that the program has read
# the keys before it, and Return comes once the held keys are up. WaitKey and GetKey only.
typed_before_end() {
  [ "$way" = input ] && return
  lines=$((lines + 1))
  keys "$(way_key)"
  await_caption "$lines $way"
  keys $(held "$1" +) $2 $end_key
  await_caption "$lines $way:${3:+ $3} 2"
  keys $(held "$1" -) $return_key
  await_caption "$lines $way:${3:+ $3} 2 ."
}

# watched STEP...: watches the keys, and for each STEP "ACTIONS=STATE" does the actions and
# waits until the program shows the keys down and the presses counted since the watch began
# as STATE ("83 126 / 83x1 126x2": codes down, then presses by code). It waits for the watch
# to end before going on: an F4 that came before the program saw the last one would go
# with it.
watched() {
  lines=$((lines + 1))
  keys $watch_key
  state=/
  await_caption "$lines keys: $state"
  for step; do
    keys ${step%%=*}
    state=${step#*=}
    await_caption "$lines keys: $state"
  done
  keys $watch_key
  await_caption "$lines keys: $state ."
}
