/*
 * Opens packs in memory and checks access to their entries by key. A handle is opened over the
 * bytes, then queried for keys, sizes and counts, and a looked-up entry comes back as a heap block
 * that the caller frees.
 */
#include "engine/foundation/pack_entry.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/foundation/tests/foundation_test_heaps.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using fixtures::PackEntryKind;

TEST(PackEntryTest, KeyedHelpers) {
  FoundationTestHeaps heaps;
  std::vector<uint8_t> pack = fixtures::WritePack({{0, PackEntryKind::Plain, {1}},
                                                   {1, PackEntryKind::Plain, {1, 2}},
                                                   {2, PackEntryKind::Zlib, {1, 2, 3, 4, 5, 6}},
                                                   {16000, PackEntryKind::Plain, {9}}});
  PachHandle h;
  PachOpen(&h, pack.data(), uint32_t(pack.size()), 0);
  // Keys may have gaps: four entries, yet the last key is 16000.
  EXPECT_EQ(PachLastKey16(&h), 16000);
  EXPECT_EQ(PachUnpackedSizeByKey(&h, 3), 0u);
  // The size is that of the six bytes after inflating, not of the stored zlib data.
  EXPECT_EQ(PachUnpackedSizeByKey(&h, 2), 6u);
  EXPECT_EQ(PachEntryCount(&h), 4u);
  uint8_t* e = LookupPachEntry(&h, 2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e[5], 6);
  HeapFree(e, kAllocPlain);
  EXPECT_EQ(LookupPachEntry(&h, 7), nullptr);
  PachRelease(&h);
}

TEST(PackEntryTest, BlobWithoutMagicAndEmptyPack) {
  FoundationTestHeaps heaps;
  std::vector<uint8_t> blob = {5, 6, 7};
  PachHandle h;
  PachOpen(&h, blob.data(), uint32_t(blob.size()), 0);
  // A blob without the magic acts as a pack with a single entry under key 0.
  EXPECT_EQ(PachLastKey16(&h), 0);
  EXPECT_EQ(PachEntryCount(&h), 1u);
  uint8_t* e = LookupPachEntry(&h, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e[2], 7);
  HeapFree(e, kAllocPlain);

  std::vector<uint8_t> empty = fixtures::WritePack({});
  PachOpen(&h, empty.data(), uint32_t(empty.size()), 0);
  // An empty pack also answers 0, so only the entry count tells it from a pack whose last key is
  // 0.
  EXPECT_EQ(PachLastKey16(&h), 0);
  EXPECT_EQ(PachUnpackedSizeByKey(&h, 0), 0u);
  EXPECT_EQ(LookupPachEntry(&h, 0), nullptr);
  EXPECT_EQ(PachEntryCount(&h), 0u);

  // Just the magic and a little-endian count of 3, with no entry data behind it.
  std::vector<uint8_t> three = {'P', 'A', 'C', 'H', 3, 0, 0, 0};
  PachOpen(&h, three.data(), uint32_t(three.size()), 0);
  EXPECT_EQ(PachEntryCount(&h), 3u);  // the stored count; the entries are checked on access
}

}  // namespace
