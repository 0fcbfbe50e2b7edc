# Leaks known inside system libraries (scripts/lsan.supp) are compiled into every sanitized program as
# LeakSanitizer's default suppressions, so a developer's own run exits 0 as the test run does, and a
# leak of ours is the only one it reports.
if(KORVANE_SANITIZE)
  file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/lsan.supp _lsan_lines REGEX "^leak:")
  set(_lsan_text "")
  foreach(line ${_lsan_lines})
    string(APPEND _lsan_text "    \"${line}\\n\"\n")
  endforeach()
  set(_lsan_source ${CMAKE_BINARY_DIR}/lsan_default_suppressions.cpp)
  file(CONFIGURE OUTPUT ${_lsan_source} CONTENT
"// Made from scripts/lsan.supp by cmake/sanitizer_suppressions.cmake.
extern \"C\" const char* __lsan_default_suppressions() {
  return
${_lsan_text}    \"\";
}
")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/lsan.supp)
  add_library(korvane_lsan_suppressions OBJECT ${_lsan_source})
  # Deferred to the end of the top folder, so that programs defined after this file get it too.
  function(korvane_link_lsan_suppressions)
    get_property(_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${_targets})
      get_target_property(_type ${t} TYPE)
      if(_type STREQUAL "EXECUTABLE")
        target_link_libraries(${t} PRIVATE korvane_lsan_suppressions)
      endif()
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvane_link_lsan_suppressions)
endif()
