// The sample game data's disc index holds the screen sets' 2D scenes and set
// B's item registry under the names the game opens them by, so mode 5 finds
// its scene in the real game.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "runtime/xapi/xapi_types.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/manager_data.h"
#include "screens/set_b/set_b_data.h"
#include "tools/fixtures/item_registry_writer.h"
#include "tools/fixtures/screen_set_a_scene_writer.h"
#include "tools/fixtures/screen_set_b_scene_writer.h"
#include "tools/sample_data/mounted_sample.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
namespace md = manager_data;

// The buffer belongs to this callback once the read completes, so it is freed here after the copy.
// The argument is the vector that Read put in the completion record. A null buffer leaves that
// vector untouched, so Read then returns it empty.
void KeepSampleBytes(void* buffer, uint32_t size, void* argument) {
  auto* out = static_cast<std::vector<uint8_t>*>(argument);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  if (bytes != nullptr) out->assign(bytes, bytes + size);
  HeapFree(buffer, kAllocPlain);
}

class SetBSampleDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_.emplace("setb_sample");
    ASSERT_TRUE(sample_->written()) << sample_->error();
  }
  void TearDown() override { sample_.reset(); }

  // The read is asynchronous: the completion record carries the address of the local vector, and
  // KeepSampleBytes fills it while the service is pumped below.
  static std::vector<uint8_t> Read(const char* name) {
    std::vector<uint8_t> got;
    FileCompletionRecord completion{KeepSampleBytes, &got, 0, 0};
    FileRequestId id;
    RequestFileByName(&id, name, kDataCacheHeapId, &completion);
    // The pump runs by hand because the test has no game loop. The limit of 100 turns a request
    // that never settles into a failed check instead of a hang.
    for (int i = 0; i < 100 && FileRequestsPending(); ++i) FileRequestServicePump();
    return got;
  }
  // The size test must come first, because this form of std::equal reads as many bytes from got as
  // want holds. Extra bytes after the prefix are accepted.
  static bool StartsWith(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    return got.size() >= want.size() && std::equal(want.begin(), want.end(), got.begin());
  }

  // Declared before the sample so that the heaps are built first and destroyed last.
  engine_test::ArenaHeaps heaps_{size_t(32) << 20, 4, 4096};
  std::optional<sample_data::MountedSample> sample_;
};

TEST_F(SetBSampleDataTest, BothScreenSetScenesAreFoundUnderTheLoadersNames) {
  struct Case {
    int32_t loader;
    std::vector<uint8_t> pack;
  };
  const Case cases[] = {
      {sample_data::kScreenSetASceneLoader, sample_data::SampleScreenSetASceneFiles().front().data},
      {sample_data::kScreenSetBSceneLoader, sample_data::SampleScreenSetBSceneFiles().front().data}};
  for (const Case& c : cases) {
    const md::SceneNameRecord& record = md::kSceneNameRecords[c.loader];
    char table[md::kSceneNameBytes] = {};
    // The table's name is derived from a base name, while the resource name is used as it stands.
    // Both must open data that begins with the same pack.
    ResolveSceneName(record.tableBaseName, table);
    ASSERT_EQ(LookupFileByName(table, nullptr), 1) << table;
    ASSERT_EQ(LookupFileByName(record.resourceName, nullptr), 1) << record.resourceName;
    EXPECT_TRUE(StartsWith(Read(table), c.pack)) << table;
    EXPECT_TRUE(StartsWith(Read(record.resourceName), c.pack)) << record.resourceName;
  }
}

TEST_F(SetBSampleDataTest, TheItemRegistrysPacksAreFoundUnderTheirNames) {
  ASSERT_EQ(LookupFileByName(set_b_data::kItemRecordTableName, nullptr), 1);
  ASSERT_EQ(LookupFileByName(set_b_data::kItemGraphicsSetName, nullptr), 1);
  EXPECT_TRUE(StartsWith(Read(set_b_data::kItemGraphicsSetName), fixtures::WriteItemGraphicsPack({1, 2, 3})));
  // Only the presence of data is checked for the record table, while the graphics set is compared
  // with a freshly written pack.
  EXPECT_FALSE(Read(set_b_data::kItemRecordTableName).empty());
}

}  // namespace
