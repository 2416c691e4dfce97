// The director's swap: the old actor hidden, the slots exchanged, the motion
// handed over, the new actor lit and shown.
#include "engine/core/task_list.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/actors/actor.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/state/state_data.h"
#include "match/state/state_director.h"
#include "match/task_tags.h"

// An entry gives three parameters and a destination: 0 to 3 are light directions, 4 to 7 the
// colours of those lights, 8 and 9 the extra colours. Light n thus pairs destinations n and n + 4;
// the colour levels of light 2 are zero.
const LightRigEntry kLightRig[kLightRigEntries] = {
    {LightRigEntry::kRotation, state_data::kLight0ParamA, state_data::kLight0ParamB, 0.0f, 0},
    {LightRigEntry::kColour, state_data::kLight0Level, state_data::kLight0Level, state_data::kLight0Level, 4},
    {LightRigEntry::kRotation, 0.0f, 0.0f, state_data::kLight1ParamC, 1},
    {LightRigEntry::kColour, state_data::kLight1Level, state_data::kLight1Level, state_data::kLight1Level, 5},
    {LightRigEntry::kRotation, 0.0f, 0.0f, state_data::kLight2ParamC, 2},
    {LightRigEntry::kColour, 0.0f, 0.0f, 0.0f, 6},
    {LightRigEntry::kRotation, 0.0f, state_data::kLight3ParamB, state_data::kLight3ParamC, 3},
    {LightRigEntry::kColour, state_data::kLight3Level, state_data::kLight3Level, state_data::kLight3Level, 7},
    {LightRigEntry::kColour, state_data::kExtraColourLevelFirst, state_data::kExtraColourLevelFirst,
     state_data::kExtraColourLevelFirst, 8},
    {LightRigEntry::kColour, state_data::kExtraColourLevelSecond, state_data::kExtraColourLevelSecond,
     state_data::kExtraColourLevelSecond, 9},
};

namespace {

// Maps the table's flat numbering to the actor's arrays: 6 gives LightColour[2], 9 gives
// ExtraColour[1]. d must be 0 to 9, as the table keeps it.
Vector4& Destination(Actor* actor, int32_t d) {
  if (d < 4) return actor->LightDirection[d];
  if (d < 8) return actor->LightColour[d - 4];
  return actor->ExtraColour[d - 8];
}

}  // namespace

// The three scaled parameters become x, y and z of a quaternion whose w stays 1; all zero gives no
// turn, and the rig axis comes back unchanged.
Vector4 LightRigDirection(float p1, float p2, float p3) {
  const Vector4 q{p1 * state_data::kRigRotationScale, p2 * state_data::kRigRotationScale,
                  p3 * state_data::kRigRotationScale, 1.0f};
  Matrix4 m;
  MatrixFromQuaternion(&m, q);
  const Vector4 axis{state_data::kRigAxisLength, 0.0f, 0.0f, 1.0f};
  Vector4 out{};
  TransformVectorByTransposeInto(&out, m, axis);
  return out;
}

void ApplyLightRig(Actor* actor) {
  if (!actor) return;
  for (const LightRigEntry& e : kLightRig) {
    Vector4& out = Destination(actor, e.destination);
    if (e.kind == LightRigEntry::kColour) {
      out = Vector4{e.p1 * state_data::kRigScale, e.p2 * state_data::kRigScale, e.p3 * state_data::kRigScale,
                    1.0f};
      continue;
    }
    out = LightRigDirection(e.p1, e.p2, e.p3);
  }
}

void SwapDirectorSlots(StateDirector* d) {
  if (!d) return;
  Actor* old = GetStateEntryBySlot(d);
  if (old) SetDirectorActorShown(old, 0);
  // Flips between 0 and 1: 0 - 1 masked with 1 is 1, and 1 - 1 is 0. Both slots flip together, so
  // their relation to each other is kept.
  d->BuildSlot = (d->BuildSlot - 1) & 1;
  d->CurrentSlot = (d->CurrentSlot - 1) & 1;
  PresentedMotionState* block = GetPresentedMotionState();
  if (d->ForceInitialMotion == 0 && old) {
    MirrorStateParticipantMotion(block);
  } else {
    // Without an old actor there is no motion to carry on, and a forced start is used up by one
    // swap.
    MotionStateReset(block);
    d->ForceInitialMotion = 0;
  }
  Actor* shown = GetStateEntryBySlot(d);
  if (!shown) return;
  ApplyLightRig(shown);
  // Copied after ApplyLightRig, which writes the directions; both are done before the actor is
  // shown.
  for (int32_t k = 0; k < 4; ++k) shown->ReferenceDirection[k] = shown->LightDirection[k];
  SetDirectorActorShown(shown, 1);
}
