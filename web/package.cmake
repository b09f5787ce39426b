# Makes the site's zip: the site copied into a folder named after the zip and
# zipped by the Windows zip's own writer, so that the same site gives the
# same zip, byte for byte, whenever and by whoever it is made. CMake's own
# zip (libarchive) stores each file's access and change times and its owner.
#
#   cmake <TRIMORA_WEB_PACKAGING> -DSTAGE=<folder> -DZIP=<zip> -P package.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/TrimoraRun.cmake)

file(REMOVE_RECURSE "${STAGE}")
# The copies are dated now, not as the site's files: a zip that took any
# file's date in would differ from one made again.
run(${CMAKE_COMMAND} -E copy_directory "${SITE}" "${STAGE}")
run("${PYTHON}" "${ZIPPER}" "${STAGE}" "${ZIP}" "${RELEASE_DATE}")
