#include "match/state/state_module_base.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/async_job_queue.h"
#include "match/state/tests/state_test_support.h"
#include "render/appearance/appearance_snapshot.h"
#include "render/appearance/character_skin.h"
#include "render/display_timing.h"
#include "render/renderer.h"
#include "render/resources/texture_object.h"
#include "render/tests/render_test_support.h"
#include "runtime/xapi/xconfig.h"
#include "tools/fixtures/item_pack_writer.h"
#include "tools/fixtures/palette_image_writer.h"

namespace {

using state_test::DeliverPack;
using state_test::MakeItem;

class StateModuleBaseTest : public state_test::StateWorld {
 protected:
  void SetUp() override {
    StateWorld::SetUp();
    ConstructAsyncJobQueue(&queue_, 0, 0);
    items_.assign(kItemRecords11Size, 0);
    for (size_t k = 0; k < kItemRecordCount; ++k) InitItemRecord(ItemRecordAt(items_.data(), k));
    source_.sourceId = 5300;
    source_.builderByte = 4;
    source_.itemArray = items_.data();
  }
  void TearDown() override {
    if (module_) DeleteStateModuleBase(module_, 1);
    module_ = nullptr;
    while (queue_.cursor) RunAsyncJob(&queue_);
    DestroyAsyncJobQueue(&queue_);
    StateWorld::TearDown();
  }
  void SetItem(size_t k, const ItemRecord& r) { std::memcpy(ItemRecordAt(items_.data(), k), r.data(), 100); }
  StateModuleBase* Make() {
    module_ = NewHeapObject<StateModuleBase>(kSceneModuleGroup, int32_t(LastHeapIndex()), -1,
                                             int32_t(LastHeapIndex()), nullptr, &source_);
    return module_;
  }
  // Runs until the module is ready (states 1, 2, then 3).
  void MakeReady() {
    Make();
    StateModuleBaseRun(module_);  // the drawing objects made; the builder's load under way
    ASSERT_TRUE(state_test::DeliverSkinPack(module_->ModuleBuilder));
    StateModuleBaseRun(module_);
    ASSERT_EQ(module_->State, ModuleLoadStep::kLoaded);
    ASSERT_EQ(module_->Loaded, 1u);
  }

  AsyncJobQueue queue_{};
  std::vector<uint8_t> items_;
  StateSourceRecord source_;
  StateModuleBase* module_ = nullptr;
};

// The drawing side sees the module's own heap words and slot bindings:
// heap A is the module heap, the work heap the secondary one (-1: none)
// and heap B the draw-set heap, also in a module whose bookkeeping was
// copied from another.
TEST_F(StateModuleBaseTest, TheDrawingSideReadsTheModulesHeapsAndSlotBindings) {
  const struct { int32_t module, secondary, drawSet; } cases[] = {{2, -1, 3}, {3, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    StateModuleBase* m = NewHeapObject<StateModuleBase>(kSceneModuleGroup, c.module, c.secondary, c.drawSet,
                                                        nullptr, &source_);
    ASSERT_NE(m, nullptr);
    const CharacterStateObject* seen = m;
    EXPECT_EQ(GetWordA(seen), uint32_t(c.module));
    EXPECT_EQ(GetStateWorkHeapIndex(seen), c.secondary);
    EXPECT_EQ(GetStateHeapIndex(seen), uint32_t(c.drawSet));
    EXPECT_EQ(GetStatePartBlock(m), GetSlotBindingTable(m));
    StateModuleBase* copy = NewHeapObject<StateModuleBase>(kSceneModuleGroup, 0, -1, 0, nullptr, &source_);
    ASSERT_NE(copy, nullptr);
    CopyStateModuleBaseFields(copy, m);
    EXPECT_EQ(GetStateHeapIndex(copy), uint32_t(c.drawSet));
    EXPECT_EQ(GetStateWorkHeapIndex(copy), c.secondary);
    DeleteStateModuleBase(copy, 1);
    DeleteStateModuleBase(m, 1);
  }
}

TEST_F(StateModuleBaseTest, ABuilderThatIsNotReadyKeepsTheModuleUnloaded) {
  Make();
  EXPECT_EQ(module_->State, ModuleLoadStep::kCreateObjects);
  StateModuleBaseRun(module_);
  ASSERT_NE(module_->ModuleBuilder, nullptr);
  EXPECT_EQ(module_->ModuleBuilder->renderMode, 4u);  // the source's builder byte
  EXPECT_NE(module_->ModuleMarker, nullptr);
  // Back to the wait with the builder not ready.
  module_->ModuleBuilder->ready = 0;
  module_->Loaded = 0;
  module_->State = ModuleLoadStep::kAwaitBuilder;
  StateModuleBaseRun(module_);
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->State, ModuleLoadStep::kAwaitBuilder);
  EXPECT_EQ(GetLoaded(module_), 0u);
  module_->ModuleBuilder->ready = 1;
  StateModuleBaseRun(module_);
  EXPECT_EQ(GetLoaded(module_), 1u);
  // A stop request in the idle state ends in state 18.
  RequestStateStop(module_);
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->State, ModuleLoadStep::kDone);
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->SavedEntryIndex, kNoEntryIndex);
}

