// The character rig: the per-character object that turns a character's
// body model and up to six part models (part slots 2 to 7) into one
// skeleton. It owns the holders of those models, the merged bone table of
// its model block, the chain points whose pairs move bone positions and
// vertices, two height scales, the bone index map and the node states. The
// assembly hands the finished table to every model (its operation 19); the
// mesh upload copies moved vertex positions into the render model's vertex
// buffers. The dual rig adds a second model block, assembled before the
// first.
//
// Bone records are 80 bytes, big-endian as the models' files store them: a
// 16-byte name, the position (four floats: the last row of the bone's local
// matrix), the rotation (four floats, the angles MatrixRotationEulerVector
// takes), the parent's global index (-1 for a root), 28 bytes carried along.
// A record whose first name byte is 0 is absent.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/appearance/appearance_data.h"
#include "render/appearance/rig_support.h"
#include "sdk/d3d/d3d_types.h"

class RenderNodeB;
class ModelRenderNode;

// Five arrays of 210 entries: two of four floats (reset to 1, 1, 1, 1), a
// rotation (0, 0, 0, 1) and two of 4 x 4 matrices (identity).
struct RigNodeStates {
  Vector4 valuesA[kRigNodeStateEntries];
  Vector4 valuesB[kRigNodeStateEntries];
  Vector4 rotations[kRigNodeStateEntries];
  Matrix4 matricesA[kRigNodeStateEntries];
  Matrix4 matricesB[kRigNodeStateEntries];
};
static_assert(sizeof(RigNodeStates) == 36960);

struct RigRowTable {
  int32_t rows[kRigRowCount][4];
};

// The render model the upload writes (its owner hands it over): the node
// whose vertex set is uploaded, one vertex-buffer holder per mesh (a
// holder's first field is the buffer) and the per-mesh stream entries
// (second word: the vertex stride).
struct VertexBufferHolder {
  d3d::VertexBuffer* buffer;
};
struct MeshStreamEntry {
  uint32_t word;
  uint32_t stride;
};
struct RigRenderModel {
  RenderNodeB* source;
  VertexBufferHolder* const* holders;
  const MeshStreamEntry* streams;
};

// The bone source of the bone-length scaling: its operation answers the
// bone record of a global bone (null when it has none).
class RigBoneSource {
 public:
  virtual ~RigBoneSource() = default;
  virtual uint8_t* BoneRecordOf(int32_t globalBone) = 0;
};

class CharacterRig {
 public:
  // ConstructCharacterRig, on the calling thread's current heap: no maps,
  // no table, no parts; the chain list and row table; both scales 1; the
  // body holder made with the body model (null when that allocation fails).
  explicit CharacterRig(RenderNodeB* bodyModel);
  // DestroyCharacterRig (see character_rig.cpp for the order).
  virtual ~CharacterRig();
  CharacterRig(const CharacterRig&) = delete;
  CharacterRig& operator=(const CharacterRig&) = delete;

  // The prepare, part and assemble operations the root calls in this order.
  virtual void Prepare(CharacterStateObject* state);
  virtual void CreateParts(PartResourceList* partList, CharacterStateObject* state);
  virtual int32_t Assemble(CharacterStateObject* state);
  virtual void UpdateBodyModelHolder(CharacterStateObject* state);
  virtual void UploadRigVertices(const RigRenderModel* renderModel);
  // ScaleRigBoneLengths: the rig itself is not read.
  virtual void ScaleRigBoneLengths(Matrix4* modelMatrices, RigBoneSource* boneSource,
                                   const Vector4* proportions, const int32_t* links);
  // Operations 5 to 8 as the game state's draw sets call them: a refresh,
  // the actor the set belongs to, a node with two values and the draw
  // entries, a command of two values with the draw entries. They keep what
  // they are handed; the rig itself does nothing with it.
  virtual void Refresh();
  virtual void AttachActor(void* actor);
  virtual void DrawNode(ModelRenderNode* node, uint32_t a, uint32_t b, void* entries, uint32_t count);
  virtual void Command(uint32_t a, uint32_t b, void* entries, uint32_t count);

  NodeIndexMap* boneIndexMap = nullptr;
  RigNodeStates* nodeStates = nullptr;
  BodyModelHolder* bodyHolder = nullptr;
  PartModelHolder* partHolders[6] = {};
  int32_t partCount = 0;
  uint8_t* boneTable = nullptr;  // kBoneTableBytes, array kind
  MergedNodeValues chainPoints;  // pairs (2k, 2k + 1) of points in group order
  RigRowTable rowTable;
  float heightScaleA = kRigHeightScaleInitial;
  float heightScaleB = kRigHeightScaleInitial;
  void* extraBlocks[3] = {};  // array-kind blocks other code fills; freed here
  // 0 for a CharacterRig, 1 for a DualCharacterRig (the draw set's kind).
  uint32_t kind = 0;
  // What operations 5 to 8 were last handed, and how often each ran.
  void* actor = nullptr;
  ModelRenderNode* lastNode = nullptr;
  uint32_t lastA = 0, lastB = 0, lastCount = 0;
  void* lastEntries = nullptr;
  uint32_t refreshCount = 0;
  uint32_t drawNodeCount = 0;
};

