// The management of an actor's 'YNav' task. The task lives in the list the
// actor's 'COPE' task holds (its main list), never twice: ManageYNavTask
// makes sure it exists (restarting the one there, or making one), after a
// pending action request and the count of the 2800..2850 events;
// RebuildYNav replaces the whole list by a fresh 'YNav' task. Beside them
// an actor byte test of the navigation code (least form: it makes sure of
// nothing and answers 0).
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
int32_t ActorByteCheckA(Actor* actor);
