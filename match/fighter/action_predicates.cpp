/*
 * Answers questions about an actor's current action by comparing its action id, and in places its
 * sub-state, with fixed values and ranges. Most functions read the actor through IdOf and StateOf,
 * test with In or a shared id check, and let Answer turn the result into 1 or 0; a few return a
 * stored word as it is. Nothing is written to the actor, and its pointer is used without a null
 * check, so callers must pass a real one.
 */
#include "match/fighter/action_predicates.h"

#include "match/actors/actor.h"
#include "match/data/packed_record_set.h"
#include "match/motion/task_lmog.h"

namespace {

// Both ends belong to the range: 9200 and 9201 both pass In(v, 9200, 9201).
constexpr bool In(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }
constexpr int32_t Answer(bool b) { return b ? 1 : 0; }

int32_t IdOf(const Actor* actor) { return actor->actionId; }
int32_t StateOf(const Actor* actor) { return actor->actionSubState; }

constexpr bool IsHitReactionId(int32_t id) { return In(id, kActionHitReactionFirst, kActionHitReactionLast); }
constexpr bool IsComboOrListedMoveId(int32_t id) {
  return id == kActionCombo || In(id, kActionListedMoveFirst, kActionListedMoveLast);
}
constexpr bool IsAttackBlockId(int32_t id) {
  return In(id, kActionAttackBlocksFirst, kActionAttackBlocksLast);
}

// The engine's action-flag lookup: a shared stub that answers 0 for every id.
int32_t ActionFlagLookup(int32_t) { return 0; }
// The hook behind IsActionIn20500Band: answers 0 in this game.
int32_t ActionBandHook(const Actor*) { return 0; }

}  // namespace

int32_t IsActionId(const Actor* actor, int32_t id) { return Answer(IdOf(actor) == id); }
int32_t IsActionInRange(const Actor* actor, int32_t first, int32_t last) {
  return Answer(In(IdOf(actor), first, last));
}
// The two sides alternate through the throw ids: an even distance from the first id belongs to
// side value 0, an odd one to 1. The range test comes first, so the remainder is never taken of a
// negative distance.
int32_t IsThrowAction(const Actor* actor, ThrowSide side) {
  const int32_t id = IdOf(actor);
  return Answer(In(id, kActionThrowFirst, kActionThrowLast) && (id - kActionThrowFirst) % 2 == int32_t(side));
}
int32_t IsKnockDownAction(const Actor* actor) { return Answer(IsKnockDownId(IdOf(actor))); }
// Classes count from 1: class 1 starts at the first hit reaction id and class 2 one span later.
// The last id of a class is its first plus the span less 1, so neighbouring classes do not
// overlap.
int32_t IsHitReactionOfClass(const Actor* actor, int32_t hitClass) {
  const int32_t first = kActionHitReactionFirst + (hitClass - 1) * kActionHitClassSpan;
  return Answer(In(IdOf(actor), first, first + kActionHitClassSpan - 1));
}
int32_t IsHitReactionOrFromBehind(const Actor* actor) {
  const int32_t id = IdOf(actor);
  return Answer(IsHitReactionId(id) || id == kActionHitFromBehind);
}
int32_t IsComboOrListedMove(const Actor* actor) { return Answer(IsComboOrListedMoveId(IdOf(actor))); }
int32_t IsActionIn2300Or2500Block(const Actor* actor) {
  const int32_t id = IdOf(actor);
  return Answer(IsInActionBlock(id, kActionPunchBlock) || IsInActionBlock(id, kActionListedMoveFirst));
}
int32_t IsActionIn2400Or2600Block(const Actor* actor) {
  const int32_t id = IdOf(actor);
  return Answer(IsInActionBlock(id, kActionKickBlock) ||
                IsInActionBlock(id, kActionListedMoveFirst + kActionAttackBlockSpan));
}
int32_t IsActionInRanges(const Actor* actor) { return Answer(IsAttackBlockId(IdOf(actor))); }
int32_t IsActionIn2300To2499Or27xx(const Actor* actor) {
  const int32_t id = IdOf(actor);
  return Answer(IsInActionBlock(id, kActionPunchBlock) || IsInActionBlock(id, kActionKickBlock) ||
                IsInActionBlock(id, kActionPairedBlock));
}
int32_t IsActionId27xx(const Actor* actor) {
  return Answer(IsInActionBlock(IdOf(actor), kActionPairedBlock));
}
int32_t IsBreakPlacementAction(const Actor* actor) { return Answer(In(IdOf(actor), 9200, 9201)); }
// The id is cut to 16 bits before the lookup. As the lookup answers 0 for every id, so does this
// function.
int32_t IsActionFlagged(const Actor* actor) { return Answer(ActionFlagLookup(int16_t(IdOf(actor))) != 0); }
// The answer has more than two values: 1 inside the band, 6 if the hook answers non-zero,
// otherwise 0. The id is first cut to a signed 16-bit value, so 86036 (65536 + 20500) counts as
// 20500 and gives 1.
int32_t IsActionIn20500Band(const void*, const Actor* actor) {
  if (In(int16_t(IdOf(actor)), 20500, 21499)) return 1;
  return ActionBandHook(actor) != 0 ? 6 : 0;
}

