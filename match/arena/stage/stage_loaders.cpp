/*
 * Builds the stage's models, textures and configuration from pack entries. The loaders share one
 * path: look the key up, unpack the entry into a temporary heap buffer, build the object from it
 * and free the buffer. A model is a render node plus a separate data node, which have to be
 * deleted together, render node first. Order matters between the loaders: the configuration is
 * consulted while the textures are created, and models bind to stageTextures by name as they are
 * built, so configuration comes first, then textures, then models.
 */
#include "match/arena/stage/stage_loaders.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "match/arena/arena_data.h"
#include "match/arena/bout/arena_objects.h"
#include "match/arena/stage/stage_model.h"
#include "match/arena/stage/task_gstg.h"
#include "match/pack_entries.h"
#include "match/ring/stage_part_table.h"
#include "render/models/skeleton_model.h"
#include "render/passes/node/model_render_node.h"
#include "render/passes/skinned_mesh_pass.h"
#include "render/renderer.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/texture_object.h"
#include "render/scene/render_node_b.h"
#include "render/scene/sprite_node.h"
#include "render/services/stage_config.h"

namespace {

// Lets the render thread present between long steps while the device is held.
void RendererTimedLockedUpdate() {
  Renderer* renderer = gRenderer.load();
  if (renderer != nullptr && OwnsGraphicsDevice(renderer)) YieldGraphicsDeviceIfDue(renderer);
}

// The data node of the model data, or null when the node refuses it.
RenderNodeB* LoadModelData(const uint8_t* buffer, uint32_t size) {
  RenderNodeB* owner = AllocRenderNodeB();
  if (owner == nullptr) return nullptr;
  // Zero means the data was refused. The node is deleted here, so a caller that gets null has only
  // its own buffer left to free.
  if (owner->LoadData(buffer, size) == 0) {
    RenderNodeBDelete(owner, 1);
    return nullptr;
  }
  return owner;
}

// Operations 16, 20 and 11 of a new node: the textures by name and the
// node's matrices from its hierarchy.
void FinishStageNode(ModelRenderNode* node, GraphicsResource* textures) {
  if (textures != nullptr) BindTexturesByName(node, textures);
  SpriteNodeUpdateHierarchy(node);
}

ModelRenderNode* NewModelNode() { return AllocRenderNodeA(); }

void StoreRingChild(StageModel*& slot, StageModel* model) {
  // The new model is already loaded when the old one is released, so both exist for a moment. A
  // null model empties the slot.
  if (slot != nullptr) ReleaseRingChild(slot);
  slot = model;
}

StageModel* LoadRingChild(TaskgSTG* stage, const PachHandle* pack, uint32_t key, uint32_t fourthWord = 1) {
  ModelRenderNode* node = LoadPackModel(pack, key, stage->stageTextures, fourthWord, 0);
  RendererTimedLockedUpdate();
  return MakeStageModel(node);
}

// Replaces the texture container in *slot with an empty one of `count`
// references (null when it cannot be had).
GraphicsResource* NewTextureContainer(GraphicsResource** slot, int32_t count) {
  if (*slot != nullptr) GraphicsResourceDelete(*slot, 1);
  *slot = NewHeapObject<GraphicsResource>();
  if (*slot != nullptr) GraphicsResourceAllocArray(*slot, count);
  return *slot;
}

// The set's 16-byte name as a zero-terminated string.
void EntryName(char (&out)[32], const ResourceSetEntry* entry) {
  // Clearing all 32 bytes first supplies the terminator even when the name fills its whole field.
  std::memset(out, 0, sizeof out);
  std::memcpy(out, entry->name, sizeof entry->name);
}

}  // namespace

ScopedGraphicsDevice::ScopedGraphicsDevice() : renderer_(gRenderer.load()) {
  Renderer* renderer = static_cast<Renderer*>(renderer_);
  // Taken only when a device exists and this thread does not own it yet. In nested scopes the
  // inner one therefore neither acquires nor releases, and the device stays held until the outer
  // scope ends.
  taken_ = renderer != nullptr && GetGraphicsDevice(renderer) != nullptr && !OwnsGraphicsDevice(renderer);
  if (taken_) AcquireGraphicsDevice(renderer);
}

ScopedGraphicsDevice::~ScopedGraphicsDevice() {
  if (taken_) ReleaseGraphicsDevice(static_cast<Renderer*>(renderer_));
}

