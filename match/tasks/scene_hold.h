// What the sound, stage and record code read of the 'FADE' / 'gPAD' /
// 'CCBO' / 'CDmR' / 'GLMS' tasks' state block: the scene hold word, the
// shared record block A and the record block. Nothing in the game raises
// the hold word (it stays 0 outside tests), and nothing reads block A's
// sub-blocks.
#pragma once

#include <atomic>
#include <cstdint>

// The scene hold: while non-zero the music fades out, the crowd and timed
// loops stop and stopping all cues stops them at once.
extern uint32_t SceneHoldWord;

// Shared record block A: its words and three sub-blocks cleared by the
// constructor; it may hold one block (freed by FreeHeldBlock).
struct SharedRecordBlockA {
  uint32_t words[4] = {};
  uint32_t subBlocks[3][4] = {};
  void* heldBlock = nullptr;
};
extern SharedRecordBlockA* gSharedRecordBlockA;
SharedRecordBlockA* ConstructSharedRecordBlockA(void* memory);
// Frees the block the object holds (the caller frees the object).
void FreeHeldBlock(SharedRecordBlockA* block);

// A record block: a count and an owned array of records (its destructor
// frees the array).
class RecordBlock {
 public:
  RecordBlock() = default;
  virtual ~RecordBlock();
  RecordBlock(const RecordBlock&) = delete;
  RecordBlock& operator=(const RecordBlock&) = delete;

  int32_t count = 0;
  void* records = nullptr;  // an array block of the engine heap
};
