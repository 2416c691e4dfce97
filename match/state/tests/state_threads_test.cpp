// The game state across its three threads, end to end: the game thread runs
// the singleton, the state module and the director each frame; the I/O
// service thread serves the item packs through the file request service
// (from a disc written by the fixture writer) and runs the async jobs (the
// module's finishing job and the director's build); a render thread takes
// the graphics device every frame, which the build must share through its
// yield points (a hold limit of 0: it yields at each one).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "match/actors/actor.h"
#include "match/state/actor_draw_set.h"
#include "match/state/actor_model_params.h"
#include "match/state/entry_codes.h"
#include "match/state/item_record.h"
#include "match/state/state_data.h"
#include "match/state/tests/state_test_support.h"
#include "render/appearance/character_skin.h"
#include "render/display_timing.h"
#include "render/models/model_params.h"
#include "render/renderer.h"
#include "render/tests/render_test_support.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xthread.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/temp_game_root.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using state_test::BufferFloat;
using state_test::CatalogueId;
using state_test::MakeItem;

constexpr auto kTimeout = 20s;

// The file name of (category, pack) inside its phase directory.
std::string PackFile(uint32_t category, uint32_t pack) {
  char name[16];
  std::snprintf(name, sizeof name, "%03u%05u", category, pack);
  return name;
}

class StateThreadsTest : public state_test::StateWorld {
 protected:
  void SetUp() override {
    StateWorld::SetUp();
    ConstructAsyncJobQueue(&queue_, 0, 0);
    // The disc: phase 0 packs 11 and 12 of category 1 (parts 0 and 1 with a
    // model each) and its phase 1 pack 21 (base assets of variant record 0).
    fixtures::ItemPartSpec part0, part1;
    part0.k = 0;
    part0.model = state_test::ModelWithMaterial(LookupMaterialId(1, 0));
    part1.k = 1;
    part1.model = state_test::ModelWithMaterial(LookupMaterialId(1, 1));
    fixtures::ItemBaseAssetSpec base;
    base.k = 0;
    base.holders[0] = std::vector<uint8_t>(64, 7);
    fixtures::DiscDirectorySpec parts{"ITMA", 0, false, 1, {}};
    parts.files.push_back({PackFile(1, 11), 0, fixtures::WriteItemPartPack({part0, part1})});
    parts.files.push_back({PackFile(1, 12), 0, fixtures::WriteItemPartPack({part0})});
    fixtures::DiscDirectorySpec assets{"ITMB", 0, false, 1, {}};
    assets.files.push_back({PackFile(1, 21), 0, fixtures::WriteItemBaseAssetPack({base})});
    root_ = fixtures::MakeTempGameRoot("state_thr", fixtures::GameRootLayout::kGameOnly);
    fixtures::WriteDisc(root_, fixtures::BuildDisc({{"data0.arc", {parts, assets}}}), "", "index.lst");
    {
      ScopedThreadHeap heap(LastHeapIndex());
      FileSystemInit(nullptr, nullptr);
      DirectoryIndexLoadAtBoot(GetDirectoryIndex(), false);
    }
    // The renderer, given up by this thread (which made it) to the render
    // thread.
    zorn::xapi::ResetConfigForTests();
    ApplyTestDisplayParameters();
    {
      ScopedThreadHeap heap(LastHeapIndex());
      renderer_ = CreateRenderer();
    }
    ASSERT_NE(renderer_, nullptr);
    SetDeviceHoldLimit(renderer_, 0.0f);
    ReleaseGraphicsDevice(renderer_);

    io_ = std::thread([this] {
      RegisterHeapThread(GetCurrentThreadId());
      SetThreadHeap(LastHeapIndex());
      while (!stop_) {
        if (FileRequestsPending()) FileRequestServicePump();
        RunAsyncJob(&queue_);
        std::this_thread::sleep_for(100us);
      }
    });
    render_ = std::thread([this] {
      RegisterHeapThread(GetCurrentThreadId());
      while (!stop_) {
        AcquireGraphicsDevice(renderer_);
        std::this_thread::sleep_for(200us);
        renderFrames_++;
        ReleaseGraphicsDevice(renderer_);
        std::this_thread::sleep_for(300us);
      }
    });
  }

