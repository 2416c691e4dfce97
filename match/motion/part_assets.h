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

// A block named by its first word and two further words.
struct PartBlock {
  uint8_t* block = nullptr;
  uint32_t wordA = 0;
  uint32_t wordB = 0;
};
// Frees the named block (kind 2) when set and clears the three words.
void ReleasePartBlock(PartBlock* block);
