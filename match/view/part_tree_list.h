// Lists of part-tree nodes that the stage tests against a view together: a
// group is visible when every node passes, and leaves the view as soon as
// one node fails. Each question uses its own frustum, kept in one of the two
// part references the stage maintains. The list owns its array of node
// pointers, not the nodes (they belong to their tree).
#pragma once

#include <cstdint>

#include "match/view/part_tree_node.h"

// A part reference: a leading block of four words, then its frustum.
struct PartReference {
  uint32_t leading[4] = {};
  ViewFrustum frustum{};
};
// The frustum of AllPartsPass and the one of AnyPartFails.
extern PartReference PartReferenceA;
extern PartReference PartReferenceB;

class PartTreeList {
 public:
  // ConstructPartTreeList: every word 0.
  PartTreeList() = default;
  // DeletePartTreeList's body: the array is freed.
  virtual ~PartTreeList();
  PartTreeList(const PartTreeList&) = delete;
  PartTreeList& operator=(const PartTreeList&) = delete;

  int32_t partCount = 0;
  PartTreeNode** partEntries = nullptr;  // an array allocation of partCount entries
  // The object the list belongs to (a stage render node for the stage's
  // links); read as a PartOwner, for its matrix, only in attached mode.
  const void* partOwner = nullptr;
  uint32_t partAttached = 0;
};

PartTreeList* ConstructPartTreeList(void* storage);
// Bit 0 of flags frees the list.
PartTreeList* DeletePartTreeList(PartTreeList* list, uint32_t flags);
// Replaces the list's array with a copy of count node pointers (an array
// allocation on the current heap); 0 (and an empty list) when count is not
// positive, nodes is null or the allocation fails, else 1.
int32_t SetPartTreeListEntries(PartTreeList* list, PartTreeNode* const* nodes, int32_t count);

// 1 when every entry passes PartTreeTest against PartReferenceA's frustum
// (an empty list passes); stops at the first failing entry.
int32_t AllPartsPass(PartTreeList* list, int32_t viewIndex);
// 1 as soon as one entry fails PartTreeTest against PartReferenceB's
// frustum; 0 when none does (an empty list never fails).
int32_t AnyPartFails(PartTreeList* list, int32_t viewIndex);

// `RefreshViewDependentObject`: rebuilds the part reference's frustum from
// the view director's current view; nothing while the reference's first
// word is 0 (or for null).
void RefreshViewDependentObject(PartReference* reference);
// `RefreshNodeTreeBlock`: a node-tree holder's per-frame refresh of its part
// reference: the frustum rebuilt from the view director's view with the
// holder's far distance (negative: the view's own). Nothing without a
// director or for null.
void RefreshNodeTreeBlock(PartReference* reference, float distance);
