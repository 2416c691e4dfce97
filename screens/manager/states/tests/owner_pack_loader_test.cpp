/*
 * Feeds packs to a loader that hands tagged entries to two routines of an owner, and checks which
 * routine is called, with what value and payload. The Owner struct plays the receiving side and
 * records each call. Free bytes of the last heap are compared around deliveries to show that the
 * temporary blocks are given back. One test also calls UnpackTaggedEntry directly, to control the
 * memory left for a single entry.
 */
#include "screens/manager/states/owner_pack_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/tests/manager_test_support.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/preview_pack_writer.h"

namespace {

using fixtures::TaggedEntrySpec;
using manager_test::Deliver;

// What the owner's two routines received.
struct Owner {
  struct Take {
    std::string which;
    uint32_t value;
    // A copy, because the block the routine is given has been freed by the time the test looks.
    std::vector<uint8_t> payload;
  };
  std::vector<Take> takes;
  // Static with an untyped first argument, as the loader takes plain function pointers and passes
  // the owner back. The recorded name tells which routine ran, not which tag was read.
  static void Mmps(void* o, uint32_t value, const uint8_t* payload, uint32_t size) {
    static_cast<Owner*>(o)->takes.push_back({"MMPS", value, {payload, payload + size}});
  }
  static void Mmmn(void* o, uint32_t value, const uint8_t* payload, uint32_t size) {
    static_cast<Owner*>(o)->takes.push_back({"MMMN", value, {payload, payload + size}});
  }
};

uint32_t LastHeapFreeBytes() {
  HeapInfo info{};
  GetHeapInfo(LastHeapIndex(), &info);
  return info.freeBytes;
}

// Takes every free byte of the last heap while it lives.
class LastHeapFiller {
 public:
  LastHeapFiller() {
    ScopedThreadHeap last(LastHeapIndex());
    // Goes from large to small: the big blocks use up most of the heap quickly, the small ones
    // fill the gaps until not even 16 bytes can be had.
    for (uint32_t size : {1u << 20, 4096u, 256u, 16u}) {
      while (void* block = AllocHeapBlock(size, kAllocPlain)) held_.push_back(block);
    }
  }
  ~LastHeapFiller() {
    for (void* block : held_) HeapFree(block, kAllocPlain);
  }

