// The program's saves under faults of the storage device, through the real
// program on the sample data: a device too small for a new save, a device
// with little room left, a save that cannot be read (a folder, a named
// pipe, a read error in its place) and a damaged save beside a sound
// backup. The player answers each box the console shows (the console's
// device selector among them) and plays a match; no sound save is lost on
// the way, and what fits is saved.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "engine/storage/storage_data.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/save_image.h"
#include "screens/manager/states/hmcl_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/save_test_support.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_texts.h"

namespace {

using namespace save_test;

// Frames a run goes on after the last press it is given.
constexpr int kFramesAfterPress = 400;
// Frames after the naming's last press by which its save has shown its
// first box.
constexpr int kNamingSaveAskedWithin = 530;
// The named road's close, once the mode menu its save leads to takes
// presses.
constexpr int kNamedCloseAfterModeMenu = 186;
// The most boxes a road here answers before the mode menu.
constexpr int kMostBoxes = 8;

// The texts of the boxes the roads meet.
constexpr uint32_t kNoSaveQuestion = 30111;
constexpr uint32_t kNoRoomNotice = 30104;
constexpr uint32_t kGoOnWithoutSaving = 30115;
constexpr uint32_t kNotLoadedNotice = 30118;
constexpr uint32_t kDamagedQuestion = 30122;
constexpr uint32_t kLoadedNotice = 30112;
constexpr uint32_t kCreatedNotice = 30114;
constexpr uint32_t kServicesOffText = uint32_t(hmcl_data::kMenuServicesOffText);

// The log's words for what opens and what the front end reaches.
const std::string kBoxOpened = "message box opened at frame ";
const std::string kSelectorOpened = "device selector opened at frame ";
// A question of the game's own message panel (the system flows' questions
// in the menus): the line ends with the frame.
const std::string kHubQuestion = LOGLINE_REQUEST_HUB_TEXT(2, );
const std::string kAtFrame = LOGLINE_FRAME_NOTE;
// The panel's opening, before which it takes no press.
const std::string kAfterThePanelOpens = "+60";
const std::string kModeMenu = LOGLINE_FRONT_END_STEP(8);
// The answer the selector's screen gets in the answer table.
const std::string kSelector = "device selector";

std::string Text(uint32_t id) { return std::string(sample_data::SampleTextOf(id)); }

std::string Press(int frame, const std::string& button) {
  return fmt::format("{} 0 {}\n{} 0\n", frame, button, frame + scripted_roads::kPressHoldFrames);
}

std::string ReadBytes(const fs::path& p) { return process_support::ReadFile(p); }

bool SoundImage(const std::string& bytes) {
  return bytes.size() == SaveImageLayout::kSize &&
         CheckSaveImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) == kSaveImageApplied;
}

// A box or the selector's screen as the log tells it opened.
struct Opened {
  int frame = 0;
  std::string line;  // the rest of the log line after the frame
};

// What opened, in order.
std::vector<Opened> OpenedBoxes(const std::string& log) {
  std::vector<Opened> found;
  for (const std::string& line : process_support::Lines(log)) {
    for (const std::string& key : {kBoxOpened, kSelectorOpened}) {
      const size_t at = line.find(key);
      if (at == std::string::npos) continue;
      found.push_back({std::atoi(line.c_str() + at + key.size()),
                       (key == kSelectorOpened ? kSelector : "") + line.substr(at)});
    }
    const size_t hub = line.find(kHubQuestion);
    const size_t frame = line.rfind(kAtFrame);
    if (hub != std::string::npos && frame != std::string::npos && frame > hub)
      found.push_back({std::atoi(line.c_str() + frame + kAtFrame.size()), line.substr(hub)});
  }
  return found;
}

class SaveFaultsTest : public SaveRunFixture {
 protected:
  SaveFaultsTest() : SaveRunFixture("save_faults") {}

  // `road`: the presses from the frame 0 on (the title's by default).
  RunResult Run(const fs::path& users, const std::string& presses, int closeFrame,
                const std::vector<std::string>& environment = {}, const std::string& road = {}) {
    std::string script = road;
    if (road.empty()) scripted_roads::AppendTitlePresses(&script);
    script += presses;
    scripted_roads::AppendClose(&script, closeFrame);
    process_support::GameRun run = UserRunOf(script, users);
    run.flags = {"--log_level=debug"};
    run.environment = environment;
    return process_support::RunGame(run);
  }