TEST_F(StateModuleBaseTest, BeginTakesTheExtraIndexFromAnIdBelow5000AndEntryTenItemTen) {
  SetItem(10, MakeItem(9, 910));
  source_.sourceId = 4273;
  MakeReady();
  BeginStateLoad(module_);
  EXPECT_EQ(module_->ExtraItemIndex, 3);
  EXPECT_EQ(module_->State, ModuleLoadStep::kStartEntry);
  EXPECT_EQ(IsLoadFinished(module_), 0u);
  EXPECT_EQ(GetLoading(module_), 1u);
  // Entry 10 takes item 10: the array holds no item past it.
  ASSERT_NE(module_->Entries[10], nullptr);
  EXPECT_EQ(module_->Entries[10]->Item, ItemRecordAt(items_.data(), 10));
  EXPECT_EQ(module_->GetExtraItemBase(), ItemRecordAt(items_.data(), 10));
  EXPECT_EQ(module_->ModuleBuilder->textureSet.groupOneBase, 0);
  // An id of 5000 or more leaves the index as it was.
  source_.sourceId = 5004;
  BeginStateLoad(module_);
  EXPECT_EQ(module_->ExtraItemIndex, 3);
  // Without an item array there are no entries.
  source_.itemArray = nullptr;
  BeginStateLoad(module_);
  for (ItemEntry* e : module_->Entries) EXPECT_EQ(e, nullptr);
  EXPECT_EQ(module_->GetExtraItemBase(), nullptr);
}

TEST_F(StateModuleBaseTest, TheWalksStopAtTheFirstUnusedItemAndSkipNonLoadingOnes) {
  SetItem(0, MakeItem(1, 101));
  ItemRecord skipped = MakeItem(2, 201);
  skipped.SetU8(ItemRecordLayout::kLoadFlag, 0);
  SetItem(1, skipped);
  ItemRecord third = MakeItem(3, 301);
  third.SetU16(ItemRecordLayout::kCatalogueId, 301);  // word 12 of its slot block
  SetItem(2, third);
  MakeReady();
  BeginStateLoad(module_);
  module_->EntryIndex = 0;
  EXPECT_EQ(AdvanceToNextUsedEntry(module_), 1);
  EXPECT_EQ(module_->EntryIndex, 2);
  EXPECT_EQ(AdvanceToNextUsedEntry(module_), 0);  // item 3 is unused
  // Bindings: the highest used, loading entry that holds a part wins its slot.
  uint8_t packed[4] = {1, 2, 3, 4};
  auto give = [&](int32_t entry, int32_t part) {
    PartRecord* p = GetPartRecord(module_->Entries[entry], part);
    p->PackedData = static_cast<uint8_t*>(AllocHeapBlock(4, kAllocPlain));
    std::memcpy(p->PackedData, packed, 4);
    p->PackedSize = 4;
  };
  give(0, 1);
  give(2, 1);
  give(1, 2);  // entry 1 does not take part
  give(0, 5);
  BuildSlotBindings(module_);
  EXPECT_EQ(module_->SlotBindings.SlotRecordRef[1], GetPartRecord(module_->Entries[2], 1));
  EXPECT_EQ(module_->SlotBindings.SlotRecordRef[5], GetPartRecord(module_->Entries[0], 5));
  EXPECT_EQ(module_->SlotBindings.SlotRecordRef[2], nullptr);
  EXPECT_EQ(LoadBE16(module_->SlotBindings.SlotBlock[2] + 12), 0xFFFF);
  EXPECT_EQ(LoadBE16(module_->SlotBindings.SlotBlock[1] + 12), 301);
  // The entry walks visit the non-loading entry 1 and stop at item 3.
  ReleaseEntrySlotsFree(module_, 1);
  EXPECT_EQ(GetPartRecord(module_->Entries[0], 1)->PackedData, nullptr);
  EXPECT_EQ(GetPartRecord(module_->Entries[2], 1)->PackedData, nullptr);
  ReleaseEntrySlots(module_, 2, 1);
  EXPECT_EQ(GetPartRecord(module_->Entries[1], 2)->PackedData, nullptr);
}

