// The leak check of a sanitizer build, run by the shell itself: the
// process ends with a hard exit, which never reaches the sanitizer's own
// check at exit.
#pragma once

namespace zorn {

// True in the build that has the check: the address-sanitizer build, not
// the fuzz build (which carries the same sanitizer), the thread-sanitizer
// build or a release build.
bool LeakCheckBuilt();

// In the build that has the check: reports the blocks nothing points to
// any more (except the system libraries' own, suppressed by module name)
// and ends the process with the sanitizer's exit code when there are any.
// A second call does nothing. In other builds it does nothing.
void RunLeakCheck();

}  // namespace zorn