  // From the title (or along `road`, whose own presses answer its first
  // `answered` boxes, up to its frame `roadEnd`), each box (the selector's
  // screen and the menus' questions too) answered on the frame after it
  // opens with the buttons `answers` gives for its text (the first entry
  // whose text the box's line holds; pressed one after the other, "+N"
  // waiting N frames), until
  // nothing more opens: the run that answered the last one. `order` gets the
  // texts met.
  RunResult AnswerEachBox(const fs::path& users,
                          const std::vector<std::pair<std::string, std::string>>& answers,
                          std::vector<std::string>* order, const std::vector<std::string>& environment = {},
                          const std::string& road = {}, size_t answered = 0, int roadEnd = kLoadAskedBy,
                          const std::function<void()>& prepare = {}) {
    // Every run starts from the user folder as it was given: `prepare` makes
    // it again, or a copy of it is put back.
    const fs::path start = users.string() + ".start";
    fs::remove_all(start);
    if (!prepare && fs::exists(users)) fs::copy(users, start, fs::copy_options::recursive);
    auto fromTheStart = [&](const std::string& presses, int closeFrame) {
      fs::remove_all(users);
      if (prepare)
        prepare();
      else if (fs::exists(start))
        fs::copy(start, users, fs::copy_options::recursive);
      return Run(users, presses, closeFrame, environment, road);
    };
    std::string presses;
    int nextFree = 0;
    RunResult r = fromTheStart(presses, roadEnd + kFramesAfterPress);
    for (size_t box = answered; box < answered + size_t(kMostBoxes); ++box) {
      const std::vector<Opened> opened = OpenedBoxes(r.log);
      if (opened.size() <= box) return r;
      const Opened& next = opened[box];
      std::optional<std::string> button;
      for (const auto& [text, answer] : answers)
        if (next.line.find(text) != std::string::npos) {
          button = answer;
          order->push_back(text);
          break;
        }
      if (!button) {
        ADD_FAILURE() << "no answer for " << next.line;
        return r;
      }
      int frame = std::max(next.frame + 1, nextFree);
      for (size_t from = 0; from < button->size();) {
        const size_t to = std::min(button->find(' ', from), button->size());
        const std::string word = button->substr(from, to - from);
        from = to + 1;
        // "+N": the next press N frames later (a panel that opens first).
        if (word[0] == '+') {
          frame += std::atoi(word.c_str() + 1);
          continue;
        }
        presses += Press(frame, word);
        nextFree = frame + scripted_roads::kPressHoldFrames + 1;
        frame = nextFree + 1;
      }
      r = fromTheStart(presses, frame + kFramesAfterPress);
    }
    ADD_FAILURE() << "more than " << kMostBoxes << " boxes:\n" << r.log;
    return r;
  }

  // A user folder with a sound save of the named player and a sound backup
  // of it: the named player's road from a fresh folder, the save copied to
  // the backup (as the next save would leave it).
  fs::path SavedUsers() {
    const fs::path users = dir_ / "saved";
    if (fs::exists(users)) return users;
    std::string script = scripted_roads::NamedPlayerRoad();
    scripted_roads::AppendWait(&script, scripted_roads::kModeMenuWait);
    scripted_roads::AppendCloseAfterWait(&script, kNamedCloseAfterModeMenu);
    std::ofstream(dir_ / "named.txt") << script;
    process_support::GameRun run =
        DebugRunOf(dir_ / "named.txt", dir_ / "named.log", users, kRunTimeoutSeconds);
    const RunResult r = process_support::RunGame(run);
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(SoundImage(ReadBytes(DataFile(users)))) << r.log;
    fs::copy_file(DataFile(users), BackupFile(users), fs::copy_options::overwrite_existing);
    return users;
  }

  static fs::path DataFile(const fs::path& users) { return process_support::SavedGameFile(users); }
  static fs::path BackupFile(const fs::path& users) {
    const fs::path data = DataFile(users);
    return data.empty() ? fs::path() : data.parent_path() / "data.bak";
  }

  // A copy of the saved folder to damage.
  fs::path CopyOfSaved(const std::string& name) {
    const fs::path from = SavedUsers();
    const fs::path to = dir_ / name;
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
    return to;
  }
};

// The script's answer to the next box the console shows for the player
// (a message box or the device selector's screen): `button` a few frames
// after it opens, so a button still held from the box before is let go
// first.
void AppendAnswer(std::string* script, const char* wait, const char* button) {
  scripted_roads::AppendWait(script, wait);
  *script += fmt::format("+3 0 {}\n+{} 0\n", button, 3 + scripted_roads::kPressHoldFrames);
}
constexpr char kBoxWait[] = "wait box";

