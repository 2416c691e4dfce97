// The model render node: construction, tear-down and destruction, the
// texture slots and the small methods the game and the passes call.
#include "render/passes/node/model_render_node.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/text/string_utils.h"
#include "render/commands/render_commands.h"
#include "render/context/deferred_release_queue.h"
#include "render/passes/node/detail/node_tables.h"
#include "render/renderer.h"
#include "render/resources/graphics_resource.h"
#include "render/services/render_service_hub.h"

namespace {

constexpr DWORD kNodeLockSpinCount = 1024;

using node_detail::FreeTable;

// The binding name of slot k, a zero-filled 16-byte key.
void BindingKey(Name16* key, const RenderNodeBData* table, int32_t k) {
  // The buffer is one byte longer than a name and starts zeroed, so a name that fills its whole
  // field still ends in a zero when CopyName16 reads it. Names are packed without separators: slot
  // 2 starts at 2 * kBindingNameBytes.
  char text[kBindingNameBytes + 1] = {};
  std::memcpy(text, table->arrayC + size_t(k) * kBindingNameBytes, kBindingNameBytes);
  CopyName16(key, text);
}

// A missing table and a missing name array both count as 0 names. The functions below rely on
// this: inside a loop bounded by this count they read arrayC without a null test of their own.
int32_t BindingNameCount(const ModelRenderNode* node) {
  const RenderNodeBData* table = GetBatchTable(node->owner());
  if (table == nullptr || table->arrayC == nullptr) return 0;
  return int32_t(table->countC);
}

HandleRef* NewClearedRecords(int32_t count) {
  // The product is formed in 64 bits so that a large count cannot wrap to a small block. A
  // negative count becomes a huge unsigned one (-1 gives 0xFFFFFFFF records) and is refused by the
  // size test.
  const uint64_t bytes = uint64_t(uint32_t(count)) * sizeof(HandleRef);
  if (bytes > 0xFFFFFFFFu) return nullptr;
  auto* records = static_cast<HandleRef*>(AllocHeapBlock(uint32_t(bytes), kAllocArray));
  if (records)
    for (int32_t i = 0; i < count; ++i) records[i] = HandleRef{0, nullptr};
  return records;
}

// A record in its cleared state keeps the upper half of its handle.
void ClearRecord(HandleRef* record) {
  // A handle 0x00120034 becomes 0x00120000, which differs from HandleRef{0, nullptr}, the empty
  // record used for texture slots. The two forms of empty should not be compared bit for bit.
  record->handle &= 0xFFFF0000u;
  record->object = nullptr;
}

}  // namespace

ModelRenderNode::ModelRenderNode() { ConstructRenderNode(this); }

// The sprite node's constructor and the member initialisers have run by now. That matters for
// ClearRecord, which reads the old handle before masking it.
ModelRenderNode* ConstructRenderNode(ModelRenderNode* node) {
  ClearRecord(&node->modelFixedHandle);
  ClearRecord(&node->programHandleA);
  ClearRecord(&node->programHandleC);
  ClearRecord(&node->fixedPassHandle);
  ClearRecord(&node->programHandleB);
  ClearRecord(&node->skinnedHandle);
  InitRenderNodeRecord(&node->nodeRecord);
  InitRenderNodeFields(node);
  return node;
}

void InitRenderNodeFields(ModelRenderNode* node) {
  node->vertexBuffers = nullptr;
  node->altVertexBuffers = nullptr;
  node->indexBuffers = nullptr;
  node->altSelect = 0;
  node->altMask = 0;
  node->shaderHandles = nullptr;
  node->batchFormats = nullptr;
  node->altBatchFormats = nullptr;
  node->batchWords = nullptr;
  node->batchCount = 0;
  node->batchMarks = nullptr;
  node->materialHandles = nullptr;
  node->materialHandlesLM = nullptr;
  node->materialHandlesC = nullptr;
  node->materialHandlesCC = nullptr;
  node->materialHandlesHQ = nullptr;
  node->passKey = 0;
  node->batchParameterSets = nullptr;
  RtlInitializeCriticalSectionAndSpinCount(&node->nodeLock, kNodeLockSpinCount);
  node->bindingStateWord = 0;
  node->batchStates = nullptr;
  node->drawSwitch = 1;
  node->secondDrawSwitch = 1;
  std::fill(std::begin(node->parameterEntries), std::end(node->parameterEntries), nullptr);
  node->lastWord = 0;
}

