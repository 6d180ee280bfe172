#!/bin/sh
# remapped_keys_under_xvfb.sh RUNTIME SERVER_KEYS [EMULATOR...]
# On a private Xvfb server the layout_keys program runs in a UTF-8 locale, where X's input
# method would compose dead keys with the keys after them, and reads keys typed through
# XTEST (SERVER_KEYS):
# - A held as the focus leaves the window (for no window) and comes back, or pressed while
#   no window has the focus and held as it comes, is pressed once at most: the server's
#   auto-repeats after the focus came (which server_keys waits for) are no presses; nor are
#   modifiers held as the focus comes pressed (SDL reports them as pressed then), and
#   they change no character;
# - keys released while another client holds the keyboard (as a window manager's switcher
#   holds it for Alt with Tab, and Control with Alt with Tab) are let up once it lets go; a
#   key held throughout stays down and is not pressed again; the keys count when pressed
#   again, and type as they should;
# - under options that move modifiers, characters take each modifier where the options put
#   it (Control with Alt types nothing, nor does Return then: the End key, which types 2
#   whatever is held, shows that the line was read);
# - with caps:ctrl_modifier Caps Lock reads as Left Control and types control characters;
# - with caps:swapescape Caps Lock reads as Escape and types it, Escape reads as Caps Lock;
# - Power, Sleep and Wake read as themselves, and with de a dead key pressed right after
#   Wake (a key that SDL makes no event of) is pressed, as is Wake right after a dead key
#   (where the input method would take it to compose the two), and a dead key pressed
#   twice in a row counts twice; a dead key types nothing and combines with the key after
#   it, also when pressed with Wake held, and Wake after a dead key breaks its sequence;
# - under the xfree86 key codes, as X servers of other systems number keys, the arrows,
#   Pause and Menu read as themselves, and the arrows type their own codes.
runtime=$1; server_keys=$2; shift 2
emulator="$*"

harness=$(dirname "$0")/../../harness
. "$harness/layout_keys_driver.sh"

focus_keys() {
  watched "+38=30 / 30x1" "f0=/ 30x1" "f$window w38 -38 +91=83 / 30x1 83x1" "-91=/ 30x1 83x1"
  watched "f0 +38 f$window w38 -38 +91=83 / 83x1" "-91=/ 83x1"
}

grabbed_keys() {
  watched "+38 +64=30 56 / 30x1 56x1" "G 23 -38 -64 U=/ 30x1 56x1" "64=/ 30x1 56x2"
  watched "+38 +64 G 23 -64 U=30 / 30x1 56x1" "-38=/ 30x1 56x1" "64=/ 30x1 56x2"
  watched "+37 +64 G 23 -64 -37 U=/ 29x1 56x1" "+37 +64=29 56 / 29x2 56x2" "-37 -64=/ 29x2 56x2"
  for way in wait get; do typed "" "38 56" "97 98"; done
}

# Shift, Control, Alt, AltGr and Windows held as the focus comes, and Caps Lock acting as
# Control, are not pressed either, nor does Shift so held change a character; pressed
# again, they are.
focus_modifiers() {
  watched "f0 +50 +37 +64 +108 +133 f$window 38=/ 30x1" "-50 -37 -64 -108 -133=/ 30x1" \
    "50 37 64 108 133=/ 29x1 30x1 42x1 56x1 184x1 219x1"
  way=get
  typed "" "f0 +50 f$window 38" "97"
  keys -50
  keymap -layout us -option ctrl:nocaps
  watched "f0 +66 f$window 38=/ 30x1" "-66=/ 30x1" "66=/ 29x1 30x1"
  keymap -layout us
}

focus_lines() {
  lines=$((lines + 1))
  keys "$(way_key)"
  await_caption "$lines $way"
  keys +38
  await_caption "$lines $way: 97"
  keys f0 "f$window" w38 -38 $return_key
  await_caption "$lines $way: 97 ."
  lines=$((lines + 1))
  keys "$(way_key)"
  await_caption "$lines $way"
  keys f0 +38 "f$window" w38 -38 $return_key
  await_caption "$lines $way: ."
}

remapped_lines() {
  keymap -layout us -option ctrl:nocaps
  typed "66" "54" "3"
  keymap -layout us -option ctrl:swapcaps
  typed "66" "54" "3"
  keymap -layout us -option caps:ctrl_modifier
  typed "66" "54 38" "3 1"
  keymap -layout us -option ctrl:swap_lalt_lctl
  typed "64" "54" "3"
  typed "37" "54" "99"
  keymap -layout us -option altwin:swap_alt_win
  typed_before_end "37 133" "38" ""
  keymap -layout de -option lv3:ralt_alt,lv3:caps_switch
  typed "66" "24" "64"
}

# With caps:ctrl_modifier Caps Lock gives its own symbol and acts as Control: it reads as
# Left Control.
ctrl_modifier_keys() {
  keymap -layout us -option caps:ctrl_modifier
  watched "+66=29 / 29x1" "-66=/ 29x1"
}

escape_keys() {
  keymap -layout us -option caps:swapescape
  watched "66=/ 1x1" "9 9=/ 1x1 58x2"
  for way in wait get; do typed "" "66" "27"; done
}

wake_keys() {
  keymap -layout de
  watched "151=/ 227x1" "124 150=/ 222x1 223x1 227x1"
  # Dead circumflex (the key left of 1) and dead acute (21), with Wake held and before it;
  # then the dead circumflex twice as fast as the server takes it (SDL drops the release
  # of a key pressed again within 2 ms, taking the press for an auto-repeat).
  watched "+151 49 -151=/ 41x1 227x1" "+151 49 -151=/ 41x2 227x2" "21 151=/ 41x2 227x3" \
    "49 49=/ 41x4 227x3"
  # Dead acute with e; dead circumflex, pressed with Wake held, with e; dead circumflex
  # with Wake, which does not combine, and the a after them.
  for way in wait get input; do typed "" "21 26 +151 49 -151 26 49 151 38" "233 234 97"; done
}

xfree86_keys() {
  keymap -keycodes xfree86 -layout us
  watched "98 104 100 102 110 117=/ 197x1 200x1 203x1 205x1 208x1 221x1"
  for way in wait get; do typed "" "98 104 100 102 38" "28 29 31 30 97"; done
}

keymap -layout us
start_layout_keys env LC_ALL=C.UTF-8 $emulator "$runtime"

through_xtest=1
focus_keys
focus_modifiers
grabbed_keys
for way in wait get; do focus_lines; done
for way in wait get; do remapped_lines; done
ctrl_modifier_keys
escape_keys
wake_keys
xfree86_keys
echo "ok"
