/*
 * Sets up a session through one overlapped request and passes its handle on. Validate empties the
 * object, Start reads the parameters, publishes the user's values and sends the create, and
 * Process polls until the request ends or is cancelled. Finish then copies the handle and game
 * settings to the member registry, and GetResults fills a host's reply and starts the probe
 * listener. The request works on members of the task between calls, so the task must outlive it.
 * handedOver tells whether the task or the registry answers for the handle.
 */
#include "online/tasks/session_create_task.h"

#include <cstring>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/search_task_records.h"
#include "online/services/member_registry.h"
#include "online/services/qos_manager.h"
#include "online/services/voice_chat_manager.h"
#include "online/tasks/session_requests.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xprofile.h"

namespace {

// The parameter record's fields as the create reads them (the request side
// fills the record's words in its own order: slots, fills, control word).
struct CreateParams {
  const KeyedValueVector* properties;
  uint32_t userIndex;
  uint32_t publicSlots;
  uint32_t privateSlots;
  uint32_t hosting;
  // The three host pointers are read only when hosting is 0; a new host has no identity to bring.
  const uint8_t* hostAddress;
  const uint8_t* hostSessionId;
  const uint8_t* hostKey;
  const uint8_t* qosData;
  uint32_t qosLength;
  uint32_t optionWord;
};

// The result points into the record and owns nothing, so it is good only as long as the task's
// parameters are. Without a blob the length is forced to 0, so a leftover blobLength never travels
// with a null pointer.
CreateParams ReadCreateParams(const TaskMessage* params) {
  const auto* r = static_cast<const SessionCreateMessage*>(params);
  return CreateParams{&r->values,
                      r->byte,
                      r->words[0],
                      r->words[1],
                      r->words[4],
                      r->address.address.block,
                      r->sessionId.bytes,
                      r->key.bytes,
                      r->blob,
                      r->blob != nullptr ? r->blobLength : 0,
                      r->flagWord};
}

// Key and type must both match: an entry with key 0x800A stored under type 12 is passed over, and
// Start then refuses the record.
uint32_t FindCreateProperty(const KeyedValueVector* properties, uint32_t id, uint8_t type) {
  for (uint32_t i = 0; i < properties->count; ++i) {
    if (properties->data[i].key == id && properties->data[i].typeByte == type) return 1;
  }
  return 0;
}

// Resets only the fields that Finish writes; the member list and the in-play mark are not touched.
void ClearRegistrySession(MemberRegistry* registry) {
  if (registry == nullptr) return;
  registry->sessionHandle = kNoSessionHandle;
  registry->sessionFlags = 0;
  registry->gameType = 0;
  registry->gameMode = 0;
  registry->ranked = 0;
}

}  // namespace

SessionCreateTask::SessionCreateTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

// A handle that never reached the member registry is closed.
SessionCreateTask::~SessionCreateTask() {
  ReleaseBlocks();
  CloseOwnHandle();
}

// Zero means that no block is registered. Clearing the ids makes repeated calls harmless, which
// matters because Validate, Finish and the destructor all come through here.
void SessionCreateTask::ReleaseBlocks() {
  if (identityBlock != 0) zorn::xapi::ReleaseMessageBlock(identityBlock);
  if (nonceBlock != 0) zorn::xapi::ReleaseMessageBlock(nonceBlock);
  identityBlock = 0;
  nonceBlock = 0;
}

// After Finish the registry holds the same handle number, so closing it here would break the
// session for the tasks that read it from there. The task forgets its copy in either case.
void SessionCreateTask::CloseOwnHandle() {
  if (handedOver == 0 && sessionHandle != kNoSessionHandle) XSessionCloseHandle(sessionHandle);
  sessionHandle = kNoSessionHandle;
}