int32_t IsActionIdValueInRange(int32_t value, int32_t first, int32_t last) {
  return Answer(In(value, first, last));
}
// The record set is consulted only for ids in the paired block. Either test, with 20 or with 22,
// is enough, and the second runs only if the first fails.
int32_t IsActionIdValueIn2700To2799WithEntry(int32_t value) {
  if (!IsInActionBlock(value, kActionPairedBlock)) return 0;
  const PackedRecordTables* set = CurrentPackedRecordSet();
  if (TestPackedRecord(set, uint32_t(value), 20, 0) != 0) return 1;
  return Answer(TestPackedRecord(set, uint32_t(value), 22, 0) != 0);
}

int32_t IsComboOrListedMoveWithState(const Actor* actor, int32_t state) {
  if (!IsComboOrListedMoveId(IdOf(actor))) return 0;
  return Answer(StateOf(actor) == state);
}
// The first knock-down id passes in any sub-state, the last one only outside the held sub-state,
// and the ids between them give 0.
int32_t IsKnockDownNotHeld(const Actor* actor) {
  const int32_t id = IdOf(actor);
  if (id == kActionKnockDownFirst) return 1;
  return Answer(id == kActionKnockDownLast && StateOf(actor) != kActionKnockDownHeldSubState);
}
int32_t IsActionInGuardBlock(const Actor* actor) { return Answer(IsGuardBlock(IdOf(actor), StateOf(actor))); }

// Here the held sub-state is required, for any knock-down id from first to last. The first id in
// that sub-state thus gets 1 both here and from IsKnockDownNotHeld.
int32_t IsRepeatOrCountedKnockDown(const Actor* actor) {
  const int32_t id = IdOf(actor);
  if (id == kActionRepeat) return 1;
  return Answer(In(id, kActionKnockDownFirst, kActionKnockDownLast) &&
                StateOf(actor) == kActionKnockDownHeldSubState);
}
// A matching sub-state is enough, whatever the action id. The group is used directly as a table
// index, so it must be one the table has.
int32_t IsInGuardGroupOrSubState(const Actor* actor, GuardGroup group) {
  const ActionGuardGroup& g = kActionGuardGroups[int32_t(group)];
  if (StateOf(actor) == g.subState) return 1;
  return Answer(In(IdOf(actor), g.first, g.last));
}
// The same either-or test over the whole guard range instead of a single group.
int32_t IsInGuardBlockOrSubState(const Actor* actor) {
  if (In(StateOf(actor), kActionGuardSubStateFirst, kActionGuardSubStateLast)) return 1;
  return Answer(In(IdOf(actor), kActionGuardFirst, kActionGuardLast));
}

int32_t GetActorWordA(const Actor* actor) { return actor->controlRecord[kWordA]; }
int32_t GetActorWordB(const Actor* actor) { return actor->controlRecord[kWordB]; }
int32_t HasActorWordBOrA(const Actor* actor) {
  if (GetActorWordB(actor) != 0) return 1;
  return Answer(GetActorWordA(actor) != 0);
}
// Gives the same result as HasActorWordBOrA; only the order of the two reads differs.
int32_t HasActorWordAOrB(const Actor* actor) {
  if (GetActorWordA(actor) != 0) return 1;
  return Answer(GetActorWordB(actor) != 0);
}
// Returns the frame block's `wordC` itself, not 1 or 0, and has nothing to do with the control
// record word that GetActorWordA reads.
int32_t TestActorWordA(const Actor* actor) { return actor->frameBlock.wordC; }
int32_t TestActorWordC(const Actor* actor) { return Answer(actor->frameBlock.wordC != 0); }
int32_t IsActorWordCOne(const Actor* actor) { return Answer(actor->frameBlock.wordC == 1); }
int32_t IsActorWordCTwo(const Actor* actor) { return Answer(actor->frameBlock.wordC == 2); }
int32_t TestActorWordB(const Actor* actor) { return actor->frameBlock.wordD; }
int32_t TestActorWordD(const Actor* actor) { return Answer(actor->frameBlock.wordD != 0); }
// A mark of exactly 1 decides alone; otherwise the id must equal one of the six, so 2305 passes
// and 2306 does not.
int32_t IsActionMarkedOrInSpecialSet(const Actor* actor) {
  if (actor->pairBlock.markHalf == 1) return 1;
  const int32_t id = IdOf(actor);
  return Answer(id == 2305 || id == 2405 || id == 2502 || id == 2602 || id == 2505 || id == 2605);
}
// A zero word B answers 0 before the linked record is fetched. After that, a match with either of
// the record's two kinds is enough.
int32_t HasLinkedKind(const Actor* actor, uint8_t kind) {
  if (GetActorWordB(actor) == 0) return 0;
  // The component is expected whenever `wordB` is set; an actor without one
  // answers 0 instead of reading through null.
  const TasklMoG* lmog = LinkedRecord(actor);
  if (lmog == nullptr) return 0;
  return Answer(lmog->kindFirst == kind || lmog->kindSecond == kind);
}
