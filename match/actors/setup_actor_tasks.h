// The actor set-up that runs after an actor's tasks were built and linked
// (a virtual operation of the actor's task-list head). This least form does
// its computer-control steps: on the actor's heap it finds the actor's
// 'CMIF' task or makes one from the actor's root slot (its slot word and
// slot byte), then hands the slot's 'CMIF' setting to the task as the
// profile level. The counters, task links, role code, motion reset and the
// 'REFL', 'CATA', 'SUBM' and 'gPAD' preparations belong to the actor class,
// which is not built yet.
#pragma once

class TaskBase;

// `head` is the actor's task-list head (its 'CHAR' root); null does nothing.
void SetupActorTasks(TaskBase* head);