uint32_t SessionCreateTask::Validate() {
  if (GetParams() == nullptr || ParamsKind() != kSessionCreateTaskKind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  // Leftovers of an earlier run go first, while handedOver still tells who owns the old handle.
  // Were handedOver cleared before this, a handle that the registry holds would be closed.
  ReleaseBlocks();
  CloseOwnHandle();
  sessionInfo = SessionIdentity{};
  request = OVERLAPPED{};
  std::memset(userName, 0, sizeof userName);
  std::memset(nonce, 0, sizeof nonce);
  createFlags = 0;
  ranked = 0;
  gameType = 0;
  gameMode = 0;
  handedOver = 0;
  return 1;
}

uint32_t SessionCreateTask::Start() {
  if (IsCancelled()) {
    SetResult(kTaskResultCancelled, 0);
    return 2;
  }
  const CreateParams p = ReadCreateParams(GetParams());
  // Both contexts are checked before anything is published, so a refused record leaves the user's
  // contexts and properties as they were.
  if (!FindCreateProperty(p.properties, kContextGameType, kContextValueType) ||
      !FindCreateProperty(p.properties, kContextGameMode, kContextValueType)) {
    SetResult(kTaskResultBadParams, 0);
    return 2;
  }
  createFlags = kSessionCreateBase;
  // A client copies in the identity it was given. For a host the block stays zeroed from Validate,
  // and GetResults later reads from it what the create has put there.
  if (p.hosting == 0) {
    std::memcpy(sessionInfo.hostAddress, p.hostAddress, sizeof sessionInfo.hostAddress);
    std::memcpy(sessionInfo.sessionId, p.hostSessionId, sizeof sessionInfo.sessionId);
    std::memcpy(sessionInfo.key, p.hostKey, sizeof sessionInfo.key);
  }
  const uint32_t r = XUserGetName(p.userIndex, userName, sizeof userName);
  // GetResults reads the name as text, so the last byte is always a terminator, even if the call
  // filled the whole buffer.
  userName[sizeof userName - 1] = '\0';
  if (r != 0) {
    SetResult(TranslateError(r), r);
    return 2;
  }
  for (uint32_t i = 0; i < p.properties->count; ++i) {
    const KeyedValue& entry = p.properties->data[i];
    if (!PropertyIsContext(entry.key)) {
      PublishUserProperty(p.userIndex, entry);
      continue;
    }
    const uint32_t v = uint32_t(entry.value.value.bits);
    if (entry.key == kContextGameType) {
      gameType = v;
      // Game type 0 is the ranked one: it gives 0x400 | 0x3E = 0x43E, while any other value gives
      // 0x400 | 0x2E = 0x42E.
      ranked = v == 0 ? 1 : 0;
      createFlags |= v == 0 ? kSessionCreateRanked : kSessionCreateStandard;
    } else if (entry.key == kContextGameMode) {
      gameMode = v;
    }
    XMsgRequestHelper(p.userIndex, entry.key, v);
  }
  if (p.optionWord != 0) createFlags |= kSessionCreateOption;
  // The host bit goes into the request but not into createFlags, so the registry's copy lacks it.
  // A ranked host with the option set sends 0x63F and records 0x63E.
  const uint32_t flags = createFlags | (p.hosting != 0 ? kSessionCreateHost : 0);
  identityBlock = zorn::xapi::RegisterMessageBlock(&sessionInfo, sizeof sessionInfo);
  nonceBlock = zorn::xapi::RegisterMessageBlock(nonce, sizeof nonce);
  request = OVERLAPPED{};
  const uint32_t c = SessionCreateRequest(flags, p.userIndex, p.publicSlots, p.privateSlots, nonceBlock,
                                          &sessionInfo, identityBlock, &request, &sessionHandle);
  // A create that ends at once is treated like a pending one, so its final answer is read in one
  // place, Process.
  if (c == 0 || c == ERROR_IO_PENDING) {
    StartTimer();
    return 1;
  }
  SetResult(TranslateError(c), c);
  return 2;
}

uint32_t SessionCreateTask::Process() {
  // The cancel check comes before the poll: while the worker is cancelling, or once it has
  // finished, the request's own answer is not read.
  switch (CancelOnTimeOut(this, &cancelWorker, &request, true)) {
    case CancelState::Running:
      return 0;
    case CancelState::Ended:
      return 2;
    case CancelState::None:
      break;
  }
  if (RequestPending(request)) return 0;
  const uint32_t r = SessionRequestResult(&request);
  if (r == 0) return 1;
  SetResult(TranslateError(r), r);
  return 2;
}

uint32_t SessionCreateTask::Finish() {
  ReleaseBlocks();
  // Without a registry handedOver stays 0, and the destructor closes the handle.
  if (MemberRegistry* registry = GetMemberRegistry()) {
    registry->sessionHandle = sessionHandle;
    registry->sessionFlags = createFlags;
    registry->gameType = gameType;
    registry->gameMode = gameMode;
    registry->ranked = ranked;
    handedOver = 1;
  }
  return 1;
}

// Every failure here, even a reply record of the wrong kind, falls through to the end, where the
// session is given up and the registry cleared. A caller that passes a wrong record therefore
// loses the session.
uint32_t SessionCreateTask::GetResults(void* results) {
  MemberRegistry* registry = GetMemberRegistry();
  auto* out = static_cast<TaskMessage*>(results);
  uint32_t code = 0;
  if (out == nullptr || out->typeCode != kSessionCreateTaskKind) {
    code = kTaskResultBadParams;
  } else {
    const CreateParams p = ReadCreateParams(GetParams());
    if (p.hosting == 0) return 1;  // a client has nothing to deliver
    auto* reply = static_cast<SessionCreateReply*>(out);
    Variant name(kTaskRecordAllocTag);
    if (!VariantSetText(&name, userName) ||
        !KeyedValueSetSet(reply, kPropertyHostName, kPropertyTextType, &name.value)) {
      code = kTaskResultWrongKind;
    } else {
      reply->address.address = PeerAddress(sessionInfo.hostAddress);
      std::memcpy(reply->sessionId.bytes, sessionInfo.sessionId, sizeof sessionInfo.sessionId);
      std::memcpy(reply->key.bytes, sessionInfo.key, sizeof sessionInfo.key);
      // The bytes 00 00 00 00 00 00 01 02 become the number 0x102.
      reply->value = LoadBE64(nonce);
      if (QosListenStart(GetQosManager(), sessionInfo.sessionId, gameType, gameMode, p.qosData, p.qosLength,
                         0))
        return 1;
      code = kTaskResultFailed;
    }
  }
  // The session is given up: its handle is closed, not dropped open.
  if (registry != nullptr && handedOver != 0 && registry->sessionHandle == sessionHandle &&
      sessionHandle != kNoSessionHandle)
    XSessionCloseHandle(sessionHandle);
  // A handle that was never handed over is kept here, so that the destructor still closes it.
  if (handedOver != 0) sessionHandle = kNoSessionHandle;
  ClearRegistrySession(registry);
  SetResult(code, 0);
  return 0;
}

// Voice is allowed again only after a failed run; after a good one its state is left alone.
uint32_t SessionCreateTask::Release() {
  if (GetResultCode() != 0) {
    if (VoiceChatManager* voice = GetVoiceChatManager()) voice->SetVoiceAllowed(1);
  }
  return 0;
}
