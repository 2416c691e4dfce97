/*
 * Turns an actor's state into request entries looked up by a pair of keys. ChpaUpdate fires the
 * timed records, while ChpaArm and ChpaFireSelected fire at once for an action or a contact; all
 * of them end in ChpaFireRecord, which finds the rule and hands its slots to ChpaSendSlot. The
 * rules live in gSlotDataTables, and without it no rule is found and nothing is posted.
 */
#include "match/tasks/task_chpa.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/foundation/request_slots.h"
#include "engine/random.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actors/actor.h"
#include "match/condition/task_chp.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/control_record.h"
#include "match/task_data.h"
#include "match/task_tags.h"

namespace {

using namespace task_data;

// Both keys are cut to a byte. In the record found, the code here reads byte 2 as the slot
// selector, 4 to 6 as offsets added to the actor's byte, 7 as the base delay, 8 to 10 as slot ids
// and 11 as the random range.
const uint8_t* FindRule(uint32_t keyA, uint32_t keyB) {
  if (gSlotDataTables == nullptr) return nullptr;
  return FindPairKeyRecord(&gSlotDataTables->pairKeyRecords, uint8_t(keyA), uint8_t(keyB));
}

}  // namespace

TaskCHPA::TaskCHPA(Actor* owner) : TaskBase(kTagCHPA), actor(owner) {
  payload = this;
  ResetTaskCHPA(this);
}

void TaskCHPA::Visit() { ChpaUpdate(this); }

TaskCHPA* ConstructTaskCHPA(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskCHPA(actor) : nullptr;
}

