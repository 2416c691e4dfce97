// Threads and the passes: two recording threads (the test thread as worker
// slot 0, a job worker of index 1) draw the same model render node with the
// batch passes at once, each into its own command buffer and render
// context, and write the same streams; the passes' first-use tables are
// filled once when many threads reach them together (run under
// ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "render/passes/batch_draw.h"
#include "render/passes/list_passes.h"
#include "render/passes/pass_parameters.h"
#include "render/passes/skinned_mesh_pass.h"
#include "render/resources/graphics_resource.h"
#include "render/tests/context_test_support.h"
#include "render/tests/pass_test_support.h"
#include "render/tests/two_worker_run.h"

namespace {

using namespace pass_test;

const WorkerBufferRow kPassWorkerTable[] = {{0, 0, 0, 4}, {1, 1, 1, 4}, {0, 2, -1, 0}};

class PassThreadsTest : public PassWorld {};

TEST_F(PassThreadsTest, TwoWorkersDrawOneNodeIntoTheirOwnStreams) {
  AddEffect(kSharedMaterialName, 8);
  for (const char* name : kFixedHandleNames) AddEffect(name, 8);
  fixtures::ModelNodeDataSpec recipe;
  for (int i = 0; i < 6; ++i) {
    fixtures::ModelBatchSpec b = fixtures::SimpleModelBatch(4, kSharedMaterialName);
    b.variantNumber = i % 3;
    b.passKey = uint32_t(i / 2);
    b.boneCount = 1;
    b.boneIndices = {1};
    b.parameters = {fixtures::ModelParameter{"materialColour", 0, {1, 2, 3, 4}},
                    fixtures::ModelParameter{"baseMap", 0, {0}}};
    recipe.batches.push_back(b);
  }
  fixtures::ModelBoneSpec bone;
  bone.name = "root";
  recipe.bones = {bone};
  recipe.bindingNames = {"skintexture"};
  ModelRenderNode* node = MakeNode(recipe);
  // The texture of the batches' texture parameter, refreshed by both threads.
  GraphicsObject* texture = NewHeapObject<GraphicsObject>();
  HandleRef textureRef = AddTexture(texture, 16, 16);
  GraphicsResource registry;
  BindTexturesByName(node, &registry);
  ASSERT_EQ(node->handleCount, 1);
  SetNodeBinding(node, 0, textureRef);
  node->batchStates[2].mode = 2;
  rt->currentTable = kPassWorkerTable;
  ResetCommandBuffers(rt);
  auto draw = [&] {
    ModelRenderNode* list[] = {node, node};
    for (int round = 0; round < 20; ++round) {
      DrawPassObjectBatches(list, 2);
      RunSkinnedMeshPass(node);
      DrawPassObjectGroup(node, 0, node->skinMatrices, 1.0f);
    }
  };
  RunOnTwoWorkers(
      draw,
      [&] {
        MultiplyThreadMatrix(renderer, &camera);  // this worker's render object A
        SetThreadViewWordA(state, 0);             // and its record's word AC
      },
      [&] { MultiplyThreadMatrix(renderer, nullptr); });
  std::vector<std::string> streams[2];
  for (uint32_t b = 0; b < 2; ++b)
    for (const Raw& raw : RawRecords(rt, b))
      if (!IsContextState(raw)) streams[b].push_back(Describe(raw, node));
  EXPECT_FALSE(streams[0].empty());
  EXPECT_NE(std::find(streams[0].begin(), streams[0].end(), "34 s0"), streams[0].end());
  EXPECT_TRUE(SameStream(streams[1], streams[0]));
  rt->currentTable = nullptr;
  DestroyRenderItemRef(&textureRef);
}

TEST(PassTablesThreads, FirstUseOnManyThreadsFillsEachTableOnce) {
  constexpr int kThreads = 8;
  std::atomic<int> ready{0};
  std::vector<FixedRegisterEntries> seen(kThreads);
  std::vector<uint32_t> reserved(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      char name[16] = {};
      std::memcpy(name, kReservedParameterNames[t % 5], std::strlen(kReservedParameterNames[t % 5]));
      reserved[t] = IsReservedParameterName(name);
      seen[t] = GetFixedRegisterEntries();
    });
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(reserved[t], 1u) << t;
    EXPECT_EQ(seen[t].a, seen[0].a);
    EXPECT_EQ(seen[t].c->reg, kFixedRegisterC);
    EXPECT_EQ(seen[t].b->kind, uint32_t(kShaderParamBothFloat));
  }
}

}  // namespace
