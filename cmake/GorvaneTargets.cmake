# Shared target helpers: every target gets its warnings, floating-point and
# sanitizer options from gorvane_target_options, so none repeats them.

function(gorvane_target_options target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>
    # Two game instances must compute identical frames: no contraction into
    # fused multiply-adds unless the code asks for std::fma.
    -ffp-contract=off -fno-fast-math)
  if(CMAKE_UNITY_BUILD)
    # A unity batch includes the folder's .cpp files like headers, so g++
    # warns about every class of one file that uses that file's anonymous
    # namespace; compiled one by one, the same sources are clean.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # g++ 12 at -O2 reports copies, atomics and bounds inside the standard
    # library's own inlined code (string concatenation, vector insertion,
    # atomic loads through placement-new objects) that cannot go wrong: the
    # known false positives of that release. The sanitized build checks
    # bounds at run time.
    target_compile_options(${target} PRIVATE
      $<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds>)
  endif()
  if(GORVANE_FMA)
    target_compile_options(${target} PRIVATE -mfma)
  endif()
  if(GORVANE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(GORVANE_BUILD_FUZZ)
    # Coverage for libFuzzer in every library a fuzz target links; undefined
    # behaviour there ends the run, as in the targets themselves.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                                             -fno-sanitize-recover=all -gline-tables-only)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(GORVANE_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()

# gorvane_add_library(name [STATIC|SHARED|MODULE|INTERFACE] SOURCES ... [DEPS ...] [INCLUDE dir])
function(gorvane_add_library name)
  cmake_parse_arguments(ARG "STATIC;SHARED;MODULE" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(kind STATIC)
  if(GORVANE_SHARED_LIBS)
    set(kind SHARED)
  endif()
  if(ARG_STATIC)
    set(kind STATIC)
  elseif(ARG_SHARED)
    set(kind SHARED)
  elseif(ARG_MODULE)
    set(kind MODULE)
  endif()
  add_library(${name} ${kind} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
  gorvane_target_options(${name})
endfunction()

# gorvane_add_sources(library SOURCES ... [DEPS ...]): adds a folder's sources
# (relative to the folder) and what they link to a library made in another
# folder, for one library whose files live in several folders.
function(gorvane_add_sources name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  target_sources(${name} PRIVATE ${ARG_SOURCES})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# gorvane_add_test(name SOURCES ... DEPS ... [ENV var=value ...] [LABELS ...] [TIMEOUT s] [PROCESSORS n])
# One executable per library; each GoogleTest case becomes its own CTest test.
function(gorvane_add_test name)
  if(NOT GORVANE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT;PROCESSORS" "SOURCES;DEPS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  gorvane_target_options(${name})
  if(GORVANE_SANITIZE OR GORVANE_TSAN)
    # The suites' own code is compiled without optimisation: under the
    # sanitizers the test macros' code takes many times longer to optimise
    # than to run. The libraries under test keep their optimisation.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT})
  set(labels ${ARG_LABELS})
  # A test that runs whole programs names the cores they take (one for a
  # program without a window): CTest counts them, so a loaded machine does
  # not starve the game's threads. Such tests carry the label "process":
  # `make test` runs them apart from the short one-core tests, which would
  # otherwise take every core that comes free and leave them all to the end.
  if(ARG_PROCESSORS)
    list(APPEND props PROCESSORS ${ARG_PROCESSORS})
    list(APPEND labels process)
    # No COST here: a set cost would win over the recorded times that
    # `make test` gives a fresh build tree (tools/ctest_costs.txt).
  endif()
  # Test names carry no "# GetParam() = ..." suffix: a name without spaces
  # can be kept in the recorded test times, and reads the same in every build.
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ${props})
  # Every test's temporary files go below its own build tree, so two builds
  # on one machine never share a scratch folder.
  set(testTmp "${CMAKE_BINARY_DIR}/test-tmp")
  file(MAKE_DIRECTORY "${testTmp}")
  set(testEnv "TEST_TMPDIR=${testTmp}/" "TMPDIR=${testTmp}" ${ARG_ENV})
  # gtest_discover_tests would split the lists into separate properties (and
  # an empty value swallows the next name): a script run after the
  # discovered tests are added sets the whole environment and the labels on
  # each of them.
  set(envScript "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  set(labelProperty "")
  if(labels)
    set(labelProperty " LABELS \"${labels}\"")
  endif()
  file(WRITE "${envScript}"
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${testEnv}\"${labelProperty})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${envScript}")
endfunction()

# gorvane_loads_gpu_plugin(executable): a program or test that loads the GPU
# plug-in. The plug-in takes the host classes it derives from and calls
# (graphics system, presenter, window, app context) from the program, so the
# program links the whole host part, even what it does not call itself, and
# exports its symbols; building it builds the plug-in beside it.
function(gorvane_loads_gpu_plugin target)
  if(NOT TARGET ${target})
    return()
  endif()
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON LINK_LIBRARY_OVERRIDE_zornhost WHOLE_ARCHIVE)
  if(TARGET zorngpu-xenos)
    add_dependencies(${target} zorngpu-xenos)
  endif()
endfunction()

# gorvane_coverage_paths(target): in a build with --coverage, after `target`
# links, each object folder gets a link named after the build folder's first
# path component (relative to the source tree) that leads back to it. The
# coverage tool runs gcov inside each object folder on paths it gives
# relative to the source tree ("build/cov/..."); the link makes those paths
# resolve from there as well.
function(gorvane_coverage_paths target)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}" MATCHES "--coverage")
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DBUILD=${CMAKE_BINARY_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/coverage_paths.cmake
    VERBATIM)
endfunction()
