#include "match/motion/online_start_state.h"

#include "match/actor_table.h"
#include "match/actors/task_cope.h"
#include "match/arena/bout/actor_walkers.h"

void FlowStateOnlineStart::Enter() {
  SetupActorPlacement();
  FlowState::Enter();  // phase 1
}

void FlowStateOnlineStart::Update() {
  if (starter.sceneStarted != 0) return;
  StartMatchSceneOnce(&starter);
  if (starter.sceneStarted == 0) return;
  // The fighters' 'COPE' tasks start with the scene they were rebuilt for:
  // in the online mode their pad tasks step on their own frame handler,
  // before the received words are handed to them.
  for (int32_t c = 0; c < 2; ++c)
    if (TaskCOPE* cope = GetTaskCOPE(GetActorTableEntry(c))) cope->StartCope();
}
