// The drawing module's node numbering and part tables. Nodes of a
// character model are numbered by a fixed table of 193 names
// (`NodeNameTable`); `BuildNodeIndexMap` maps each number to the index of
// the same-named node of a loaded model. Parts 0..7 (the rig's nodes) have
// a node number and a parent each, and part records are found by id. The
// match's motion code and the character rig both use these.
#pragma once

#include <array>
#include <cstdint>

#include "render/appearance/appearance_data.h"

class RenderNodeB;

// A node name: 16 bytes, zero-padded, compared as two 64-bit words.
struct NodeName {
  char bytes[kBoneNameBytes];
};
// Entry k is node number k (constant data, ready before any static
// initialiser runs).
extern const std::array<NodeName, kNodeNameCount> NodeNameTable;

// For each node number the index of the model's node of that name, -1 when
// it has none.
struct NodeIndexMap {
  int32_t entries[kNodeNameCount];
};

// Entry k, or null outside 0..192.
const NodeName* GetNodeNameEntry(int32_t k);
// Every entry -1; returns the map.
NodeIndexMap* InitNodeIndexMap(NodeIndexMap* map);
// Entry k = the first index of the model's node list (its 80-byte bone
// records) with node k's name, or -1; every entry -1 for a null model or
// one without nodes.
void BuildNodeIndexMap(NodeIndexMap* map, RenderNodeB* model);
// The first node number whose name equals the 16-byte name, or -1.
int32_t FindNodeNameIndex(const char* name);
// 1 after copying the record with the id into out; 0 when none has it.
int32_t FindPartRecord(PartTableRecord* out, int32_t id);
// The node number of part 0..7, 193 (no node) for any other part.
int32_t PartNodeIndex(int32_t part);
// 1 when the parent chain from the part (not the part itself) reaches the
// target; the end of a chain is part 8, so target 8 answers 1 for every
// chain that ends.
int32_t IsPartAncestor(int32_t part, int32_t target);
// 1 when bytes 0, 1, 5, 6 and 2 are 'c', 'y', '_', 'n' and 'B'.
int32_t IsMarkedNodeName(const char* name);
