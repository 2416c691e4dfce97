#include "match/arena/bout/flow_step_services.h"

FlowStepServiceCalls gFlowStepServiceCalls;

void CopyFightTicks() { ++gFlowStepServiceCalls.copyFightTicks; }
void PlayerRecordTableRun() { ++gFlowStepServiceCalls.playerRecordTableRuns; }
void UserTableRun() { ++gFlowStepServiceCalls.userTableRuns; }
