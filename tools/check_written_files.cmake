# Checks that a committed folder holds exactly what a writer program
# writes: every written file matching PATTERN, byte for byte, and no other
# such file.
# Inputs: WRITER (the program), COMMITTED (the folder, named FOLDER in the
# messages, e.g. tools/roads), PATTERN (a glob; RECURSE=ON reaches
# subfolders), WHAT (what the files are, plural), WORK (a folder).
file(REMOVE_RECURSE "${WORK}")
get_filename_component(writerName "${WRITER}" NAME)
execute_process(COMMAND "${WRITER}" "${WORK}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${writerName} failed: ${result}")
endif()
set(glob GLOB)
if(RECURSE)
  set(glob GLOB_RECURSE)
endif()
file(${glob} written RELATIVE "${WORK}" "${WORK}/${PATTERN}")
file(${glob} committed RELATIVE "${COMMITTED}" "${COMMITTED}/${PATTERN}")
list(SORT written)
list(SORT committed)
if(NOT written STREQUAL committed)
  message(FATAL_ERROR "${FOLDER}/ differs from the writer's ${WHAT} (run ${writerName} ${FOLDER}):\n"
                      "written: ${written}\ncommitted: ${committed}")
endif()
foreach(name IN LISTS written)
  file(SHA256 "${WORK}/${name}" a)
  file(SHA256 "${COMMITTED}/${name}" b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${FOLDER}/${name} is not what ${writerName} writes (run it on ${FOLDER})")
  endif()
endforeach()
list(LENGTH written count)
message(STATUS "${count} ${WHAT} are current")
