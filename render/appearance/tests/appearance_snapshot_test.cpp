// The appearance snapshot handler's scans of the current participants, its
// saved blocks, the notifying resource handle, the resource entry loader
// and the colour presets.
#include "render/appearance/appearance_snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "render/appearance/skin_support.h"
#include "render/appearance/tests/appearance_test_support.h"
#include "render/tests/render_test_support.h"
#include "tools/fixtures/pack_writer.h"

namespace {

// Gives each test a handler of its own and a state record whose participants are empty until the
// test fills them. The record, entries and descriptors live in the fixture, so the pointers
// between them hold for the whole test.
class AppearanceSnapshotTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    handler = ConstructAppearanceSnapshotHandler(
        AllocHeapBlock(sizeof(AppearanceSnapshotHandler), kAllocObject), 0, 0);
    gCurrentStateRecord.store(&record);
  }
  void TearDown() override {
    // The global points into this fixture, so it is cleared before the fixture goes. The order
    // reverses SetUp: record, handler, then the base world whose heaps the handler was allocated
    // from.
    gCurrentStateRecord.store(nullptr);
    DeleteAppearanceSnapshotHandler(handler, 1);
    RenderWorld::TearDown();
  }
  // Participant i with a descriptor of the mode and first field.
  void Participant(uint32_t i, uint8_t mode, uint16_t first) {
    descriptors[i] = AppearanceDescriptor{};
    // The first field is stored high byte first, as FirstField() reads it: 0x1234 becomes 0x12,
    // 0x34.
    descriptors[i].bytes[0] = uint8_t(first >> 8);
    descriptors[i].bytes[1] = uint8_t(first);
    descriptors[i].bytes[2] = mode;
    entries[i].descriptor = &descriptors[i];
    record.participants[i] = &entries[i];
  }
  // Marks a working chunk as holding the data for this pair of mode and first field, which is what
  // a scan looks for; the chunk's data stays as it was.
  void Cache(uint32_t chunk, uint8_t mode, uint16_t first) {
    handler->workingBlock[chunk].modeKey = mode;
    handler->workingBlock[chunk].fieldKey = first;
  }
  // Puts the handler into a running scan directly. Status is set back to 1 each time, so a later 2
  // can only come from the run that follows.
  void StartScan(uint32_t index = 0) {
    handler->scanState = 1;
    handler->participantIndex = index;
    handler->status = 1;
  }

  AppearanceSnapshotHandler* handler = nullptr;
  TestStateObject record;
  AppearanceRecord entries[kParticipantCount];
  AppearanceDescriptor descriptors[kParticipantCount];
};

TEST_F(AppearanceSnapshotTest, TheBlocksStartZeroedOnTheirHeaps) {
  ASSERT_NE(handler->workingBlock, nullptr);
  ASSERT_NE(handler->savedBlocks[0], nullptr);
  ASSERT_NE(handler->savedBlocks[1], nullptr);
  // A lower bound only, which leaves the heap free to hand out a larger block.
  EXPECT_GE(HeapBlockSize(handler->workingBlock), kAppearanceBlockBytes);
  for (uint32_t c = 0; c < kAppearanceChunkCount; ++c) {
    EXPECT_EQ(handler->workingBlock[c].modeKey, 0u);
    // The last data byte of each chunk shows that the zeroing reaches the chunk's end and not just
    // its keys.
    EXPECT_EQ(handler->savedBlocks[1][c].data[kAppearanceChunkDataBytes - 1], 0);
  }
  EXPECT_EQ(handler->scanState, 0u);
  EXPECT_EQ(IsAppearanceSnapshotStatusOne(handler), 0u);
}

TEST_F(AppearanceSnapshotTest, AScanOfCachedParticipantsCompletesInOneFrame) {
  Participant(0, 3, 0x1234);
  Participant(1, 4, 0x0042);
  // The chunks lie in the opposite order to the participants and away from index 0, so the scan
  // has to find them by key, not by position.
  Cache(5, 4, 0x0042);
  Cache(9, 3, 0x1234);
  StartScan();
  EXPECT_EQ(IsAppearanceSnapshotStatusOne(handler), 1u);
  RunAppearanceSnapshotHandler(handler);
  EXPECT_EQ(handler->status, 2u);
  EXPECT_EQ(handler->scanState, 0u);
  EXPECT_EQ(handler->participantIndex, 2u);  // stopped at the first absent participant
}

