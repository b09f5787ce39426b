# Makes the Windows zip and installer from the build: installs it into a
# stage folder, strips every program and DLL, writes the third-party notices
# and the installer's file list, zips the folder and runs makensis.
#
# The same build gives the same zip, byte for byte: strip stamps the PE
# headers with SOURCE_DATE_EPOCH (the release date) instead of the time of
# day, and the zip holds its files in name order, dated that day.
#
#   cmake <TRIMORA_WINDOWS_PACKAGING> -DZIP=<zip> -P package.cmake
# An empty NSIS_SCRIPT leaves the installer out.
execute_process(COMMAND date -u -d "${RELEASE_DATE}" +%s
                OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
string(REPLACE "|" ";" deps "${DEPS}")
string(REPLACE "|" ";" runtime "${RUNTIME}")

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/TrimoraRun.cmake)

file(REMOVE_RECURSE "${STAGE}")
run(${CMAKE_COMMAND} --install "${BUILD}" --prefix "${STAGE}")

file(GLOB_RECURSE binaries "${STAGE}/*.exe" "${STAGE}/*.dll")
foreach(binary ${binaries})
    run("${STRIP}" --strip-unneeded "${binary}")
endforeach()

run("${PYTHON}" "${HERE}/notices.py" --folder "${STAGE}" --deps ${deps}
    --compiler "${COMPILER}" --runtime ${runtime}
    --out "${STAGE}/THIRD-PARTY-NOTICES.txt")

get_filename_component(dist "${ZIP}" DIRECTORY)
run("${PYTHON}" "${HERE}/../zipfolder.py" "${STAGE}" "${ZIP}" "${RELEASE_DATE}")

if(NSIS_SCRIPT)
    get_filename_component(script_dir "${NSIS_SCRIPT}" DIRECTORY)
    run("${PYTHON}" "${HERE}/nsisfiles.py" "${STAGE}" "${script_dir}/installed-files.nsh")
    run("${MAKENSIS}" -V2 "${NSIS_SCRIPT}")
endif()
