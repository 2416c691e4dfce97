# Links each object folder of a coverage build back to the build folder's
# first path component below the source tree (see gorvane_coverage_paths).
# Inputs: ROOT (the source tree), BUILD (the build folder).
# The links lead back up the tree: the search must not follow them.
cmake_minimum_required(VERSION 3.25)
file(RELATIVE_PATH rel "${ROOT}" "${BUILD}")
if(rel STREQUAL "" OR rel MATCHES "^\\.\\.")
  return()  # a build folder outside the source tree is named by its absolute path
endif()
string(REGEX REPLACE "/.*" "" first "${rel}")
file(GLOB_RECURSE notes LIST_DIRECTORIES false "${BUILD}/*.gcno")
set(folders "")
foreach(note IN LISTS notes)
  get_filename_component(folder "${note}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  if(NOT IS_SYMLINK "${folder}/${first}" AND NOT EXISTS "${folder}/${first}")
    # Two programs' links may run this at once: a link made by the other is as good.
    file(CREATE_LINK "${ROOT}/${first}" "${folder}/${first}" RESULT ignored SYMBOLIC)
  endif()
endforeach()
