// The asset holders of the motion tasks that the game state's item entries
// fill from item packs: a part member and a three-word part block. (The
// item entries' image holders are TGA file holders:
// render/resources/tga_image.h.)
#pragma once

#include <cstdint>

#include "render/appearance/node_values.h"

struct PachHandle;

// A part member is a node value array: its word is the record count, its
// block the records (array block, kind 2), loaded from the part's pack
// entry. The names below are the item entry's names for the same object
// and operations.

// Constructs the member empty.
inline NodeValueArray* InitPartMember(NodeValueArray* member) { return ConstructNodeValueArray(member); }
// Frees the records and clears the count and the pointer.
inline void ResetPartMember(NodeValueArray* member) { ClearNodeValueArray(member); }
inline void DestroyPartMember(NodeValueArray* member) { DestroyNodeValueArray(member); }
// The entry with the key as node value records: 1 when it loaded, else 0
// with the member empty.
inline int32_t LoadPartMember(NodeValueArray* member, const PachHandle* view, uint32_t key) {
  return LoadNodeValueArray(member, view, key);
}

// A block named by its first word and two further words.
struct PartBlock {
  uint8_t* block = nullptr;
  uint32_t wordA = 0;
  uint32_t wordB = 0;
};
// Frees the named block (kind 2) when set and clears the three words.
void ReleasePartBlock(PartBlock* block);