// The whole match from the mode menu's taking presses to the mode menu the
// front end comes back to, closed once its save is done.
void AppendWholeMatch(std::string* script) {
  scripted_roads::AppendWait(script, scripted_roads::kModeMenuWait);
  scripted_roads::AppendPressedMatchToModeMenu(script);
  scripted_roads::AppendCloseAfterWait(script, scripted_roads::kWholeMatchCloseAfter);
}

// The hard drive's capacity hook for `free` bytes beside what the user
// folder's device holds now.
std::string CapacityLeaving(const fs::path& users, uint64_t free) {
  uint64_t used = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(users / "devices", ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) used += it->file_size();
  return std::string(zorn::xapi::kStorageBytesVariable) + "=" + std::to_string(used + free);
}

// A fresh user folder on a 64 KB hard drive (the console stand-in's
// capacity hook): a new saved game cannot fit. The player asks for one, is
// told there is no room, backs out of the device selector and goes on
// without saving; the new player's screens follow, the player is named and
// plays a match to its end, and nothing is written on the device.
TEST_F(SaveFaultsTest, ADeviceTooSmallForANewSaveGoesOnWithoutSavingAndAMatchPlays) {
  const fs::path users = dir_ / "small";
  std::string script;
  scripted_roads::AppendTitlePresses(&script);
  AppendAnswer(&script, kBoxWait, "A");  // no saved game: create one
  AppendAnswer(&script, kBoxWait, "A");  // no room
  AppendAnswer(&script, scripted_roads::kDeviceSelectorWait, "B");
  AppendAnswer(&script, kBoxWait, "A");  // go on without saving
  scripted_roads::AppendWait(&script, scripted_roads::kSetBWait);
  scripted_roads::AppendPressesAfterWait(&script, scripted_roads::kNamingPresses);
  AppendWholeMatch(&script);
  process_support::GameRun run = UserRunOf(script, users);
  run.flags = {"--log_level=debug"};
  run.environment = {std::string(zorn::xapi::kStorageBytesVariable) + "=65536"};
  const RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  ExpectInOrder(
      r.log, {Text(kNoSaveQuestion), Text(kNoRoomNotice), kSelectorOpened, LOGLINE_DEVICE_SELECTOR_CANCELLED,
              Text(kGoOnWithoutSaving), LOGLINE_SET_B_START, LOGLINE_PLAYER_RECORD_NAMED(0, Q1),
              LOGLINE_PLAYER_DATA_NOT_SAVED, kModeMenu, LOGLINE_RECORD_COUNTS_START(0), kModeMenu});
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(Text(kServicesOffText)), std::string::npos) << r.log;
  // No file of a save was written on the device.
  std::error_code ec;
  for (fs::recursive_directory_iterator it(users / "devices", ec), end; !ec && it != end; it.increment(ec))
    EXPECT_FALSE(it->is_regular_file()) << it->path();
}

// A saved game on a device with little room left: 52 KB, or 40 KB, beside
// the data file and its backup, for a save of some 34 KB. The save after a
// match fits (it needs room for its new file only): the match's result is
// kept and the save before it becomes the backup.
TEST_F(SaveFaultsTest, AMatchOnADeviceWithLittleRoomLeftIsSaved) {
  for (const uint64_t free : {52 * 1024, 40 * 1024}) {
    SCOPED_TRACE(fmt::format("{} bytes free", free));
    const fs::path users = CopyOfSaved("room");
    const std::string before = ReadBytes(DataFile(users));
    ASSERT_EQ(process_support::SavedRecordCounter(before, 0) + process_support::SavedRecordCounter(before, 1),
              0);
    std::string script;
    scripted_roads::AppendTitlePresses(&script);
    scripted_roads::AppendLoadedBoxPress(&script);
    AppendWholeMatch(&script);
    process_support::GameRun run = UserRunOf(script, users);
    run.flags = {"--log_level=debug"};
    run.environment = {CapacityLeaving(users, free)};
    const RunResult r = process_support::RunGame(run);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ExpectInOrder(r.log, {LOGLINE_SAVED_RECORD_IN_USE(0, Q1), LOGLINE_RECORD_COUNTS_START(0),
                          LOGLINE_REQUEST_HUB_TEXT_START(1, 30106), kModeMenu});
    EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find(LOGLINE_SAVE_NOT_STORED), std::string::npos) << r.log;
    const std::string saved = ReadBytes(DataFile(users));
    ASSERT_TRUE(SoundImage(saved));
    EXPECT_EQ(process_support::SavedRecordCounter(saved, 0) + process_support::SavedRecordCounter(saved, 1),
              1);
    EXPECT_EQ(ReadBytes(BackupFile(users)), before);
  }
}

