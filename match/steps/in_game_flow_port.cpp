/*
 * Returns the installed flow port or a static do-nothing one, so the reference can always be
 * called.
 */
#include "match/steps/in_game_flow_port.h"

namespace {

InGameFlowPort gNoFlow;
InGameFlowPort* gFlowPort = nullptr;

}  // namespace

InGameFlowPort& InGameFlow() { return gFlowPort != nullptr ? *gFlowPort : gNoFlow; }

void SetInGameFlowPort(InGameFlowPort* port) { gFlowPort = port; }

bool InGameFlowPortInstalled() { return gFlowPort != nullptr; }
