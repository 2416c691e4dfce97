#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/directory_index_loading.h"
#include "engine/files/file_system.h"
#include "engine/records/id_queries.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/tests/records_test_heaps.h"
#include "match/match_data.h"
#include "match/match_records.h"
#include "runtime/xapi/xapi_types.h"
#include "tools/fixtures/disc_writer.h"

namespace fs = std::filesystem;

namespace {

// The name the id-name format gives (high, low).
std::string NameOf(uint32_t high, uint32_t low) {
  char b[64];
  std::snprintf(b, sizeof b, match_data::kIdFileNameFormat, high, low);
  return b;
}

// A game disc whose record directory holds the data files of the given
// variant codes; the file layer's index is loaded from it.
class VariantFilesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { records_test::EnsureHeaps(); }
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("gorvane_variants_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    zorn::HostRoots roots;
    roots.gameData = root_;
    roots.userData = root_ / "user";
    zorn::xapi::SetRoots(roots);
    CreatePlayerRecordStore();
  }
  void TearDown() override {
    if (loaded_) FileSystemShutdown();
    DestroyPlayerRecordStore();
    fs::remove_all(root_);
  }
  void Files(const std::vector<uint32_t>& codes) {
    if (loaded_) FileSystemShutdown();
    fs::remove_all(root_);
    fixtures::DiscDirectorySpec other{"MISC", 0, false, 1, {{"README", 0, {1, 2, 3}}}};
    std::string dir = NameOf(0, 0).substr(0, NameOf(0, 0).find('/'));
    fixtures::DiscDirectorySpec records{dir, 0, false, 1, {}};
    for (uint32_t code : codes) {
      std::string name = NameOf(code / 100, code % 100);
      records.files.push_back({name.substr(name.find('/') + 1), 0, std::vector<uint8_t>(300, 7)});
    }
    std::vector<fixtures::DiscDirectorySpec> dirs{other};
    if (!records.files.empty()) dirs.push_back(records);
    fixtures::WriteDisc(root_, fixtures::BuildDisc({{"data0.arc", dirs}}), "", "index.lst");
    FileSystemInit(nullptr, nullptr);
    DirectoryIndexLoadAtBoot(GetDirectoryIndex(), false);
    loaded_ = true;
  }
  static void SetAlternate(int32_t id, uint8_t alternate) {
    GetRecordById(id)[IdRecordLayout::kAlternateId] = alternate;
  }
  static std::string Built(uint32_t code) {
    char b[64] = {};
    BuildIdFileName(nullptr, b, sizeof b, code);
    return b;
  }

  fs::path root_;
  bool loaded_ = false;
};

TEST_F(VariantFilesTest, FixtureFilesAreFound) {
  Files({12036});
  EXPECT_NE(LookupFileByName(NameOf(120, 36).c_str(), nullptr), 0);
  EXPECT_EQ(LookupFileByName(NameOf(120, 35).c_str(), nullptr), 0);
}

TEST_F(VariantFilesTest, PlayerIdsNeedNoFiles) {
  EXPECT_EQ(ResolveVariantCode(3, 2, 1), 320u);
  Files({322, 326});
  EXPECT_EQ(ResolveVariantCode(3, 2, 1), 320u);
  EXPECT_EQ(ResolveVariantCode(3, 2, 0), 320u);
}

TEST_F(VariantFilesTest, ResolveTriesTheFinalDigitsThenFallsBack) {
  struct Case {
    std::vector<uint32_t> files;
    int32_t flag;
    uint32_t expected;
  };
  const Case cases[] = {
      {{12036, 12035, 12030}, 0, 12036}, {{12035, 12030}, 0, 12035}, {{12030, 12006}, 0, 12030},
      {{12006, 12005}, 0, 12006},        {{12005}, 0, 12005},        {{}, 0, 12000},
      {{12032, 12030}, 1, 12032},        {{12036, 12030}, 1, 12030}, {{12002, 12036}, 1, 12002},
      {{12035, 12006}, 1, 12000},
  };
  for (const Case& c : cases) {
    Files(c.files);
    EXPECT_EQ(ResolveVariantCode(120, 3, c.flag), c.expected) << c.files.size() << " files, flag " << c.flag;
  }
}

TEST_F(VariantFilesTest, VariantZeroIsItsOwnLastResort) {
  Files({});
  EXPECT_EQ(ResolveVariantCode(120, 0, 0), 12000u);
  EXPECT_EQ(ResolveVariantCode(120, 0, 1), 12000u);
}

TEST_F(VariantFilesTest, NameIsHundredsAndRemainder) {
  EXPECT_EQ(Built(1234), NameOf(12, 34));
  EXPECT_EQ(Built(22534), NameOf(225, 34));
  char tiny[4] = {'x', 'x', 'x', 'x'};
  BuildIdFileName(nullptr, tiny, 0, 1234);
  EXPECT_EQ(tiny[0], 'x');
}

TEST_F(VariantFilesTest, AlternateIsTakenWhenItsFileExists) {
  SetAlternate(120, 130);
  Files({12034});
  EXPECT_EQ(Built(12034), NameOf(120, 34));
  Files({12034, 13034});
  EXPECT_EQ(Built(12034), NameOf(130, 34));
  Files({13034});
  EXPECT_EQ(Built(12034), NameOf(130, 34));
}

TEST_F(VariantFilesTest, PlayerAlternateNeedsAnActiveRecord) {
  SetAlternate(120, 3);
  Files({});
  EXPECT_EQ(Built(12034), NameOf(120, 34));
  GetPlayerRecord(3)[PlayerRecordLayout::kInUseByte] = 'A';
  EXPECT_EQ(Built(12034), NameOf(3, 34));
}

TEST_F(VariantFilesTest, CodesFromTheLimitUpKeepTheirOwnNumber) {
  SetAlternate(225 - 1, 130);
  Files({13034});
  EXPECT_EQ(Built(22434), NameOf(130, 34));
  EXPECT_EQ(Built(22534), NameOf(225, 34));
}

TEST_F(VariantFilesTest, AlternateLoopEnds) {
  SetAlternate(120, 130);
  SetAlternate(130, 120);
  Files({12034, 13034});
  std::string name = Built(12034);
  EXPECT_TRUE(name == NameOf(120, 34) || name == NameOf(130, 34)) << name;
  SetAlternate(140, 140);
  Files({14034});
  EXPECT_EQ(Built(14034), NameOf(140, 34));
  EXPECT_EQ(ResolveVariantCode(140, 3, 0), 14000u);
}

}  // namespace
