/*
 * Manages the table through which ring and rope code finds its models, along with the globals that
 * go with it. Construction resets those globals but does not set stagePartTable, so the creator
 * has to publish the table itself.
 */
#include "match/ring/stage_part_table.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/arena/stage/stage_model.h"
#include "match/flow_statics.h"
#include "match/ring_data.h"

StagePartTable* stagePartTable = nullptr;
uint32_t stageSetupWord = 0;
uint32_t modeOneFlag = 0;
const char* ringJointName = kRingJointName;

StagePartTable::StagePartTable(TaskBase* stageTask) : stageTask(stageTask) {
  stageSetupWord = 0;
  modeOneFlag = GameModeWord == 1 ? 1 : 0;
}

StagePartTable::~StagePartTable() {
  // A table that is not the live one leaves the global alone when destroyed directly.
  if (stagePartTable == this) stagePartTable = nullptr;
}

StagePartTable* ConstructStagePartTable(void* memory, TaskBase* stageTask) {
  return memory != nullptr ? new (memory) StagePartTable(stageTask) : nullptr;
}

StagePartTable* DeleteStagePartTable(StagePartTable* table, uint32_t flags) {
  // The global is cleared whichever table is deleted.
  stagePartTable = nullptr;
  return DeleteHeapObject(table, flags);
}

void ResetStagePartGlobals() {
  stageSetupWord = 0;
  modeOneFlag = GameModeWord == 1 ? 1 : 0;
}

void SetStageRingModel(StagePartTable* table, StageModel* model) {
  if (table == nullptr) return;
  table->ringModel = model;
  // Without a model the joint becomes -1, so no index from an earlier model survives.
  table->ringJoint = model != nullptr ? model->FindJoint(ringJointName) : -1;
}
