#!/bin/sh
# keys_read_late_under_xvfb.sh RUNTIME INPUT_TESTS SERVER_KEYS [EMULATOR...]
# On a private Xvfb server keys are typed through XTEST (SERVER_KEYS), their modifiers
# pressed and let go among them, while the layout_keys program waits in its main loop
# (Delay, KeyHit) or is kept busy (F5, where it shows what KeyDown finds, and so has taken
# in the keys' events): it reads them only when the function key typed after them begins a
# line, after the modifiers went up. Each key types what it typed as it went down, through
# WaitKey, GetKey and Input alike:
# - us: Shift with a, a, Shift with b give A a B; Control with a gives 1; Caps Lock locked
#   around a changes nothing, nor does Shift held as the window gains the focus;
# - de: AltGr with e gives the euro sign, with q @; Shift with the dead acute key is a dead
#   grave, which combines with the e after it;
# - us and de as two groups of one keymap: a key types in the group locked as it went down,
#   or latched for it; us and fr: also when the program took in the press before the first
#   group was locked again.
# Then, with the server still there, the input command tests' case of keys read late
# passes under SDL's dummy video driver, where the SDL events' own modifiers decide.
runtime=$1; input_tests=$2; server_keys=$3; shift 3
emulator="$*"

harness=$(dirname "$0")/../../harness
. "$harness/layout_keys_driver.sh"

# typed_late ACTIONS CODES: the actions, then the function key of the current way and
# Return; the line that the program reads then gives the character CODES.
typed_late() {
  lines=$((lines + 1))
  keys $1 "$(way_key)" $return_key
  await_caption "$lines $way:${2:+ $2} ."
}
# Control codes, which Input takes as editing keys: WaitKey and GetKey only.
typed_late_by_key() { [ "$way" = input ] || typed_late "$@"; }

busy_key=71

# busy STEP...: keeps the program busy and for each STEP "ACTIONS=CODES" does the actions
# and waits until the program shows the keys CODES down (of its watched keys), then lets
# it go back to its main loop.
busy() {
  lines=$((lines + 1))
  keys $busy_key
  codes=
  await_caption "$lines busy:"
  for step; do
    keys ${step%%=*}
    codes=${step#*=}
    await_caption "$lines busy:${codes:+ $codes}"
  done
  keys $busy_key
  await_caption "$lines busy:${codes:+ $codes} ."
}

us_late_lines() {
  typed_late "+50 38 -50 38 +50 56 -50" "65 97 66"
  typed_late_by_key "+37 38 -37" "1"
  typed_late "66 38 66" "97"
  typed_late "f0 +50 f$window 38 -50" "97"
  busy "+50=42" "+38=30 42" "-38 -50="
  typed_late "" "65"
}

de_late_lines() {
  typed_late "+108 26 -108 26 +108 24 -108" "128 101 64"
  typed_late "+50 21 -50 26" "232"
  busy "+108=184" "26=184" "-108="
  typed_late "" "128"
}

grouped_late_lines() {
  typed_late "g2 52 g1 52" "121 122"
  typed_late "g2 +50 52 -50 g1 52" "89 122"
  typed_late "l2 52 52" "121 122"
}

# The a key (q in fr) pressed in the second group, released in the first.
taken_in_lines() {
  busy "g2 +38=30" "g1 -38="
  typed_late "" "113"
}

through_xtest=1
keymap -layout us
start_layout_keys env -u LANG -u LC_ALL -u LC_CTYPE $emulator "$runtime"
for way in wait get input; do us_late_lines; done
keymap -layout de
for way in wait get input; do de_late_lines; done
keymap -layout us,de
for way in wait get input; do grouped_late_lines; done
keymap -layout us,fr
for way in wait get input; do taken_in_lines; done

SDL_VIDEODRIVER=dummy $emulator "$input_tests" --gtest_filter='InputCommands.KeysReadLateTypeWithTheModifiersOfTheirPress' >"$programerr" 2>&1 ||
  fail "keys read late without X: $(cat "$programerr")"
echo "ok"
