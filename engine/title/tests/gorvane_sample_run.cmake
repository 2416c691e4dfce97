# Runs the game program on freshly generated sample data, headless, and
# checks that the title ran its frames, shut down and the program exited 0.
# Inputs: GAME (gorvane), SAMPLE (gorvane-sample-data), WORK (a folder).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${SAMPLE}" "${WORK}/data" RESULT_VARIABLE sampleResult)
if(NOT sampleResult EQUAL 0)
  message(FATAL_ERROR "sample data generator failed: ${sampleResult}")
endif()
# The renderer and the audio libraries keep what they allocated until the
# process ends (the title does not tear its renderer down), so leak reports
# at exit are not asked for here.
set(ENV{SDL_VIDEODRIVER} "offscreen")
set(ENV{SDL_AUDIODRIVER} "dummy")
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND "${GAME}" "--game_data_root=${WORK}/data" "--log_file=${WORK}/gorvane.log"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE gameResult OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
file(READ "${WORK}/gorvane.log" log)
set(all "${out}${err}${log}")
if(NOT gameResult EQUAL 0)
  message(FATAL_ERROR "gorvane exited with ${gameResult}:\n${all}")
endif()
if(NOT all MATCHES "game thread: shut down after ([0-9]+) frames")
  message(FATAL_ERROR "the title did not report its shutdown:\n${all}")
endif()
if(CMAKE_MATCH_1 LESS 100)
  message(FATAL_ERROR "the title ran only ${CMAKE_MATCH_1} frames")
endif()
message(STATUS "gorvane ran ${CMAKE_MATCH_1} frames and exited cleanly")
