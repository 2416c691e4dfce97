/*
 * Opens a timing window over an actor's action and turns pad input inside it into a follow-up
 * action. A request records the action and its frames; each update then first drops a request that
 * is over, next tries the command rows, and last checks for the window's end. Starting a follow-up
 * rewrites the window with the new action's frames, so follow-ups can chain without a new request.
 * State, recorded action and frames must therefore change together.
 */
#include "match/tasks/task_ccbo.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/foundation/table_a.h"
#include "engine/math/saturating_truncate.h"
#include "match/actors/actor.h"
#include "match/arena/bout/motion_decision.h"
#include "match/condition/task_chp.h"
#include "match/fighter/action_predicates.h"
#include "match/motion/actor_lookups.h"
#include "match/pad/pad_commands.h"
#include "match/pad/task_gpad.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "match/ynav_manager.h"

namespace {

// The high byte comes first: bytes 0x01 and 0x2C give 300.
int32_t RecordHalfword(const TableAEntry& record, size_t at) {
  return int32_t((uint32_t(record.bytes[at]) << 8) | record.bytes[at + 1]);
}

// A stored 0 becomes kCcboNoFrame, the marker CcboRequestOver tests for; whatever results is
// raised to at least 1.
int32_t WindowFrame(int32_t stored) {
  int32_t f = stored == 0 ? task_data::kCcboNoFrame : stored;
  return f < 1 ? 1 : f;
}

}  // namespace

TaskCCBO::TaskCCBO(Actor* owner)
    : TaskBase(kTagCCBO), actor(owner), padTask(nullptr), nextCode(task_data::kCcboIdleNextCode) {
  payload = this;
  // Looked up once and kept, so the pad task has to be on the actor's task list before this task
  // is built.
  padTask = owner != nullptr ? PayloadOf<TaskgPAD>(&owner->taskRoot, kTaggPAD) : nullptr;
}

void TaskCCBO::Visit() { TaskCCBOUpdate(this); }

TaskCCBO* GetTaskCCBO(Actor* actor) {
  return actor != nullptr ? PayloadOf<TaskCCBO>(actor->auxTaskList, kTagCCBO) : nullptr;
}

int32_t TestThroughA(int32_t actionId, int32_t stateByte, int32_t thirdByte, TableAEntry* out) {
  return CopyTableAEntryIdAB(uint16_t(actionId), uint8_t(stateByte), uint8_t(thirdByte), out) != 0 ? 1 : 0;
}

int32_t TestThroughAIdOnly(int32_t actionId, TableAEntry* out) {
  return CopyTableAEntryIdA(uint16_t(actionId), 0, out) != 0 ? 1 : 0;
}

int32_t ActionRecordStartFrame(const TableAEntry& record) { return RecordHalfword(record, 36); }
int32_t ActionRecordEndFrame(const TableAEntry& record) { return RecordHalfword(record, 34); }

int32_t ActorMotionFrame(const Actor* actor) { return TruncateSaturating(actor->motionFrame); }

void ResetTaskCCBO(TaskCCBO* task) {
  task->nextCode = task_data::kCcboIdleNextCode;
  task->state = TaskCCBO::kCcboIdle;
  task->recordedAction = 0;
  task->startFrame = 0;
  task->endFrame = 0;
  task->leadFrames = 0;
  task->requestCode = 0;
}

int32_t RequestCcboCommand(TaskCCBO* task, uint32_t code) {
  if (task == nullptr || task->state != TaskCCBO::kCcboIdle || task->actor == nullptr) return 0;
  Actor* a = task->actor;
  task->requestCode = code;
  task->state = TaskCCBO::kCcboWindowOpen;
  TableAEntry record{};
  // The lookup drops bit 15 of the action id, while recordedAction keeps the whole id;
  // ActorInCcboAction masks the bit again when it compares.
  if (TestThroughA(a->actionId & 0x7FFF, a->actionSubState, a->actionParam, &record) == 0) return 0;
  task->recordedAction = uint32_t(int32_t(a->actionId));
  task->startFrame = WindowFrame(ActionRecordStartFrame(record));
  task->endFrame = WindowFrame(ActionRecordEndFrame(record));
  task->leadFrames = task_data::kCcboLeadFrames;
  task->nextCode = task_data::kCcboIdleNextCode;
  EngineLog().debug(LOGLINE_FOLLOW_UP_WINDOW({}, {}, {}, {}, {}), a->tableIndex, a->actionId.load(), code,
                    task->startFrame, task->endFrame);
  return 1;
}

int32_t CcboStartReached(const TaskCCBO* task) {
  // During these actions the start never counts as reached, so StartCcboCommand does nothing.
  if (IsActionId27xx(task->actor) != 0) return 0;
  return ActorMotionFrame(task->actor) >= task->startFrame ? 1 : 0;
}

int32_t CcboEndReached(const TaskCCBO* task) {
  return ActorMotionFrame(task->actor) >= task->endFrame ? 1 : 0;
}

