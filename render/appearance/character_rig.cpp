/*
 * Builds, poses and frees the models of a character: one body holder, up to six part holders, a
 * bone table and the maps that go with them. The state's part block decides which parts exist; its
 * used slots from 2 to 7 are packed into consecutive part indices. CreateParts sets partCount,
 * which BuildPartDataEntries then relies on. A dual rig carries a second set of holders and a
 * second bone table, and shares the part count, index map and node states with the first. Most
 * virtual methods only forward to free functions that take the rig.
 */
#include "render/appearance/character_rig.h"

#include <cstring>
#include <iterator>
#include <new>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/math/matrix.h"
#include "render/scene/render_node_b.h"

namespace {

// NewObjectBlock and the constructor; null when the heap has no room.
template <typename T, typename... A>
T* NewOnCurrentHeap(A&&... args) {
  void* memory = NewObjectBlock(uint32_t(sizeof(T)));
  return memory ? new (memory) T(std::forward<A>(args)...) : nullptr;
}

uint32_t UsedPartWords(const StatePartBlock* block) {
  if (block == nullptr) return 0;
  uint32_t n = 0;
  // Only words 2 to 7 count as parts, so the result is at most 6 and fits partHolders. With words
  // 0, 2 and 5 set it is 2.
  for (int w = 2; w < 8; ++w) n += block->SlotRecordRef[w] != nullptr;
  return n;
}

// A rig's models and bone table freed and cleared: its six parts, then
// its body, then the table.
void FreeModelSet(PartModelHolder* (&parts)[6], BodyModelHolder*& body, uint8_t*& boneTable) {
  // Parts go before the body whose model they were constructed with. The pointers are taken by
  // reference and nulled, so a second call on the same set frees nothing.
  for (PartModelHolder*& h : parts) {
    if (h) DeleteModelHolder(h, 1);
    h = nullptr;
  }
  if (body) DeleteModelHolder(body, 1);
  body = nullptr;
  if (boneTable) HeapFree(boneTable, kAllocArray);
  boneTable = nullptr;
}

}  // namespace

// Bone records are big-endian bytes: position at 16 to 31, rotation at 32 to 47, parent at 48 to
// 51. They must go through these accessors, as a direct float read would be wrong on a
// little-endian machine.
Vector4 BoneRecordPosition(const uint8_t* r) {
  return {LoadBEFloat(r + 16), LoadBEFloat(r + 20), LoadBEFloat(r + 24), LoadBEFloat(r + 28)};
}
Vector4 BoneRecordRotation(const uint8_t* r) {
  return {LoadBEFloat(r + 32), LoadBEFloat(r + 36), LoadBEFloat(r + 40), LoadBEFloat(r + 44)};
}
int32_t BoneRecordParent(const uint8_t* r) { return int32_t(LoadBE32(r + 48)); }
void SetBoneRecordPosition(uint8_t* r, const Vector4& p) {
  // Component i lies 4 bytes after the one before it, so z (i = 2) is written at byte 24.
  for (int i = 0; i < 4; ++i) StoreBEFloat(r + 16 + 4 * i, p[i]);
}
void SetBoneRecordRotation(uint8_t* r, const Vector4& q) {
  for (int i = 0; i < 4; ++i) StoreBEFloat(r + 32 + 4 * i, q[i]);
}
void SetBoneRecordParent(uint8_t* r, int32_t parent) { StoreBE32(r + 48, uint32_t(parent)); }

// Slot 2 maps to the first key and slot 7 to the sixth; any other slot gives 0.
uint16_t GetPartSlotKey(int32_t slot) { return slot >= 2 && slot <= 7 ? kPartSlotKeys[slot - 2] : 0; }

int32_t FindNthUsedSlot(const StatePartBlock* block, int32_t n) {
  if (block == nullptr) return int32_t(kPartSlotNone);
  // The short circuit lowers n only at used slots. With slots 3 and 5 used and n = 1, slot 3 takes
  // n to 0 and slot 5 is returned; n = 2 runs out and gives kPartSlotNone.
  for (int w = 2; w < 8; ++w)
    if (block->SlotRecordRef[w] != nullptr && n-- == 0) return w;
  return int32_t(kPartSlotNone);
}

