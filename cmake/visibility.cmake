# What is visible is decided the same way whether or not a frame is drawn: a run's trace is the same
# with the last frame drawn offscreen as without any drawing, idle and with the bot.
add_test(NAME sim_trace_same_drawn_or_not
  COMMAND ${CMAKE_SOURCE_DIR}/tests/integration/trace_drawn_or_not.sh $<TARGET_FILE:korvane-sim>)
set_tests_properties(sim_trace_same_drawn_or_not PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
