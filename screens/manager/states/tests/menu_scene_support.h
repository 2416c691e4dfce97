// The game manager's menu tests: the manager fixture with the root, the
// 'HMCl' task, the request hub and the display slot hub, whose slot 0 2D
// object gets test-owned element, node and group tables (every part owns a
// group of state records; the nodes past the parts own none and are the
// scene's draw entries once a test makes them layers), a resource record table with a known available
// and unavailable colour, and helpers that script the request hub's
// answer and take every free byte of the last heap.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_indices.h"
#include "screens/front_end_helpers_data.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/states/hmcl_menu_parts.h"
#include "screens/manager/tests/manager_test_support.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/draw2d/tests/scene_tables.h"
#include "ui/object2d/object2d_services.h"

namespace menu_test {

// The first controller's "previous" and "next" buttons.
inline constexpr uint32_t kPrevious = front_end_helpers_data::kButtonMaskTable[0][0];
inline constexpr uint32_t kNext = front_end_helpers_data::kButtonMaskTable[0][2];

class MenuSceneFixture : public manager_test::ManagerFixture {
 protected:
  static constexpr int32_t kElements = 1400;
  static constexpr int32_t kParts = 240;
  static constexpr int32_t kStates = 40;

  void SetUp() override {
    ManagerFixture::SetUp();
    manager_test::CreateHmclTask();
    CreateRequestHub(manager_data::kRequestHubJobGroup);
    CreateDisplaySlotHub(0);
    ASSERT_NE(gDisplaySlotHub, nullptr);
    elements_.resize(kElements);
    for (int32_t i = 0; i < kElements; ++i) elements_[i].positionY = float(1000 + i);
    nodes_.resize(kElements);
    groups_.resize(kParts);
    states_.assign(kParts, std::vector<Scene2DElement>(kStates));
    for (int32_t n = kParts; n < kElements; ++n) nodes_[n].groupIndex = uint32_t(kParts);
    for (int32_t p = 0; p < kParts; ++p) {
      nodes_[p].groupIndex = uint32_t(p);
      groups_[p].elementCount = kStates;
      groups_[p].firstElement = states_[p].data();
    }
    Object2D* o = Scene();
    ASSERT_NE(o, nullptr);
    o->elementTable = elements_.data();
    o->elementCount = kElements;
    o->nodeTable = nodes_.data();
    o->nodeCount = kElements;
    o->groupTable = groups_.data();
    o->groupCount = kParts;
    // Record 0 the available colour, record 2 the unavailable one.
    StoreBE32(records_[0].bytes, 200);
    StoreBE32(records_[0].bytes + 4, 100);
    StoreBE32(records_[0].bytes + 8, 50);
    StoreBE32(records_[2].bytes, 10);
    StoreBE32(records_[2].bytes + 4, 20);
    StoreBE32(records_[2].bytes + 8, 30);
    SetResourceTable(records_, 4);
  }

  void TearDown() override {
    Refill();
    SetResourceTable(nullptr, 0);
    draw2d_test::ReleaseTables(Scene());
    ManagerFixture::TearDown();
  }

  // No scene at all: the object lets go of the tables and the display slot
  // hub goes.
  static void DropScene() {
    draw2d_test::ReleaseTables(Scene());
    DestroyDisplaySlotHub();
  }

  static Object2D* Scene() { return GetDisplaySlotObject(gDisplaySlotHub, 0); }
  Scene2DElement& Element(int32_t i) { return elements_[size_t(i)]; }
  Scene2DElement& Part(int32_t part, int32_t state) { return states_[size_t(part)][size_t(state)]; }
  Scene2DNode& Node(int32_t i) { return nodes_[size_t(i)]; }
  void NamePart(int32_t part, const char* name) {
    std::snprintf(nodes_[size_t(part)].name, sizeof nodes_[0].name, "%s", name);
  }
  // The colour a record gives, as the menus write it.
  static std::vector<float> Colour(int32_t record, float scale) {
    float c[3];
    hmcl_menu_parts::ColourOfRecord(record, scale, c);
    return {c[0], c[1], c[2]};
  }
  static std::vector<float> Tint(const Scene2DElement& e) { return {e.tint[0], e.tint[1], e.tint[2]}; }

  // The hub has taken the request: it is done with the answer.
  static void Answer(int32_t answer) {
    ASSERT_NE(gRequestHub, nullptr);
    SetServiceResultWord(gRequestHub, answer);
    gRequestHub->state = 5;
  }
  static bool HubShows(int32_t kind, int32_t textId) {
    return gRequestHub != nullptr && gRequestHub->state != 0 && gRequestHub->state != 5 &&
           gRequestHub->opKind == kind && gRequestHub->textId == textId;
  }

  // Every free byte of the last heap taken, so that the next allocation
  // there fails.
  void ExhaustLastHeap() {
    ScopedThreadHeap last(LastHeapIndex());
    for (uint32_t size : {65536u, 4096u, 256u, 16u}) {
      while (void* block = AllocHeapBlock(size, kAllocPlain)) held_.push_back(block);
    }
  }
  void Refill() {
    for (void* block : held_) HeapFree(block, kAllocPlain);
    held_.clear();
  }

 private:
  std::vector<Scene2DElement> elements_;
  std::vector<Scene2DNode> nodes_;
  std::vector<Scene2DGroup> groups_;
  std::vector<std::vector<Scene2DElement>> states_;
  ResourceRecord records_[4] = {};
  std::vector<void*> held_;
};

}  // namespace menu_test
