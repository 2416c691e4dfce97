/*
 * Asks one question of a whole list of part nodes by running PartTreeTest on the entries in order
 * until one fails. AllPartsPass and AnyPartFails share that walk and differ in the frustum they
 * pass and in the sense of the answer. A reference's frustum has to be rebuilt by a refresh
 * function before its question is asked, and unattached answers cached in the nodes outlive a
 * rebuild until ClearViewCaches runs.
 */
#include "match/view/part_tree_list.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "match/view/view_data.h"

PartReference PartReferenceA;
PartReference PartReferenceB;

namespace {

void FreePartEntries(PartTreeList* list) {
  if (list->partEntries != nullptr) HeapFree(list->partEntries, kAllocArray);
  list->partEntries = nullptr;
  list->partCount = 0;
}

// Whether an entry fails PartTreeTest against the frustum, the entries
// tested in order up to the first that fails; an empty list has none.
bool SomePartFails(PartTreeList* list, int32_t viewIndex, const ViewFrustum* frustum) {
  if (list == nullptr || list->partCount <= 0 || list->partEntries == nullptr) return false;
  for (int32_t i = 0; i < list->partCount; ++i) {
    // A null entry, or a view index other than 0 or 1, makes PartTreeTest return 0 and so counts
    // as a failure.
    if (PartTreeTest(list->partEntries[i], viewIndex, frustum, static_cast<const PartOwner*>(list->partOwner),
                     list->partAttached) == 0)
      return true;
  }
  return false;
}

}  // namespace

PartTreeList::~PartTreeList() { FreePartEntries(this); }

PartTreeList* ConstructPartTreeList(void* storage) {
  return storage != nullptr ? new (storage) PartTreeList() : nullptr;
}

PartTreeList* DeletePartTreeList(PartTreeList* list, uint32_t flags) { return DeleteHeapObject(list, flags); }

int32_t SetPartTreeListEntries(PartTreeList* list, PartTreeNode* const* nodes, int32_t count) {
  if (list == nullptr) return 0;
  // The old array goes before the arguments are checked, so a refused call leaves an empty list,
  // and nodes must not point into that array.
  FreePartEntries(list);
  // The size is computed in 64 bits because the allocation takes 32: 536870912 eight-byte pointers
  // need 4294967296 bytes, one above UINT32_MAX, and are refused.
  if (nodes == nullptr || count <= 0 || uint64_t(count) * sizeof(PartTreeNode*) > UINT32_MAX) return 0;
  void* memory = AllocHeapBlock(uint32_t(uint64_t(count) * sizeof(PartTreeNode*)), kAllocArray);
  if (memory == nullptr) return 0;
  list->partEntries = static_cast<PartTreeNode**>(memory);
  for (int32_t i = 0; i < count; ++i) list->partEntries[i] = nodes[i];
  list->partCount = count;
  return 1;
}

int32_t AllPartsPass(PartTreeList* list, int32_t viewIndex) {
  return SomePartFails(list, viewIndex, &PartReferenceA.frustum) ? 0 : 1;
}

int32_t AnyPartFails(PartTreeList* list, int32_t viewIndex) {
  return SomePartFails(list, viewIndex, &PartReferenceB.frustum) ? 1 : 0;
}

void RefreshViewDependentObject(PartReference* reference) {
  if (reference == nullptr || reference->leading[0] == 0) return;
  BuildViewFrustum(&reference->frustum, kPartReferenceFarDistance);
}

void RefreshNodeTreeBlock(PartReference* reference, float distance) {
  if (reference != nullptr) BuildViewFrustum(&reference->frustum, distance);
}
