/*
 * Each run passes the gates, copies the motion-state vector into the snapshot and then rebuilds
 * the state flags; a nonzero online session word bypasses the gates but not the null checks.
 */
#include "match/condition/task_ccal.h"

#include "engine/game_root.h"
#include "match/actors/actor.h"
#include "match/fighter/actor_state_flags.h"
#include "match/flow_statics.h"

TaskCCAL::TaskCCAL(Actor* actor) : TaskBase(kTagCCAL), FrameHandler(kCcalFrameGroup, 1), actor(actor) {
  payload = this;
}

void TaskCCAL::Run() { CcalFrameUpdate(this); }

void CcalFrameUpdate(TaskCCAL* task) {
  if (task == nullptr || task->actor == nullptr) return;
  Actor* actor = task->actor;
  const GameRootPart* root = FindGameRootPart();
  // A missing root part counts as not forced, so both gates below still apply.
  const bool forced = root != nullptr && root->onlineSessionWord != 0;
  if (!forced) {
    if (GameModeWord == 1 && PlayModeAux != 0) return;
    if (actor->readyWordA == 0 || actor->readyWordB == 0) return;
  }
  // Without a motion state there is nothing to copy; the flags still follow.
  if (actor->motionState != nullptr) actor->snapshotVector = actor->motionState->stateVector;
  RefreshActorStateFlags(actor);
}
