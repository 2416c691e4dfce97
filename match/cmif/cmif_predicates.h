// The small questions the behaviour programs ask about an actor and its
// situation. Each takes the asking situation (read only where stated) and the
// actor as the frame's snapshot has it; the fighter predicates of subsystem 9
// reach them as the bits the kick answered (CmifSnapshotTest). Missing
// objects give the neutral answers: no 'CHP ' task 0, the origin value or 3;
// no 'CMIF' task 0; no opponent 0.
#pragma once

#include <cstdint>

struct CmifSituation;
struct CmifActorSnapshot;

// --- situation tests ---------------------------------------------------------
// 1 when x's action id lies in first..last (inclusive).
uint32_t IsCmifActionInRange(const CmifActorSnapshot* x, int32_t first, int32_t last);
uint32_t ActorHoldFlagsSet(const CmifSituation* r, const CmifActorSnapshot* x);
uint32_t SituationDistanceAbove(const CmifSituation* situation, float value);
uint32_t SituationDistanceBelow(const CmifSituation* situation, float value);
uint32_t SituationDistanceInBand(const CmifSituation* situation);
uint32_t GetCmifProfileLevel(const CmifSituation* situation);
int32_t GetMatchControlCount();
uint32_t IsActorStatusCountNext(const CmifSituation* r, const CmifActorSnapshot* x);
uint32_t CheckActorCcboStateA(const CmifSituation* r, const CmifActorSnapshot* x);
uint32_t CheckActorCcboStateB(const CmifSituation* r, const CmifActorSnapshot* x);
uint32_t GetActorStatusCode(const CmifSituation* r, const CmifActorSnapshot* x);
float GetActorStatusRatioA(const CmifSituation* r, const CmifActorSnapshot* x);
float GetActorStatusRatioB(const CmifSituation* r, const CmifActorSnapshot* x);
uint32_t OpponentEventFromActor(const CmifSituation* r, const CmifActorSnapshot* x);
uint32_t IsActorCounterWordPositive(const CmifSituation* r, const CmifActorSnapshot* x);
uint32_t IsActorPastActionMark(const CmifSituation* r, const CmifActorSnapshot* x);
uint32_t IsActorActionMarkWithin(const CmifSituation* r, const CmifActorSnapshot* x, int32_t frames);
uint32_t ActorActionEntryFlagSet(const CmifSituation* r, const CmifActorSnapshot* x);
void ClearCmifSituationFlagB(const CmifSituation* r, const CmifActorSnapshot* x);
uint32_t IsOpponentStrikeImminent(const CmifSituation* r, const CmifActorSnapshot* x);
float GetBearingFromOpponentFacing(const CmifSituation* r, const CmifActorSnapshot* x);
int32_t PickCmifReactionDelay(const CmifSituation* situation);
// The opponent of x as the snapshot has it (null when none).
CmifActorSnapshot* CmifOpponentOf(const CmifActorSnapshot* x);
// The situation of x's 'CMIF' task (null without a task or a brain).
CmifSituation* CmifSituationOfSnap(const CmifActorSnapshot* x);

// The tests behind condition codes 110..113, 117 and 118, on x and its own
// opponent (0 without one): the facing arcs of the geometry snapshot (110 x
// faces its opponent within 768 steps, 111 the opponent faces x within 1024,
// 112 within 256, 113 within 128), 117 the opponent's strike on x is
// imminent, 118 x stands in front of its opponent.
uint32_t IsFacingOpponentWide(const CmifSituation* s, const CmifActorSnapshot* x);
uint32_t IsFacedByOpponent(const CmifSituation* s, const CmifActorSnapshot* x);
uint32_t IsFacingOpponentNarrow(const CmifSituation* s, const CmifActorSnapshot* x);
uint32_t IsFacingOpponentNarrowest(const CmifSituation* s, const CmifActorSnapshot* x);
uint32_t IsInFrontOfOpponent(const CmifSituation* s, const CmifActorSnapshot* x);
// The position test of the pad commands and of test code 24: x stands within
// the strike range of its opponent (X-Z distance).
uint32_t CmifPositionTest(const CmifSituation* s, const CmifActorSnapshot* x);

// --- action classes and records ----------------------------------------------
// 1 when x's action is in the ranges and its 'CMIF' entry's action class is
// the one given (0..3).
uint32_t IsCmifActionClass(const CmifActorSnapshot* x, uint16_t actionClass);
// 1 when x's action is a 27xx with second word 0 and the packed record set
// holds its record of `kind` (20 or 22), sub-key 0.
uint32_t IsCmifLastAttackBlockWithRecord(const CmifActorSnapshot* x, int32_t kind);
// 1 when x's slot-state word `index` (0..3) is `state`.
uint32_t IsActorSlotStateIs(const CmifActorSnapshot* x, uint32_t index, uint32_t state);
float CmifStatRatioA(const CmifActorSnapshot* x);
float CmifStatRatioB(const CmifActorSnapshot* x);
float CmifStatRatioC(const CmifActorSnapshot* x);
uint32_t IsCmifDistanceBelow(const CmifSituation* s, float limit);
uint32_t IsCmifDistanceAbove(const CmifSituation* s, float limit);
// count / the frame-time factor, truncated; NaN 0x80000000, large 0x7FFFFFFF;
// a non-zero count never gives 0.
int32_t CmifFramesForRate(int32_t count);
// Condition code 10: the match frame has reached 30 frames at this rate.
uint32_t CmifMatchTimeReached();
// The opponent's action class is 2, else 3.
uint32_t CmifPairTest(const CmifSituation* s, const CmifActorSnapshot* opponent);

// --- actor-state test codes --------------------------------------------------
// Codes 200..225 test the opponent, 300..325 the controlled fighter.
int32_t TestOpponentStateCode(const CmifSituation* s, uint32_t code);
int32_t TestOwnStateCode(const CmifSituation* s, uint32_t code);
