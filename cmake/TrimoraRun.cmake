# run(<command> [args...]) for cmake -P scripts: runs the command and stops
# the script, naming it, if it fails.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
    if(failed)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "failed (${failed}): ${command}")
    endif()
endfunction()
