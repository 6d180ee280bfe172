#!/bin/sh
# console_keys_under_xvfb.sh MEDIA_GRAPHICS_TESTS [EMULATOR...]
# The text console's cases that read keys through an X server's keymap
# (TextConsoleOnAnXServer), on a private Xvfb server with the layout us, variant intl, and
# Compose on the right Alt key, in en_US.UTF-8 with the locale's own compose table.
tests=$1; shift
emulator="$*"

. "$(dirname "$0")/../../harness/private_xvfb.sh"
trap 'kill $xvfb 2>/dev/null' EXIT

setxkbmap -layout us -variant intl -option '' -option compose:ralt || fail "setxkbmap failed"
env -u LC_ALL -u LC_CTYPE -u XCOMPOSEFILE LANG=en_US.UTF-8 HOME=/nonexistent \
  XDG_CONFIG_HOME=/nonexistent SDL_VIDEODRIVER=x11 \
  $emulator "$tests" --gtest_filter='TextConsoleOnAnXServer.*' || fail "the cases failed"
echo "ok"
