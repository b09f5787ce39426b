# Makes the Windows zip and installer from the build: installs it into a
# stage folder, strips every program and DLL, writes the third-party notices
# and the installer's file list, zips the folder and runs makensis. Prints
# their sizes and writes them beside them, into <zip name>-sizes.txt: the one
# place the figures come from.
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

# Megabytes of 10^6 bytes, to one decimal, as Windows' own "size" columns round.
function(megabytes bytes out)
    math(EXPR tenths "(${bytes} + 50000) / 100000")
    math(EXPR whole "${tenths} / 10")
    math(EXPR tenth "${tenths} % 10")
    set(${out} "${whole}.${tenth} MB (${bytes} bytes)" PARENT_SCOPE)
endfunction()
get_filename_component(zip_name "${ZIP}" NAME)
string(REGEX REPLACE "-win64\\.zip$" "" release "${zip_name}")
file(SIZE "${ZIP}" bytes)
megabytes(${bytes} zip_size)
set(lines "The zip, ${zip_name}: ${zip_size}")
if(NSIS_SCRIPT)
    file(GLOB setup "${dist}/${release}-setup.exe")
    file(SIZE "${setup}" bytes)
    megabytes(${bytes} setup_size)
    get_filename_component(setup_name "${setup}" NAME)
    list(APPEND lines "The installer, ${setup_name}: ${setup_size}")
endif()
# What the installer puts into the program's folder: the stage without the
# sample pictures, which go to C:\pict, and without the uninstaller it writes.
file(GLOB_RECURSE installed LIST_DIRECTORIES false "${STAGE}/*")
set(bytes 0)
foreach(file ${installed})
    file(RELATIVE_PATH relative "${STAGE}" "${file}")
    if(NOT relative MATCHES "^pict/")
        file(SIZE "${file}" size)
        math(EXPR bytes "${bytes} + ${size}")
    endif()
endforeach()
megabytes(${bytes} installed_size)
list(APPEND lines "Installed, the program folder without uninstall.exe: ${installed_size}")
list(JOIN lines "\n" text)
file(WRITE "${dist}/${release}-sizes.txt" "${text}\n")
message(STATUS "${text}")
