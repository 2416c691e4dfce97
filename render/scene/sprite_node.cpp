/*
 * Turns the local matrices of a node's entries into world and skin matrices, following the parent
 * indices in the attached entry data. The four matrix arrays are allocated and freed as a set, and
 * matrixCount is the bound that indexed access is tested against. The entry count comes from the
 * data and is independent of matrixCount, so sweeps stop at the smaller. Local matrices are the
 * input of the frame update; world and skin matrices are its results and are overwritten by it.
 */
#include "render/scene/sprite_node.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/math/math_data.h"
#include "engine/math/matrix.h"
#include "render/models/skeleton_model.h"
#include "render/scene/scene_data.h"

namespace {

// Element arrays keep their count 16 bytes before the first element, so
// the elements stay 16-byte aligned.
constexpr uint32_t kElementCountBytes = 16;

void FreeArray(void*& field) {
  if (field) HeapFree(field, kAllocArray);
  field = nullptr;
}
// Goes through a void* copy because a T*& cannot bind to void*&. The inner call picks the plain
// overload, which is preferred over the template, so this does not recurse.
template <typename T>
void FreeArray(T*& field) {
  void* p = field;
  FreeArray(p);
  field = nullptr;
}

void DeleteElements(SpriteNodeElement* elements) {
  if (elements == nullptr) return;
  // The heap knows the block by its start, 16 bytes before the first element, so that address is
  // the one to free.
  uint8_t* block = reinterpret_cast<uint8_t*>(elements) - kElementCountBytes;
  uint32_t count;
  std::memcpy(&count, block, sizeof count);
  for (uint32_t i = count; i > 0; --i) elements[i - 1].~SpriteNodeElement();
  HeapFree(block, kAllocArray);
}

// The byte size is a 32-bit product, so the caller must first rule out a count that overflows it.
Matrix4* NewIdentityArray(uint32_t count) {
  auto* array = static_cast<Matrix4*>(AllocHeapBlock(count * uint32_t(sizeof(Matrix4)), kAllocArray));
  if (array)
    for (uint32_t i = 0; i < count; ++i) MatrixIdentity(&array[i]);
  return array;
}

// A stored 0xFFFFFFFF becomes -1, the mark of a root.
int32_t EntryParent(const uint8_t* entry) { return int32_t(LoadBE32(entry + kSpriteEntryParentOffset)); }

// True when index names one of the node's matrices.
bool HasMatrix(const SpriteNode* node, int32_t index) {
  return index >= 0 && uint32_t(index) < node->matrixCount;
}

}  // namespace

// Null arrays with a zero matrixCount form a valid empty node: indexed access is refused and
// freeing does nothing until SpriteNodeAllocMatrixArrays runs.
SpriteNode::SpriteNode()
    : localMatrices(nullptr),
      worldMatrices(nullptr),
      skinMatrices(nullptr),
      entryData(nullptr),
      inverseBindMatrices(nullptr),
      extraArray(nullptr),
      elementArray(nullptr),
      wordsA{0, 0},
      scale{kMatrixOne, kMatrixOne, kMatrixOne},
      matrixCount(0),
      secondExtraArray(nullptr),
      wordsB{0, 0} {}

// entryData is not freed here or in SpriteNodeFreeArrays; the node only borrows it.
SpriteNode::~SpriteNode() { SpriteNodeFreeArrays(this); }

int32_t SpriteNode::SpriteNodeEntryCount() { return entryData ? entryData->CountA() : -1; }

const uint8_t* SpriteNode::SpriteNodeEntries() { return entryData ? entryData->ElementA(0) : nullptr; }

int32_t SpriteNode::SpriteNodeFindEntryByName(const char* name) {
  uint8_t key[kSpriteEntryNameBytes] = {};
  // The search compares all 16 bytes, so the tail must be zero: "arm" becomes three letters and 13
  // zeros. A longer name is cut and matches on its first 16 characters.
  for (uint32_t i = 0; name && i < kSpriteEntryNameBytes && name[i] != 0; ++i) key[i] = uint8_t(name[i]);
  return SpriteNodeFindEntryByKey(this, key);
}

