// The flow's screen resources loaded from the tools' pack set: the
// resource set of slot 0 with its view keys and layouts, the three text
// style tables with their items, a missing part, the setters' bounds, the
// link, the release, and the pack loaders' busy word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/files/pach.h"
#include "screens/ingame/flow_list.h"
#include "screens/ingame/flow_shared_resource.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/tests/flow_test_support.h"
#include "screens/ingame_screens/elements/flow_pack_set.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/ingame_screens/elements/screen_text_item.h"
#include "screens/ingame_screens/round_clock.h"
#include "screens/ingame_screens/screens_data.h"
#include "tools/fixtures/flow_pack_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "ui/text/asset_2d_bank.h"
#include "ui/text/font_asset.h"

namespace {

// A holder of its own (not the fixture's) loaded from the tools' pack set.
class FlowHolder : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
    holder = NewHeapObject<FlowResourceHolder>();
    ASSERT_NE(holder, nullptr);
  }
  void TearDown() override {
    if (holder != nullptr) {
      // The flow task is the fixture's.
      if (holder->inGameFlow == flow_) holder->inGameFlow = nullptr;
      const bool ownsFlow = InGameFlowHolder != nullptr && InGameFlowHolder != flow_;
      if (!ownsFlow) InGameFlowHolder = nullptr;
      DeleteFlowResourceHolder(holder, 1);
      InGameFlowHolder = nullptr;
    }
    FlowResourceBitCounterGlobal = nullptr;
    FlowTest::TearDown();
  }
  void Load(const fixtures::FlowPackSetSpec& recipe) {
    bytes = fixtures::WriteFlowPackSet(recipe);
    PachHandle pack;
    PachAttach(&pack, bytes.data(), static_cast<uint32_t>(bytes.size()));
    LoadFlowPackSet(holder, &pack);
  }
  // The preparation's world: the test's bit counter, option word 7 in the
  // boot table and the holder under test as the global one, loaded with
  // the gauge flow's packs; EndPreparation puts the table and holder back.
  void StartPreparation(FlowResourceBitCounter* status) {
    static const uint32_t kOptions[10] = {7};
    FlowResourceBitCounterGlobal = status;
    savedOptions_ = BootOptionTableGlobal;
    BootOptionTableGlobal = kOptions;
    FlowResourceHolderGlobal = holder;
    Load(fixtures::GaugeFlowPackSetSpec());
  }
  void EndPreparation() {
    BootOptionTableGlobal = savedOptions_;
    FlowResourceHolderGlobal = &holder_;
  }
  static uint32_t FreeScreenBytes() {
    HeapInfo info{};
    GetHeapInfo(static_cast<uint32_t>(ScreenHeapIndex()), &info);
    return info.freeBytes;
  }

  FlowResourceHolder* holder = nullptr;
  std::vector<uint8_t> bytes;
  const uint32_t* savedOptions_ = nullptr;
};

TEST_F(FlowHolder, LoadsTheResourceSetAndTheTextStyles) {
  fixtures::FlowPackSetSpec recipe = fixtures::GaugeFlowPackSetSpec();
  recipe.viewPages = 3;
  Load(recipe);
  EXPECT_EQ(holder->loadMask, 15u);
  ASSERT_NE(holder->mainPacks[0], nullptr);
  ASSERT_NE(holder->scenes[0], nullptr);
  ASSERT_NE(holder->scenes[0]->set, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(holder->scenes[0]), static_cast<uint32_t>(ScreenHeapIndex()));
  // The view keys are the pages of texture set 90; each resolves.
  HandleRef key;
  GetFlowViewKey(&key, holder, 0, 1);
  EXPECT_NE(key.handle, 0u);
  EXPECT_NE(GetRendererArrayEntry(&key), nullptr);
  EXPECT_EQ(GetFlowViewKey(&key, holder, 0, 3)->handle, 0u);  // past the list
  EXPECT_EQ(GetFlowViewKey(&key, holder, 0, -1)->handle, 0u);
  EXPECT_EQ(GetFlowViewKey(&key, holder, 1, 0)->handle, 0u);  // an empty slot
  EXPECT_EQ(CopySceneImageEntry(holder, 0, 3), 0u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(holder->displaySets[i], nullptr) << i;
    FontAsset* style = GetDisplaySetEntry(holder, i);
    ASSERT_NE(style, nullptr) << i;
    EXPECT_EQ(style->pageCount, 1u) << i;  // the style's font and page came in
    ScreenTextItem* item = GetTextStyleItem(holder->displaySets[i], i);
    ASSERT_NE(item, nullptr) << i;
    EXPECT_EQ(item->font, &style->font) << i;
    EXPECT_EQ(GetDisplaySetEntryWord(holder, i), item) << i;
    EXPECT_EQ(HeapIndexOfBlock(holder->displaySets[i]), static_cast<uint32_t>(ScreenHeapIndex()));
  }
  // The first style's item takes layout mode 2, the others keep 0.
  EXPECT_EQ(GetTextStyleItem(holder->displaySets[0], 0)->textLayoutModeWord, 2u);
  EXPECT_EQ(GetTextStyleItem(holder->displaySets[1], 1)->textLayoutModeWord, 0u);
  Ag2dScreenLayout* object = CreateSceneObjectFromHolder(holder, 0, fixtures::kFlowGaugeLayoutIds[2]);
  ASSERT_NE(object, nullptr);
  EXPECT_NE(object->layoutPack, nullptr);
  EXPECT_EQ(object->handleCount, 2u);
  EXPECT_EQ(object->LoadLayout(15), 1u);
  EXPECT_EQ(object->LoadLayout(16), 0u);  // the packs hold layouts 0 .. 15
  DeleteDisplayNode(object, 1);
  EXPECT_EQ(CreateSceneObjectFromHolder(holder, 5, 16), nullptr);
  EXPECT_EQ(CreateSceneObjectFromHolder(holder, 2, 16), nullptr);  // an empty slot
}

