# Probes once whether this machine executes i386 programs itself and writes the launcher
# ${CMAKE_BINARY_DIR}/i386-run that every test and every build step running an engine
# tool goes through: it runs the program natively where the kernel can and under
# qemu-i386 where it cannot, or always under qemu-i386 when EMBER_I386_RUN=qemu (so that
# one build tree proves both ways).
if(NOT DEFINED I386_RUNS_NATIVELY)
  set(_probe_dir ${CMAKE_BINARY_DIR}/i386-probe)
  file(MAKE_DIRECTORY ${_probe_dir})
  file(WRITE ${_probe_dir}/probe.c "int main(void){return 0;}\n")
  execute_process(COMMAND gcc -m32 -o ${_probe_dir}/probe ${_probe_dir}/probe.c
                  RESULT_VARIABLE _cc_result OUTPUT_QUIET ERROR_QUIET)
  set(_native FALSE)
  if(_cc_result EQUAL 0)
    execute_process(COMMAND ${_probe_dir}/probe RESULT_VARIABLE _run_result OUTPUT_QUIET ERROR_QUIET)
    if(_run_result EQUAL 0)
      set(_native TRUE)
    endif()
  endif()
  set(I386_RUNS_NATIVELY ${_native} CACHE BOOL "The kernel executes i386 programs itself")
endif()

if(I386_RUNS_NATIVELY)
  set(_default native)
else()
  set(_default qemu)
endif()
set(I386_EMULATOR ${CMAKE_BINARY_DIR}/i386-run)
file(WRITE ${I386_EMULATOR} "#!/bin/sh
# Runs an i386 program natively or under qemu-i386 (EMBER_I386_RUN=native|qemu).
case \"\${EMBER_I386_RUN:-${_default}}\" in
  # qemu-i386 7.2 mis-emulates AVX code that llvmpipe generates (wrong texels from
  # bilinear sampling): under emulation the GL device keeps to SSE4.1.
  qemu) GALLIUM_OVERRIDE_CPU_CAPS=\"\${GALLIUM_OVERRIDE_CPU_CAPS:-sse4.1}\" exec qemu-i386 -L / \"$@\" ;;
  *) exec \"$@\" ;;
esac
")
file(CHMOD ${I386_EMULATOR} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Build steps name engine tools as `${I386_EMULATOR} $<TARGET_FILE:tool>`: with a cross
# toolchain CMake turns a bare target name into its path only when an emulator is set.
set(CMAKE_CROSSCOMPILING_EMULATOR ${I386_EMULATOR})
