#include "online/requests/member_sync_request.h"

#include "base/blob.h"
#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/service/operation_registry.h"
#include "online/service_manager_cf4.h"
#include "online/service_manager_d0c.h"
#include "online/session/session_peer_manager.h"
#include "online/session_info.h"
#include "online/tagged_buffer.h"

namespace {

// The operation kinds whose pending entries hold the announcement back.
constexpr uint32_t kSyncWaitKinds[2] = {20, 25};

void SyncFail(MemberSyncRequest* request, uint32_t status, int32_t next) {
  CompleteRequest(request, status, 0);
  request->syncStep = next;
}

bool SyncTimedOut(const MemberSyncRequest* request) {
  return TimerElapsed(&request->stepTimer) > OnlineGetFloat28(request);
}

void FreeWords(WordArray* words) {
  PtrVectorFree(words);
  words->count = 0;
}

// A tagged body sent to the whole session; true when it was handed on.
template <typename Write>
bool SendTagged(ServiceManagerAA8* peers, uint32_t kind, Write write) {
  TaggedBuffer body(1);
  if (!write(&body)) return false;
  return ServiceAA8SendA(peers, kind, body.data, body.size, 1, 1, 0) != 0;
}

}  // namespace

SessionInfoBuffer* MemberSyncArgument(RequestBase* request) {
  auto* record = static_cast<RequestPayload*>(request->operation);
  if (record == nullptr || record->typeCode != kSessionInfoBufferType) return nullptr;
  return static_cast<SessionInfoBuffer*>(record);
}

uint32_t MemberSyncModeA(const SessionInfoBuffer* b) { return b->wordA; }
uint32_t MemberSyncModeB(const SessionInfoBuffer* b) { return b->wordB; }
uint32_t MemberSyncExchangeFlagA(const SessionInfoBuffer* b) { return b->wordD; }
uint32_t MemberSyncExchangeFlagB(const SessionInfoBuffer* b) { return b->wordE; }
uint32_t MemberSyncRequiredCount(const SessionInfoBuffer* b) { return b->wordsGJ[0]; }

MemberSyncRequest::MemberSyncRequest(void* argument) : RequestBase(argument, 40) {
  ClearTriple(&stepTimer);
  UserManager* users = GetUserManager();
  if (users != nullptr) {
    const SessionInfo* session = OnlineFieldAddrA(users);
    ScaleRequestTimeLimit(this, OnlineGetFieldB(session) + OnlineGetFieldC(session));
    users->exchangeWord = 0;
  }
  MemberSyncReset(this);
}

MemberSyncRequest::~MemberSyncRequest() {
  FreeWords(&reportedMasks);
  FreeWords(&pendingMaskKeys);
  FreeWords(&ackedKeys);
}

void MemberSyncReset(MemberSyncRequest* request) {
  for (MemberReply& reply : request->memberReplies) reply = MemberReply{};
  FreeWords(&request->ackedKeys);
  FreeWords(&request->reportedMasks);
  request->goReceived = 0;
  if (UserManager* users = GetUserManager()) {
    PtrVectorFree(&users->peerValues);
    PtrVectorFree(&users->activePeers);
  }
}

uint32_t CountActiveSyncKeys(MemberSyncRequest* request) {
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  if (buffer == nullptr || (MemberSyncExchangeFlagA(buffer) == 0 && MemberSyncExchangeFlagB(buffer) == 0))
    return request->ackedKeys.count;
  const UserManager* users = GetUserManager();
  uint32_t n = 0;
  for (uint32_t i = 0; users != nullptr && i < request->ackedKeys.count; ++i)
    n += IsUserEntryJoined(users, request->ackedKeys.data[i]);
  return n;
}