void FillRigRowTable(RigRowTable* d) {
  for (uint32_t r = 0; r < kRigRowCount; ++r) {
    // Column 0 holds the row's own number, and the three constants follow in columns 1 to 3.
    d->rows[r][0] = int32_t(r);
    for (int c = 0; c < 3; ++c) d->rows[r][1 + c] = kRigRows[r][c];
  }
}

void ResetRigNodeStates(RigNodeStates* s) {
  if (s == nullptr) return;
  for (uint32_t i = 0; i < kRigNodeStateEntries; ++i) {
    s->valuesA[i] = Vector4{kMatrixOne, kMatrixOne, kMatrixOne, kMatrixOne};
    s->valuesB[i] = Vector4{kMatrixOne, kMatrixOne, kMatrixOne, kMatrixOne};
    // (0, 0, 0, 1) is the identity quaternion, so a reset node has no rotation.
    s->rotations[i] = Vector4{kMatrixZero, kMatrixZero, kMatrixZero, kMatrixOne};
    MatrixIdentity(&s->matricesA[i]);
    MatrixIdentity(&s->matricesB[i]);
  }
}

CharacterRig::CharacterRig(RenderNodeB* bodyModel) {
  FillRigRowTable(&rowTable);
  void* memory = AllocHeapBlock(uint32_t(sizeof(BodyModelHolder)), kAllocObject);
  bodyHolder = ConstructBodyModelHolder(memory, bodyModel, 0);
}

// Frees what either kind of rig keeps in the base class. For a dual rig this runs after its own
// destructor has freed the second set.
CharacterRig::~CharacterRig() {
  FreeRigExtraBuffers(this);
  FreeRigMaps(this);
  FreeModelSet(partHolders, bodyHolder, boneTable);
  DestroyMergedNodeValues(&chainPoints);
}

void CharacterRig::Prepare(CharacterStateObject* state) { PrepareRigMaps(this, state); }
void CharacterRig::CreateParts(PartResourceList* list, CharacterStateObject* state) {
  CreateRigParts(this, list, state);
}
int32_t CharacterRig::Assemble(CharacterStateObject* state) { return AssembleRig(this, state); }
// The leading :: is needed: inside the class the plain name finds this one-argument member and
// hides the free function.
void CharacterRig::UpdateBodyModelHolder(CharacterStateObject* state) {
  ::UpdateBodyModelHolder(this, state);
}
void CharacterRig::Refresh() { ++refreshCount; }
void CharacterRig::AttachActor(void* a) { actor = a; }
void CharacterRig::DrawNode(ModelRenderNode* node, uint32_t a, uint32_t b, void* entries, uint32_t count) {
  lastNode = node;
  lastA = a;
  lastB = b;
  lastEntries = entries;
  lastCount = count;
  ++drawNodeCount;
}
// Shares the last-argument fields with DrawNode but leaves lastNode and drawNodeCount alone, so
// lastNode can come from an earlier call than the other values.
void CharacterRig::Command(uint32_t a, uint32_t b, void* entries, uint32_t count) {
  lastA = a;
  lastB = b;
  lastEntries = entries;
  lastCount = count;
}

RenderNodeB* GetRigItemModel(const CharacterRig* rig, int32_t i) {
  if (rig == nullptr || i < 0 || i >= int32_t(std::size(rig->partHolders)) || rig->partHolders[i] == nullptr)
    return nullptr;
  return rig->partHolders[i]->model;
}

void CharacterRig::UploadRigVertices(const RigRenderModel* renderModel) { UploadMeshPositions(renderModel); }