void SpriteNode::SpriteNodeGetLocalMatrix(Matrix4* out, int32_t index) {
  if (out == nullptr) return;
  if (index == -1)
    *out = localMatrix;
  else if (HasMatrix(this, index))
    *out = localMatrices[index];
}

void SpriteNode::SpriteNodeSetLocalMatrix(const Matrix4* in, int32_t index) {
  if (in == nullptr) return;
  if (index == -1)
    localMatrix = *in;
  else if (HasMatrix(this, index))
    localMatrices[index] = *in;
}

// Unlike the local accessors, -1 does not select the node's own transform here; out is left as it
// was.
void SpriteNode::SpriteNodeGetWorldMatrix(Matrix4* out, int32_t index) {
  if (out && HasMatrix(this, index)) *out = worldMatrices[index];
}

// Only this entry changes: entries below it keep their world matrices, and the next
// SpriteNodeUpdateHierarchy recomputes this one from its local matrix.
void SpriteNode::SpriteNodeSetWorldMatrix(const Matrix4* in, int32_t index) {
  if (in == nullptr || !HasMatrix(this, index)) return;
  worldMatrices[index] = *in;
  SdkMatrixMultiply(&skinMatrices[index], inverseBindMatrices[index], worldMatrices[index]);
}

// Uses the world matrices as they stand, without deriving them from the locals. Without entry data
// the count is -1 and the loop does not run.
void SpriteNode::SpriteNodeUpdateComposite() {
  const int32_t count = SpriteNodeEntryCount();
  for (int32_t i = 0; i < count && HasMatrix(this, i); ++i)
    SdkMatrixMultiply(&skinMatrices[i], inverseBindMatrices[i], worldMatrices[i]);
}

void SpriteNode::SpriteNodeHierarchyUpdated() {}

SpriteNode* SpriteNodeInit(void* memory) { return memory ? new (memory) SpriteNode() : nullptr; }

SpriteNode* SpriteNodeDelete(SpriteNode* node, uint32_t flags) { return DeleteHeapObject(node, flags); }

void SpriteNodeFreeArrays(SpriteNode* node) {
  if (node == nullptr) return;
  node->matrixCount = 0;
  FreeArray(node->secondExtraArray);
  FreeArray(node->worldMatrices);
  FreeArray(node->inverseBindMatrices);
  FreeArray(node->skinMatrices);
  FreeArray(node->localMatrices);
  FreeArray(node->extraArray);
  DeleteElements(node->elementArray);
  // DeleteElements takes the pointer by value, so the field is cleared here; a second call then
  // finds nothing to free.
  node->elementArray = nullptr;
}

// The old arrays go first, so their contents are lost even when the count is unchanged or the call
// fails. The extra and element arrays are kept.
uint32_t SpriteNodeAllocMatrixArrays(SpriteNode* node, uint32_t count) {
  if (node == nullptr) return 0;
  FreeArray(node->worldMatrices);
  FreeArray(node->inverseBindMatrices);
  FreeArray(node->skinMatrices);
  FreeArray(node->localMatrices);
  node->matrixCount = 0;
  // The product is formed in 64 bits: with 64-byte matrices, 67108864 of them make 2^32 bytes,
  // which would wrap to 0 in 32 bits.
  if (count == 0 || uint64_t(count) * sizeof(Matrix4) > 0xFFFFFFFFu) return 0;
  node->localMatrices = NewIdentityArray(count);
  node->worldMatrices = NewIdentityArray(count);
  node->skinMatrices = NewIdentityArray(count);
  node->inverseBindMatrices = NewIdentityArray(count);
  // All four or none: one failed allocation releases the others, so a non-zero matrixCount means
  // that every array exists.
  if (!node->localMatrices || !node->worldMatrices || !node->skinMatrices || !node->inverseBindMatrices) {
    FreeArray(node->worldMatrices);
    FreeArray(node->inverseBindMatrices);
    FreeArray(node->skinMatrices);
    FreeArray(node->localMatrices);
    return 0;
  }
  node->matrixCount = count;
  return 1;
}

