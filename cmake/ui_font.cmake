# Bundles the interface font into the game's data folder so the game never reads system fonts at run time.
set(KORVANE_UI_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(KORVANE_UI_FONT_TARGET ${CMAKE_BINARY_DIR}/data/fonts/DejaVuSans-Bold.ttf)
if(EXISTS ${KORVANE_UI_FONT_SOURCE})
  add_custom_command(OUTPUT ${KORVANE_UI_FONT_TARGET}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data/fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KORVANE_UI_FONT_SOURCE} ${KORVANE_UI_FONT_TARGET}
    DEPENDS ${KORVANE_UI_FONT_SOURCE}
    COMMENT "Bundling the interface font")
  add_custom_target(korvane_ui_font ALL DEPENDS ${KORVANE_UI_FONT_TARGET})
  if(TARGET korvane_engine_ui)
    add_dependencies(korvane_engine_ui korvane_ui_font)
  endif()
else()
  message(WARNING "Interface font not found at ${KORVANE_UI_FONT_SOURCE} (package fonts-dejavu-core); texts will not draw")
endif()
