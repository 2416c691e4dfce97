/*
 * Tests loading a block of data whose links to other places in itself are listed by a relocation
 * table. Fixture writers build chunk containers, LoadRelocatableBlock turns a data chunk and the
 * relocation chunk after it into a RelocatableBlock, and the resolve and view calls then follow
 * its links with bounds checks. Tests that load blocks create FilesTestHeaps first, because the
 * blocks come from the engine heap unless the allocation hooks are set. Each loaded block is given
 * back with FreeRelocatableBlock.
 */
#include "engine/files/relocatable_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/files/files_data.h"
#include "engine/files/tests/files_test_heaps.h"
#include "tools/fixtures/relocatable_writer.h"

using namespace fixtures;

namespace {

const std::string kSkip = ChunkTagOfKind(files_data::kChunkKindSkip);
const std::string kRelo = ChunkTagOfKind(files_data::kChunkKindRelocations);
// Kind 2 is the number the loader must report for chunks with this tag.
const std::string kData = ChunkTagOfKind(2);

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(uint8_t(v));
  return out;
}

std::vector<uint32_t> Words(const RelocatableBlock* block) {
  return std::vector<uint32_t>(block->relocatedWords, block->relocatedWords + block->relocatedCount);
}

}  // namespace

// Relocation tables: the words they mark, or nothing for a malformed one.
TEST(RelocatableBlocks, RelocationTables) {
  // In the first table 0x41 steps one word to offset 4, 0x00 marks nothing, and 0x80 0x02 steps
  // two words further to 12. Steps add up from the previous mark, so a zero step is valid only for
  // the first mark. A case without words expects the table to be refused.
  struct Case {
    const char* what;
    std::vector<uint8_t> table;
    uint32_t blockSize;
    std::optional<std::vector<uint32_t>> words;
  } cases[] = {
      {"one-byte steps and a skipped byte", Bytes({0x41, 0x00, 0x80, 0x02}), 16,
       std::vector<uint32_t>{4, 12}},
      {"a four-byte step of 1024 bytes", Bytes({0xC0, 0x00, 0x01, 0x00}), 1028, std::vector<uint32_t>{1024}},
      {"a first mark at the start", Bytes({0x40, 0x41}), 8, std::vector<uint32_t>{0, 4}},
      {"the last word of the block", Bytes({0x43}), 16, std::vector<uint32_t>{12}},
      {"empty", {}, 0, std::vector<uint32_t>{}},
      {"only skipped bytes", Bytes({0x00, 0x3F}), 4, std::vector<uint32_t>{}},
      {"a word past the block", Bytes({0x44}), 16, std::nullopt},
      {"a word across the block's end", Bytes({0x41}), 6, std::nullopt},
      {"a two-byte entry cut short", Bytes({0x41, 0x80}), 64, std::nullopt},
      {"a four-byte entry cut short", Bytes({0xC0, 0x00, 0x01}), 4096, std::nullopt},
      {"a word marked twice", Bytes({0x41, 0x40}), 16, std::nullopt},
      {"a step beyond any block", Bytes({0xFF, 0xFF, 0xFF, 0xFF}), 0xFFFFFFFFu, std::nullopt},
  };
  for (const Case& c : cases) {
    // With a null output the call only checks the table and counts its marks; the second call
    // fills a vector of exactly that size.
    std::optional<uint32_t> count =
        ApplyBlockRelocations(c.table.data(), uint32_t(c.table.size()), c.blockSize, nullptr);
    // Has to stop the test on a mismatch, since c.words is dereferenced below whenever a count
    // came back.
    ASSERT_EQ(count.has_value(), c.words.has_value()) << c.what;
    if (!count) continue;
    std::vector<uint32_t> out(*count);
    ApplyBlockRelocations(c.table.data(), uint32_t(c.table.size()), c.blockSize, out.data());
    EXPECT_EQ(out, *c.words) << c.what;
  }
  // The writer's tables read back as written, across all three entry forms.
  const std::vector<uint32_t> offsets = {0, 4, 252, 256, 65532, 65536, 4u << 20};
  // The gaps between offsets choose the entry form: 248 bytes is 62 words, 65276 bytes is 16319
  // words, and the last gap is 1032192 words.
  auto table = EncodeRelocationTable(offsets);
  std::vector<uint32_t> out(offsets.size());
  // The last mark is at 4 MB, so the block needs four more bytes to hold that whole word.
  ASSERT_EQ(ApplyBlockRelocations(table.data(), uint32_t(table.size()), (4u << 20) + 4, out.data()),
            uint32_t(offsets.size()));
  EXPECT_EQ(out, offsets);
}

