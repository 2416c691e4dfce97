# The steps the sample runs share (gorvane_sample_run.cmake and
# gorvane_gpu_run.cmake); each takes GAME, SAMPLE and WORK.

# The pad script of the sample runs, written to FILE and closed at CLOSE.
# The title screen waits for a press, as on the console: START on pad 0
# every few frames through a window around the frame the title's press wait
# opens on (the presses after it reach nothing). On a folder without a
# saved game the start-up's message boxes then ask whether to make one and
# tell it was made; each waits for the player, so A every few frames answers
# them wherever the run's clock opens them. The title then goes on into the
# front end, which runs until the close.
function(write_sample_road_presses file close)
  set(presses "")
  foreach(frame RANGE 600 900 8)
    math(EXPR release "${frame} + 2")
    string(APPEND presses "${frame} 0 START\n${release} 0\n")
  endforeach()
  foreach(frame RANGE 1000 1490 8)
    math(EXPR release "${frame} + 2")
    string(APPEND presses "${frame} 0 A\n${release} 0\n")
  endforeach()
  file(WRITE "${file}" "${presses}${close} close\n")
endfunction()

# The start of a sample run in WORK: fresh sample data from SAMPLE in
# WORK/data, SDL on VIDEO_DRIVER without sound, the pad script of the sample
# road closed at frame 1500 and the program's own leak check on.
function(start_sample_run videoDriver)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  execute_process(COMMAND "${SAMPLE}" "${WORK}/data" RESULT_VARIABLE sampleResult)
  if(NOT sampleResult EQUAL 0)
    message(FATAL_ERROR "sample data generator failed: ${sampleResult}")
  endif()
  set(ENV{SDL_VIDEODRIVER} "${videoDriver}")
  set(ENV{SDL_AUDIODRIVER} "dummy")
  # Saves and profiles go to the work folder: every run starts on a console
  # without a saved game, and nothing is left in the user's own folder.
  set(ENV{XDG_DATA_HOME} "${WORK}/user")
  write_sample_road_presses("${WORK}/press.txt" 1500)
  set(ENV{ZORN_TEST_PAD_SCRIPT} "${WORK}/press.txt")
  # The script's close ends the run as a player's close does: the program
  # runs its leak check before the hard exit (the system libraries' own
  # blocks suppressed by the program itself), and any other report fails
  # the run.
  set(ENV{ASAN_OPTIONS} "detect_leaks=1")
endfunction()

# The run's output and log as ALL; fails unless the program (named WHAT in
# the messages) exited 0 without a leak report.
macro(check_sample_run_exit what)
  set(log "")
  if(EXISTS "${WORK}/gorvane.log")
    file(READ "${WORK}/gorvane.log" log)
  endif()
  set(all "${out}${err}${log}")
  if(NOT gameResult EQUAL 0)
    message(FATAL_ERROR "${what} exited with ${gameResult}:\n${all}")
  endif()
  if(err MATCHES "LeakSanitizer")
    message(FATAL_ERROR "${what} leaked:\n${err}")
  endif()
endmacro()

# Fails unless the run in ALL went into the front end, left a saved game and
# ended at the script's close.
function(check_sample_run_front_end all)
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
endfunction()