void CcboArmNextCode(TaskCCBO* task, uint32_t code) {
  // Input is accepted a little before the window starts: with a start of 20 and a lead of 5 a code
  // can be armed from frame 15. A start of 3 with the same lead would give -2 and is raised to 1.
  int32_t threshold = task->startFrame - task->leadFrames;
  if (threshold < 2) threshold = 1;
  if (ActorMotionFrame(task->actor) >= threshold) task->nextCode = code;
}

int32_t ActorInCcboAction(const TaskCCBO*, Actor* actor) {
  const TaskCCBO* own = GetTaskCCBO(actor);
  if (own == nullptr || own->state != TaskCCBO::kCcboWindowOpen) return 0;
  // Bits 15 and up are ignored, so ids 0x8123 and 0x0123 count as the same action.
  return ((uint32_t(int32_t(actor->actionId)) ^ own->recordedAction) & 0x7FFF) == 0 ? 1 : 0;
}

int32_t CcboRequestOver(const TaskCCBO* task) {
  if (task->state == TaskCCBO::kCcboIdle) return 1;
  if (task->actor == nullptr || task->actor->opponent == nullptr) return 1;
  if (task->state != TaskCCBO::kCcboWindowOpen) return 0;
  // Without a start and an end frame there is nothing to wait for, so the request is over at once.
  if (task->startFrame == task_data::kCcboNoFrame && task->endFrame == task_data::kCcboNoFrame) return 1;
  return ActorInCcboAction(task, task->actor) == 0 ? 1 : 0;
}

void StartCcboCommand(TaskCCBO* task, int32_t stepValue, int32_t keyA, int32_t keyB) {
  if (CcboStartReached(task) == 0) return;
  TableAEntry record{};
  if (TestThroughA(stepValue, keyA, keyB, &record) == 0) return;
  // Clears the armed code, so that the row which started this follow-up does not start it again on
  // the next update.
  task->nextCode = task_data::kCcboIdleNextCode;
  task->startFrame = ActionRecordStartFrame(record);
  task->endFrame = ActionRecordEndFrame(record);
  // The window now describes the follow-up. When the actor takes that action up, ActorInCcboAction
  // matches it and the window stays open.
  task->recordedAction = uint32_t(TableAEntryId(record));
  if (task->state != TaskCCBO::kCcboIdle) {
    EngineLog().debug(LOGLINE_FOLLOW_UP_ACTION({}, {}, {}, {}), task->actor->tableIndex, stepValue, keyA,
                      keyB);
    task->actor->counterWord += 1;
    ActorMotionDecision(task->actor, stepValue, keyA, keyB, task_data::kCcboDecisionWeight);
  }
}

void TaskCCBOUpdate(TaskCCBO* task) {
  Actor* a = task->actor;
  // Any control word other than 1 cancels an open window too, not just new requests.
  if (a == nullptr || a->boutControlWord != 1) {
    ResetTaskCCBO(task);
    return;
  }
  if (task->state == TaskCCBO::kCcboIdle) return;
  if (CcboRequestOver(task) == 1) {
    ResetTaskCCBO(task);
    return;
  }
  if (task->state != TaskCCBO::kCcboWindowOpen) return;
  // Once the held test fails, the code drops to 0 for the rest of the window, and rows with
  // another request code no longer match.
  if (task->requestCode != 0 && IsCommand51Or52Held(task->padTask) == 0) task->requestCode = 0;
  // The word of the cached 'CHP ' task read here is its exhausted word: no
  // follow-up starts while the condition's gauge is empty.
  const auto* chp = static_cast<const TaskCHP*>(a->taskLinks[kTaskLinkCHP]);
  // An actor without a linked 'CHP ' task is treated as not exhausted.
  if (chp == nullptr || chp->exhausted == 0) {
    for (const task_data::CcboCommandRow& row : task_data::CcboCommandTable()) {
      if (row.requestCode != task->requestCode) continue;
      if (row.predicate(task->padTask) != 0) CcboArmNextCode(task, row.nextCode);
      // A row goes ahead on a predicate that holds now or on a code armed earlier. With a start of
      // 20 and a lead of 5, input at frame 16 arms the code, StartCcboCommand refuses until frame
      // 20, and the follow-up then starts even if the input has ended.
      if (row.predicate(task->padTask) != 0 || row.nextCode == task->nextCode) {
        StartCcboCommand(task, GetCproHalfword(a, int32_t(row.stepWord)) & 0xFFFF, int32_t(row.keyA),
                         int32_t(row.keyB));
        // The first row that goes ahead ends the update, even when its start was refused, so the
        // end-of-window test below is skipped for this frame.
        return;
      }
    }
  }
  if (IsStickActiveOutOfStance(task->padTask) == 1 && CcboEndReached(task) != 0) {
    EngineLog().debug(LOGLINE_FOLLOW_UP_CLOSED({}), a->tableIndex);
    task->state = TaskCCBO::kCcboIdle;
    ManageYNavTask(a);
  }
}
