// The shell's own leak check in a sanitizer build: a block nothing points to
// any more ends the process with the checker's report and a failing exit
// code; without one the process goes on.
#include "shell/leak_check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

namespace {

// A block whose only pointer lived on a thread that has ended.
void LeakABlock() {
  std::thread([] {
    void* volatile block = std::malloc(48);
    (void)block;
  }).join();
}

TEST(LeakCheckDeathTest, ALeakEndsTheProcessWithTheReportAndAFailingCode) {
  if (!zorn::LeakCheckBuilt())
    GTEST_SKIP() << "the leak check is built into the address-sanitizer build only";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        LeakABlock();
        zorn::RunLeakCheck();
        std::_Exit(0);
      },
      [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); },
      "LeakSanitizer: detected memory leaks");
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