TEST_F(StateModuleBaseTest, APassLoadsPhasesOneToFiveThenZeroAfterTheFinishingJob) {
  SetItem(0, MakeItem(1, 101, /*phase0*/ 11, /*phase1*/ 21));
  MakeReady();
  BeginStateLoad(module_);
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->State, EntryPhaseStep(1));
  EXPECT_TRUE(IsNotifyingHandleBusy(module_->PackLoader));
  // While the loader is busy no phase step advances.
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->State, EntryPhaseStep(1));
  fixtures::ItemBaseAssetSpec rec;
  rec.k = 0;
  rec.holders[0] = std::vector<uint8_t>(8, 1);
  ASSERT_TRUE(DeliverPack(module_->PackLoader, fixtures::WriteItemBaseAssetPack({rec})));
  // Phases 2..5 have nothing to load: the run reaches the finishing job in
  // the same call; entry 0 is the only used entry.
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->State, ModuleLoadStep::kAwaitFinishJob);
  EXPECT_EQ(module_->JobPending.load(), 1u);
  EXPECT_EQ(module_->ModuleBuilder->composeRequests.load(), 1u);
  EXPECT_EQ(module_->Entries[0]->components[0].baseImage, nullptr);  // released after composing
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->State, ModuleLoadStep::kAwaitFinishJob);  // waits for the job
  RunAsyncJob(&queue_);
  EXPECT_EQ(module_->JobPending.load(), 0u);
  EXPECT_EQ(module_->ModuleBuilder->uploadRuns.load(), 1u);
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->State, ModuleLoadStep::kPhaseZero);
  EXPECT_EQ(module_->Pass, 1u);
  fixtures::ItemPartSpec part;
  part.k = 0;
  part.model = state_test::ModelWithMaterial(2);
  ASSERT_TRUE(DeliverPack(module_->PackLoader, fixtures::WriteItemPartPack({part})));
  // No used entry follows: 15 builds the bindings, 17 ends the call in 18.
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->State, ModuleLoadStep::kDone);
  EXPECT_EQ(module_->SlotBindings.SlotRecordRef[0], GetPartRecord(module_->Entries[0], 0));
  // State 18 clears Loading when the next call finds it.
  EXPECT_EQ(IsLoadFinished(module_), 0u);
  StateModuleBaseRun(module_);
  EXPECT_EQ(IsLoadFinished(module_), 1u);
}

TEST_F(StateModuleBaseTest, AFinishingJobThatCannotBeAllocatedIsTriedAgain) {
  SetItem(0, MakeItem(1, 101));
  MakeReady();
  BeginStateLoad(module_);
  // Take every block of the current heap, then run: the job cannot be had.
  std::vector<void*> held;
  for (uint32_t size : {65536u, 4096u, 256u, 16u})
    while (void* b = AllocHeapBlock(size, kAllocPlain)) held.push_back(b);
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->State, ModuleLoadStep::kPostFinishJob);
  EXPECT_EQ(module_->JobPending.load(), 0u);  // cleared: the run is not stuck
  for (void* b : held) HeapFree(b, kAllocPlain);
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->State, ModuleLoadStep::kAwaitFinishJob);
  // A stop request is seen while waiting once the job has run.
  RunAsyncJob(&queue_);
  RequestStateStop(module_);
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->State, ModuleLoadStep::kDone);
}

