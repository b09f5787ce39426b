# Runs the configure-time check of the picture folder on its own:
#   cmake -DFOLDER=<folder> -DWINDOWS=<ON|OFF> -DEXPECTED=<literal> -P picturedir_check.cmake
# Fails when the literal differs from EXPECTED; a refused folder stops with
# the check's own error.
include(${CMAKE_CURRENT_LIST_DIR}/../../plain/picturedir.cmake)
trimora_picture_dir_literal("${FOLDER}" "${WINDOWS}" literal)
if(NOT literal STREQUAL EXPECTED)
    message(FATAL_ERROR "\"${FOLDER}\" became \"${literal}\", expected \"${EXPECTED}\"")
endif()
message(STATUS "\"${FOLDER}\" -> \"${literal}\"")
