/*
 * Adjusts an actor's motion request before it is posted: a pending override replaces it whole,
 * then variant A and variant B may each be swapped for a special one. A swap needs the packed
 * record set to hold the resulting request; otherwise the given value stands. The actor's records
 * are read through gMotionDecisionPorts, where a null port counts as no record or a zero state.
 */
#include "match/arena/bout/motion_decision.h"

#include "match/actors/actor.h"
#include "match/arena/arena_data.h"
#include "match/data/packed_record_set.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/action_request.h"

MotionDecisionPorts gMotionDecisionPorts;

namespace {

constexpr int32_t kOverrideAction = 2081;
constexpr int32_t kAuxVariant = 100;
constexpr int32_t kKindVariant = 10;
constexpr int32_t kKindVariantControlKind = 4;
constexpr int32_t kNoAuxVariantState = 14;

bool HasRecord(int32_t actionId, int32_t variantA, int32_t variantB) {
  return TestPackedRecord(CurrentPackedRecordSet(), uint32_t(actionId), uint32_t(variantA),
                          uint32_t(variantB)) != 0;
}

int32_t ChooseKindVariant(const Actor* actor, int32_t actionId, int32_t variantA, int32_t variantB) {
  int32_t kind = gMotionDecisionPorts.controlKind != nullptr ? gMotionDecisionPorts.controlKind(actor) : -1;
  if (kind == kKindVariantControlKind && HasRecord(actionId, variantA, kKindVariant)) return kKindVariant;
  return variantB;
}

}  // namespace

int32_t ActorActionStat(const Actor* actor, int32_t value) {
  // A negative kind means no control record. State 0 matches nothing, so asking for value 0 also
  // answers 0.
  if (gMotionDecisionPorts.controlKind == nullptr || gMotionDecisionPorts.controlKind(actor) < 0) return 0;
  int32_t state = gMotionDecisionPorts.controlState != nullptr ? gMotionDecisionPorts.controlState(actor) : 0;
  return state != 0 && state == value ? 1 : 0;
}

void ActorMotionDecision(Actor* actor, int32_t actionId, int32_t variantA, int32_t variantB, float weight) {
  if (actor == nullptr) return;
  if (actor->overrideWord != 0) {
    // The override is used up by one request, and the request it puts in place still passes
    // through the variant tests below.
    actor->overrideWord = 0;
    actionId = kOverrideAction;
    variantA = 0;
    variantB = 0;
    weight = kPlacementResetFloat;
  }
  if (IsActionIdValueInRange(actionId, kActionAttackBlocksFirst, kActionAttackBlocksLast) &&
      ActorActionStat(actor, kNoAuxVariantState) == 0 && gMotionDecisionPorts.auxWordSet != nullptr &&
      gMotionDecisionPorts.auxWordSet(actor) != 0 && HasRecord(actionId, kAuxVariant, variantB))
    variantA = kAuxVariant;
  // Variant A must be settled first, since the record test for variant 10 uses it: with A raised
  // to 100, the set is asked for (actionId, 100, 10).
  variantB = ChooseKindVariant(actor, actionId, variantA, variantB);
  PostMotionRequest(actor, uint32_t(actionId), variantA, variantB, weight);
}

void PostMotionWithKindCheck(Actor* actor, int32_t actionId, int32_t variantA, int32_t variantB,
                             float weight) {
  if (actor == nullptr) return;
  variantB = ChooseKindVariant(actor, actionId, variantA, variantB);
  PostMotionRequest(actor, uint32_t(actionId), variantA, variantB, weight);
}

int32_t ActorPackedRecordCheck(const Actor* actor, int32_t actionId, int32_t variantA, int32_t variantB) {
  return ChooseKindVariant(actor, actionId, variantA, variantB);
}
