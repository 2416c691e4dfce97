// The CMIF snapshot: what a computer-control pass reads of the actors and of
// the game's global words, copied once per frame on the game thread by the
// kick (group 27), before the worker wakes. The worker and the inline path
// read only this copy, never the live actors, so a pass sees one consistent
// picture and its result does not depend on what the game thread does to the
// actors meanwhile.
//
// The pass's own writes to actor words (the opponent set by SetCmifOpponent,
// the cleared event of the event latch) go into the snapshot, so that later
// slots of the same pass see them, and reach the actors once the pass is
// over: after `doneEvent` in CmifManagerJoin, or at once on the inline path.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "match/actor_table.h"
#include "match/cmif/cmif_data.h"

class TaskCMIF;
class TaskCMWO;
struct CmifService;

// Fighter predicates (subsystem 9) and other live tests, answered at the kick.
enum CmifSnapshotTest : uint32_t {
  kCmifTestInRanges = 1u << 0,         // IsActionInRanges
  kCmifTestLastAttackBlock = 1u << 1,  // IsActionId27xx
  kCmifTestRepeat = 1u << 2,           // IsActionId(kActionRepeat)
  kCmifTestRepeatSecond = 1u << 3,     // IsActionId(kActionRepeatSecond)
  kCmifTestTurn = 1u << 4,             // IsActionInRange(kActionTurnFirst, kActionTurnCountedLast)
  kCmifTestRecoveryHold = 1u << 5,     // IsActionInRange(kActionRecoveryHoldFirst, kActionRecoveryHoldLast)
  kCmifTestIdle = 1u << 6,             // IsActionInRange(kActionIdleFirst, kActionIdleLast)
  // HasLinkedKind(actor, kind) for the 'lMoG' link's kinds 11, 13, 15 and
  // 17: four bits from here, in that order (CmifLinkedKindTest).
  kCmifTestLinkedKinds = 1u << 7,
  // IsComboOrListedMoveWithState(actor, state) for the states 0..3:
  // four bits from here (CmifGuardStateTest).
  kCmifTestGuardStates = 1u << 11,
  // 27xx with second word 0 whose packed record of kind 20 (then 22), sub-key
  // 0, is in the set: two bits from here (CmifPackedRecordTest).
  kCmifTestPackedRecords = 1u << 15,
  kCmifTestCcboA = 1u << 17,  // CheckActorCcboStateA
  kCmifTestCcboB = 1u << 18,  // CheckActorCcboStateB
};

// The test bit of one linked kind (11, 13, 15 or 17), guard state (0..3) or
// packed record kind (20 or 22).
constexpr uint32_t CmifLinkedKindTest(int32_t kind) {
  return uint32_t(kCmifTestLinkedKinds) << ((kind - 11) / 2);
}
constexpr uint32_t CmifGuardStateTest(int32_t state) { return uint32_t(kCmifTestGuardStates) << state; }
constexpr uint32_t CmifPackedRecordTest(int32_t kind) {
  return uint32_t(kCmifTestPackedRecords) << ((kind - 20) / 2);
}
static_assert(CmifLinkedKindTest(17) == 1u << 10 && CmifGuardStateTest(3) == 1u << 14 &&
              CmifPackedRecordTest(22) == 1u << 16 && CmifPackedRecordTest(22) < kCmifTestCcboA);

// One 'CATA' sphere: its centre and radius.
struct CmifSphere {
  Vector4 centre;
  float radius;
};

// The number of condition parts of a 'CHP ' task that the tests read.
inline constexpr int32_t kCmifChpParts = 10;