TEST_F(StateModuleBaseTest, AModuleDeletedBeforeItsJobRunsDropsTheJob) {
  SetItem(0, MakeItem(1, 101));
  MakeReady();
  BeginStateLoad(module_);
  StateModuleBaseRun(module_);
  ASSERT_EQ(module_->State, ModuleLoadStep::kAwaitFinishJob);
  DeleteStateModuleBase(module_, 1);
  module_ = nullptr;
  RunAsyncJob(&queue_);  // the dropped job touches nothing of the module
  EXPECT_EQ(queue_.cursor, nullptr);
}

TEST_F(StateModuleBaseTest, TheMarkerWaitCountsAMarkerWithoutATargetAsDone) {
  MakeReady();
  // The step moves on to 17, which ends the call in 18.
  module_->State = ModuleLoadStep::kAwaitMarker;
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->State, ModuleLoadStep::kDone);
  struct Target : ResourceEntryTarget {
    void ReallocHeldBlock() override {}
    void LoadResourceEntries(const PachHandle*, uint32_t) override {}
  } target;
  module_->ModuleMarker->target = &target;
  module_->State = ModuleLoadStep::kAwaitMarker;
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->State, ModuleLoadStep::kAwaitMarker);
  LoadResourceEntryPack(module_->ModuleMarker, nullptr, 0);
  StateModuleBaseRun(module_);
  EXPECT_EQ(module_->State, ModuleLoadStep::kDone);
}

TEST(DeferredCallJobTest, CallsTheFirstFunctionElseTheSecondAndDisposesOfItself) {
  state_test::StateHeaps heaps;
  AsyncJobQueue queue{};
  ConstructAsyncJobQueue(&queue, 0, 0);
  static int first = 0, second = 0;
  first = second = 0;
  auto one = [](void* a) { first += *static_cast<int*>(a); };
  auto two = [](void* a) { second += *static_cast<int*>(a); };
  int arg = 5;
  PostAsyncJobObject(NewHeapObject<DeferredCallJob>(DeferredCallJob::Descriptor{one, two, &arg}));
  PostAsyncJobObject(NewHeapObject<DeferredCallJob>(DeferredCallJob::Descriptor{nullptr, two, &arg}));
  PostAsyncJobObject(NewHeapObject<DeferredCallJob>(DeferredCallJob::Descriptor{nullptr, nullptr, &arg}));
  RunAsyncJob(&queue);
  RunAsyncJob(&queue);
  RunAsyncJob(&queue);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 5);
  EXPECT_EQ(queue.head, nullptr);  // each record went with its run
  DestroyAsyncJobQueue(&queue);
}

// The module with a renderer (the recording device): its builder, the
// character skin, has its work textures once its pack has arrived.
class StateModuleSkinTest : public StateModuleBaseTest {
 protected:
  void SetUp() override {
    StateModuleBaseTest::SetUp();
    zorn::xapi::ResetConfigForTests();
    ApplyTestDisplayParameters();
    ScopedThreadHeap heap(LastHeapIndex());
    renderer_ = CreateRenderer();
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    StateModuleBaseTest::TearDown();
    if (renderer_) {
      if (OwnsGraphicsDevice(renderer_)) ReleaseGraphicsDevice(renderer_);
      DeleteRenderer(renderer_, 1);
    }
  }
  // Work texture `index`'s texel (x, y) as a 0xAARRGGBB word.
  uint32_t WorkTexel(CharacterSkin* skin, uint32_t index, uint32_t x, uint32_t y) {
    TextureObject* t = GetSkinTexture(skin, 1, index, 0);
    EXPECT_NE(t, nullptr) << index;
    if (t == nullptr) return 0xDEADBEEFu;
    auto* texels = static_cast<const uint8_t*>(t->LockTextureBits());
    const uint8_t* p = texels + 4 * (size_t(y) * t->textureWidth + x);
    const uint32_t word = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    t->UnlockTexture();
    return word;
  }

  Renderer* renderer_ = nullptr;
};