void SendSyncAnnouncements(MemberSyncRequest* request) {
  ServiceManagerAA8* peers = GetServiceManagerAA8();
  if (peers == nullptr) {
    CompleteRequest(request, kMemberSyncNoSession, 0);
    return;
  }
  UserManager* users = GetUserManager();
  const ServiceManagerCF4* cf4 = GetServiceManagerCF4();
  for (uint32_t key = 0; users != nullptr && key < kMemberSyncKeys; ++key) {
    if (!FindD14RecordThunk(cf4, key) || !TestUserByteFlag(users, key)) continue;
    TaggedBuffer body(1);
    if (!TaggedBufferWriteType3(&body, uint8_t(GetUserByteValue(users, key)))) continue;
    if (ServiceAA8SendTo(peers, key, kSyncAckMessage, body.data, body.size, 1, 1, 0))
      SetUserByteFlag(users, key, 0);
  }
  uint32_t mask = 0;
  for (uint32_t i = 0; i < request->ackedKeys.count; ++i) {
    const uint32_t key = request->ackedKeys.data[i];
    if (key < 32) mask |= 1u << key;
  }
  WordArray& pending = request->pendingMaskKeys;
  while (pending.count != 0 && pending.data != nullptr) {
    const uint32_t key = pending.data[0];
    if (!FindD14RecordThunk(cf4, key)) {
      PtrVectorRemoveAt(&pending, 0);
      return;
    }
    TaggedBuffer body(1);
    const uint8_t sequence = users != nullptr ? uint8_t(GetUserByteValue(users, key)) : 0;
    if (!TaggedBufferWriteType3(&body, sequence) || !TaggedBufferWriteUInt(&body, mask)) return;
    if (!ServiceAA8SendTo(peers, key, kSyncMaskMessage, body.data, body.size, 1, 1, 0)) return;
    PtrVectorRemoveAt(&pending, 0);
  }
}

uint32_t MemberSyncRequest::RequestStart() {
  if (MemberSyncArgument(this) == nullptr || taskService == nullptr) {
    CompleteRequest(this, kRequestStatusUnusable, 0);
    return 0;
  }
  if (GetServiceManagerAA8() == nullptr) {
    CompleteRequest(this, kMemberSyncNoSession, 0);
    return 0;
  }
  const uint32_t n = ServiceD18Forward();
  if (n == 0) {
    CompleteRequest(this, kMemberSyncNoMembers, 0);
    return 0;
  }
  expectedMemberCount = n;
  TimerStart(&stepTimer);
  syncStep = 1;
  return 1;
}

uint32_t MemberSyncRequest::RequestUpdate() {
  switch (syncStep) {
    case 1:
      MemberSyncStep1(this);
      break;
    case 2:
      MemberSyncStep2(this);
      break;
    case 3:
      MemberSyncStep3(this);
      break;
    case 4:
      MemberSyncStep4(this);
      break;
    case 10:
      MemberSyncStep10(this);
      break;
    case 16:
      MemberSyncStep16(this);
      break;
    case 22:
      syncStep = 23;
      break;
    case 23:
      TimerStart(&stepTimer);
      syncStep = 24;
      break;
    case 25:
      if (ServiceManagerAA8* peers = GetServiceManagerAA8()) ServiceAA8SetPeerFlags(peers, 1);
      syncStep = 26;
      break;
    default:
      // The steps of the member counts, the confirmation, the network
      // operation, the readiness exchange and the clean-up are not built:
      // the request waits there.
      break;
  }
  return 0;
}

uint32_t MemberSyncRequest::RequestCancelHook(uint32_t) {
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr) return 0;
  if (IsNetworkBusy(core)) {
    NetworkCoreQueryD04(core, 1);
    return 0;
  }
  if (taskService == nullptr) return 0;
  if (!taskService->IsTaskRunning(&taskHandle)) return 1;
  const TaskSignalMessage stop(cancelReason);
  return taskService->SendTaskMessage(&taskHandle, &stop) != 0 ? 1 : 0;
}

uint32_t MemberSyncRequest::FilterFinalStatus(uint32_t status) { return MemberSyncMapStatus(this, status); }

uint32_t MemberSyncRequest::RequestFire(uint32_t reason) {
  aborted = 1;
  RequestBase::RequestFire(reason);
  return 0;
}

