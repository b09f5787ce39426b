# Packages the same build a second time, into another folder, and checks that
# the zip comes out byte for byte as the one the build made.
#   cmake -DPACKAGING=<the packaging arguments, joined by ^^> -DSCRIPT=<package.cmake>
#         -DFIRST=<zip> -DAGAIN=<folder> -P package_again.cmake
string(REPLACE "^^" ";" packaging "${PACKAGING}")
file(REMOVE_RECURSE "${AGAIN}")
get_filename_component(name "${FIRST}" NAME)
get_filename_component(folder "${FIRST}" NAME_WLE)
execute_process(COMMAND ${CMAKE_COMMAND} ${packaging} "-DSTAGE=${AGAIN}/stage/${folder}"
                        "-DZIP=${AGAIN}/${name}" -P "${SCRIPT}"
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "packaging again failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${FIRST}" "${AGAIN}/${name}"
                RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "the zip packaged again differs from ${FIRST}")
endif()
message(STATUS "ok: packaged again, the zip is the same, byte for byte")
