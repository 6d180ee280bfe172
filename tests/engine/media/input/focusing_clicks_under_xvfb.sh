#!/bin/sh
# focusing_clicks_under_xvfb.sh RUNTIME SERVER_KEYS [EMULATOR...]
# On a private Xvfb server with a window manager (openbox, which gives a window the focus
# as it is clicked and then hands the click on to it), the layout_keys program watches the
# mouse's buttons (MouseDown and MouseHit) while the focus moves to another window, xev's
# (as a task bar moves it), and a click in the program's window, through XTEST
# (SERVER_KEYS), brings it back. That click counts, and the next one too: with no button
# held as the focus went, and with the left button held then and released over the other
# window (let up as the focus returns, however the server shows it then). The program
# reads the first click as it comes, or late: stopped until the window manager has handed
# it on, as a busy program reads it. Each press is held until the program shows it, as the
# program reads the mouse's state in full screen; in a window, where it reads the window's
# messages, whole clicks, the first read late, count as well. In a window and in full
# screen, where the program reads the mouse as a device of its own and is suspended while
# the focus is away. The plain window too gets the click that brings it the focus and the
# next one.
runtime=$1; server_keys=$2; shift 2
emulator="$*"

harness=$(dirname "$0")/../../harness
. "$harness/layout_keys_driver.sh"
trap 'kill $program $other $manager $xvfb 2>/dev/null; rm -f "$programerr" "$otherlog" "$managerconfig"' EXIT

# Waits until the window has the focus, which a window manager moves in its own time.
await_focus() { # window
  for _ in $(seq 600); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "window $1 did not get the focus"
}

# Waits until the plain window has received COUNT presses of a button.
await_other_presses() { # count
  for _ in $(seq 600); do
    [ "$(grep -c '^ButtonPress event' "$otherlog")" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the plain window got $(grep -c '^ButtonPress event' "$otherlog") presses, not $1"
}

# The click that gives a window the focus goes on to the window.
managerconfig=$(mktemp)
cat >"$managerconfig" <<'EOF2'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press">
        <action name="Focus"/>
        <action name="Raise"/>
      </mousebind>
    </context>
  </mouse>
</openbox_config>
EOF2
openbox --sm-disable --config-file "$managerconfig" >/dev/null 2>&1 &
manager=$!
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  kill -0 $manager 2>/dev/null || fail "openbox did not start"
  sleep 0.1
done
otherlog=$(mktemp)
xev -geometry 100x100+0+0 >"$otherlog" 2>&1 &
other=$!
otherwindow=
for _ in $(seq 600); do
  otherwindow=$(xdotool search --name '^Event Tester$' 2>/dev/null | head -n 1)
  [ -n "$otherwindow" ] && break
  sleep 0.1
done
[ -n "$otherwindow" ] || fail "no plain window appeared"

# away: the window manager moves the focus to the plain window, as a task bar asks it to.
away() {
  xdotool windowactivate --sync "$otherwindow" || fail "could not activate the plain window"
  await_focus "$otherwindow"
}

# late ACTION...: the actions done in the program's window while the program is stopped.
# The window manager holds the pointer until it has given the window the focus and handed
# the press on: the pointer then moves.
late() {
  kill -STOP $program
  keys "$@"
  xdotool mousemove --sync $((click_x + 1)) $click_y || fail "the pointer did not move"
  xdotool mousemove --sync $click_x $click_y || fail "the pointer did not move back"
  kill -CONT $program
}

# clicked_back HELD WAY: watches the buttons. With the left button held as the focus
# moves away (HELD: held, else none), the focus comes back with a click in the program's
# window, and the click after it counts too. WAY: now or late, each press held until the
# program shows it, the first read as it comes or late; whole, clicks pressed and released
# at once, the first read late.
clicked_back() {
  lines=$((lines + 1))
  keys $watch_key
  await_caption "$lines keys: /"
  hits=0
  if [ "$1" = held ]; then
    keys b1
    await_caption "$lines keys: m1 / m1x1"
    hits=1
  fi
  away
  if [ "$1" = held ]; then
    # The program lets go of the pointer as the focus leaves; the release reaches the
    # plain window.
    keys P U
    xdotool mousemove 50 50 || fail "could not move the pointer"
    keys B1
    xdotool mousemove $click_x $click_y || fail "could not move the pointer"
  fi
  for click in first second; do
    hits=$((hits + 1))
    if [ $2 = whole ]; then
      if [ $click = first ]; then late b1 B1; else keys b1 B1; fi
    else
      if [ $click = first ] && [ $2 = late ]; then late b1; else keys b1; fi
      await_caption "$lines keys: m1 / m1x$hits"
      keys B1
    fi
    await_caption "$lines keys: / m1x$hits"
  done
  keys $watch_key
  await_caption "$lines keys: / m1x$hits ."
}

through_xtest=1
for mode in window full; do
  start_layout_keys $emulator "$runtime" $([ $mode = full ] && echo full)
  # The middle of the window in a window, clear of the plain one in full screen.
  xdotool mousemove --window "$window" 160 120 || fail "could not move the pointer"
  eval "$(xdotool getmouselocation --shell)"
  click_x=$X; click_y=$Y
  lines=0
  ways="now late"
  [ $mode = window ] && ways="$ways whole"
  for way in $ways; do
    clicked_back none $way
    clicked_back held $way
  done
  if [ $mode = window ]; then
    # The plain window gets the click that brings it the focus, and the next one.
    xdotool mousemove 50 50 click 1 click 1 || fail "could not click the plain window"
    await_other_presses 2
  fi
  kill $program
  wait $program 2>/dev/null
done
echo "ok"