uint32_t MemberSyncRequest::OnPeerError(uint32_t key, uint32_t code) {
  RequestBase::RequestFire(key == GetD14Word28() ? code : kRequestStatusTimedOut);
  return 0;
}

uint32_t MemberSyncMapStatus(const MemberSyncRequest* request, uint32_t code) {
  switch (code) {
    case 0x10000001:
    case 0x10000002:
    case 0x10000003:
    case 0x10000004:
    case 0x10000005:
    case 0x10000007:
    case 0x10000008:
    case 0x1000000A:
    case 0x20000001:
    case 0x20000002:
    case 0x2000000C:
    case 0x40000001:
    case 0x40000002:
    case 0x40000007:
    case 0x40000008:
      return code;
    case 0x100003:
      return kRequestStatusTimedOut;
    case 0x10000006:
    case 0x10000009: {
      uint32_t mapped = request->aborted != 0 ? kRequestStatusTimedOut : code;
      if (request->cancelRequested != 0) {
        if (request->cancelReason == 2) mapped = kRequestStatusTimedOut;
        if (request->cancelReason == 3) mapped = kRequestStatusServiceDown;
      }
      return mapped;
    }
    default:
      return kRequestGenericFailure;
  }
}

void MemberSyncStep1(MemberSyncRequest* request) {
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  if (buffer == nullptr) return CompleteRequest(request, kRequestStatusUnusable, 0);
  if (request->cancelRequested) return SyncFail(request, kRequestStatusCancelled, kSyncClosingStep);
  if (SyncTimedOut(request)) return SyncFail(request, kRequestStatusTimedOut, kSyncClosingStep);
  ServiceManagerAA8* peers = GetServiceManagerAA8();
  if (peers == nullptr) return CompleteRequest(request, kMemberSyncNoSession, 0);
  if (ServiceManagerAA0* registry = GetServiceManagerAA0()) {
    for (uint32_t kind : kSyncWaitKinds) {
      if (ServiceAA0HasEntry(registry, kind)) return;
    }
  }
  UserManager* users = GetUserManager();
  if (users == nullptr) return SyncFail(request, kRequestManagerGone, kSyncClosingStep);
  request->maskMismatch = 0;
  MemberSyncReset(request);
  request->requiredMemberCount = MemberSyncRequiredCount(buffer);
  if (MemberSyncExchangeFlagA(buffer) != 0 || MemberSyncExchangeFlagB(buffer) != 0) {
    for (uint32_t key = 0; key < kMemberSyncKeys; ++key) {
      SetUserEntryFlag(users, key, 2, 0);
      SetUserEntryFlag(users, key, 3, 0);
    }
    request->requiredMemberCount = CountJoinedUserEntries(users);
    if (request->requiredMemberCount < 2) {
      OptionalWordSet(&request->retriesLeft, 0);
      return SyncFail(request, kRequestManagerGone, kSyncClosingStep);
    }
  } else {
    for (UserEntry& entry : users->entries) entry = UserEntry{};
  }
  const uint32_t own = GetD14Word28();
  if (own >= kMemberSyncKeys) return SyncFail(request, kRequestStatusCancelled, kSyncClosingStep);
  SetUserByteValue(users, own, GetUserByteValue(users, own) + 1);  // 7 bits, wrapping
  request->localSequence = GetUserByteValue(users, own);
  const uint8_t sequence = uint8_t(request->localSequence);
  if (SendTagged(peers, kSyncSequenceMessage,
                 [&](TaggedBuffer* body) { return TaggedBufferWriteType3(body, sequence) != 0; })) {
    TimerStart(&request->stepTimer);
    request->syncStep = 2;
  }
}

