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
include("${CMAKE_CURRENT_LIST_DIR}/sample_run_steps.cmake")
start_sample_run(x11)
# The fixed clock: frames wait for the background loads, so the title is up
# by the first press however loaded the machine is.
set(ENV{ZORN_TEST_CLOCK} "fixed")
execute_process(COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x800x24 -nolisten tcp" "${GAME}"
                        "--game_data_root=${WORK}/data" "--gpu_plugin=xenos" "--log_file=${WORK}/gorvane.log"
                        "--log_level=debug"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE gameResult OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
check_sample_run_exit("gorvane with the plug-in")
if(NOT all MATCHES "Loaded GPU plugin 'xenos'")
  message(FATAL_ERROR "the xenos plug-in was not loaded:\n${all}")
endif()
if(all MATCHES "\\[(warning|error|critical)\\][^\n]*")
  message(FATAL_ERROR "the run logged above info: ${CMAKE_MATCH_0}\n${all}")
endif()
check_sample_run_front_end("${all}")
message(STATUS "gorvane with the plug-in ran into the front end and exited cleanly at the close")
