# Writes the site's service worker: the compiled worker with, in front of it,
# the version of the site and the files to keep for offline use. The version
# holds a digest of those files, so a site whose files differ in any way has a
# worker that differs too, and the browser installs it at the next visit.
#
#   cmake -D site=<folder> -D files=<list, relative to the site> -D version=<v>
#         -D worker=<compiled worker> -D output=<sw.js> -P serviceworker.cmake
set(digests "")
set(names "\"./\"")
foreach(file IN LISTS files)
    file(SHA256 "${site}/${file}" digest)
    string(APPEND digests "${file} ${digest}\n")
    string(APPEND names ", \"${file}\"")
endforeach()
string(SHA256 site_digest "${digests}")
string(SUBSTRING "${site_digest}" 0 16 site_digest)
file(READ "${worker}" body)
file(WRITE "${output}"
    "const SITE_VERSION = \"${version}-${site_digest}\";\n"
    "// The folder itself stands for index.html.\n"
    "const SITE_FILES = [${names}];\n"
    "${body}")
