// A stage built from the stage-pack writer's pack, with stub nodes that
// record their draws, for the stage build tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "match/arena/stage/arena_parts.h"
#include "match/arena/stage/node_tree_holder.h"
#include "match/arena/stage/stage_builder.h"
#include "match/arena/stage/stage_draw_list.h"
#include "match/arena/stage/stage_globals.h"
#include "match/arena/stage/stage_node_ports.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/tests/arena_test_support.h"
#include "render/passes/node/model_render_node.h"
#include "render/scene/render_view_state.h"
#include "tools/fixtures/stage_pack_writer.h"

namespace stage_test {

using arena_test::ArenaTest;

// A node that records its draws (index and pass come from the stage).
struct DrawTrace {
  std::vector<std::pair<int32_t, int32_t>> draws;  // (object, link value A)
  std::vector<int32_t> registry;
};
inline DrawTrace gTrace;

class TracingNode : public ModelRenderNode {
 public:
  explicit TracingNode(int32_t id, const char* name = nullptr) : id(id), name(name) {}
  int steps = 0;
  int32_t id;
  const char* name;
};

// The render passes' side of the stage's nodes, as the tests see it.
inline void InstallTracingNodePorts() {
  gStageNodePorts.frameStep = [](ModelRenderNode* n) { ++static_cast<TracingNode*>(n)->steps; };
  gStageNodePorts.draw = [](ModelRenderNode* n) {
    gTrace.draws.push_back({static_cast<TracingNode*>(n)->id, int32_t(n->drawSwitch)});
  };
  gStageNodePorts.modelName = [](ModelRenderNode* n) { return static_cast<TracingNode*>(n)->name; };
}

// The objects the test pack holds models for; the test's model loader
// makes a stub node for each (the one of object 7 is named like the tree's
// leaf).
inline std::vector<int32_t> gBuiltIds;

inline bool LoadTestModel(TaskgSTG* stage, int32_t h, const uint8_t*, uint32_t) {
  stage->nodeA[h] = NewHeapObject<TracingNode>(h, h == 7 ? "leaf" : nullptr);
  return stage->nodeA[h] != nullptr;
}

class StageBuildTest : public ArenaTest {
 protected:
  StageBuildTest() {
    gTrace = DrawTrace{};
    InstallTracingNodePorts();
    gBuiltIds = {2, 5, 7, 9, 30, 398};
    gStageBuildPorts = StageBuildPorts{};
    gStageObjectModelLoader = LoadTestModel;
    gStageBuildPorts.clearStagePending = [] { ++pendingCleared; };
    gRingDrawHelper = [](int32_t slot, int32_t, int32_t) { gTrace.registry.push_back(slot); };
    pendingCleared = 0;
    CreateRenderViewState(1);  // the draw word lives in the thread's view record
    GetHeapInfo(kStageHeapIndex, &before_);
  }
  ~StageBuildTest() override {
    DeleteStage();
    DestroyRenderViewState();
    gStageBuildPorts = StageBuildPorts{};
    gStageObjectModelLoader = nullptr;
    gRingDrawHelper = nullptr;
    gStageNodePorts = StageNodePorts{};
    MatchModeWord = 0;
  }
  std::vector<uint8_t> Pack() {
    fixtures::StagePackSpec recipe;
    recipe.layoutText = fixtures::WriteLayoutText(
        {{5, {"s"}}, {9, {"s", "a"}}, {30, {"i"}}, {398, {"j"}}, {2, {"l(5)"}}, {7, {"l(5)", "r"}}});
    fixtures::TreeNodeSpec root;
    root.name = "root";
    fixtures::TreeNodeSpec leaf;
    leaf.name = "leaf";
    // Its box, (-1, -1, 4) to (1, 1, 6), lies ahead of a view at the origin.
    const float box[6] = {-1.0f, 4.0f, 1.0f, 1.0f, 6.0f, -1.0f};
    for (int i = 0; i < 6; ++i) leaf.transform[i] = box[i];
    root.children.push_back(leaf);
    recipe.treeTextA = fixtures::WriteNodeTreeText(root, kNodeTreeKeyword);
    for (int32_t id : gBuiltIds) recipe.otherEntries.push_back({uint16_t(id), {uint8_t(id)}});
    return fixtures::WriteStagePack(recipe);
  }
  void DeleteStage() {
    if (TaskgSTG* stage = ArenaObject.exchange(nullptr)) DeleteTaskgSTG(stage, 1);
  }
  std::vector<uint32_t> Tags(TaskgSTG* stage) {
    std::vector<uint32_t> tags;
    for (TaskBase* m = static_cast<TaskBase*>(stage)->next; m != nullptr; m = m->next) tags.push_back(m->tag);
    return tags;
  }
  StageDrawList* List(TaskgSTG* stage, const char* tag) {
    TaskBase* m = FindTaskByTag(stage, LoadBE32(reinterpret_cast<const uint8_t*>(tag)));
    return m != nullptr ? static_cast<StageDrawList*>(static_cast<StagePartMember*>(m)) : nullptr;
  }
  static inline int pendingCleared = 0;
  HeapInfo before_{};
  StageResource resource_{nullptr, 3, 0, 0};
};

}  // namespace stage_test
