/*
 * Offers a message carrying two user ids to the game's handler through the notification hub, again
 * on each update until it is accepted, the task is cancelled or the time-out passes. Process walks
 * the steps and Offer makes one attempt per call. An accepted offer takes at least four Process
 * calls from first step to last.
 */
#include "online/tasks/peer_broadcast_task.h"

#include "online/online_data.h"
#include "online/requests/session_task_records.h"
#include "online/services/notification_hub.h"
#include "online/tagged_buffer.h"

namespace {
constexpr uint32_t kBroadcastBegin = 1;
constexpr uint32_t kBroadcastOffer = 2;
constexpr uint32_t kBroadcastAccepted = 3;
constexpr uint32_t kBroadcastDone = 4;
}  // namespace

PeerBroadcastTask::PeerBroadcastTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

// The class check here is what lets Offer use a static cast.
uint32_t PeerBroadcastTask::Validate() {
  if (ParamsKind() == kPeerBroadcastTaskKind &&
      dynamic_cast<const PeerBroadcastMessage*>(GetParams()) != nullptr)
    return 1;
  SetResult(kTaskResultBadParams, 0);
  return 0;
}

uint32_t PeerBroadcastTask::Start() { return StartAtStepOne(this); }

void PeerBroadcastTask::Offer() {
  const auto* params = static_cast<const PeerBroadcastMessage*>(GetParams());
  NotificationHub* hub = GetNotificationHub();
  // Cancel and time-out are tested before the hub is asked, so no offer goes out once either
  // holds.
  if (IsCancelled()) {
    SetResult(kTaskResultCancelled, 0);
    SetStep(kBroadcastDone);
    return;
  }
  if (IsTimedOut()) {
    SetResult(kTaskResultTimedOut, 0);
    SetStep(kBroadcastDone);
    return;
  }
  TaggedBuffer message(2);
  // The second id only after the first was written; what was written goes.
  if (params->localUser.Write(&message) != 0) params->peerUser.Write(&message);
  const uint32_t accepted =
      hub != nullptr ? hub->AskGameHandler(kPeerBroadcastMessageKind, message.data, message.size, 1, 1, 0)
                     : 0;
  // A refusal or a missing hub leaves the step alone, so the next update builds the message afresh
  // and offers again.
  if (accepted != 0) SetStep(kBroadcastAccepted);
}

uint32_t PeerBroadcastTask::Process() {
  switch (GetStep()) {
    case kBroadcastBegin:
      // The time-out counts from this first Process call, not from Start.
      StartTimer();
      SetStep(kBroadcastOffer);
      return 0;
    case kBroadcastOffer:
      Offer();
      return 0;
    case kBroadcastAccepted:
      SetStep(kBroadcastDone);
      return 0;
    case kBroadcastDone:
      return 1;
    default:
      return 0;
  }
}