  void TearDown() override {
    if (singleton_) DeleteGameStateSingleton(singleton_, 1);
    singleton_ = nullptr;
    stop_ = true;
    if (io_.joinable()) io_.join();
    if (render_.joinable()) render_.join();
    while (queue_.cursor) RunAsyncJob(&queue_);
    DestroyAsyncJobQueue(&queue_);
    if (renderer_) DeleteRenderer(renderer_, 1);
    FileSystemShutdown();
    fs::remove_all(root_);
    StateWorld::TearDown();
  }

  // A singleton made ready on this thread.
  void MakeSingleton() {
    singleton_ = CreateGameStateSingleton();
    ASSERT_NE(singleton_, nullptr);
    module_ = singleton_->StateModule;
    director_ = singleton_->StateDirector;
    block_ = singleton_->StateRecordBlock;
    Frames([&] { return singleton_->Ready == 1; });
    ASSERT_EQ(singleton_->Ready, 1u);
  }

  // The game thread's frame: the handlers in their groups' order.
  void Frame() {
    StateModuleFrameRun(module_);
    GameStateSingletonRun(singleton_);
    StateDirectorFrameRun(director_);
    std::this_thread::sleep_for(500us);
  }
  template <typename Done>
  bool Frames(Done done) {
    const auto end = std::chrono::steady_clock::now() + kTimeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
    }
    return true;
  }

  // The item of category 1 naming phase 0 pack `phase0` and phase 1 pack 21.
  ItemRecord Item(uint16_t id, uint16_t phase0, uint32_t colour) {
    ItemRecord r = MakeItem(1, id, phase0, 21);
    r.SetU32(ItemRecordLayout::kColourE, colour);
    r.SetU8(ItemRecordLayout::kMarks + 0, 200);
    return r;
  }
  void SetCurrentItem(const ItemRecord& r) {
    std::memcpy(ItemRecordAt(block_->currentParticipant.data() + StateItemTableLayout::kItems, 0), r.data(),
                ItemRecordLayout::kSize);
  }
  bool QueueBusy() {
    MutexLock(&queue_.lock);
    const bool busy = queue_.cursor != nullptr;
    MutexUnlock(&queue_.lock);
    return busy;
  }
  bool Settled() { return IsGameStateSettled() == 1 && GetStateEntryBySlot(director_) != nullptr; }

  AsyncJobQueue queue_{};
  fs::path root_;
  Renderer* renderer_ = nullptr;
  std::atomic<bool> stop_{false};
  std::atomic<int> renderFrames_{0};
  std::thread io_, render_;
  GameStateSingleton* singleton_ = nullptr;
  StateModule* module_ = nullptr;
  StateDirector* director_ = nullptr;
  ParticipantStateBlock* block_ = nullptr;
};

