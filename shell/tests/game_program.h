// The game program a process test starts.
#pragma once

#include <cstdlib>
#include <string>

namespace process_support {

// The build tree's own program (GORVANE_PROGRAM), or the one the variable
// GORVANE_TEST_PROGRAM names: `make test` runs most process tests on the
// optimised build of the same sources, which plays a road at a fraction of
// the sanitizer build's cost. The tests that feed the program damaged or
// hostile input (GORVANE_SANITIZED_RUNS) always run the sanitizer build.
inline std::string GameProgram() {
#ifndef GORVANE_SANITIZED_RUNS
  const char* other = std::getenv("GORVANE_TEST_PROGRAM");
  if (other != nullptr && *other != '\0') return other;
#endif
  return GORVANE_PROGRAM;
}

}  // namespace process_support