TEST_F(FlowHolder, AMissingPartLeavesItsSlotAsItWas) {
  fixtures::FlowPackSetSpec recipe;
  recipe.styles = {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}};
  Load(recipe);
  TextStyleTable* before = holder->displaySets[1];
  ASSERT_NE(before, nullptr);
  // A second set without entry 2 (text style pack 2): tables 0 and 2 are
  // built again, table 1 stays; the mask is still 15.
  recipe.styles = {{0}, {0}, {1}};
  bytes = fixtures::WriteFlowPackSet(recipe);
  std::vector<fixtures::PackEntrySpec> entries;
  PachHandle full;
  PachAttach(&full, bytes.data(), static_cast<uint32_t>(bytes.size()));
  for (uint16_t key : {0, 1, 3}) {
    const int32_t i = PachFindEntry(&full, key);
    ASSERT_GE(i, 0);
    const uint8_t* data = PachEntryData(&full, i);
    entries.push_back(
        {key, fixtures::PackEntryKind::Plain, std::vector<uint8_t>(data, data + PachEntrySize(&full, i))});
  }
  holder->loadMask = 0;
  const std::vector<uint8_t> partial = fixtures::WritePack(entries);
  PachHandle pack;
  PachAttach(&pack, partial.data(), static_cast<uint32_t>(partial.size()));
  LoadFlowPackSet(holder, &pack);
  EXPECT_EQ(holder->loadMask, 15u);
  EXPECT_EQ(holder->displaySets[1], before);
  EXPECT_NE(GetDisplaySetEntry(holder, 1), nullptr);
  EXPECT_NE(GetDisplaySetEntry(holder, 0), nullptr);
  // Table 2 comes from the new pack 3, which holds only style 1.
  EXPECT_EQ(GetDisplaySetEntry(holder, 2), nullptr);
  EXPECT_NE(GetTextStyleItem(holder->displaySets[2], 1), nullptr);
}

TEST_F(FlowHolder, ATextStylePackWithOnlyKeyTwentyGivesOnlyStyleTwo) {
  fixtures::FlowPackSetSpec recipe;
  recipe.styles = {{2}, {}, {}};
  Load(recipe);
  ASSERT_NE(holder->displaySets[0], nullptr);
  EXPECT_EQ(holder->displaySets[0]->styles[0], nullptr);
  EXPECT_EQ(holder->displaySets[0]->styles[1], nullptr);
  EXPECT_NE(holder->displaySets[0]->styles[2], nullptr);
  EXPECT_EQ(GetTextStyleItem(holder->displaySets[0], 0), nullptr);
  EXPECT_EQ(GetTextStyleItem(nullptr, 2), nullptr);
}

TEST_F(FlowHolder, ReloadingFreesWhatTheLastLoadMade) {
  const fixtures::FlowPackSetSpec recipe = fixtures::GaugeFlowPackSetSpec();
  Load(recipe);
  const uint32_t once = FreeScreenBytes();
  for (int i = 0; i < 3; ++i) Load(recipe);
  EXPECT_EQ(FreeScreenBytes(), once);
  ReleaseFlowResources(holder);
  flow_ = nullptr;  // the release deleted the flow task, the fixture's
  EXPECT_GT(FreeScreenBytes(), once);
}

