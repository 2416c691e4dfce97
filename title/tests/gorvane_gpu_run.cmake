# Runs the game program on freshly generated sample data with the GPU
# plug-in drawing into a window on a private X server (xvfb-run, Mesa's
# llvmpipe), and checks that the plug-in loaded, the title ran on into the
# front end until the script's close, nothing was logged above info (the plug-in's once-logs of
# what it draws plainly are info), and the program exited 0.
# Inputs: GAME (gorvane), SAMPLE (gorvane-sample-data), WORK (a folder).
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(STATUS "SKIP: no xvfb-run for the plug-in run")
  return()
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${SAMPLE}" "${WORK}/data" RESULT_VARIABLE sampleResult)
if(NOT sampleResult EQUAL 0)
  message(FATAL_ERROR "sample data generator failed: ${sampleResult}")
endif()
set(ENV{SDL_VIDEODRIVER} "x11")
set(ENV{SDL_AUDIODRIVER} "dummy")
# Saves and profiles go to the work folder: every run starts on a console
# without a saved game, and nothing is left in the user's own folder.
set(ENV{XDG_DATA_HOME} "${WORK}/user")
include("${CMAKE_CURRENT_LIST_DIR}/sample_road_presses.cmake")
write_sample_road_presses("${WORK}/press.txt" 1500)
set(ENV{ZORN_TEST_PAD_SCRIPT} "${WORK}/press.txt")
# The fixed clock: frames wait for the background loads, so the title is up
# by the first press however loaded the machine is.
set(ENV{ZORN_TEST_CLOCK} "fixed")
# The program's own leak check runs before its hard exit; the blocks X11,
# D-Bus and Mesa keep until the process ends are suppressed by the program
# by their libraries' names, and any other report fails the run.
set(ENV{ASAN_OPTIONS} "detect_leaks=1")
execute_process(COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x800x24 -nolisten tcp" "${GAME}"
                        "--game_data_root=${WORK}/data" "--gpu_plugin=xenos" "--log_file=${WORK}/gorvane.log"
                        "--log_level=debug"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE gameResult OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
set(log "")
if(EXISTS "${WORK}/gorvane.log")
  file(READ "${WORK}/gorvane.log" log)
endif()
set(all "${out}${err}${log}")
if(NOT gameResult EQUAL 0)
  message(FATAL_ERROR "gorvane with the plug-in exited with ${gameResult}:\n${all}")
endif()
if(err MATCHES "LeakSanitizer")
  message(FATAL_ERROR "gorvane with the plug-in leaked:\n${err}")
endif()
if(NOT all MATCHES "Loaded GPU plugin 'xenos'")
  message(FATAL_ERROR "the xenos plug-in was not loaded:\n${all}")
endif()
if(all MATCHES "\\[(warning|error|critical)\\][^\n]*")
  message(FATAL_ERROR "the run logged above info: ${CMAKE_MATCH_0}\n${all}")
endif()
# The start-up flow read the player's profile and its automatic load made
# the saved game (none was there); the front end then opened its services
# and, with no player record yet, left for the new player's screens.
if(NOT all MATCHES "start-up flow: system flow 6 ended with result 1")
  message(FATAL_ERROR "the start-up flow's automatic load did not succeed:\n${all}")
endif()
if(NOT all MATCHES "front end: step 2" OR NOT all MATCHES "front end: step 7")
  message(FATAL_ERROR "the title did not go on into the front end with its services open:\n${all}")
endif()
file(GLOB_RECURSE userFiles "${WORK}/user/*")
list(FILTER userFiles INCLUDE REGEX "\\.sav/data$")
if(NOT userFiles)
  message(FATAL_ERROR "the run left no saved game in its user folder")
endif()
if(NOT all MATCHES "Pad script: window close asked after frame ([0-9]+)")
  message(FATAL_ERROR "the run did not end by the script's close:\n${all}")
endif()
message(STATUS "gorvane with the plug-in ran into the front end and exited cleanly at the close")
