/*
 * Holds the shared state words and block pointers of the match tasks, with the helpers that
 * construct blocks in caller-supplied memory and release what they hold.
 */
#include "match/tasks/scene_hold.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/game_root.h"
#include "match/flow_statics.h"
#include "match/tasks/match_state_words.h"
#include "match/tasks/shared_record_block_b.h"
#include "render/display_timing.h"

uint32_t SceneHoldWord = 0;
SharedRecordBlockA* gSharedRecordBlockA = nullptr;
SharedRecordBlockB* gSharedRecordBlockB = nullptr;
uint32_t MatchStateWords[2] = {};

SharedRecordBlockA* ConstructSharedRecordBlockA(void* memory) { return new (memory) SharedRecordBlockA(); }

void FreeHeldBlock(SharedRecordBlockA* block) {
  if (block == nullptr) return;
  HeapFree(block->heldBlock, kAllocPlain);
  // Cleared so that the freed address is not kept in a block that lives on.
  block->heldBlock = nullptr;
}

RecordBlock::~RecordBlock() {
  HeapFree(records, kAllocArray);
  records = nullptr;
  count = 0;
}

SharedRecordBlockB* ConstructSharedRecordBlockB(void* memory) { return new (memory) SharedRecordBlockB(); }

// Only resets these two pointers; the block's own memory is not freed here.
void DestroySharedRecordBlockB(SharedRecordBlockB* block) {
  if (block == nullptr) return;
  block->slotEvaluation = nullptr;
  block->crowdSetting = nullptr;
}

bool RoundTimeElapsed() {
  const uint32_t length =
      uint32_t(GetGameStatics()->U8(GameStaticsLayout::kRoundLengthByte)) * gDisplayTiming.frameRate * 60u;
  // A length byte of 2 at 60 frames per second gives 7200, so the answer turns true at frame 7200
  // itself.
  return length != 0 && MatchClockFrames >= length;
}