bool LoadStageObjectModel(TaskgSTG* stage, int32_t h, const uint8_t* bytes, uint32_t size) {
  if (stage == nullptr || h < 0 || h >= kStageObjectCount || bytes == nullptr) return false;
  RenderNodePlayRecord record;
  InitRenderNodeRecord(&record);
  // 0x02 is the bit the layout word 'r' sets, so the layout text must have been applied before the
  // object's model is loaded.
  if (stage->partRecords[h].flagsA & 0x02) record.viewSwitch = 1;
  RenderNodeB* owner = LoadModelData(bytes, size);
  if (owner == nullptr) return false;
  ModelRenderNode* node = NewModelNode();
  if (node == nullptr) {
    RenderNodeBDelete(owner, 1);
    return false;
  }
  RendererTimedLockedUpdate();
  node->SetupModelRenderNode(owner, &record);
  FinishStageNode(node, stage->stageTextures);
  // The slots are written only on success and without deleting what they held, so an earlier pair
  // must be gone before the same object is loaded again.
  stage->nodeA[h] = node;
  stage->nodeB[h] = owner;
  return true;
}

int32_t PresentStageEntry(const PachHandle* pack, uint32_t key) { return PresentPackEntry(pack, key); }

uint8_t* UnpackStageEntry(const PachHandle* pack, int32_t index, uint32_t* size) {
  *size = 0;
  // Accepting a negative index lets callers pass a lookup result straight in. They get null and
  // size 0 for a missing entry, and otherwise own the block and free it with kAllocPlain.
  if (pack == nullptr || index < 0) return nullptr;
  uint8_t* bytes = nullptr;
  {
    // The scope restores the heap and the end it allocates from.
    ScopedThreadHeap last(LastHeapIndex());
    SetHeapAllocMode(1);
    bytes = PachExtractEntry(pack, index);
  }
  if (bytes != nullptr) *size = PachEntryUnpackedSize(pack, index);
  return bytes;
}

ModelRenderNode* LoadPackModel(const PachHandle* pack, uint32_t key, GraphicsResource* textures,
                               uint32_t fourthWord, uint32_t fifthWord) {
  const int32_t index = PresentStageEntry(pack, key);
  if (index < 0) return nullptr;
  uint32_t size = 0;
  uint8_t* buffer = UnpackStageEntry(pack, index, &size);
  if (buffer == nullptr) return nullptr;
  RenderNodePlayRecord record;
  InitRenderNodeRecord(&record);
  if (fourthWord != 0) record.modeWord = 1;
  if (fifthWord != 0) record.viewSwitch = 1;
  ModelRenderNode* node = nullptr;
  if (RenderNodeB* owner = LoadModelData(buffer, size)) {
    node = NewModelNode();
    if (node != nullptr) {
      node->SetupModelRenderNode(owner, &record);
      FinishStageNode(node, textures);
    } else {
      RenderNodeBDelete(owner, 1);
    }
  }
  // Reached whether or not a node was made, since the unpacked bytes belong to this function
  // alone.
  HeapFree(buffer, kAllocPlain);
  return node;
}

// Takes over the node: if the model cannot be allocated, the node and its data are deleted here
// and the caller has nothing to clean up.
StageModel* MakeStageModel(ModelRenderNode* node) {
  if (node == nullptr) return nullptr;
  StageModel* model = NewHeapObject<StageModel>();
  if (model == nullptr) {
    RenderNodeB* owner = node->owner();
    DestroyModelRenderNode(node, 1);
    if (owner != nullptr) RenderNodeBDelete(owner, 1);
    return nullptr;
  }
  model->node = node;
  // The joints the ring and rope code move are the node's bones.
  model->jointMatrices = node->localMatrices;
  // The matrices are borrowed from the node, so the count must be the node's own and the pointer
  // ends with the node.
  model->jointNameCount = int32_t(node->matrixCount);
  return model;
}

RenderNodeB* RingChildCompanion(StageModel* child) {
  return child != nullptr && child->node != nullptr ? child->node->owner() : nullptr;
}

void ReleaseRingChild(StageModel* child) {
  if (child == nullptr) return;
  // The data node is reachable only through the render node, which the model's destructor
  // destroys, so it has to be fetched first.
  RenderNodeB* companion = RingChildCompanion(child);
  DeleteHeapObject(child, 1);
  if (companion != nullptr) RenderNodeBDelete(companion, 1);
}