TEST(RelocatableBlocks, LoadCopiesAndListsTheLinks) {
  FilesTestHeaps heaps;
  // Each pair is the offset of a link word and the offset it points to. The word at 28 is the last
  // that fits in 32 bytes.
  LinkedBlockSpec linked{32, {{4, 16}, {12, 0}, {28, 8}}};
  auto chunks = RelocatableBlockChunks(kData, linked);
  // Two skipped chunks in front of the data chunk.
  chunks.insert(chunks.begin(), {{kSkip, Bytes({1, 2, 3})}, {kSkip, {}}});
  auto container = WriteChunkContainer(chunks);
  // A start value no chunk here has, so finding 2 later proves that the loader wrote it.
  int32_t kind = -5;
  uint32_t relocSize = 0, offset = 0;
  RelocatableBlock* block =
      LoadRelocatableBlock(container.data(), uint32_t(container.size()), &kind, &relocSize, &offset, 16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(relocSize, EncodeRelocationTable({4, 12, 28}).size());
  // The offset goes in as the place to start and comes out just past the relocation chunk, here
  // the container's end.
  EXPECT_EQ(offset, container.size());
  EXPECT_EQ(block->size, 32u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block->data) % 16, 0u);
  EXPECT_EQ(std::vector<uint8_t>(block->data, block->data + 32), WriteLinkedBlock(linked));
  EXPECT_EQ(Words(block), (std::vector<uint32_t>{4, 12, 28}));
  // Links resolve to offsets inside the block; other words are not links.
  EXPECT_EQ(ResolveRelocatedWord(block, 4), 16u);
  // A link to the block's start gives 0, which is a valid result and differs from the empty one
  // for a word that is no link.
  EXPECT_EQ(ResolveRelocatedWord(block, 12), 0u);
  EXPECT_EQ(ResolveRelocatedWord(block, 8), std::nullopt);
  EXPECT_EQ(ResolveRelocatedWord(block, 5), std::nullopt);
  // The link at 28 leads to offset 8, so the view covers bytes 8 to 15.
  auto view = RelocatedView(block, 28, 8);
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->data(), block->data + 8);
  EXPECT_EQ(RelocatedView(block, 4, 17), std::nullopt);  // 16 + 17 bytes run past the block
  FreeRelocatableBlock(block);
  FreeRelocatableBlock(nullptr);
}

TEST(RelocatableBlocks, ALinkOutsideTheBlockDoesNotResolve) {
  FilesTestHeaps heaps;
  // A target must be below the block size: of 16 bytes, 15 is the last that resolves and 16 is
  // already outside.
  auto container =
      WriteChunkContainer(RelocatableBlockChunks(kData, {16, {{0, 16}, {4, 0xFFFFFFF0u}, {8, 15}}}));
  RelocatableBlock* block =
      LoadRelocatableBlock(container.data(), uint32_t(container.size()), nullptr, nullptr, nullptr, 16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(ResolveRelocatedWord(block, 0), std::nullopt);
  EXPECT_EQ(ResolveRelocatedWord(block, 4), std::nullopt);
  EXPECT_EQ(ResolveRelocatedWord(block, 8), 15u);
  // The link itself resolves, but 15 + 2 is 17, one byte past the block.
  EXPECT_EQ(RelocatedView(block, 8, 2), std::nullopt);
  FreeRelocatableBlock(block);
}

TEST(RelocatableBlocks, TheOffsetChainsBlocksOfOneContainer) {
  FilesTestHeaps heaps;
  auto first = RelocatableBlockChunks(kData, {8, {{4, 0}}});
  auto second = RelocatableBlockChunks(ChunkTagOfKind(3), {12, {{8, 4}}});
  std::vector<ContainerChunk> chunks = first;
  chunks.push_back({kSkip, Bytes({9})});
  chunks.insert(chunks.end(), second.begin(), second.end());
  auto container = WriteChunkContainer(chunks);
  uint32_t offset = 0;
  int32_t kind = 0;
  std::vector<int32_t> kinds;
  // Each successful load moves offset on to the next block, passing the skipped chunk on the way.
  // The call that starts at the container's end returns null and ends the loop without moving
  // offset.
  while (RelocatableBlock* block = LoadRelocatableBlock(container.data(), uint32_t(container.size()), &kind,
                                                        nullptr, &offset, 16)) {
    kinds.push_back(kind);
    FreeRelocatableBlock(block);
  }
  EXPECT_EQ(kinds, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(offset, container.size());
}

// Malformed containers give null, leave the out words alone and keep the
// heap as it was.
TEST(RelocatableBlocks, MalformedContainers) {
  FilesTestHeaps heaps;
  auto good = WriteChunkContainer(RelocatableBlockChunks(kData, {16, {{4, 8}}}));
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n)); };
  auto bigSize = good;
  // The size is stored high byte first in bytes 4 to 7, so changing the last one turns 16 into 64.
  bigSize[7] = 0x40;  // the data chunk claims more than the container holds
  auto hugeSize = good;
  hugeSize[4] = 0xFF;  // 0xFF000010 bytes: the size wraps past 32 bits with the header
  struct Case {
    const char* what;
    std::vector<uint8_t> container;
    uint32_t offset;
  } cases[] = {
      {"empty", {}, 0},
      {"a header cut short", cut(6), 0},
      {"a payload cut short", cut(12), 0},
      {"no relocation chunk", cut(8 + 16), 0},
      {"a relocation header cut short", cut(8 + 16 + 5), 0},
      {"a data size beyond the container", bigSize, 0},
      {"a data size beyond 32 bits", hugeSize, 0},
      {"a data chunk followed by another data chunk",
       WriteChunkContainer({{kData, Bytes({0, 0, 0, 0})}, {kData, Bytes({0x40})}}), 0},
      {"a table marking past the block",
       WriteChunkContainer({{kData, Bytes({0, 0, 0, 0})}, {kRelo, Bytes({0x41})}}), 0},
      {"a table marking a word twice",
       WriteChunkContainer({{kData, std::vector<uint8_t>(8)}, {kRelo, Bytes({0x40, 0x40})}}), 0},
      {"only skipped chunks", WriteChunkContainer({{kSkip, {}}, {kSkip, Bytes({1})}}), 0},
      {"an empty data chunk", WriteChunkContainer({{kData, {}}, {kRelo, {}}}), 0},
      {"an offset at the end", good, uint32_t(good.size())},
      {"an offset beyond the end", good, 0xFFFFFFF0u},
  };
  HeapInfo before{};
  // Loads take their memory from heap 0 here, so equal free bytes afterwards show that a load
  // failing halfway returned what it had taken.
  GetHeapInfo(0, &before);
  for (const Case& c : cases) {
    // The 77s are markers: a failed load must leave them, and the offset passed in, unchanged.
    int32_t kind = 77;
    uint32_t relocSize = 77, offset = c.offset;
    RelocatableBlock* block =
        LoadRelocatableBlock(c.container.empty() ? nullptr : c.container.data(), uint32_t(c.container.size()),
                             &kind, &relocSize, &offset, 16);
    EXPECT_EQ(block, nullptr) << c.what;
    // Does nothing for the expected null; a block loaded by mistake is freed so that it does not
    // also upset the heap comparison.
    FreeRelocatableBlock(block);
    EXPECT_EQ(kind, 77) << c.what;
    EXPECT_EQ(relocSize, 77u) << c.what;
    EXPECT_EQ(offset, c.offset) << c.what;
  }
  HeapInfo after{};
  GetHeapInfo(0, &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}

