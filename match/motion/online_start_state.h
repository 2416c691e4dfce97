// Match-flow state 4, the online counterpart of state 3: the actor placement
// in its entry, then the online match scene's start once a frame until the
// session is ready (the start's own latch ends the state); once started,
// the two fighters' 'COPE' tasks start (StartCope). The flow goes on to the
// start gate (6) as after state 3's successor. Game thread, inside the
// runner's update.
#pragma once

#include <cstdint>

#include "match/motion/scene_resync.h"
#include "match/steps/flow_state_machine.h"

class FlowStateOnlineStart : public FlowState {
 public:
  FlowStateOnlineStart() : FlowState(4) {}
  void Enter() override;   // the placement; phase 1
  void Update() override;  // StartMatchSceneOnce, then the fighters' StartCope
  // Finished once the scene has started.
  int32_t Finished() override { return starter.sceneStarted != 0 ? 1 : 0; }

  MatchSceneStarter starter;
};
