# Fails unless every manual page formats without a warning from man and
# groff, and has a NAME line that whatis and apropos can read.
# Run with -DPAGES=<files>.
set(failures "")
foreach(page ${PAGES})
    execute_process(COMMAND man --warnings -E UTF-8 -l -Tutf8 -Z "${page}"
        OUTPUT_QUIET ERROR_VARIABLE warnings RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR warnings)
        string(APPEND failures "\n  ${page}: status ${status}\n${warnings}")
    endif()
    execute_process(COMMAND lexgrog "${page}" OUTPUT_VARIABLE whatis RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        string(APPEND failures "\n  ${page}: no NAME line for whatis: ${whatis}")
    endif()
endforeach()
if(NOT PAGES)
    set(failures "\n  no pages to check")
endif()
if(failures)
    message(FATAL_ERROR "manual pages with faults:${failures}")
endif()
list(LENGTH PAGES count)
message(STATUS "${count} manual pages format cleanly")
