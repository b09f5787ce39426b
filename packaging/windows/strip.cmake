# Strips every program and DLL in a folder, ours and the libraries', before
# they ship: cmake -DSTRIP=<strip> -DFOLDER=<folder> -P strip.cmake
file(GLOB_RECURSE binaries "${FOLDER}/*.exe" "${FOLDER}/*.dll")
foreach(binary ${binaries})
    execute_process(COMMAND "${STRIP}" --strip-unneeded "${binary}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot strip ${binary}")
    endif()
endforeach()