TEST_F(FlowHolder, SettersKeepToTheirIndexesAndNullPacks) {
  Load(fixtures::GaugeFlowPackSetSpec());
  ResourceSetHolder* scene = holder->scenes[0];
  SetHolderScene(holder, 0, nullptr);
  EXPECT_EQ(holder->scenes[0], scene);  // a null pack keeps the scene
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
  flow_ = nullptr;
  InGameFlowHolder = nullptr;
  holder_.inGameFlow = nullptr;
  LinkInGameFlowTask(holder);
  ASSERT_NE(InGameFlowHolder, nullptr);
  EXPECT_EQ(holder->inGameFlow, InGameFlowHolder);
  EXPECT_EQ(HeapIndexOfBlock(InGameFlowHolder), static_cast<uint32_t>(ScreenHeapIndex()));
  Load(fixtures::GaugeFlowPackSetSpec());
  ReleaseFlowResources(holder);
  EXPECT_EQ(InGameFlowHolder, nullptr);
  EXPECT_EQ(holder->inGameFlow, nullptr);
  EXPECT_EQ(holder->mainPacks[0], nullptr);
  EXPECT_EQ(holder->scenes[0], nullptr);
  EXPECT_EQ(holder->displaySets[2], nullptr);
  EXPECT_EQ(holder->loadMask, 15u);  // left for the reset
  // A second release frees nothing; the holder's flow is gone.
  ReleaseFlowResources(holder);
  FlowResourceHolderGlobal = holder;
  EXPECT_EQ(HolderAnnouncer(), nullptr);
  FlowResourceHolderGlobal = &holder_;
}

TEST_F(FlowHolder, DeletingTheHolderClosesTheListener) {
  ASSERT_NE(FlowListenerHandle, nullptr);
  holder->inGameFlow = nullptr;
  InGameFlowTask* flow = flow_;
  flow_ = nullptr;
  (void)flow;  // deleted with the holder: it is the global task
  DeleteFlowResourceHolder(holder, 1);
  holder = nullptr;
  EXPECT_EQ(FlowListenerHandle, nullptr);
  EXPECT_EQ(InGameFlowHolder, nullptr);
}

TEST_F(FlowHolder, TwoLoadersRaiseTheBusyWordUntilBothAreDone) {
  FlowResourceBitCounter status;
  FlowResourceBitCounterGlobal = &status;
  FlowResourceHolderGlobal = holder;
  bytes = fixtures::WriteFlowPackSet(fixtures::GaugeFlowPackSetSpec());
  alignas(FlowPackLoader) unsigned char memory[2][sizeof(FlowPackLoader)];
  FlowPackLoader* first = ConstructFlowPackLoader(memory[0], kFlowSharedResourceName);
  EXPECT_EQ(FlowLoadBusyWord(), 1u);
  FlowPackLoader* second = ConstructFlowPackLoader(memory[1], kFlowSharedResourceName);
  EXPECT_EQ(FlowLoadBusyWord(), 2u);
  EXPECT_STREQ(first->name.text, kFlowSharedResourceName);
  // The data operation builds the set and lowers the word; it answers 0,
  // so the handle counts the load as finished.
  EXPECT_EQ(FlowPackLoaderReady(first, bytes.data(), static_cast<uint32_t>(bytes.size())), 0u);
  EXPECT_EQ(FlowLoadBusyWord(), 1u);
  EXPECT_NE(holder->scenes[0], nullptr);
  EXPECT_EQ(second->OnData(nullptr, 0), 0u);  // an unreadable file still ends its load
  EXPECT_EQ(FlowLoadBusyWord(), 0u);
  first->~FlowPackLoader();
  second->~FlowPackLoader();
  FlowResourceHolderGlobal = &holder_;
}

// The scene set-up's check before a match: a holder whose packs are all
// there for the current option word is kept and only its flow starts over;
// a stale one is released, reset and loaded again, with a new flow task.
TEST_F(FlowHolder, ThePreparationKeepsACompleteHolderAndReloadsAStaleOne) {
  FlowResourceBitCounter status;
  StartPreparation(&status);
  ASSERT_EQ(holder->loadMask, kFlowPackSetMask);
  holder->recordedOptionWord = 7;
  flow_->stateCode = kFlowPause;
  EXPECT_EQ(PrepareFlowResourceHolder(), holder);
  EXPECT_NE(holder->scenes[0], nullptr);  // kept
  EXPECT_EQ(FlowLoadBusyWord(), 0u);      // nothing loaded again
  EXPECT_EQ(holder->inGameFlow, flow_);
  EXPECT_EQ(flow_->stateCode, kFlowFight);  // the new match's flow
  // Another option word: the contents are stale. The release deletes the
  // flow task, so the fixture's own task is taken out of the global first.
  holder->inGameFlow = nullptr;
  InGameFlowHolder = nullptr;
  holder->recordedOptionWord = 6;
  EXPECT_EQ(PrepareFlowResourceHolder(), holder);
  EXPECT_EQ(holder->scenes[0], nullptr);
  EXPECT_EQ(holder->loadMask, 0u);
  EXPECT_EQ(FlowLoadBusyWord(), 1u);  // the shared resource's load is under way
  EXPECT_EQ(holder->recordedOptionWord, 7u);
  ASSERT_NE(InGameFlowHolder, nullptr);
  EXPECT_NE(InGameFlowHolder, flow_);
  EXPECT_EQ(holder->inGameFlow, InGameFlowHolder);
  EXPECT_EQ(InGameFlowHolder->stateCode, kFlowFight);
  EndPreparation();
}

