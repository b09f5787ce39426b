# Building for the web with Debian's Emscripten: the tools the page's build
# runs beside the compiler, and the flags every WebAssembly program shares.
if(NOT EMSCRIPTEN)
    return()
endif()

# emcc's JavaScript optimizer needs Debian's acorn, which only Debian's own
# node finds by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# node runs the tests, npm brings the TypeScript compiler, esbuild and Playwright
# (web/package-lock.json), Chromium shows the page to them.
find_program(TRIMORA_NODE NAMES node nodejs REQUIRED)
find_program(TRIMORA_NPM npm REQUIRED)
find_program(TRIMORA_CHROMIUM NAMES chromium chromium-browser REQUIRED)

set(TRIMORA_WEB_SITE_DIR "${PROJECT_BINARY_DIR}/site" CACHE INTERNAL
    "The site folder: both pages, their scripts, styles, module, pictures and music")
set(TRIMORA_WEB_NODE_MODULES "${PROJECT_SOURCE_DIR}/web/node_modules" CACHE INTERNAL
    "Where npm ci puts the packages of web/package-lock.json")
