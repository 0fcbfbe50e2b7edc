# The sim's command-line refusals run under the test build's sanitizers.
if(TARGET korvane-sim)
  add_test(NAME sim_cli_errors COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/sim_cli_errors.sh $<TARGET_FILE:korvane-sim>)
  set_tests_properties(sim_cli_errors PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
endif()
