// The operations of the small per-actor tasks ('ExAC', 'KidB', 'SATK',
// 'ESub', 'RopA'), each taking the task and working on its actor: the
// actor's frame step (the limb solver, the motion object, the control
// request, the per-action counters, the judges' points, the 'CHPA' arming,
// the hit reaction report, the action statistics and the ring camera), the
// random choice of an action variant, the action record load and the
// action-class flags. Which class carries which operation is this
// project's choice: 'ExAC' the frame step, 'KidB' the reaction step, 'SATK'
// the record load, 'ESub' the flags step; 'RopA' does nothing.
#pragma once

#include <cstdint>

class Actor;
class TaskBase;

void ActorFrameStep(Actor* actor);
// The actor's hit reaction class (0, 10, 20, 30) reported to the facade
// against its opponent; none outside the hit reactions.
void ReportHitReaction(Actor* actor);
// `UpdateActorActionFlags` on the actor.
void ActorTaskFlagsStep(Actor* actor);
// PickReactionVariant when the actor's third key word is 0 or 10.
void ActorTaskReactionStep(Actor* actor);
// The actor's 116-byte action record for its action key; a key the table
// lacks gives a zero record with the 16-bit id and the state byte.
void LoadActorActionRecord(Actor* actor);

// The variant choice: one of the offered variants 60..66 at random (after
// the 50..56 variants had their chance), the guard block keeping only the
// guard variants of the actor's side.
void PickReactionVariant(Actor* actor);
int32_t PickScriptVariant(Actor* actor, int32_t noRun);
void FilterGuardVariants(const Actor* actor, int32_t* codes, int32_t* count);