struct CmifActorSnapshot {
  Actor* actor = nullptr;        // identity only; the pass never reads through it
  TaskCMIF* cmifTask = nullptr;  // payload of the actor's 'CMIF' task, or null
  uint32_t taskDecisionEnabled = 0;
  uint32_t cmifControl = 0;
  uint32_t controlLock = 0;
  uint32_t matchHold = 0;  // the embedded record's hold word (`recordR1Word`)
  int32_t cmifSide = -1;
  uint32_t recordPresent = 0;
  uint32_t bodyPresent = 0;
  uint32_t evaluationEnable = 0;
  Actor* opponent = nullptr;   // the actor's `opponent`
  int32_t opponentIndex = -1;  // its `opponentSlot`
  int32_t assignedIndex = -1;
  uint32_t retargetLock = 0;
  uint32_t side = 0;
  int32_t roleCode = 0;
  int32_t actionId = 0;
  int32_t actionSubState = 0;
  int32_t actionParam = 0;
  float actionFrame = 0.0f;
  float yaw = 0.0f;
  float facingAngle = 0.0f;
  Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 positionRef{0.0f, 0.0f, 0.0f, 1.0f};  // the point at `positionSource`
  Matrix4 bodyTransform{};                      // identity without one
  uint8_t stateBytes[4] = {};                   // state bytes 1..4
  uint32_t busyWord = 0;
  uint8_t busyByteA = 0;
  uint8_t busyByteB = 0;
  int32_t eventSource = -1;
  uint32_t eventFlag = 0;
  int32_t counterWord = 0;
  uint32_t statusCountA = 0;
  uint32_t statusCountB = 0;
  int32_t wordA = 0;      // GetActorWordA
  int32_t wordB = 0;      // GetActorWordB
  int32_t testWordA = 0;  // TestActorWordA
  int32_t testWordB = 0;  // TestActorWordB
  uint32_t slotStates[4] = {};
  uint32_t tests = 0;  // CmifSnapshotTest bits
  // The 'CHP ' task's read-outs.
  uint32_t hasChp = 0;
  uint32_t chpExhausted = 0;
  uint32_t chpCode = 0;
  int32_t chpThreshold = 0;
  int32_t chpStatusClass = 0;  // ClassifyStatusRatio of the first ratio
  int32_t partGrades[kCmifChpParts] = {};
  float totalCurrent = 0.0f;
  float totalMaximum = 0.0f;
  float totalCeiling = 0.0f;
  float gauge = 0.0f;
  float gaugeMax = 0.0f;
  // The 'CATA' task's probe (first) and target (second) spheres.
  uint32_t hasCata = 0;
  uint32_t probeCount = 0;
  uint32_t targetCount = 0;
  CmifSphere probes[kCmifSnapshotSphereCount] = {};
  CmifSphere targets[kCmifSnapshotSphereCount] = {};
  // What the pass wrote, for the copy back to the actor.
  uint32_t wroteOpponent = 0;
  uint32_t wroteEvent = 0;
};

struct CmifFrameSnapshot {
  uint32_t gameMode = 0;       // GameModeWord
  uint32_t interruptCode = 0;  // the game statics' hold word
  int32_t matchFrame = 0;      // GetSharedFrameCount
  float referenceAngle = 0.0f;
  float frameStep = 1.0f;         // the frame-time factor of the display timing
  int32_t matchControlCount = 0;  // GetMatchControlCount
  TaskCMWO* cmwo = nullptr;       // GetCmwoPayload
  CmifService* service = nullptr;
  CmifActorSnapshot actors[kActorTableSize];
  // The pass's draws of the game-wide byte table: from the table's index as
  // the snapshot took it, counted; the writes move the game-wide index on
  // by the count (CmifDrawByte, match/cmif/cmif_random.h).
  uint8_t randomNext = 0;
  uint32_t randomDrawn = 0;
};

// The one snapshot; written by the kick, read by the pass.
extern CmifFrameSnapshot gCmifSnapshot;

// Game thread: copies the actors of ActorTable and the global words.
void CmifTakeSnapshot();
// Copies the pass's writes of every actor to the live actor still at its
// table index; then clears the write marks, and moves the game-wide random
// byte index on by the pass's draws.
void CmifApplySnapshotWrites();
// The same for one actor (the inline path).
void CmifApplyActorWrites(CmifActorSnapshot* snap);
// The snapshot of an actor, or null for null and for an actor not in the
// snapshot.
CmifActorSnapshot* CmifSnapshotOf(const Actor* actor);
// The snapshot of table index k (null outside 0..8 or for an empty slot).
CmifActorSnapshot* CmifSnapshotAt(int32_t k);