void DeleteStageNodePair(ModelRenderNode** nodeA, RenderNodeB** nodeB) {
  // The render node goes before the data it was set up from. Clearing both pointers makes a second
  // call harmless.
  if (*nodeA != nullptr) DestroyModelRenderNode(*nodeA, 1);
  *nodeA = nullptr;
  if (*nodeB != nullptr) RenderNodeBDelete(*nodeB, 1);
  *nodeB = nullptr;
}

void LoadRingModels(TaskgSTG* stage, const PachHandle* pack) {
  StagePartTable* table = stagePartTable;
  if (stage == nullptr || table == nullptr) return;
  // Held across all the loads. LoadRingChild yields it between models when due, which works only
  // while this thread is the owner.
  ScopedGraphicsDevice device;
  // The first key alone chooses the rope layout. If present, twelve consecutive keys fill slots 0
  // to 11 in order; otherwise four models go to the slots named by kRingGroupOrder, and only this
  // branch can load the alternative ropes.
  if (PresentStageEntry(pack, kRingRopeKeyA) >= 0) {
    stage->childrenACount = 12;
    for (uint32_t i = 0; i < 12; ++i)
      StoreRingChild(table->ropeModels[i], LoadRingChild(stage, pack, kRingRopeKeyA + i));
  } else {
    stage->childrenACount = 4;
    for (int32_t k = 0; k < 4; ++k)
      StoreRingChild(table->ropeModels[kRingGroupOrder[k]], LoadRingChild(stage, pack, kRingRopeKeysB[k]));
    if (stage->stageNumber == kRingAltRopeStage) {
      stage->childrenCCount = 4;
      for (int32_t k = 0; k < 4; ++k)
        StoreRingChild(table->altRopeModels[kRingGroupOrder[k]],
                       LoadRingChild(stage, pack, kRingAltRopeKeys[k]));
    }
  }
  for (int32_t k = 0; k < 4; ++k)
    StoreRingChild(table->projectedModels[kRingGroupOrder[k]],
                   LoadRingChild(stage, pack, kRingProjectedKeys[k]));
  if (table->ringModel != nullptr) ReleaseRingChild(table->ringModel);
  SetStageRingModel(table, LoadRingChild(stage, pack, kRingBaseModelKey));
  for (int32_t k = 0; k < 4; ++k)
    StoreRingChild(table->sideModels[kRingSideOrder[k]], LoadRingChild(stage, pack, kRingSideKeys[k]));
  // Two separate instances of each corner model.
  for (int32_t k = 0; k < 4; ++k)
    StoreRingChild(table->cornerModels[k], LoadRingChild(stage, pack, kRingCornerKeys[k]));
  // The 0 leaves the play record's modeWord at its initial value, unlike the other ring models,
  // which set it to 1.
  StoreRingChild(table->coverModel, LoadRingChild(stage, pack, kRingCoverKey, 0));
}

void LoadStageSpecialModels(TaskgSTG* stage, const PachHandle* pack) {
  if (stage == nullptr) return;
  struct Target {
    uint32_t key;
    ModelRenderNode** nodeA;
    RenderNodeB** nodeB;
    int32_t word;
  };
  // The last number of a row is the index in gStageWordBlock->words under which the finished
  // node's address is published.
  const Target targets[2] = {{kStageSpecialModelKey, &stage->specialNodeA, &stage->specialNodeB, 4},
                             {kStageAuxModelKey, &stage->auxNodeA, &stage->auxNodeB, 3}};
  for (const Target& t : targets) {
    const int32_t index = PresentStageEntry(pack, t.key);
    if (index < 0) continue;
    uint32_t size = 0;
    uint8_t* buffer = UnpackStageEntry(pack, index, &size);
    if (buffer == nullptr) continue;
    RenderNodePlayRecord record;
    InitRenderNodeRecord(&record);
    // The old pair is given up only now that the new bytes are unpacked; a missing entry leaves it
    // in place.
    DeleteStageNodePair(t.nodeA, t.nodeB);
    *t.nodeB = LoadModelData(buffer, size);
    // The render node pointer is null after the deletion above, so refused data skips the whole
    // set-up below.
    if (*t.nodeB != nullptr) *t.nodeA = NewModelNode();
    if (*t.nodeA != nullptr) {
      {
        ScopedGraphicsDevice device;
        (*t.nodeA)->SetupModelRenderNode(*t.nodeB, &record);
      }
      FinishStageNode(*t.nodeA, stage->stageTextures);
      if (gStageWordBlock != nullptr) gStageWordBlock->words[t.word] = reinterpret_cast<uintptr_t>(*t.nodeA);
    }
    HeapFree(buffer, kAllocPlain);
  }
}

