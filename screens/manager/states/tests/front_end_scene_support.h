// A front-end scene for the state classes' tests: display slot 0 holds a
// built 2D object whose element and node tables the test owns (every
// element an empty record, every node a plain node until a test makes it a
// layer), a render interface whose two state words the draws save and
// restore, and the draws of the 2D layer recorded.
#pragma once

#include <vector>

#include "engine/core/heap_indices.h"
#include "render/context/render_interface.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/tests/manager_test_support.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/draw2d/tests/scene_tables.h"
#include "ui/object2d/object2d_services.h"

namespace manager_test {

class FrontEndSceneFixture : public ManagerFixture {
 protected:
  static constexpr int32_t kElements = 1400;

  void SetUp() override {
    ManagerFixture::SetUp();
    CreateDisplaySlotHub(ManagerHeapIndex());
    ASSERT_NE(gDisplaySlotHub, nullptr);
    elements_.resize(kElements);
    nodes_.resize(kElements);
    scene_ = GetDisplaySlotObject(gDisplaySlotHub, 0);
    ASSERT_NE(scene_, nullptr);
    scene_->elementTable = elements_.data();
    scene_->elementCount = kElements;
    scene_->nodeTable = nodes_.data();
    scene_->nodeCount = kElements;
    scene_->builtFlag = 1;  // drawn as a built scene: only its layer nodes show
    gRenderInterface = &renderInterface_;
    ClearDraw2DObjectCalls();
  }
  void TearDown() override {
    gRenderInterface = nullptr;
    if (gDisplaySlotHub != nullptr && scene_ != nullptr) {
      draw2d_test::ReleaseTables(scene_);
      scene_->builtFlag = 0;
    }
    ManagerFixture::TearDown();
  }
  Scene2DElement& E(int32_t i) { return elements_[size_t(i)]; }
  Scene2DNode& Node(int32_t i) { return nodes_[size_t(i)]; }
  std::vector<int32_t> DrawnEntries() {
    std::vector<int32_t> drawn;
    for (const Draw2DCall& c : Draw2DObjectCalls()) drawn.push_back(c.nodeIndex);
    return drawn;
  }

  Object2D* scene_ = nullptr;
  std::vector<Scene2DElement> elements_;
  std::vector<Scene2DNode> nodes_;
  RenderInterface renderInterface_{nullptr};
};

}  // namespace manager_test
