#include "shell/leak_check.h"

// ZORN_LEAK_CHECK comes from the build: set in the address-sanitizer build
// only (shell/CMakeLists.txt).

#if defined(ZORN_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>

// Blocks the system's window, video and desktop-bus libraries keep for the
// life of the process, matched by their modules' names (the check runs
// while they are loaded, so the reports carry them). Nothing of the game's
// own code is listed: its leaks fail the run.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libX11.so\n"
         "leak:libxcb\n"
         "leak:libEGL\n"
         "leak:libGLX\n"
         "leak:libGLdispatch.so\n"
         "leak:libGL.so\n"
         "leak:libgallium\n"
         "leak:_dri.so\n"
         "leak:libLLVM\n"
         "leak:libfontconfig.so\n";
}
#endif

namespace zorn {

bool LeakCheckBuilt() {
#if defined(ZORN_LEAK_CHECK)
  return true;
#else
  return false;
#endif
}

void RunLeakCheck() {
#if defined(ZORN_LEAK_CHECK)
  __lsan_do_leak_check();
#endif
}

}  // namespace zorn
