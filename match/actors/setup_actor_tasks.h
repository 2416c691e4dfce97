// The actor set-up that runs after an actor's tasks were built and linked
// (a virtual operation of the actor's task-list head): the counters and
// task links, the role code from the root slot in game modes 1 and 6, the
// motion state, the 'CMIF' task found or made on the actor's heap (for an
// actor the computer controls), the 'REFL' body registered with the
// collision pass (inactive), the 'CATA' task reset and registered with the
// attack test, the 'SUBM' root's frame handler on, the 'gPAD' task
// restarted, the third and fourth lists on (off in game mode 5), the boot
// registry index, the model's stage hook (or the game data's second
// resource object), the callback on the linked actor's 'CATA' task, and the
// first three state words cleared.
#pragma once

class TaskBase;

// `head` is the actor's task-list head (its 'CHAR' root); null does nothing.
void SetupActorTasks(TaskBase* head);
