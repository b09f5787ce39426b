# Building for Windows on Linux with MinGW-w64: what the Windows programs need
# beside them, and running tests under Wine.
if(NOT WIN32)
    return()
endif()

# The MinGW runtime that every program and DLL built here imports; libssp
# holds the stack protector's check.
set(TRIMORA_MINGW_RUNTIME "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libssp-0.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}")
        message(FATAL_ERROR "the compiler does not know where ${dll} is")
    endif()
    list(APPEND TRIMORA_MINGW_RUNTIME "${path}")
endforeach()

if(CMAKE_CROSSCOMPILING)
    # Tests run under Wine in a prefix of the build tree's own, finding the
    # runtime and the libraries where they were built, not beside each test.
    set(dll_dirs "")
    foreach(dll ${TRIMORA_MINGW_RUNTIME})
        get_filename_component(dir "${dll}" DIRECTORY)
        list(APPEND dll_dirs "${dir}")
    endforeach()
    set(plugins -)
    if(TRIMORA_BUILD_PROGRAMS)
        foreach(prefix ${TRIMORA_WINDOWS_DEPS})
            list(APPEND dll_dirs "${prefix}/bin")
            if(EXISTS "${prefix}/plugins")
                set(plugins "${prefix}/plugins")
            endif()
        endforeach()
    endif()
    list(REMOVE_DUPLICATES dll_dirs)
    set(TRIMORA_WINEPREFIX "${PROJECT_BINARY_DIR}/wineprefix")
    set(TRIMORA_WINE_RUN_ARGUMENTS "${TRIMORA_WINEPREFIX};${plugins};${dll_dirs};--")
    set(CMAKE_CROSSCOMPILING_EMULATOR
        "${PROJECT_SOURCE_DIR}/tests/support/wine-run;${TRIMORA_WINE_RUN_ARGUMENTS}")
endif()
