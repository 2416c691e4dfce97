// The motion state of an actor put into its starting values: after the
// actor's tasks are linked (InitActorMotionState) and when the actor is set
// up for a match (ResetActorMotionState, the reset operation of its task
// root, `CharacterTaskRoot::Prepare`), the anchor of its motion task list, and
// the small list operations around them.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class Actor;
class Character;

// The handlers' enabled words 0, control word 0 0, `activeByte` 1, the
// scales 1, the small floats and words 0, the five slots -1, list anchors in
// `auxTaskList` and `taskListE` when they have none, `motionTaskList` none
// (the old anchor is not deleted here), `flagByteA` 0, `flagByteB` 1, the
// tail block and `drawOrderWord` 0. The action and the motion time are not
// touched.
void InitActorMotionState(Actor* actor);
// For the character whose task root is `listHead`: the control record and
// the scratch blocks cleared (byte kActorKeepByte of the second kept), the
// action, previous id, mirror flag, request word, motion mode and motion
// time 0, the pose floats and the eight pose vectors to their rest values,
// a fresh motion task list, then the reset operation of every member of the
// main list and of every member (anchor included) of the four other lists.
void ResetActorMotionState(TaskBase* listHead);
// Deletes the old anchor of `motionTaskList` (and the tasks it owns) and
// makes a fresh one (none when the allocation fails).
void CreateMotionListTask(Character* character);
// The payload of the 'MYRT' task of the actor's motion task list, or null.
void* GetTaskMYRT(Character* character);
// The visit operation of a list head: the active members' work, while the
// head itself is active.
void VisitIfActive(TaskBase* listHead);
// The actor's deleting destructor reached through its job handler and its
// task root: each steps back to the whole actor.
JobHandler* DeleteActorFromJobHandler(JobHandler* jobHandler, uint32_t flags);
TaskBase* DeleteActorFromListHead(TaskBase* listHead, uint32_t flags);