// An entry whose phase-1 pack (the fixture writer's) holds the four images
// of variant record 0 is composed by the module's finishing step: the skin
// paints component 0 where colour preset 0 puts it, from the images the
// entry's holders read, recoloured by the entry's item record (its
// start values recolour every entry to itself).
TEST_F(StateModuleSkinTest, ALoadedEntryComposesItsComponentsIntoTheSkin) {
  SetItem(0, MakeItem(1, 101, 0xFFFF, 21));  // category 1: a painted mode
  MakeReady();
  CharacterSkin* skin = module_->ModuleBuilder;
  ASSERT_NE(GetSkinTexture(skin, 1, 0, 0), nullptr);
  BeginStateLoad(module_);
  StateModuleBaseRun(module_);
  ASSERT_TRUE(IsNotifyingHandleBusy(module_->PackLoader));  // phase 1 requested

  std::vector<uint32_t> palette(256);
  for (uint32_t i = 0; i < 256; ++i) palette[i] = 0xFF000000u | i << 16 | (255 - i) << 8 | (i * 3 & 0xFF);
  std::vector<uint8_t> baseIndices(16 * 8), thirdIndices(4 * 2);
  for (size_t i = 0; i < baseIndices.size(); ++i) baseIndices[i] = uint8_t(i * 5 + 1);
  for (size_t i = 0; i < thirdIndices.size(); ++i) thirdIndices[i] = uint8_t(200 + i);
  std::vector<uint32_t> detail(8 * 4), fourth(8 * 4);
  for (uint32_t i = 0; i < detail.size(); ++i) {
    detail[i] = 0x80102030u + i;
    fourth[i] = 0x40A0B0C0u + (i << 8);
  }
  fixtures::ItemBaseAssetSpec rec;
  rec.k = 0;
  rec.holders[0] = fixtures::WriteColourMappedImage(16, 8, baseIndices, palette);
  rec.holders[1] = fixtures::WriteTrueColourImage(8, 4, detail);
  rec.holders[2] = fixtures::WriteColourMappedImage(4, 2, thirdIndices, palette);
  rec.holders[3] = fixtures::WriteTrueColourImage(8, 4, fourth);
  ASSERT_TRUE(DeliverPack(module_->PackLoader, fixtures::WriteItemBaseAssetPack({rec})));
  const SkinComponentEntry& component = module_->Entries[0]->components[0];
  ASSERT_NE(GetHeldImage(component.baseImage), nullptr);
  EXPECT_EQ(component.textureIndex, kSkinColourPresets[0][4]);
  const uint32_t x0 = kSkinColourPresets[0][2], y0 = kSkinColourPresets[0][3];

  StateModuleBaseRun(module_);  // phases 2 to 5 have nothing to load: the finishing step composes
  EXPECT_EQ(module_->State, ModuleLoadStep::kAwaitFinishJob);
  EXPECT_EQ(skin->composeRequests.load(), 1u);
  EXPECT_EQ(skin->appearanceRecord, module_->Entries[0]);
  EXPECT_EQ(skin->compositionMode, 2u);
  const uint32_t t = component.textureIndex;
  // Pass 1: the base image through its palette, clipped to the image.
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 16; ++x)
      ASSERT_EQ(WorkTexel(skin, t, x0 + x, y0 + y), palette[baseIndices[y * 16 + x]]) << x << "," << y;
  EXPECT_EQ(WorkTexel(skin, t, x0 + 16, y0), 0u);
  EXPECT_EQ(WorkTexel(skin, t, x0, y0 + 8), 0u);
  // Passes 2 to 4: the detail, third and fourth images at the halved and
  // quartered position of the textures two, four and six further on.
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 8; ++x) {
      EXPECT_EQ(WorkTexel(skin, t + 2, x0 / 2 + x, y0 / 2 + y), detail[y * 8 + x]);
      EXPECT_EQ(WorkTexel(skin, t + 6, x0 / 2 + x, y0 / 2 + y), fourth[y * 8 + x]);
    }
  for (uint32_t y = 0; y < 2; ++y)
    for (uint32_t x = 0; x < 4; ++x)
      EXPECT_EQ(WorkTexel(skin, t + 4, x0 / 4 + x, y0 / 4 + y), palette[thirdIndices[y * 4 + x]]);
  // The composed entry's images are released after composing.
  EXPECT_EQ(module_->Entries[0]->components[0].baseImage, nullptr);
}

}  // namespace
