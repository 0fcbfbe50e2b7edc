# The browser build's two programs (see cmake/web/Dependencies.cmake and scripts/web):
#  - korvane-sim runs under node on the real file system, so its options, content and trace files are
#    the native ones;
#  - korvane-drive is the page: web/shell.html around it, web/page.js inside it (storage, page life),
#    the content and data folders packed into korvane-drive.data at the paths the native build reads.
if(NOT EMSCRIPTEN)
  return()
endif()

if(TARGET korvane-sim)
  target_link_options(korvane-sim PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
endif()

if(TARGET korvane-drive)
  set(_web ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(korvane-drive PROPERTIES SUFFIX ".html")
  target_link_options(korvane-drive PRIVATE
    --shell-file ${_web}/shell.html --pre-js ${_web}/page.js -sMINIFY_HTML=0
    -sENVIRONMENT=web -lidbfs.js -sINITIAL_MEMORY=64MB
    "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS,IDBFS,UTF8ToString,addRunDependency,removeRunDependency]"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@${CMAKE_SOURCE_DIR}/content"
    "SHELL:--exclude-file *.cpp" "SHELL:--exclude-file *.h" "SHELL:--exclude-file *.md"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/data@${CMAKE_BINARY_DIR}/data")
  set_property(TARGET korvane-drive APPEND PROPERTY LINK_DEPENDS ${_web}/shell.html ${_web}/page.js)
  if(TARGET korvane_ui_font)
    add_dependencies(korvane-drive korvane_ui_font)
  endif()
endif()

# Beside the page: its manifest (portrait, full screen when added to a home screen).
configure_file(${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest COPYONLY)