void LoadStageConfigText(TaskgSTG* stage, const PachHandle* pack) {
  if (stage == nullptr) return;
  const int32_t index = PresentStageEntry(pack, kStageConfigKey);
  if (index < 0) return;
  uint32_t size = 0;
  uint8_t* buffer = UnpackStageEntry(pack, index, &size);
  if (buffer == nullptr) return;
  // The old configuration survives a missing or unreadable entry, but not a failed allocation,
  // which leaves the pointer null.
  if (stage->configObject != nullptr) DeleteHeapObject(stage->configObject, 1);
  auto* memory = static_cast<StageConfig*>(AllocHeapBlock(sizeof(StageConfig), kAllocObject));
  stage->configObject = memory != nullptr ? ConstructStageConfig(memory, buffer, size) : nullptr;
  HeapFree(buffer, kAllocPlain);
}

void ApplyTextureSetModes(TaskgSTG* stage, const GraphicsResourceSet* set) {
  if (stage == nullptr || set == nullptr || stage->stageTextures == nullptr) return;
  const uint32_t mode = GetImageTextureMipLevels();
  GraphicsResourceSet overrides;
  // The third creation parameter is a texture set whose entries replace the data of stage textures
  // with the same name. The first match wins, and the texture keeps its own index and name.
  GraphicsResourceSetInit(&overrides, reinterpret_cast<const uint8_t*>(stage->creationParams[2]),
                          stage->creationParamSize);
  const int32_t count = GraphicsResourceSetCount(set);
  for (int32_t i = 0; i < count; ++i) {
    const ResourceSetEntry* entry = GraphicsResourceEntry(set, i);
    if (entry == nullptr) continue;
    char name[32];
    EntryName(name, entry);
    if (const StageConfigEntry* config = FindStageConfigEntry(stage->configObject, name))
      SetImageTextureMipLevels(config->renderMode);
    const uint8_t* data = GraphicsResourceEntryData(set, i);
    uint32_t size = GraphicsResourceEntrySize(set, i);
    for (int32_t j = 0; j < GraphicsResourceSetCount(&overrides); ++j) {
      char other[32];
      EntryName(other, GraphicsResourceEntry(&overrides, j));
      if (std::strcmp(other, name) != 0) continue;
      data = GraphicsResourceEntryData(&overrides, j);
      size = GraphicsResourceEntrySize(&overrides, j);
      break;
    }
    GraphicsResourceAddNamed(stage->stageTextures, i, name, data, size, 0, 0);
    // Back to the caller's level, so a configured level applies to one texture only. If the caller
    // set 0 and only the second texture is configured, with 3, the textures are made with 0, 3, 0.
    SetImageTextureMipLevels(mode);
  }
  GraphicsResourceSetRelease(&overrides);
}

void LoadStageTextures(TaskgSTG* stage, const PachHandle* pack) {
  if (stage == nullptr) return;
  if (stage->stageTextures != nullptr) GraphicsResourceDelete(stage->stageTextures, 1);
  // Unlike the extra textures, the old container goes even when the new entry is missing, and the
  // stage is then left without textures.
  stage->stageTextures = nullptr;
  if (PresentStageEntry(pack, kStageTextureKeys[0]) < 0) return;
  uint8_t* buffers[3] = {};
  GraphicsResourceSet sets[3];
  int32_t total = 0;
  for (int32_t k = 0; k < 3; ++k) {
    uint32_t size = 0;
    buffers[k] = UnpackStageEntry(pack, PresentStageEntry(pack, kStageTextureKeys[k]), &size);
    GraphicsResourceSetInit(&sets[k], buffers[k], size);
    // One container serves all three sets, so it is sized by their sum: 40, 10 and 5 entries need
    // 55 references.
    total += GraphicsResourceSetCount(&sets[k]);
  }
  const uint32_t mode = GetImageTextureMipLevels();
  SetImageTextureMipLevels(0);
  if (GraphicsResource* textures = NewTextureContainer(&stage->stageTextures, total)) {
    ApplyTextureSetModes(stage, &sets[0]);
    GraphicsResourceAddFromSet(textures, &sets[1], 0, 1);
    GraphicsResourceAddFromSet(textures, &sets[2], 0, 2);
  }
  SetImageTextureMipLevels(mode);
  // The previous container was deleted above, so attached objects are handed the new pointer,
  // which is null if no container could be made.
  for (ArenaOwnedObject* object : SceneObjectTable)
    if (object != nullptr && object->attached != nullptr)
      object->attached->TakeStageTextures(stage->stageTextures);
  for (int32_t k = 0; k < 3; ++k) {
    // The sets were set up over the buffers, so they are released first.
    GraphicsResourceSetRelease(&sets[k]);
    if (buffers[k] != nullptr) HeapFree(buffers[k], kAllocPlain);
  }
}

