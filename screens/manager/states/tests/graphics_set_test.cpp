/*
 * Checks how graphics sets and the pair holder unpack nested packs, answer lookups and handle bad
 * input or a full heap. WriteGraphicsSetPack builds each pack in memory from outer keys, each with
 * its list of inner keys. A set receives the pack directly through its fill function, while a
 * holder first starts a load and gets its data when Deliver hands the pack to its loader. Until
 * that delivery its lookups must answer -1 and its data words 0.
 */
#include "screens/manager/states/graphics_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "render/resources/graphics_resource.h"
#include "screens/manager/states/hmcl_pair_holder.h"
#include "screens/manager/tests/manager_test_support.h"
#include "tools/fixtures/graphics_set_writer.h"

namespace {

using fixtures::GraphicsSetResourceSpec;
using fixtures::PackEntryKind;
using fixtures::WriteGraphicsSetPack;
using manager_test::Deliver;

class GraphicsSetTest : public manager_test::ManagerFixture {
 protected:
  static constexpr int32_t kHeap = 3;
};

TEST_F(GraphicsSetTest, TheThreeResourceSetTakesKeysZeroAndTwoOnly) {
  struct Case {
    const char* what;
    std::vector<GraphicsSetResourceSpec> resources;
    int32_t counts[3];
    int32_t countWord;
  };
  // In each row countWord equals the third count, so the set's `count` follows outer key 2 alone:
  // 3 for {2, 0, 3}, but 0 for {1, 2, 0}, although keys 0 and 1 were filled there.
  const Case cases[] = {
      {"keys 0 and 2", {{0, {5, 6}}, {2, {7, 8, 9}}}, {2, 0, 3}, 3},
      {"no key 2", {{0, {5}}, {1, {6, 7}}}, {1, 2, 0}, 0},
      {"compressed nested packs",
       {{0, {1}, PackEntryKind::Zlib}, {2, {2}, PackEntryKind::Bpe}},
       {1, 0, 1},
       1},
      {"an outer key past the three", {{5, {1, 2}}}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    TripleGraphicsSet* set = NewHeapObject<TripleGraphicsSet>(kHeap);
    ASSERT_NE(set, nullptr);
    const std::vector<uint8_t> pack = WriteGraphicsSetPack(c.resources);
    FillTripleGraphicsSet(set, pack.data(), uint32_t(pack.size()));
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(set->keyCounts[k], c.counts[k]) << c.what << " " << k;
      // The resource objects are expected to exist even for a key the pack lacks; their reference
      // count is then 0.
      EXPECT_EQ(set->resources[k]->refCount, c.counts[k]) << c.what << " " << k;
    }
    EXPECT_EQ(set->count, c.countWord) << c.what;
    DeleteHeapObject(set, 1);
  }
}

TEST_F(GraphicsSetTest, KeysEntriesAndBounds) {
  GraphicsSet* set = NewHeapObject<GraphicsSet>(kHeap);
  ASSERT_NE(set, nullptr);
  // The inner keys are given out of order on purpose: 0x0102, 0xFFEE, 7 must come back as 7,
  // 0x0102, 0xFFEE.
  const std::vector<uint8_t> pack = WriteGraphicsSetPack({{0, {0x0102, 0xFFEE, 7}}});
  FillGraphicsSet(set, pack.data(), uint32_t(pack.size()));
  ASSERT_EQ(set->count, 3);
  EXPECT_EQ(set->keys[0], 7u);  // the nested pack's directory is sorted
  EXPECT_EQ(set->keys[1], 0x0102u);
  EXPECT_EQ(set->keys[2], 0xFFEEu);
  HandleRef entry{1, nullptr};
  GetGraphicsSetEntry(&entry, set, 1);
  EXPECT_EQ(entry.handle, set->resource->refs[1].handle);
  // With three keys the valid indices are 0 to 2, so these are one below, one past the end and far
  // outside.
  for (int32_t i : {-1, 3, 1000}) {
    GetGraphicsSetEntry(&entry, set, i);
    EXPECT_EQ(entry.handle, 0u) << i;
    SetGraphicsSetKey(set, i, 9);  // dropped
  }
  SetGraphicsSetKey(set, 0, 0x12345678u);
  EXPECT_EQ(set->keys[0], 0x5678u);  // low 16 bits
  // A second key array replaces (and frees) the first.
  AllocGraphicsSetKeys(set, 2);
  EXPECT_EQ(set->count, 2);
  // A count too large to allocate must leave a null array and a count of 0, not the two keys set
  // up just before.
  AllocGraphicsSetKeys(set, 0x40000000);
  EXPECT_EQ(set->keys, nullptr);
  EXPECT_EQ(set->count, 0);
  SetGraphicsSetKey(set, 0, 1);  // no array: dropped
  DeleteHeapObject(set, 1);
}

TEST_F(GraphicsSetTest, MalformedPacksLeaveTheSetEmpty) {
  GraphicsSet* set = NewHeapObject<GraphicsSet>(kHeap);
  ASSERT_NE(set, nullptr);
  std::vector<uint8_t> pack = WriteGraphicsSetPack({{0, {1, 2}}});
  // Half a pack still begins like a real one, so the fill has to notice that the data ends early.
  pack.resize(pack.size() / 2);
  FillGraphicsSet(set, pack.data(), uint32_t(pack.size()));
  FillGraphicsSet(set, nullptr, 0);
  // This pack is well formed but has only outer key 1. The plain set takes its keys from outer key
  // 0, so it stays empty.
  const std::vector<uint8_t> noZero = WriteGraphicsSetPack({{1, {1, 2}}});
  FillGraphicsSet(set, noZero.data(), uint32_t(noZero.size()));
  EXPECT_EQ(set->count, 0);
  DeleteHeapObject(set, 1);
}

TEST_F(GraphicsSetTest, PairHolderLoadsOnItsHeapAndAnswersLookups) {
  const uint32_t callerHeap = GetThreadHeap();
  HmclPairHolder* a = NewHeapObject<HmclPairHolder>(kHeap);
  HmclPairHolder* b = NewHeapObject<HmclPairHolder>(kHeap);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  LoadHmclPairA(a, "HMCL/PAIRA.PAK");
  LoadHmclPairB(b, "HMCL/PAIRB.PAK");
  // Loading puts its block on the holder's heap, yet the thread's own heap setting must be the
  // same afterwards as before.
  EXPECT_EQ(GetThreadHeap(), callerHeap);
  EXPECT_EQ(HeapIndexOfBlock(a->data), uint32_t(kHeap));
  EXPECT_EQ(GetLoaderDataWord(a), 0u);
  Deliver(a->loader, WriteGraphicsSetPack({{0, {10, 11}}, {1, {20}}, {2, {30, 31, 32}}}));
  Deliver(b->loader, WriteGraphicsSetPack({{0, {40, 41}}}));
  EXPECT_NE(GetLoaderDataWord(a), 0u);
  EXPECT_NE(GetLoaderDataWord(b), 0u);
  // The pair A word is the number of entries under outer key 2, here 30, 31 and 32. A pair B
  // holder answers 0 even when loaded.
  EXPECT_EQ(GetHmclPairDataWord(a), 3);
  EXPECT_EQ(GetHmclPairDataWord(b), 0);
  struct Find {
    int32_t table;
    uint32_t value;
    int32_t index;
  };
  // Table 0 holds 10 and 11, so 11 is found at index 1. The value 10 is not in table 2, and tables
  // 3 and -1 do not exist; these all answer -1.
  for (const Find f :
       {Find{0, 11, 1}, Find{1, 20, 0}, Find{2, 32, 2}, Find{2, 10, -1}, Find{3, 10, -1}, Find{-1, 10, -1}}) {
    EXPECT_EQ(FindHmclPairTableValue(a, f.table, f.value), f.index) << f.table << " " << f.value;
  }
  EXPECT_EQ(FindHmclPairValue(b, 41), 1);
  EXPECT_EQ(FindHmclPairValue(b, 42), -1);
  EXPECT_EQ(FindHmclPairValue(a, 11), -1);  // the other kind
  // A second load replaces the pair: nothing until its data arrives.
  LoadHmclPairB(b, "HMCL/PAIRB.PAK");
  EXPECT_EQ(GetLoaderDataWord(b), 0u);
  EXPECT_EQ(FindHmclPairValue(b, 41), -1);
  DeleteHeapObject(a, 1);
  DeleteHeapObject(b, 1);
  EXPECT_EQ(GetLoaderDataWord(nullptr), 0u);
  EXPECT_EQ(FindHmclPairTableValue(nullptr, 0, 1), -1);
}

TEST_F(GraphicsSetTest, AnExhaustedHeapLoadsNothing) {
  HmclPairHolder* holder = NewHeapObject<HmclPairHolder>(kHeap);
  ASSERT_NE(holder, nullptr);
  const uint32_t saved = GetThreadHeap();
  // AllocHeapBlock takes no heap argument and uses the thread's heap, so that is switched to the
  // holder's heap while it is being filled and put back before the load.
  SetThreadHeap(kHeap);
  std::vector<void*> held;
  // Going from large to small blocks fills the gaps the larger sizes leave, until not even 16
  // bytes can be had.
  for (uint32_t size : {65536u, 4096u, 256u, 16u}) {
    while (void* block = AllocHeapBlock(size, kAllocPlain)) held.push_back(block);
  }
  SetThreadHeap(saved);
  LoadHmclPairA(holder, "HMCL/PAIRA.PAK");
  EXPECT_EQ(GetLoaderDataWord(holder), 0u);
  EXPECT_EQ(GetHmclPairDataWord(holder), 0);
  EXPECT_EQ(FindHmclPairTableValue(holder, 0, 0), -1);
  for (void* block : held) HeapFree(block, kAllocPlain);
  // With room again the holder loads.
  LoadHmclPairA(holder, "HMCL/PAIRA.PAK");
  ASSERT_NE(holder->loader, nullptr);
  // One entry under outer key 2 is enough to make the data word 1.
  Deliver(holder->loader, WriteGraphicsSetPack({{2, {1}}}));
  EXPECT_EQ(GetHmclPairDataWord(holder), 1);
  DeleteHeapObject(holder, 1);
}

}  // namespace

namespace {

TEST_F(GraphicsSetTest, APairHolderBuildsInPlaceEmpty) {
  void* memory = AllocHeapBlock(uint32_t(sizeof(HmclPairHolder)), kAllocObject);
  ASSERT_NE(memory, nullptr);
  // Heap index 9 is only recorded here. The memory was already allocated by the caller, and
  // neither data nor a loader exists until a load.
  HmclPairHolder* holder = ConstructHmclPairHolder(memory, 9);
  ASSERT_EQ(holder, memory);
  EXPECT_EQ(holder->heapIndex, 9);
  EXPECT_EQ(holder->data, nullptr);
  EXPECT_EQ(holder->loader, nullptr);
  EXPECT_EQ(GetLoaderDataWord(holder), 0u);
  DeleteHeapObject(holder, 1);
  EXPECT_EQ(ConstructHmclPairHolder(nullptr, 9), nullptr);
}

}  // namespace
