# Fails unless every resource script, metainfo file and manual page carries
# the version it is given, and the Debian changelog, where there is one,
# starts with an entry of that version and release date, whatever its Debian
# revision. Run with -DVERSION=a.b.c.d
# -DDISPLAY_VERSION=... -DRELEASE_DATE=yyyy-mm-dd -DRESOURCE_SCRIPTS=<files>
# -DMETAINFO_FILES=<files> -DMANUAL_PAGES=<files> -DCHANGELOG=<file>.
string(REPLACE "." ", " numeric "${VERSION}")
set(failures "")

function(expect file text)
    file(READ "${file}" content)
    string(FIND "${content}" "${text}" at)
    if(at EQUAL -1)
        set(failures "${failures}\n  ${file}: no '${text}'" PARENT_SCOPE)
    endif()
endfunction()

foreach(rc ${RESOURCE_SCRIPTS})
    get_filename_component(program "${rc}" NAME_WE)
    expect("${rc}" "FILEVERSION ${numeric}\n")
    expect("${rc}" "PRODUCTVERSION ${numeric}\n")
    expect("${rc}" "VALUE \"FileVersion\", \"${DISPLAY_VERSION}\"")
    expect("${rc}" "VALUE \"ProductVersion\", \"${DISPLAY_VERSION}\"")
    expect("${rc}" "VALUE \"OriginalFilename\", \"${program}.exe\"")
endforeach()
foreach(metainfo ${METAINFO_FILES})
    expect("${metainfo}" "<release version=\"${DISPLAY_VERSION}\" date=\"${RELEASE_DATE}\"/>")
endforeach()

foreach(page ${MANUAL_PAGES})
    get_filename_component(program "${page}" NAME_WE)
    string(TOUPPER "${program}" title)
    expect("${page}" ".TH ${title} 6 ${RELEASE_DATE} \"Trimora ${DISPLAY_VERSION}\"")
endforeach()

if(CHANGELOG)
    # The changelog's date is in RFC 2822 form: "Sat, 12 Dec 2026 ...".
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${RELEASE_DATE}")
    set(year ${CMAKE_MATCH_1})
    math(EXPR month "${CMAKE_MATCH_2} - 1")
    math(EXPR day "${CMAKE_MATCH_3}")
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET month_names ${month} month_name)
    file(STRINGS "${CHANGELOG}" entry_lines REGEX "^[a-z]|^ -- ")
    list(GET entry_lines 0 heading)
    list(GET entry_lines 1 trailer)
    string(FIND "${heading}" "trimora (${DISPLAY_VERSION}-" at)
    if(NOT at EQUAL 0)
        set(failures "${failures}\n  ${CHANGELOG}: latest entry '${heading}'")
    endif()
    string(FIND "${trailer}" ", ${day} ${month_name} ${year} " at)
    if(at EQUAL -1)
        set(failures "${failures}\n  ${CHANGELOG}: latest entry dated '${trailer}'")
    endif()
endif()

list(LENGTH RESOURCE_SCRIPTS scripts)
list(LENGTH METAINFO_FILES metainfos)
list(LENGTH MANUAL_PAGES pages)
if(scripts EQUAL 0 OR metainfos EQUAL 0 OR (pages EQUAL 0 AND NOT WINDOWS))
    set(failures "${failures}\n  nothing to check")
endif()
if(failures)
    message(FATAL_ERROR "version differs from ${VERSION} / ${DISPLAY_VERSION}:${failures}")
endif()
message(STATUS "${scripts} resource scripts, ${metainfos} metainfo files, ${pages} manual pages "
        "and the changelog carry ${DISPLAY_VERSION}")
