// The actor's records that the motion-request filters test
// (gMotionDecisionPorts, installed by the boot): the auxiliary record is the
// actor's controller, its controller object or else its 'CMIF' task, whose
// word is the controller's mode word; the control record is the actor's
// 'CPRO' task, whose kind is its parameters' kind byte and whose state is
// its style code.
#pragma once

#include <cstdint>

class Actor;

// Non-zero when the actor has a controller and its mode word is non-zero.
int32_t ActorAuxWordSet(const Actor* actor);
// The 'CPRO' task's kind byte and style code; -1 without the task.
int32_t ActorControlKind(const Actor* actor);
int32_t ActorControlState(const Actor* actor);
