# trimora_picture_dir_literal(<folder> <windows> <out-var>)
#
# Checks that <folder> is absolute by the rules of the target system (<windows>
# true for Windows: a drive letter or a UNC share; otherwise a leading "/")
# and sets <out-var> to the folder as the body of a C++ string literal. On
# Windows the separators become "/", which Qt reads there as well.
function(trimora_picture_dir_literal folder windows out_var)
    if(windows)
        set(absolute "^([A-Za-z]:[/\\]|[/\\][/\\][^/\\])")
    else()
        set(absolute "^/")
    endif()
    if(NOT folder MATCHES "${absolute}")
        message(FATAL_ERROR
            "TRIMORA_PICTURE_DIR must be an absolute folder for the target system, "
            "not \"${folder}\"")
    endif()
    if(windows)
        string(REPLACE "\\" "/" folder "${folder}")
    endif()
    string(REPLACE "\\" "\\\\" folder "${folder}")
    string(REPLACE "\"" "\\\"" folder "${folder}")
    set(${out_var} "${folder}" PARENT_SCOPE)
endfunction()