// The result points 16 bytes into its heap block, so it must be released through the node's
// elementArray, not passed to HeapFree directly. A count of 0 still gives a non-null array.
SpriteNodeElement* NewSpriteNodeElements(uint32_t count) {
  const uint64_t bytes = kElementCountBytes + uint64_t(count) * sizeof(SpriteNodeElement);
  if (bytes > 0xFFFFFFFFu) return nullptr;
  auto* block = static_cast<uint8_t*>(AllocHeapBlock(uint32_t(bytes), kAllocArray));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &count, sizeof count);
  auto* elements = reinterpret_cast<SpriteNodeElement*>(block + kElementCountBytes);
  for (uint32_t i = 0; i < count; ++i) new (&elements[i]) SpriteNodeElement();
  return elements;
}

int32_t SpriteNodeFindEntryByKey(SpriteNode* node, const uint8_t key[kSpriteEntryNameBytes]) {
  if (node == nullptr || key == nullptr) return -1;
  const int32_t count = node->SpriteNodeEntryCount();
  // Covers both an empty entry list and the -1 of a node without data.
  if (count < 1) return -1;
  const uint8_t* entries = node->SpriteNodeEntries();
  if (entries == nullptr) return -1;
  for (int32_t i = 0; i < count; ++i)
    if (std::memcmp(entries + size_t(i) * kSpriteEntryBytes, key, kSpriteEntryNameBytes) == 0) return i;
  return -1;
}

void UpdateSpriteNodeComposite(SpriteNode* node) {
  if (node) node->SpriteNodeUpdateComposite();
}

void SpriteNodeUpdateHierarchy(SpriteNode* node) {
  if (node == nullptr || node->entryData == nullptr) return;
  // Must come first: the sweep below uses the node's world matrix as the base of root entries.
  SpriteMatrixUpdate(node);
  const int32_t count = node->SpriteNodeEntryCount();
  const uint8_t* entries = node->SpriteNodeEntries();
  // n is the smaller of the two counts: 20 entries with 16 matrices sweep 16. If it is 0, the hook
  // and the child walk still run.
  int32_t n = 0;
  if (entries != nullptr)
    while (n < count && HasMatrix(node, n)) ++n;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t parent = EntryParent(entries + size_t(i) * kSpriteEntryBytes);
    // Only a parent already swept this frame has a final world matrix.
    const Matrix4& base = (parent >= 0 && parent < i) ? node->worldMatrices[parent] : node->worldMatrix;
    // With parents -1, 0, 1, entry 2 ends as local 2 x local 1 x local 0 x node world, since each
    // base already holds its own chain.
    SdkMatrixMultiply(&node->worldMatrices[i], node->localMatrices[i], base);
  }
  // Done inline rather than through SpriteNodeUpdateComposite, so an override of that operation
  // does not affect the frame update.
  for (int32_t i = 0; i < n; ++i)
    SdkMatrixMultiply(&node->skinMatrices[i], node->inverseBindMatrices[i], node->worldMatrices[i]);
  // Runs once the world and skin matrices are final, and before the children are walked.
  node->SpriteNodeHierarchyUpdated();
  SpriteChildWalk(node);
}

void InitRenderNodeRecord(RenderNodePlayRecord* record) {
  if (record == nullptr) return;
  record->scale = kRenderNodeRecordScale;
  record->wordA = 0;
  record->wordB = 1;
  record->modeWord = 0;
  record->viewSwitch = 0;
}

// The constructor runs only on memory that was obtained; a full heap gives null.
SkeletonModel* AllocRenderNodeA() {
  void* memory = AllocHeapBlock(sizeof(SkeletonModel), kAllocObject);
  return memory ? ConstructSkeletonModel(memory) : nullptr;
}
