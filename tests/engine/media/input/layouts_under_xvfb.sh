#!/bin/sh
# layouts_under_xvfb.sh RUNTIME INPUT_TESTS SERVER_KEYS [EMULATOR...]
# On a private Xvfb server the layout_keys program starts with us and de as two groups of
# one keymap, Right Alt and Menu as group switches while held, Caps Lock as Control and the
# Alt and Windows keys swapped. Keys typed through XTEST (SERVER_KEYS) by their X key codes
# then read by their own places: the keypad's comma and Delete keys apart in every order of
# pressing and releasing them and in a storm of taps, Right Alt and Menu as themselves,
# while the keys that the options make modifiers read as those modifiers; characters follow
# the group that a held key selects or a latch chose. Then setxkbmap switches from us to fr
# to de, to cz qwerty, fr oss and us altgr-intl, and keys typed with xdotool give each
# layout's characters through WaitKey, GetKey and Input: with Shift and AltGr held, the
# characters of Windows-1252 as its bytes, 128 to 159 included (the euro sign, quotation
# marks, š, ž, œ, dashes, the trade mark sign), none for a character outside it
# (composed_keys_under_xvfb.sh types dead keys); the keypad's comma key types the layout's
# character too; Shift with Tab types Tab and Control with the keypad's operators nothing.
# Then with us and fr as two groups of one keymap, keys typed through XTEST give the
# characters of the group that is locked. Then, with the server still there, the input
# tests' US layout case passes under SDL's dummy video driver: without the window on X the
# US table decides.
runtime=$1; input_tests=$2; server_keys=$3; shift 3
emulator="$*"

harness=$(dirname "$0")/../../harness
. "$harness/layout_keys_driver.sh"

# The keypad's comma key (129) and its Delete key (91) held together, pressed and released
# in every order, then 400 taps of the comma key.
kept_apart() {
  both="83 126 / 83x1 126x1"
  watched "+91=83 / 83x1" "+129=$both" "-91=126 / 83x1 126x1" "-129=/ 83x1 126x1"
  watched "+91=83 / 83x1" "+129=$both" "-129=83 / 83x1 126x1" "-91=/ 83x1 126x1"
  watched "+129=126 / 126x1" "+91=$both" "-91=126 / 83x1 126x1" "-129=/ 83x1 126x1"
  watched "+129=126 / 126x1" "+91=$both" "-129=83 / 83x1 126x1" "-91=/ 83x1 126x1"
  watched "$(for _ in $(seq 400); do printf '129 '; done)=/ 126x400"
}

# Right Alt and Menu select the second group while held and read as themselves; Caps Lock
# reads as Left Control, the left Alt key as Left Windows and that as Left Alt.
optioned_keys() {
  watched "+108=184 / 184x1" "-108=/ 184x1" "+135=221 / 184x1 221x1" "-135=/ 184x1 221x1"
  watched "66=/ 29x1" "64=/ 29x1 219x1" "133=/ 29x1 56x1 219x1"
}

# With us and de as groups: the group that Right Alt or Menu selects while held, and a
# latched group, which the key's press uses up.
optioned_lines() {
  typed "108" "52 47" "121 246"
  typed "135" "52" "121"
  typed "" "l2 52 52" "121 122"
}

us_lines() {
  # The last key is the keypad's comma key of Brazilian and Japanese keyboards.
  typed "" "24 25 11 106 129" "113 119 50 47 46"
  typed "$shift_key" "24 10" "81 33"
  # The right Alt key is Alt here, which changes nothing.
  typed "$altgr_key" "24" "113"
  typed_by_key "$control_key" "38" "1"
  typed_by_key "$shift_key" "23" "9"
  typed_by_key "$control_key" "106 63 82 86" ""
}

fr_lines() {
  typed "" "24 25 11 61 49" "97 122 233 33 178"
  typed "$shift_key" "10 61" "49 167"
  typed "$altgr_key" "11 26 19 24 47" "126 128 64 230 181"
  typed "$shift_key $altgr_key" "24" "198"
  typed_by_key "$control_key" "24" "1"
}

de_lines() {
  typed "" "29 52 20 34" "122 121 223 252"
  typed "$shift_key" "12 11 34" "167 34 220"
  typed "$altgr_key" "24 16 58 26 11" "64 123 181 128 178"
  typed "$altgr_key" "55 56 57" "132 147 148"
  typed "$shift_key $altgr_key" "55 56 57" "130 145 146"
  typed_by_key "$control_key" "29" "26"
  typed_by_key "$shift_key" "23" "9"
  typed_by_key "$control_key" "106 63 82 86" ""
}

cz_qwerty_lines() {
  typed "" "12 15" "154 158"
}

# AltGr with o is œ; with Shift, Œ, and on the digits dashes, the trade mark sign and a
# non-breaking hyphen, which lies outside Windows-1252.
fr_oss_lines() {
  typed "$altgr_key" "32" "156"
  typed "$shift_key $altgr_key" "32 13 14 17 15" "140 151 150 153"
}

# AltGr with x is œ, with Shift too Œ.
us_altgr_intl_lines() {
  typed "$altgr_key" "53" "156"
  typed "$shift_key $altgr_key" "53" "140"
}

# us and fr as two groups of one keymap, the second locked, then the first again.
grouped_lines() {
  keys g2
  typed "" "24 25 11 129" "97 122 233 46"
  typed "$shift_key" "10" "49"
  keys g1
  typed "" "24" "113"
}

# The options come before the program starts: SDL reads what the keys are once, at its start.
keymap -layout us,de -option grp:switch,grp:menu_switch,ctrl:nocaps,altwin:swap_alt_win
start_layout_keys $emulator "$runtime"

through_xtest=1
kept_apart
optioned_keys
for way in wait get input; do optioned_lines; done
through_xtest=

# A layout and its variant as LAYOUT:VARIANT; the lines of each come from
# LAYOUT_VARIANT_lines (a dash in the variant's name as an underscore).
for layout in us fr de cz:qwerty fr:oss us:altgr-intl; do
  case $layout in
    *:*) keymap -layout "${layout%:*}" -variant "${layout#*:}" ;;
    *) keymap -layout "$layout" ;;
  esac
  for way in wait get input; do "$(echo "$layout" | tr :- __)_lines"; done
done

keymap -layout us,fr
through_xtest=1
for way in wait get input; do grouped_lines; done

SDL_VIDEODRIVER=dummy $emulator "$input_tests" --gtest_filter='InputObject.KeyCodesTypeTheUsLayoutsCharacters' >"$programerr" 2>&1 ||
  fail "the US layout without X: $(cat "$programerr")"
echo "ok"
