// The script events of the actor script task that switch what an actor
// plays (a paired action on the actor and its partner, a group start on a
// synchronised group, the group's release, the 'lMoG' blend and snap, an
// action posted while the root is re-based), and the events that turn an
// actor or move it by an offset given in the script.
//
// The actor script task's fields: `character` is the actor that owns the
// task list, the motion actor is the 'MCTL' task's owner (an actor, or a
// stage figure). Operand bytes beyond the record read as 0; 16-bit values
// are stored low byte first. Every event answers 1, except
// EventGroupActionStart, which answers 0 (the motion step re-evaluates).
// A task without its 'MCTL' task, an actor without its partner or its
// 'lMoG' task skips the steps that need them.
#pragma once

#include <cstdint>

#include "match/events/task_s4at.h"

class Actor;

// The motion actor's action = w(1), its motion time zero; the partner takes
// the actor's action; the 'SATK' tasks and the `taskListD` anchors visit;
// both 'MCTL' tasks get the cached entry of their owner's action.
int32_t EventPairedActionStart(TaskS4AT* task, EventRecord record);
// The same with the full words: actor (w(1), rec[3], rec[4]), partner
// (w(1), rec[3], rec[5]); the partner's times from ScaleTimeForRefreshRate.
int32_t EventPairedActionStartFull(TaskS4AT* task, EventRecord record);
// The motion actor's action (w(1), rec[3]) and time zero; then each member
// of the actor's synchronised group (at most four) whose own actor has a
// third action word takes the action, each visits its 'SATK' task, and each
// restarts its time, visits its anchor and posts its motion-control
// request. Answers 0.
int32_t EventGroupActionStart(TaskS4AT* task, EventRecord record);
// ProcessIndexedEntry(the motion actor's control record, rec[1], 0); for
// entry 16 also the group's members' release words, the group left, the
// partner's release word and the partner link cleared.
int32_t EventReleaseSyncGroup(TaskS4AT* task, EventRecord record);
// The 'lMoG' blend over rec[1] data frames (weight and rate zero for 0).
int32_t EventSetLmogBlendFrames(TaskS4AT* task, EventRecord record);
// The skeleton takes the 'lMoG' pose's joint translations, the root is
// re-based and the motion's turn applied.
int32_t EventSnapToLmogPose(TaskS4AT* task, EventRecord record);
// The action (w(1), rec[3]) or, while the actor's condition words B and C
// are both 3, (w(4), rec[6]); 2050 in sub-state 0 is stored directly.
int32_t EventActionWithAlternate(TaskS4AT* task, EventRecord record);
// The root re-based on the 'lMoG' motion, the action posted, the motion's
// turn applied; after the turn-reset action (kActionTurnReset) the turn
// kTurnAfterTurnReset.
int32_t SwitchActionSnapRoot(TaskS4AT* task, Actor* actor, int32_t action);

// The turn s(1) applied through the turn update, the 'MoHo' heading kept in
// step (three paths: an actor turning in 2800..2899, a task with a second
// actor, else by the 'SARA' task and the mirror).
int32_t EventSetTurn(TaskS4AT* task, EventRecord record);
// The motion actor moved by (s(1), s(3), s(5)) position steps in its facing
// (landing on its floor when the move would take it below or just above),
// the 'MoHo' and 'S3MW' point records re-based, then turned by s(7).
int32_t EventMoveByOffset(TaskS4AT* task, EventRecord record);
