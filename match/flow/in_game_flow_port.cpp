/*
 * Hands out the installed flow port, or a shared default object while none is set, so callers need
 * no null test.
 */
#include "match/flow/in_game_flow_port.h"

namespace {

InGameFlowPort gNoFlow;
InGameFlowPort* gPort = nullptr;

}  // namespace

InGameFlowPort& InGameFlow() { return gPort != nullptr ? *gPort : gNoFlow; }

// The port is borrowed, not owned; null brings the default back.
void SetInGameFlowPort(InGameFlowPort* port) { gPort = port; }

bool InGameFlowPortInstalled() { return gPort != nullptr; }