// Walks the chain in links, where each entry is taken as the parent of the next, and stretches
// each child's offset by its parent's proportion. The records themselves are changed, so a second
// call on the same records scales them again: x = 10 with factor 1.5 gives 15, then 22.5.
void CharacterRig::ScaleRigBoneLengths(Matrix4* matrices, RigBoneSource* source, const Vector4* proportions,
                                       const int32_t* links) {
  if (matrices == nullptr || source == nullptr || proportions == nullptr || links == nullptr) return;
  const auto valid = [](int32_t g) { return g >= 0 && uint32_t(g) < kGlobalBoneCount; };
  // The child's x scaled by the parent's proportion, into its record and
  // into the translation row of its matrix. Mended: bones outside the
  // table and bones the source has no record of are passed over.
  const auto scale = [&](int32_t child, float factor) {
    if (!valid(child)) return;
    uint8_t* record = source->BoneRecordOf(child);
    if (record == nullptr) return;
    Vector4 p = BoneRecordPosition(record);
    p.x = p.x * factor;
    SetBoneRecordPosition(record, p);
    matrices[child].at(3, 0) = p.x;
  };
  bool secondLinkScaled = false;
  for (int c = 1; c <= 31; ++c) {
    // At these positions the next link is not scaled by the one before it, so links[5], links[14]
    // and links[22] keep their x.
    if (c == 4 || c == 13 || c == 21) continue;
    const int32_t parent = links[c], child = links[c + 1];
    if (parent == -1 || child == -1 || !valid(parent)) continue;
    scale(child, proportions[parent].x);
    if (c == 2) secondLinkScaled = true;
  }
  if (secondLinkScaled) {
    // links[2] was checked as a valid index when the flag was set, so it can be used here
    // directly. This factor comes on top of the loop's: if links[9] had x = 10 and was scaled by
    // 1.5, a factor of 2 here makes it 30.
    const float factor = proportions[links[2]].x;
    if (links[9] != -1) scale(links[9], factor);
    if (links[17] != -1) scale(links[17], factor);
  }
}

void FreeRigExtraBuffers(CharacterRig* rig) {
  for (void*& block : rig->extraBlocks) {
    if (block) HeapFree(block, kAllocArray);
    block = nullptr;
  }
}

void FreeRigMaps(CharacterRig* rig) {
  if (rig->boneIndexMap) HeapFree(rig->boneIndexMap, kAllocObject);
  rig->boneIndexMap = nullptr;
  if (rig->nodeStates) HeapFree(rig->nodeStates, kAllocObject);
  rig->nodeStates = nullptr;
}

// Expects both map pointers to be empty, since they are overwritten with new blocks. FreeRigMaps
// releases them.
void PrepareRigMaps(CharacterRig* rig, CharacterStateObject*) {
  ScopedThreadHeap heap(LastHeapIndex());
  rig->boneIndexMap =
      static_cast<NodeIndexMap*>(AllocHeapBlock(uint32_t(sizeof(NodeIndexMap)), kAllocObject));
  // The map is raw memory until this call, and must be initialised before the body's nodes are
  // entered below.
  if (rig->boneIndexMap) InitNodeIndexMap(rig->boneIndexMap);
  rig->nodeStates =
      static_cast<RigNodeStates*>(AllocHeapBlock(uint32_t(sizeof(RigNodeStates)), kAllocObject));
  if (rig->boneIndexMap && rig->bodyHolder) BuildNodeIndexMap(rig->boneIndexMap, rig->bodyHolder->model);
  // Mended: without the node states there is nothing to reset.
  ResetRigNodeStates(rig->nodeStates);
}

// List entries and holders are indexed by the part's rank, not by its slot. With slots 3 and 6
// used, partHolders[0] is built for slot 3 and partHolders[1] for slot 6, each with the key of its
// own slot.
void CreateRigParts(CharacterRig* rig, PartResourceList* list, CharacterStateObject* state) {
  if (list == nullptr || state == nullptr) return;
  StatePartBlock* block = GetStatePartBlock(state);
  RenderNodeB* body = rig->bodyHolder ? rig->bodyHolder->model : nullptr;
  rig->partCount = int32_t(UsedPartWords(block));
  if (rig->partCount != 0) list->BuildResourceEntries(uint32_t(rig->partCount));
  for (int32_t i = 0; i < rig->partCount; ++i) {
    const int32_t slot = FindNthUsedSlot(block, i);
    if (slot == int32_t(kPartSlotNone)) continue;
    RenderNodeB* partModel = list->PartEntryModel(i);
    list->SetPartEntryKey(i, GetPartSlotKey(slot));
    // Selects the state's heap for both the holder and the steps run on it; the selection ends
    // with each pass of the loop.
    ScopedThreadHeap heap(GetStateHeapIndex(state));
    rig->partHolders[i] = NewOnCurrentHeap<PartModelHolder>(0u, slot, body, partModel);
    if (rig->partHolders[i]) RunModelHolderSteps(rig->partHolders[i], block, state);
  }
}

