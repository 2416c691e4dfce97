// Render pass figures: one frame of 100 model render nodes of 40 batches
// each, every batch with a 20-bone palette, drawn through the list driver
// (DrawSkinnedMeshPassListForThread, the full list pass) into the calling
// thread's command buffer; one scalar parameter upload (and the record
// writer it ends in, alone); and the set-up of a
// model render node from a model-data file, in vertices per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/bench_render_world.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/text/string_utils.h"
#include "render/commands/render_commands.h"
#include "render/context/deferred_release_queue.h"
#include "render/display_timing.h"
#include "render/passes/node/model_render_node.h"
#include "render/passes/node/parameter_upload.h"
#include "render/passes/skinned_mesh_pass.h"
#include "render/render_support.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/resources/handle_table.h"
#include "render/resources/shader_library.h"
#include "render/scene/render_node_b.h"
#include "render/scene/render_view_state.h"
#include "render/scene/scene_data.h"
#include "render/views/view_camera.h"
#include "runtime/xapi/xthread.h"
#include "sdk/d3d/recording_device.h"
#include "sdk/d3d/trace.h"
#include "tools/fixtures/model_data_writer.h"

namespace {

constexpr size_t kHeapBytes = size_t(768) << 20;
// One frame block: 128 MiB of records (a tenth of it per thread buffer).
constexpr uint32_t kFrameBlockUnits = (128u << 20) / 16;
constexpr int kNodes = 100;
constexpr int kBatches = 40;
constexpr int kBones = 20;

std::vector<uint8_t> ModelFile(int batches, uint32_t vertices) {
  fixtures::ModelNodeDataSpec recipe;
  for (int i = 0; i < batches; ++i) {
    fixtures::ModelBatchSpec b = fixtures::SimpleModelBatch(vertices, kSharedMaterialName);
    b.variantNumber = i % 5;
    b.variantFlag = (i / 5) % 2 * 2;
    b.passKey = uint32_t(i / 10);
    b.boneCount = kBones;
    for (int k = 0; k < kBones; ++k) b.boneIndices.push_back(uint32_t(1 + (i + k) % kBones));
    b.parameters = {{"materialColour", 0, {1, 2, 3, 4}}, {"materialMode", 0, {0, 0, 0, 0}}};
    recipe.batches.push_back(b);
  }
  for (int k = 0; k < kBones; ++k) {
    fixtures::ModelBoneSpec bone;
    bone.name = "bone" + std::to_string(k);
    bone.parent = k - 1;
    bone.translation[1] = 1.0f;
    recipe.bones.push_back(bone);
  }
  return fixtures::WriteModelDataFile(recipe);
}

// A model node set up from the model file on `owner`, which takes the file.
ModelRenderNode* SetUpModelNode(const std::vector<uint8_t>& file, RenderNodeB* owner) {
  owner->LoadData(file.data(), uint32_t(file.size()));
  auto* node = ConstructModelRenderNode(AllocHeapBlock(sizeof(ModelRenderNode), kAllocObject));
  RenderNodePlayRecord record;
  InitRenderNodeRecord(&record);
  node->SetupModelRenderNode(owner, &record);
  return node;
}

// The heaps' sizes.
constexpr uint32_t kHeapSizes[] = {262144, 1024, 307200, kHeapSizeListEnd};

struct World : bench_support::RenderWorld {
  World() : RenderWorld({kHeapBytes, kHeapSizes, 48}, 40, kFrameBlockUnits) {
    ResetCommandBuffers(rt);
    library = static_cast<ShaderLibrary*>(AllocHeapBlock(sizeof(ShaderLibrary), kAllocObject));
    InitShaderLibrary(library, 64);
    ResetShaderLibraryEffects(library, 1);
    // The material: a game effect the passes compare by its effect word only.
    auto* game = static_cast<GameEffect*>(AllocHeapBlock(sizeof(GameEffect), kAllocObject));
    std::memset(game, 0, sizeof *game);
    std::memcpy(game->name, kSharedMaterialName, sizeof kSharedMaterialName);
    game->effect = reinterpret_cast<fx::EffectRecord*>(game);
    RegisterGameEffect(&library->effectRefs[0], game);
    CreateRenderViewState(kRenderViewRecordCount);
    MultiplyThreadMatrix(renderer, &camera);
    if (!OwnsGraphicsDevice(renderer)) AcquireGraphicsDevice(renderer);
    const std::vector<uint8_t> file = ModelFile(kBatches, 4);
    for (int n = 0; n < kNodes; ++n) {
      ModelRenderNode* node = SetUpModelNode(file, AllocRenderNodeB());
      SpriteNodeUpdateHierarchy(node);
      nodes.push_back(node);
    }
  }

  ShaderLibrary* library = nullptr;
  ViewCamera camera;
  std::vector<ModelRenderNode*> nodes;
};

World& TheWorld() {
  static World* world = new World();
  return *world;
}

// Runs `record` once an iteration, emptying the command buffers every
// 100,000 records so that they never fill.
template <typename Record>
void RecordBetweenResets(benchmark::State& state, World& w, Record record) {
  uint32_t n = 0;
  ResetCommandBuffers(w.rt);
  for (auto _ : state) {
    record();
    if (++n == 100000) {
      n = 0;
      ResetCommandBuffers(w.rt);
    }
  }
}

void BM_PassListFrame(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    ResetCommandBuffers(w.rt);
    DrawSkinnedMeshPassListForThread(w.nodes.data(), uint32_t(w.nodes.size()));
  }
  state.counters["batches"] = double(kNodes * kBatches);
  state.counters["units"] = double(w.rt->buffers[0].position - w.rt->buffers[0].start);
}
BENCHMARK(BM_PassListFrame)->Unit(benchmark::kMillisecond);

void BM_ScalarUpload(benchmark::State& state) {
  World& w = TheWorld();
  ShaderParameter entry{};
  entry.reg = 8;
  entry.count = 1;
  entry.valueForm = 1;
  entry.kind = kShaderParamVertexFloat;
  const float value = 0.5f;
  RecordBetweenResets(state, w, [&] { UploadShaderParameter(nullptr, &entry, ScalarValue(&value), 1); });
}
BENCHMARK(BM_ScalarUpload);

// The record writer alone, for comparison: what the upload adds is the rest.
void BM_ScalarRecordWriter(benchmark::State& state) {
  World& w = TheWorld();
  alignas(16) const float value[4] = {0.5f, 0, 0, 0};
  alignas(16) uint8_t scratch[32];
  RecordBetweenResets(state, w, [&] { EmitVertexFloatConstants(scratch, 8, value, 1); });
}
BENCHMARK(BM_ScalarRecordWriter);

void BM_NodeSetup(benchmark::State& state) {
  World& w = TheWorld();
  const uint32_t vertices = uint32_t(state.range(0));
  const std::vector<uint8_t> file = ModelFile(8, vertices);
  for (auto _ : state) {
    RenderNodeB* owner = AllocRenderNodeB();
    ModelRenderNode* node = SetUpModelNode(file, owner);
    DestroyModelRenderNode(node, 1);
    RenderNodeBDelete(owner, 1);
    DrainReleaseLists(gDeferredReleaseQueue);
    DrainCompositeReleaseLists(gDeferredReleaseQueue);
  }
  (void)w;
  state.SetItemsProcessed(int64_t(state.iterations()) * 8 * vertices);
}
BENCHMARK(BM_NodeSetup)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
