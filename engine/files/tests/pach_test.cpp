#include "engine/files/pach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/files/files_data.h"
#include "engine/files/tests/files_test_heaps.h"
#include "engine/files/zlib_entry.h"
#include "tools/fixtures/pack_writer.h"

using fixtures::PackEntryKind;
using fixtures::PackEntrySpec;

namespace {

std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t((i * 7 + seed) % 13 + (i / 64) % 5);
  return v;
}

std::vector<uint8_t> Unpack(const PachHandle& h, int32_t index) {
  std::vector<uint8_t> out(PachEntryUnpackedSize(&h, index));
  EXPECT_EQ(PachUnpackEntry(&h, out.data(), index, uint32_t(out.size())), 1);
  return out;
}

// A BPE entry: its header with the unpacked size (little-endian), then
// the stream.
std::vector<uint8_t> BpeEntry(std::vector<uint8_t> stream, uint32_t unpacked) {
  std::vector<uint8_t> e = {'B', 'P', 'E', ' ', 0, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) e.push_back(uint8_t(unpacked >> (8 * i)));
  e.insert(e.end(), stream.begin(), stream.end());
  return e;
}

}  // namespace

TEST(Pach, RoundTripEveryKind) {
  FilesTestHeaps heaps;
  auto a = Pattern(5000, 1), b = Pattern(20000, 2), c = Pattern(3, 3);
  auto pack = fixtures::WritePack(
      {{30, PackEntryKind::Zlib, c}, {10, PackEntryKind::Plain, a}, {20, PackEntryKind::Bpe, b}});
  PachHandle h;
  PachOpen(&h, pack.data(), uint32_t(pack.size()), 0);
  EXPECT_EQ(PachFindEntry(&h, 20), 1);
  for (uint32_t k : {5u, 25u, 35u}) EXPECT_EQ(PachFindEntry(&h, k), -1);
  EXPECT_EQ(PachFindEntry(&h, 0x1000A), 0);
  EXPECT_EQ(PachEntryKey(&h, 2), 30);
  EXPECT_EQ(Unpack(h, 0), a);
  EXPECT_EQ(Unpack(h, 1), b);
  EXPECT_EQ(Unpack(h, 2), c);
  EXPECT_LT(PachEntrySize(&h, 1), b.size());  // byte pairs did compress
  uint8_t* extracted = PachExtractEntry(&h, 2);
  ASSERT_NE(extracted, nullptr);
  EXPECT_EQ(std::memcmp(extracted, c.data(), c.size()), 0);
  HeapFree(extracted, kAllocPlain);
  EXPECT_EQ(InflateSlotsInUse(), 0);
}

TEST(Pach, BlobWithoutMagicIsOneEntry) {
  FilesTestHeaps heaps;
  std::vector<uint8_t> blob = {1, 2, 3, 4, 5};
  PachHandle h;
  PachOpen(&h, blob.data(), 5, 0);
  EXPECT_EQ(PachFindEntry(&h, 0), 0);
  EXPECT_EQ(PachFindEntry(&h, 5), -1);
  EXPECT_EQ(PachEntryData(&h, 0), blob.data());
  EXPECT_EQ(PachEntrySize(&h, 0), 5u);
  EXPECT_EQ(PachEntryData(&h, 1), nullptr);
  EXPECT_EQ(PachEntrySize(&h, 1), 0u);
}

TEST(Pach, NestedPacks) {
  FilesTestHeaps heaps;
  auto inner =
      fixtures::WritePack({{1, PackEntryKind::Plain, {9, 9}}, {2, PackEntryKind::Zlib, Pattern(100, 4)}});
  auto outer = fixtures::WritePack({{7, PackEntryKind::Plain, inner}, {8, PackEntryKind::Bpe, inner}});
  PachHandle h;
  PachOpen(&h, outer.data(), uint32_t(outer.size()), 0);
  PachHandle inPlace;
  PachOpenEntryAsPack(&inPlace, &h, 7);
  EXPECT_EQ(inPlace.owned, 0u);
  EXPECT_EQ(inPlace.blob, PachEntryData(&h, 0));
  EXPECT_EQ(inPlace.dataOffset, 8u + 12u * 2u);
  EXPECT_EQ(Unpack(inPlace, 1), Pattern(100, 4));
  PachHandle copied;
  PachOpenEntryAsPack(&copied, &h, 8);
  EXPECT_EQ(copied.owned, 1u);
  EXPECT_EQ(Unpack(copied, 0), (std::vector<uint8_t>{9, 9}));
  PachRelease(&copied);
  PachHandle* nested = PachExtractNestedPack(&h, 1);
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(PachFindEntry(nested, 2), 1);
  PachDeleteHandle(nested);
  PachHandle missing;
  PachOpenEntryAsPack(&missing, &h, 99);
  EXPECT_EQ(missing.blob, nullptr);
}