// On its main path the tear-down leaves the texture list alone, and for a node without an owner it
// returns at once. The second call therefore releases the list in both cases. The tear-down comes
// first because it still needs the owner and the batch tables.
ModelRenderNode::~ModelRenderNode() {
  TearDownModelRenderNode(this);
  ReleaseBaseNodeData(this);
}

void ModelRenderNode::PrepareNodeSetup(RenderNodeB*, const RenderNodePlayRecord*) {}

// params must point to at least six words, since the whole setupParams array is copied. Null keeps
// the words of an earlier call. setupModel is not touched, so a model stored by SetupModel
// survives a later plain Setup.
void ModelRenderNode::Setup(uint32_t value, const uint32_t* params) {
  setupValue = value;
  if (params != nullptr) std::memcpy(setupParams, params, sizeof(setupParams));
  setUp = 1;
}

// Setup is virtual, so a derived node's override runs here, before the model is stored. The node
// keeps the pointer and makes no copy of the model.
void ModelRenderNode::SetupModel(const RenderNodeB* model, const uint32_t* params) {
  Setup(0, params);
  setupModel = model;
}

void SetNodeMaterialByte(ModelRenderNode* node, int32_t m, uint8_t value) {
  if (node != nullptr && m >= 0 && m < kRenderNodeMaterialBytes) node->materialBytes[m] = value;
}

void ModelRenderNode::SetupModelRenderNode(RenderNodeB* ownerNode, const RenderNodePlayRecord* record) {
  ::SetupModelRenderNode(this, ownerNode, record);
}

// The caller provides the memory, which must be large enough and suitably aligned for the node. A
// failed allocation can be passed straight in: null gives null.
ModelRenderNode* ConstructModelRenderNode(void* memory) {
  return memory ? new (memory) ModelRenderNode() : nullptr;
}

ModelRenderNode* DestroyModelRenderNode(ModelRenderNode* node, uint32_t flags) {
  return DeleteHeapObject(node, flags);
}

// Reached from the destructor and from the tear-down of a node with a non-zero wordA. The count is
// zeroed along with the list because the slot functions use it as their upper bound.
void ReleaseBaseNodeData(ModelRenderNode* node) {
  if (node == nullptr) return;
  FreeTable(node->handleRecords);
  node->handleCount = 0;
  SpriteNodeFreeArrays(node);
}

void TearDownModelRenderNode(ModelRenderNode* node) {
  // The owner doubles as the mark of a set-up node. Both ways out further down clear it, so a
  // repeated tear-down stops here.
  if (node == nullptr || node->owner() == nullptr) return;
  // A node with a non-zero wordA gives up its base data and its owner, and nothing else. The batch
  // tables handled below are not touched for it.
  if (node->nodeRecord.wordA != 0) {
    ReleaseBaseNodeData(node);
    node->entryData = nullptr;
    return;
  }
  // The alternative tables belong to whoever set them.
  node->altBatchFormats = nullptr;
  node->altSelect = 0;
  node->altMask = 0;
  node->altVertexBuffers = nullptr;
  DeferredReleaseQueue* queue = gDeferredReleaseQueue;
  // Without the release queue (no renderer) nothing can be released safely:
  // the buffers are dropped, and the loss logged.
  if (queue == nullptr && (node->indexBuffers || node->vertexBuffers))
    EngineLog().error("render node: no release queue; the buffers of {} batches are dropped",
                      node->batchCount);
  if (queue && node->indexBuffers) {
    // The index buffers and their array go to the release lists together;
    // the drain frees the array. The pointer array is read as resources,
    // which the index buffers are.
    LockedAppendIndexBufferArray(queue, reinterpret_cast<d3d::Resource**>(node->indexBuffers),
                                 node->batchCount);
    // The queue now owns the pointer array as well as the buffers. Without this reset the
    // FreeTable call on indexBuffers below would free the array a second time. With no queue the
    // pointer stays, and that call frees the array.
    node->indexBuffers = nullptr;
  }
  if (node->vertexBuffers) {
    for (uint32_t i = 0; i < node->batchCount; ++i) {
      d3d::VertexBuffer** buffers = node->vertexBuffers[i];
      if (buffers == nullptr) continue;
      // The number of streams is known from the views alone, so batchViews has to outlive this
      // loop and is freed near the end. The null tests on the batch's table and on its entries let
      // a partly filled set-up pass through.
      const uint32_t streams = node->batchViews ? node->batchViews[i].streamCount : 0;
      for (uint32_t s = 0; s < streams; ++s)
        if (buffers[s] && queue) LockedAppendVertexBuffer(queue, buffers[s]);
      FreeTable(node->vertexBuffers[i]);
    }
    FreeTable(node->vertexBuffers);
  }
  FreeTable(node->indexBuffers);
  SpriteNodeAllocMatrixArrays(node, 0);
  FreeTable(node->batchWords);
  FreeTable(node->batchStates);
  FreeTable(node->materialHandlesLM);
  FreeTable(node->materialHandlesC);
  FreeTable(node->materialHandlesCC);
  FreeTable(node->materialHandlesHQ);
  FreeTable(node->materialHandles);
  FreeTable(node->shaderHandles);
  FreeTable(node->batchMarks);
  FreeTable(node->batchFormats);
  // These sets carry their count ahead of the first element, so they need their own delete. Flag
  // value 3 combines 2, destroy every set, with 1, free the block.
  if (node->batchParameterSets) DeleteBatchParameterSets(node->batchParameterSets, 3);
  node->batchParameterSets = nullptr;
  // Each view owns two heap blocks, and the views hold the pointers to them. The blocks therefore
  // go before the array of views.
  if (node->batchViews) {
    for (uint32_t i = 0; i < node->batchCount; ++i) {
      if (void* links = node->batchViews[i].linkBlock) HeapFree(links, kAllocArray);
      if (void* values = node->batchViews[i].valueBlock) HeapFree(values, kAllocArray);
    }
    FreeTable(node->batchViews);
  }
  // From here on the node counts as not set up. batchCount keeps its old value, so a loop over the
  // batches must test its table pointer first, as the batch methods below do.
  node->entryData = nullptr;
  node->altVertexBuffers = nullptr;
  node->altBatchFormats = nullptr;
  node->altSelect = 0;
  node->altMask = 0;
}

