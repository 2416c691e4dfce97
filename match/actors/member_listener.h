// The member listener an actor may carry: other code attaches one to hear
// of the actor's sub-model entries going away and of its model being
// released. It holds an inner object (the code that listens) and the member
// table that object keeps. What the listener does with a notice is the
// listening code's; the actor and its 'SUBM' root only send the notices.
#pragma once

#include <cstdint>

class SkeletonModel;
struct RenderNodeEntry;

// The listening code: its operation 7 hears of one released member, its
// model operation of a released model.
class MemberListenerSink {
 public:
  virtual ~MemberListenerSink() = default;
  virtual void MemberReleased(void* memberTable, uint32_t index, const RenderNodeEntry* source) = 0;
  virtual void ModelReleased(void* memberTable, const SkeletonModel* model) = 0;
};

struct MemberListener {
  MemberListenerSink* inner = nullptr;  // null: the listener passes nothing on
  void* memberTable = nullptr;
};

// With an inner object: its MemberReleased(member table, index, source);
// nothing otherwise (also for a null listener).
void NotifyMemberReleased(MemberListener* listener, uint32_t index, const RenderNodeEntry* source);
// Withdraws the model's entries from the listener: its inner object's
// ModelReleased; nothing without one.
void ReleaseModelFromListener(MemberListener* listener, const SkeletonModel* model);
