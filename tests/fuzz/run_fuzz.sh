#!/usr/bin/env bash
# Runs the fuzzer with glibc's heap checks: run_fuzz.sh ENGINE_BUILD_DIR FUZZER [ARGS...].
# The checks need glibc's debugging allocator preloaded into the i386 process: under
# qemu-i386 it is handed to the emulated program alone (QEMU_SET_ENV), natively through
# LD_PRELOAD.
set -euo pipefail
build=$1 fuzzer=$2
shift 2
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
export MALLOC_CHECK_=3 MALLOC_PERTURB_=165
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=0
mode=${EMBER_I386_RUN:-}
if [ -z "$mode" ]; then
  mode=qemu
  grep -q '^I386_RUNS_NATIVELY:BOOL=TRUE' "$build/CMakeCache.txt" && mode=native
fi
if [ "$mode" = qemu ]; then
  export QEMU_SET_ENV=LD_PRELOAD=libc_malloc_debug.so.0
else
  # AddressSanitizer keeps the heap itself where it is built in.
  grep -q '^I386_RUNS_NATIVELY:BOOL=TRUE' "$build/CMakeCache.txt" || export LD_PRELOAD=libc_malloc_debug.so.0
fi
exec "$build/i386-run" "$fuzzer" "$@"
