// The 'COPE' task's input handlers: once a frame the task offers itself and
// its actor to the eight handlers of `gCopeHandlerTable` in order and stops
// at the first that answers non-zero. Each handler serves one group of the
// actor's current action ids and turns a pad press into the next move
// (through `ActorMotionDecision`) or hands the actor to its navigation. Two
// row tables pair pad tests with moves of the actor's action-id table: the
// follow-up rows (idle group and hit reactions) and the combo rows (action
// 2020, whose move also starts the actor's 'CCBO' window).
#pragma once

#include <cstdint>

class Actor;
class TaskCOPE;
class TaskgPAD;

inline constexpr uint32_t kCopeHandlerCount = 8;
using CopeHandler = int32_t (*)(TaskCOPE* cope, Actor* actor);
// The handler order is game data; by default the handlers in the order of
// their action groups, the flag-pair hand-over second after the scripted
// band (its condition is the only one that does not depend on the action).
extern CopeHandler gCopeHandlerTable[kCopeHandlerCount];

// One row of the follow-up and combo tables: a pad test on the actor's 'gPAD'
// task, the index into the actor's action-id table and the two request bytes
// matched against the TableA entry and handed to the motion decision. A row
// without a test never fires.
using CopePadTest = int32_t (*)(TaskgPAD* pad);
struct CopeMoveRow {
  CopePadTest test = nullptr;
  uint32_t actionIndex = 0;
  uint32_t requestWordA = 0;
  uint32_t requestWordB = 0;
};
inline constexpr uint32_t kFollowUpRowCount = 24;
inline constexpr uint32_t kComboRowCount = 12;
// The rows come with the game data; until it installs them every row is
// empty.
extern CopeMoveRow gFollowUpTable[kFollowUpRowCount];
extern CopeMoveRow gComboTable[kComboRowCount];

// `RunCopeHandlers`: calls the non-empty entries in order with (cope,
// its actor) and stops at the first that answers non-zero.
void RunCopeHandlers(TaskCOPE* cope);

// Sets the active flag of the 'COPE' task of every actor in the actor table
// (the start of the introduction switches them all off with 0).
void SetCopeTasksActive(uint32_t active);

// 1 when either of the actor's two request words is non-zero.
int32_t TestActorFlagPair(const Actor* actor);
// `ManageYNavTask` on the task's actor.
void RunYNavForTaskActor(TaskCOPE* cope);

// The eight handlers: 1 = handled, 0 = not (then nothing changed).
int32_t CopeInputScripted(TaskCOPE* cope, Actor* actor);     // 20500..21499
int32_t CopeInputFlagPair(TaskCOPE* cope, Actor* actor);     // a request word set
int32_t CopeInputKnockDown(TaskCOPE* cope, Actor* actor);    // 2050, 2051, 2089
int32_t CopeInputRepeat(TaskCOPE* cope, Actor* actor);       // the repeat step
int32_t CopeInputHitReaction(TaskCOPE* cope, Actor* actor);  // 2100..2139, 2160
int32_t CopeInputThrow(TaskCOPE* cope, Actor* actor);        // 2000..2005
int32_t CopeInputIdle(TaskCOPE* cope, Actor* actor);         // 2010..2014
int32_t CopeInputCombo(TaskCOPE* cope, Actor* actor);        // the combo step
// The follow-up rows once the follow-up frame is reached, then the
// navigation exit once the navigation frame is reached and the stick is
// pushed.
int32_t ScanFollowUpTable(TaskCOPE* cope, Actor* actor);
