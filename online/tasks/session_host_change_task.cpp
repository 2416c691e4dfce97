/*
 * Sends two overlapped requests one after the other, the host change and then the modify, and both
 * share the request member and the cancel worker. Process does one step at a time, and the second
 * request is issued only after the first has succeeded. sessionInfo carries the identity through
 * the whole run: it is filled from the parameters or by the service, and GetResults hands it to
 * the caller and the probe listener. An error at any step sets the result and jumps to the done
 * step, where Process returns 1.
 */
#include "online/tasks/session_host_change_task.h"

#include <cstring>

#include "online/online_data.h"
#include "online/requests/session_task_records.h"
#include "online/services/member_registry.h"
#include "online/services/qos_manager.h"
#include "online/tasks/session_requests.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xprofile.h"

namespace {

// The numbering has to begin at 1, because Start enters through StartAtStepOne.
constexpr uint32_t kHostChangeIssue = 1;
constexpr uint32_t kHostChangeWait = 2;
constexpr uint32_t kHostChangeRead = 3;
constexpr uint32_t kHostChangeModify = 4;
constexpr uint32_t kHostChangeModifyWait = 5;
constexpr uint32_t kHostChangeEnd = 6;
constexpr uint32_t kHostChangeDone = 7;

// The parameter record's fields as the host change reads them.
struct HostChangeParams {
  const KeyedValueVector* properties;
  uint32_t userIndex;
  uint32_t hosting;
  // These three are read only when hosting is 0.
  const uint8_t* hostAddress;
  const uint8_t* hostSessionId;
  const uint8_t* hostKey;
  uint32_t publicSlots;
  uint32_t privateSlots;
  // The game bytes the new host's listener answers probes with.
  const uint8_t* qosData;
  uint32_t qosLength;
};

// The pointers lead into the record, so the result must not outlive the task's parameters. The
// steps read the record afresh instead of storing this. The length counts only together with its
// bytes: without extraBytes it is 0, whatever words[4] holds.
HostChangeParams ReadHostChangeParams(const TaskMessage* params) {
  const auto* r = static_cast<const SessionHostChangeMessage*>(params);
  return HostChangeParams{&r->values,
                          r->byte,
                          r->word,
                          r->address.address.block,
                          r->sessionId.bytes,
                          r->key.bytes,
                          r->words[0],
                          r->words[1],
                          r->extraBytes,
                          r->extraBytes != nullptr ? r->words[4] : 0};
}

// The handle is looked up for each request, so both go to the session the registry holds at that
// moment.
int32_t CurrentSessionHandle() {
  const MemberRegistry* registry = GetMemberRegistry();
  return registry != nullptr ? registry->sessionHandle : kNoSessionHandle;
}

}  // namespace

SessionHostChangeTask::SessionHostChangeTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

SessionHostChangeTask::~SessionHostChangeTask() { ReleaseBlock(); }

// The id is cleared after the release, so the destructor does not release a block that
// ReadHostChange has already let go.
void SessionHostChangeTask::ReleaseBlock() {
  if (identityBlock != 0) zorn::xapi::ReleaseMessageBlock(identityBlock);
  identityBlock = 0;
}

