// The screen fade's job runs on a job worker while the game thread issues
// requests: every field the two share is taken under the fade's lock, so
// this run is clean under ThreadSanitizer, and the job only ever sees a
// whole request (the colours asked for are greys, and so is every colour
// the job makes from them).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "match/events/events_data.h"
#include "match/events/task_fade.h"

namespace {

bool IsGrey(FadeColour c) {
  const uint32_t v = c & 0xFF;
  return ((c >> 8) & 0xFF) == v && ((c >> 16) & 0xFF) == v && (c >> 24) == v;
}

TEST(FadeThreads, RequestsWhileTheJobRunsOnAWorker) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  ASSERT_NE(CreateEventDispatcher(kPhaseListCapacity), nullptr);
  ConfigureEventDispatcher(kFrameGroupCount, kJobGroupCount, kFrameGroupCapacity, kJobGroupCapacity,
                           kSerialListCapacity);
  TaskFADE* fade = NewHeapObject<TaskFADE>();
  ASSERT_NE(fade, nullptr);
  ASSERT_EQ(static_cast<JobHandler*>(fade)->registered.load(), 1u);

  std::atomic<bool> done{false};
  std::atomic<int> oddColours{0};
  std::atomic<int> runs{0};
  std::thread worker([&] {
    while (!done.load()) {
      RunJobGroup(gEventDispatcher, kFadeJobGroup);
      runs.fetch_add(1);
      FadeColour seen;
      {
        MutexRecordLock lock(&fade->fadeLock);
        seen = fade->currentColour;
      }
      if (!IsGrey(seen)) oddColours.fetch_add(1);
    }
  });
  // Requests go on until the job has run often enough beside them, however
  // late the worker starts.
  for (int i = 0; i < 20000 || runs.load() < 200; ++i) {
    const int32_t v = (i * 37) & 0xFF;
    switch (i % 6) {
      case 0:
        StartColourFade(fade, v, v, v, v, uint32_t(i % 9));
        break;
      case 1:
        StartPulseFade(fade, v, v, v, v, uint32_t(i % 4), i % 3, uint32_t(i % 2));
        break;
      case 2:
        PackFadeColour(fade, v, v, v, v);
        break;
      case 3:
        DisableFade(fade);
        break;
      case 4:
        EnableFade(fade);
        break;
      default:
        DrawFadeOverlay(fade);
        break;
    }
  }
  done.store(true);
  worker.join();
  EXPECT_GE(runs.load(), 200);
  EXPECT_EQ(oddColours.load(), 0);
  DeleteTaskFADE(fade, 1);
  DestroyEventDispatcher();
}

}  // namespace
