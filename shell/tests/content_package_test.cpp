// The sample's downloadable content through the program: the start-up's
// content scan finds the packages of the game data's downloads and reads
// them, names a damaged one and goes on without it, and the save the first
// start creates carries the installed content's key stamp. A saved
// game that needs content no longer installed is refused by the load's
// consistency check, the player is asked whether to repair it, and the file
// stays as it was while nobody answers. A package whose download finishes
// while the game runs is found by the next scan: its content pack is
// loaded behind the loading indicator and the save is stamped with it; it
// stays installed for the next start. A damaged or missing content pack is
// named and loads nothing, and the saved game is kept.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/log_lines.h"
#include "engine/records/record_layouts.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/save_image.h"
#include "screens/service_request.h"
#include "screens/services/service_data.h"
#include "screens/set_b/set_b_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/save_test_support.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/saved_levels.h"
#include "shell/tests/scripted_roads.h"
#include "tools/fixtures/system_service_writer.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"

namespace {

using namespace save_test;

// Frames a run goes on after the last press it is given.
constexpr int kFramesAfterPress = 300;
// The question the start-up's load asks of a save refused by the
// consistency check.
constexpr uint32_t kInconsistentQuestion = 30529;

// The damaged package a test adds to the sample's downloads, and the key
// its catalog would have had.
constexpr const char* kDamagedPackage = "DAMAGED_PACK";
constexpr uint8_t kDamagedOrderKey = 3;

// The key stamp (mask, level) of a save image's statics.
std::pair<uint32_t, uint32_t> StampOf(const Bytes& image) {
  const uint8_t* words = image.data() + SaveImageLayout::kStatics + RecordStaticsLayout::kServiceWords;
  return {LoadBE32(words + 4 * kKeyStampMaskWord), LoadBE32(words + 4 * kKeyStampLevelWord)};
}

class ContentPackageTest : public SaveRunFixture {
 protected:
  ContentPackageTest() : SaveRunFixture("content_package") {}

  RunResult Run(const fs::path& users, const std::string& presses, int closeFrame, int arrivalScan = 0) {
    std::string script;
    scripted_roads::AppendTitlePresses(&script, scripted_roads::kOnlineTitlePressAfter);
    script += presses;
    scripted_roads::AppendClose(&script, closeFrame);
    return RunScriptOf(users, script, arrivalScan);
  }

  // `arrivalScan` above 0: the content enumeration at which the arriving
  // packages finish downloading.
  RunResult RunScriptOf(const fs::path& users, const std::string& script, int arrivalScan) {
    process_support::GameRun run = UserRunOf(script, users);
    // The content is listed for a player signed in online: user 0 has an
    // online identity.
    run.flags = {"--log_level=debug", "--online_xuid=0x0009000000000101", "--online_name=Alice"};
    if (arrivalScan > 0) run.flags.push_back(fmt::format("--content_arrival_scan={}", arrivalScan));
    return process_support::RunGame(run);
  }

  // A first start on a fresh user folder: the start-up's boxes create the
  // save. The scan's packages hold the boxes back by some frames: A answers
  // each box as it opens.
  RunResult FirstStart(const fs::path& users) {
    std::string script;
    scripted_roads::AppendTitlePresses(&script, scripted_roads::kOnlineTitlePressAfter);
    scripted_roads::AppendFirstStartBoxPresses(&script);
    scripted_roads::AppendCloseAfterWait(&script, kFramesAfterPress);
    return RunScriptOf(users, script, 0);
  }

  // A first start on `users`; its save's bytes (none when it made no save).
  Bytes FirstStartSave(const fs::path& users) {
    const RunResult first = FirstStart(users);
    EXPECT_EQ(first.exitCode, 0) << first.log;
    const fs::path save = SaveFileIn(users);
    EXPECT_FALSE(save.empty()) << first.log;
    return save.empty() ? Bytes{} : ReadFileBytes(save);
  }

