# Where an install puts each part, relative to the prefix. The default: the
# programs in lib/trimora with the full edition's jpg folder and music
# module beside them (it looks for both next to its own program file), and
# links to them in bin/. Debian's layout for games (TRIMORA_DEBIAN_LAYOUT):
# the programs in games/, the module in lib/games/trimora and the data that
# is the same on every architecture in share/games/trimora, folders that the
# installed full edition has fixed in it.
include(GNUInstallDirs)
if(TRIMORA_DEBIAN_LAYOUT)
    set(TRIMORA_PROGRAM_DIR games)
    set(TRIMORA_MODULE_DIR lib/games/trimora)
    set(TRIMORA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/trimora)
    set(TRIMORA_JPG_DIR ${TRIMORA_DATA_DIR}/jpg)
else()
    set(TRIMORA_PROGRAM_DIR lib/trimora)
    set(TRIMORA_MODULE_DIR ${TRIMORA_PROGRAM_DIR})
    set(TRIMORA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/trimora)
    set(TRIMORA_JPG_DIR ${TRIMORA_PROGRAM_DIR}/jpg)
endif()
# The plain edition's sample pictures, which its messages point to.
set(TRIMORA_SAMPLES_DIR ${TRIMORA_DATA_DIR}/pict)
