# Runs the game program on freshly generated sample data, headless, and
# checks that the title ran its frames into the front end and that the
# window's close ended the program with exit code 0.
# Inputs: GAME (gorvane), SAMPLE (gorvane-sample-data), WORK (a folder).
include("${CMAKE_CURRENT_LIST_DIR}/sample_run_steps.cmake")
start_sample_run(offscreen)
execute_process(COMMAND "${GAME}" "--game_data_root=${WORK}/data" "--log_file=${WORK}/gorvane.log" "--log_level=debug"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE gameResult OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
check_sample_run_exit(gorvane)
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
check_sample_run_front_end("${all}")
if(all MATCHES "game thread: shut down after")
  message(FATAL_ERROR "the game ended by itself instead of staying in the front end:\n${all}")
endif()
message(STATUS "gorvane ran into the front end and exited cleanly at the close")
