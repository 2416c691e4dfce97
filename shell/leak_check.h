// The leak check of a sanitizer build, run by the shell itself: the
// process ends with a hard exit, which never reaches the sanitizer's own
// check at exit.
#pragma once

namespace zorn {

// In a build with AddressSanitizer: reports the blocks nothing points to
// any more (except the system libraries' own, suppressed by module name)
// and ends the process with the sanitizer's exit code when there are any.
// A second call does nothing. In other builds it does nothing.
void RunLeakCheck();

}  // namespace zorn
