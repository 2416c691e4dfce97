#include "shell/leak_check.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORN_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ZORN_LEAK_CHECK)
#define ZORN_LEAK_CHECK 1
#endif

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

void RunLeakCheck() {
#if defined(ZORN_LEAK_CHECK)
  __lsan_do_leak_check();
#endif
}

}  // namespace zorn