TEST_F(StateThreadsTest, AnItemLoadsBuildsAndSwapsInWhileTheRenderThreadKeepsDrawing) {
  MakeSingleton();
  SetCurrentItem(Item(CatalogueId(1, 0), 11, 0x0A141E28));
  RestartModuleLoad(module_);
  const int framesBefore = renderFrames_.load();
  ASSERT_TRUE(Frames([&] { return Settled(); }));
  EXPECT_GT(renderFrames_.load(), framesBefore);

  // Both parts were loaded from the disc and bound.
  EXPECT_EQ(module_->SlotBindings.SlotRecordRef[0], GetPartRecord(module_->Entries[0], 0));
  EXPECT_EQ(module_->SlotBindings.SlotRecordRef[1], GetPartRecord(module_->Entries[0], 1));
  EXPECT_EQ(module_->ModuleBuilder->uploadRuns.load(), 1u);  // the finishing step, run by the build

  Actor* actor = GetStateEntryBySlot(director_);
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(actor->heapCategory, state_data::kDirectorHeapBase);
  EXPECT_EQ(actor->ShowState, 1u);
  EXPECT_EQ(actor->LightColour[2].w, 1.0f);  // the light rig was set at the swap
  for (int32_t k = 0; k < 4; ++k)
    EXPECT_EQ(std::memcmp(&actor->ReferenceDirection[k], &actor->LightDirection[k], 16), 0);

  // The draw set carries the item's tint and level.
  ActorDrawSet* set = actor->stateObject;
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->Actor, actor);
  const float s = state_data::kColourScale;
  for (int32_t m = 0; m < kOverrideMaterials; ++m) {
    if (IsIdTableMatch(1, m) == 0) continue;
    ASSERT_NE(set->ParamOverrides[0][m], nullptr);
    EXPECT_EQ(BufferFloat(set->ParamOverrides[0][m], 0), 20 * s) << m;
    EXPECT_EQ(BufferFloat(set->ParamOverrides[0][m], 3), 10 * s) << m;
  }
  float lo = 0, hi = 0;
  GetItemParamRange(state_data::kLevelRangeEntry, &lo, &hi);
  EXPECT_EQ(BufferFloat(set->ParamOverrides[state_data::kLevelParam][LookupMaterialId(1, 0)], 0),
            std::fma(200.0f * state_data::kLevelScale, hi - lo, lo));

  // A second item: the next build replaces the actor on the other slot.
  SetCurrentItem(Item(CatalogueId(1, 1), 12, 0x05060708));
  RestartModuleLoad(module_);
  ASSERT_TRUE(Frames([&] { return Settled() && GetStateEntryBySlot(director_) != actor; }));
  Actor* next = GetStateEntryBySlot(director_);
  EXPECT_EQ(next->heapCategory, state_data::kDirectorHeapBase + 1);
  EXPECT_EQ(BufferFloat(next->stateObject->ParamOverrides[0][LookupMaterialId(1, 0)], 0), 6 * s);
}

// Leaving the scene at any point of a change (a pack load under way, the
// finishing job, the build job queued or running, the swap countdown)
// gives back every actor's heap and leaves no job behind.
TEST_F(StateThreadsTest, LeavingMidChangeAtAnyPointGivesEverythingBack) {
  const uint32_t free29 = engine_test::HeapFreeBytes(state_data::kDirectorHeapBase),
                 free30 = engine_test::HeapFreeBytes(state_data::kDirectorHeapBase + 1);
  for (int round = 0; round < 12; ++round) {
    MakeSingleton();
    SetCurrentItem(Item(CatalogueId(1, 0), 11, 0x0A141E28));
    RestartModuleLoad(module_);
    ASSERT_TRUE(Frames([&] { return Settled(); })) << round;
    SetCurrentItem(Item(CatalogueId(1, 1), 12, 0x05060708));
    RestartModuleLoad(module_);
    // Leave after `round` frames, with a varying delay into the frame.
    for (int f = 0; f < round; ++f) Frame();
    std::this_thread::sleep_for(std::chrono::microseconds(137 * round));
    DeleteGameStateSingleton(singleton_, 1);
    singleton_ = nullptr;
    EXPECT_EQ(gGameStateSingleton, nullptr);
    // Whatever job was queued is dropped or done once the queue drains.
    const auto end = std::chrono::steady_clock::now() + kTimeout;
    while (QueueBusy() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(engine_test::HeapFreeBytes(state_data::kDirectorHeapBase), free29) << round;
    EXPECT_EQ(engine_test::HeapFreeBytes(state_data::kDirectorHeapBase + 1), free30) << round;
  }
}

}  // namespace
