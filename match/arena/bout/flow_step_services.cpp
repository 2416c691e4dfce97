#include "match/arena/bout/flow_step_services.h"

FlowStepServiceCalls gFlowStepServiceCalls;
StageRenderFlagsObject StageRenderFlags;

void CopyFightTicks() { ++gFlowStepServiceCalls.copyFightTicks; }
void PlayerRecordTableRun() { ++gFlowStepServiceCalls.playerRecordTableRuns; }
void UserTableRun() { ++gFlowStepServiceCalls.userTableRuns; }
void CopyRootSlotBytes() { ++gFlowStepServiceCalls.copyRootSlotBytes; }