void SetNodeBinding(ModelRenderNode* node, int32_t slot, HandleRef record) {
  // Mended: the slot is checked against the texture list.
  if (node == nullptr || node->handleRecords == nullptr || slot < 0 || slot >= node->handleCount) return;
  // The record is stored as given and bindingFlag is not updated, even when the slot's binding
  // name is a reserved one.
  node->handleRecords[slot] = record;
}

// The match is by name, not by what the slot holds: a slot is emptied when the source can supply
// its name, even if its present record came from elsewhere.
void DropSourceBindings(ModelRenderNode* node, GraphicsResource* source) {
  if (node == nullptr || source == nullptr || node->handleRecords == nullptr) return;
  const int32_t count = BindingNameCount(node);
  const RenderNodeBData* table = GetBatchTable(node->owner());
  // Names come from the owner's table and slots from the node's list, and the smaller count rules.
  // With 5 names and 3 slots, slots 0 to 2 are visited.
  for (int32_t k = 0; k < count && k < node->handleCount; ++k) {
    Name16 key;
    BindingKey(&key, table, k);
    HandleRef found{0, nullptr};
    FindGraphicsResource(&found, source, key.text);
    if (GetRendererArrayEntry(&found) == nullptr) continue;
    node->handleRecords[k] = HandleRef{0, nullptr};
    if (IsReservedName(key.text)) node->bindingFlag = 0;
  }
}

// Builds the list anew, so records stored through SetNodeBinding are lost. When there are no names
// or no memory the node is left with a count of 0.
void BindTexturesByName(ModelRenderNode* node, GraphicsResource* registry) {
  if (node == nullptr) return;
  FreeTable(node->handleRecords);
  node->handleCount = 0;
  const int32_t count = BindingNameCount(node);
  if (count <= 0) return;
  // Mended: the count is stored only once the list exists.
  HandleRef* records = NewClearedRecords(count);
  if (records == nullptr) return;
  node->handleRecords = records;
  node->handleCount = count;
  const RenderNodeBData* table = GetBatchTable(node->owner());
  for (int32_t t = 0; t < count; ++t) {
    Name16 key;
    BindingKey(&key, table, t);
    // The lookup writes straight into the new slot. A slot whose record does not resolve to an
    // entry keeps its place in the list, and ResolveMissingTextures can try it again later.
    FindGraphicsResource(&records[t], registry, key.text);
    if (GetRendererArrayEntry(&records[t]) && IsReservedName(key.text)) node->bindingFlag = 1;
  }
}

