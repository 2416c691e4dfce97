// The model render node: the renderer's object that draws one model for an
// owner (a render node data block, render/scene/render_node_b.h, whose
// batch table describes the model). It is the pass object every batch pass
// reads. The set-up (SetupModelRenderNode) turns the owner's batch table
// into per-batch vertex and index buffers, format words and strides,
// material handles in five variants, parameter sets, fifty shared
// parameter entries and six fixed-name resources; the tear-down hands the
// buffers to the deferred release and frees the tables.
//
// The node derives from the sprite node (the drawable base): its first
// three matrix arrays are the bone matrices (local, world, the skinning
// matrices that the passes read: skinMatrices), the fourth the inverse of
// each bone's world matrix; its entry data is the owner; the sprite node's
// world matrix is the node's own matrix (nodeMatrix).
//
// Threads: the set-up runs on the creating thread while it holds the
// graphics device and yields the device between its long steps; the passes
// read the node on the recording threads and must not run while the node is
// set up or torn down.
#pragma once

#include <cstdint>

#include "render/passes/node/model_batch.h"
#include "render/passes/pass_data.h"
#include "render/resources/handle_table.h"
#include "render/resources/shader_parameter_table.h"
#include "render/scene/sprite_node.h"
#include "runtime/xapi/xcritical_section.h"
#include "sdk/d3d/d3d_types.h"

class GraphicsResource;

// Format word and vertex stride of a batch.
struct BatchFormat {
  uint32_t format;
  uint32_t stride;
};

// Per batch: the batch's parameter entries (copies of the table's entries),
// the override value records (0: the batch's own value), the count, the
// phase (the batch float the passes upload) and its period.
struct BatchParameterSet {
  ShaderParameter* records;
  const uint8_t** entryWords;
  uint32_t count;
  float phase;
  float period;
};

// Per batch: how the overlay draw step draws it (mode 0 plain, 1 overlay,
// 2 both), the context word of the overlay and its colour.
struct BatchOverlayRecord {
  uint32_t mode;
  uint32_t contextWord;
  uint32_t words[2];
  float colour[3];
  uint32_t lastWord;
};

// An extra-stream set of the stream-set array: the buffer numbers of the
// extra streams and whether the set is on. The array's first set gives the
// stream count of every set.
struct PassStreamSet {
  uint32_t reservedA;
  const uint32_t* bufferNumbers;
  uint32_t reservedB;
  int32_t streamCount;
  uint32_t enabled;
};

class ModelRenderNode : public SpriteNode {
 public:
  // The sprite node, then ConstructRenderNode: the six fixed handles
  // cleared, the node record initialised, every table null, the two draw
  // switches 1, the parameter entries null, the lock with spin count 1024.
  ModelRenderNode();
  // DestroyModelRenderNode's body: the tear-down, then the node's own base
  // data (ReleaseBaseNodeData) and the sprite node's destructor.
  ~ModelRenderNode() override;

  // Position 14: the set-up.
  virtual void SetupModelRenderNode(RenderNodeB* owner, const RenderNodePlayRecord* record);
  // Position 38, called first by the set-up: the base node does nothing.
  virtual void PrepareNodeSetup(RenderNodeB* owner, const RenderNodePlayRecord* record);
  // The set-up the game state's draw sets give a node: a model value and a
  // six-word parameter block (copied). The node keeps them; nothing draws
  // from them yet.
  virtual void Setup(uint32_t value, const uint32_t* params);
  // The same set-up with a model node as its value (a draw set's item).
  void SetupModel(const RenderNodeB* model, const uint32_t* params);
  // The base render node's data for the drawing of the node (the texture
  // list) lives in the fields below the sprite node's.

  // --- Drawable base fields the sprite node does not carry.
  // The enabled word: the stage's object tasks switch a node off while
  // they are made for it, and leave it off when its object has no record.
  uint32_t enabled = 1;
  int32_t handleCount = 0;              // texture count
  HandleRef* handleRecords = nullptr;   // texture handle records (array kind)
  uint32_t bindingFlag = 0;             // set when a bound texture has a reserved name
  PassStreamSet* streamSets = nullptr;  // extra-stream sets, null without
  uint32_t streamSetCount = 0;          // port addition: the sets the array holds
  float shaderScalar = kNodeUnitFloat;  // the float setting (pass value B)
  float phaseStep = kNodeUnitFloat;     // the batches' phase step

