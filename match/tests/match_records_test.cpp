/*
 * Checks how a variant code becomes a file name, and how a record's alternate id redirects that
 * name when the alternate's file or an active player record exists. The tests set alternates in a
 * fresh record store, index a temporary disc with chosen files, then compare built names or
 * resolved codes with the expected ones.
 */
#include "match/actors/match_records.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/files/file_system.h"
#include "engine/records/id_queries.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/tests/named_files_disc.h"
#include "match/record_file_data.h"
#include "match/record_store_match_ports.h"
#include "runtime/xapi/xapi_types.h"
#include "tools/fixtures/temp_game_root.h"

namespace fs = std::filesystem;

namespace {

// The name the id-name format gives (high, low).
std::string NameOf(uint32_t high, uint32_t low) {
  char b[64];
  std::snprintf(b, sizeof b, match_data::kIdFileNameFormat, high, low);
  return b;
}

// A game disc whose record directory holds the data files of the given
// variant codes; the file layer's index is loaded from it. The match
// module's ports are installed, as the boot does.
class IdFileNameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The function-local static is built once and outlives the suite, so the heaps stay valid
    // across tests.
    static engine_test::SharedArenaHeaps heaps(4u << 20, 3, 1024);
    heaps.Ensure();
  }
  void SetUp() override {
    root_ = fixtures::MakeTempGameRoot("id_names", fixtures::GameRootLayout::kUserInside);
    CreatePlayerRecordStore();
    InstallRecordStoreMatchPorts();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the ports go before the store, and the directory goes last, after
    // the file layer has shut down.
    RemoveRecordStoreMatchPorts();
    if (loaded_) FileSystemShutdown();
    DestroyPlayerRecordStore();
    fs::remove_all(root_);
  }
  void Files(const std::vector<uint32_t>& codes) {
    // A test may call this repeatedly; the previous index is dropped before the next one is
    // loaded.
    if (loaded_) FileSystemShutdown();
    std::vector<std::string> paths;
    for (uint32_t code : codes) paths.push_back(NameOf(code / 100, code % 100));
    records_test::LoadNamedFilesDisc(root_, paths);
    loaded_ = true;
  }
  static void SetAlternate(int32_t id, uint8_t alternate) {
    GetRecordById(id)[IdRecordLayout::kAlternateId] = alternate;
  }
  static std::string Built(uint32_t code) {
    // Zero-filled, so the result is an empty string if nothing gets written.
    char b[64] = {};
    BuildIdFileName(nullptr, b, sizeof b, code);
    return b;
  }

  fs::path root_;
  bool loaded_ = false;
};

TEST_F(IdFileNameTest, NameIsHundredsAndRemainder) {
  EXPECT_EQ(Built(1234), NameOf(12, 34));
  EXPECT_EQ(Built(22534), NameOf(225, 34));
  // With a buffer size of 0 not even a terminator may be written, so the first byte must survive.
  char tiny[4] = {'x', 'x', 'x', 'x'};
  BuildIdFileName(nullptr, tiny, 0, 1234);
  EXPECT_EQ(tiny[0], 'x');
}

TEST_F(IdFileNameTest, AlternateIsTakenWhenItsFileExists) {
  SetAlternate(120, 130);
  Files({12034});
  EXPECT_EQ(Built(12034), NameOf(120, 34));
  Files({12034, 13034});
  EXPECT_EQ(Built(12034), NameOf(130, 34));
  Files({13034});
  EXPECT_EQ(Built(12034), NameOf(130, 34));
}

TEST_F(IdFileNameTest, PlayerAlternateNeedsAnActiveRecord) {
  SetAlternate(120, 3);
  // No files exist here, so only the in-use byte can change the outcome.
  Files({});
  EXPECT_EQ(Built(12034), NameOf(120, 34));
  GetPlayerRecord(3)[PlayerRecordLayout::kInUseByte] = 'A';
  EXPECT_EQ(Built(12034), NameOf(3, 34));
}

TEST_F(IdFileNameTest, CodesFromTheLimitUpKeepTheirOwnNumber) {
  // Code 22434 splits into 224 and 34, and 224 is the last id below the limit.
  SetAlternate(225 - 1, 130);
  Files({13034});
  EXPECT_EQ(Built(22434), NameOf(130, 34));
  EXPECT_EQ(Built(22534), NameOf(225, 34));
}

TEST_F(IdFileNameTest, AlternateLoopEnds) {
  SetAlternate(120, 130);
  SetAlternate(130, 120);
  Files({12034, 13034});
  std::string name = Built(12034);
  // Either name is accepted for the 120/130 cycle; what matters is that the call returns.
  EXPECT_TRUE(name == NameOf(120, 34) || name == NameOf(130, 34)) << name;
  SetAlternate(140, 140);
  Files({14034});
  EXPECT_EQ(Built(14034), NameOf(140, 34));
  // File 14034 does not satisfy this query, so the result falls back to 140 * 100.
  EXPECT_EQ(ResolveVariantCode(140, 3, 0), 14000u);
}

// The record store finds variant files by the match module's names once the
// ports are installed, alternates included.
TEST_F(IdFileNameTest, RecordStoreResolvesVariantsByTheseNames) {
  Files({12036, 12030});
  EXPECT_EQ(ResolveVariantCode(120, 3, 0), 12036u);
  EXPECT_EQ(ResolveVariantCode(120, 3, 1), 12030u);
  SetAlternate(150, 130);
  Files({13035});
  // Only 13035 exists, yet the resolved code keeps the requesting id: 15035.
  EXPECT_EQ(ResolveVariantCode(150, 3, 0), 15035u);
  RemoveRecordStoreMatchPorts();
  EXPECT_EQ(ResolveVariantCode(150, 3, 0), 15000u);
}

}  // namespace