void LoadStageExtraTextures(TaskgSTG* stage, const PachHandle* pack) {
  if (stage == nullptr) return;
  const int32_t index = PresentStageEntry(pack, kStageExtraTextureKey);
  if (index < 0) return;
  if (stage->extraTextures != nullptr) GraphicsResourceDelete(stage->extraTextures, 1);
  stage->extraTextures = nullptr;
  uint32_t size = 0;
  uint8_t* buffer = UnpackStageEntry(pack, index, &size);
  GraphicsResourceSet set;
  GraphicsResourceSetInit(&set, buffer, size);
  const uint32_t mode = GetImageTextureMipLevels();
  SetImageTextureMipLevels(0);
  if (GraphicsResource* textures = NewTextureContainer(&stage->extraTextures, GraphicsResourceSetCount(&set)))
    GraphicsResourceAddFromSet(textures, &set, 0, 1);
  SetImageTextureMipLevels(mode);
  GraphicsResourceSetRelease(&set);
  if (buffer != nullptr) HeapFree(buffer, kAllocPlain);
}

void ConvertPartSwitchRecords(uint8_t* records, uint32_t count) {
  if (records == nullptr) return;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* r = records + 8 * size_t(i);
    for (int32_t f = 0; f < 3; ++f) {
      // Reads a little-endian field and writes it back in host order: bytes 34 12 become 0x1234.
      // The last two bytes of a record stay as they are. A big-endian host must convert a table
      // only once, as a second pass would swap it back.
      const uint16_t value = uint16_t(r[2 * f] | (r[2 * f + 1] << 8));
      std::memcpy(r + 2 * f, &value, 2);
    }
  }
}

StageModel::~StageModel() {
  // The data node is not deleted here; ReleaseRingChild does that, so ring models should be
  // released through it.
  if (node != nullptr) DestroyModelRenderNode(node, 1);
  node = nullptr;
}

int32_t StageModel::FindJoint(const char* name) {
  if (name == nullptr) return -1;
  if (jointNames == nullptr) {
    const int32_t joint = node != nullptr ? node->SpriteNodeFindEntryByName(name) : -1;
    // Without a name table the node is searched. A hit at or past the joint count is turned into
    // -1, because it would index beyond the joint matrices.
    return joint >= 0 && joint < jointNameCount ? joint : -1;
  }
  for (int32_t i = 0; i < jointNameCount; ++i)
    if (jointNames[i] != nullptr && std::strcmp(jointNames[i], name) == 0) return i;
  return -1;
}

void StageModel::UpdateTransform() {
  if (node == nullptr) return;
  // Draw does not copy the world matrix, so a moved model needs this call first. The root is set
  // before the update that derives the other matrices from it.
  node->localMatrix = worldMatrix;
  SpriteNodeUpdateHierarchy(node);
}

// The model's opacity reaches its node's float setting, which the
// pass hands the shader and below which it draws nothing, so a rope side or
// corner the rope's fading has taken out of the picture is gone from it.
void StageModel::Draw() {
  // Counted even when there is no node and nothing is drawn.
  drawCount += 1;
  if (node == nullptr) return;
  node->shaderScalar = opacity;
  DrawSkinnedMeshPassForThread(node);
}

void StageModel::DrawSecond() {
  // Shares Draw's counter, so a model drawn through both adds two.
  drawCount += 1;
  if (node == nullptr) return;
  node->shaderScalar = opacity;
  DrawSkinnedMeshPassForThread(node);
}
