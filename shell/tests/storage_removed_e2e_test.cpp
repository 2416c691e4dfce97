// The storage device pulled out during a fight, through the real program on
// the sample data: the pad script removes the console's only storage device
// once the fight runs, the arena's flow gate hears of it and puts the in-game
// flow's storage overlay over the fight, whose message the request hub
// shows, and the flow draws the overlay until the close.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/log_lines.h"
#include "match/arena/bout/bout_data.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/ingame/in_game_flow_data.h"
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

std::string_view SampleText(uint32_t id) {
  for (const sample_data::SampleText& t : sample_data::kSampleTexts)
    if (t.id == id) return t.text;
  return {};
}

TEST_F(StorageRemovedTest, TheStorageMessageComesOverTheFightOnceTheDeviceIsGone) {
  const RunResult r = RunScript(scripted_roads::StorageRemovedRoad(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const int32_t kind = bout_data::kStorageRemovedOverlayKind;
  const uint32_t textId = kOverlayStyleTable[kind];
  const std::string_view text = SampleText(textId);
  ASSERT_FALSE(text.empty());
  const std::string message = fmt::format(LOGLINE_REQUEST_HUB_SAYS(0, {}, {}), textId, text);
  const std::string opened = fmt::format(LOGLINE_INTERRUPT_OVERLAY({}, 0), kind);
  const std::string gate = fmt::format(LOGLINE_STORAGE_REMOVED(0, {}), kind);
  // The fight ran before the device went; the message is put up in the
  // frame the device was removed, once.
  ExpectInOrder(r.log, {LOGLINE_IN_GAME_DRAWS(the fight HUD, 0), message, opened, gate,
                        LOGLINE_IN_GAME_DRAWS(the interrupt overlay, 7)});
  EXPECT_NE(r.log.find(fmt::format("at frame {}", scripted_roads::kStorageRemovedFrame), r.log.find(message)),
            std::string::npos);
  EXPECT_EQ(CountOf(r.log, opened), 1u) << r.log;
  EXPECT_EQ(CountOf(r.log, gate), 1u) << r.log;
  // The overlay stays up to the close: the fight HUD is not drawn again.
  const size_t overlay = r.log.find(LOGLINE_IN_GAME_DRAWS(the interrupt overlay, 7));
  EXPECT_EQ(r.log.find(LOGLINE_IN_GAME_DRAWS(the fight HUD, 0), overlay), std::string::npos);
}

}  // namespace
