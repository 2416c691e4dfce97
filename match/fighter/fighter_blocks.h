// Two blocks of a fighter's record: the per-frame work block that the 'COPE'
// task and the contact tasks share, and the pair block that the contact
// deciders receive. Only the members with a role in the match code have
// names; the rest of each block keeps its size.
#pragma once

#include <cstdint>

#include "base/relaxed_atomic.h"
#include "engine/math/math_types.h"

inline constexpr uint32_t kFrameBlockWords = 72;
inline constexpr uint32_t kPairBlockWords = 29;

// `frameBlock` (72 words). The 'COPE' task clears all of it when it is
// constructed, all but `styleBits` when it is started; its synchronisation
// step clears seven words (among them `wordC`, `wordD` and `contactReply`)
// at the start of every step.
struct FrameBlock {
  // Read from the computer-control thread too (TestActorWordA/B, the wordC
  // tests): relaxed atomics.
  RelaxedAtomic<int32_t> wordC;  // word 0
  int32_t heldValue = 0;
  int32_t holdTimer = 0;    // countdown; at 0 `heldValue` is cleared
  int32_t secondTimer = 0;  // a second countdown
  RelaxedAtomic<int32_t> wordD;
  uint32_t reservedA[7] = {};
  int32_t pairLockA = 0;  // word 12: limb-state words of the contact tasks
  int32_t pairLockB = 0;  // word 13
  uint32_t reservedB = 0;
  int32_t contactReply = 0;  // word 15
  uint8_t hitFlagA = 0;      // hit resolution flags
  uint8_t finishFlag = 0;
  uint8_t hitFlagB = 0;
  uint8_t hitFlagC = 0;
  Vector4 frameVector{};   // (0, 0, 0, 1) after the fighter set-up
  int32_t rootPick = 0;    // byte 14 of the actor's root-slot record, sign-extended
  int32_t frameIndex = 0;  // the mark word: -1 when 'COPE' is built or started, and on a cancelled contact
  uint32_t reservedC[20] = {};
  int32_t contactOutcome = 0;  // word 43
  uint8_t reactionMark = 0;
  uint8_t reservedD[3] = {};
  int32_t interpreterMode = 0;  // 2 passes the low four bits of the interpreter value
  uint8_t styleBits = 0;        // the low three bits of `slotStyle`
  uint8_t reservedE[3] = {};
  float pendingTurn = 0.0f;  // the pending yaw of the event operations
  uint8_t copeDetail = 0;    // 0 runs the 'COPE' closing routine each frame
  uint8_t reservedF[3] = {};
  int32_t guardCount = 0;  // hit resolution counters
  int32_t hitCount = 0;
  int32_t hitCarry = 0;
  int32_t finishArmed = 0;  // the test-override word of the hit guard
  uint32_t reservedG[19] = {};
};
static_assert(sizeof(FrameBlock) == kFrameBlockWords * 4);

// `pairBlock` (29 words), cleared by the fighter set-up; its address is what
// the contact deciders receive.
struct PairBlock {
  uint16_t pairStance = 0;          // 0..3: 0 and 1 pair with side 1, 2 and 3 with side 2
  RelaxedAtomic<int16_t> markHalf;  // 1 makes IsActionMarkedOrInSpecialSet true
  uint16_t reservedHalf = 0;
  uint16_t attackPower = 0;   // the power of the current attack (two half-words after markHalf)
  uint16_t pairMotionA = 0;   // 1-based paired-motion index for the partner; 0 = none
  uint16_t pairMotionB = 0;   // the same for the owner
  uint8_t decisionBlock = 0;  // non-zero: a decider examining this actor as its second answers -1
  uint8_t chpaArgA = 0;       // the two contact values handed to the 'CHPA' task
  uint8_t chpaArgB = 0;
  uint8_t reservedBytes[101] = {};
};
static_assert(sizeof(PairBlock) == kPairBlockWords * 4);
