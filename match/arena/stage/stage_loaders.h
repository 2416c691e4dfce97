// The stage's single items out of its pack, loaded while BuildArena runs
// (heap 10 selected): the configuration text, the ring's models into the
// ring part holder, the two single models, the texture containers and the
// texture-set modes. Temporary buffers come from the top of the last heap
// and are freed as soon as their entry is consumed; a missing key leaves
// its fields as ResetStageTables set them.
#pragma once

#include <cstdint>

class GraphicsResource;
class ModelRenderNode;
class RenderNodeB;
class StageModel;
class TaskgSTG;
struct GraphicsResourceSet;
struct PachHandle;
struct PartSwitchRecord;

// The pack entry's index when the key is found and has data, else -1.
int32_t PresentStageEntry(const PachHandle* pack, uint32_t key);
// The unpacked entry in a block from the top of the last heap (plain kind,
// HeapFree), its size in *size; null when it cannot be had.
uint8_t* UnpackStageEntry(const PachHandle* pack, int32_t index, uint32_t* size);

// Holds the graphics device for a scope unless the thread holds it already
// (or there is no device, as in a build without a renderer).
class ScopedGraphicsDevice {
 public:
  ScopedGraphicsDevice();
  ~ScopedGraphicsDevice();
  ScopedGraphicsDevice(const ScopedGraphicsDevice&) = delete;
  ScopedGraphicsDevice& operator=(const ScopedGraphicsDevice&) = delete;

 private:
  void* renderer_;
  bool taken_;
};

// Stage object h's node pair from its unpacked entry: the data node takes
// the model data, node A is set up from it (its record's fifth word set for
// layout letter r) and bound to `stageTextures`. False when the data node
// refuses the data or a node cannot be had (nothing is kept then).
bool LoadStageObjectModel(TaskgSTG* stage, int32_t h, const uint8_t* bytes, uint32_t size);

// A model render node for pack entry `key`: its data node takes the model
// data, the node is set up from it with the record's fourth or fifth word
// set when asked, and bound to the textures. Null for a missing key or
// model data that its data node refuses (nothing is kept then).
ModelRenderNode* LoadPackModel(const PachHandle* pack, uint32_t key, GraphicsResource* textures,
                               uint32_t fourthWord, uint32_t fifthWord);
// The ring's models into the ring part holder (`stagePartTable`), holding
// the graphics device; ring children are stage models over a loaded node.
void LoadRingModels(TaskgSTG* stage, const PachHandle* pack);
// The node pairs of keys 5000 and 31000, also put into words 4 and 3 of the
// stage word block.
void LoadStageSpecialModels(TaskgSTG* stage, const PachHandle* pack);
// `configObject` from key 50010 (null when missing or refused).
void LoadStageConfigText(TaskgSTG* stage, const PachHandle* pack);
// `stageTextures` from keys 400-402 (nothing without key 400).
void LoadStageTextures(TaskgSTG* stage, const PachHandle* pack);
// `extraTextures` from key 403.
void LoadStageExtraTextures(TaskgSTG* stage, const PachHandle* pack);
// Hands each entry of the set to `stageTextures` under the render mode the
// configuration names for it, with an override resource's data words when
// the stage's parameter block holds that name.
void ApplyTextureSetModes(TaskgSTG* stage, const GraphicsResourceSet* set);
// The three 16-bit fields of each 8-byte record read little-endian and
// stored back in the machine's order (the last two bytes untouched).
void ConvertPartSwitchRecords(uint8_t* records, uint32_t count);

// A stage model over a loaded render node (the model owns the node; its
// data node is the companion the release deletes after it).
StageModel* MakeStageModel(ModelRenderNode* node);
// The data node of a ring child (its companion), or null.
RenderNodeB* RingChildCompanion(StageModel* child);
// Deletes the child, then its companion.
void ReleaseRingChild(StageModel* child);
// Deletes a node pair (node A, then its data node).
void DeleteStageNodePair(ModelRenderNode** nodeA, RenderNodeB** nodeB);
