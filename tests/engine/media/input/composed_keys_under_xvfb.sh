#!/bin/sh
# composed_keys_under_xvfb.sh RUNTIME SERVER_KEYS [EMULATOR...]
# On a private Xvfb server the layout_keys program, started with no locale named (LANG,
# LC_ALL and LC_CTYPE unset), reads keys typed through XTEST (SERVER_KEYS) through WaitKey,
# GetKey and Input, one character a press: a dead key types nothing, the key after it the
# combined character (its 8-bit form: Latin-1), or the accent itself after Space; a key
# that does not combine types nothing and the key after it its own character. Under
# compose:ralt the right Alt key is Compose, and its sequences give their character on
# their last key; one outside the 8-bit set gives nothing. Layouts: us intl, fr, de, br,
# ch and ca, with Shift held for the dead keys on the second level (and the letters after
# them). Then the program starts again in the C locale, where dead keys and Compose combine
# too.
runtime=$1; server_keys=$2; shift 2
emulator="$*"

harness=$(dirname "$0")/../../harness
. "$harness/layout_keys_driver.sh"

# X key codes by the US layout's names of their places.
grave=49; six=15; e=26; u=30; o=32; bracketleft=34; bracketright=35
a=38; s=39; apostrophe=48; x=53; c=54; n=57; space=65; equal=21
compose=$altgr_key

us_intl_lines() {
  keymap -layout us -variant intl
  typed "" "$apostrophe $space" "39"
  typed "$shift_key" "$apostrophe $space" "34"
  typed "" "$grave $space" "96"
  typed "" "$apostrophe $e" "233"
  typed "" "$apostrophe $x $e" "101"
}

fr_lines() {
  keymap -layout fr
  typed "" "$bracketleft $space" "94"
  typed "" "$bracketleft $e" "234"
  typed "$shift_key" "$bracketleft $u" "220"
}

de_lines() {
  keymap -layout de
  typed "" "$grave $space" "94"
  typed "" "$grave $e" "234"
  typed "" "$equal $e" "233"
  typed "$shift_key" "$equal $a" "192"
  # Dead acute and dead circumflex give a character outside Latin-1.
  typed "" "$equal $grave $e $a" "97"
}

br_lines() {
  keymap -layout br
  typed "" "$apostrophe $n" "241"
  typed "" "$bracketleft $e" "233"
  typed "$shift_key" "$bracketleft $a" "192"
  typed "$shift_key" "$six $u" "220"
  typed "$shift_key" "$apostrophe $e" "202"
}

# Dead diaeresis and dead grave on the first level.
ch_ca_lines() {
  keymap -layout ch
  typed "" "$bracketright $u" "252"
  keymap -layout ca
  typed "" "$apostrophe $a" "224"
}

compose_lines() {
  keymap -layout us -option compose:ralt
  typed "" "$compose $apostrophe $e" "233"
  typed "" "$compose $o $c" "169"
  typed "" "$compose $s $s" "223"
  # The euro sign has no 8-bit form here.
  typed "" "$compose $e $equal $a" "97"
}

through_xtest=1
keymap -layout us
start_layout_keys env -u LANG -u LC_ALL -u LC_CTYPE $emulator "$runtime"
for way in wait get input; do
  us_intl_lines
  fr_lines
  de_lines
  br_lines
  ch_ca_lines
  compose_lines
done

kill $program
wait $program 2>/dev/null
lines=0
keymap -layout us -variant intl
start_layout_keys env -u LANG -u LC_CTYPE LC_ALL=C $emulator "$runtime"
for way in wait get input; do
  typed "" "$apostrophe $e" "233"
  keymap -layout us -option compose:ralt
  typed "" "$compose $o $c" "169"
  keymap -layout us -variant intl
done
echo "ok"
