// The skeleton assembly over bone records and chain points read from the
// input: any names, parents and positions, any chain-point bones. The
// assembly answers 0 or builds a whole table, and reads and writes only
// its data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/blob.h"
#include "engine/foundation/heap_new.h"
#include "fuzz/fuzz_heaps.h"
#include "render/appearance/character_rig.h"
#include "render/scene/mesh_vertex_set.h"
#include "render/scene/render_node_b.h"

namespace {

// The state module's part block as the rig reads it.
class PartBlockState : public CharacterStateObject {
 public:
  StatePartBlock* PartBlock() override { return &partBlock; }
  StatePartBlock partBlock;
};

// A model with count bone records copied from the input.
RenderNodeB* Model(ByteView in, size_t* at, uint32_t count, std::vector<std::vector<uint8_t>>* keep,
                   MeshVertexSet* set) {
  RenderNodeB* node = AllocRenderNodeB();
  if (node == nullptr) return nullptr;
  node->CreateData();
  keep->emplace_back(size_t(count) * kBoneRecordBytes, 0);
  for (size_t i = 0; i < keep->back().size(); ++i) keep->back()[i] = in.U8(*at + i).value_or(0);
  *at += keep->back().size();
  if (count) node->SetArrayA(keep->back().data(), count);
  node->modelDescriptor = set;
  return node;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  SetThreadHeap(0);
  ByteView in(data, size);
  if (in.size() < 4) return 0;
  const uint32_t bodyCount = in.U8(0).value_or(0), partCount = in.U8(1).value_or(0);
  const uint32_t slot = 2 + in.U8(2).value_or(0) % 6, points = in.U8(3).value_or(0) % 16;
  size_t at = 4;
  std::vector<std::vector<uint8_t>> keep;
  std::vector<uint8_t> vertices(4 * kMeshVertexBytes, 0);
  uint8_t* lists[1] = {vertices.data()};
  MeshRecord mesh{4, 1, lists};
  MeshVertexSet set{1, &mesh};
  RenderNodeB* body = Model(in, &at, bodyCount, &keep, &set);
  RenderNodeB* part = Model(in, &at, partCount, &keep, &set);
  PartBlockState state;
  PartDescriptor descriptor;
  ResizeNodeValueArray(&descriptor.Member, int32_t(points));
  for (uint32_t i = 0; i < points; ++i) {
    // The points keep their order (group = index); the node is the input's.
    const NodeValueEntry p{int32_t(i), int32_t(in.BE32(at).value_or(0)), in.BEFloat(at + 4).value_or(0),
                           in.BEFloat(at + 8).value_or(0), in.BEFloat(at + 12).value_or(0)};
    at += 16;
    SetNodeValueEntry(&descriptor.Member, int32_t(i), &p);
  }
  state.partBlock.SlotRecordRef[slot] = &descriptor;
  CharacterRig* rig = new CharacterRig(body);
  rig->partHolders[0] =
      ConstructPartModelHolder(NewObjectBlock(sizeof(PartModelHolder)), 0, int32_t(slot), body, part);
  InitRigChainPoints(rig, &state);
  const int32_t result = rig->Assemble(&state);
  if (result != (bodyCount + partCount <= kGlobalBoneCount ? 1 : 0)) __builtin_trap();
  if (result == 1 && rig->boneTable == nullptr) __builtin_trap();
  delete rig;
  RenderNodeBDelete(body, 1);
  RenderNodeBDelete(part, 1);
  return 0;
}