void MemberSyncStep2(MemberSyncRequest* request) {
  if (request->cancelRequested) return SyncFail(request, kRequestStatusCancelled, kSyncClosingStep);
  if (SyncTimedOut(request)) return SyncFail(request, kRequestStatusTimedOut, kSyncClosingStep);
  if (GetServiceManagerAA8() == nullptr) return CompleteRequest(request, kMemberSyncNoSession, 0);
  SendSyncAnnouncements(request);
  if (CountActiveSyncKeys(request) < request->requiredMemberCount) return;
  if (UserManager* users = GetUserManager()) {
    PtrVectorFree(&users->peerValues);
    PtrVectorFree(&users->activePeers);
  }
  for (MemberReply& reply : request->memberReplies) reply = MemberReply{};
  const ServiceManagerCF4* cf4 = GetServiceManagerCF4();
  for (uint32_t key = 0; key < kMemberSyncKeys; ++key) {
    if (FindD14RecordThunk(cf4, key)) PtrVectorPushBack(&request->pendingMaskKeys, &key);
  }
  uint32_t leader = kSyncNoLeader;
  for (uint32_t i = 0; i < request->ackedKeys.count; ++i) {
    if (request->ackedKeys.data[i] < leader) leader = request->ackedKeys.data[i];
  }
  TimerStart(&request->stepTimer);
  if (leader == GetD14Word28()) {
    request->isLeader = 1;
    request->syncStep = 3;
    return;
  }
  request->syncStep = 4;
}

void MemberSyncStep3(MemberSyncRequest* request) {
  if (request->cancelRequested) return SyncFail(request, kRequestStatusCancelled, kSyncClosingStep);
  if (SyncTimedOut(request) || request->maskMismatch)
    return SyncFail(request, kRequestStatusTimedOut, kSyncClosingStep);
  ServiceManagerAA8* peers = GetServiceManagerAA8();
  if (peers == nullptr) return CompleteRequest(request, kMemberSyncNoSession, 0);
  SendSyncAnnouncements(request);
  if (request->reportedMasks.count < request->requiredMemberCount) return;
  const uint8_t go = 0;
  if (ServiceAA8SendA(peers, kSyncGoMessage, &go, 1, 1, 1, 0)) {
    TimerStart(&request->stepTimer);
    request->syncStep = 4;
  }
}

void MemberSyncStep4(MemberSyncRequest* request) {
  if (request->cancelRequested) return SyncFail(request, kRequestStatusCancelled, kSyncClosingStep);
  ServiceManagerAA8* peers = GetServiceManagerAA8();
  if (peers == nullptr) return CompleteRequest(request, kMemberSyncNoSession, 0);
  if (SyncTimedOut(request) || request->maskMismatch)
    return SyncFail(request, kRequestStatusTimedOut, kSyncClosingStep);
  SendSyncAnnouncements(request);
  if (request->goReceived == 0) return;
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  const uint32_t mode = buffer == nullptr              ? 0
                        : MemberSyncModeA(buffer) != 0 ? 1
                        : MemberSyncModeB(buffer) != 0 ? 2
                                                       : 0;
  if (SendTagged(peers, kSyncModeMessage,
                 [&](TaggedBuffer* body) { return TaggedBufferWriteUInt(body, mode) != 0; })) {
    TimerStart(&request->stepTimer);
    request->syncStep = 5;
  }
}

