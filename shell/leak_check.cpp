#include "shell/leak_check.h"

// ZORN_LEAK_CHECK comes from the build: set in the address-sanitizer build
// only (shell/CMakeLists.txt).

#if defined(ZORN_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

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

#if defined(ZORN_LEAK_CHECK)
namespace {

size_t ThreadCount() {
  std::error_code error;
  size_t count = 0;
  for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
       it.increment(error))
    ++count;
  return count;
}

// The check stops every thread to read its stack and registers; a thread
// that ends just then can bring the checker itself down ("LeakSanitizer
// has encountered a fatal error"), which is no leak. The threads the
// shutdown let go end within moments: wait until their number has held
// for a while (at most a second).
void WaitForThreadsToSettle() {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 1s;
  size_t last = ThreadCount();
  auto since = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
    const size_t now = ThreadCount();
    if (now != last) {
      last = now;
      since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - since >= 100ms) {
      return;
    }
  }
}

}  // namespace
#endif

void RunLeakCheck() {
#if defined(ZORN_LEAK_CHECK)
  WaitForThreadsToSettle();
  __lsan_do_leak_check();
#endif
}

}  // namespace zorn
