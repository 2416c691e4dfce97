// An actor's tasks found by tag, and the table of 16-bit entries that the
// actor's 'CPRO' task keeps (`ActorActionTableEntry`, `ActorWordAStep`):
// per-actor values that fighter-command, stage and effect code read and
// write by index.
#pragma once

#include <cstdint>

class Actor;
class TaskBase;
class TaskCPRO;
class TaskSYNC;

// Payload of the member tagged 'SYNC' of the given member's list, or null.
TaskSYNC* GetTaskSYNC(TaskBase* member);
// Payload of the 'CPRO' member of the actor's `auxTaskList`, or null.
TaskCPRO* GetTaskCPRO(const Actor* actor);
// The actor's 'CPRO' task: the cached one (taskLinks), else the search.
TaskCPRO* ActorCproTask(const Actor* actor);

// `GetCproSlot`: entry i, zero-extended; 0 without a 'CPRO' task or for an
// index outside the table.
int32_t GetCproHalfword(const Actor* actor, int32_t i);
// `SetCproSlot`: stores the low 16 bits of v into entry i and answers 1; 0
// (nothing stored) without a 'CPRO' task or for an index outside the table.
int32_t SetCproHalfword(Actor* actor, int32_t i, int32_t v);
