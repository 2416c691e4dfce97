// The neighbours of the computer control whose code is not built yet,
// reached through ports that their owners install (null until then: the
// call does nothing, or the answer is the one without the neighbour). The
// navigation forwarder, the cue forwarder and the 'CATA' shape sets are
// called directly.
#pragma once

#include <cstdint>

class Actor;

struct CmifNeighbourPorts {
  // The motion routine of decision kind 3 with (actor, extra word, request).
  void (*decisionMotion)(Actor* actor, uintptr_t extra, uint32_t requestWord) = nullptr;
};

extern CmifNeighbourPorts gCmifPorts;