TEST(Pach, BpeTables) {
  FilesTestHeaps heaps;
  uint8_t out[8] = {};
  // All literals: the data is copied.
  auto lit = BpeEntry({0xFF, 0x80, 0xFE, 2, 0, 'h', 'i'}, 2);
  EXPECT_TRUE(BpeExpand(lit.data(), uint32_t(lit.size()), out, sizeof out));
  EXPECT_EQ(out[0], 'h');
  // 0x80 stands for (0x41, 0x42).
  auto pair = BpeEntry({0xFF, 0x41, 0x42, 0xFE, 1, 0, 0x80}, 2);
  EXPECT_TRUE(BpeExpand(pair.data(), uint32_t(pair.size()), out, sizeof out));
  EXPECT_EQ(out[0], 0x41);
  EXPECT_EQ(out[1], 0x42);
  // 0x80 -> (0x81, 0x43), 0x81 -> (0x41, 0x42): left member first.
  auto nested = BpeEntry({0xFF, 0x81, 0x43, 0x00, 0x41, 0x42, 0xFD, 1, 0, 0x80}, 3);
  EXPECT_TRUE(BpeExpand(nested.data(), uint32_t(nested.size()), out, sizeof out));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), "ABC");
  // Unpacked size 0 reads nothing.
  auto empty = BpeEntry({}, 0);
  EXPECT_TRUE(BpeExpand(empty.data(), uint32_t(empty.size()), out, sizeof out));
}

namespace {

// The block stream read the plain way, symbol by symbol: what the expander
// must write.
std::vector<uint8_t> NaiveBpe(const std::vector<uint8_t>& stream, size_t unpacked) {
  std::vector<uint8_t> out;
  size_t at = 0;
  uint8_t left[256], right[256] = {};
  while (out.size() < unpacked) {
    for (int c = 0; c < 256; ++c) left[c] = uint8_t(c);
    for (uint32_t c = 0; c < 256;) {
      uint32_t k = stream[at++];
      if (k > 127) {
        c += k - 127;
        k = 0;
        if (c == 256) break;
      }
      for (uint32_t i = 0; i <= k; ++i, ++c) {
        left[c] = stream[at++];
        if (left[c] != c) right[c] = stream[at++];
      }
    }
    const size_t length = stream[at] | (stream[at + 1] << 8);
    at += 2;
    for (size_t i = 0; i < length; ++i) {
      std::vector<uint8_t> todo = {stream[at++]};
      while (!todo.empty()) {
        const uint8_t c = todo.back();
        todo.pop_back();
        if (left[c] == c) {
          out.push_back(c);
        } else {
          todo.push_back(right[c]);
          todo.push_back(left[c]);
        }
      }
    }
  }
  return out;
}

// A table in which 0x80 stands for (A, B) and each of the next `levels`
// symbols for (previous, previous): symbol 0x80 + n expands to 2^(n+1)
// bytes.
std::vector<uint8_t> DoublingTable(uint8_t levels) {
  std::vector<uint8_t> t = {0xFF, 'A', 'B', uint8_t(levels - 1)};
  for (uint32_t c = 0x81; c < 0x81u + levels; ++c) {
    t.push_back(uint8_t(c - 1));
    t.push_back(uint8_t(c - 1));
  }
  t.push_back(uint8_t(127 + (256 - 0x81 - levels)));
  return t;
}

}  // namespace

