/*
 * Checks how an id, a variant number and a flag become one numeric variant code, depending on
 * which variant files the disc has. Each test builds a temporary disc with chosen files, and a
 * name hook turns candidate codes into file names while logging them in gAskedCodes. The tests can
 * thus check both the code chosen and the order in which candidates were tried.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/file_system.h"
#include "engine/records/id_queries.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_store_ports.h"
#include "engine/records/tests/named_files_disc.h"
#include "engine/records/tests/records_test_heaps.h"
#include "runtime/xapi/xapi_types.h"
#include "tools/fixtures/temp_game_root.h"

namespace fs = std::filesystem;

namespace {

// The test's own variant file names, in place of the match module's: one
// directory, the whole code as the file name.
constexpr const char* kTestNameFormat = "TVAR/%05u";

std::vector<uint32_t> gAskedCodes;

// Logs the code before writing its name, so gAskedCodes holds every candidate in order, found or
// not.
void TestVariantFileName(char* out, uint32_t outSize, uint32_t code) {
  gAskedCodes.push_back(code);
  std::snprintf(out, outSize, kTestNameFormat, code);
}

// A game disc whose variant directory holds the data files of the given
// variant codes; the file layer's index is loaded from it.
class VariantFilesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { records_test::EnsureHeaps(); }
  void SetUp() override {
    root_ = fixtures::MakeTempGameRoot("variants", fixtures::GameRootLayout::kUserInside);
    CreatePlayerRecordStore();
    gAskedCodes.clear();
    SetVariantFileNameHook(&TestVariantFileName);
  }
  // The file layer is shut down before its directory is deleted, and only if Files loaded it.
  void TearDown() override {
    SetVariantFileNameHook(nullptr);
    if (loaded_) FileSystemShutdown();
    DestroyPlayerRecordStore();
    fs::remove_all(root_);
  }
  // Replaces the whole disc: the earlier index is dropped first, and the log is cleared so that it
  // covers only the calls that follow.
  void Files(const std::vector<uint32_t>& codes) {
    if (loaded_) FileSystemShutdown();
    std::vector<std::string> paths;
    for (uint32_t code : codes) paths.push_back(NameOf(code));
    records_test::LoadNamedFilesDisc(root_, paths);
    loaded_ = true;
    gAskedCodes.clear();
  }
  static std::string NameOf(uint32_t code) {
    char b[64];
    std::snprintf(b, sizeof b, kTestNameFormat, code);
    return b;
  }

  fs::path root_;
  bool loaded_ = false;
};

// Checks the fixture itself; if files were not found by name, the fallback cases below would prove
// nothing.
TEST_F(VariantFilesTest, FixtureFilesAreFound) {
  Files({12036});
  EXPECT_NE(LookupFileByName(NameOf(12036).c_str(), nullptr), 0);
  EXPECT_EQ(LookupFileByName(NameOf(12035).c_str(), nullptr), 0);
}

// Id 3 with variant 2 gives 3 * 100 + 2 * 10 = 320 directly. Files 322 and 326 exist to tempt a
// search, but no name is asked for.
TEST_F(VariantFilesTest, PlayerIdsNeedNoFiles) {
  EXPECT_EQ(ResolveVariantCode(3, 2, 1), 320u);
  Files({322, 326});
  EXPECT_EQ(ResolveVariantCode(3, 2, 1), 320u);
  EXPECT_EQ(ResolveVariantCode(3, 2, 0), 320u);
  EXPECT_TRUE(gAskedCodes.empty());
}

TEST_F(VariantFilesTest, ResolveTriesTheFinalDigitsThenFallsBack) {
  struct Case {
    std::vector<uint32_t> files;
    int32_t flag;
    uint32_t expected;
  };
  // Codes are id * 100 + variant * 10 + final digit, so 12036 is id 120, variant 3, digit 6. Flag
  // 0 tries digits 6, 5 and 0, flag 1 tries 2 and 0; then variant 0 is tried. With 12036 and 12030
  // present, flag 1 passes over the first and takes 12030.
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

TEST_F(VariantFilesTest, CandidatesAreAskedInOrder) {
  Files({});
  EXPECT_EQ(ResolveVariantCode(120, 3, 0), 12000u);
  // 12000 is the result but is not in the list: the last resort is returned without asking for its
  // file.
  EXPECT_EQ(gAskedCodes, (std::vector<uint32_t>{12036, 12035, 12030, 12006, 12005}));
  gAskedCodes.clear();
  EXPECT_EQ(ResolveVariantCode(120, 3, 1), 12000u);
  EXPECT_EQ(gAskedCodes, (std::vector<uint32_t>{12032, 12030, 12002}));
}

TEST_F(VariantFilesTest, VariantZeroIsItsOwnLastResort) {
  Files({});
  EXPECT_EQ(ResolveVariantCode(120, 0, 0), 12000u);
  EXPECT_EQ(ResolveVariantCode(120, 0, 1), 12000u);
}

TEST_F(VariantFilesTest, WithoutTheMatchModulesNamesNoVariantHasAFile) {
  // These files would satisfy flag 0 at its first candidate, so the 12000 below is due to the
  // missing hook.
  Files({12036, 12035, 12030, 12006});
  SetVariantFileNameHook(nullptr);
  EXPECT_EQ(ResolveVariantCode(120, 3, 0), 12000u);
  EXPECT_EQ(ResolveVariantCode(120, 3, 1), 12000u);
  EXPECT_EQ(ResolveVariantCode(3, 2, 1), 320u);
}

}  // namespace
