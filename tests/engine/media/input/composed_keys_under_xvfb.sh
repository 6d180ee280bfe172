#!/bin/sh
# composed_keys_under_xvfb.sh RUNTIME SERVER_KEYS [EMULATOR...]
# On a private Xvfb server the layout_keys program, started with no locale named (LANG,
# LC_ALL and LC_CTYPE unset), reads keys typed through XTEST (SERVER_KEYS) through WaitKey,
# GetKey and Input, one character a press: a dead key types nothing, the key after it the
# combined character (its 8-bit form: Windows-1252), or the accent itself after Space; a
# key that does not combine types nothing and the key after it its own character. Under
# compose:ralt the right Alt key is Compose, and its sequences give their character on
# their last key. Layouts: us intl, fr, de, br, ch and ca, with Shift held for the dead
# keys on the second level (and the letters after them). Without a locale the sequences are
# X's for the C locale, in ISO 8859-1: br's dead acute with c gives ç, Compose with two
# full stops a middle dot; none gives the euro sign. Then the program starts again:
# - in the C locale, where dead keys and Compose combine too;
# - in en_US.UTF-8, where the characters of Windows-1252 beyond Latin-1 type as its bytes
#   (cz's dead caron with S and Z, be's dead diaeresis with Y, Compose with o and e, with
#   two full stops, with e and =), and one outside it (de's dead acute and dead
#   circumflex with e) types nothing;
# - in en_US.UTF-8 with a ~/.XCompose that the compose compiler refuses for an include of
#   a missing file, where X's libraries leave out that line: the locale's own table, which
#   the file includes, and the file's own sequence combine;
# - in en_US.utf-8, a spelling of en_US.UTF-8 that X's locale.alias carries only with its
#   codeset written as X writes it (lower case, no hyphens), with the same table; in
#   de_DE@euro and cs_CZ, whose tables are written in ISO 8859-15 and ISO 8859-2: the euro
#   sign, the ligatures, Y with diaeresis, S and Z with caron;
# - with a ~/.XCompose that is a pipe, written only once the program's window is up and
#   before any key is typed: the program reads the user's file as its window opens, not
#   at the first key.
runtime=$1; server_keys=$2; shift 2
emulator="$*"

harness=$(dirname "$0")/../../harness
. "$harness/layout_keys_driver.sh"

# X key codes by the US layout's names of their places.
grave=49; six=15; q=24; e=26; y=29; u=30; o=32; bracketleft=34; bracketright=35
a=38; s=39; apostrophe=48; x=53; c=54; n=57; period=60; space=65; equal=21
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
}

br_lines() {
  keymap -layout br
  typed "" "$apostrophe $n" "241"
  typed "" "$bracketleft $c" "231"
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
  typed "" "$compose $period $period" "183"
  # The C locale's table has no euro sign.
  typed "" "$compose $e $equal $a" "97"
}

# In a UTF-8 locale.
windows1252_lines() {
  # The dead caron on the second level, with Shift held for the letters too.
  keymap -layout cz
  typed "$shift_key" "$equal $s $equal $y" "138 142"
  keymap -layout be
  typed "$shift_key" "$bracketleft $y" "159"
  keymap -layout us -option compose:ralt
  typed "" "$compose $o $e" "156"
  typed "" "$compose $period $period" "133"
  typed "" "$compose $e $equal" "128"
  # Dead acute and dead circumflex give a character outside Windows-1252.
  keymap -layout de
  typed "" "$equal $grave $e $a" "97"
}

# In en_US.utf-8, read with GetKey (the way of reading plays no part in the tables).
utf8_spelling_lines() {
  keymap -layout us -option compose:ralt
  typed "" "$compose $o $e" "156"
  typed "" "$compose $e $equal" "128"
  typed "" "$compose $c $s" "154"
}

# In de_DE@euro, the table in ISO 8859-15.
latin9_lines() {
  keymap -layout us -option compose:ralt
  typed "" "$compose $e $equal" "128"
  typed "" "$compose $o $e" "156"
  keymap -layout be
  typed "$shift_key" "$bracketleft $y" "159"
}

# In cs_CZ, the table in ISO 8859-2: cz's dead caron with S and Z.
latin2_lines() {
  keymap -layout cz
  typed "$shift_key" "$equal $s $equal $y" "138 142"
}

# us intl with compose:ralt and the user's compose file.
user_file_lines() {
  typed "" "$apostrophe $e" "233"
  typed "" "$compose $o $c" "169"
  typed "" "$compose $q $q" "182"
}

# restart ENVIRONMENT...: the program again, with the locale variables unset but for those
# given, and the other variables given.
restart() {
  kill $program
  wait $program 2>/dev/null
  lines=0
  keymap -layout us
  start_layout_keys env -u LANG -u LC_ALL -u LC_CTYPE "$@" $emulator "$runtime"
}

home=$(mktemp -d)
trap 'kill $program $xvfb 2>/dev/null; rm -rf "$programerr" "$home"' EXIT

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

restart LC_ALL=C
keymap -layout us -variant intl
for way in wait get input; do
  typed "" "$apostrophe $e" "233"
  typed "" "$apostrophe $c" "231"
  keymap -layout us -option compose:ralt
  typed "" "$compose $o $c" "169"
  keymap -layout us -variant intl
done

restart LANG=en_US.UTF-8
for way in wait get input; do windows1252_lines; done

cat >"$home/.XCompose" <<'END'
include "/nonexistent/folder/Compose"
include "%L"
<Multi_key> <q> <q> : "¶"
END
restart LANG=en_US.UTF-8 HOME="$home" XDG_CONFIG_HOME="$home/.config"
keymap -layout us -variant intl -option compose:ralt
for way in wait get input; do user_file_lines; done

way=get
restart LANG=en_US.utf-8
utf8_spelling_lines
restart LC_ALL=de_DE@euro
latin9_lines
restart LANG=cs_CZ
latin2_lines

# The writer of the pipe waits for the program to open it; five minutes without that is a
# hang.
piped="$home/piped"
mkdir "$piped"
mkfifo "$piped/.XCompose"
printf 'include "%%L"\n<Multi_key> <q> <q> : "\302\266"\n' >"$piped/text"
restart LANG=en_US.UTF-8 HOME="$piped" XDG_CONFIG_HOME="$piped/.config"
timeout 300 sh -c 'cat "$1/text" >"$1/.XCompose"' sh "$piped" ||
  fail "the program did not read the user's compose file before the first key"
keymap -layout us -variant intl -option compose:ralt
user_file_lines
echo "ok"