  // A package beside the sample's whose catalog is not one ('DLCC' wrong).
  void AddDamagedPackage() {
    fixtures::CatalogSpec damaged;
    damaged.magic = 0x21444142;
    damaged.orderKey = kDamagedOrderKey;
    fixtures::WritePackageFolder(SampleData() / sample_data::kSampleDownloadsFolder, kContentTypePackage,
                                 kDamagedPackage,
                                 {{kContentCatalogFileName, fixtures::WriteContentCatalog(damaged)}});
  }

  fs::path Package(const char* name) const {
    return SampleData() / sample_data::kSampleDownloadsFolder / fmt::format("{:08X}", kContentTypePackage) /
           name;
  }

  fs::path ArrivingPackage() const {
    return SampleData() / sample_data::kSampleArrivalsFolder / fmt::format("{:08X}", kContentTypePackage) /
           sample_data::kSampleArrivingPackage;
  }

  // The arriving package once installed on the user's default device.
  static fs::path InstalledArrival(const fs::path& users) {
    return users / "devices" / "dev1" / fmt::format("{:08X}", kContentTypePackage) /
           sample_data::kSampleArrivingPackage;
  }
};

TEST_F(ContentPackageTest, TheScanReadsThePackagesSkipsADamagedOneAndTheSaveIsStamped) {
  ASSERT_TRUE(fs::is_directory(Package(sample_data::kSampleContentPackage)));
  ASSERT_TRUE(fs::is_directory(Package(sample_data::kSampleExtraContentPackage)));
  AddDamagedPackage();
  const fs::path users = dir_ / "users";
  const RunResult first = FirstStart(users);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  // Each scan of the run (the start-up's and the rescans after it) names
  // every package once.
  const size_t scans = CountOf(first.log, LOGLINE_CONTENT_LISTED(3));
  EXPECT_GE(scans, 1u) << first.log;
  for (const char* name :
       {sample_data::kSampleContentPackage, sample_data::kSampleExtraContentPackage, kDamagedPackage})
    EXPECT_EQ(CountOf(first.log, fmt::format(LOGLINE_CONTENT_PACKAGE({}), name)), scans) << name << "\n"
                                                                                         << first.log;
  process_support::ExpectInOrder(
      first.log, {fmt::format(LOGLINE_CONTENT_PACKAGE({}), sample_data::kSampleExtraContentPackage),
                  fmt::format(LOGLINE_CONTENT_CATALOG({}, {}), sample_data::kSampleExtraContentOrderKey,
                              sample_data::kSampleContentLevel)});
  process_support::ExpectInOrder(
      first.log, {fmt::format(LOGLINE_CONTENT_PACKAGE({}), sample_data::kSampleContentPackage),
                  fmt::format(LOGLINE_CONTENT_CATALOG({}, {}), sample_data::kSampleContentOrderKey,
                              sample_data::kSampleContentLevel)});
  process_support::ExpectInOrder(first.log, {fmt::format(LOGLINE_CONTENT_PACKAGE({}), kDamagedPackage),
                                             LOGLINE_CONTENT_CATALOG_SKIPPED});
  // The damaged package is warned of once, at the first scan (the later
  // ones note it at debug level): the run's only warning.
  EXPECT_EQ(CountOf(first.log, LOGLINE_LOG_WARNING), 1u) << first.log;
  EXPECT_EQ(CountOf(first.log, LOGLINE_CONTENT_CATALOG_SKIPPED), scans) << first.log;
  const fs::path save = SaveFileIn(users);
  ASSERT_FALSE(save.empty()) << first.log;
  const Bytes image = ReadFileBytes(save);
  ASSERT_EQ(image.size(), SaveImageLayout::kSize);
  // The save names both packages' keys and their level, not the damaged
  // package's key.
  const uint32_t keys =
      (1u << sample_data::kSampleContentOrderKey) | (1u << sample_data::kSampleExtraContentOrderKey);
  EXPECT_EQ(StampOf(image), std::make_pair(keys, uint32_t(sample_data::kSampleContentLevel)));

  // The next start finds the packages again and loads the save.
  const RunResult next = Run(users, "", kLoadAskedBy + kFramesAfterPress);
  EXPECT_EQ(next.exitCode, 0) << next.log;
  EXPECT_EQ(next.log.find(LOGLINE_SAVE_REFUSED), std::string::npos) << next.log;
  EXPECT_EQ(ReadFileBytes(save), image);
}

// The save of a first start, loaded with the sound package gone, or with a
// stamp that names a package never installed: refused, the player asked
// whether to repair it, and while nobody answers the file is kept.
TEST_F(ContentPackageTest, ASaveNeedingContentThatIsNotInstalledIsRefusedAndKept) {
  const fs::path fresh = dir_ / "fresh";
  const Bytes sound = FirstStartSave(fresh);
  ASSERT_FALSE(sound.empty());
  ASSERT_EQ(CheckSaveImage(sound.data(), sound.size()), kSaveImageApplied);
  const std::string asked = fmt::format("\"{}\"", sample_data::SampleTextOf(kInconsistentQuestion));
  ASSERT_NE(asked, "\"\"");

  struct Case {
    const char* name;
    bool removePackage;
    uint32_t extraKey;  // 0: the stamp as saved
  };
  const Case cases[] = {{"a key never installed", false, 5}, {"the package removed", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path users = UsersCopiedFrom(fresh);
    const fs::path save = SaveFileIn(users);
    ASSERT_FALSE(save.empty());
    Bytes stored = sound;
    if (c.extraKey != 0) {
      uint8_t* words = stored.data() + SaveImageLayout::kStatics + RecordStaticsLayout::kServiceWords;
      StoreBE32(words + 4 * kKeyStampMaskWord, LoadBE32(words + 4 * kKeyStampMaskWord) | (1u << c.extraKey));
      StoreBE32(stored.data() + SaveImageLayout::kChecksum, SaveImageChecksum(stored.data(), stored.size()));
      ASSERT_EQ(CheckSaveImage(stored.data(), stored.size()),
                kSaveImageApplied);  // sound but for its content
    }
    WriteFileBytes(save, stored);
    const fs::path moved = dir_ / "moved_package";
    if (c.removePackage) fs::rename(Package(sample_data::kSampleContentPackage), moved);

    const RunResult run = Run(users, "", kLoadAskedBy + kFramesAfterPress);
    if (c.removePackage) fs::rename(moved, Package(sample_data::kSampleContentPackage));
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(CountOf(run.log, LOGLINE_SAVE_REFUSED_CONTENT), 1u) << run.log;
    EXPECT_NE(run.log.find(asked), std::string::npos) << run.log;
    // Nothing stored is lost: the file is as it was.
    EXPECT_EQ(ReadFileBytes(save), stored);
  }
}

// The road of a download that finishes during the start-up: the rescans
// after it read the package, register its pack's files and show the loading
// indicator (the display slots rebuilt as it goes) and take the records'
// snapshot; the save the first start creates names the package's key and
// level. The next start, with no download, finds the package on the device,
// loads its pack before the save and loads the save as it is.
TEST_F(ContentPackageTest, APackageArrivingDuringTheRunIsLoadedAndStaysForTheNextStart) {
  const fs::path users = dir_ / "users";
  const RunResult first =
      RunScriptOf(users, scripted_roads::ContentArrivalRoad(), scripted_roads::kContentArrivalScan);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  const std::string arrived =
      fmt::format(LOGLINE_CONTENT_DOWNLOAD_FINISHED({}), sample_data::kSampleArrivingPackage);
  EXPECT_EQ(CountOf(first.log, arrived), 1u) << first.log;
  std::vector<std::string> order = {
      LOGLINE_CONTENT_LISTED(2), arrived, LOGLINE_CONTENT_LISTED(3),
      fmt::format(LOGLINE_CONTENT_PACKAGE({}), sample_data::kSampleArrivingPackage),
      fmt::format(LOGLINE_CONTENT_CATALOG({}, {}), sample_data::kSampleArrivingOrderKey,
                  sample_data::kSampleArrivingLevel)};
  for (const char* file : sample_data::kSampleArrivingFiles)
    order.push_back(fmt::format(":\\{} registered", file));
  // A rescan after that releases the pack's files before it reads the
  // pack again; the start-up's load asks its question after the scans.
  for (const char* line :
       {"content2.pak: 2 files registered", LOGLINE_DISPLAY_SLOTS_REBUILT_START, LOGLINE_RECORD_SNAPSHOT,
        LOGLINE_CONTENT_PACK_FILES, LOGLINE_CONTENT_UNREGISTERED, "content2.pak: 2 files registered",
        "THERE IS NO SAVED GAME. CREATE ONE?", "A NEW SAVED GAME WAS CREATED."})
    order.emplace_back(line);
  process_support::ExpectInOrder(first.log, order);
  EXPECT_EQ(first.log.find(LOGLINE_CONTENT_PACK_NONE_LOADED), std::string::npos) << first.log;
  EXPECT_TRUE(fs::is_regular_file(InstalledArrival(users) / kSecondContentPackFileName));
  const fs::path save = SaveFileIn(users);
  ASSERT_FALSE(save.empty()) << first.log;
  const Bytes image = ReadFileBytes(save);
  ASSERT_EQ(image.size(), SaveImageLayout::kSize);
  const uint32_t keys = (1u << sample_data::kSampleContentOrderKey) |
                        (1u << sample_data::kSampleExtraContentOrderKey) |
                        (1u << sample_data::kSampleArrivingOrderKey);
  EXPECT_EQ(StampOf(image), std::make_pair(keys, uint32_t(sample_data::kSampleArrivingLevel)));

  const RunResult next = Run(users, "", kLoadAskedBy + kFramesAfterPress);
  EXPECT_EQ(next.exitCode, 0) << next.log;
  EXPECT_EQ(next.log.find(LOGLINE_CONTENT_DOWNLOAD), std::string::npos) << next.log;
  process_support::ExpectInOrder(next.log, {LOGLINE_CONTENT_LISTED(3), "content2.pak: 2 files registered",
                                            LOGLINE_DISPLAY_SLOTS_REBUILT_START});
  EXPECT_EQ(next.log.find(LOGLINE_SAVE_REFUSED), std::string::npos) << next.log;
  EXPECT_EQ(ReadFileBytes(save), image);
}

// Downloaded content unlocking an item: once the arriving package's
// download has finished, the trunks' shop offers the first locked item
// (its catalog makes it available) to a new player who has nothing it
// needs, and it is bought; the second, which the catalog only lists, still
// opens its requirements dialog. The save owns the first, with no unlock
// flags of its own (the content is what unlocks it), and not the second.
TEST_F(ContentPackageTest, ADownloadedPackageUnlocksAnItemThatTheShopThenSells) {
  namespace sbd = set_b_data;
  const std::vector<road_writer::Road> roads = road_writer::AllRoads();
  const auto road = std::find_if(roads.begin(), roads.end(),
                                 [](const road_writer::Road& r) { return r.name == "content_shop"; });
  ASSERT_NE(road, roads.end());
  const fs::path users = dir_ / "users";
  const RunResult run = RunScriptOf(users, road->script, scripted_roads::kContentArrivalScan);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.log.find(LOGLINE_LOG_ERROR), std::string::npos) << run.log;
  const std::string first = sample_data::SampleTextOf(sample_data::kSampleLockedItemNameTexts);
  const std::string requirements = sample_data::SampleTextOf(uint32_t(sbd::kRequirementsText));
  process_support::ExpectInOrder(
      run.log, {fmt::format(LOGLINE_CONTENT_DOWNLOAD_FINISHED({}), sample_data::kSampleArrivingPackage),
                fmt::format(LOGLINE_CONTENT_CATALOG({}, {}), sample_data::kSampleArrivingOrderKey,
                            sample_data::kSampleArrivingLevel),
                LOGLINE_SET_B_PANEL(3) " ", fmt::format("text {} \"BUY {}?", sbd::kBuyText, first),
                fmt::format(LOGLINE_SOUND_CUE_START({}), sbd::kTradeCue),
                fmt::format(LOGLINE_REQUEST_HUB_SAYS_START({}, {}) "{}", kServiceSpecialPanel,
                            sbd::kRequirementsText, requirements.substr(0, requirements.find('\n'))),
                LOGLINE_PLAYER_DATA_SAVED});

  const std::string image = process_support::SavedGameImage(users);
  ASSERT_FALSE(image.empty()) << run.log;
  const int32_t trunks = sample_data::kSampleLockedSlot;
  EXPECT_EQ(process_support::SavedItemCopies(image, trunks, sample_data::kSampleArrivingOfferedItem).size(),
            1u);
  EXPECT_TRUE(
      process_support::SavedItemCopies(image, trunks, sample_data::kSampleArrivingListedItem).empty());
  for (int32_t n = 0; n < sample_data::kSampleLockedItems; ++n)
    EXPECT_EQ(process_support::SavedItemFlags(image, trunks, sample_data::kSampleCatalogueItemsPerCell + n),
              0)
        << n;
  // Not by progress: the first item's level is still above the player's.
  EXPECT_LT(process_support::SavedLevel(image, 2), int32_t(sample_data::kSampleLockedLevel));
}

// A saved game, then a package arriving whose content pack is damaged or
// missing: the pack is named, none of its files is loaded (no loading
// indicator then), the rest of the content is read, the save loads and its
// file stays as it was.
TEST_F(ContentPackageTest, AnArrivingPackageWithABadPackLoadsNothingAndTheSaveIsKept) {
  const fs::path fresh = dir_ / "fresh";
  const Bytes stored = FirstStartSave(fresh);
  ASSERT_FALSE(stored.empty());

  // A pack whose first record claims more words than the pack holds.
  fixtures::PackRecordSpec record;
  record.units = {1, 2};
  Bytes runsPast = fixtures::WritePackRecord(record);
  runsPast[4] = 0x7F;
  struct Case {
    const char* name;
    bool remove;
    Bytes pack;
    const char* named;
  };
  const Case cases[] = {{"a record runs past the end", false, runsPast, "content2.pak is damaged"},
                        {"the pack is missing", true, {}, "content2.pak is missing"}};
  const fs::path pack = ArrivingPackage() / kSecondContentPackFileName;
  const Bytes sound = ReadFileBytes(pack);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path users = UsersCopiedFrom(fresh);
    if (c.remove)
      fs::remove(pack);
    else
      WriteFileBytes(pack, c.pack);
    const RunResult run = Run(users, "", kLoadAskedBy + kFramesAfterPress, 1);
    WriteFileBytes(pack, sound);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    process_support::ExpectInOrder(
        run.log, {fmt::format(LOGLINE_CONTENT_PACKAGE({}), sample_data::kSampleArrivingPackage),
                  fmt::format("{}; none of its files is loaded", c.named)});
    EXPECT_EQ(run.log.find(LOGLINE_CONTENT_FILES_REGISTERED), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find(LOGLINE_DISPLAY_SLOTS_REBUILT), std::string::npos) << run.log;
    // Every scan reads all three catalogs and names the pack once.
    const size_t scans = CountOf(run.log, LOGLINE_CONTENT_LISTED(3));
    EXPECT_GE(scans, 1u) << run.log;
    EXPECT_EQ(CountOf(run.log, LOGLINE_CONTENT_CATALOG_KEY), 3 * scans) << run.log;
    EXPECT_EQ(CountOf(run.log, LOGLINE_CONTENT_PACK_NONE_LOADED), scans) << run.log;
    EXPECT_EQ(run.log.find(LOGLINE_SAVE_REFUSED), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find(LOGLINE_LOG_ERROR), std::string::npos) << run.log;
    EXPECT_EQ(ReadFileBytes(SaveFileIn(users)), stored);
  }
}

}  // namespace