void RebindTexturesByName(ModelRenderNode* node, GraphicsResource* registry) {
  if (node == nullptr || registry == nullptr || node->handleRecords == nullptr) return;
  const RenderNodeBData* table = GetBatchTable(node->owner());
  const int32_t count = BindingNameCount(node);
  for (int32_t t = 0; t < count && t < node->handleCount; ++t) {
    Name16 key;
    BindingKey(&key, table, t);
    // The lookup goes to a local record first, so a name the registry lacks leaves the slot's
    // present texture in place.
    HandleRef found{0, nullptr};
    FindGraphicsResource(&found, registry, key.text);
    HandleRef copy = found;
    if (GetRendererArrayEntry(&copy) == nullptr) continue;
    node->handleRecords[t] = copy;
    if (IsReservedName(key.text)) node->bindingFlag = 1;
  }
}

void ResolveMissingTextures(ModelRenderNode* node, GraphicsResource* registry) {
  if (node == nullptr || node->handleRecords == nullptr) return;
  const RenderNodeBData* table = GetBatchTable(node->owner());
  const int32_t count = BindingNameCount(node);
  for (int32_t t = 0; t < count && t < node->handleCount; ++t) {
    // A slot that still resolves is kept even if the registry offers the same name. This is the
    // difference from RebindTexturesByName, which replaces it.
    if (GetRendererArrayEntry(&node->handleRecords[t])) continue;
    Name16 key;
    BindingKey(&key, table, t);
    FindGraphicsResource(&node->handleRecords[t], registry, key.text);
    if (IsReservedName(key.text)) node->bindingFlag = 1;
  }
}

void GetTextureHandle(HandleRef* out, const ModelRenderNode* node, int32_t index) {
  if (out == nullptr) return;
  // Mended: an index outside the list gives a cleared record.
  if (node == nullptr || node->handleRecords == nullptr || index < 0 || index >= node->handleCount) {
    *out = HandleRef{0, nullptr};
    return;
  }
  *out = node->handleRecords[index];
}

void EmitNodeEndRecord(ModelRenderNode* node) {
  if (node == nullptr) return;
  alignas(16) uint8_t scratch[32];
  EmitEndPass(scratch, &node->programHandleC);
}

// Several batches may share a key, and all that match get the group. With keys 7, 9, 7, a call for
// key 7 and group 2 sets words 0 and 2 and leaves word 1. An unknown key changes nothing.
void SetBatchGroupByKey(ModelRenderNode* node, uint32_t key, uint32_t group) {
  if (node == nullptr || node->batchWords == nullptr) return;
  const RenderNodeBData* table = GetBatchTable(node->owner());
  const uint32_t count = BatchTableCount(table);
  for (uint32_t b = 0; b < count && b < node->batchCount; ++b)
    if (BatchWord(BatchRecord(table, b), batch_field::kSelectionKey) == key) node->batchWords[b] = group;
}

void SetBatchParameterValue(ModelRenderNode* node, int32_t batch, int32_t index, const uint8_t* valueRecord) {
  if (node == nullptr || node->batchParameterSets == nullptr || node->batchViews == nullptr) return;
  if (batch < 0 || uint32_t(batch) >= node->batchCount) return;
  const ModelBatchView& view = node->batchViews[batch];
  BatchParameterSet& set = node->batchParameterSets[batch];
  // Both counts must admit the index. A set whose arrays could not be allocated has count 0, so
  // its null entryWords is not indexed.
  if (index < 0 || uint32_t(index) >= view.parameterCount || uint32_t(index) >= set.count) return;
  // The pointer is stored, not the value, so the record must stay valid for as long as it is set.
  // Null returns the parameter to the batch's own value.
  set.entryWords[index] = valueRecord;
}

void AdvanceBatchPhases(ModelRenderNode* node) {
  if (node == nullptr || node->owner() == nullptr || node->batchParameterSets == nullptr) return;
  // Without this thread's render word the phases stand still.
  if (GetThreadRenderWordA(nullptr) == nullptr) return;
  const uint32_t count = BatchTableCount(GetBatchTable(node->owner()));
  const float step = node->phaseStep;
  for (uint32_t i = 0; i < count && i < node->batchCount; ++i) {
    BatchParameterSet& set = node->batchParameterSets[i];
    float p = set.phase + step;
    // With period 1, phase 0.75 and step 0.5 the sum 1.25 wraps to 0.25. The comparison is strict,
    // so a sum equal to the period is kept. A step longer than the period can leave the phase
    // above it: 0.75 + 2.5 gives 2.25.
    if (set.period < p) p -= set.period;
    set.phase = p;
  }
}
