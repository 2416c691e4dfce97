/*
 * Answers small questions about an actor from the object or task that holds the value, with a
 * fixed result when it is missing.
 */
#include "match/actors/motion_decision_records.h"

#include "match/actors/actor.h"
#include "match/actors/actor_round.h"
#include "match/cmif/task_cmif.h"
#include "match/condition/task_cpro.h"

int32_t ActorAuxWordSet(const Actor* actor) {
  if (actor == nullptr) return 0;
  // A controller object settles the answer even when its word is 0; the task is not asked then.
  if (actor->controllerObject != nullptr) return actor->controllerObject->modeWord != 0 ? 1 : 0;
  const TaskCMIF* cmif = FindActorCmifTask(const_cast<Actor*>(actor));
  return cmif != nullptr && cmif->modeWord != 0 ? 1 : 0;
}

int32_t ActorControlKind(const Actor* actor) {
  const TaskCPRO* cpro = ActorCpro(actor);
  return cpro != nullptr ? int32_t(cpro->paramsBase[kCproControlKindByte]) : -1;
}

int32_t ActorControlState(const Actor* actor) {
  const TaskCPRO* cpro = ActorCpro(actor);
  return cpro != nullptr ? int32_t(cpro->styleCode) : -1;
}
