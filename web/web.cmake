# The browser build of the program (included from the top CMakeLists.txt under emscripten).
# web/build.sh configures it; the fonts folder holds the cut-down fonts it made.
set(ZESTORIA_WEB_FONTS "" CACHE PATH "Folder of the fonts the page ships (made by web/build.sh)")
if(NOT IS_DIRECTORY "${ZESTORIA_WEB_FONTS}")
  message(FATAL_ERROR "ZESTORIA_WEB_FONTS must name the folder of cut-down fonts (web/build.sh makes it)")
endif()

# The program's three files (zestoria.js, .wasm, .data), alone in one folder; web/site.py
# makes the page and the rest of the site from them.
set_target_properties(zestoria PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/linked)
target_sources(zestoria PRIVATE ${CMAKE_SOURCE_DIR}/app/web_probe.cpp)
set(web_dir ${CMAKE_SOURCE_DIR}/web)
target_link_options(zestoria PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  # SDL's audio needs these (it makes the browser's audio context through them); our own
  # SDL build does not ask for them. web/pre.js starts the sound at a gesture.
  # (from a file: the names start with '$', which build tools do not pass through intact)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall
  --pre-js ${web_dir}/pre.js
  # Assets and fonts packed once into zestoria.data, at the paths the platform layer reads.
  "--preload-file=${ZESTORIA_ASSET_DIR}@/assets"
  "--exclude-file=*.md"
  "--preload-file=${ZESTORIA_WEB_FONTS}@/fonts")
# The program is linked again when its script, an asset or a font changes.
file(GLOB_RECURSE web_packed CONFIGURE_DEPENDS ${ZESTORIA_ASSET_DIR}/* ${ZESTORIA_WEB_FONTS}/*)
set_property(TARGET zestoria APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js ${web_packed})