void MemberSyncStep10(MemberSyncRequest* request) {
  constexpr int32_t kUndoTask = 20;
  if (request->cancelRequested) return SyncFail(request, kRequestStatusCancelled, kUndoTask);
  ServiceManagerAA8* peers = GetServiceManagerAA8();
  if (peers == nullptr) return SyncFail(request, kRequestManagerGone, kUndoTask);
  if (SyncTimedOut(request)) return SyncFail(request, kRequestStatusTimedOut, kUndoTask);
  if (request->expectedMemberCount != ServiceD18Forward() || ServiceAA8FaultWord(peers) != 0)
    return SyncFail(request, 0x20000001, kUndoTask);
  const ServiceManagerCF4* cf4 = GetServiceManagerCF4();
  uint32_t confirmed = 0;
  for (uint32_t key = 0; key < peers->peerCount; ++key) {
    if (FindD14RecordThunk(cf4, key) && ServiceAA8GetPeerFlag(peers, key) == 2) ++confirmed;
  }
  if (confirmed < request->requiredMemberCount) return;
  if (ServiceAA8Readiness(peers) == 0) return;
  const UserManager* users = GetUserManager();
  if (users == nullptr) return SyncFail(request, kRequestManagerGone, kUndoTask);
  const WordArray& keys = users->activePeers;
  if (keys.count < request->requiredMemberCount) return;
  if (keys.count == 0) return SyncFail(request, kRequestManagerGone, kUndoTask);
  uint32_t inPlay = 0;
  for (uint32_t i = 0; i < keys.count; ++i) {
    if (keys.data[i] < kUserPeerCount && users->entries[keys.data[i]].state == 1) ++inPlay;
  }
  if (inPlay < 2) return SyncFail(request, kRequestManagerGone, kUndoTask);
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  if (buffer != nullptr && (MemberSyncModeA(buffer) != 0 || MemberSyncModeB(buffer) != 0)) {
    if (!ServiceAA8PrepareMemberTable(peers)) return SyncFail(request, 0x20000001, kUndoTask);
    request->syncStep = ServiceD18Forward() >= 2 && request->requiredMemberCount >= 2 ? 11 : kSyncFinishStep;
    return;
  }
  ClearTriple(&request->stepTimer);
  TimerStart(&request->stepTimer);
  request->syncStep = 14;
}

void MemberSyncStep16(MemberSyncRequest* request) {
  UserManager* users = GetUserManager();
  const SessionInfoBuffer* buffer = MemberSyncArgument(request);
  if (users != nullptr) {
    if (buffer != nullptr && MemberSyncExchangeFlagA(buffer) == 0 && MemberSyncExchangeFlagB(buffer) == 0)
      SetUserFlagBit(users, 6, 1);
    uint32_t inPlay = 0;
    for (uint32_t i = 0; i < users->activePeers.count; ++i) {
      const uint32_t key = users->activePeers.data[i];
      if (key < kUserPeerCount && users->entries[key].state == 1) ++inPlay;
    }
    users->memberCountWord = inPlay;
  }
  request->syncStep = kSyncFinishStep;
}

uint32_t MemberSyncRequest::OnServiceMessage(uint32_t sender, uint32_t type, const uint8_t* data,
                                             uint32_t length) {
  switch (type) {
    case kSyncReadyMessage:
      // A reply names a member key; a body shorter than its word or a key
      // beyond the members' cannot be stored and is left alone.
      if (sender >= kMemberSyncKeys || data == nullptr || length < 4) return 0;
      memberReplies[sender] = MemberReply{1, LoadBE32(data)};
      return 1;
    case kSyncAckMessage:
      return MemberSyncOnAck(this, sender, data, length);
    case kSyncMaskMessage:
      return MemberSyncOnKeyMask(this, sender, data, length);
    case kSyncGoMessage:
      goReceived = 1;
      return 1;
    default:
      return 0;
  }
}

uint32_t MemberSyncOnAck(MemberSyncRequest* request, uint32_t key, const uint8_t* data, uint32_t length) {
  TaggedBuffer body(2);
  if (data == nullptr || !TaggedBufferAssign(&body, data, length)) return 0;
  uint8_t sequence = 0;
  if (!TaggedBufferReadType3(&body, &sequence)) return 0;
  if (sequence == request->localSequence && key < kMemberSyncKeys)
    PtrVectorPushBack(&request->ackedKeys, &key);
  return 1;
}

uint32_t MemberSyncOnKeyMask(MemberSyncRequest* request, uint32_t, const uint8_t* data, uint32_t length) {
  TaggedBuffer body(2);
  if (data == nullptr || !TaggedBufferAssign(&body, data, length)) return 0;
  uint8_t sequence = 0;
  uint32_t mask = 0;
  if (!TaggedBufferReadType3(&body, &sequence) || !TaggedBufferReadUInt(&body, &mask)) return 0;
  if (sequence != request->localSequence) return 0;
  WordArray& masks = request->reportedMasks;
  if (masks.count == 0 || masks.data[0] == mask) {
    PtrVectorPushBack(&masks, &mask);
  } else {
    request->maskMismatch = 1;
  }
  return 0;
}
