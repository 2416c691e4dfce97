// The fighter choice screen's draw runs as a job on a worker thread after
// the frame handlers of the frame (the update among them) have run: under
// ThreadSanitizer the draw's reads of the layer and the fade and its write
// of the draw record's opacity race with nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>
#include <thread>

#include "match/pad/task_gpad.h"
#include "screens/ingame/tests/screens_test_support.h"
#include "screens/ingame_screens/choice/fighter_choice_screen.h"
#include "screens/ingame_screens/screens_data.h"

namespace {

namespace sd = screens_data;

class ChoiceDrawThreadsTest : public ScreensTest {};

TEST_F(ChoiceDrawThreadsTest, TheDrawRunsOnAWorkerAfterTheFrameHandlers) {
  gDisplayTiming.rateConstantA = 60.0f;
  SetMarkFrames(3);
  ASSERT_NE(InstallSlot(sd::kChoiceLayerSlot), nullptr);
  // The input blocks are the fighters' pad tasks: under automatic control
  // their update clears the word each frame, nothing is pressed unless a
  // driver presses.
  TaskgPAD* pads[2] = {};
  FighterChoiceScreen* screen;
  {
    const ScopedThreadHeap last(LastHeapIndex());
    for (int32_t f = 0; f < 2; ++f) {
      fighters_[f].computerControlled = 1;
      pads[f] = CreateTaskgPAD(&fighters_[f]);
      fighters_[f].taskLinks[kTaskLinkgPAD] = pads[f];
    }
    screen = NewHeapObject<FighterChoiceScreen>(int32_t(ScreenHeapIndex()));
  }
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->driver[0], nullptr);

  std::binary_semaphore start{0}, done{0};
  std::atomic<bool> stop{false};
  std::thread::id drawThread;
  std::thread worker([&] {
    drawThread = std::this_thread::get_id();
    for (;;) {
      start.acquire();
      if (stop.load()) return;
      RunJobGroupNow(HandlerGroup(sd::kChoiceDrawGroup));
      done.release();
    }
  });
  for (int32_t frame = 0; frame < 260; ++frame) {
    RunFrameGroups();
    start.release();
    done.acquire();
  }
  stop = true;
  start.release();
  worker.join();

  EXPECT_NE(drawThread, std::this_thread::get_id());
  EXPECT_FALSE(view_.alphas.empty());
  EXPECT_EQ(screen->fighter[0].confirmed, 1);
  EXPECT_EQ(screen->fighter[1].confirmed, 1);
  EXPECT_EQ(screen->finished, 1);
  DeleteFighterChoiceScreen(screen, 1);
  for (int32_t f = 0; f < 2; ++f) {
    fighters_[f].taskLinks[kTaskLinkgPAD] = nullptr;
    DeleteTask(pads[f], 1);
    fighters_[f].computerControlled = 0;
  }
}

}  // namespace
