// Model data files and the model render node's set-up over them: every
// batch the set-up accepts has buffers of exactly its vertices and indices,
// the vertex writers stay inside them, and the tear-down hands every buffer
// back (the release lists drained to nothing).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_heaps.h"
#include "render/context/deferred_release_queue.h"
#include "render/passes/node/model_render_node.h"
#include "render/renderer.h"
#include "render/scene/render_node_b.h"
#include "sdk/d3d/recording_device.h"

namespace {

// A renderer of one recording device: no device lock (no yields) and no
// command stream; the release queue of the tear-down.
struct World {
  World() : device(nullptr) {
    renderer.device = &device;
    gRenderer.store(&renderer);
  }
  d3d::RecordingDevice device;
  Renderer renderer{};
  DeferredReleaseQueue queue;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  FuzzEnsureHeaps();
  static World* world = new World();
  SetThreadHeap(LastHeapIndex());
  std::vector<uint8_t> file(data, data + size);
  RenderNodeB owner;
  if (owner.LoadData(file.empty() ? nullptr : file.data(), uint32_t(size)) == 0) return 0;
  ModelRenderNode node;
  RenderNodePlayRecord record;
  InitRenderNodeRecord(&record);
  node.SetupModelRenderNode(&owner, &record);
  for (uint32_t b = 0; b < node.batchCount; ++b) {
    const ModelBatchView& view = node.batchViews[b];
    if (!view.drawable) continue;
    const uint64_t vertices = uint64_t(view.vertexCount);
    if (node.vertexBuffers[b][0]->length != vertices * node.batchFormats[b].stride) __builtin_trap();
    if (node.indexBuffers[b]->length != 2u * view.indexCount) __builtin_trap();
    for (uint32_t s = 1; s < view.streamCount; ++s)
      if (node.vertexBuffers[b][s]->length != vertices * 12) __builtin_trap();
    uint8_t out[64];
    for (uint32_t v = 0; v < view.vertexCount && v < 4; ++v)
      if (WriteBatchVertex(&node, out, 0, b, v) - out != node.batchFormats[b].stride) __builtin_trap();
  }
  TearDownModelRenderNode(&node);
  DrainReleaseLists(&world->queue);
  DrainCompositeReleaseLists(&world->queue);
  return 0;
}
