#!/bin/sh
# ends_beside_a_stalled_compose_file_under_xvfb.sh RETURNS_RUNTIME ENDS_RUNTIME [EMULATOR...]
# On a private Xvfb server, with a ~/.XCompose that is a pipe nobody writes (the keys'
# compose table is built from it as the window opens, and that build waits on it for
# ever): a program that returns from its main and one that calls End each end by
# themselves, with exit code 0 and nothing on standard error, without a key typed.
returns=$1; ends=$2; shift 2
emulator="$*"

program=
. "$(dirname "$0")/../harness/private_xvfb.sh"
home=$(mktemp -d)
trap 'kill $program $xvfb 2>/dev/null; rm -rf "$home"' EXIT
mkfifo "$home/.XCompose"

for runtime in "$returns" "$ends"; do
  # The limit only ends a program that hangs: it has minutes to start under qemu-i386.
  env -u XCOMPOSEFILE HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    timeout -k 10 300 $emulator "$runtime" 2>"$home/errors" &
  program=$!
  wait $program
  code=$?
  program=
  [ "$code" = 124 ] || [ "$code" = 137 ] && fail "$(basename "$runtime") did not end"
  [ "$code" = 0 ] || fail "$(basename "$runtime") ended with exit code $code: $(cat "$home/errors")"
  [ -s "$home/errors" ] && fail "$(basename "$runtime") wrote: $(cat "$home/errors")"
done
echo "ok"
