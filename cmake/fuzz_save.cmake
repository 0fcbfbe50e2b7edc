# The saved-game reader's fuzzer. libFuzzer needs clang, so when clang++ is found it is built with it
# straight from the few sources the reader stands on, whatever compiler builds the rest. Not part of
# the default build: scripts/test.d/fuzz-save builds and runs it.
if(EMSCRIPTEN)
  return()  # libFuzzer is a desktop tool
endif()
find_program(KORVANE_CLANGXX NAMES clang++ clang++-14)
if(KORVANE_CLANGXX)
  set(_fuzz_sources
    ${CMAKE_SOURCE_DIR}/tests/game/savedata/fuzz/save_reader_fuzz.cc
    ${CMAKE_SOURCE_DIR}/game/savedata/GameData.cpp
    ${CMAKE_SOURCE_DIR}/game/savedata/VisualDamage.cpp
    ${CMAKE_SOURCE_DIR}/game/savedata/VisualSkin.cpp
    ${CMAKE_SOURCE_DIR}/game/savedata/SaveSchema.cpp
    ${CMAKE_SOURCE_DIR}/game/savedata/SaveWriter.cpp
    ${CMAKE_SOURCE_DIR}/game/savedata/SaveReader.cpp
    ${CMAKE_SOURCE_DIR}/game/savedata/SaveSample.cpp
    ${CMAKE_SOURCE_DIR}/game/savedata/SaveJson.cpp
    ${CMAKE_SOURCE_DIR}/game/savedata/SaveRepair.cpp)
  file(GLOB _fuzz_headers CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/game/savedata/*.h ${CMAKE_SOURCE_DIR}/game/skins/*.h ${CMAKE_SOURCE_DIR}/engine/core/*.h
    ${CMAKE_SOURCE_DIR}/game/core/WheelIndex.h ${CMAKE_SOURCE_DIR}/game/core/IUniqueID.h)
  set(_fuzz_binary ${CMAKE_BINARY_DIR}/fuzz_save_reader)
  add_custom_command(OUTPUT ${_fuzz_binary}
    COMMAND ${KORVANE_CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -D_GLIBCXX_ASSERTIONS -DGLM_FORCE_XYZW_ONLY -DGLM_ENABLE_EXPERIMENTAL -I${CMAKE_SOURCE_DIR} ${_fuzz_sources} -o ${_fuzz_binary}
    DEPENDS ${_fuzz_sources} ${_fuzz_headers}
    COMMENT "Building the saved-game reader fuzzer with clang++"
    VERBATIM)
  add_custom_target(fuzz_save DEPENDS ${_fuzz_binary})
endif()
