#include <gtest/gtest.h>

#include "engine/dispatcher.h"
#include "engine/engine_clock.h"
#include "engine/file_service.h"
#include "engine/game_root.h"
#include "engine/job_worker.h"
#include "engine/region_settings.h"
#include "engine/sequence.h"
#include "engine/title/notification_pump.h"
#include "engine/title/screen_table_sequence.h"
#include "engine/title/title_data.h"
#include "engine/title/title_main.h"

namespace {

// The whole title once: start-up, the boot screen's frames, the end of the
// screen table (no sequence follows), the shutdown in order, and back.
TEST(TitleRun, BootsRunsTheFirstSequenceAndShutsDownWhenNoneIsCurrent) {
  FrameCount = 0;
  EXPECT_EQ(GameMain(1, nullptr), 0);
  // The boot screen asks IsDone once per frame; the table then ends.
  EXPECT_GE(FrameCount.load(), uint64_t{kBootScreenFrames});
  EXPECT_LE(FrameCount.load(), uint64_t{kBootScreenFrames} + 2);
  EXPECT_EQ(NoCurrentSequence(), 1u);
  EXPECT_EQ(ScreenVisited[0], 1);
  EXPECT_EQ(ScreenVisited[1], 1);
  // Torn down in order: services, video, subsystems, region, root.
  EXPECT_EQ(gEventDispatcher, nullptr);
  EXPECT_EQ(gJobWorkerPool, nullptr);
  EXPECT_EQ(gSystemNotificationPump, nullptr);
  EXPECT_EQ(GetRegionSettings(), nullptr);
  EXPECT_EQ(GameRootPointer, nullptr);
  EXPECT_EQ(Sequence2Pointer, nullptr);
  // The file service is left running to the end of the title.
  EXPECT_NE(gFileService, nullptr);
}

}  // namespace