// Pairs used again within a block, and blocks after blocks, expand as the
// plain reading does; a stream that makes more or fewer bytes than its
// header declares is refused before anything is written, however far its
// pairs reach.
TEST(Pach, BpeExpandsAsThePlainReadingAndRefusesASizeItDoesNotMake) {
  FilesTestHeaps heaps;
  // One block: the deepest symbol (2^21 bytes), a shallow one twice, a
  // literal.
  std::vector<uint8_t> stream = DoublingTable(20);
  stream.insert(stream.end(), {4, 0, 0x80 + 20, 0x80 + 3, 'z', 0x80 + 3});
  // A second block: 0x80 now stands for (x, y), 0x81 for (0x80, 0x80).
  stream.insert(stream.end(), {0xFF, 'x', 'y', 0x00, 0x80, 0x80, 0xFD, 3, 0, 0x81, '-', 0x80});
  const size_t unpacked = (size_t(1) << 21) + 16 + 1 + 16 + 4 + 1 + 2;
  const std::vector<uint8_t> expected = NaiveBpe(stream, unpacked);
  ASSERT_EQ(expected.size(), unpacked);
  std::vector<uint8_t> out(unpacked + 8, 0x5A);
  const std::vector<uint8_t> entry = BpeEntry(stream, uint32_t(unpacked));
  ASSERT_TRUE(BpeExpand(entry.data(), uint32_t(entry.size()), out.data(), uint32_t(out.size())));
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
  EXPECT_EQ(out[unpacked], 0x5A);
  for (const size_t declared : {unpacked - 1, unpacked + 1, size_t(files_data::kMaxUnpackedEntrySize)}) {
    SCOPED_TRACE(declared);
    std::vector<uint8_t> untouched(declared, 0x5A);
    const std::vector<uint8_t> claims = BpeEntry(stream, uint32_t(declared));
    EXPECT_FALSE(BpeExpand(claims.data(), uint32_t(claims.size()), untouched.data(), uint32_t(declared)));
    EXPECT_EQ(std::count(untouched.begin(), untouched.end(), 0x5A), std::ptrdiff_t(declared));
  }
}

TEST(Pach, MalformedBpeFails) {
  FilesTestHeaps heaps;
  uint8_t out[64] = {};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      // 0x80 -> (0x81, x), 0x81 -> (0x80, x): a cycle.
      {"cycle", BpeEntry({0xFF, 0x81, 0x41, 0x00, 0x80, 0x41, 0xFD, 1, 0, 0x80}, 4)},
      {"expands past the end", BpeEntry({0xFF, 0x41, 0x42, 0xFE, 1, 0, 0x80}, 1)},
      {"truncated table", BpeEntry({0xFF, 0x41}, 2)},
      {"data length past input", BpeEntry({0xFF, 0x80, 0xFE, 9, 0, 'a'}, 2)},
      {"group past 256", BpeEntry({0xFF, 0x80, 0xFF}, 2)},
      {"header only", {'B', 'P', 'E', ' ', 0, 0}},
  };
  for (auto& c : cases)
    EXPECT_FALSE(BpeExpand(c.bytes.data(), uint32_t(c.bytes.size()), out, sizeof out)) << c.what;
  // Through the pack: a damaged entry extracts to nothing.
  auto pack = fixtures::WriteRawPack({{1, cases[0].bytes}});
  PachHandle h;
  PachOpen(&h, pack.data(), uint32_t(pack.size()), 0);
  EXPECT_EQ(PachExtractEntry(&h, 0), nullptr);
}

TEST(Pach, MalformedPacksGiveFailureValues) {
  FilesTestHeaps heaps;
  auto good = fixtures::WritePack({{1, PackEntryKind::Plain, {1, 2, 3}}});
  // Directory count beyond the blob.
  auto bigCount = good;
  bigCount[4] = 0xFF;
  PachHandle h;
  PachOpen(&h, bigCount.data(), uint32_t(bigCount.size()), 0);
  EXPECT_EQ(PachFindEntry(&h, 1), -1);
  EXPECT_EQ(PachEntryData(&h, 0), nullptr);
  // Entry offset beyond the blob.
  auto badOffset = good;
  badOffset[12] = 0x40;
  PachOpen(&h, badOffset.data(), uint32_t(badOffset.size()), 0);
  EXPECT_EQ(PachEntryData(&h, 0), nullptr);
  EXPECT_EQ(PachEntrySize(&h, 0), 0u);
  EXPECT_EQ(PachExtractEntry(&h, 0), nullptr);
  // Capacity smaller than the entry.
  PachOpen(&h, good.data(), uint32_t(good.size()), 0);
  uint8_t small[2];
  EXPECT_EQ(PachUnpackEntry(&h, small, 0, 2), 0);
  // Zero entries.
  auto none = fixtures::WriteRawPack({});
  PachOpen(&h, none.data(), uint32_t(none.size()), 0);
  EXPECT_EQ(PachFindEntry(&h, 0), -1);
  EXPECT_EQ(PachEntryData(&h, 0), nullptr);
}

