# Run by CPack on the staged package, before packing it: the debug information
# of every program and module goes to a file of its own, <name>.debug in
# CPACK_TRIMORA_DEBUG_DIR, and the staged copy is stripped as Debian strips
# its binaries, with a link to that file for debuggers.
find_program(OBJCOPY objcopy REQUIRED)
file(MAKE_DIRECTORY "${CPACK_TRIMORA_DEBUG_DIR}")
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        continue()
    endif()
    get_filename_component(name "${file}" NAME)
    set(debug "${CPACK_TRIMORA_DEBUG_DIR}/${name}.debug")
    execute_process(COMMAND "${OBJCOPY}" --only-keep-debug "${file}" "${debug}"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${OBJCOPY}" --strip-unneeded --remove-section=.comment
                            --remove-section=.note "${file}"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${OBJCOPY}" "--add-gnu-debuglink=${debug}" "${file}"
                    COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS "stripped ${name}; its debug information is in ${debug}")
endforeach()