// A save whose data file cannot be read beside a sound backup: a folder or
// a named pipe in its place, or a file whose read fails (the host's
// input/output error). The log names it where the player finds it (its
// host path) and the box says the save could not be loaded; the device
// selector asks again, the player takes the device, and the load reads the
// backup: the named player's game is loaded, the mode menu comes and a
// match is played. Its save takes the data file's place (a folder or a
// pipe in the way is moved aside, kept whole, and named), and the backup
// stays as it was.
TEST_F(SaveFaultsTest, AnUnreadableSaveBesideASoundBackupOffersTheBackupAndAMatchPlays) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;  // the data file's path
    const char* logged;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); },
       LOGLINE_SAVE_DATA_FILE "save:\\data" LOGLINE_SAVE_CANNOT_BE_OPENED},
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       LOGLINE_SAVE_DATA_FILE "save:\\data" LOGLINE_SAVE_CANNOT_BE_OPENED},
      // Reading a process's own memory at offset 0 fails with an input/output error.
      {"a read error", [](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); },
       LOGLINE_SAVE_UNREADABLE},
  };
  std::string script;
  scripted_roads::AppendTitlePresses(&script);
  AppendAnswer(&script, kBoxWait, "A");  // not loaded
  AppendAnswer(&script, scripted_roads::kDeviceSelectorWait, "A");
  AppendAnswer(&script, kBoxWait, "A");  // loaded
  AppendWholeMatch(&script);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path users = CopyOfSaved("unreadable");
    const fs::path data = DataFile(users);
    ASSERT_FALSE(data.empty());
    const std::string backup = ReadBytes(BackupFile(users));
    fs::remove(data);
    c.spoil(data);
    process_support::GameRun run = UserRunOf(script, users);
    run.flags = {"--log_level=debug"};
    const RunResult r = process_support::RunGame(run);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(CountOf(r.log, c.logged), 1u) << r.log;
    ExpectInOrder(r.log,
                  {c.logged, Text(kNotLoadedNotice), kSelectorOpened, LOGLINE_SAVE_BACKUP_READ(data.bak),
                   LOGLINE_SAVED_RECORD_IN_USE(0, Q1), Text(kLoadedNotice), kModeMenu});
    EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
    // A folder or a pipe is no file: it is named, then moved aside; a file
    // whose read fails is one, replaced by the save.
    const bool noFile = std::string(c.name) != "a read error";
    if (noFile)
      EXPECT_NE(r.log.find(data.string() + "\" is no file the game can read"), std::string::npos) << r.log;
    // The match's save is the data file now; the folder was kept beside.
    ExpectInOrder(r.log,
                  {LOGLINE_RECORD_COUNTS_START(0), LOGLINE_REQUEST_HUB_TEXT_START(1, 30106), kModeMenu});
    const std::string saved = ReadBytes(data);
    ASSERT_TRUE(SoundImage(saved)) << r.log;
    EXPECT_EQ(process_support::SavedRecordCounter(saved, 0) + process_support::SavedRecordCounter(saved, 1),
              1);
    EXPECT_EQ(CountOf(r.log, LOGLINE_SAVE_NO_FILE_MOVED_ASIDE), noFile ? 1u : 0u) << r.log;
    if (noFile) {
      std::error_code ec;
      EXPECT_TRUE(fs::exists(fs::symlink_status(data.parent_path() / "data.not-a-file", ec)));
      EXPECT_NE(r.log.find("\"" + (data.parent_path() / "data.not-a-file").string() + "\""),
                std::string::npos)
          << r.log;
    }
    EXPECT_EQ(ReadBytes(BackupFile(users)), backup);
  }
}

