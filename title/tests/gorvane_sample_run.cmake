# Runs the game program on freshly generated sample data, headless, and
# checks that the title ran its frames into the front end and that the
# window's close ended the program with exit code 0.
# Inputs: GAME (gorvane), SAMPLE (gorvane-sample-data), WORK (a folder).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${SAMPLE}" "${WORK}/data" RESULT_VARIABLE sampleResult)
if(NOT sampleResult EQUAL 0)
  message(FATAL_ERROR "sample data generator failed: ${sampleResult}")
endif()
set(ENV{SDL_VIDEODRIVER} "offscreen")
set(ENV{SDL_AUDIODRIVER} "dummy")
# Saves and profiles go to the work folder: every run starts on a console
# without a saved game, and nothing is left in the user's own folder.
set(ENV{XDG_DATA_HOME} "${WORK}/user")
# The script's close ends the run as a player's close does: the program
# runs its leak check before the hard exit (the system libraries' own
# blocks suppressed by the program itself), and a report fails the run.
include("${CMAKE_CURRENT_LIST_DIR}/sample_road_presses.cmake")
write_sample_road_presses("${WORK}/press.txt" 1500)
set(ENV{ZORN_TEST_PAD_SCRIPT} "${WORK}/press.txt")
set(ENV{ASAN_OPTIONS} "detect_leaks=1")
execute_process(COMMAND "${GAME}" "--game_data_root=${WORK}/data" "--log_file=${WORK}/gorvane.log" "--log_level=debug"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE gameResult OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
file(READ "${WORK}/gorvane.log" log)
set(all "${out}${err}${log}")
if(NOT gameResult EQUAL 0)
  message(FATAL_ERROR "gorvane exited with ${gameResult}:\n${all}")
endif()
if(err MATCHES "LeakSanitizer")
  message(FATAL_ERROR "gorvane leaked:\n${err}")
endif()
# What the boot read must be what the generator wrote, not only bytes of
# the right names: the program image with its header, the directory index
# with one index file per name of the generator's list, and the boot pack
# read whole and holding its resource table.
if(NOT all MATCHES "Loaded game:.default.xex: title [0-9A-F]+, entry point [0-9A-F]+")
  message(FATAL_ERROR "the program image was not loaded:\n${all}")
endif()
file(STRINGS "${WORK}/data/index.lst" listedIndexFiles)
list(LENGTH listedIndexFiles indexFileCount)
if(indexFileCount EQUAL 0)
  message(FATAL_ERROR "the sample data lists no index files")
endif()
if(NOT all MATCHES "directory index loaded, ${indexFileCount} index files")
  message(FATAL_ERROR "the boot loader did not load the ${indexFileCount} index files of the directory index:\n${all}")
endif()
file(SIZE "${WORK}/data/boot.pak" bootPackSize)
if(NOT all MATCHES "boot loader: \"game:.boot.pak\" loaded, ${bootPackSize} bytes")
  message(FATAL_ERROR "the boot loader did not load the ${bootPackSize} bytes of the boot pack:\n${all}")
endif()
if(NOT all MATCHES "resource table: [1-9][0-9]* records published")
  message(FATAL_ERROR "the boot pack held no resource table:\n${all}")
endif()
# The boot's own report of its seams: every seam with a provider is
# installed, and each seam still empty says what it waits for.
if(all MATCHES "boot: seams with a provider left empty: ([^\n]*)")
  message(FATAL_ERROR "the boot left seams empty whose provider exists: ${CMAKE_MATCH_1}")
endif()
if(NOT all MATCHES "boot: ([0-9]+) seams installed; empty: ([^\n]*)")
  message(FATAL_ERROR "the boot did not report its seams:\n${all}")
endif()
set(emptySeams "${CMAKE_MATCH_2}")
if(NOT emptySeams STREQUAL "none")
  string(REPLACE "; " ";" emptyList "${emptySeams}")
  foreach(seam IN LISTS emptyList)
    if(NOT seam MATCHES "^[A-Za-z0-9_.]+ \\(waits for [^)]+\\)$")
      message(FATAL_ERROR "an empty seam does not say what it waits for: ${seam}")
    endif()
  endforeach()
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
if(all MATCHES "game thread: shut down after")
  message(FATAL_ERROR "the game ended by itself instead of staying in the front end:\n${all}")
endif()
message(STATUS "gorvane ran into the front end and exited cleanly at the close")
