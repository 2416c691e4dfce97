/*
 * Copies a character's parameter bytes and halfwords into the task, at construction and again on
 * reload, and answers style questions from that copy. The queries go from the actor through its
 * task link to the cached style code, then to the style table for a factor. A missing actor or
 * task reads as code 0, which matches nothing.
 */
#include "match/condition/task_cpro.h"

#include <cstring>

#include "engine/records/actor_records.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actors/actor.h"
#include "match/condition_data.h"

namespace {

// A null block keeps what the task already holds. The style code is a cached copy, so a later
// write to byte 402 of paramsBase shows only after the next call.
void CopyBlocks(TaskCPRO* task, const uint8_t* params, const uint8_t* wordTable) {
  if (params != nullptr) {
    std::memcpy(task->params, params, kCproParamBytes);
    std::memcpy(task->paramsBase, params, kCproParamBytes);
  }
  if (wordTable != nullptr) std::memcpy(task->wordTable, wordTable, kCproWordTableBytes);
  task->styleCode = task->paramsBase[kCproStyleCodeByte];
}

float StyleRowFactor(uint32_t code) {
  const SlotDataTables* data = gSlotDataTables;
  if (data == nullptr || data->styleTable == nullptr || data->styleTable->rows == nullptr) return kChpFloor;
  // With 24 rows, code 23 reads the last row and code 24 gives the floor.
  if (int64_t(code) >= int64_t(data->styleTable->count)) return kChpFloor;
  return float(data->styleTable->rows[code].factor) * kStyleFactorScale;
}

uint32_t StyleCodeOf(const Actor* actor) {
  const TaskCPRO* cpro = ActorCpro(actor);
  return cpro != nullptr ? cpro->styleCode : 0;
}

}  // namespace

TaskCPRO::TaskCPRO(Actor* actor, const uint8_t* params, const uint8_t* wordTable)
    : TaskBase(kTagCPRO), actor(actor) {
  payload = this;
  CopyBlocks(this, params, wordTable);
}

void TaskCPRO::Reload() {
  if (actor == nullptr) return;
  const int32_t index = actor->slotIndex;
  const uint8_t* entry = GetEntryC(gActorRecordTableHolder, index);
  const uint8_t* extra = GetEntryAField(gActorRecordTableHolder, index);
  // Without a table entry there is nothing to copy from.
  if (entry == nullptr || extra == nullptr) return;
  // Both blocks are present here, so parameters and halfwords change together and never mix two
  // entries.
  CopyBlocks(this, entry, extra);
}

void ReloadTaskCPRO(TaskCPRO* task) {
  if (task != nullptr) task->Reload();
}

TaskCPRO* ActorCpro(const Actor* actor) {
  return actor != nullptr ? static_cast<TaskCPRO*>(actor->taskLinks[kTaskLinkCPRO]) : nullptr;
}

int32_t ActorActionStat(const Actor* actor, uint32_t k) {
  const uint32_t code = StyleCodeOf(actor);
  // Asking for k = 0 gives 0 even when the code is 0.
  return code != 0 && code == k ? 1 : 0;
}

float ActorStyleFactor(const Actor* actor, uint32_t k) {
  const uint32_t code = StyleCodeOf(actor);
  return code != 0 && code == k ? StyleRowFactor(code) : kChpFloor;
}

float ActorStyleFactorInRange(const Actor* actor, uint32_t first, uint32_t last) {
  const uint32_t code = StyleCodeOf(actor);
  // Both ends count: for 10..12, code 12 reads row 12.
  return code != 0 && code >= first && code <= last ? StyleRowFactor(code) : kChpFloor;
}
