# The sim's command-line refusals and the bench's traffic variant run under the test build's sanitizers.
if(TARGET korvane-sim)
  add_test(NAME sim_cli_errors COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/sim_cli_errors.sh $<TARGET_FILE:korvane-sim>)
  set_tests_properties(sim_cli_errors PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
  add_test(NAME sim_bench_traffic COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/bench_traffic.sh $<TARGET_FILE:korvane-sim>)
  set_tests_properties(sim_bench_traffic PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
endif()
