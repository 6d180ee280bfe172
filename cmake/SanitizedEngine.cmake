# Tests of code that reads outside files (the model readers) run on a copy of the engine
# built with AddressSanitizer and UndefinedBehaviorSanitizer, so that a damaged file that
# reads or writes outside a buffer fails the test instead of passing by luck.
# AddressSanitizer does not survive qemu-i386: where the kernel cannot run i386 programs,
# the copy has UndefinedBehaviorSanitizer alone. The tests carry the label "asan" where
# they have AddressSanitizer, and scripts/test leaves them out of its qemu-i386 run.
if(I386_RUNS_NATIVELY)
  set(EMBER_SANITIZERS address,undefined)
else()
  set(EMBER_SANITIZERS undefined)
endif()
set(EMBER_SANITIZER_FLAGS -fsanitize=${EMBER_SANITIZERS} -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
# The label of tests built with them: scripts/test leaves "asan" out of its qemu-i386 run.
if(EMBER_SANITIZERS MATCHES "address")
  set(EMBER_SANITIZED_LABEL asan)
else()
  set(EMBER_SANITIZED_LABEL ubsan)
endif()
# glibc checks the heap itself: MALLOC_CHECK_ works only with libc_malloc_debug loaded
# (glibc 2.34 and later; the bare name finds the copy of each process's word size), and
# MALLOC_PERTURB_ fills freed memory so that a use of it goes wrong at once. Tests put these
# in their environment: EMBER_HEAP_CHECKS where AddressSanitizer cannot run, and
# EMBER_GLIBC_HEAP_CHECKS for programs built without it anyway.
set(EMBER_GLIBC_HEAP_CHECKS LD_PRELOAD=libc_malloc_debug.so.0 MALLOC_CHECK_=3 MALLOC_PERTURB_=165)
if(NOT EMBER_SANITIZERS MATCHES "address")
  set(EMBER_HEAP_CHECKS ${EMBER_GLIBC_HEAP_CHECKS})
endif()
# The leak check ignores what libraries keep for the life of the process (the list says
# which); one that only matched those stays silent, as tests that start engines expect
# nothing on their standard error.
set(EMBER_LEAK_CHECKS
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/engine/harness/leak_suppressions.txt:print_suppressions=0")

# environment_of_discovered_tests(target VARIABLE=VALUE...): the tests that
# gtest_discover_tests (called before) finds in target run with these variables (once a
# target: a second call replaces the first). Discovery passes each property on as one
# value, which keeps only the first of a list, so the variables join the tests'
# environment from a script of their own, which ctest reads after the list of tests.
function(environment_of_discovered_tests target)
  set(_settings "")
  foreach(_variable ${ARGN})
    string(FIND "${_variable}" "=" _equals)
    string(SUBSTRING "${_variable}" 0 ${_equals} _name)
    math(EXPR _equals "${_equals} + 1")
    string(SUBSTRING "${_variable}" ${_equals} -1 _value)
    list(APPEND _settings "${_name}=set:${_value}")
  endforeach()
  set(_script ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${_script} "if(${target}_TESTS)\n"
                        "  set_tests_properties(\${${target}_TESTS} PROPERTIES "
                        "ENVIRONMENT_MODIFICATION \"${_settings}\")\n"
                        "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_script})
endfunction()

# check_heap_of_discovered_tests(target): the tests that gtest_discover_tests (called
# before) finds in target run under glibc's heap checks.
function(check_heap_of_discovered_tests target)
  environment_of_discovered_tests(${target} ${EMBER_GLIBC_HEAP_CHECKS})
endfunction()

# Makes <target>_sanitized (a static library or an executable): the same sources,
# includes, definitions and links as target, compiled with the sanitizers; the project's
# own libraries it links are replaced by their sanitized copies (made on first use),
# others are linked as they are.
function(sanitized_copy_of target)
  if(TARGET ${target}_sanitized)
    return()
  endif()
  get_target_property(_type ${target} TYPE)
  get_target_property(_dir ${target} SOURCE_DIR)
  get_target_property(_sources ${target} SOURCES)
  set(_absolute "")
  foreach(_source ${_sources})
    if(NOT IS_ABSOLUTE ${_source})
      set(_source ${_dir}/${_source})
    endif()
    list(APPEND _absolute ${_source})
  endforeach()
  if(_type STREQUAL "STATIC_LIBRARY")
    add_library(${target}_sanitized STATIC EXCLUDE_FROM_ALL ${_absolute})
  elseif(_type STREQUAL "EXECUTABLE")
    add_executable(${target}_sanitized EXCLUDE_FROM_ALL ${_absolute})
    get_target_property(_link_options ${target} LINK_OPTIONS)
    if(_link_options)
      target_link_options(${target}_sanitized PRIVATE ${_link_options})
    endif()
    target_link_options(${target}_sanitized PRIVATE ${EMBER_SANITIZER_FLAGS})
  else()
    message(FATAL_ERROR "sanitized_copy_of: ${target} is neither a static library nor an executable")
  endif()
  foreach(_property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES COMPILE_DEFINITIONS
                    INTERFACE_COMPILE_DEFINITIONS COMPILE_OPTIONS INTERFACE_COMPILE_OPTIONS
                    INTERFACE_LINK_OPTIONS)
    get_target_property(_value ${target} ${_property})
    if(_value)
      set_property(TARGET ${target}_sanitized PROPERTY ${_property} ${_value})
    endif()
  endforeach()
  foreach(_property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(_links ${target} ${_property})
    set(_mapped "")
    foreach(_link ${_links})
      if(_link AND TARGET ${_link} AND NOT _link MATCHES "::" AND NOT _link MATCHES "^(gtest|gmock)")
        get_target_property(_link_dir ${_link} SOURCE_DIR)
        if(_link_dir MATCHES "^${PROJECT_SOURCE_DIR}/(runtime|tests)")
          sanitized_copy_of(${_link})
          set(_link ${_link}_sanitized)
        endif()
      endif()
      if(_link)
        list(APPEND _mapped ${_link})
      endif()
    endforeach()
    set_property(TARGET ${target}_sanitized PROPERTY ${_property} ${_mapped})
  endforeach()
  target_compile_options(${target}_sanitized PRIVATE ${EMBER_SANITIZER_FLAGS})
  # Banks, pixels and vertices in guarded blocks (runtime/platform/memory/guarded_blocks.h),
  # for the copy and for everything built against it, which sees the same classes.
  target_compile_definitions(${target}_sanitized PUBLIC EMBER_GUARDED_BLOCKS)
endfunction()

# add_sanitized_engine_test(NAME name SOURCES files... [LINKS project libraries...])
# A GoogleTest program built and linked with the sanitizers against sanitized copies of
# the project libraries in LINKS (default: the test harness, which brings the whole
# engine); it runs as one test.
function(add_sanitized_engine_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LINKS" ${ARGN})
  if(NOT T_LINKS)
    set(T_LINKS engine_test_harness)
  endif()
  set(_links "")
  foreach(_link ${T_LINKS})
    sanitized_copy_of(${_link})
    list(APPEND _links ${_link}_sanitized)
  endforeach()
  add_executable(${T_NAME} ${T_SOURCES})
  target_compile_options(${T_NAME} PRIVATE ${EMBER_SANITIZER_FLAGS})
  target_link_options(${T_NAME} PRIVATE ${EMBER_SANITIZER_FLAGS})
  target_link_libraries(${T_NAME} PRIVATE ${_links} gtest_main)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 900 ENVIRONMENT
                       "SDL_VIDEODRIVER=dummy;UBSAN_OPTIONS=print_stacktrace=1;${EMBER_LEAK_CHECKS}")
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${EMBER_SANITIZED_LABEL})
endfunction()
