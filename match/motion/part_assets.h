// The asset holders of the motion tasks that the game state's item entries
// fill from item packs: a part member (a word and an array block loaded
// from one pack entry) and a three-word part block. (The item entries'
// image holders, AssetHolder, are the appearance module's:
// render/appearance/skin_support.h.)
#pragma once

#include <cstdint>

struct PachHandle;

class PartMember {
 public:
  PartMember();           // InitPartMember
  virtual ~PartMember();  // DestroyPartMember

  uint32_t word = 0;         // the loaded entry's size
  uint8_t* block = nullptr;  // the entry unpacked (array block, kind 2)
};

void InitPartMember(PartMember* member);
// Frees the block and clears the word and the pointer.
void ResetPartMember(PartMember* member);
void DestroyPartMember(PartMember* member);
// The entry with the key, unpacked into a new block of the current heap
// (the old block is freed first); nothing when the key is absent or the
// block cannot be had.
void LoadPartMember(PartMember* member, const PachHandle* view, uint32_t key);

// A block named by its first word and two further words.
struct PartBlock {
  uint8_t* block = nullptr;
  uint32_t wordA = 0;
  uint32_t wordB = 0;
};
// Frees the named block (kind 2) when set and clears the three words.
void ReleasePartBlock(PartBlock* block);