uint32_t SessionHostChangeTask::Validate() {
  if (GetParams() == nullptr || ParamsKind() != kSessionHostChangeTaskKind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}

uint32_t SessionHostChangeTask::Start() { return StartAtStepOne(this); }

void SessionHostChangeTask::IssueHostChange() {
  // A cancel that came before the first step ends the task with nothing sent; later ones are
  // handled in Wait.
  if (IsCancelled()) {
    SetResult(kTaskResultCancelled, 0);
    SetStep(kHostChangeDone);
    return;
  }
  const HostChangeParams p = ReadHostChangeParams(GetParams());
  // Only a new host names its local user here. A client sends 254, but IssueModify still publishes
  // the properties under p.userIndex.
  const uint32_t user = p.hosting != 0 ? p.userIndex : kHostChangeNoLocalUser;
  // Clearing removes the identity of an earlier run; a new host must send an empty block for the
  // service to fill.
  sessionInfo = SessionIdentity{};
  if (p.hosting == 0) {
    std::memcpy(sessionInfo.hostAddress, p.hostAddress, sizeof sessionInfo.hostAddress);
    std::memcpy(sessionInfo.sessionId, p.hostSessionId, sizeof sessionInfo.sessionId);
    std::memcpy(sessionInfo.key, p.hostKey, sizeof sessionInfo.key);
  }
  // Only one id is kept, so an old block has to be released before its id is overwritten.
  ReleaseBlock();
  identityBlock = zorn::xapi::RegisterMessageBlock(&sessionInfo, sizeof sessionInfo);
  request = OVERLAPPED{};
  const uint32_t r =
      SessionHostChangeRequest(CurrentSessionHandle(), user, &sessionInfo, identityBlock, &request);
  if (r == 0 || r == ERROR_IO_PENDING) {
    StartTimer();
    SetStep(kHostChangeWait);
    return;
  }
  SetResult(TranslateError(r), r);
  SetStep(kHostChangeDone);
}

// True means only that the request is no longer pending; it may have ended with an error, so the
// caller must read its result. False covers a request still pending, a cancel still running and a
// finished cancel, which has also moved the step to done.
bool SessionHostChangeTask::Wait() {
  const CancelState cancel = CancelOnTimeOut(this, &cancelWorker, &request, true);
  if (cancel == CancelState::Ended) SetStep(kHostChangeDone);
  return cancel == CancelState::None && !RequestPending(request);
}

void SessionHostChangeTask::ReadHostChange() {
  // The request is over, so the block can go. sessionInfo itself stays filled for GetResults.
  ReleaseBlock();
  const uint32_t r = SessionRequestResult(&request);
  if (r == 0) {
    SetStep(kHostChangeModify);
    return;
  }
  SetResult(TranslateError(r), r);
  SetStep(kHostChangeDone);
}

void SessionHostChangeTask::IssueModify() {
  const HostChangeParams p = ReadHostChangeParams(GetParams());
  for (uint32_t i = 0; i < p.properties->count; ++i) PublishUserProperty(p.userIndex, p.properties->data[i]);
  const MemberRegistry* registry = GetMemberRegistry();
  // The flags recorded at the create lack the host bit, so it is added here for a new host: 0x43E
  // becomes 0x43F, while a client sends 0x43E unchanged.
  uint32_t flags = registry != nullptr ? registry->sessionFlags : 0;
  if (p.hosting != 0) flags |= 0x1;
  request = OVERLAPPED{};
  const uint32_t r =
      SessionModifyRequest(CurrentSessionHandle(), flags, p.publicSlots, p.privateSlots, &request);
  if (r == 0 || r == ERROR_IO_PENDING) {
    // The timer is started again, so that the modify does not run on what the host change left of
    // its time.
    StartTimer();
    SetStep(kHostChangeModifyWait);
    return;
  }
  SetResult(TranslateError(r), r);
  SetStep(kHostChangeDone);
}

uint32_t SessionHostChangeTask::Process() {
  switch (GetStep()) {
    case kHostChangeIssue:
      IssueHostChange();
      return 0;
    case kHostChangeWait:
      if (Wait()) SetStep(kHostChangeRead);
      return 0;
    case kHostChangeRead:
      ReadHostChange();
      return 0;
    case kHostChangeModify:
      IssueModify();
      return 0;
    case kHostChangeModifyWait:
      if (Wait()) {
        const uint32_t r = SessionRequestResult(&request);
        if (r != 0) {
          SetResult(TranslateError(r), r);
          SetStep(kHostChangeDone);
        } else {
          SetStep(kHostChangeEnd);
        }
      }
      return 0;
    // This step does nothing but move on to the end.
    case kHostChangeEnd:
      SetStep(kHostChangeDone);
      return 0;
    case kHostChangeDone:
      return 1;
    default:
      return 0;
  }
}

uint32_t SessionHostChangeTask::GetResults(void* results) {
  auto* out = static_cast<TaskMessage*>(results);
  if (out == nullptr || out->typeCode != kSessionHostChangeTaskKind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  auto* reply = static_cast<SessionHostChangeReply*>(out);
  reply->address.address = PeerAddress(sessionInfo.hostAddress);
  std::memcpy(reply->sessionId.bytes, sessionInfo.sessionId, sizeof sessionInfo.sessionId);
  std::memcpy(reply->key.bytes, sessionInfo.key, sizeof sessionInfo.key);
  QosManager* qos = GetQosManager();
  // The old listener is stopped in both roles; a client returns just below with it stopped, and
  // only a host starts it again.
  if (qos != nullptr) {
    std::memcpy(qos->listenSessionId, sessionInfo.sessionId, sizeof qos->listenSessionId);
    QosListenStop(qos);
  }
  const HostChangeParams p = ReadHostChangeParams(GetParams());
  if (p.hosting == 0) return 1;
  const MemberRegistry* registry = GetMemberRegistry();
  // Game type and mode are not in this task's parameters, so they come from the registry, where
  // the create recorded them. If the registry is missing or the listener does not start, the task
  // fails although the reply has already been filled.
  if (registry != nullptr && QosListenStart(qos, sessionInfo.sessionId, registry->gameType,
                                            registry->gameMode, p.qosData, p.qosLength, 0))
    return 1;
  SetResult(kTaskResultFailed, 0);
  return 0;
}
