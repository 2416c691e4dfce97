/*
 * Process drives ten numbered steps: 1, 4 and 7 start the timer, 2 and 8 send, 5 waits for the
 * answer, and 3, 6 and 9 only move on. HandlePeerEvent receives the answer outside Process and
 * hands it over through answerSeen, which step 5 polls. Cancel and time-out store their result
 * code before they jump to the last step, where Process returns 1.
 */
#include "online/tasks/peer_handshake_task.h"

#include "online/online_data.h"
#include "online/requests/session_task_records.h"
#include "online/services/hub_events.h"
#include "online/services/notification_hub.h"

namespace {
constexpr uint32_t kShakeDone = 10;

// The static cast relies on Validate having accepted the parameters with its dynamic_cast.
const Id64& HandshakeTarget(const OnlineTaskCore* task) {
  return static_cast<const PeerHandshakeMessage*>(task->GetParams())->user;
}
}  // namespace

PeerHandshakeTask::PeerHandshakeTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

uint32_t PeerHandshakeTask::Validate() {
  return ValidateParamsAndManager(ParamsKind() == kPeerHandshakeTaskKind &&
                                      dynamic_cast<const PeerHandshakeMessage*>(GetParams()) != nullptr,
                                  GetNotificationHub());
}

uint32_t PeerHandshakeTask::Start() { return StartAtStepOne(this); }

uint32_t PeerHandshakeTask::HandlePeerEvent(const HubEvent* event) {
  const auto* message = dynamic_cast<const PeerMessageEvent*>(event);
  if (message == nullptr || message->code != kHandshakeAnswer) return 0;
  // Only the target's answer counts; another peer's goes on to the other tasks.
  if (message->sender.value != HandshakeTarget(this).value) return 0;
  answerSeen = 1;
  return 1;
}

bool PeerHandshakeTask::Cancelled() {
  if (!IsCancelled()) return false;
  SetResult(kTaskResultCancelled, 0);
  SetStep(kShakeDone);
  return true;
}

// A refused send leaves the step unchanged, so the next Process call sends again until the timer
// started one step earlier runs out.
void PeerHandshakeTask::Send(uint32_t kind, uint32_t next) {
  NotificationHub* hub = GetNotificationHub();
  if (IsTimedOut()) {
    SetResult(kTaskResultTimedOut, 0);
    SetStep(kShakeDone);
    return;
  }
  const Id64& target = HandshakeTarget(this);
  if (hub == nullptr || hub->SendPeerMessage(&target, kind, nullptr, 0, 1, 1, 0) == 0)
    return;  // offered again
  if (kind == kHandshakeAsk) answerSeen = 0;
  SetStep(next);
}

uint32_t PeerHandshakeTask::Process() {
  const uint32_t step = GetStep();
  // The last step is left out, so a late cancel cannot replace a result already set.
  if (step >= 1 && step <= 9 && Cancelled()) return 0;
  switch (step) {
    case 1:
    case 4:
    case 7:
      StartTimer();
      SetStep(step + 1);
      return 0;
    case 2:
      Send(kHandshakeAsk, 3);
      return 0;
    case 3:
    case 6:
    case 9:
      SetStep(step == 9 ? kShakeDone : step + 1);
      return 0;
    case 5:
      if (IsTimedOut()) {
        SetResult(kTaskResultTimedOut, 0);
        SetStep(kShakeDone);
      } else if (answerSeen) {
        SetStep(GetResultCode() != 0 ? kShakeDone : 6);
      }
      return 0;
    case 8:
      Send(kHandshakeConfirm, 9);
      return 0;
    case kShakeDone:
      return 1;
    default:
      return 0;
  }
}