// A match's end closes the flow's screens and switches the flow off; the
// next match's preparation switches its frame part on again (its drawing
// still waits for the flow, as a new task's does) and starts it over.
TEST_F(FlowHolder, ThePreparationAfterAClosedMatchSwitchesTheFlowBackOn) {
  FlowResourceBitCounter status;
  StartPreparation(&status);
  holder->recordedOptionWord = 7;
  ASSERT_EQ(PrepareFlowResourceHolder(), holder);
  ASSERT_EQ(holder->inGameFlow, flow_);
  flow_->stateCode = kFlowResults;
  CloseFlowScreens(flow_);
  EXPECT_EQ(static_cast<FrameHandler*>(flow_)->enabled.load(), 0u);
  EXPECT_EQ(PrepareFlowResourceHolder(), holder);
  EXPECT_EQ(static_cast<FrameHandler*>(flow_)->enabled.load(), 1u);
  EXPECT_EQ(static_cast<JobHandler*>(flow_)->enabled.load(), 0u);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
  EXPECT_EQ(flow_->overlayKind, kOverlayNone);
  EndPreparation();
}

// Without a holder the preparation makes one on heap 0 and starts loading
// its shared resource, by a name the disc index can find.
TEST_F(FlowHolder, WithoutAHolderThePreparationMakesOneOnHeapZero) {
  FlowResourceBitCounter status;
  FlowResourceBitCounterGlobal = &status;
  FlowResourceHolderGlobal = nullptr;
  FlowResourceHolder* made = PrepareFlowResourceHolder();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(FlowResourceHolderGlobal, made);
  EXPECT_EQ(HeapIndexOfBlock(made), 0u);
  EXPECT_EQ(FlowLoadBusyWord(), 1u);
  EXPECT_EQ(made->inGameFlow, InGameFlowHolder);
  EXPECT_NE(std::string(kFlowSharedResourceName).find('/'), std::string::npos);
  // A second creation keeps it.
  EXPECT_EQ(CreateFlowResourceHolder(), made);
  made->inGameFlow = nullptr;  // the task is the fixture's
  InGameFlowHolder = nullptr;
  DeleteHeapObject(made, 1);
  FlowResourceHolderGlobal = &holder_;
}

// A new holder's flow task waits for its packs: the preparation links it
// without starting it (the load counter, made once on heap 0, is busy), and
// the bout's restart, once the pack set is in, starts it, so its round
// clock is built with the loaded view keys.
TEST_F(FlowHolder, ANewHoldersFlowStartsWithTheBoutsRestartAfterItsPacksLoad) {
  FlowResourceHolderGlobal = nullptr;
  InGameFlowHolder = nullptr;  // the fixture's task stays the fixture's
  FlowResourceHolder* made = PrepareFlowResourceHolder();
  ASSERT_NE(made, nullptr);
  FlowResourceBitCounter* counter = FlowResourceBitCounterGlobal;
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(counter), 0u);
  EXPECT_EQ(FlowLoadBusyWord(), 1u);
  EXPECT_EQ(EnsureFlowResourceBitCounter(), counter);  // made once
  InGameFlowTask* flow = made->inGameFlow;
  ASSERT_NE(flow, nullptr);
  EXPECT_NE(flow, flow_);
  EXPECT_EQ(flow->startedFlag, 0u);
  EXPECT_EQ(flow->timerDisplay, nullptr);
  bytes = fixtures::WriteFlowPackSet(fixtures::GaugeFlowPackSetSpec());
  PachHandle pack;
  PachAttach(&pack, bytes.data(), static_cast<uint32_t>(bytes.size()));
  LoadFlowPackSet(made, &pack);
  RestartFlowList(made);
  EXPECT_EQ(flow->startedFlag, 1u);
  ASSERT_NE(flow->timerDisplay, nullptr);
  HandleRef glyphs{0, nullptr};
  GetFlowViewKey(&glyphs, made, 0, screens_data::kClockGlyphViewEntry);
  EXPECT_NE(glyphs.handle, 0u);
  EXPECT_EQ(flow->timerDisplay->glyphs[0].texture.handle, glyphs.handle);
  RestartFlowList(nullptr);   // nothing without a holder
  DeleteHeapObject(made, 1);  // with its flow task
  InGameFlowHolder = nullptr;
  DeleteHeapObject(counter, 1);
  FlowResourceHolderGlobal = &holder_;
}

}  // namespace
