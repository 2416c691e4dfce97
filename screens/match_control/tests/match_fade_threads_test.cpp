// The menu's fade runs on a job worker while the game thread sets its step,
// reads its floor frames and changes the selection: the words they share
// are atomic (run under ThreadSanitizer with the suites labelled threads).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "screens/match_control/match_control_data.h"
#include "screens/match_control/tests/match_test_support.h"

namespace mt = match_data;

namespace {

class MatchFadeThreadsTest : public match_test::MatchFixture {};

TEST_F(MatchFadeThreadsTest, TheFadeJobAndTheGameThreadShareTheirWords) {
  MatchMenuControl* c = MakeControl();
  ASSERT_NE(c, nullptr);
  SetObjectOpening(static_cast<MatchMenuStatePart*>(c));
  OverlayActiveWord = 0;
  constexpr int32_t kRuns = 2000;
  std::atomic<bool> go{false};
  std::thread worker([&] {
    while (!go.load()) std::this_thread::yield();
    for (int32_t i = 0; i < kRuns; ++i) MatchControlJobRun(c);
  });
  go = true;
  int32_t settledSeen = 0;
  for (int32_t i = 0; i < kRuns; ++i) {
    if ((i / 100) % 2 == 0) {
      StartMenuTransitionAlt(c);
    } else {
      StartMenuTransition(c);
    }
    c->selectedId = (i / 100) % 2 == 0 ? 1 : 0;
    settledSeen += IsMenuPhaseDone(c);
    (void)IsMatchFadeActive(c);
  }
  worker.join();
  const float level = c->transitionLevel.load();
  EXPECT_GE(level, mt::kZero);
  EXPECT_LE(level, mt::kFadeTop);
  EXPECT_GE(settledSeen, 0);
  OverlayActiveWord = 0;
}

}  // namespace