TaskCHPA* DeleteTaskCHPA(TaskCHPA* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

TaskCHPA* GetTaskCHPA(TaskBase* list) {
  return list != nullptr ? PayloadOf<TaskCHPA>(list, kTagCHPA) : nullptr;
}

uint8_t LookupActorRecordByte(const void*, const Actor*, int32_t) { return 0; }

void ResetTaskCHPA(TaskCHPA* task) {
  std::memset(task->records, 0, sizeof task->records);
  task->flagA = 0;
  task->flagB = 0;
  const void* settings = gSlotDataTables != nullptr ? &gSlotDataTables->stageRecordBlock : nullptr;
  task->flagA = LookupActorRecordByte(settings, task->actor, 7) == 1 ? 1 : 0;
  task->flagB = LookupActorRecordByte(settings, task->actor, 6) == 1 ? 1 : 0;
}

void ArmActorCHPA(Actor* actor) {
  if (TaskCHPA* chpa = actor != nullptr ? GetTaskCHPA(&actor->taskRoot) : nullptr) ChpaArm(chpa);
}

int32_t ChpaSendSlot(TaskCHPA* chpa, const uint8_t* rule, int32_t slot) {
  // An id of 0xFF marks an unused slot, which posts nothing.
  if (rule == nullptr || slot < 0 || slot > 2 || rule[8 + slot] == 0xFF) return 0;
  const uint8_t actorByte = chpa->actor != nullptr ? uint8_t(chpa->actor->controlRecord[kRequestWord]) : 0;
  uint8_t id = rule[8 + slot];
  // The flags swap single ids: 21 becomes 24 under flagA and 13 becomes 16 under flagB. Other ids
  // pass unchanged.
  if (id == 21 && chpa->flagA != 0)
    id = 24;
  else if (id == 13 && chpa->flagB != 0)
    id = 16;
  uint8_t request[kRequestBytes] = {};
  // The sum is kept in one byte, so 250 plus 10 gives 4.
  request[1] = uint8_t(rule[4 + slot] + actorByte);
  request[2] = id;
  request[3] = actorByte;
  request[4] = 0xFF;
  request[5] = 0xFF;
  AddRequestEntry(gRequestSlotList, request);
  return 1;
}

int32_t ChpaFireRecord(TaskCHPA* chpa, uint32_t keyA, uint32_t keyB) {
  if (gSlotDataTables == nullptr) return 0;
  const uint8_t* rule = FindRule(keyA, keyB);
  if (rule == nullptr) return 0;
  const uint8_t selector = rule[2];
  for (int32_t slot = 0; slot < 3; ++slot) {
    // Selector 0 enables the three slots; otherwise it is a slot number counted from 1, so 2
    // enables slot 1 alone.
    const bool enabled = selector == 0 || uint32_t(selector) == uint32_t(slot + 1);
    if (enabled) ChpaSendSlot(chpa, rule, slot);
  }
  return 1;
}

void ChpaUpdate(TaskCHPA* chpa) {
  if (gSlotDataTables == nullptr || chpa->actor == nullptr) return;
  Actor* a = chpa->actor;
  // A timer of 1 is counted down in this same update, so the first firing comes on the next one.
  // Records 0 and 1 stay active after the side word leaves 3, as this function does not clear
  // them.
  if (chpa->records[0].active == 0 && a->sideStateWordB == 3) chpa->records[0] = {1, 1, 11, 0};
  if (chpa->records[1].active == 0 && a->sideStateWordA == 3) chpa->records[1] = {1, 1, 11, 1};
  // The part records last only as long as the action; leaving it drops them with whatever delay
  // was left.
  if (IsBreakPlacementAction(a) == 0)
    for (uint32_t k = 2; k < kChpaRecords; ++k) {
      chpa->records[k].active = 0;
      chpa->records[k].timer = 0;
    }
  for (ChpaRecord& r : chpa->records) {
    if (r.active == 0) continue;
    if (r.timer != 0) {
      --r.timer;
      continue;
    }
    ChpaFireRecord(chpa, r.keyA, r.keyB);
    const uint8_t* rule = FindRule(r.keyA, r.keyB);
    if (rule == nullptr) {
      // Without a rule there is no delay to reload, so a fixed wait keeps the record from
      // searching again every frame.
      r.timer = kChpaNoRuleWait;
      continue;
    }
    r.timer = rule[7];
    // A base of 30 and a range of 10 give 30 to 39. The test for 0 also keeps the remainder from
    // dividing by zero.
    if (const uint8_t range = rule[11]; range != 0) r.timer += NextRandomByte() % range;
  }
}

void ChpaArm(TaskCHPA* chpa) {
  if (gSlotDataTables == nullptr || chpa->actor == nullptr) return;
  Actor* a = chpa->actor;
  // These fire once per call and use no timer record. Key B tells the two action groups apart.
  if (IsActionIn2300Or2500Block(a) != 0) {
    if (a->sideStateWordA == 3) ChpaFireRecord(chpa, 12, 1);
  } else if (IsActionIn2400Or2600Block(a) != 0) {
    if (a->sideStateWordB == 3) ChpaFireRecord(chpa, 12, 0);
  }
  if (IsBreakPlacementAction(a) == 0) return;
  auto* chp = static_cast<TaskCHP*>(a->taskLinks[kTaskLinkCHP]);
  for (uint32_t i = 0; i < 16; ++i) {
    if (FindRule(13, i) == nullptr || chp == nullptr) continue;
    const int32_t state = ChpPartGrade(chp, int32_t(kChpaElementTable[i]));
    // Part i uses record 2 + i, so part 5 lands in record 7, and arming it again restarts its
    // timer.
    if (state == 2 || state == 3) chpa->records[2 + i] = {1, 1, 13, i};
  }
}

int32_t ChpaFireSelected(TaskCHPA* chpa, uint32_t keyA, uint32_t keyB) {
  Actor* a = chpa->actor;
  if (a != nullptr) {
    if (IsActionIn2300Or2500Block(a) != 0)
      keyB = 1;
    else if (IsActionIn2400Or2600Block(a) != 0)
      keyB = 0;
  }
  Actor* o = a != nullptr ? a->opponent : nullptr;
  if (o != nullptr) {
    // Later tests override earlier ones, so event byte 1 has the highest priority and the actor
    // word the lowest. With bytes 0 and 2 both set, keyA becomes 5 and then 7.
    if (GetActorWordA(o) != 0) keyA = 4;
    const uint8_t* ev = o->eventBytes;
    if (ev[0] != 0) keyA = 5;
    if (ev[3] != 0) keyA = 8;
    if (ev[4] != 0) keyA = 10;
    if (ev[2] != 0) keyA = 7;
    if (ev[1] != 0) keyA = 6;
  }
  // Both actors' event bytes are used up here, even if no rule matches, so one event does not
  // choose the keys of a later call.
  if (a != nullptr) std::memset(a->eventBytes, 0, sizeof a->eventBytes);
  if (o != nullptr) std::memset(o->eventBytes, 0, sizeof o->eventBytes);
  ChpaFireRecord(chpa, keyA, keyB);
  return 1;
}
