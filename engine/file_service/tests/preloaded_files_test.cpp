// The preloaded-file registry: registration, lookup, the loaded word and
// deletion through the deleting destructor.
#include "engine/file_service/preloaded_files.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"

namespace {

// The registry is static and outlives each test, while the heaps belong to the fixture. TearDown
// therefore deletes the entries first, while the heaps that hold them still exist; leftovers would
// point into a destroyed arena.
class PreloadedFilesTest : public ::testing::Test {
 protected:
  void TearDown() override { DeleteAllPreloadedFiles(); }
  // A heap block holding `text` (without its terminator).
  static uint8_t* Block(const char* text) {
    // The block is exactly as long as the text, so the size given at registration must be the text
    // length: 8 for "contents".
    auto* block = static_cast<uint8_t*>(AllocHeapBlock(uint32_t(std::strlen(text)), kAllocPlain));
    std::memcpy(block, text, std::strlen(text));
    return block;
  }
  static uint32_t FreeBytes() {
    HeapInfo info{};
    GetHeapInfo(0, &info);
    return info.freeBytes;
  }
  engine_test::ArenaHeaps heaps{1u << 20};
};

// An entry reports ready straight from registration, as the loaded word is set before the entry
// joins the list. Lookup needs the whole name, so a different case or a missing extension finds
// nothing.
TEST_F(PreloadedFilesTest, ARegisteredFileIsFoundAndReady) {
  uint8_t* data = Block("contents");
  PreloadedFile* entry = RegisterPreloadedFile("effect\\common.pac", data, 8);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(FindPreloadedFile("effect\\common.pac"), entry);
  EXPECT_EQ(entry->data, data);
  EXPECT_EQ(entry->size, 8u);
  EXPECT_EQ(entry->loaded.load(), 1u);
  EXPECT_EQ(PreloadedFileReady("effect\\common.pac"), 1u);
  // Names compare byte for byte.
  EXPECT_EQ(FindPreloadedFile("EFFECT\\COMMON.PAC"), nullptr);
  EXPECT_EQ(FindPreloadedFile("effect\\common"), nullptr);
  EXPECT_EQ(PreloadedFileReady("effect\\other.pac"), 0u);
  EXPECT_EQ(FindPreloadedFile(nullptr), nullptr);
  EXPECT_EQ(PreloadedFileReady(nullptr), 0u);
}

// A refusal does not take over the block. The second block survives three of them (a taken name,
// an empty name, a null name) and has to be freed by the test, while the first entry keeps its own
// data.
TEST_F(PreloadedFilesTest, RefusedRegistrationsLeaveTheBlockWithTheCaller) {
  uint8_t* first = Block("one");
  ASSERT_NE(RegisterPreloadedFile("a.pac", first, 3), nullptr);
  uint8_t* second = Block("two");
  EXPECT_EQ(RegisterPreloadedFile("a.pac", second, 3), nullptr);  // the name is taken
  EXPECT_EQ(FindPreloadedFile("a.pac")->data, first);
  EXPECT_EQ(RegisterPreloadedFile("", second, 3), nullptr);
  EXPECT_EQ(RegisterPreloadedFile(nullptr, second, 3), nullptr);
  EXPECT_EQ(second[0], 't');  // still the caller's
  HeapFree(second, kAllocPlain);
}

// Both flag values unregister the entry and free its data; they differ only in the entry's own
// block. Free bytes must return to the starting value in each round, which would expose a block
// that was kept or lost.
TEST_F(PreloadedFilesTest, DeletingAnEntryUnregistersItAndFreesItsData) {
  const uint32_t before = FreeBytes();
  struct Case {
    uint32_t flags;
  } cases[] = {{1}, {0}};
  for (const Case& c : cases) {
    PreloadedFile* entry = RegisterPreloadedFile("b.pac", Block("data"), 4);
    ASSERT_NE(entry, nullptr);
    // The answer is compared only as an address, since the object behind it is already destroyed.
    EXPECT_EQ(DeletePreloadedFile(entry, c.flags), entry);
    EXPECT_EQ(FindPreloadedFile("b.pac"), nullptr) << c.flags;
    EXPECT_EQ(PreloadedFileReady("b.pac"), 0u) << c.flags;
    if (c.flags == 0) HeapFree(entry, kAllocObject);  // bit 0 clear: the entry's block stays
    EXPECT_EQ(FreeBytes(), before) << c.flags;
  }
  EXPECT_EQ(DeletePreloadedFile(nullptr, 1), nullptr);
  // The name can be registered again once its entry is gone.
  EXPECT_NE(RegisterPreloadedFile("b.pac", nullptr, 0), nullptr);
}

TEST_F(PreloadedFilesTest, DeleteAllEmptiesTheRegistry) {
  // Taken before any registration, so it covers both the data blocks and the entries' own blocks.
  const uint32_t before = FreeBytes();
  RegisterPreloadedFile("c.pac", Block("c"), 1);
  RegisterPreloadedFile("d.pac", Block("d"), 1);
  DeleteAllPreloadedFiles();
  EXPECT_EQ(FindPreloadedFile("c.pac"), nullptr);
  EXPECT_EQ(FindPreloadedFile("d.pac"), nullptr);
  EXPECT_EQ(FreeBytes(), before);
}

}  // namespace
