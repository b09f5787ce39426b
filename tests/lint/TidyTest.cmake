# trimora_add_tidy_test(<folder>): lint_tidy_<folder>, clang-tidy with
# .clang-tidy on the folder's units as this build compiles them; a header is
# judged where it is ours. The fuzz build adds its own folder's test, since
# only that build compiles the fuzz targets.
find_program(TRIMORA_CLANG_TIDY NAMES clang-tidy-14 clang-tidy REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TRIMORA_LINT_PY ${CMAKE_CURRENT_LIST_DIR}/lint.py)

function(trimora_add_tidy_test folder)
    string(REPLACE "/" "_" name ${folder})
    add_test(NAME lint_tidy_${name}
             COMMAND ${Python3_EXECUTABLE} ${TRIMORA_LINT_PY} --source ${PROJECT_SOURCE_DIR}
                     --tool ${TRIMORA_CLANG_TIDY} tidy --build ${PROJECT_BINARY_DIR}
                     --folder ${folder} --headers core forms window full plain music tests bench)
    set_tests_properties(lint_tidy_${name} PROPERTIES LABELS lint TIMEOUT 900 SKIP_RETURN_CODE 77)
endfunction()
