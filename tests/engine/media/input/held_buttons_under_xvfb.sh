#!/bin/sh
# held_buttons_under_xvfb.sh RUNTIME SERVER_KEYS [EMULATOR...]
# On a private Xvfb server the layout_keys program watches the mouse's buttons (MouseDown
# and MouseHit) while buttons are pressed in its window through XTEST (SERVER_KEYS). A
# button held as the focus leaves the window and released where the window cannot hear it
# (another client holds the pointer then, as the window a user moves to would receive the
# release) is let up as the focus returns, and its next press in the window counts and
# reads as down; a button still held as the focus returns is not pressed again, and its
# release and next press count as they come. The left and right buttons (MouseDown(1) and
# (2)), in a window, where the program reads the window's messages, and again in full
# screen with the mouse read as a device of its own. In a window the focus's coming and
# going lets the program's input up. In full screen the program is suspended while the
# focus is away, and the mouse, read again as it resumes, finds a button still held down:
# a press of the device's own.
runtime=$1; server_keys=$2; shift 2
emulator="$*"

harness=$(dirname "$0")/../../harness
. "$harness/layout_keys_driver.sh"

# X numbers the right button 3. Each mode gives what the program finds as the focus comes
# back with the right button held (the presses of it counted), and with the left one.
leave="f0 P"
held_buttons() {
  case $mode in
    window) right="/ m1x1 m2x1"; r=1; left="/ m1x1"; l=1 ;;
    full) right="m2 / m1x1 m2x2"; r=2; left="m1 / m1x2"; l=2 ;;
  esac
  watched "b1=m1 / m1x1" "$leave B1 $back=/ m1x1" "b1=m1 / m1x2" "B1=/ m1x2"
  watched "b1 b3=m1 m2 / m1x1 m2x1" "$leave B1 $back=$right" "B3=/ m1x1 m2x$r" \
    "b1 b3=m1 m2 / m1x2 m2x$((r + 1))" "B1 B3=/ m1x2 m2x$((r + 1))"
  watched "b1=m1 / m1x1" "$leave $back=$left" "B1=/ m1x$l" "b1=m1 / m1x$((l + 1))" \
    "B1=/ m1x$((l + 1))"
}

through_xtest=1
for mode in window full; do
  start_layout_keys $emulator "$runtime" $([ $mode = full ] && echo full)
  back="U f$window"
  xdotool mousemove --window "$window" 10 10 || fail "could not move the pointer"
  lines=0
  held_buttons
  kill $program
  wait $program 2>/dev/null
done
echo "ok"
