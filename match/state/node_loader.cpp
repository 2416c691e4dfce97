/*
 * Expands a part's packed model data, builds a render node from it and passes that model's values
 * and records on to the loader's own node. RunNodeLoader drives this: LoadNodeSlots borrows a work
 * buffer and stores the answer of BuildNodeFromTable in slot 1, which the model steps then read. A
 * failure on the way leaves slot 1 null, and those steps do nothing. The loader owns the nodes in
 * its slots and deletes them on a reload or at destruction.
 */
#include "match/state/node_loader.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "match/state/state_data.h"
#include "match/state/state_module_base.h"
#include "render/models/model_params.h"
#include "render/scene/render_node_b.h"

namespace {
constexpr size_t kBpeHeaderSize = 16;
// Offset of a little-endian 32-bit size: bytes 12 to 15, the last four of the 16-byte header.
constexpr size_t kBpeUnpackedSize = 12;
}  // namespace

NodeLoader::NodeLoader(RenderNodeB* node, uint32_t alternate)
    : WorkSize(state_data::kNodeWorkSize), UseAlternate(alternate) {
  InitNodeHolder(&NodeRef, node);
  ActivateNodeHolder(&NodeRef, state_data::kNodeWorkSize, state_data::kNodeSecondSize);
}

NodeLoader::~NodeLoader() {
  ReleaseNodeHolder(&NodeRef);
  ReleaseNodeHolder(&NodeRef);  // the reference's own release finds nothing left
}

NodeSlotLoader::NodeSlotLoader(RenderNodeB* node, uint32_t alternate) : NodeLoader(node, alternate) {}

NodeSlotLoader::~NodeSlotLoader() { ReleaseNodeSlots(this); }

int32_t NodeSlotLoader::NodeSlotCount() { return kNodeSlots; }

void NodeSlotLoader::LoadNodeSlots(SlotBindingTable* table, StateModuleBase* owner) {
  // A second load would otherwise overwrite slot 1 and leak the node it holds.
  ReleaseNodeSlots(this);
  uint8_t* work = nullptr;
  {
    // The heap choice ends with this block, so it covers the work buffer and not the node built
    // below.
    ScopedThreadHeap heap(LastHeapIndex());
    SetHeapAllocMode(1);
    work = static_cast<uint8_t*>(AllocHeapBlock(WorkSize, kAllocArray));
  }
  // Without the work buffer nothing is expanded.
  if (!work) return;
  Slots[1] = BuildNodeFromTable(this, table, 1, work, owner);
  HeapFree(work, kAllocArray);
}

void NodeSlotLoader::AttachModelToNode() {
  RenderNodeB* model = Slots[1];
  if (!model || !NodeRef.node) return;
  const uint32_t first = model->FirstModelValue();
  const uint32_t second = model->SecondModelValue(0);
  NodeRef.node->Attach(second, first);
}

void NodeSlotLoader::SetNodeParamTable() {
  if (NodeRef.node)
    NodeRef.node->SetParamTable(state_data::kNodeParamTable.data(),
                                int32_t(state_data::kNodeParamTable.size()));
}

void NodeSlotLoader::CopyModelRecords() {
  RenderNodeB* model = Slots[1];
  if (!model || model->IsReady() == 0) return;
  const int32_t n = model->RecordCount();
  if (n <= 0) return;
  PrepareNodeElements(&NodeRef, n);
  // The model is looked up afresh after PrepareNodeElements, so its count m may differ from n:
  // with n = 5 and m = 3 three records are copied, with m = 8 only five.
  if (!Slots[1] || Slots[1]->IsReady() == 0 || !NodeRef.node) return;
  const int32_t m = Slots[1]->RecordCount();
  const uint8_t* from = Slots[1]->RecordArray(0);
  uint8_t* to = NodeRef.node->RecordArray(0);
  // The node made room for n records: never more are copied.
  const int32_t count = m < n ? m : n;
  if (from && to && count > 0) std::memcpy(to, from, size_t(count) * MaterialRecordLayout::kSize);
}

void NodeSlotLoader::FinishNodeState() {}

RenderNodeB* NodeSlotLoader::GetNodeSlot(int32_t i) {
  return i >= 0 && i < NodeSlotCount() ? Slots[i] : nullptr;
}

NodeLoader* DeleteNodeLoader(NodeLoader* loader, uint32_t flags) { return DeleteHeapObject(loader, flags); }

NodeSlotLoader* DeleteNodeSlotLoader(NodeSlotLoader* loader, uint32_t flags) {
  return DeleteHeapObject(loader, flags);
}

void ReleaseNodeSlots(NodeSlotLoader* loader) {
  if (!loader) return;
  // The reference lets the loop null the array element itself, so a later call finds nothing to
  // delete.
  for (RenderNodeB*& node : loader->Slots) {
    if (node) RenderNodeBDelete(node, 1);
    node = nullptr;
  }
}

RenderNodeB* BuildNodeFromTable(NodeLoader* loader, SlotBindingTable* table, int32_t index, uint8_t* work,
                                StateModuleBase* owner) {
  if (!loader || !table || !work || index < 0 || index >= kSlotBindings) return nullptr;
  auto* record = static_cast<PartRecord*>(table->SlotRecordRef[index]);
  if (!record) return nullptr;
  const uint8_t* packed = loader->UseAlternate != 0 ? record->AltPackedData : record->PackedData;
  if (!packed) return nullptr;
  // The expansion is bounded by the work buffer: larger data is refused.
  const ByteView entry(packed, record->PackedSize);
  const uint32_t unpacked = entry.LE32(kBpeUnpackedSize).value_or(0);
  // The tests run left to right: BpeExpand is reached only with a whole header and a size that
  // fits in work.
  if (entry.size() < kBpeHeaderSize || unpacked > loader->WorkSize ||
      !BpeExpand(packed, record->PackedSize, work, unpacked)) {
    EngineLog().warn("game state: packed model data of part {} does not expand into the work buffer", index);
    return nullptr;
  }
  if (loader->UseAlternate != 0) return nullptr;
  RenderNodeB* node = AllocRenderNodeB();
  if (!node) return nullptr;
  node->Build(work, unpacked, 0);
  // Comes after the expansion and the build, so a part that failed earlier keeps its packed data.
  if (owner) ReleaseEntrySlotsFree(owner, index);
  return node;
}

void RunNodeLoader(NodeSlotLoader* loader, SlotBindingTable* table, StateModuleBase* owner) {
  if (!loader) return;
  loader->LoadNodeSlots(table, owner);
  // With the alternate flag slot 1 is null here, so there is no model to hand over.
  if (loader->UseAlternate != 0) return;
  loader->AttachModelToNode();
  loader->SetNodeParamTable();
  loader->FinishNodeState();
  loader->CopyModelRecords();
}
