# Unpacks the Windows zip afresh: cmake -DZIP=<zip> -DINTO=<folder> -P unpack.cmake
if(NOT EXISTS "${ZIP}")
    message(FATAL_ERROR "no ${ZIP}: build the target trimora_windows_dist first")
endif()
file(REMOVE_RECURSE "${INTO}")
file(ARCHIVE_EXTRACT INPUT "${ZIP}" DESTINATION "${INTO}")
file(GLOB unpacked RELATIVE "${INTO}" "${INTO}/*")
message(STATUS "the zip holds ${unpacked}")
