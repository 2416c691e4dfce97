/*
 * Creates and destroys the global holder with its link, and answers the link's state from the
 * running match flow or from its stored word.
 */
#include "match/ring/front_end_link.h"

#include "engine/core/heap_object.h"
#include "match/arena/bout/match_flow_machine.h"

FrontEndLinkHolder* gFrontEndLinkHolder = nullptr;

int32_t FrontEndLink::State() { return stateWord; }

int32_t RunnerFrontEndLink::State() {
  // The runner's idle answer (0) is no state: the link's own word holds then.
  const int32_t kind = CurrentFlowStateId(gMatchFlowMachine);
  // With a runner at kind 9 the answer is 9; at 0 it is the stored word, initially 12.
  return kind != 0 ? kind : FrontEndLink::State();
}

int32_t CallSlot5OfHeld(const FrontEndLinkHolder* holder) {
  return holder != nullptr && holder->link != nullptr ? holder->link->State() : 0;
}

FrontEndLinkHolder* CreateFrontEndLinkHolder() {
  if (gFrontEndLinkHolder != nullptr) return gFrontEndLinkHolder;
  // The link comes first, so the holder is created only once there is a link to put in it.
  FrontEndLink* link = NewHeapObject<RunnerFrontEndLink>();
  if (link == nullptr) return nullptr;
  if (CreateHeapSingleton(gFrontEndLinkHolder) == nullptr) {
    DeleteHeapObject(link, 1);
    return nullptr;
  }
  gFrontEndLinkHolder->link = link;
  return gFrontEndLinkHolder;
}

void DestroyFrontEndLinkHolder() {
  if (gFrontEndLinkHolder == nullptr) return;
  // Taken out before the holder is destroyed, since the pointer lives in the holder.
  FrontEndLink* link = gFrontEndLinkHolder->link;
  DestroyHeapSingleton(gFrontEndLinkHolder);
  if (link != nullptr) DeleteHeapObject(link, 1);
}
