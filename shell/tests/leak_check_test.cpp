// The shell's own leak check in a sanitizer build: a block nothing points to
// any more ends the process with the checker's report and a failing exit
// code; without one the process goes on.
#include "shell/leak_check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEAK_CHECK_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(LEAK_CHECK_BUILD)
#define LEAK_CHECK_BUILD 1
#endif

// A block whose only pointer lived on a thread that has ended.
void LeakABlock() {
  std::thread([] {
    void* volatile block = std::malloc(48);
    (void)block;
  }).join();
}

TEST(LeakCheckDeathTest, ALeakEndsTheProcessWithTheReportAndAFailingCode) {
#if !defined(LEAK_CHECK_BUILD)
  GTEST_SKIP() << "the leak check runs in sanitizer builds only";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        LeakABlock();
        zorn::RunLeakCheck();
        std::_Exit(0);
      },
      [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); },
      "LeakSanitizer: detected memory leaks");
#endif
}

TEST(LeakCheckDeathTest, WithoutALeakTheProcessGoesOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        void* kept = std::malloc(48);
        zorn::RunLeakCheck();
        std::free(kept);
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
