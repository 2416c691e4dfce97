// The sample game data holds a boot pack and a disc index that the file
// layer reads for real.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "engine/files/pach.h"
#include "engine/files/tests/files_test_heaps.h"
#include "runtime/xapi/xapi_types.h"
#include "tools/fixtures/temp_game_root.h"
#include "tools/sample_data/sample_data.h"

namespace fs = std::filesystem;

// Writes the sample to a temporary root and reads it back two ways: the boot pack's entries
// directly from memory, then whole files by name through the disc index and the request service.
// No I/O thread runs here, so each request advances only when the test pumps it. The bytes that
// the sample writer put on disc, or that its generator functions return, are the reference for
// each delivery.
TEST(SampleData, BootPackAndIndexAreReadable) {
  FilesTestHeaps heaps;
  fs::path root = fixtures::MakeTempGameRoot("sample_files", fixtures::GameRootLayout::kGameOnly);
  fs::create_directories(root);
  std::string error;
  ASSERT_TRUE(sample_data::WriteFilesSample(root, error)) << error;

  // Binary mode keeps the bytes and the length exact; both are compared with the indexed copy
  // below.
  std::ifstream in(root / "boot.pak", std::ios::binary);
  std::vector<uint8_t> boot((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PachHandle h;
  PachOpen(&h, boot.data(), uint32_t(boot.size()), 0);
  for (uint32_t key = 0; key < 5; ++key) {
    int32_t index = PachFindEntry(&h, key);
    ASSERT_GE(index, 0);
    uint8_t* e = PachExtractEntry(&h, index);
    ASSERT_NE(e, nullptr) << key;
    // The extracted entry is a heap block that the caller has to free.
    HeapFree(e, kAllocPlain);
  }

  FileSystemInit(nullptr, nullptr);
  DirectoryIndexLoadAtBoot(GetDirectoryIndex(), false);
  EXPECT_EQ(GetDirectoryIndex()->nodes->count, 2u);
  // Sizes are rounded up to whole 256-byte units: 1000 bytes would give 1255 / 256 = 4 units, so
  // 1024.
  EXPECT_EQ(FileSizeByName("DATA/BOOTPACK"), (boot.size() + 255) / 256 * 256);
  std::vector<uint8_t> got;
  FileCompletionRecord c{Keep, &got, 0, 0};
  FileRequestId id;
  RequestFileByName(&id, "DATA/BOOTPACK", kDataCacheHeapId, &c);
  // The limit turns a request that never completes into a failed size check below instead of a
  // hang.
  for (int i = 0; i < 100 && FileRequestsPending(); ++i) FileRequestServicePump();
  // The delivery may carry padding, so it can be longer than the source. This must stop the test
  // when it is shorter, because std::equal takes its length from the source alone.
  ASSERT_GE(got.size(), boot.size());
  EXPECT_TRUE(std::equal(boot.begin(), boot.end(), got.begin()));
  EXPECT_EQ(LookupFileByName("PACK/0001", nullptr), 1);
  EXPECT_EQ(LookupFileByName("TEXT/MAIN", nullptr), 1);
  // The sample font pack, whole.
  const std::string fontPath =
      std::string(sample_data::kSampleFontDirectory) + "/" + sample_data::kSampleFontFile;
  const std::vector<uint8_t> fontPack = sample_data::SampleFontPack();
  EXPECT_EQ(FileSizeByName(fontPath.c_str()), (fontPack.size() + 255) / 256 * 256);
  std::vector<uint8_t> gotFont;
  FileCompletionRecord fc{Keep, &gotFont, 0, 0};
  FileRequestId fontId;
  RequestFileByName(&fontId, fontPath.c_str(), kDataCacheHeapId, &fc);
  for (int i = 0; i < 100 && FileRequestsPending(); ++i) FileRequestServicePump();
  ASSERT_GE(gotFont.size(), fontPack.size());
  EXPECT_TRUE(std::equal(fontPack.begin(), fontPack.end(), gotFont.begin()));
  // The placeholder fighters' part packs, under the names the item entries
  // open, whole.
  for (uint32_t f = 0; f < std::size(sample_data::kSampleFighterPacks); ++f) {
    const std::string name = sample_data::SampleFighterPackName(f);
    const std::vector<uint8_t> pack = sample_data::SampleFighterPartPack(f);
    EXPECT_EQ(FileSizeByName(name.c_str()), (pack.size() + 255) / 256 * 256) << name;
    std::vector<uint8_t> gotPack;
    // The record holds the address of gotPack, which must outlive the pump loop.
    FileCompletionRecord pc{Keep, &gotPack, 0, 0};
    FileRequestId packId;
    RequestFileByName(&packId, name.c_str(), kDataCacheHeapId, &pc);
    for (int i = 0; i < 100 && FileRequestsPending(); ++i) FileRequestServicePump();
    ASSERT_GE(gotPack.size(), pack.size()) << name;
    EXPECT_TRUE(std::equal(pack.begin(), pack.end(), gotPack.begin())) << name;
  }
  FileSystemShutdown();
  fs::remove_all(root);
}
