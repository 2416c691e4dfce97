// A stage pack built into a stage root and deleted again (the layout text,
// the key records, the two node trees, the draw lists, the configuration
// text, the texture sets, the ring's and the single models, the motion
// data), then the pack's texts read on their own: the node-tree text, the
// layout text and the configuration text.
#include <cstddef>
#include <cstdint>

#include "engine/core/heap_object.h"
#include "fuzz/fuzz_heaps.h"
#include "match/arena/stage/node_tree_holder.h"
#include "match/arena/stage/stage_builder.h"
#include "match/arena/stage/stage_layout.h"
#include "match/arena/stage/task_gstg.h"
#include "render/services/stage_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  if (size > (1u << 20)) return 0;
  StageResource resource(nullptr, 1, 0, 0);
  resource.OnData(const_cast<uint8_t*>(data), uint32_t(size));
  if (TaskgSTG* stage = ArenaObject.exchange(nullptr)) {
    ApplyStageLayoutText(stage, ByteView(data, size));
    DeleteTaskgSTG(stage, 1);
  }
  if (PartTreeNode* tree = ParseNodeTreeText(data, uint32_t(size))) DeleteHeapObject(tree, 1);
  StageConfig config;
  ParseStageConfigText(&config, reinterpret_cast<const char*>(data), uint32_t(size));
  return 0;
}
