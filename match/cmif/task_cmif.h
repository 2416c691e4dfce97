// The 'CMIF' task: one per actor the computer may control, in the actor's
// second task list. It owns the actor's brain; once per frame the CMIF pass
// steps it (CmifProcessActor), on the manager's worker thread, or on the game
// thread through its own frame handler (group 27) when the game root's
// online-session word asks for it.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class Actor;
class TaskCMIF;
struct CmifBrain;

inline constexpr HandlerGroup kCmifInlineGroup = 27;
inline constexpr HandlerGroup kCmifTaskJobGroup = 50;

// The task's frame handler: CmifInlineRun. Its enabled word is the task's
// activity word: it follows the actor's `cmifControl` (the character's
// `active()` word); the constructor leaves it disabled.
class CmifInlinePart : public FrameHandler {
 public:
  CmifInlinePart() : FrameHandler(kCmifInlineGroup, 1) {}
  void Run() final;
};
// The task's job handler (group 50): the per-task job has no work of its
// own. Its enabled word is the task's directing word, which the slot
// manager's directing setters write.
class CmifJobPart : public JobHandler {
 public:
  CmifJobPart() : JobHandler(kCmifTaskJobGroup, 1) {}
};

class TaskCMIF : public TaskBase, public CmifInlinePart, public CmifJobPart {
 public:
  // ConstructTaskCMIF (the third argument is ignored).
  TaskCMIF(Actor* actor, uint32_t ignored, uint32_t decisionFlag, uint32_t heapIndex);
  // DestroyTaskCMIF: waits for the pass, then the brain and its parts go.
  ~TaskCMIF() override;
  // ResetTaskCMIF.
  void Reset() override;

  FrameHandler& inlineHandler() { return *static_cast<CmifInlinePart*>(this); }
  JobHandler& jobHandler() { return *static_cast<CmifJobPart*>(this); }

  uint32_t decisionEnabled = 0;
  uint32_t actorWordCopy = 0;
  uint32_t heapIndex = 0;
  Actor* actor = nullptr;
  CmifBrain* brain = nullptr;
  uint32_t holdWord = 0;
  uint32_t holdWordCopy = 0;
  // The controller's mode word: what the actor passes to its controller
  // (PassToActorController) and reads back (ActorControllerMode).
  uint32_t modeWord = 0;
  // The brain's issued moves the log has named (NameCmifMoves): each issue
  // is named once, a move issued again as well.
  uint32_t namedIssues = 0;
};

// ConstructTaskCMIF on the given memory; null for null memory.
TaskCMIF* ConstructTaskCMIF(void* memory, Actor* actor, uint32_t ignored, uint32_t decisionFlag,
                            uint32_t heapIndex);
// Deleting destructor (through any base): bit 0 of flags frees the block.
TaskCMIF* DeleteTaskCMIF(TaskCMIF* task, uint32_t flags);
// The payload of the actor's 'CMIF' task in its second task list, or null.
TaskCMIF* FindActorCmifTask(Actor* actor);
// The inline path: with the online-session word set, CmifProcessActor.
void CmifInlineRun(TaskCMIF* task);
void ResetTaskCMIF(TaskCMIF* task);
void UnbindTaskBrain(TaskCMIF* task);
// The actor's profile level (the set-up's CMIF setting byte); an actor
// without a 'CMIF' task or brain is left as it is.
void SetActorCmifLevel(Actor* actor, uint32_t level);
// A new round: the fighter's running script and the pad command it holds
// are dropped (after the pass under way), so that it decides afresh from
// where the round places it. Nothing for an actor without a brain.
void RestartActorCmifDecisions(Actor* actor);
// The level of a computer fighter of `characterCode` in a ladder bout by its
// record's place on the current ladder; 0 in other matches (kCmifLevels,
// match/cmif/cmif_data.h).
uint32_t CmifLadderLevel(uint32_t characterCode);
// The computer-control side of the slot manager's activity setter
// (`AssignActorToSlot`, SetSlotActorActive): the actor's `cmifControl` (its
// `active()` word) and the enabled word of its 'CMIF' task's frame handler.
void SetActorCmifControl(Actor* actor, uint32_t value);
// The situation of the task's brain (the brain must exist).
struct CmifSituation* GetCmifSituationOfTask(TaskCMIF* task);