TEST_F(AppearanceSnapshotTest, AMissingParticipantCostsAFrameAndIsPassedOver) {
  Participant(0, 3, 7);
  Participant(1, 5, 8);  // not cached
  // Shares its pair with participant 0, so the single chunk cached below serves both.
  Participant(2, 3, 7);
  Cache(0, 3, 7);
  StartScan();
  // The first run gets past participant 0 and stops at 1, leaving the index there and the state at
  // 2. The second only steps the index to 2 and returns the state to 1. The third finds
  // participant 2 cached, meets the absent 3 and completes.
  RunAppearanceSnapshotHandler(handler);
  EXPECT_EQ(handler->scanState, 2u);
  EXPECT_EQ(handler->participantIndex, 1u);
  RunAppearanceSnapshotHandler(handler);  // the missing one is passed over
  EXPECT_EQ(handler->scanState, 1u);
  EXPECT_EQ(handler->participantIndex, 2u);
  RunAppearanceSnapshotHandler(handler);
  EXPECT_EQ(handler->scanState, 0u);
  EXPECT_EQ(handler->status, 2u);
}

TEST_F(AppearanceSnapshotTest, AModeOfZeroOrAnIndexPastTheLimitCompletesTheScan) {
  Participant(0, 0, 99);  // not cached, but mode 0: nothing to wait for
  StartScan();
  RunAppearanceSnapshotHandler(handler);
  EXPECT_EQ(handler->status, 2u);
  // Starts beyond the limit, so the scan has to end on the index alone.
  StartScan(kAppearanceParticipantLimit + 1);
  RunAppearanceSnapshotHandler(handler);
  EXPECT_EQ(handler->status, 2u);
  EXPECT_EQ(handler->scanState, 0u);
  // Idle: nothing happens.
  handler->status = 7;
  // The scan state is 0 from the run before, and 7 is a status no scan here produces, so a write
  // by the idle handler would show.
  RunAppearanceSnapshotHandler(handler);
  EXPECT_EQ(handler->status, 7u);
}

TEST_F(AppearanceSnapshotTest, SavedBlocksAreWholeCopies) {
  Cache(10, 6, 6);
  handler->workingBlock[10].data[100] = 0x77;
  handler->workingBlock[10].last = 5;
  SaveAppearanceSnapshot(handler, 1);
  EXPECT_EQ(handler->savedBlocks[1][10].data[100], 0x77);
  // Block 0 is still zero, so the save went to the block asked for and no other.
  EXPECT_EQ(handler->savedBlocks[0][10].data[100], 0);
  // Wiping the working block means the values checked after the restore can only have come from
  // the saved copy.
  std::memset(handler->workingBlock, 0, kAppearanceBlockBytes);
  RestoreAppearanceSnapshot(handler, 1);
  EXPECT_EQ(handler->workingBlock[10].modeKey, 6u);
  EXPECT_EQ(handler->workingBlock[10].last, 5u);
  SaveAppearanceSnapshot(handler, 2);  // no such block: nothing
  // Mended: a missing block is neither read nor written.
  AppearanceChunk* saved = handler->savedBlocks[0];
  // The pointer is set aside and put back below, so that the handler still has its block when
  // TearDown deletes it.
  handler->savedBlocks[0] = nullptr;
  RestoreAppearanceSnapshot(handler, 0);
  SaveAppearanceSnapshot(handler, 0);
  handler->savedBlocks[0] = saved;
  // Key 6 survives both calls: restoring from the absent block left the working block alone.
  EXPECT_EQ(handler->workingBlock[10].modeKey, 6u);
}