int32_t AssembleRig(CharacterRig* rig, CharacterStateObject* state) {
  return AssembleSkeleton(rig, state, &rig->bodyHolder, rig->partHolders, &rig->boneTable);
}

void UpdateBodyModelHolder(CharacterRig* rig, CharacterStateObject* state) {
  ScopedThreadHeap heap(GetStateHeapIndex(state));
  if (rig->bodyHolder) RunModelHolderSteps(rig->bodyHolder, GetStatePartBlock(state), state);
}

// Works in two passes, because the list has to be sized before it is filled: the first counts the
// parts that have packed data, the second enters them. It uses rig->partCount, so the parts must
// have been created from the same block before.
void BuildPartDataEntries(CharacterRig* rig, PartResourceList* list, StatePartBlock* block,
                          CharacterStateObject* participantsOwner) {
  if (list == nullptr || block == nullptr) return;
  list->ClearDataEntries();
  const auto qualifying = [&](int32_t i, int32_t* slot) {
    *slot = FindNthUsedSlot(block, i);
    if (*slot == int32_t(kPartSlotNone)) return false;
    const PartDescriptor* d = block->SlotRecordRef[*slot];
    return d != nullptr && d->PackedData != nullptr;
  };
  int32_t count = 0, slot = 0;
  for (int32_t i = 0; i < rig->partCount; ++i) count += qualifying(i, &slot);
  if (count <= 0) return;
  list->RebuildResourceEntries(uint32_t(count));
  int32_t k = 0;
  for (int32_t i = 0; i < rig->partCount; ++i) {
    if (!qualifying(i, &slot)) continue;
    const PartDescriptor* d = block->SlotRecordRef[slot];
    const uint16_t key = GetPartSlotKey(slot);
    // k advances only for parts that are entered. Of three parts where the second has no packed
    // data, parts 0 and 2 become entries 0 and 1. The second key is cut to 16 bits after the
    // addition.
    list->SetResourceEntryData(k++, d->PackedData, d->PackedSize, key, uint16_t(key + kPartDataKeyOffset));
    // Released only after the entry has been given the data pointer and size; with a null owner
    // the slot data is left alone.
    if (participantsOwner) ReleaseParticipantSlotData(participantsOwner, slot);
  }
}

void InitRigChainPoints(CharacterRig* rig, CharacterStateObject* state) {
  if (rig == nullptr) return;
  // All eight words are used here, including 0 and 1, which are not counted as parts. Unused words
  // stay null, and without a part block the merge still runs with eight null sources.
  NodeValueArray* sources[8] = {};
  if (StatePartBlock* block = GetStatePartBlock(state)) {
    for (int k = 0; k < 8; ++k)
      if (PartDescriptor* d = block->SlotRecordRef[k]) sources[k] = &d->Member;
  }
  MergeNodeValues(&rig->chainPoints, sources);
}

// Unlike the plain rig, which allocates its maps in Prepare, the dual rig takes them here from the
// thread's current heap. The base destructor frees them.
DualCharacterRig::DualCharacterRig(RenderNodeB* bodyModel) : CharacterRig(bodyModel) {
  kind = 1;
  secondBodyHolder =
      ConstructBodyModelHolder(AllocHeapBlock(uint32_t(sizeof(BodyModelHolder)), kAllocObject), nullptr, 0);
  boneIndexMap = static_cast<NodeIndexMap*>(AllocHeapBlock(uint32_t(sizeof(NodeIndexMap)), kAllocObject));
  if (boneIndexMap) InitNodeIndexMap(boneIndexMap);
  nodeStates = static_cast<RigNodeStates*>(AllocHeapBlock(uint32_t(sizeof(RigNodeStates)), kAllocObject));
}