class DualCharacterRig : public CharacterRig {
 public:
  // ConstructDualCharacterRig: the base rig, a second body holder without a
  // model, both maps allocated (the index map filled with -1).
  explicit DualCharacterRig(RenderNodeB* bodyModel);
  // DestroyDualCharacterRig: the second block, then the base rig.
  ~DualCharacterRig() override;
  void Prepare(CharacterStateObject* state) override;                                  // ResetRigPose
  void CreateParts(PartResourceList* partList, CharacterStateObject* state) override;  // CreateDualRigParts
  int32_t Assemble(CharacterStateObject* state) override;                              // AssembleDualRig

  BodyModelHolder* secondBodyHolder = nullptr;
  PartModelHolder* secondPartHolders[6] = {};
  uint8_t* secondBoneTable = nullptr;
  uint32_t spareWords[3] = {};
};

// The item objects the draw sets hand to render nodes are the part holders
// (their second word the model): the model of item i, null for none.
RenderNodeB* GetRigItemModel(const CharacterRig* rig, int32_t i);

// The base class's operations by their names.
void PrepareRigMaps(CharacterRig* rig, CharacterStateObject* state);
void CreateRigParts(CharacterRig* rig, PartResourceList* partList, CharacterStateObject* state);
int32_t AssembleRig(CharacterRig* rig, CharacterStateObject* state);
void UpdateBodyModelHolder(CharacterRig* rig, CharacterStateObject* state);
void BuildPartDataEntries(CharacterRig* rig, PartResourceList* partList, StatePartBlock* partBlock,
                          CharacterStateObject* participantsOwner);
void FreeRigExtraBuffers(CharacterRig* rig);
void FreeRigMaps(CharacterRig* rig);
void FillRigRowTable(RigRowTable* destination);
// The node states back to their reset values; nothing without them.
void ResetRigNodeStates(RigNodeStates* states);
void ResetRigPose(DualCharacterRig* rig, CharacterStateObject* state);
void CreateDualRigParts(DualCharacterRig* rig, PartResourceList* partList, CharacterStateObject* state);
int32_t AssembleDualRig(DualCharacterRig* rig, CharacterStateObject* state);
// Rebuilds the rig's chain points: the node value records of every set part
// word of the state's part block, merged (word order, then element order)
// and sorted by group.
void InitRigChainPoints(CharacterRig* rig, CharacterStateObject* state);

// Constructors on caller memory and deleting destructors (bit 0 frees).
CharacterRig* ConstructCharacterRig(void* memory, RenderNodeB* bodyModel);
DualCharacterRig* ConstructDualCharacterRig(void* memory, RenderNodeB* bodyModel);
CharacterRig* DeleteCharacterRig(CharacterRig* rig, uint32_t flags);
DualCharacterRig* DeleteDualCharacterRig(DualCharacterRig* rig, uint32_t flags);

// The pack key of part slot 2..7 (0 outside).
uint16_t GetPartSlotKey(int32_t slot);
// The index (2..7) of the (n + 1)-th set word among words 2..7, 8 when
// there are not that many.
int32_t FindNthUsedSlot(const StatePartBlock* block, int32_t n);

// --- Skeleton assembly (skeleton_assembly.cpp).
// Builds the block's bone table: 1 when built, 0 when state is null, the
// block has more than 193 bones or a table cannot be had (the old table,
// the vertices and the scales then stay as they were).
int32_t AssembleSkeleton(CharacterRig* rig, CharacterStateObject* state, BodyModelHolder** bodyHolderRef,
                         PartModelHolder* const* partHolders, uint8_t** boneTableRef);
// World matrix i = its local matrix, times its parent's world matrix when
// it has a parent. Mended: a parent outside 0..192 or not before its bone
// counts as none (the console reads whatever lies there).
void ComputeBoneWorldMatrices(Matrix4* world, const uint8_t* table, int32_t count);
void ReparentBone(int32_t bone, int32_t newParent, const Matrix4* world, uint8_t* table, int32_t count);
void OffsetNodeVertices(CharacterRig* rig, int32_t node, const Vector4& offset,
                        BodyModelHolder* const* bodyHolderRef, PartModelHolder* const* partHolders);

// --- Bone record fields (big-endian).
Vector4 BoneRecordPosition(const uint8_t* record);
Vector4 BoneRecordRotation(const uint8_t* record);
int32_t BoneRecordParent(const uint8_t* record);
void SetBoneRecordPosition(uint8_t* record, const Vector4& position);
void SetBoneRecordRotation(uint8_t* record, const Vector4& rotation);
void SetBoneRecordParent(uint8_t* record, int32_t parent);
inline uint8_t* BoneTableEntry(uint8_t* table, int32_t g) { return table + size_t(g) * kBoneRecordBytes; }
inline const uint8_t* BoneTableEntry(const uint8_t* table, int32_t g) {
  return table + size_t(g) * kBoneRecordBytes;
}

// --- Mesh upload (mesh_upload.cpp): the positions of every mesh's first
// vertex array into the render model's vertex buffers, 12 bytes per stride.
void UploadMeshPositions(const RigRenderModel* renderModel);
