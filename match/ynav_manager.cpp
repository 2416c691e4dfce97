/*
 * Keeps a YNav task in the list inside an actor's COPE task. ManageYNavTask first serves a pending
 * request, and otherwise restarts the task it finds or appends a new one; RebuildYNav clears the
 * list and starts over. Both get the list from GetCopeContainer and do no task work without it.
 */
#include "match/ynav_manager.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/actors/actor.h"
#include "match/actors/task_cope.h"
#include "match/arena/bout/event_statistics.h"
#include "match/arena/bout/task_ynav.h"
#include "match/data/packed_record_tables.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/action_request.h"
#include "match/fighter/control_record.h"
#include "match/motion/task_lmog.h"
#include "match/task_tags.h"
#include "match/tasks/task_dwmg.h"

namespace {

constexpr int32_t kPendingRequestAction = 2081;

// The event kind of the counted action: the packed record's 16-bit value at
// byte 8, less 1 (unsigned 16 bits; 0 without a record).
int32_t NavEventKind(const Actor* actor) {
  PackedRecordView view;
  uint16_t v = 0;
  // The bound of 10 covers the two bytes read at 8 and 9, high byte first.
  if (PackedRecordWalk(gPackedRecordTables, uint32_t(int32_t(actor->actionId)),
                       uint32_t(int32_t(actor->actionSubState)), uint32_t(int32_t(actor->actionParam)),
                       &view) != 0 &&
      view.entry != nullptr && view.entry + 10 <= view.tableEnd)
    v = uint16_t(((view.entry[8] << 8) | view.entry[9]) - 1);
  // Bytes 0x00 0x3B hold 59, less 1 is 58, so the kind is 34. A stored 0 wraps to 65535 and gives
  // 36, while a missing record leaves 0 and gives 16.
  if (v <= 57) return 16;
  if (v <= 71) return 34;
  if (v <= 87) return 35;
  return 36;
}

}  // namespace

TaskBase* GetCopeContainer(Actor* actor) {
  if (actor == nullptr) return nullptr;
  auto* cope = PayloadOf<TaskCOPE>(actor->auxTaskList, kTagCOPE);
  // A released COPE counts as absent. The result points into the COPE task itself.
  return cope != nullptr && cope->released == 0 ? &cope->mainList : nullptr;
}

void ManageYNavTask(Actor* actor) {
  TaskBase* list = GetCopeContainer(actor);
  if (list == nullptr) {
    if (actor != nullptr) actor->copeMissingWord = 1;
    return;
  }
  if (actor->controlRecord[kRequestWord] != 0) {
    // Cleared before posting so one request is served once; the task is left alone in this call.
    actor->controlRecord[kRequestWord] = 0;
    PostMotionRequestReset(actor, kPendingRequestAction);
    return;
  }
  // Recorded ahead of the lookup, so it happens whether the task is restarted or created.
  if (IsActionInRange(actor, kActionTurnFirst, kActionTurnCountedLast) != 0 && actor->guardWord == 0)
    RecordActorEvent(NavEventKind(actor), actor);
  if (auto* ynav = PayloadOf<TaskYNav>(list, kTagYNav)) {
    ynav->Restart();
    return;
  }
  ScopedThreadHeap heap(LastHeapIndex());
  if (TaskYNav* task = NewHeapObject<TaskYNav>(actor)) list->Append(task);
}

void RebuildYNav(Actor* actor) {
  TaskBase* list = GetCopeContainer(actor);
  // Without a 'COPE' list there is nothing to clear or to append to.
  if (list == nullptr) return;
  DeleteTaskList(list);
  {
    // The inner block ends the heap selection before the timers are touched.
    ScopedThreadHeap heap(LastHeapIndex());
    if (TaskYNav* task = NewHeapObject<TaskYNav>(actor)) list->Append(task);
  }
  if (TasklMoG* lmog = LinkedRecord(actor)) {
    lmog->requestTimerA = 0.0f;
    lmog->requestTimerB = 0.0f;
  }
}

// A null actor yields 1 without an attempt.
int32_t ActorByteCheckA(Actor* actor) { return actor != nullptr ? TryStartEngagement(actor) : 1; }
