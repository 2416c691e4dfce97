// The asset holders of the motion tasks that the game state's item entries
// fill from item packs: a part member (a word and an array block loaded
// from one pack entry), a three-word part block, and an asset holder (a
// graphics object over a block that holds one pack entry unpacked). The
// graphics objects' own work belongs to the graphics code, which is not
// built yet: they keep the bytes they were built over.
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

// The graphics object of an asset holder: the bytes it was built over and
// its two count words.
struct AssetGraphicsObject {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t countA = 0;
  uint32_t countB = 0;
};

struct AssetHolder {
  AssetGraphicsObject* graphics = nullptr;
  uint8_t* data = nullptr;  // the entry unpacked (plain block, kind 0)
  uint32_t size = 0;
};

// Releases what the holder held, then holds pack entry `index` unpacked and
// a graphics object over it (null when either cannot be had).
void LoadAssetFromPack(AssetHolder* holder, const PachHandle* view, int32_t index);
// Releases the graphics object and frees the data block; the holder stays.
void ReleaseHeldBlocks(AssetHolder* holder);