TEST(Pach, CompressedEntryClaimingTooMuchIsRefused) {
  FilesTestHeaps heaps;
  // Each compressed kind with a header whose unpacked size is past the limit:
  // no size to allocate, nothing unpacked, nothing extracted.
  for (const char* tag : {"BPE ", "ZLIB"}) {
    for (uint32_t claim : {files_data::kMaxUnpackedEntrySize + 1, 0xFFFFFFFFu}) {
      std::vector<uint8_t> e(tag, tag + 4);
      e.resize(12, 0);
      for (int i = 0; i < 4; ++i) e.push_back(uint8_t(claim >> (8 * i)));
      e.insert(e.end(), {0xFF, 0x41, 0x42, 0x43});
      auto pack = fixtures::WriteRawPack({{1, e}});
      PachHandle h;
      PachOpen(&h, pack.data(), uint32_t(pack.size()), 0);
      EXPECT_EQ(PachEntryUnpackedSize(&h, 0), 0u) << tag << " " << claim;
      uint8_t out[16] = {};
      EXPECT_EQ(PachUnpackEntry(&h, out, 0, sizeof out), 0) << tag << " " << claim;
      EXPECT_EQ(PachExtractEntry(&h, 0), nullptr) << tag << " " << claim;
    }
  }
}

TEST(ZlibEntry, VersionTruncationAndCorruption) {
  FilesTestHeaps heaps;
  auto data = Pattern(4000, 9);
  auto entry = fixtures::EncodeZlibEntry(data);
  std::vector<uint8_t> out(data.size(), 0xAA);
  EXPECT_EQ(InflateZlibEntry(out.data(), uint32_t(out.size()), entry.data(), uint32_t(entry.size())), 1);
  EXPECT_EQ(out, data);
  auto wrongVersion = entry;
  wrongVersion[4] = 0x31;
  std::vector<uint8_t> untouched(data.size(), 0xAA);
  EXPECT_EQ(InflateZlibEntry(untouched.data(), uint32_t(untouched.size()), wrongVersion.data(),
                             uint32_t(wrongVersion.size())),
            0);
  EXPECT_EQ(untouched[0], 0xAA);
  auto corrupt = entry;
  for (size_t i = 20; i < corrupt.size(); i += 3) corrupt[i] ^= 0x5A;
  EXPECT_EQ(InflateZlibEntry(out.data(), uint32_t(out.size()), corrupt.data(), uint32_t(corrupt.size())), 0);
  EXPECT_EQ(InflateSlotsInUse(), 0);
  // A stream length beyond the stored bytes.
  auto longLength = entry;
  longLength[11] = 0x7F;
  EXPECT_EQ(
      InflateZlibEntry(out.data(), uint32_t(out.size()), longLength.data(), uint32_t(longLength.size())), 0);
  // A stream that ends before the destination is full is a done inflation,
  // but the pack reader reports the short entry as a failure.
  std::vector<uint8_t> bigger(data.size() + 100);
  EXPECT_EQ(InflateZlibEntry(bigger.data(), uint32_t(bigger.size()), entry.data(), uint32_t(entry.size())),
            1);
  auto shortEntry = entry;
  uint32_t claimed = uint32_t(data.size() + 100);
  for (int i = 0; i < 4; ++i) shortEntry[12 + i] = uint8_t(claimed >> (8 * i));
  auto pack = fixtures::WriteRawPack({{0, shortEntry}});
  PachHandle h;
  PachOpen(&h, pack.data(), uint32_t(pack.size()), 0);
  EXPECT_EQ(PachExtractEntry(&h, 0), nullptr);
}

