// What the scene load director reads of the online front end's selection
// state: whether the state object is in one of its first three states, and
// the second word of an entry of its list of two-word entries. The object
// is the user block list; nothing in the game creates it (the user block
// list's creation has no caller), so it is null outside tests.
#pragma once

#include <cstdint>

struct PairListEntry {
  int32_t first;
  int32_t second;
};

struct PairList {
  uint32_t count = 0;
  const PairListEntry* entries = nullptr;
};

// The 1100-byte slot block an entry refers to (ten slot records and a
// state record); entries without one hold null.
inline constexpr uint32_t kPairListBlockRoom = 8;
inline constexpr uint32_t kPairListBlockBytes = 1100;

struct SelectionStateObject {
  int32_t state = 0;
  PairList list;
  uint8_t* entryBlocks[kPairListBlockRoom] = {};
  // Set when FillUserBlockList made the blocks (on heap 8): they are freed
  // with the list.
  uint32_t ownsBlocks = 0;
};

// The user block list's names for the object: one 1,100-byte block per
// member, at most two.
inline constexpr uint32_t kUserBlockEntries = 2;
// 1 when created and filled; 0 when a list exists, its allocation failed
// or its blocks could not be had.
uint32_t CreateUserBlockList(int32_t state, uint32_t count);
// Allocates count blocks on heap 8 and records state and count: 1; a count
// above the two entries is refused and a failed allocation frees the blocks
// already had (0, state and count as they were).
uint32_t FillUserBlockList(SelectionStateObject* list, int32_t state, uint32_t count);
// The list on the thread's heap (state 0, no blocks) into the global;
// null there when the allocation failed.
void AllocateUserBlockList();
// Frees the blocks FillUserBlockList made.
void FreeUserBlocks(SelectionStateObject* list);
// 1100 bytes into block i of the list (i below its count and the entry
// holding a block), else 0.
int32_t StoreUserBlock(SelectionStateObject* list, uint32_t i, const uint8_t* source);
// Frees the blocks and the list and clears the global; 1.
uint32_t DestroyUserBlockList();

extern SelectionStateObject* gSelectionStateObject;

// 1 when the list exists and its state is 0, 1 or 2.
uint32_t TestUserBlockListState();
// The second word of entry `index`, or 0 when the index is not below the
// list's count (or there is no list).
int32_t GetPairListEntry(const PairList* list, uint32_t index);

// The slot block entry j refers to (null without the object, past the
// list's count or the room, or when the entry has none).
uint8_t* GetPairListBlock(const SelectionStateObject* object, uint32_t j);
