// The sample's downloadable content through the program: the start-up's
// content scan finds the packages of the game data's downloads and reads
// them, names a damaged one and goes on without it, and the save the first
// start creates carries the installed content's key stamp. A saved
// game that needs content no longer installed is refused by the load's
// consistency check, the player is asked whether to repair it, and the file
// stays as it was while nobody answers.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/records/record_layouts.h"
#include "flow/manager/save_image.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/fixtures/system_service_writer.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"
#include "ui/services/service_data.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using process_support::CountOf;
using process_support::RunResult;

// A run of the scripted road to the start-up's load ends well within this.
constexpr int kRunTimeoutSeconds = 300;
// Frames a run goes on after the last press it is given.
constexpr int kFramesAfterPress = 300;
// A frame by which the start-up's load has asked its question.
constexpr int kLoadAskedBy = scripted_roads::kTitlePressLast + 500;
// The question the start-up's load asks of a save refused by the
// consistency check.
constexpr uint32_t kInconsistentQuestion = 30529;

// The damaged package a test adds to the sample's downloads, and the key
// its catalog would have had.
constexpr const char* kDamagedPackage = "DAMAGED_PACK";
constexpr uint8_t kDamagedOrderKey = 3;

Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& p, const Bytes& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The key stamp (mask, level) of a save image's statics.
std::pair<uint32_t, uint32_t> StampOf(const Bytes& image) {
  const uint8_t* words = image.data() + SaveImageLayout::kSection2 + RecordStaticsLayout::kServiceWords;
  return {LoadBE32(words + 4 * kKeyStampMaskWord), LoadBE32(words + 4 * kKeyStampLevelWord)};
}

class ContentPackageTest : public process_support::GameRunFixture {
 protected:
  ContentPackageTest() : GameRunFixture("content_package") {}

  RunResult Run(const fs::path& users, const std::string& presses, int closeFrame) {
    std::string script;
    scripted_roads::AppendTitlePresses(&script);
    script += presses;
    scripted_roads::AppendClose(&script, closeFrame);
    const fs::path scriptFile = dir_ / "script.txt";
    const fs::path log = dir_ / "game.log";
    std::ofstream(scriptFile) << script;
    fs::remove(log);
    process_support::GameRun run = RunOf(scriptFile, log, kRunTimeoutSeconds);
    run.userData = users;
    // The content is listed for a player signed in online: user 0 has an
    // online identity.
    run.flags = {"--log_level=debug", "--online_xuid=0x0009000000000101", "--online_name=Alice"};
    return process_support::RunGame(run);
  }

  // The saved game's file in a user folder; empty when there is none.
  static fs::path SaveFile(const fs::path& users) {
    std::error_code ec;
    if (!fs::is_directory(users)) return {};
    for (fs::recursive_directory_iterator it(users, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().filename() == "data" && it->path().parent_path().extension() == ".sav" &&
          it->is_regular_file())
        return it->path();
    }
    return {};
  }

  // A first start on a fresh user folder: the start-up's boxes create the
  // save. The scan's packages hold the boxes back by some frames, so A is
  // pressed through a window.
  RunResult FirstStart(const fs::path& users) {
    std::string boxes;
    scripted_roads::AppendBoxPressWindow(&boxes);
    return Run(users, boxes, scripted_roads::kBoxWindowLast + kFramesAfterPress);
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
  const size_t scans = CountOf(first.log, "content enumeration: 3 packages listed");
  EXPECT_GE(scans, 1u) << first.log;
  for (const char* name :
       {sample_data::kSampleContentPackage, sample_data::kSampleExtraContentPackage, kDamagedPackage})
    EXPECT_EQ(CountOf(first.log, fmt::format("content package \"{}\" (", name)), scans) << name << "\n"
                                                                                        << first.log;
  process_support::ExpectInOrder(
      first.log, {fmt::format("content package \"{}\" (", sample_data::kSampleExtraContentPackage),
                  fmt::format("catalog of order key {}, level {}", sample_data::kSampleExtraContentOrderKey,
                              sample_data::kSampleContentLevel)});
  process_support::ExpectInOrder(
      first.log, {fmt::format("content package \"{}\" (", sample_data::kSampleContentPackage),
                  fmt::format("catalog of order key {}, level {}", sample_data::kSampleContentOrderKey,
                              sample_data::kSampleContentLevel)});
  process_support::ExpectInOrder(first.log, {fmt::format("content package \"{}\" (", kDamagedPackage),
                                             "its catalog is missing or damaged; the package is skipped"});
  // Those warnings are the run's only ones.
  EXPECT_EQ(CountOf(first.log, "[warning]"), scans) << first.log;
  const fs::path save = SaveFile(users);
  ASSERT_FALSE(save.empty()) << first.log;
  const Bytes image = ReadBytes(save);
  ASSERT_EQ(image.size(), SaveImageLayout::kSize);
  // The save names both packages' keys and their level, not the damaged
  // package's key.
  const uint32_t keys =
      (1u << sample_data::kSampleContentOrderKey) | (1u << sample_data::kSampleExtraContentOrderKey);
  EXPECT_EQ(StampOf(image), std::make_pair(keys, uint32_t(sample_data::kSampleContentLevel)));

  // The next start finds the packages again and loads the save.
  const RunResult next = Run(users, "", kLoadAskedBy + kFramesAfterPress);
  EXPECT_EQ(next.exitCode, 0) << next.log;
  EXPECT_EQ(next.log.find("saved data refused"), std::string::npos) << next.log;
  EXPECT_EQ(ReadBytes(save), image);
}

// The save of a first start, loaded with the sound package gone, or with a
// stamp that names a package never installed: refused, the player asked
// whether to repair it, and while nobody answers the file is kept.
TEST_F(ContentPackageTest, ASaveNeedingContentThatIsNotInstalledIsRefusedAndKept) {
  const fs::path fresh = dir_ / "fresh";
  const RunResult first = FirstStart(fresh);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  const fs::path freshSave = SaveFile(fresh);
  ASSERT_FALSE(freshSave.empty()) << first.log;
  const Bytes sound = ReadBytes(freshSave);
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
    const fs::path users = dir_ / "users";
    fs::remove_all(users);
    fs::copy(fresh, users, fs::copy_options::recursive);
    const fs::path save = SaveFile(users);
    ASSERT_FALSE(save.empty());
    Bytes stored = sound;
    if (c.extraKey != 0) {
      uint8_t* words = stored.data() + SaveImageLayout::kSection2 + RecordStaticsLayout::kServiceWords;
      StoreBE32(words + 4 * kKeyStampMaskWord, LoadBE32(words + 4 * kKeyStampMaskWord) | (1u << c.extraKey));
      StoreBE32(stored.data() + SaveImageLayout::kChecksum, SaveImageChecksum(stored.data(), stored.size()));
      ASSERT_EQ(CheckSaveImage(stored.data(), stored.size()),
                kSaveImageApplied);  // sound but for its content
    }
    WriteBytes(save, stored);
    const fs::path moved = dir_ / "moved_package";
    if (c.removePackage) fs::rename(Package(sample_data::kSampleContentPackage), moved);

    const RunResult run = Run(users, "", kLoadAskedBy + kFramesAfterPress);
    if (c.removePackage) fs::rename(moved, Package(sample_data::kSampleContentPackage));
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(
        CountOf(run.log, "saved data refused: their content key stamp names content that is not installed"),
        1u)
        << run.log;
    EXPECT_NE(run.log.find(asked), std::string::npos) << run.log;
    // Nothing stored is lost: the file is as it was.
    EXPECT_EQ(ReadBytes(save), stored);
  }
}

}  // namespace
