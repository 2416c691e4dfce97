// The actor task builders: which tasks an actor has, in which of its lists,
// with which order number and in which start state.
//
// MatchBuilder(actor) rebuilds the tasks of an actor that exists (the scene
// start runs it for each of the nine ActorTable entries); it keeps the
// actor's 'SUBM' root across the rebuild. MatchBuilderAlt(manager, slot,
// entry, descriptor) makes a new actor for a slot of the actor slot manager,
// builds the same task set with a new 'SUBM' root, and publishes the actor
// in the slot; it holds the graphics device for most of the build. Both take
// the actor's set-up entry from ActorSetupTable, allocate on the entry's
// heap and leave the calling thread's heap as they found it.
//
// The task table, rows in order of construction ("first n": the actor's
// `taskRoot` with order number n; "second n": its `auxTaskList` with n;
// "attach": appended to the list named):
//    1 'LIGX' first 3 (bit 0 of its change flags set)   18 '3MFA' first 13
//    2 'DRTR' first 2 *                                  19 'MoHo' first 14 (placeModelRoot 0)
//    3 'SYNC' first 4 *                                  20 'MoUp' first 18
//    4 'CATA' (shape set) first 5 *                      21 'S4AT' first 22 (Alt: task variant 1, 5)
//    5 'REFL' first 25 * (i)                             22 'SARA' first 23 (i)
//    6 'CYLN' first 27 *                                 23 'lMoG' first 15
//    7 'CPRO' second 1 * (task variant 1, 2, 3, 5)       24 'LOOK' first 16 * (i)
//    8 'COPE' second 3 *                                 25 'IKTE' first 20 *
//    9 'CHP ' second 4 *                                 26 'CNSP' first 21 *
//   10 'JdgP' second 10 *                                27 'CFLk' first 19 *
//   11 'CCBO' second 12 *                                28 'CeFL' attach taskListC *
//   12 'ExAC' attach taskListC *                         29 'PDST' first 24
//   13 'ESub' attach taskListD *                         30 'CCAL' first 24
//   14 'RopA' attach taskListD *                         31 'SUBM' attach taskRoot
//   15 'CMMD' first 9                                    32 'GLMS' attach taskRoot
//   16 'MCTL' first 10                                   33 'CHPA' attach taskRoot
//   17 'CMOP' first 12                                   34 extra task * (task variant 1, 2, 4)
// (* not for a reduced actor, one of role kReducedRole; (i) inactive when
// GameModeWord is kInactiveStartMode.)
//
// A task whose allocation fails is left out: nothing is constructed or
// placed, and a later row that takes it ('CMMD' to 'MCTL', 'S4AT' to
// 'lMoG', 'lMoG' to 'IKTE' and 'CFLk', 'IKTE' to 'CFLk') gets null.
#pragma once

#include <cstdint>

#include "match/actors/figure_resource.h"

class Actor;
class ActorScriptTask;
class TaskBase;
class TaskSUBM;
struct ActorSlotManager;
struct ParamRecord;

// The rows of the task table, one task each, in build order (the row a
// task's block is allocated under).
enum BuilderRow : int32_t {
  kBuildRowLigx = 1,
  kBuildRowDrtr,
  kBuildRowSync,
  kBuildRowShapeSet,
  kBuildRowRefl,
  kBuildRowCyln,
  kBuildRowCpro,
  kBuildRowCope,
  kBuildRowChp,
  kBuildRowJdgp,
  kBuildRowCcbo,
  kBuildRowExac,
  kBuildRowEsub,
  kBuildRowRopa,
  kBuildRowCmmd,
  kBuildRowMctl,
  kBuildRowCmop,
  kBuildRowThreeMfa,
  kBuildRowMoho,
  kBuildRowMoup,
  kBuildRowS4at,
  kBuildRowSara,
  kBuildRowLmog,
  kBuildRowLook,
  kBuildRowIkte,
  kBuildRowCnsp,
  kBuildRowCflk,
  kBuildRowCefl,
  kBuildRowPdst,
  kBuildRowCcal,
  kBuildRowSubm,
  kBuildRowGlms,
  kBuildRowChpa,
  kBuildRowExtraRootTask,
};
// Number of rows of the task table.
inline constexpr int32_t kBuilderRows = kBuildRowExtraRootTask;
// The row number the actor of MatchBuilderAlt is allocated under.
inline constexpr int32_t kBuilderActorRow = 0;

// 1 after a build; 0 and no effect for a null actor.
int32_t MatchBuilder(Actor* actor);
// Builds a new actor for `slot`. A failed actor allocation ends the build:
// the slot then receives no actor.
void MatchBuilderAlt(ActorSlotManager* manager, uint32_t slot, ParamRecord* setupEntry,
                     FigureResource* descriptor);
// Row 7: the 'CPRO' task, on `auxTaskList` with order number 1, for task
// variants 1, 2, 3 and 5.
void BuildTaskCPRO(Actor* actor, const ParamRecord* setupEntry);
// Row 34: the extra-task hook. Its factory has no task kind in this game, so
// it attaches nothing.
void AddExtraRootTask(Actor* actor, const ParamRecord* setupEntry);
// MatchBuilder for each of the nine ActorTable entries in table order
// (null entries included: they do nothing). The context is not read.
void BuildAllActorTasks(void* context);
// For kinds 1 and 5: the actor's 'S4AT' task (the match class), allocated,
// constructed on the actor's `taskRoot` and added to it with order number
// 22; null for other kinds and when the allocation fails (nothing is added
// then). Without an actor the task is made on no list and handed back
// unplaced.
ActorScriptTask* CreateS4atTask(Actor* actor, int32_t kind);

// The builders take the block of every row's task (and the actor) from an
// allocator: NewObjectBlock unless another is installed. Tests install one to
// follow the failure of a single row. `row` is the row number of the task
// table (kBuilderActorRow for the actor). Null restores NewObjectBlock.
using ActorBuildAllocator = void* (*)(uint32_t bytes, int32_t row);
void SetActorBuildAllocator(ActorBuildAllocator allocator);
