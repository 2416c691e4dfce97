// The storage device pulled out during a fight, through the real program on
// the sample data: the pad script removes the console's only storage device
// once the fight runs, the arena's flow gate hears of it and puts the in-game
// flow's storage overlay over the fight, whose message the request hub
// shows, and the flow draws the overlay until the close. The game that
// starts itself again tells in its box that the device was removed.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/log_lines.h"
#include "match/arena/bout/bout_data.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/services/service_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_texts.h"

namespace {

using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 900;

class StorageRemovedTest : public process_support::GameRunFixture {
 protected:
  StorageRemovedTest() : GameRunFixture("storage_removed") {}
};

// How many frames after the started-again game's wait for its fight the
// road pulls that game's device out (its "+N storage off"); -1 when it
// does not.
int RemovedAfterTheStartedAgainFight(const std::string& road) {
  const size_t again = road.find("started again\n");
  const size_t fight = again == std::string::npos ? again : road.find("wait fight\n", again);
  const size_t off = fight == std::string::npos ? fight : road.find(" storage off\n", fight);
  if (off == std::string::npos) return -1;
  const size_t line = road.rfind('\n', off) + 1;
  return road[line] == '+' ? std::atoi(road.c_str() + line + 1) : -1;
}

TEST_F(StorageRemovedTest, TheStorageMessageComesOverTheFightOnceTheDeviceIsGone) {
  const std::string road = scripted_roads::StorageRemovedRoad();
  const RunResult r = RunScript(road, kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const int32_t kind = bout_data::kStorageRemovedOverlayKind;
  const uint32_t textId = kOverlayStyleTable[kind];
  const std::string text = sample_data::SampleTextOf(textId);
  ASSERT_FALSE(text.empty());
  const std::string message = fmt::format(LOGLINE_REQUEST_HUB_SAYS(0, {}, {}), textId, text);
  const std::string opened = fmt::format(LOGLINE_INTERRUPT_OVERLAY({}, 0), kind);
  const std::string gate = fmt::format(LOGLINE_STORAGE_REMOVED(0, {}), kind);
  // The fight ran before the device went; the message is put up in the
  // frame the device was removed, once. The first game's message starts
  // the game again, and the log is of the game started again: its device
  // goes as far after its wait for the fight as its part of the road says.
  ExpectInOrder(r.log, {LOGLINE_IN_GAME_DRAWS(the fight HUD, 0), message, opened, gate,
                        LOGLINE_IN_GAME_DRAWS(the interrupt overlay, 7)});
  const int fight = process_support::LastWaitEnd(r.log, "fight");
  const int removedAfter = RemovedAfterTheStartedAgainFight(road);
  ASSERT_GE(fight, 0) << r.log;
  ASSERT_GE(removedAfter, 0) << road;
  EXPECT_NE(r.log.find(fmt::format("at frame {}", fight + removedAfter), r.log.find(message)),
            std::string::npos)
      << r.log;
  EXPECT_EQ(CountOf(r.log, opened), 1u) << r.log;
  EXPECT_EQ(CountOf(r.log, gate), 1u) << r.log;
  // The overlay stays up to the close: the fight HUD is not drawn again.
  const size_t overlay = r.log.find(LOGLINE_IN_GAME_DRAWS(the interrupt overlay, 7));
  EXPECT_EQ(r.log.find(LOGLINE_IN_GAME_DRAWS(the fight HUD, 0), overlay), std::string::npos);
  // The game started again says why in its start-up box, before its title:
  // the storage device was removed. No box opens without its text.
  const std::string says =
      fmt::format("\"{}\" \"{}\"", sample_data::SampleTextOf(title_service_data::kBoxTitleText),
                  sample_data::SampleTextOf(title_service_data::kBoxNoticeText));
  ExpectInOrder(r.log,
                {std::string(LOGLINE_MESSAGE_BOX_OPENED) + " at frame", says, LOGLINE_MESSAGE_BOX_ANSWERED});
  EXPECT_EQ(CountOf(r.log, LOGLINE_MESSAGE_BOX_OPENED), 1u) << r.log;
  EXPECT_EQ(r.log.find("\" \"\" ("), std::string::npos) << r.log;
}

// The same pull with the log on a disk that takes no byte: neither the
// close before the game starts itself again nor the game started again is
// taken down by the log. Each game says once that its log file cannot be
// written, and the started-again game runs to the road's close.
TEST_F(StorageRemovedTest, ALogFileOnAFullDiskTakesNeitherTheGameNorItsRestartDown) {
  const std::string road = scripted_roads::StorageRemovedRoad();
  std::ofstream(dir_ / "road.txt") << road;
  process_support::GameRun run = DebugRunOf(dir_ / "road.txt", "/dev/full", UserData(), kRunTimeoutSeconds);
  run.stderrFile = dir_ / "stderr.txt";
  const RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(CountOf(r.stderrText, LOGLINE_LOG_FILE "/dev/full" LOGLINE_LOG_FILE_CANNOT_BE_WRITTEN), 2u)
      << r.stderrText;
  // The game started again says in its box that the device was removed,
  // and goes on to the road's close.
  const std::string says =
      fmt::format("\"{}\" \"{}\"", sample_data::SampleTextOf(title_service_data::kBoxTitleText),
                  sample_data::SampleTextOf(title_service_data::kBoxNoticeText));
  const size_t again = r.stderrText.find(says);
  ASSERT_NE(again, std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find(LOGLINE_TITLE_TERMINATED, again), std::string::npos) << r.stderrText;
}

}  // namespace
