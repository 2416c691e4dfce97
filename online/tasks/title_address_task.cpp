/*
 * Polls the network stack for the title's address, one query per Process call, until it is known,
 * the task is cancelled or the time runs out. The steps go from starting the timer (1) to polling
 * (2), found (3) and done (4); failures jump to 4 with their result set. GetResults combines the
 * stored address with data from the parameters and the member registry.
 */
#include "online/tasks/title_address_task.h"

#include "online/online_data.h"
#include "online/requests/session_task_records.h"
#include "online/services/member_registry.h"
#include "runtime/xapi/xnet.h"

namespace {
constexpr uint32_t kTitleBeginWait = 1;
constexpr uint32_t kTitlePoll = 2;
constexpr uint32_t kTitleFound = 3;
constexpr uint32_t kTitleDone = 4;
}  // namespace

TitleAddressTask::TitleAddressTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

uint32_t TitleAddressTask::Validate() {
  // The type check here is what allows GetResults to use a plain static_cast on the parameters.
  if (ParamsKind() == kTitleAddressTaskKind &&
      dynamic_cast<const TitleAddressMessage*>(GetParams()) != nullptr)
    return 1;
  SetResult(kTaskResultBadParams, 0);
  return 0;
}

uint32_t TitleAddressTask::Start() { return StartAtStepOne(this); }

void TitleAddressTask::BeginWait() {
  if (IsCancelled()) {
    SetResult(kTaskResultCancelled, 0);
    SetStep(kTitleDone);
    return;
  }
  // The time-out is measured from this step, not from the task's creation.
  StartTimer();
  SetStep(kTitlePoll);
}

void TitleAddressTask::PollTitleAddress() {
  // Tested before the time-out, so a task that is both cancelled and late reports the cancel.
  if (IsCancelled()) {
    SetResult(kTaskResultCancelled, 0);
    SetStep(kTitleDone);
    return;
  }
  if (IsTimedOut()) {
    SetResult(kTaskResultTimedOut, 0);
    SetStep(kTitleDone);
    return;
  }
  XNADDR block;
  const DWORD flags = XNetGetTitleXnAddr(&block);
  // The step is left unchanged, so the next Process call asks again.
  if (flags == kXnAddrPending) return;  // still being acquired
  if (flags & kXnAddrTroubleshoot) {
    SetResult(kTaskResultNetworkTrouble, 0);
    SetStep(kTitleDone);
    return;
  }
  const PeerAddress found(block.bytes);
  PeerAddressCopy(&titleAddress, &found);
  SetStep(kTitleFound);
}

uint32_t TitleAddressTask::Process() {
  switch (GetStep()) {
    case kTitleBeginWait:
      BeginWait();
      return 0;
    case kTitlePoll:
      PollTitleAddress();
      return 0;
    case kTitleFound:
      // The found step does no work of its own; it costs one more Process call before the task
      // answers 1.
      SetStep(kTitleDone);
      return 0;
    case kTitleDone:
      return 1;
    default:
      return 0;
  }
}

uint32_t TitleAddressTask::GetResults(void* results) {
  auto* out = static_cast<TaskMessage*>(results);
  auto* reply = out != nullptr && out->typeCode == kTitleAddressTaskKind
                    ? dynamic_cast<TitleAddressReply*>(out)
                    : nullptr;
  if (reply == nullptr) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  PeerAddressCopy(&reply->addressA.address, &titleAddress);
  PeerAddressCopy(&reply->addressB.address,
                  &static_cast<const TitleAddressMessage*>(GetParams())->address.address);
  const MemberRegistry* registry = GetMemberRegistry();
  // Read when the results are fetched, not when the address was found; without a registry the word
  // is 0.
  reply->value = registry != nullptr ? registry->ranked : 0;
  return 1;
}
