# Sourced by test scripts that read a program's window back from the X server, after
# private_xvfb.sh: $emulator runs the i386 programs (empty where they run natively) and
# $probe is the window probe. start_program leaves the program's process id in $program
# and its window in $window; the caller's EXIT trap must kill $program.

# Starts a program and waits for its window.
start_program() { # runtime
  $emulator "$1" &
  program=$!
  window=
  for _ in $(seq 600); do
    window=$(xdotool search --pid $program 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 $program 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  fail "no window appeared"
}

# Waits until the probe answers what is expected; fails with its last answer, after
# $probe_context where the script sets one.
expect_probe() { # expected, probe arguments...
  expected=$1; shift
  for _ in $(seq 600); do
    answer=$($emulator "$probe" "$window" "$@" 2>/dev/null)
    [ "$answer" = "$expected" ] && return 0
    kill -0 $program 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  fail "${probe_context:+$probe_context, }$*: $answer, expected $expected"
}