TEST(ZlibEntry, StateSlotsAreShared) {
  FilesTestHeaps heaps;
  void* a = InflateAlloc(nullptr, 1, 7000);
  void* b = InflateAlloc(nullptr, 1, 7000);
  void* c = InflateAlloc(nullptr, 1, 7000);
  EXPECT_EQ(InflateSlotsInUse(), 2);
  InflateFree(nullptr, a);
  void* d = InflateAlloc(nullptr, 1, 7000);
  EXPECT_EQ(d, a);
  InflateFree(nullptr, b);
  InflateFree(nullptr, c);
  InflateFree(nullptr, d);
  EXPECT_EQ(InflateSlotsInUse(), 0);
}

TEST(Pach, ExtractedEntriesGoToTheCurrentHeap) {
  FilesTestHeaps heaps;
  auto a = Pattern(5000, 1), b = Pattern(20000, 2);
  auto inner = fixtures::WritePack({{1, PackEntryKind::Plain, a}});
  auto pack = fixtures::WritePack({{10, PackEntryKind::Bpe, b}, {20, PackEntryKind::Zlib, inner}});
  PachHandle h;
  PachOpen(&h, pack.data(), uint32_t(pack.size()), 0);
  for (uint32_t heap : {1u, 3u}) {
    ScopedThreadHeap select(heap);
    uint32_t freeBefore = HeapFreeBytes(heap);
    uint8_t* entry = PachExtractEntry(&h, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(HeapIndexOfBlock(entry), heap);
    EXPECT_EQ(std::memcmp(entry, b.data(), b.size()), 0);
    PachHandle* nested = PachExtractNestedPack(&h, 1);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(HeapIndexOfBlock(nested), heap);
    EXPECT_EQ(HeapIndexOfBlock(nested->blob), heap);
    EXPECT_EQ(Unpack(*nested, 0), a);
    PachDeleteHandle(nested);
    HeapFree(entry, kAllocPlain);
    EXPECT_EQ(HeapFreeBytes(heap), freeBefore);
  }
  // Allocating from the top still takes the current heap.
  {
    ScopedThreadHeap select(2);
    SetHeapAllocMode(1);
    uint8_t* top = PachExtractEntry(&h, 0);
    SetHeapAllocMode(0);
    EXPECT_EQ(HeapIndexOfBlock(top), 2u);
    HeapFree(top, kAllocPlain);
  }
  // A full heap gives the failure value and leaves the pack usable.
  {
    ScopedThreadHeap select(2);
    HeapFiller full(2);
    EXPECT_EQ(PachExtractEntry(&h, 0), nullptr);
    EXPECT_EQ(PachExtractNestedPack(&h, 1), nullptr);
    PachHandle opened;
    PachOpenEntryAsPack(&opened, &h, 20);
    EXPECT_EQ(opened.blob, nullptr);
  }
  EXPECT_EQ(InflateSlotsInUse(), 0);
}

TEST(ZlibEntry, BlocksBeyondTheSlotsComeFromTheInflateHeap) {
  FilesTestHeaps heaps;
  SetInflateHeap(2);
  uint32_t before = GetThreadHeap();
  // Not a state block: from the inflate heap, whatever the thread's heap.
  void* window = InflateAlloc(nullptr, 1, 32768);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(window), 2u);
  EXPECT_EQ(GetThreadHeap(), before);
  // With both slots taken a state block goes there too.
  void* a = InflateAlloc(nullptr, 1, 7000);
  void* b = InflateAlloc(nullptr, 1, 7000);
  void* c = InflateAlloc(nullptr, 1, 7000);
  EXPECT_EQ(HeapIndexOfBlock(c), 2u);
  for (void* block : {window, a, b, c}) InflateFree(nullptr, block);
  EXPECT_EQ(InflateSlotsInUse(), 0);
  {
    HeapFiller full(2);
    EXPECT_EQ(InflateAlloc(nullptr, 1, 32768), nullptr);
    EXPECT_EQ(GetThreadHeap(), before);
  }
  // An inflate heap that does not exist gives nothing.
  SetInflateHeap(60);
  EXPECT_EQ(InflateHeapAlloc(nullptr, 1, 64), nullptr);
  EXPECT_EQ(GetThreadHeap(), before);
  SetInflateHeap(0);
}
