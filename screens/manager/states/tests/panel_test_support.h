// The state the four-item menu and its pages run in: the game manager's
// root and task, the request hub, the display slot hub with a scene in
// slot 0 whose elements, parts (sixteen records each) and layer records the
// test owns, a render interface, the record store and the keyed record root
// with its flag set (item 3 shown) unless a test clears it; the thread
// draws through a render context of the test.
#pragma once

#include <vector>

#include "engine/core/heap_indices.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/player_record_store.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/tests/manager_test_support.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/tests/scene_tables.h"

namespace panel_test {

class PanelFixture : public manager_test::ManagerFixture {
 protected:
  static constexpr int32_t kSceneSize = 1400;
  static constexpr int32_t kRecords = 16;

  void SetUp() override {
    ManagerFixture::SetUp();
    manager_test::CreateHmclTask();
    CreateRequestHub(manager_data::kRequestHubJobGroup);
    CreateDisplaySlotHub(ManagerHeapIndex());
    BuildScene();
    gRenderInterface = &renderInterface_;
    SetThreadRenderContext(nullptr, &context_);
    CreatePlayerRecordStore();
    CreateKeyedRecordRoot();
    SetKeyedRecordStoreFlag(1);
  }
  void TearDown() override {
    DestroyKeyedRecordRootSingleton();
    DestroyPlayerRecordStore();
    gRenderInterface = nullptr;
    SetThreadRenderContext(nullptr, nullptr);
    draw2d_test::ReleaseTables(Scene());
    ManagerFixture::TearDown();
  }

  Object2D* Scene() { return GetDisplaySlotObject(gDisplaySlotHub, 0); }
  Scene2DElement& Element(int32_t n) { return elements_.at(size_t(n)); }
  Scene2DElement& Part(int32_t n, int32_t record) { return parts_.at(size_t(n * kRecords + record)); }
  Scene2DNode& Layer(int32_t n) { return nodes_.at(size_t(n)); }

  RenderInterface renderInterface_{nullptr};
  RenderContext context_;

 private:
  void BuildScene() {
    Object2D* object = Scene();
    ASSERT_NE(object, nullptr);
    elements_.resize(kSceneSize);
    nodes_.resize(kSceneSize);
    groups_.resize(kSceneSize);
    parts_.resize(size_t(kSceneSize) * kRecords);
    for (int32_t i = 0; i < kSceneSize; ++i) {
      nodes_[size_t(i)].groupIndex = uint32_t(i);
      groups_[size_t(i)] = Scene2DGroup{kRecords, &parts_[size_t(i) * kRecords], 0};
    }
    object->elementTable = elements_.data();
    object->elementCount = kSceneSize;
    object->nodeTable = nodes_.data();
    object->nodeCount = kSceneSize;
    object->groupTable = groups_.data();
    object->groupCount = kSceneSize;
  }

  std::vector<Scene2DElement> elements_;
  std::vector<Scene2DNode> nodes_;
  std::vector<Scene2DGroup> groups_;
  std::vector<Scene2DElement> parts_;
};

// Takes every free block of the last heap while it lives, so that the next
// allocation there fails.
class LastHeapExhausted {
 public:
  LastHeapExhausted() {
    ScopedThreadHeap last(LastHeapIndex());
    for (uint32_t size : {1u << 20, 65536u, 4096u, 256u, 16u}) {
      while (void* block = AllocHeapBlock(size, kAllocPlain)) held_.push_back(block);
    }
  }
  ~LastHeapExhausted() {
    for (void* block : held_) HeapFree(block, kAllocPlain);
  }

 private:
  std::vector<void*> held_;
};

}  // namespace panel_test