TEST(RelocatableBlocks, NoRoomGivesNull) {
  FilesTestHeaps heaps;
  auto container = WriteChunkContainer(RelocatableBlockChunks(kData, {4096, {{0, 4}}}));
  // Declared after heaps, so it is destroyed first and hands its blocks back while the heaps still
  // exist.
  HeapFiller full(0);
  EXPECT_EQ(LoadRelocatableBlock(container.data(), uint32_t(container.size()), nullptr, nullptr, nullptr, 16),
            nullptr);
}

namespace {

// The hooks are plain functions without a context argument, so what they see is recorded in
// globals.
std::vector<std::pair<uint32_t, uint32_t>> gHookCalls;  // {size, alignment} of allocations
std::vector<void*> gFreed;
// Aligned to 64 because the test asks for that alignment and the hook returns the arena's start
// without adjusting it.
alignas(64) uint8_t gHookArena[256];

// Hands out the same arena every time, so only one block may be live at once; a size above 256
// gets null.
void* ArenaAlloc(uint32_t size, uint32_t alignment) {
  gHookCalls.push_back({size, alignment});
  return size <= sizeof gHookArena ? gHookArena : nullptr;
}
void ArenaFree(void* data) { gFreed.push_back(data); }

}  // namespace

TEST(RelocatableBlocks, TheHooksTakeTheDataCopies) {
  FilesTestHeaps heaps;
  gHookCalls.clear();  // a repeated run starts from an empty record
  gFreed.clear();
  auto container = WriteChunkContainer(RelocatableBlockChunks(kData, {32, {{0, 4}}}));
  BlockAllocHook = &ArenaAlloc;
  BlockFreeHook = &ArenaFree;
  RelocatableBlock* block =
      LoadRelocatableBlock(container.data(), uint32_t(container.size()), nullptr, nullptr, nullptr, 64);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->data, gHookArena);
  // Must run while the free hook is still set, because the data lies in the arena and not in an
  // engine heap.
  FreeRelocatableBlock(block);
  // The hooks are global, and left in place they would also serve the loads of later tests.
  BlockAllocHook = nullptr;
  BlockFreeHook = nullptr;
  // A single call of 32 bytes shows that just the data goes through the hook, not the block record
  // or its word list.
  EXPECT_EQ(gHookCalls, (std::vector<std::pair<uint32_t, uint32_t>>{{32, 64}}));
  EXPECT_EQ(gFreed, (std::vector<void*>{gHookArena}));
}
