# Sourced after private_xvfb.sh by test scripts whose program shows what it read in its
# window's caption. start_program runs a command in the background (its standard error
# in $programerr), leaves its process id in $program and waits for its window, $window;
# await_caption waits until the caption reads as expected. The caller's EXIT trap must
# kill $program and remove $programerr.

programerr=$(mktemp)

caption() { xprop -id "$window" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([^)]*) = "\(.*\)"$/\1/p'; }

start_program() { # command...
  "$@" 2>"$programerr" &
  program=$!
  window=
  for _ in $(seq 600); do
    window=$(xdotool search --pid $program 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 $program 2>/dev/null || fail "the program ended before its window appeared: $(cat "$programerr")"
    sleep 0.1
  done
  fail "no window appeared"
}

# Fails with the last caption when it has not come and the caption has not changed for a
# minute: a program that works through a long run of keys on a busy machine goes on.
await_caption() { # text
  seen=$(caption)
  quiet=0
  while [ $quiet -lt 600 ]; do
    now=$(caption)
    [ "$now" = "$1" ] && return 0
    kill -0 $program 2>/dev/null || fail "the program ended: $(cat "$programerr")"
    if [ "$now" = "$seen" ]; then quiet=$((quiet + 1)); else seen=$now quiet=0; fi
    sleep 0.1
  done
  fail "caption '$now', expected '$1'"
}