// Keeps the pointer and size of each call rather than the bytes, so a test can check that it was
// handed the very buffer passed in, and how often.
class Listener : public NotifyingResourceListener {
 public:
  void OnResourceLoaded(const uint8_t* data, uint32_t size) override { heard.emplace_back(data, size); }
  std::vector<std::pair<const uint8_t*, uint32_t>> heard;
};

TEST_F(AppearanceSnapshotTest, TheListenerHearsDataAndSizeOnce) {
  auto* handle = NewHeapObject<NotifyingResourceHandle>();
  Listener listener;
  handle->listener.store(&listener);
  uint8_t bytes[5] = {};
  EXPECT_EQ(handle->OnData(bytes, 5), 0u);
  ASSERT_EQ(listener.heard.size(), 1u);
  EXPECT_EQ(listener.heard[0].first, bytes);
  EXPECT_EQ(listener.heard[0].second, 5u);
  // Delivery detaches the listener, which is why the handle is idle next and a second notification
  // reaches nobody.
  EXPECT_EQ(handle->listener.load(), nullptr);
  EXPECT_EQ(IsNotifyingHandleBusy(handle), 0u);
  EXPECT_EQ(NotifyResourceLoaded(handle, bytes, 5), 0u);  // forgotten: no call, no crash
  EXPECT_EQ(listener.heard.size(), 1u);
  DeleteNotifyingResourceHandle(handle, 1);
}

// The handle stays busy while its listener works on the data, so that a
// thread that sees it idle also sees what the listener did.
TEST_F(AppearanceSnapshotTest, TheHandleIsBusyUntilItsListenerHasRun) {
  auto* handle = NewHeapObject<NotifyingResourceHandle>();
  struct Watcher : NotifyingResourceListener {
    NotifyingResourceHandle* handle = nullptr;
    uint32_t busyWhileCalled = 0;
    void OnResourceLoaded(const uint8_t*, uint32_t) override {
      // Asks from inside the callback: a handle that turned idle before calling would leave 0
      // here, as would a callback that never ran.
      busyWhileCalled = IsNotifyingHandleBusy(handle);
    }
  } watcher;
  watcher.handle = handle;
  EXPECT_EQ(IsNotifyingHandleBusy(handle), 0u);
  handle->listener.store(&watcher);
  EXPECT_EQ(IsNotifyingHandleBusy(handle), 1u);
  EXPECT_EQ(NotifyResourceLoaded(handle, nullptr, 0), 0u);  // a file that could not be read: null and 0
  EXPECT_EQ(watcher.busyWhileCalled, 1u);
  EXPECT_EQ(IsNotifyingHandleBusy(handle), 0u);
  EXPECT_EQ(IsNotifyingHandleBusy(nullptr), 0u);
  DeleteNotifyingResourceHandle(handle, 1);
}

// Logs both calls in one list, the reallocation as 0 and the load as its entry count, so their
// order can be checked. The pack is searched during the call and its handle is not kept.
class EntryTarget : public ResourceEntryTarget {
 public:
  void ReallocHeldBlock() override { calls.push_back(0); }
  void LoadResourceEntries(const PachHandle* pack, uint32_t count) override {
    calls.push_back(count);
    found = PachFindEntry(pack, 12) >= 0;
  }
  std::vector<uint32_t> calls;
  bool found = false;
};

TEST_F(AppearanceSnapshotTest, TheEntryLoaderFillsItsTargetAndIsDoneWithoutOne) {
  auto* loader = NewHeapObject<ResourceEntryLoader>();
  EXPECT_EQ(loader->entryCount, kResourceEntryLoaderCount);
  EXPECT_EQ(loader->heapIndex, LastHeapIndex());
  EXPECT_TRUE(IsResourceEntryLoaderDone(loader));  // no target: nothing will load it
  EntryTarget target;
  loader->target = &target;
  EXPECT_FALSE(IsResourceEntryLoaderDone(loader));
  std::vector<uint8_t> pack = fixtures::WritePack({{12, fixtures::PackEntryKind::Plain, {1}}});
  // The bytes belong to the vector, which frees them itself, so the loader must not treat the
  // buffer as its own.
  loader->ownsLoadedBuffer = 0;
  EXPECT_EQ(loader->OnData(pack.data(), uint32_t(pack.size())), 0u);
  // The target's block is reallocated first and the entries loaded second, each once.
  EXPECT_EQ(target.calls, (std::vector<uint32_t>{0, kResourceEntryLoaderCount}));
  EXPECT_TRUE(target.found);
  EXPECT_TRUE(IsResourceEntryLoaderDone(loader));
  DeleteResourceEntryLoader(loader, 1);
}