// Only the second set is freed here, as the base destructor that follows handles the first set and
// the shared maps.
DualCharacterRig::~DualCharacterRig() { FreeModelSet(secondPartHolders, secondBodyHolder, secondBoneTable); }

void DualCharacterRig::Prepare(CharacterStateObject* state) { ResetRigPose(this, state); }
void DualCharacterRig::CreateParts(PartResourceList* list, CharacterStateObject* state) {
  CreateDualRigParts(this, list, state);
}
int32_t DualCharacterRig::Assemble(CharacterStateObject* state) { return AssembleDualRig(this, state); }

// Allocates no maps of its own and leaves boneIndexMap as it is; only the node states are reset,
// after the steps have run on both bodies.
void ResetRigPose(DualCharacterRig* rig, CharacterStateObject* state) {
  StatePartBlock* block = GetStatePartBlock(state);
  RunModelHolderSteps(rig->secondBodyHolder, block, nullptr);
  RunModelHolderSteps(rig->bodyHolder, block, nullptr);
  ResetRigNodeStates(rig->nodeStates);  // mended: nothing when its allocation failed
}

// Makes two holders per used slot, one with the list's model and one with none, both tied to the
// first body. No heap is selected here, unlike in CreateRigParts, so the caller's current heap
// supplies the holders.
void CreateDualRigParts(DualCharacterRig* rig, PartResourceList* list, CharacterStateObject* state) {
  if (list == nullptr || state == nullptr) return;
  StatePartBlock* block = GetStatePartBlock(state);
  RenderNodeB* body = rig->bodyHolder ? rig->bodyHolder->model : nullptr;
  list->ClearPartEntries();
  rig->partCount = int32_t(UsedPartWords(block));
  if (rig->partCount == 0) return;
  list->BuildResourceEntries(uint32_t(rig->partCount));
  for (int32_t n = 0; n < rig->partCount; ++n) {
    const int32_t slot = FindNthUsedSlot(block, n);
    if (slot == int32_t(kPartSlotNone)) break;
    RenderNodeB* partModel = list->PartEntryModel(n);
    list->SetPartEntryKey(n, GetPartSlotKey(slot));
    rig->partHolders[n] = NewOnCurrentHeap<PartModelHolder>(0u, slot, body, partModel);
    rig->secondPartHolders[n] = NewOnCurrentHeap<PartModelHolder>(0u, slot, body, nullptr);
    RunModelHolderSteps(rig->secondPartHolders[n], block, nullptr);
    RunModelHolderSteps(rig->partHolders[n], block, nullptr);
  }
}

int32_t AssembleDualRig(DualCharacterRig* rig, CharacterStateObject* state) {
  // The second skeleton is assembled first and its result dropped; the caller gets the result of
  // the first set only.
  AssembleSkeleton(rig, state, &rig->secondBodyHolder, rig->secondPartHolders, &rig->secondBoneTable);
  return AssembleSkeleton(rig, state, &rig->bodyHolder, rig->partHolders, &rig->boneTable);
}

// Constructs in memory the caller supplies, and passes a null block on as a null rig. The body
// holder is still allocated separately, from the thread's current heap.
CharacterRig* ConstructCharacterRig(void* memory, RenderNodeB* bodyModel) {
  return memory ? new (memory) CharacterRig(bodyModel) : nullptr;
}
DualCharacterRig* ConstructDualCharacterRig(void* memory, RenderNodeB* bodyModel) {
  return memory ? new (memory) DualCharacterRig(bodyModel) : nullptr;
}
CharacterRig* DeleteCharacterRig(CharacterRig* rig, uint32_t flags) { return DeleteHeapObject(rig, flags); }
DualCharacterRig* DeleteDualCharacterRig(DualCharacterRig* rig, uint32_t flags) {
  return DeleteHeapObject(rig, flags);
}
