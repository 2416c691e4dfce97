/*
 * Tests the flow resource holder against pack sets that the fixture writer builds in memory. Each
 * test describes a pack set in a recipe, loads it through Load and reads scenes, images and
 * display sets back through the holder's accessors. The tests share global links with the base
 * fixture, namely the flow task, the holder and the listener, so those that replace or delete one
 * must also clear or restore the fixture's references.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/blob.h"
#include "engine/files/pach.h"
#include "flow/ingame/flow_data.h"
#include "flow/ingame/flow_resource_holder.h"
#include "flow/ingame/tests/flow_test_support.h"
#include "tools/fixtures/flow_pack_writer.h"

namespace {

// A holder of its own (not the fixture's) loaded from the tools' pack set.
class FlowHolder : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // The holder is made on the screen heap. The scope ends with SetUp, so a later Load runs
    // outside it.
    const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
    holder = NewHeapObject<FlowResourceHolder>();
    ASSERT_NE(holder, nullptr);
  }
  void TearDown() override {
    if (holder != nullptr) {
      // The flow task is the fixture's.
      if (holder->inGameFlow == flow_) holder->inGameFlow = nullptr;
      // Deleting the holder also deletes the global flow. A flow that a test's link made stays in
      // the global and goes with the holder; otherwise the global is cleared first, so that the
      // fixture's flow survives for the base TearDown.
      const bool ownsFlow = InGameFlowHolder != nullptr && InGameFlowHolder != flow_;
      if (!ownsFlow) InGameFlowHolder = nullptr;
      DeleteHeapObject(holder, 1);
      InGameFlowHolder = nullptr;
    }
    FlowTest::TearDown();
  }
  void Load(const fixtures::FlowPackSetSpec& recipe) {
    // The image is kept in a member, so it outlives this call while the holder is in use.
    bytes = fixtures::WriteFlowPackSet(recipe);
    PachHandle pack;
    PachAttach(&pack, bytes.data(), static_cast<uint32_t>(bytes.size()));
    LoadFlowPackSet(holder, &pack);
  }

  FlowResourceHolder* holder = nullptr;
  std::vector<uint8_t> bytes;
};

TEST_F(FlowHolder, LoadsTheSceneAndDisplaySetsOfThePackSet) {
  fixtures::FlowPackSetSpec recipe;
  recipe.images = {0x1111, 0x2222, 0x3333};
  Load(recipe);
  EXPECT_EQ(holder->loadMask, 15u);
  ASSERT_NE(holder->mainPacks[0], nullptr);
  ASSERT_NE(holder->scenes[0], nullptr);
  EXPECT_EQ(CopySceneImageEntry(holder, 0, 1), 0x2222u);
  EXPECT_EQ(CopySceneImageEntry(holder, 0, 3), 0u);  // past the table
  EXPECT_EQ(CopySceneImageEntry(holder, 0, -1), 0u);
  EXPECT_EQ(CopySceneImageEntry(holder, 1, 0), 0u);  // empty scene
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(holder->displaySets[i], nullptr) << i;
    const auto* entry = static_cast<const uint8_t*>(GetDisplaySetEntry(holder, i));
    ASSERT_NE(entry, nullptr) << i;
    // Set i is asked for entry 10 * i: entry 0 of set 0, 10 of set 1 and 20 of set 2.
    const std::vector<uint8_t> expected =
        fixtures::FlowStyleEntry(static_cast<uint16_t>(i + 1), static_cast<uint16_t>(10 * i));
    EXPECT_EQ(std::vector<uint8_t>(entry, entry + expected.size()), expected) << i;
    EXPECT_EQ(HeapIndexOfBlock(holder->displaySets[i]), static_cast<uint32_t>(ScreenHeapIndex()));
  }
  FlowSceneObject* object = CreateSceneObjectFromHolder(holder, 0, 18);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->scene, holder->scenes[0]);
  DeleteDisplayNode(object, 1);
}

TEST_F(FlowHolder, AnEmptySceneOrNoImageChunkGivesZero) {
  fixtures::FlowPackSetSpec recipe;
  recipe.otherChunks = {{7, {1, 2, 3}}};
  // Set 0 has its entry 0, set 1 has nothing, and set 2 has entry 20 next to 10.
  recipe.styleEntries = {{0}, {}, {10, 20}};
  Load(recipe);
  // Starting from 99 proves that the call writes the size even when it returns null.
  uint32_t size = 99;
  EXPECT_EQ(GetSceneImageEntries(holder, 0, &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(CopySceneImageEntry(holder, 0, 0), 0u);
  EXPECT_NE(holder->displaySets[0], nullptr);
  EXPECT_EQ(GetDisplaySetEntry(holder, 1), nullptr);  // entry 10 of set 1 missing
  EXPECT_NE(GetDisplaySetEntry(holder, 2), nullptr);
}

TEST_F(FlowHolder, SettersKeepToTheirIndexesAndNullPacks) {
  fixtures::FlowPackSetSpec recipe;
  recipe.images = {1};
  Load(recipe);
  FlowScene* scene = holder->scenes[0];
  SetHolderScene(holder, 0, nullptr);
  EXPECT_EQ(holder->scenes[0], scene);  // a null pack keeps the scene
  // Indexes 5 and -1 lie outside the scenes and must be ignored, while 4 is still accepted.
  SetHolderScene(holder, 5, holder->mainPacks[0]);
  SetHolderScene(holder, -1, holder->mainPacks[0]);
  SetHolderScene(holder, 4, holder->mainPacks[0]);
  EXPECT_NE(holder->scenes[4], nullptr);
  SetHolderDisplaySet(holder, 1, nullptr);
  EXPECT_EQ(holder->displaySets[1], nullptr);  // a null pack empties the slot
  SetHolderDisplaySet(holder, 3, holder->mainPacks[0]);
}

TEST_F(FlowHolder, LinkCreatesTheTaskOnceAndReleaseClearsTheLink) {
  // The fixture's flow is the global: the link takes it and turns its
  // drawing off.
  LinkInGameFlowTask(holder);
  EXPECT_EQ(holder->inGameFlow, flow_);
  EXPECT_EQ(static_cast<JobHandler*>(flow_)->enabled.load(), 0u);
  // Without one the link makes it on the screen heap.
  DeleteInGameFlowTask(flow_, 1);
  // The fixture's three references to the deleted flow are cleared: the global so that the link
  // has to make a new task, the other two so that teardown cannot reach freed memory.
  flow_ = nullptr;
  InGameFlowHolder = nullptr;
  holder_.inGameFlow = nullptr;
  LinkInGameFlowTask(holder);
  ASSERT_NE(InGameFlowHolder, nullptr);
  EXPECT_EQ(holder->inGameFlow, InGameFlowHolder);
  EXPECT_EQ(HeapIndexOfBlock(InGameFlowHolder), static_cast<uint32_t>(ScreenHeapIndex()));
  fixtures::FlowPackSetSpec recipe;
  recipe.images = {5};
  Load(recipe);
  ReleaseFlowResources(holder);
  EXPECT_EQ(InGameFlowHolder, nullptr);
  EXPECT_EQ(holder->inGameFlow, nullptr);
  EXPECT_EQ(holder->mainPacks[0], nullptr);
  EXPECT_EQ(holder->scenes[0], nullptr);
  EXPECT_EQ(holder->displaySets[2], nullptr);
  EXPECT_EQ(holder->loadMask, 15u);  // left for the reset
  // A second release frees nothing; the holder's flow is gone.
  ReleaseFlowResources(holder);
  // HolderAnnouncer takes no argument, so the global points at this holder for the check and then
  // goes back to the fixture's.
  FlowResourceHolderGlobal = holder;
  EXPECT_EQ(HolderAnnouncer(), nullptr);
  FlowResourceHolderGlobal = &holder_;
}

TEST_F(FlowHolder, TheDeletingDestructorClosesTheListener) {
  ASSERT_NE(FlowListenerHandle, nullptr);
  holder->inGameFlow = nullptr;
  InGameFlowTask* flow = flow_;
  // Cleared before the delete, so that the base TearDown does not delete the flow a second time.
  flow_ = nullptr;
  (void)flow;  // deleted with the holder: it is the global
  DeleteHeapObject(holder, 1);
  // A null holder makes this fixture's TearDown skip its own delete.
  holder = nullptr;
  EXPECT_EQ(FlowListenerHandle, nullptr);
  EXPECT_EQ(InGameFlowHolder, nullptr);
}

}  // namespace

namespace {

TEST_F(FlowHolder, DisplaySetWordsAreReadWhereTheEntryHoldsThem) {
  fixtures::FlowPackSetSpec recipe;
  // Sets 0 and 1 hold the entries asked for, 0 and 10; set 2 lacks its entry 20.
  recipe.styleEntries = {{0, 10, 20}, {0, 10, 20}, {0, 10}};
  Load(recipe);
  for (int i = 0; i < 2; ++i) {
    const std::vector<uint8_t> entry =
        fixtures::FlowStyleEntry(static_cast<uint16_t>(i + 1), static_cast<uint16_t>(10 * i));
    EXPECT_EQ(GetDisplaySetEntryWord(holder, i), LoadBE32(entry.data() + kDisplayPartWordOffset)) << i;
  }
  EXPECT_EQ(GetDisplaySetEntryWord(holder, 2), 0u);  // entry 20 of set 2 missing
  EXPECT_EQ(GetDisplaySetEntryWord(holder, 3), 0u);
  EXPECT_EQ(GetDisplaySetEntryWord(holder, -1), 0u);
  SetHolderDisplaySet(holder, 1, nullptr);
  EXPECT_EQ(GetDisplaySetEntryWord(holder, 1), 0u);  // empty set
  // A part shorter than the word's place gives 0.
  uint8_t part[kDisplayPartWordOffset + 4] = {};
  part[kDisplayPartWordOffset] = 0x7F;
  // One byte short of the four-byte word: the 0x7F is in memory, but the stated size must prevent
  // the read.
  const uint32_t shortSize = kDisplayPartWordOffset + 3;
  DisplaySet set{{part, part, part}, {shortSize, shortSize, 0}};
  EXPECT_EQ(GetDisplaySetWord(&set, 1), 0u);
  // With the full size the word is read big-endian, so the first byte 0x7F becomes the highest
  // one.
  set.partSizes[1] = sizeof(part);
  EXPECT_EQ(GetDisplaySetWord(&set, 1), 0x7F000000u);
  EXPECT_EQ(GetDisplaySetWord(&set, 3), 0u);
  EXPECT_EQ(GetDisplaySetWord(nullptr, 0), 0u);
}

}  // namespace
