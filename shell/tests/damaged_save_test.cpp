// The program on a user folder whose saved game is damaged: the load
// refuses it and names the check in the log, the console's message box asks
// the player, the old file stays as it was until the player chooses, and a
// fresh save replaces it only when the player says so.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "engine/records/record_store_image.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/save_image.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/save_test_support.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_texts.h"

namespace {

using namespace save_test;

// Frames a run goes on after the last press it is given.
constexpr int kFramesAfterPress = 300;

// The question the load asks of a damaged save, and its title.
constexpr uint32_t kDamagedQuestionText = 30122;
constexpr uint32_t kQuestionTitleText = 30174;

// The frame of the n-th (from 0) log line that starts with `prefix` followed
// by " at frame N"; nothing when there are fewer.
std::optional<int> FrameOf(const std::string& log, const std::string& prefix, int n = 0) {
  const std::string key = prefix + LOGLINE_FRAME_NOTE;
  size_t at = 0;
  for (int i = 0;; ++i) {
    at = log.find(key, at);
    if (at == std::string::npos) return std::nullopt;
    at += key.size();
    if (i == n) return std::atoi(log.c_str() + at);
  }
}

class DamagedSaveTest : public SaveRunFixture {
 protected:
  DamagedSaveTest() : SaveRunFixture("damaged_save") {}

  // The scripted program on the sample data with the user folder `users`:
  // the title's presses, then `presses` (ascending), closed at `closeFrame`.
  // Closed at `closeFrame`, or by the presses' own close.
  RunResult Run(const fs::path& users, const std::string& presses, std::optional<int> closeFrame) {
    std::string script;
    scripted_roads::AppendTitlePresses(&script);
    script += presses;
    if (closeFrame) scripted_roads::AppendClose(&script, *closeFrame);
    process_support::GameRun run = UserRunOf(script, users);
    return process_support::RunGame(run);
  }