  // --- The node's own fields.
  d3d::VertexBuffer*** vertexBuffers = nullptr;
  d3d::VertexBuffer*** altVertexBuffers = nullptr;
  d3d::IndexBuffer** indexBuffers = nullptr;
  uint32_t altSelect = 0;  // non-zero: altMask selects; the alternate-mode (variant-D enable) word
  uint32_t altMask = 0;
  HandleRef* shaderHandles = nullptr;  // the ten variant payloads (vertex declarations)
  BatchFormat* batchFormats = nullptr;
  BatchFormat* altBatchFormats = nullptr;
  uint32_t* batchWords = nullptr;  // group ids (item selection)
  uint32_t batchCount = 0;
  uint16_t* batchMarks = nullptr;          // index counts
  HandleRef* materialHandles = nullptr;    // default
  HandleRef* materialHandlesLM = nullptr;  // mode A
  HandleRef* materialHandlesC = nullptr;   // mode C
  HandleRef* materialHandlesCC = nullptr;
  HandleRef* materialHandlesHQ = nullptr;  // mode B
  HandleRef modelFixedHandle{0, nullptr};
  HandleRef programHandleA{0, nullptr};             // program record A
  HandleRef programHandleC{0, nullptr};             // program record C
  uint32_t passKey = 0;                             // the object pass key
  HandleRef fixedPassHandle{0, nullptr};            // the fixed handle record
  HandleRef programHandleB{0, nullptr};             // program record B
  HandleRef skinnedHandle{0, nullptr};              // the skinned-mesh pass's effect handle
  BatchParameterSet* batchParameterSets = nullptr;  // array kind, the count ahead of it
  RTL_CRITICAL_SECTION nodeLock;
  uint32_t bindingStateWord = 0;  // the sampler word of texture bindings
  RenderNodePlayRecord nodeRecord;
  BatchOverlayRecord* batchStates = nullptr;
  uint32_t drawSwitch = 1;
  uint32_t secondDrawSwitch = 1;
  const ShaderParameter* parameterEntries[kParameterEntryCount] = {};
  uint32_t lastWord = 0;

  // Port addition: what the set-up validated per batch (batchCount views).
  ModelBatchView* batchViews = nullptr;

  // What the draw sets' Setup gave the node, and its material bytes.
  uint32_t setupValue = 0;
  const RenderNodeB* setupModel = nullptr;
  uint32_t setupParams[6] = {};
  uint32_t setUp = 0;
  uint8_t materialBytes[kRenderNodeMaterialBytes] = {};

  // The owner (the sprite node's entry data) and the node's own matrix.
  RenderNodeB* owner() const { return entryData; }
  Matrix4& nodeMatrix() { return worldMatrix; }
  // Parameter entry at position p (106..155), null outside.
  const ShaderParameter* EntryAt(uint32_t position) const {
    return position - kFirstParameterPosition < kParameterEntryCount
               ? parameterEntries[position - kFirstParameterPosition]
               : nullptr;
  }
};

// The older name of the same object.

// Constructs a node in memory of sizeof(ModelRenderNode) bytes.
ModelRenderNode* ConstructModelRenderNode(void* memory);
// The node's own part of its construction, run by the constructor once the
// sprite node and the class identity are in place (so by every derived
// node, the skeleton model included): the six handle records cleared, the
// node record initialised, then InitRenderNodeFields. Returns the node.
ModelRenderNode* ConstructRenderNode(ModelRenderNode* node);
// Every table and word of the node null or 0, the two draw switches 1, the
// fifty parameter entries null, the lock initialised (spin count 1024).
// Only ConstructRenderNode calls it: a second call would initialise the
// lock again.
void InitRenderNodeFields(ModelRenderNode* node);
// DestroyModelRenderNode: the destructor, then bit 0 of flags frees the node (object kind).
ModelRenderNode* DestroyModelRenderNode(ModelRenderNode* node, uint32_t flags);
// The node's byte for material index m (0..151; others nothing).
void SetNodeMaterialByte(ModelRenderNode* node, int32_t m, uint8_t value);

// The set-up as a free function (position 14).
void SetupModelRenderNode(ModelRenderNode* node, RenderNodeB* owner, const RenderNodePlayRecord* record);
// Undoes the set-up: buffers to the deferred release, tables freed, owner
// cleared. Nothing for a node that is not set up; a partly set-up node is
// torn down as far as its tables exist.
void TearDownModelRenderNode(ModelRenderNode* node);
// The base node's data: the texture list (its count zeroed) and the sprite
// node's arrays.
void ReleaseBaseNodeData(ModelRenderNode* node);