 private:
  std::vector<void*> held_;
};

class OwnerPackLoaderTest : public manager_test::ManagerFixture {
 protected:
  void TearDown() override {
    if (loader_ != nullptr) DeleteHeapObject(loader_, 1);
    ManagerFixture::TearDown();
  }
  // Replaces the previous loader, so each case starts with a new one. The loader is given the
  // owner's address, so that owner must still exist whenever a pack is delivered.
  OwnerPackLoader* NewLoader(void* owner) {
    if (loader_ != nullptr) DeleteHeapObject(loader_, 1);
    return loader_ = NewHeapObject<OwnerPackLoader>(owner, &Owner::Mmps, &Owner::Mmmn);
  }
  OwnerPackLoader* loader_ = nullptr;
};

TEST_F(OwnerPackLoaderTest, EachTaggedEntryReachesItsRoutineOnce) {
  Owner owner;
  OwnerPackLoader* loader = NewLoader(&owner);
  EXPECT_STREQ(loader->name.text, hmcl_data::kOwnerPackName);
  // Measured after the loader is made, so that its own memory does not count as a leak.
  const uint32_t freeBefore = LastHeapFreeBytes();
  Deliver(loader, fixtures::WritePreviewPack({{kOwnerPackMmmnKey, "MMMN", 0x01020304, {9, 8}},
                                              {kOwnerPackMmpsKey, "MMPS", 1, {1, 2, 3}}}));
  ASSERT_EQ(owner.takes.size(), 2u);
  // "MMPS" first, whatever the pack's order; values read little-endian.
  EXPECT_EQ(owner.takes[0].which, "MMPS");
  EXPECT_EQ(owner.takes[0].value, 1u);
  EXPECT_EQ(owner.takes[0].payload, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(owner.takes[1].which, "MMMN");
  EXPECT_EQ(owner.takes[1].value, 0x01020304u);
  EXPECT_EQ(owner.takes[1].payload, (std::vector<uint8_t>{9, 8}));
  // The temporary blocks are freed again.
  EXPECT_EQ(LastHeapFreeBytes(), freeBefore);
  EXPECT_EQ(loader->ready.load(), 1u);
}

// An entry is handed on only if its key and tag belong together and it is at least as long as its
// header. A payload of zero bytes is no reason to skip it, so the last case expects one call.
TEST_F(OwnerPackLoaderTest, NothingIsHandedOnForWrongMissingOrShortEntries) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    size_t takes;
  };
  // Five bytes in all: the four of the tag and one more, too few for a whole value.
  const std::vector<uint8_t> shortEntry =
      fixtures::WritePack({{kOwnerPackMmpsKey, fixtures::PackEntryKind::Plain, {'M', 'M', 'P', 'S', 1}}});
  const std::vector<uint8_t> headerOnly = fixtures::WritePack(
      {{kOwnerPackMmpsKey, fixtures::PackEntryKind::Plain, fixtures::WriteTaggedEntry({0, "MMPS", 5, {}})}});
  const Case cases[] = {
      {"key 10 with the other tag", fixtures::WritePreviewPack({{kOwnerPackMmmnKey, "MMPS", 1, {1}}}), 0},
      {"key 0 with the other tag", fixtures::WritePreviewPack({{kOwnerPackMmpsKey, "MMMN", 1, {1}}}), 0},
      {"neither key", fixtures::WritePreviewPack({{3, "MMPS", 1, {1}}, {11, "MMMN", 1, {1}}}), 0},
      {"an entry shorter than its header", shortEntry, 0},
      {"a header and no payload", headerOnly, 1},
  };
  for (const Case& c : cases) {
    Owner owner;
    NewLoader(&owner);
    const uint32_t freeBefore = LastHeapFreeBytes();
    Deliver(loader_, c.file);
    EXPECT_EQ(owner.takes.size(), c.takes) << c.what;
    EXPECT_EQ(LastHeapFreeBytes(), freeBefore) << c.what;
  }
  // A file that could not be read.
  Owner owner;
  NewLoader(&owner);
  ResourceHandleOnLoaded(nullptr, 0, loader_);
  EXPECT_TRUE(owner.takes.empty());
}

TEST_F(OwnerPackLoaderTest, WithoutAnOwnerOrRoomNothingIsHandedOn) {
  NewLoader(nullptr);
  Deliver(loader_, fixtures::WritePreviewPack({{kOwnerPackMmpsKey, "MMPS", 1, {1}}}));  // no crash, no call
  Owner owner;
  const std::vector<uint8_t> pack =
      fixtures::WritePreviewPack({{kOwnerPackMmpsKey, "MMPS", 1, std::vector<uint8_t>(4096, 7)}});
  {
    // The last heap has no room left for the block.
    LastHeapFiller fill;
    // With no room for its block the entry is dropped without a call, and no later retry is
    // queued.
    UnpackTaggedEntry(&owner, pack.data(), uint32_t(pack.size()), kOwnerPackMmpsKey, kOwnerPackMmpsTag,
                      &Owner::Mmps);
  }
  EXPECT_TRUE(owner.takes.empty());
  // The same call with the memory back succeeds, which shows that only the shortage stopped the
  // first. One take, not two, confirms that the first was dropped.
  UnpackTaggedEntry(&owner, pack.data(), uint32_t(pack.size()), kOwnerPackMmpsKey, kOwnerPackMmpsTag,
                    &Owner::Mmps);
  ASSERT_EQ(owner.takes.size(), 1u);
  EXPECT_EQ(owner.takes[0].payload.size(), 4096u);
}

}  // namespace
