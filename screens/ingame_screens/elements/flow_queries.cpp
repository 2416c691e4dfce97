/*
 * Answers three independent questions for the in-game flow.
 */
#include "screens/ingame_screens/elements/flow_queries.h"

#include "match/actors/actor_control.h"
#include "screens/ingame_screens/screens_data.h"

float GetUnitConstant() { return screens_data::kUnitConstant; }

uint32_t GetWatchedObjectDoneWord(const ChildHolder* holder) {
  // Without a target there is nothing to wait for.
  if (holder == nullptr || holder->target == nullptr) return 1;
  return holder->target->doneWord;
}

int32_t GetActorControlCode(Actor* actor) {
  // A non-zero answer settles the code at once; the stream handler is called only after an answer
  // of 0.
  if (ActorControlQuery(actor) != 0) return screens_data::kComputerControlCode;
  return CallStreamHandler(actor);
}
