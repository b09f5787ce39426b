# Functions every target folder uses.

# Applied per target so that third-party code keeps its own flags.
function(trimora_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    endif()
endfunction()

# What every program of ours carries: its name and version for Qt (and so for
# the desktop), and on Windows the version resource with the icon group.
# trimora_program(<target> [<program name>]); the name defaults to the target's.
function(trimora_program target)
    set(name ${target})
    if(ARGC GREATER 1)
        set(name ${ARGV1})
    endif()
    target_compile_definitions(${target} PRIVATE
        TRIMORA_PROGRAM="${name}" TRIMORA_VERSION="${TRIMORA_DISPLAY_VERSION}")
    if(WIN32)
        target_sources(${target} PRIVATE "${PROJECT_BINARY_DIR}/versionresources/${name}.rc")
        target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/resources/windows"
                                                     "${PROJECT_SOURCE_DIR}/packaging/windows")
        set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    endif()
endfunction()

# The version resource scripts of both programs, written into the build tree
# on every platform so that the version check and windres see them.
foreach(TRIMORA_RC_PROGRAM trimoraplus trimora)
    configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/trimora.rc.in"
                   "${PROJECT_BINARY_DIR}/versionresources/${TRIMORA_RC_PROGRAM}.rc" @ONLY)
endforeach()