// A damaged data file beside a sound backup. Saying yes to a new save (the
// named player's road) writes a sound one and keeps the backup; saying no
// and taking the device again loads the backup in its place. Either way
// the road reaches the mode menu and the backup is never overwritten by
// the damaged file.
TEST_F(SaveFaultsTest, ADamagedSaveBesideASoundBackupKeepsTheBackupAndOffersIt) {
  // Yes: a new save is created; the run is closed before the name is saved
  // over it, so the backup is seen as the damaged file's write left it.
  {
    const fs::path users = CopyOfSaved("damaged_yes");
    const std::string backup = ReadBytes(BackupFile(users));
    const std::string zeroed(SaveImageLayout::kSize, '\0');
    std::ofstream(DataFile(users), std::ios::binary | std::ios::trunc) << zeroed;
    std::vector<std::string> order;
    const RunResult r =
        AnswerEachBox(users, {{Text(kDamagedQuestion), "A"}, {Text(kCreatedNotice), "A"}}, &order);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(order, (std::vector<std::string>{Text(kDamagedQuestion), Text(kCreatedNotice)}));
    EXPECT_EQ(ReadBytes(BackupFile(users)), backup);
    EXPECT_TRUE(SoundImage(ReadBytes(DataFile(users))));
  }
  // Yes on the named player's road: the player is named and saved again,
  // and the road reaches the mode menu; both files are sound saves.
  {
    const fs::path users = CopyOfSaved("damaged_named");
    std::string damaged = ReadBytes(DataFile(users));
    damaged[SaveImageLayout::kSize / 2] ^= 0x5a;
    std::ofstream(DataFile(users), std::ios::binary | std::ios::trunc) << damaged;
    std::string script = scripted_roads::NamedPlayerRoad();
    scripted_roads::AppendWait(&script, scripted_roads::kModeMenuWait);
    scripted_roads::AppendCloseAfterWait(&script, kNamedCloseAfterModeMenu);
    std::ofstream(dir_ / "named_again.txt") << script;
    process_support::GameRun run =
        DebugRunOf(dir_ / "named_again.txt", dir_ / "named_again.log", users, kRunTimeoutSeconds);
    const RunResult r = process_support::RunGame(run);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ExpectInOrder(r.log, {Text(kDamagedQuestion), LOGLINE_PLAYER_RECORD_NAMED(0, Q1), kModeMenu});
    EXPECT_TRUE(SoundImage(ReadBytes(DataFile(users)))) << r.log;
    EXPECT_TRUE(SoundImage(ReadBytes(BackupFile(users)))) << r.log;
  }
  // No: the selector asks for the device, the player takes it, and the load
  // reads the backup: the named player's saved game is loaded and the mode
  // menu reached. Nothing is written.
  {
    const fs::path users = CopyOfSaved("damaged_no");
    const std::string backup = ReadBytes(BackupFile(users));
    const std::string zeroed(SaveImageLayout::kSize, '\0');
    std::ofstream(DataFile(users), std::ios::binary | std::ios::trunc) << zeroed;
    std::vector<std::string> order;
    const RunResult r = AnswerEachBox(
        users, {{Text(kDamagedQuestion), "B"}, {kSelector, "A"}, {Text(kLoadedNotice), "A"}}, &order);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(order, (std::vector<std::string>{Text(kDamagedQuestion), kSelector, Text(kLoadedNotice)}));
    EXPECT_EQ(CountOf(r.log, LOGLINE_SAVE_BACKUP_READ(data.bak)), 1u) << r.log;
    ExpectInOrder(r.log, {LOGLINE_SAVED_RECORD_IN_USE(0, Q1), kModeMenu});
    EXPECT_EQ(ReadBytes(BackupFile(users)), backup);
    EXPECT_EQ(ReadBytes(DataFile(users)), zeroed);
  }
}

// A save in the menus that runs out of room as it writes (the disk filled
// since the check; the console stand-in's failure hook gives the name's
// save a full device): the game says there is no room (the free-space
// message, not a device that cannot be used), the device selector
// asks again and the player backs out, then answers the game's own "go on
// without saving?" with yes and reaches the mode menu; the save before it
// is kept.
TEST_F(SaveFaultsTest, ASaveInTheMenusThatRunsOutOfRoomEndsAtGoingOnWithoutSaving) {
  const fs::path users = dir_ / "filled";
  // The second write of the run (the first is the new saved game's).
  const std::vector<std::string> filling = {"ZORN_TEST_INJECT_ERRORS=WriteFile:112:1:1"};
  std::vector<std::string> order;
  const RunResult r = AnswerEachBox(users, {{kSelector, "B"}, {"30107", kAfterThePanelOpens + " LEFT A"}},
                                    &order, filling, scripted_roads::NamedPlayerRoad(), 2,
                                    scripted_roads::NamingPressFrame(13) + kNamingSaveAskedWithin);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(order, (std::vector<std::string>{kSelector, "30107"}));
  // The write's own error is the one named.
  ExpectInOrder(r.log, {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_SAVE_NOT_STORED_BY(write) ", error 112)",
                        LOGLINE_REQUEST_HUB_TEXT_START(1, 30104), LOGLINE_DEVICE_SELECTOR_CANCELLED,
                        LOGLINE_PLAYER_DATA_NOT_SAVED, kModeMenu});
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  // The new saved game of the run's start is still there, sound.
  EXPECT_TRUE(SoundImage(ReadBytes(DataFile(users)))) << r.log;
}

}  // namespace
