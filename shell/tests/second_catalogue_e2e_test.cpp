// The catalogue shop's second category through the program, with an online
// identity: entering the new player's screens refreshes the unlocks, which
// makes the category's move without requirements the player's from the
// start (unlocked, announced and marked so) and leaves the one that needs a
// level locked. The shop lists both, offering the first and keeping the
// second locked, no notice announces either, and the save the profile menu
// makes holds the moves' flags. That save given the locked move's level,
// the next start announces that move, and that move alone.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "engine/records/record_layouts.h"
#include "engine/records/unlock_notices.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/save_image.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/saved_levels.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"

namespace {

namespace sr = scripted_roads;
using process_support::ExpectInOrder;

constexpr int kRunTimeoutSeconds = 600;
// The flag bits of a catalogue move: unlocked, announced, the player's
// from the start.
constexpr uint8_t kUnlocked = 1, kAnnounced = 2, kFromTheStart = 4;
// The level row the locked move's level requirement (kind 5) reads.
constexpr int32_t kLockedMoveLevelRow = 4;
static_assert(sample_data::kSampleCatalogueMoves[1].requirements[kLockedMoveLevelRow + 1] ==
              sample_data::kSampleCatalogueMoveLevel);
std::vector<std::string> OnlineFlags() {
  return {"--log_level=debug", "--online_xuid=0x0009000000000101", "--online_name=Alice"};
}
// The front end's notice of new moves, as the request hub logs it.
std::string MovesNotice() {
  return fmt::format(LOGLINE_REQUEST_HUB_SAYS_START({}, {}), kUnlockNoticeKind, kTableAUnlockNoticeTextId);
}

// The saved flag byte of the move at `index` among its category's moves.
uint8_t SavedMoveFlags(const std::string& image, uint16_t category, size_t index) {
  return uint8_t(image[SaveImageLayout::kStatics + RecordStaticsLayout::kTableAFlags +
                       size_t(category - 1) * RecordStaticsLayout::kTableAFlagsPerGroup + index]);
}

class SecondCatalogueTest : public process_support::GameRunFixture {
 protected:
  SecondCatalogueTest() : GameRunFixture("gorvane_second_catalogue") {}
};

TEST_F(SecondCatalogueTest,
       TheMoveWithoutRequirementsIsThePlayersFromTheStartAndTheOtherIsAnnouncedOnceItsLevelIsMet) {
  static_assert(sample_data::kSampleCatalogueMoves[0].requirements == std::array<uint8_t, 6>{});
  const std::filesystem::path script = dir_ / "road.txt";
  std::ofstream(script) << sr::SecondCatalogueRoad();
  process_support::GameRun run = RunOf(script, dir_ / "game.log", kRunTimeoutSeconds);
  run.userData = UserData();
  run.flags = OnlineFlags();
  const process_support::RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  // The shop of the second row lists the category's two moves in the
  // table's order: the first offered, the second locked.
  ExpectInOrder(
      r.log,
      {fmt::format(LOGLINE_SET_B_SHOP_LISTS({}, {}) LOGLINE_FRAME_NOTE,
                   sample_data::kSampleCatalogueMoveCategory, std::size(sample_data::kSampleCatalogueMoves)),
       fmt::format(LOGLINE_SET_B_SHOP_ITEM({}, offered), sample_data::kSampleCatalogueMoves[0].name),
       fmt::format(LOGLINE_SET_B_SHOP_ITEM({}, locked), sample_data::kSampleCatalogueMoves[1].name),
       LOGLINE_SET_B_PANEL(14), LOGLINE_SET_B_PANEL(0), LOGLINE_PLAYER_DATA_SAVED});
  // A move that was the player's from the start is no news: no notice of
  // new moves is shown.
  EXPECT_EQ(r.log.find(MovesNotice()), std::string::npos) << r.log;
  const std::string image = process_support::SavedGameImage(run.userData);
  ASSERT_FALSE(image.empty()) << r.log;
  EXPECT_EQ(SavedMoveFlags(image, sample_data::kSampleCatalogueMoveCategory, 0),
            kUnlocked | kAnnounced | kFromTheStart);
  EXPECT_EQ(SavedMoveFlags(image, sample_data::kSampleCatalogueMoveCategory, 1), 0);
  // The first category has no moves, so none of its flags is set.
  for (size_t i = 0; i < RecordStaticsLayout::kTableAFlagsPerGroup; ++i)
    EXPECT_EQ(SavedMoveFlags(image, 1, i), 0) << i;
  EXPECT_LT(process_support::SavedLevel(image, kLockedMoveLevelRow),
            int32_t(sample_data::kSampleCatalogueMoveLevel));

  // The player has the locked move's level now: the next start (offline,
  // as the locked goods' notice road runs) unlocks it and the front end's
  // notice names it alone.
  const std::filesystem::path save = process_support::SavedGameFile(run.userData);
  ASSERT_FALSE(save.empty());
  const std::vector<uint8_t> progressed =
      process_support::WithLevel(image, kLockedMoveLevelRow, sample_data::kSampleCatalogueMoveLevel);
  std::ofstream(save, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(progressed.data()), std::streamsize(progressed.size()));
  const std::filesystem::path restartScript = dir_ / "notice.txt";
  std::ofstream(restartScript) << sr::CatalogueMoveNoticeRoad();
  process_support::GameRun restart = RunOf(restartScript, dir_ / "notice.log", kRunTimeoutSeconds);
  restart.userData = run.userData;
  restart.flags = {"--log_level=debug"};
  const process_support::RunResult n = process_support::RunGame(restart);
  ASSERT_EQ(n.exitCode, 0) << n.log;
  EXPECT_EQ(n.log.find(LOGLINE_LOG_ERROR), std::string::npos) << n.log;
  const std::string notice = MovesNotice();
  const std::string heading = sample_data::SampleTextOf(kTableAUnlockNoticeTextId);
  ExpectInOrder(n.log, {LOGLINE_SAVED_RECORD_START(0),
                        notice + heading.substr(0, heading.find('\n')) + " " +
                            sample_data::kSampleCatalogueMoves[1].name,
                        LOGLINE_FRONT_END_STEP(8)});
  // Once only: the move from the start was never news.
  EXPECT_EQ(n.log.find(notice), n.log.rfind(notice)) << n.log;
  EXPECT_EQ(n.log.find(sample_data::kSampleCatalogueMoves[0].name), std::string::npos) << n.log;
}

}  // namespace
