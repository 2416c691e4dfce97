#include "match/arena/bout/flow_step_services.h"

#include "engine/core/heap_object.h"
#include "match/flow/match_intro.h"

FlowStepServiceCalls gFlowStepServiceCalls;
StageRenderFlagsObject StageRenderFlags;
MatchIntro* CurrentMatchIntro = nullptr;

void CopyFightTicks() { ++gFlowStepServiceCalls.copyFightTicks; }
void PlayerRecordTableRun() { ++gFlowStepServiceCalls.playerRecordTableRuns; }
void UserTableRun() { ++gFlowStepServiceCalls.userTableRuns; }
void CopyRootSlotBytes() { ++gFlowStepServiceCalls.copyRootSlotBytes; }
void ApplyDefaultPlacement() { ++gFlowStepServiceCalls.defaultPlacements; }

void DestroyMatchIntro() {
  if (CurrentMatchIntro == nullptr) return;
  ReleaseIntroDisplays(CurrentMatchIntro);
  DeleteHeapObject(CurrentMatchIntro, 1);
  CurrentMatchIntro = nullptr;
}
void RecordFightStatistics() { ++gFlowStepServiceCalls.fightStatistics; }
int32_t ReadStaticsWord64() { return 0; }
