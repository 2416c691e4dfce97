// The drawing module's node numbering and node value arrays. Nodes of a
// character model are numbered by a fixed table of 193 names
// (`NodeNameTable`, `GlobalBoneNameTable`); `BuildNodeIndexMap` maps each
// number to the index of the same-named node of a loaded model. A node
// value array (`NodeValueArray`) holds records of a group, a node number
// and three floats; it loads from a pack entry (little-endian records) and
// sorts by group, and `MergedNodeValues` merges up to eight arrays.
#pragma once

#include <cstdint>

#include "match/motion/motion_data.h"

struct PachHandle;

// The 193 names, 16 bytes each (compared as two 64-bit words).
struct NodeName {
  char bytes[16];
};
extern NodeName NodeNameTable[kNodeNameCount];

// A model's node list: entries of 80 bytes that begin with the node's name.
class ModelNodeList {
 public:
  virtual ~ModelNodeList() = default;
  virtual int32_t Count() = 0;
  // The first entry (argument 0), null when there is none.
  virtual const uint8_t* FirstEntry(int32_t zero) = 0;
};
inline constexpr uint32_t kModelNodeEntryBytes = 80;

// Entry k, or null outside 0..192.
const NodeName* GetNodeNameEntry(int32_t k);
int32_t* InitNodeIndexMap(int32_t map[kNodeNameCount]);
// `BuildBoneIndexMap`: entry k = the first list index with node k's name,
// or -1 (every entry -1 for a null or empty list).
void BuildNodeIndexMap(int32_t map[kNodeNameCount], ModelNodeList* list);
int32_t FindNodeNameIndex(const uint8_t* name);
// 1 after copying the record with the id; 0 when none has it.
int32_t FindPartRecord(int32_t out[6], int32_t id);
int32_t PartNodeIndex(int32_t part);
int32_t IsPartAncestor(int32_t part, int32_t target);
// c, y, B at bytes 0..2, underscore at 5, n at 6.
int32_t IsMarkedNodeName(const uint8_t* name);

struct NodeValueEntry {
  int32_t group = -1;
  int32_t node = -1;
  float valueA = 0.0f;
  float valueB = 0.0f;
  float valueC = 0.0f;
};
inline constexpr uint32_t kNodeValueRecordBytes = 20;

// An item entry's part member is one of these (`PartMember`,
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
