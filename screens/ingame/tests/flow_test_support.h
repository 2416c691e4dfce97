// A match for the in-game flow's tests: the engine heaps (heap 39 the
// screen heap, the last heap above it), a game root with two present
// controllers, the game statics, two human fighters in the actor table,
// eight answering controllers and their feedback objects, and a flow made
// and reset as the holder does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/task_list.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/button_state.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/condition/task_chp.h"
#include "match/flow_statics.h"
#include "match/task_tags.h"
#include "render/display_timing.h"
#include "render/resources/handle_table.h"
#include "runtime/xapi/xnotify.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame_screens/elements/ag2d_screen_layout.h"
#include "screens/ingame_screens/elements/flow_pack_set.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/ingame_screens/elements/layout_elements.h"
#include "screens/ingame_screens/elements/screen_text_item.h"
#include "screens/ingame_screens/tests/render_pass_log.h"
#include "tools/fixtures/flow_pack_writer.h"
#include "ui/input/feedback_table.h"
#include "ui/input/input_data.h"

// The text an item shows; "" while it has none.
inline const char* Text(const ScreenTextItem* item) {
  return item->utf8Text != nullptr ? item->utf8Text : "";
}

class FlowTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kHeaps = 41;  // 0..40: 39 the screen heap, 40 the last

  void SetUp() override {
    arena_.resize(8u << 20);
    const auto start = reinterpret_cast<uintptr_t>(arena_.data());
    sizes_.assign(kHeaps - 1, 128);  // the last heap takes the rest
    sizes_[39] = 1024;               // the screen heap holds the screens' layouts and styles
    sizes_.push_back(kHeapSizeListEnd);
    HeapRegion regions[] = {{start, start + arena_.size(), sizes_.data()}, kHeapRegionEnd};
    CreateHeaps(regions, kHeaps);
    SetThreadHeap(0);

    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    Presence(0) = 1;
    Presence(1) = 1;
    *GetGameStatics() = GameStatics{};
    GameModeWord = kFlowModeFight;
    MatchHoldWord = 0;
    FightActiveWord = 1;
    ResultGateWord = 1;
    PauseExitWord = 1;
    MatchClockFrames = 0;
    SceneTaskList = nullptr;
    gDisplayTiming.frameRate = 60;
    gDisplayTiming.frameStep = 1.0f;  // the layouts' animations: one frame a frame
    InstallRenderItemTable(&items_, 0, 256, 0);

    // Actors allocate their task roots: made once the heaps exist.
    for (int32_t k = 0; k < 2; ++k) {
      actors_[k] = std::make_unique<Actor>();
      GiveGaugeTasks(actors_[k].get());
      fighters_[k].controllerWord = k;
      fighters_[k].playerWord = k;
      fighters_[k].tableIndex = k;  // the table slot: also the fighter panel's side
      fighters_[k].roleCode = 0;
      SetActorTableEntry(k, actors_[k].get());
    }

    // The assignment row the pad input boot sets (confirm, cancel, ...).
    SetMappingRecord(0, input_data::kFirstAssignmentRow[0], input_data::kFirstAssignmentRow[1],
                     input_data::kFirstAssignmentRow[2], input_data::kFirstAssignmentRow[3]);
    SetMappingWord(0);
    registry_ = std::make_unique<IndexedRegistry>(nullptr);
    for (uint32_t c = 0; c < kControllerCount; ++c) entries_[c] = &pads_[c];
    registry_->entries = entries_;
    registry_->config.count = kControllerCount;
    gIndexedRegistry = registry_.get();
    for (uint32_t c = 0; c < kControllerCount; ++c) {
      holders_[c].entry = &buttons_[c];
      PadHolderTable[c] = &holders_[c];
    }

    {
      const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
      flow_ = CreateInGameFlowTask();
    }
    ASSERT_NE(flow_, nullptr);
    {
      // A new system listener starts with the sign-in state queued: taken
      // here, so the tests count only what they post.
      DWORD id = 0;
      uintptr_t param = 0;
      XNotifyGetNext(FlowListenerHandle, XN_SYS_SIGNINCHANGED, &id, &param);
    }
    ResetFlowOverlay(flow_);
    SetInGameFlowActive(flow_, 1);
    holder_.inGameFlow = flow_;
    UseFlowLayouts(10);
    FlowResourceHolderGlobal = &holder_;
  }

  void TearDown() override {
    FlowResourceHolderGlobal = nullptr;
    ReleaseTestScene();
    FlowListReset(&holder_);  // its other slots name the test's own objects
    if (flow_ != nullptr) DeleteInGameFlowTask(flow_, 1);
    InGameFlowHolder = nullptr;
    CloseFlowListener();
    ClearActorTable();
    for (auto& actor : actors_) actor.reset();
    registry_->entries = nullptr;
    registry_->config.count = 0;
    registry_.reset();
    for (uint32_t c = 0; c < kControllerCount; ++c) PadHolderTable[c] = nullptr;
    gGameRoot = nullptr;
    GameModeWord = 0;
    MatchHoldWord = 0;
    FightActiveWord = 0;
    ResultGateWord = 0;
    SceneTaskList = nullptr;
    RemoveRenderItemTable(&items_);
  }

  // Slot 0 of the holder: a resource set from the tools' pack set whose
  // layout ids 0 .. 19 each hold layouts 0 .. 79 that come to rest after
  // the given number of updates, with viewPages view keys.
  void UseFlowLayouts(int32_t frames, uint16_t viewPages = 16) {
    // A layout of e end frames comes to rest at its (e + 1)-th update.
    const int32_t endFrame = frames - 1;
    fixtures::FlowPackSetSpec plan;
    for (uint16_t id = 0; id < 20; ++id) plan.layouts.push_back({id, 80, endFrame, 2, {}, {}, {}});
    plan.viewPages = viewPages;
    plan.withScene = true;
    UsePackSet(plan);
    ASSERT_NE(holder_.scenes[0], nullptr);
    ASSERT_NE(holder_.scenes[0]->set, nullptr);
  }
  // Slot 0 of the holder (its test scene released first) from the tools'
  // pack set of the recipe: entry 0's nested pack, taken from the top of
  // the last heap as the loader does.
  void UsePackSet(const fixtures::FlowPackSetSpec& plan) {
    ReleaseTestScene();
    sceneBytes_ = fixtures::WriteFlowPackSet(plan);
    PachHandle outer{};
    PachOpen(&outer, sceneBytes_.data(), static_cast<uint32_t>(sceneBytes_.size()), 0);
    PachHandle* part;
    {
      const ScopedThreadHeap last(LastHeapIndex());
      part = PachExtractNestedPack(&outer, PachFindEntry(&outer, 0));
    }
    SetHolderScene(&holder_, 0, part);
    if (part != nullptr) PachDeleteHandle(part);
    PachRelease(&outer);
  }
  // The id of the layout pack a layout object was made with; -1 for none.
  int32_t LayoutIdOf(const Ag2dScreenLayout* object) const {
    const ResourceSetHolder* scene = holder_.scenes[0];
    if (object == nullptr || scene == nullptr) return -1;
    for (uint16_t id = 0; id < 20; ++id) {
      if (object->layoutPack != nullptr &&
          object->layoutPack == FindSetTable(scene->set, uint16_t(id + fixtures::kFlowLayoutTableOffset)))
        return id;
    }
    return -1;
  }
  // The quads a layout object's elements handed to the blur filter pass
  // since the pass log was last cleared.
  static uint32_t LayoutDraws(const Ag2dScreenLayout* object) {
    if (object == nullptr) return 0;
    uint32_t n = 0;
    for (const RenderPassCall& call : RenderPassCalls()) {
      for (uint32_t i = 0; i < OwnedPtrArrayCount(&object->elements); ++i) {
        const auto* element = dynamic_cast<const TexturedMaterial*>(OwnedPtrArrayAt(&object->elements, i));
        if (element != nullptr && element == call.view) ++n;
      }
    }
    return n;
  }
  void ReleaseTestScene() {
    DeleteHeapObject(holder_.scenes[0], 1);
    holder_.scenes[0] = nullptr;
  }

  // The 'CHP ' and 'CPRO' tasks a gauge panel needs, on the actor's second
  // list (the actor deletes them).
  static void GiveGaugeTasks(Actor* actor) {
    TaskBase* chp = NewHeapObject<TaskCHP>(actor, 0u);
    TaskAppend(chp, NewHeapObject<TaskBase>(kTagCPRO));
    actor->auxTaskList = chp;
  }
  uint32_t& Presence(int32_t c) { return root_->head.words[kRootPresenceWord + c]; }
  uint32_t& GroupWord(int32_t g) { return root_->head.words[kRootGroupWord + g]; }
  void Frame() {
    InGameFlowUpdate(flow_);
    DrawInGameFlow(flow_);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Fills the last heap so that nothing more fits.
  std::vector<void*> FillLastHeap() {
    std::vector<void*> blocks;
    const ScopedThreadHeap last(LastHeapIndex());
    for (uint32_t size : {4096u, 256u, 16u}) {
      while (void* block = HeapAlloc(size, kAllocPlain)) blocks.push_back(block);
    }
    return blocks;
  }
  static void Release(const std::vector<void*>& blocks) {
    for (void* block : blocks) HeapFree(block, kAllocPlain);
  }

  std::vector<uint8_t> arena_;
  std::vector<uint32_t> sizes_;
  std::unique_ptr<GameRoot> root_;
  std::unique_ptr<Actor> actors_[2];
  struct Fighters {
    std::unique_ptr<Actor>* actors;
    Actor& operator[](int32_t k) { return *actors[k]; }
  } fighters_{actors_};
  std::unique_ptr<IndexedRegistry> registry_;
  ButtonState pads_[kControllerCount];
  ButtonState* entries_[kControllerCount] = {};
  // The pads the pause query asks (the pad holder table's entries).
  struct PausePad final : ButtonState {
    uint32_t PauseQuery() const override { return pausePressed; }
    uint32_t pausePressed = 0;
  };
  PausePad buttons_[kControllerCount];
  PadHolder holders_[kControllerCount] = {};
  InGameFlowTask* flow_ = nullptr;
  RendererArray items_{};
  std::vector<uint8_t> sceneBytes_;
  FlowResourceHolder holder_;
};
