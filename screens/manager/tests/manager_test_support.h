// The engine state the game manager's tests run in: the 48 heaps of the
// game (the root lives on heap 44), an update dispatcher, a game root with
// the active user 0 and the system services allowed, a text table whose
// texts are "T<id>" unless a test gives one, and helpers that deliver a
// file's bytes to a resource handle as the file layer does.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/files/resource_handle.h"
#include "engine/game_root.h"
#include "engine/text/text_table.h"
#include "match/fighter/facade_cues.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "render/renderer.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/resource_slot_loader.h"
#include "ui/draw2d/object2d.h"

namespace manager_test {

class FakeTexts final : public RecordBlockRegistry {
 public:
  const char* FindByKey(int32_t, uint32_t id) override {
    auto it = texts.find(id);
    if (it != texts.end()) return it->second.c_str();
    std::string& made = generated[id];
    if (made.empty()) made = "T" + std::to_string(id);
    return made.c_str();
  }
  const uint16_t* FindByKey16(int32_t, uint32_t) override { return nullptr; }
  uint8_t ScanByKey(int32_t, uint32_t) override { return kNoTextAttribute; }

  std::map<uint32_t, std::string> texts;
  std::map<uint32_t, std::string> generated;
};

// The manager's root on heap 44 and its task attached in the manager's
// dispatcher groups.
inline void CreateHmclTask() {
  HmclRootParams params{int32_t(ManagerHeapIndex()), 0, 1};
  CreateHmclRoot(1, &params);
  AttachHmclTask(params.heapIndex, manager_data::kTaskFrameGroup, manager_data::kTaskJobGroup, 1);
}

// The manager's task resting in state 12, mode 3, where the request hub's
// questions meet it; its panel changes modes at once.
inline TaskHMCl* CreateRestingHmclTask() {
  CreateHmclTask();
  TaskHMCl* task = GetHmclTask();
  task->modePanel->availableWord = 0;
  RequestHmclState(12);
  task->stateMachine.FrameRun();
  RequestHmclMode(3, 1);
  return task;
}

// Display slot 0's scene; null without the display hub.
inline Object2D* SlotZeroScene() {
  return gDisplaySlotHub != nullptr ? GetDisplaySlotObject(gDisplaySlotHub, 0) : nullptr;
}

// A render interface and context of the test made the current ones, for
// draws that only need their state words.
struct TestRenderContext {
  TestRenderContext() {
    gRenderInterface = &renderInterface;
    SetThreadRenderContext(nullptr, &context);
  }
  TestRenderContext(const TestRenderContext&) = delete;
  TestRenderContext& operator=(const TestRenderContext&) = delete;

  RenderInterface renderInterface{nullptr};
  RenderContext context;
};

// Delivers a copy of the bytes to the handle through a block of the current
// heap, as a completed file request does.
inline void Deliver(ResourceHandle* handle, const std::vector<uint8_t>& bytes) {
  void* block = AllocHeapBlock(uint32_t(bytes.size()), kAllocPlain);
  ASSERT_NE(block, nullptr);
  std::memcpy(block, bytes.data(), bytes.size());
  ResourceHandleOnLoaded(block, uint32_t(bytes.size()), handle);
}

class ManagerFixture : public ::testing::Test {
 protected:
  static constexpr size_t kArenaBytes = size_t(64) << 20;
  static constexpr uint32_t kSizedHeaps = 47;
  // The sample's base scene (its tables and their working copies while it
  // loads) fits one heap.
  static constexpr uint32_t kHeapKilobytes = 1024;

  ManagerFixture() : heaps_(kArenaBytes, kSizedHeaps, kHeapKilobytes) {}

  void SetUp() override {
    SetThreadHeap(LastHeapIndex());
    engine_test::CreateBootEventDispatcher();
    SetThreadHeap(0);
    root_ = std::make_unique<GameRoot>();
    root_->head.words[RootHeadWord::kActiveUser] = 0;
    root_->head.words[RootHeadWord::kGated] = 1;
    gGameRoot = root_.get();
    table_ = std::make_unique<TextTable>(0, "TEST", 6, 0);
    table_->registry = &texts_;
    savedTiming_ = gDisplayTiming;
    gDisplayTiming.frameStep = 1.0f;
    gDisplayTiming.frameRate = 60;
    ClearFacadeRecords();
    PadInputHold = 0;
  }

  void TearDown() override {
    if (gHmclRoot != nullptr) StopHmclRoot(gHmclRoot);
    DestroyHmclRoot();
    DestroyRequestHub();
    DestroyDisplaySlotHub();
    DestroyOverlayAnim();
    DestroyResourceSlotLoader();
    table_.reset();
    gGameRoot = nullptr;
    gDisplayTiming = savedTiming_;
    DestroyEventDispatcher();
    PadInputHold = 0;
  }

  FakeTexts texts_;
  std::unique_ptr<GameRoot> root_;
  std::unique_ptr<TextTable> table_;

 private:
  engine_test::ArenaHeaps heaps_;
  DisplayTimingBlock savedTiming_{};
};

}  // namespace manager_test
