# Opt-in (-DKORVANE_DRIVE_DEV=ON): builds the driving code's pure parts and their tests against the
# engine core alone, for working on them while other modules are being changed.
option(KORVANE_DRIVE_DEV "Build the driving core tests against the engine core only" OFF)
if(KORVANE_DRIVE_DEV)
  add_executable(drive_core_tests
    ${CMAKE_SOURCE_DIR}/game/vehicles/DriveStep.cpp
    ${CMAKE_SOURCE_DIR}/game/fx/SoundGroup.cpp
    ${CMAKE_SOURCE_DIR}/content/audio/Synth.cpp
    ${CMAKE_SOURCE_DIR}/content/audio/GameSounds.cpp
    ${CMAKE_SOURCE_DIR}/tests/game/vehicles/drive_step_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/game/vehicles/synth_test.cpp)
  target_compile_options(drive_core_tests PRIVATE ${KORVANE_WARNINGS})
  target_link_libraries(drive_core_tests PRIVATE korvane_engine_core korvane_engine_audio GTest::gtest_main)
endif()
