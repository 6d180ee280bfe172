# add_ember_program(NAME name SOURCE file.c [RUNTIME path] [SANITIZED] [DEPENDS headers...])
# Compiles a C program for the engine, converts it into a program module
# (${CMAKE_BINARY_DIR}/programs/<name>.module) and makes a runtime executable that
# carries it (RUNTIME, by default ${CMAKE_BINARY_DIR}/programs/runtime-<name>).
# SANITIZED also packages it into the runtime built with the sanitizers
# (${CMAKE_BINARY_DIR}/programs/runtime-<name>_sanitized, named by <name>_SANITIZED_RUNTIME;
# cmake/SanitizedEngine.cmake must be included).
# Target <name> builds them all; <name>_MODULE and <name>_RUNTIME name the files. DEPENDS
# names headers of the program (Ninja does not scan a custom command's includes).
set(EMBER_PROGRAM_CFLAGS
    -m32 -O1 -fno-pic -fno-pie -fno-stack-protector -ffreestanding -fno-builtin
    -fno-asynchronous-unwind-tables -fno-common -ffunction-sections -fdata-sections
    -Wall -Wextra)

function(add_ember_program)
  cmake_parse_arguments(P "SANITIZED" "NAME;SOURCE;RUNTIME" "DEPENDS" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/programs)
  set(object ${dir}/${P_NAME}.o)
  set(module ${dir}/${P_NAME}.module)
  if(P_RUNTIME)
    set(runtime ${P_RUNTIME})
  else()
    set(runtime ${dir}/runtime-${P_NAME})
  endif()
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND gcc ${EMBER_PROGRAM_CFLAGS} -I${EMBER_COMMAND_HEADER_DIR} -c ${P_SOURCE} -o ${object}
    DEPENDS ${P_SOURCE} ${P_DEPENDS} ember_command_header ${EMBER_COMMAND_HEADER_DIR}/ember_commands.h
    IMPLICIT_DEPENDS C ${P_SOURCE}
    COMMENT "Compiling program ${P_NAME}")
  add_custom_command(
    OUTPUT ${module}
    COMMAND ${I386_EMULATOR} $<TARGET_FILE:module_converter> ${object} ${module}
    DEPENDS module_converter ${object}
    COMMENT "Converting program ${P_NAME} into a module")
  package_ember_program(${module} runtime_base ${runtime})
  set(outputs ${module} ${runtime})
  if(P_SANITIZED)
    sanitized_copy_of(runtime_base)
    set(sanitized_runtime ${dir}/runtime-${P_NAME}_sanitized)
    package_ember_program(${module} runtime_base_sanitized ${sanitized_runtime})
    list(APPEND outputs ${sanitized_runtime})
    set(${P_NAME}_SANITIZED_RUNTIME ${sanitized_runtime} PARENT_SCOPE)
  endif()
  add_custom_target(${P_NAME} ALL DEPENDS ${outputs})
  set(${P_NAME}_MODULE ${module} PARENT_SCOPE)
  set(${P_NAME}_RUNTIME ${runtime} PARENT_SCOPE)
endfunction()

# The runtime executable (base: a runtime target without a program) carrying the module.
function(package_ember_program module base runtime)
  get_filename_component(runtime_dir ${runtime} DIRECTORY)
  add_custom_command(
    OUTPUT ${runtime}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${runtime_dir}
    COMMAND objcopy --remove-section=.ember_module --add-section .ember_module=${module}
            --set-section-flags .ember_module=noload,readonly $<TARGET_FILE:${base}> ${runtime}
    DEPENDS ${base} ${module}
    COMMENT "Packaging ${module} into ${runtime}")
endfunction()
