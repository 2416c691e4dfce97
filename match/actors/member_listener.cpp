/*
 * Forwards an actor's release notices to the listener's inner object along with its member table,
 * and drops them when there is no inner object.
 */
#include "match/actors/member_listener.h"

void NotifyMemberReleased(MemberListener* listener, uint32_t index, const RenderNodeEntry* source) {
  if (listener == nullptr || listener->inner == nullptr) return;
  listener->inner->MemberReleased(listener->memberTable, index, source);
}

void ReleaseModelFromListener(MemberListener* listener, const SkeletonModel* model) {
  if (listener == nullptr || listener->inner == nullptr) return;
  listener->inner->ModelReleased(listener->memberTable, model);
}
