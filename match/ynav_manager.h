// The management of an actor's 'YNav' task. The task lives in the list the
// actor's 'COPE' task holds (its main list), never twice: ManageYNavTask
// makes sure it exists (restarting the one there, or making one), after a
// pending action request and the count of the 2800..2850 events;
// RebuildYNav replaces the whole list by a fresh 'YNav' task. Beside them
// the navigation code's entry to the engagement: ActorByteCheckA.
#pragma once

#include <cstdint>

class Actor;
class TaskBase;

// The list head inside the payload of the actor's 'COPE' task; null for a
// null actor, no 'COPE' task, a null payload or a released 'COPE' task (the
// match it made tasks for has ended: a 'YNav' task made now would be left
// in the list when the match's heap is rebuilt).
TaskBase* GetCopeContainer(Actor* actor);
void ManageYNavTask(Actor* actor);
// Nothing for an actor without a 'COPE' list.
void RebuildYNav(Actor* actor);
// The engagement start of a fighter that is down: when it is free (not
// engaged, no bout result, its condition words not at the finishing level 3,
// not already held in action 2051 nor past the first state of action 2050)
// it gets a 'DWMG' task against its opponent in its second task list, one at
// most. 0 when it was free (a task made or already there), 1 when not; a
// null actor is not free.
int32_t ActorByteCheckA(Actor* actor);
