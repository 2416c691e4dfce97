// The filters through which command paths post an actor's motion request:
// they may replace the variant bytes by the actor's state and by whether the
// packed record set holds the changed request, then post it (or answer the
// variant). Game thread; no state of their own.
#pragma once

#include <cstdint>

class Actor;

// The actor's records the filters test: the auxiliary record's word and the
// control record's kind and state. Installed by the records' owners; null
// until then (no record: the tests fail).
struct MotionDecisionPorts {
  // Non-zero when the actor has an auxiliary record and its word is non-zero.
  int32_t (*auxWordSet)(const Actor* actor) = nullptr;
  // The control record's kind and state; -1 without a control record.
  int32_t (*controlKind)(const Actor* actor) = nullptr;
  int32_t (*controlState)(const Actor* actor) = nullptr;
};
extern MotionDecisionPorts gMotionDecisionPorts;

// 1 when the actor's control record exists and its state is non-zero and
// equal to the value.
int32_t ActorActionStat(const Actor* actor, int32_t value);
// Override (2081 / 0 / 0 / the default weight), variant 100, variant 10, post.
void ActorMotionDecision(Actor* actor, int32_t actionId, int32_t variantA, int32_t variantB, float weight);
// Variant 10, post.
void PostMotionWithKindCheck(Actor* actor, int32_t actionId, int32_t variantA, int32_t variantB,
                             float weight);
// Variant 10 only: the variant B to use.
int32_t ActorPackedRecordCheck(const Actor* actor, int32_t actionId, int32_t variantA, int32_t variantB);
