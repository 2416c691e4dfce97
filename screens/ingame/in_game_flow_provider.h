// The in-game flow's side of the match's port (match/steps/in_game_flow_port.h):
// each entry runs the flow's own operation on the flow singleton. The boot's
// screen seams install it; tests that drive the match with a real flow do too.
#pragma once

class InGameFlowPort;

InGameFlowPort* InGameFlowProvider();
