// The drawing module's node value arrays (its node numbering:
// render/appearance/node_names.h). A node value array (`NodeValueArray`)
// holds records of a group, a node number and three floats; it loads from a
// pack entry (little-endian records) and sorts by group, and
// `MergedNodeValues` merges up to eight arrays.
//
// The character rig's chain points are such records: a part descriptor's
// array holds its part's points (group, global bone, target point), and the
// rig merges the arrays of its part slots, so that the two points of a pair
// stand next to each other in group order.
#pragma once

#include <cstdint>

#include "render/appearance/appearance_data.h"
#include "render/appearance/node_names.h"

struct PachHandle;

struct NodeValueEntry {
  int32_t group = -1;
  int32_t node = -1;
  float valueA = 0.0f;
  float valueB = 0.0f;
  float valueC = 0.0f;
};
inline constexpr uint32_t kNodeValueRecordBytes = 20;

// An item entry's part member is one of these (`NodeValueArray`,
// match/motion/part_assets.h).
class NodeValueArray {
 public:
  NodeValueArray() = default;
  virtual ~NodeValueArray();  // DestroyNodeValueArray
  NodeValueArray(const NodeValueArray&) = delete;
  NodeValueArray& operator=(const NodeValueArray&) = delete;

  int32_t count = 0;
  NodeValueEntry* valueEntries = nullptr;  // array block (kind 2)
};

// n fresh entries in place of the old ones: 1; 0 (nothing changed) for n of
// 0 or less, or when the entries cannot be had (the array is then empty).
int32_t ResizeNodeValueArray(NodeValueArray* array, int32_t n);
void ClearNodeValueArray(NodeValueArray* array);
NodeValueEntry* GetNodeValueEntry(NodeValueArray* array, int32_t i);
int32_t SetNodeValueEntry(NodeValueArray* array, int32_t i, const NodeValueEntry* source);
int32_t CompareNodeValueEntries(const NodeValueEntry& a, const NodeValueEntry& b);
void SortNodeValueArray(NodeValueArray* array);
// The pack entry with the key: records of 20 little-endian bytes, each with
// its group in 0..11 and its node in 0..192, built apart and committed
// (sorted by group) only when every record passes: 1. Otherwise 0 and the
// array is empty (count 0).
int32_t LoadNodeValueArray(NodeValueArray* array, const PachHandle* pack, uint32_t key);
// The destructor body: the entries are freed, `count` 0; the object stays
// usable. Nothing for null.
void DestroyNodeValueArray(NodeValueArray* array);
NodeValueArray* DeleteNodeValueArray(NodeValueArray* array, uint32_t flags);
// An empty array built in the storage (null for null).
NodeValueArray* ConstructNodeValueArray(void* storage);

class MergedNodeValues {
 public:
  virtual ~MergedNodeValues() = default;
  int32_t total = 0;
  NodeValueArray values;
};
// The entries of the non-null sources (eight pointers) into `values`,
// sorted by group.
void MergeNodeValues(MergedNodeValues* merged, NodeValueArray* const sources[8]);
// `total` 0 and an empty `values`, built in the storage (null for null).
MergedNodeValues* ConstructMergedNodeValues(void* storage);
// The destructor body: the merged entries are freed (`values` empty); the
// object stays usable. Nothing for null.
void DestroyMergedNodeValues(MergedNodeValues* merged);
// Deleting destructor; bit 0 frees the block.
MergedNodeValues* DeleteMergedNodeValues(MergedNodeValues* merged, uint32_t flags);