// A preset's eight values are a skin component's words: width, height, x,
// y, texture index and three spare; its images stay.
TEST_F(AppearanceSnapshotTest, ColourPresetsCopyEightValuesAndIgnoreUnknownIndices) {
  // Gathers the eight words in the order a preset lists them and leaves the image pointers out, so
  // those are checked separately.
  const auto words = [](const SkinComponentEntry& e) {
    return std::vector<uint16_t>{e.width,        e.height,       e.x,           e.y, e.textureIndex,
                                 e.halfwords[0], e.halfwords[1], e.halfwords[2]};
  };
  TgaFileHolder image;
  SkinComponentEntry out{9, 9, 9, 9, 9, {9, 9, 9}, &image, nullptr, nullptr, nullptr, {}};
  CopySkinColourPreset(nullptr, 2, &out);
  EXPECT_EQ(words(out),
            std::vector<uint16_t>(std::begin(kSkinColourPresets[2]), std::end(kSkinColourPresets[2])));
  EXPECT_EQ(out.baseImage, &image);
  SkinComponentEntry untouched{9, 9, 9, 9, 9, {9, 9, 9}, nullptr, nullptr, nullptr, nullptr, {}};
  // The nearest indices outside the table, one at each end; the null destination after them must
  // be tolerated too.
  CopySkinColourPreset(nullptr, -1, &untouched);
  CopySkinColourPreset(nullptr, int32_t(std::size(kSkinColourPresets)), &untouched);
  CopySkinColourPreset(nullptr, 0, nullptr);
  // Round brackets make this eight nines; braces would make a list of two values, 8 and 9.
  EXPECT_EQ(words(untouched), std::vector<uint16_t>(8, 9));
}

// The presets place the seven components: each inside one of the two
// full-size textures, no two of a texture overlapping, none empty.
TEST_F(AppearanceSnapshotTest, ColourPresetsPlaceEachComponentInsideItsTextureAlone) {
  std::vector<SkinComponentEntry> c(kSkinComponentCount);
  for (uint32_t i = 0; i < kSkinComponentCount; ++i) {
    c[i] = SkinComponentEntry{};
    CopySkinColourPreset(nullptr, int32_t(i), &c[i]);
    // Stops the test on failure, because the index is used to read kSkinSizes just below.
    ASSERT_LT(c[i].textureIndex, 2u) << i;
    EXPECT_GT(c[i].width, 0u) << i;
    EXPECT_GT(c[i].height, 0u) << i;
    // The sum is the first column past the component, so equality is allowed: x 384 with width 128
    // ends at 512 and just fits a texture 512 wide.
    EXPECT_LE(uint32_t(c[i].x) + c[i].width, kSkinSizes[c[i].textureIndex]) << i;
    EXPECT_LE(uint32_t(c[i].y) + c[i].height, kSkinSizes[c[i].textureIndex]) << i;
  }
  for (uint32_t i = 0; i < kSkinComponentCount; ++i)
    for (uint32_t j = i + 1; j < kSkinComponentCount; ++j) {
      // Components of different textures may use the same coordinates.
      if (c[i].textureIndex != c[j].textureIndex) continue;
      // Two rectangles are apart once one ends at or before the other's start on either axis.
      // Touching edges pass: x 0 with width 64 against x 64 gives 64 <= 64.
      const bool apart = c[i].x + c[i].width <= c[j].x || c[j].x + c[j].width <= c[i].x ||
                         c[i].y + c[i].height <= c[j].y || c[j].y + c[j].height <= c[i].y;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
}

}  // namespace
