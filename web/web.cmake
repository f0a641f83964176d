# The browser build (emcmake, libraries from scripts/web-build in CMAKE_PREFIX_PATH).

# CMake's Emscripten platform has no whole-archive rule.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive <LINK_ITEM> LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The game throws and catches (prefs, resources, coroutines): emscripten's default aborts on a throw.
add_compile_options(-fexceptions)
# <coroutine> comes from std::experimental in libc++ 13 (engine/core/coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Replays name the build they were recorded by: in a page that is the commit (scripts/web-build
# passes the current one; only replay.cpp is rebuilt when it changes).
if(NOT RAGBRAWL_WEB_COMMIT)
  execute_process(COMMAND git rev-parse HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE RAGBRAWL_WEB_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT RAGBRAWL_WEB_COMMIT)
  set(RAGBRAWL_WEB_COMMIT "unknown")
endif()
set_property(SOURCE src/engine/automation/replay.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS RAGBRAWL_WEB_BUILD_ID="web-${RAGBRAWL_WEB_COMMIT}")

# Static-only builds of the SDL add-ons export X-static targets.
macro(ragbrawl_web_libraries)
  foreach(lib SDL2_ttf SDL2_mixer SDL2_image)
    if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
      add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
    endif()
  endforeach()
endmacro()

function(ragbrawl_web_page target)
  set(web ${PROJECT_SOURCE_DIR}/web)
  # Debian's emcc 3.1.6 fails writing .html at -O2 and above: the page is our own.
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
    LINK_DEPENDS "${web}/pre.js;${web}/library_ragbrawl.js")
  target_link_options(${target} PRIVATE
    -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1 -sEXIT_RUNTIME=0
    -lidbfs.js "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']"
    --preload-file ${PROJECT_SOURCE_DIR}/assets@/assets
    --pre-js ${web}/pre.js --js-library ${web}/library_ragbrawl.js
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=ragbrawl_web_keep)
  # Assets changed: the .data file is made again.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${assets}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/index.html $<TARGET_FILE_DIR:${target}>/index.html)
endfunction()
