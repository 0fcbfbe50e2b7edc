# The interface draws the local advert stand-in's screen, so it builds on the platform module too.
if(TARGET korvane_engine_ui AND TARGET korvane_engine_platform)
  target_link_libraries(korvane_engine_ui PUBLIC korvane_engine_platform)
endif()