// --- Set-up steps (render/passes/node/node_setup.cpp).

// The format word and vertex stride of a batch of the given format index.
BatchFormat ComputeBatchFormat(uint32_t matrixCount, uint32_t formatIndex);
// Frees the set's two arrays, then for a count above 0 allocates count
// entries (zero names, slot 0xFFFF, count 0, format 0, kind 0) and count
// zero override words. Mended: a failed allocation leaves the set empty.
void PrepareBatchParameterSet(BatchParameterSet* set, uint32_t count);
// The destructor of one set: both arrays freed, the count 0.
void DestroyBatchParameterSet(BatchParameterSet* set);
// Deletes an array of sets allocated with its count ahead (flag 2: every
// element destroyed, last first; flag 1: the block freed), or one set
// (without flag 2; flag 1 frees it).
void DeleteBatchParameterSets(BatchParameterSet* sets, uint32_t flags);
// An array of count sets with its count ahead, each {null, null, 0, phase
// start, unit}; null when the heap has no room.
BatchParameterSet* NewBatchParameterSets(uint32_t count);

// Binding by name (16.102): the batch's materials and parameters, and the
// node's shared entries and fixed handles.
void BindBatchMaterial(ModelRenderNode* node, uint32_t batch);
void BindNodeNames(ModelRenderNode* node);

// --- Build steps (render/passes/node/node_buffers.cpp).

// While the owner's ready word is 0, rescales the positions of every
// vertex stream of every drawable batch by the node record's scale and
// renormalises its normals; yields the device after each batch.
void ApplyModelScale(ModelRenderNode* node);
// Object matrix identity; the four bone-matrix arrays for the owner's bone
// count; local matrices from the bone records (translations scaled once
// while the ready word is 0), world matrices down the hierarchy, the
// inverses in the fourth array. Mended: a parent that does not come before
// its bone counts as a root; no arrays when the heap has no room.
void PrepareModelMatrices(ModelRenderNode* node, float scale);
// The batch's 16-bit index buffer from its strips (restart index between
// them) and its index count. Mended: a buffer that cannot be created or
// locked leaves the batch undrawn.
void BuildBatchIndexBuffer(ModelRenderNode* node, uint32_t batch);
// The batch's base buffer (WriteBatchVertex) and one morph buffer per further
// stream (WriteMorphDelta). Mended: a buffer that cannot be created or
// locked leaves the batch undrawn.
void BuildBatchVertexBuffers(ModelRenderNode* node, uint32_t batch);
// One vertex of the base layout at destination; answers the address after it.
uint8_t* WriteBatchVertex(ModelRenderNode* node, uint8_t* destination, uint32_t stream, uint32_t batch,
                          uint32_t vertex);
// One 12-byte morph record of target against stream 0; answers destination + 12.
uint8_t* WriteMorphDelta(ModelRenderNode* node, uint8_t* destination, uint32_t target, uint32_t batch,
                         uint32_t vertex);

// --- Node methods (render/passes/node/model_render_node.cpp).

// Stores the record into texture slot `slot`. Mended: a slot outside the
// texture list is ignored.
void SetNodeBinding(ModelRenderNode* node, int32_t slot, HandleRef record);
// Empties every slot whose binding name the source provides.
void DropSourceBindings(ModelRenderNode* node, GraphicsResource* source);
void BindTexturesByName(ModelRenderNode* node, GraphicsResource* registry);
void RebindTexturesByName(ModelRenderNode* node, GraphicsResource* registry);
void ResolveMissingTextures(ModelRenderNode* node, GraphicsResource* registry);
// Copies texture record index into out. Mended: an index outside the list
// gives {0, null}.
void GetTextureHandle(HandleRef* out, const ModelRenderNode* node, int32_t index);
// One type-9 record carrying program record C.
void EmitNodeEndRecord(ModelRenderNode* node);
void SetBatchGroupByKey(ModelRenderNode* node, uint32_t key, uint32_t group);
void SetBatchParameterValue(ModelRenderNode* node, int32_t batch, int32_t index, const uint8_t* valueRecord);
// Moves every batch's phase on by the node's phase step (one wrap at most).
void AdvanceBatchPhases(ModelRenderNode* node);
