# Adds every folder below the current source folder that has a CMakeLists.txt (looking no
# deeper inside one that has), so that each subsystem's tests come in without editing a
# parent.
function(add_subsystem_directories)
  _add_subsystem_directories_under("")
endfunction()

function(_add_subsystem_directories_under prefix)
  file(GLOB _entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/${prefix}*)
  foreach(_dir ${_entries})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/CMakeLists.txt)
      add_subdirectory(${_dir})
    elseif(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_dir})
      _add_subsystem_directories_under(${_dir}/)
    endif()
  endforeach()
endfunction()