  static std::string Press(int frame, const char* button) {
    return fmt::format("{} 0 {}\n{} 0\n", frame, button, frame + scripted_roads::kPressHoldFrames);
  }
};

// A sound save from a first start: the start-up's boxes create it.
TEST_F(DamagedSaveTest, ADamagedSaveIsNamedAskedAboutAndKeptUntilThePlayerChooses) {
  const fs::path fresh = dir_ / "fresh";
  std::string boxes;
  scripted_roads::AppendFirstStartBoxPresses(&boxes);
  scripted_roads::AppendCloseAfterWait(&boxes, kFramesAfterPress);
  const RunResult first = Run(fresh, boxes, std::nullopt);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  const fs::path freshSave = SaveFileIn(fresh);
  ASSERT_FALSE(freshSave.empty()) << first.log;
  const Bytes sound = ReadFileBytes(freshSave);
  ASSERT_EQ(sound.size(), SaveImageLayout::kSize);
  ASSERT_EQ(CheckSaveImage(sound.data(), sound.size()), kSaveImageApplied);

  const std::string question = fmt::format("\"{}\" \"{}\"", sample_data::SampleTextOf(kQuestionTitleText),
                                           sample_data::SampleTextOf(kDamagedQuestionText));
  ASSERT_NE(question, "\"\" \"\"");
  struct Case {
    const char* name;
    std::function<Bytes(Bytes)> damage;
    const char* check;  // what the log names
  };
  const Case cases[] = {
      {"truncated",
       [](Bytes b) {
         b.resize(b.size() / 2);
         return b;
       },
       LOGLINE_SAVE_REFUSED_DAMAGED},
      {"zeroed", [](Bytes b) { return Bytes(b.size(), 0); }, LOGLINE_SAVE_REFUSED_HEADER(0, 0)},
      {"random",
       [](Bytes b) {
         std::mt19937 random(68);
         for (uint8_t& byte : b) byte = uint8_t(random());
         return b;
       },
       LOGLINE_SAVE_REFUSED_HEADER(0, )},
      {"one flipped byte",
       [](Bytes b) {
         b[SaveImageLayout::kStoreBlock + SaveImageLayout::kPlayerRecords] ^= 0x01;
         return b;
       },
       LOGLINE_SAVE_REFUSED_CHECKSUM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path users = UsersCopiedFrom(fresh);
    const fs::path save = SaveFileIn(users);
    ASSERT_FALSE(save.empty());
    const Bytes damaged = c.damage(sound);
    WriteFileBytes(save, damaged);

    // Nobody answers: the box waits, the check is named once, the file is
    // as it was.
    const RunResult waiting = Run(users, "", kLoadAskedBy + kFramesAfterPress);
    EXPECT_EQ(waiting.exitCode, 0) << waiting.log;
    EXPECT_EQ(CountOf(waiting.log, c.check), 1u) << waiting.log;
    const std::optional<int> shown = FrameOf(waiting.log, LOGLINE_MESSAGE_BOX_OPENED);
    ASSERT_TRUE(shown.has_value()) << waiting.log;
    EXPECT_NE(waiting.log.find(fmt::format(LOGLINE_MESSAGE_BOX_OPENED LOGLINE_CONSOLE_AT_FRAME "{}: {}",
                                           *shown, question)),
              std::string::npos)
        << waiting.log;
    EXPECT_EQ(CountOf(waiting.log, LOGLINE_MESSAGE_BOX_OPENED), 1u) << waiting.log;
    EXPECT_EQ(waiting.log.find(LOGLINE_MESSAGE_BOX_ANSWERED), std::string::npos) << waiting.log;
    EXPECT_EQ(ReadFileBytes(save), damaged);

    // B: no fresh save; the console's device selector asks for the device
    // again, and the player takes the same one. The save has no backup, so
    // the load looks at it again and asks again. The file is still as it
    // was.
    const std::string declineOnly = Press(*shown + 1, "B");
    const RunResult selecting = Run(users, declineOnly, *shown + 1 + kFramesAfterPress);
    EXPECT_EQ(selecting.exitCode, 0) << selecting.log;
    EXPECT_EQ(FrameOf(selecting.log, LOGLINE_MESSAGE_BOX_CANCELLED), *shown + 1) << selecting.log;
    const std::optional<int> selector = FrameOf(selecting.log, LOGLINE_DEVICE_SELECTOR_OPENED);
    ASSERT_TRUE(selector.has_value()) << selecting.log;
    EXPECT_EQ(ReadFileBytes(save), damaged);
    const int choose = std::max(*selector + 1, *shown + 2 + scripted_roads::kPressHoldFrames);
    const std::string back = declineOnly + Press(choose, "A");
    const RunResult declined = Run(users, back, choose + kFramesAfterPress);
    EXPECT_EQ(declined.exitCode, 0) << declined.log;
    EXPECT_EQ(FrameOf(declined.log, LOGLINE_DEVICE_SELECTOR_ANSWERED), choose) << declined.log;
    const std::optional<int> again = FrameOf(declined.log, LOGLINE_MESSAGE_BOX_OPENED, 1);
    ASSERT_TRUE(again.has_value()) << declined.log;
    EXPECT_NE(declined.log.find(fmt::format(LOGLINE_MESSAGE_BOX_OPENED LOGLINE_CONSOLE_AT_FRAME "{}: {}",
                                            *again, question)),
              std::string::npos)
        << declined.log;
    EXPECT_EQ(ReadFileBytes(save), damaged);

    // B, then A on the question asked again: a fresh save takes the old
    // one's place, and it is sound.
    const RunResult chosen = Run(users, back + Press(*again + 1, "A"), *again + 1 + kFramesAfterPress);
    EXPECT_EQ(chosen.exitCode, 0) << chosen.log;
    EXPECT_EQ(FrameOf(chosen.log, LOGLINE_MESSAGE_BOX_ANSWERED), *again + 1) << chosen.log;
    const Bytes replaced = ReadFileBytes(save);
    EXPECT_NE(replaced, damaged);
    ASSERT_EQ(replaced.size(), SaveImageLayout::kSize);
    EXPECT_EQ(CheckSaveImage(replaced.data(), replaced.size()), kSaveImageApplied);

    // The next start loads it without a question.
    const RunResult next = Run(users, "", kLoadAskedBy + kFramesAfterPress);
    EXPECT_EQ(next.exitCode, 0) << next.log;
    EXPECT_EQ(next.log.find(LOGLINE_SAVE_REFUSED), std::string::npos) << next.log;
    EXPECT_EQ(next.log.find(question), std::string::npos) << next.log;
  }
}

}  // namespace
