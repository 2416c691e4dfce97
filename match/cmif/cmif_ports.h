// The neighbours the computer control calls whose code is not built yet,
// reached through ports that their owners install (null until then: the
// call does nothing, or the test answers as without the neighbour).
#pragma once

#include <cstdint>

class Actor;
struct CmifSphere;

struct CmifNeighbourPorts {
  // ForwardToManageYNavTask (argument, 1): a navigation request (decision
  // kind 1).
  void (*forwardToManageYNavTask)(Actor* argument, uint32_t mode) = nullptr;
  // The motion routine of decision kind 3 with (actor, extra word, request).
  void (*decisionMotion)(Actor* actor, uintptr_t extra, uint32_t requestWord) = nullptr;
  // CueCallB: fires a cue through the cue service.
  void (*cueCallB)(int32_t cueId) = nullptr;
  // The 'CCBO' task's payload: its step word, and its step result k (0 A, 1 B).
  uint32_t (*ccboStepWord)(void* payload) = nullptr;
  int32_t (*ccboStep)(void* payload, uint32_t k) = nullptr;
  // The actor's 'CATA' spheres of list k (0 the first, 1 the second) into
  // out, at most capacity; answers the number written, or -1 when the actor
  // has no 'CATA' task.
  int32_t (*cataSpheres)(Actor* actor, uint32_t k, CmifSphere* out, uint32_t capacity) = nullptr;
};

extern CmifNeighbourPorts gCmifPorts;
