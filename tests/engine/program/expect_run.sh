#!/bin/sh
# expect_run.sh CODE REGEX COMMAND...: runs COMMAND and checks its exit code and that its
# standard error matches REGEX (extended); a REGEX of - means no output at all.
code=$1; pattern=$2; shift 2
err=$("$@" 2>&1 >/dev/null); got=$?
if [ "$got" != "$code" ]; then echo "exit code $got, expected $code; stderr: $err"; exit 1; fi
if [ "$pattern" = "-" ]; then
  [ -z "$err" ] || { echo "unexpected stderr: $err"; exit 1; }
elif ! printf '%s\n' "$err" | grep -Eq "$pattern"; then
  echo "stderr '$err' does not match '$pattern'"; exit 1
fi
