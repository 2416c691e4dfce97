// The stage part table (`StagePartTable`): the stage-wide directory of the
// models the ring and rope code draws and animates, by role, and the ring's
// countdown words. The arena set-up creates it and fills its slots;
// `stagePartTable` is the live one.
#pragma once

#include <cstdint>

class StageModel;
class TaskBase;

class StagePartTable {
 public:
  // ConstructStagePartTable: every slot empty, the ring joints -1, the words 0.
  explicit StagePartTable(TaskBase* stageTask);
  virtual ~StagePartTable();

  TaskBase* stageTask;
  StageModel* ropeModels[12] = {};
  StageModel* projectedModels[4] = {};
  uint32_t spareWords[8] = {};
  StageModel* altRopeModels[4] = {};
  StageModel* sideModels[4] = {};
  StageModel* ringModel = nullptr;
  StageModel* ringModelB = nullptr;
  int32_t ringJoint = -1;
  int32_t ringJointB = -1;
  StageModel* cornerModels[4] = {};
  StageModel* coverModel = nullptr;
  int32_t ringCountdown = 0;
  int32_t ringWordC = 0;
  int32_t ringWordB = 0;
  int32_t extraWordA = 0;
  int32_t extraWordB = 0;
};

extern StagePartTable* stagePartTable;
extern uint32_t stageSetupWord;
extern uint32_t modeOneFlag;
extern const char* ringJointName;

StagePartTable* ConstructStagePartTable(void* memory, TaskBase* stageTask);
// `stagePartTable` cleared; bit 0 of flags frees the table.
StagePartTable* DeleteStagePartTable(StagePartTable* table, uint32_t flags);
void ResetStagePartGlobals();
void SetStageRingModel(StagePartTable* table, StageModel* model);
