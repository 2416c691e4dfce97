// The session peer manager's per-frame step and join protocol: states 1 to
// 5, the transport callbacks that move it between them, the host's side of a
// join, the two ways of ending with a result code, and the handlers of the
// message kinds 1 to 5 and of the peer message type 1.
#include "online/byte_block.h"
#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/net/network_platform.h"
#include "online/service/operation_registry.h"
#include "online/session/session_peer_manager.h"
#include "online/session_info.h"
#include "online/tagged_buffer.h"
#include "online/values/id_values.h"

namespace {

void ResetProbe(ProbeRecord* record, bool run) {
  if (run)
    TimerStart(&record->timer);
  else
    ClearTriple(&record->timer);
  record->sequence = record->frameCount = record->sampleCount = record->ringPosition = 0;
  for (uint32_t& s : record->samples) s = 0;
}

void ClearTransfers(SessionPeerManager* m) {
  for (uint32_t i = 0; i < m->peerCount; ++i) FragmentBufferReset(&m->slotBuffers[i]);
  BufferListClear(&m->receiveBuffers);
  TransferListClear(&m->gameChunkList);
  TransferListClear(&m->serviceChunkList);
}

OnlineEventDispatcher* Dispatcher() { return GetOnlineEventDispatcher(); }

// A MessageBuffer's first block as a readable TaggedBuffer (empty when the
// block is empty).
bool LoadFirstBlock(TaggedBuffer* buffer, const MessageBuffer* message) {
  if (message->firstLength == 0) return true;
  return TaggedBufferAssign(buffer, message->first, message->firstLength) != 0;
}

bool SendKindTo(uint8_t kind, bool host) {
  TransportBridge* bridge = GetTransportBridge();
  if (bridge == nullptr) return false;
  MessageBuffer buffer;
  buffer.classByte = kind;
  buffer.sendOption = 1;
  return (host ? TransportBridgeSendHost(bridge, &buffer) : TransportBridgeSendAll(bridge, &buffer)) != 0;
}

}  // namespace

uint32_t JoinFailedReasonCode(uint32_t reason) {
  static constexpr uint32_t kCodes[] = {0x10000001, 0x10000005, 0x10000006, 0x10000008,
                                        0x20000009, 0x20000001, 0x20000003, 0x20000005,
                                        0x20000006, 0x20000002, 0x20000001};
  return reason >= 1 && reason <= 11 ? kCodes[reason - 1] : reason;
}

void SessionPeersUpdate(SessionPeerManager* m) {
  if (TransportBridge* bridge = GetTransportBridge()) TransportBridgeUpdate(bridge);
  // A transport callback may have ended this manager's session meanwhile.
  if (GetSessionPeerManager() != m) return;
  if (m->state == kSessionActive) {
    PumpServiceQueue(m);
    PumpDataQueue(m);
    SessionPeersProbeStep(m);
    if (m->leaveCheck) SessionPeersNetworkStep(m);
  } else if (m->state != kSessionIdle) {
    PumpServiceQueue(m);
    const uint32_t state = m->state;
    if (state == kSessionConnected)
      SessionPeersStepConnected(m);
    else if (state == kSessionDescribed)
      SessionPeersStepAnnounce(m);
    if (m->leaveCheck) SessionPeersNetworkStep(m);
    if (!IsSessionStateEnded(state)) SessionPeersCheckJoinTimeout(m);
  }
  if (m->localIsHost && m->hostWorkList.count != 0) AnswerDescriptionRequests(m);
  SessionPeersStateStep(m);
}

void SessionPeersCheckJoinTimeout(SessionPeerManager* m) {
  if (m->timeLimit < TimerElapsed(&m->sessionTimer)) SessionPeersFail(m, 0x10000006);
}

void SessionPeersStepConnected(SessionPeerManager* m) {
  TransportBridge* bridge = GetTransportBridge();
  if (bridge == nullptr || !TransportBridgeCanTransmit(bridge)) {
    SessionPeersFail(m, 0x20000005);
    return;
  }
  if (SendKindTo(kKindDescriptionRequest, true)) m->state = kSessionAwaitDescription;
}

void SessionPeersStepAnnounce(SessionPeerManager* m) {
  TransportBridge* bridge = GetTransportBridge();
  if (bridge == nullptr || !TransportBridgeCanTransmit(bridge)) {
    SessionPeersFail(m, 0x20000005);
    return;
  }
  if (!SendKindTo(kKindAnnounce, false)) return;
  const bool run = SessionPeersProbeMode() != 0;
  for (uint32_t i = 0; i < m->peerCount; ++i) {
    if (FindPeerKeysRecordThunk(bridge, i) != 0) ResetProbe(&m->probeRecords[i], run);
  }
  m->state = kSessionActive;
}

void SessionPeersFail(SessionPeerManager* m, uint32_t code) {
  if (m->state == kSessionIdle || IsSessionStateEnded(m->state)) return;
  for (uint32_t i = 0; i < m->peerCount; ++i) m->readyFlags[i] = 0;
  m->resultPending = 0;
  m->probesSuspended = 0;
  m->leaveCheck = 0;
  ClearTransfers(m);
  m->resultCode = code;
  for (uint32_t i = 0; i < m->peerCount; ++i) ResetProbe(&m->probeRecords[i], false);
  m->state = kSessionEnded;
}

void SessionPeersAbort(SessionPeerManager* m, uint32_t code) {
  ClearTransfers(m);
  if (m->state == kSessionActive) {
    if (OnlineEventDispatcher* d = Dispatcher()) d->RaisePeerErrorEvent(GetPeerKeysLocalKey(), 0x20000002);
    return;
  }
  SessionPeersFail(m, code);
}

void SessionPeersLeave(SessionPeerManager* m) {
  m->resultCode = 0;
  SessionPeersFail(m, 0);
}

void SessionPeersReset(SessionPeerManager* m) {
  m->resultCode = 0;
  const uint32_t s = m->state;
  if (s == kSessionIdle || (s >= kSessionEnded && s <= kSessionClosed)) return;
  SessionPeersFail(m, 0);
}

uint32_t SessionPeerManager::OnJoinInterrupt() {
  // The primary interface's join interrupt.
  if (state != kSessionIdle && state != kSessionActive) SessionPeersFail(this, 0x10000004);
  return 0;
}

uint32_t SessionPeerManager::OnJoinConnected() {
  if (state != kSessionJoining) {
    SessionPeersFail(this, resultCode != 0 ? resultCode : 0x20000001);
    return 0;
  }
  PeerAddressValue host;
  TransportBridge* bridge = GetTransportBridge();
  if (bridge == nullptr || !TransportBridgeGetPeerAddress(bridge, GetPeerKeysAnnouncedKey(), &host.address)) {
    SessionPeersFail(this, 0x20000001);
    return 1;
  }
  UserManager* users = GetUserManager();
  if (users == nullptr) {
    SessionPeersFail(this, 0x20000001);
    return 1;
  }
  alignas(SessionDescriptor) unsigned char storage[sizeof(SessionDescriptor)];
  SessionDescriptor* copy = SessionDescriptorCopyCtor(storage, &users->sessionInfo);
  SetSessionDescriptorAddress(copy, &host);
  if (!SessionInfoReplace(users, copy)) {
    SessionPeersFail(this, 0x20000001);
  } else {
    state = kSessionConnected;
    localIsHost = GetPeerKeysLocalKey() == GetPeerKeysAnnouncedKey() ? 1 : 0;
  }
  SessionDescriptorDtor(copy);
  return 1;
}

uint32_t SessionPeerManager::OnJoinFailed(uint32_t reason) {
  SessionPeersFail(this, JoinFailedReasonCode(reason));
  return 1;
}

uint32_t SessionPeerManager::OnJoinRequest(uint32_t peer, uint32_t* refuse, uint32_t* reason,
                                           const uint8_t* payload, uint32_t* count) {
  if (IsSessionStateEnded(state)) return 1;
  TaggedBuffer buffer(1);
  ByteBlock joinData(1);
  uint32_t pool = 0;
  const uint32_t length = count != nullptr ? *count : 0;
  if (!TaggedBufferAssign(&buffer, payload, length) || !TaggedBufferReadBool(&buffer, &pool) ||
      !TaggedReadTriple(&joinData, &buffer)) {
    *refuse = 1;
    *reason = 0x20000001;
    return 0;
  }
  UserManager* users = GetUserManager();
  auto refuseWith = [&](uint32_t code) {
    *refuse = 1;
    *reason = code;
    return 1u;
  };
  if (users == nullptr) return refuseWith(0x20000001);
  if (users->memberModeState != 0 || users->memberModeChangePending != 0) return refuseWith(0x20000003);
  const SessionDescriptor& s = users->sessionInfo;
  bool room = false;
  if (pool == 1 && s.poolBSlots != 0 && s.poolBFilled < s.poolBSlots) room = true;
  if (!room && s.poolAFilled < s.poolASlots) room = true;
  if (!room) return refuseWith(0x20000003);
  OperationRegistry* registry = GetOperationRegistry();
  if (registry != nullptr && OperationRegistryHasEntry(registry, 25)) return refuseWith(0x20000001);
  OnlineEventDispatcher* d = Dispatcher();
  const uint32_t verdict =
      d != nullptr
          ? d->RaiseJoinRequestEvent(joinData.size != 0 ? joinData.data : nullptr, joinData.size, reason)
          : 1;
  *refuse = verdict == 0 ? 1 : 0;
  if (!PtrVectorPushBack(&pendingPeers, &peer))
    SessionPeersAbort(this, 0x10000001);
  else
    users->pendingActionWord = 1;
  return 1;
}

uint32_t SessionPeerManager::ProvideLocalUserBlock(uint8_t* destination, uint32_t* count, uint32_t capacity) {
  if (IsSessionStateEnded(state)) return 1;
  const UserManager* users = GetUserManager();
  const uint32_t length = users != nullptr ? users->blockALength : 0;
  if (capacity < length) {
    SessionPeersFail(this, 0x10000001);
    return 0;
  }
  *count = length;
  if (length != 0) OnlineMemCopy(destination, users->blockA, length);
  return 1;
}

uint32_t SessionPeerManager::StoreHostUserBlock(const uint8_t* data, uint32_t* count) {
  if (IsSessionStateEnded(state)) return 1;
  UserManager* users = GetUserManager();
  if (users == nullptr) return 0;
  if (!StoreUserBlockA(users, data, count != nullptr ? *count : 0)) {
    SessionPeersFail(this, 0x20000006);
    return 0;
  }
  return 1;
}

uint32_t SessionPeerManager::OnPeerLeft(uint32_t peer) {
  // An index beyond the manager's peers names no per-peer storage.
  if (peer >= peerCount) return 1;
  ProbeRecord& record = probeRecords[peer];
  TimerStop(&record.timer);
  record.sequence = record.frameCount = record.sampleCount = record.ringPosition = 0;
  for (uint32_t& s : record.samples) s = 0;
  latencyAggregate = 0;
  DropQueuedForPeer(this, &gameChunkList, peer);
  DropQueuedForPeer(this, &serviceChunkList, peer);
  FragmentBufferReset(&slotBuffers[peer]);
  RemoveReceiveBuffer(this, peer);
  if (readyFlags[peer] == 0) return 1;
  const uint32_t host = GetPeerKeysAnnouncedKey();
  const uint32_t code = peer == host ? 0x2000000B : 0x20000002;
  readyFlags[peer] = 0;
  if (IsSessionStateEnded(state)) return 1;
  if (OnlineEventDispatcher* d = Dispatcher()) d->RaisePeerErrorEvent(peer, code);
  const uint32_t local = GetPeerKeysLocalKey();
  if (peer == local) return 1;
  if (state == kSessionActive) {
    const UserManager* users = GetUserManager();
    const uint32_t peers = MembershipForward();
    if (users != nullptr && (users->sessionState == 2 || users->sessionState == 3) &&
        (peers == 1 || peers == 2) && probesSuspended) {
      const bool run = SessionPeersProbeMode() != 0;
      for (uint32_t i = 0; i < peerCount; ++i) {
        if (FindPeerKeysRecordThunk(GetTransportBridge(), i) == 0) continue;
        probeRecords[i].frameCount = 0;
        if (run)
          TimerStart(&probeRecords[i].timer);
        else
          ClearTriple(&probeRecords[i].timer);
      }
      if (UserManagerPeerCheckB(users, local)) {
        if (OnlineEventDispatcher* d = Dispatcher()) d->RaiseProbeResumeEvent(users->resultWord);
        resultPending = 0;
        probesSuspended = 0;
        leaveCheck = 0;
      }
      if (UserManagerPeerCheckA(users, local) || UserManagerPeerCheckB(users, local)) leaveCheck = 1;
    }
  } else if (peer == host) {
    SessionPeersFail(this, 0x2000000B);
  }
  return 1;
}

uint32_t SessionPeerManager::OnServiceMessage(uint32_t sender, uint32_t type, const uint8_t* data,
                                              uint32_t length) {
  return OnSessionListenerMessage(this, sender, type, data, length);
}

uint32_t OnSessionListenerMessage(SessionPeerManager* m, uint32_t sender, uint32_t type, const uint8_t* data,
                                  uint32_t count) {
  if (sender >= m->peerCount) {
    SessionPeersAbort(m, 0x20000006);
    return 1;
  }
  switch (type) {
    case kTypeSessionDescription:
      return ReceiveSessionDescription(m, data, count);
    case kTypeProbe:
      // A probe number is exactly 4 bytes; anything else is not answered.
      if (data != nullptr && count == 4) SessionPeersSendProbeReply(m, sender, data);
      return 0;
    case kTypeProbeReply:
      if (data != nullptr && count == 4) SessionPeersRecordProbeReply(m, sender, data);
      return 0;
    default:
      return 0;
  }
}

uint32_t ReceiveSessionDescription(SessionPeerManager* m, const uint8_t* data, uint32_t count) {
  TaggedBuffer buffer(1);
  if (!TaggedBufferAssign(&buffer, data, count)) {
    SessionPeersFail(m, 0x20000006);
    return 0;
  }
  if (!ApplySessionDescription(m, &buffer)) {
    SessionPeersFail(m, 0x20000006);
    return 0;
  }
  if (m->state == kSessionAwaitDescription) {
    m->state = kSessionDescribed;
    return 1;
  }
  SessionPeersFail(m, 0x20000002);
  return 0;
}

uint32_t ApplySessionDescription(SessionPeerManager* m, TaggedBuffer* buffer) {
  UserManager* users = GetUserManager();
  if (users == nullptr) {
    SessionPeersFail(m, 0x20000006);
    return 0;
  }
  const uint32_t preferPoolB = users->sessionInfo.preferPoolB;
  SessionInfo received;
  if (!SessionDescriptorRead(&received, buffer)) {
    SessionPeersFail(m, 0x20000006);
    return 0;
  }
  received.poolAFilled = 0;
  received.poolBFilled = 0;
  received.preferPoolB = preferPoolB;
  if (!SessionInfoReplace(users, &received)) {
    SessionPeersFail(m, 0x20000006);
    return 0;
  }
  SetUserSessionValueFlag(users, received.sessionValueFlag);
  if (received.userFillsFlag != 0) {
    users->memberModeState = 1;
    users->memberModeChangePending = 0;
    users->sessionInfo.userFillsFlag = 1;
  }
  if (TransportBridge* bridge = GetTransportBridge()) TransportBridgeSetLinkValue(bridge, received.linkValue);
  return 1;
}

void AnswerDescriptionRequests(SessionPeerManager* m) {
  if (m->hostWorkList.count == 0) return;
  const uint32_t q = m->hostWorkList.data[0];
  if (q != GetPeerKeysLocalKey() && m->state != kSessionActive) return;
  UserManager* users = GetUserManager();
  TaggedBuffer buffer(1);
  if (users == nullptr || !SessionDescriptorWrite(&users->sessionInfo, &buffer)) {
    SessionPeersAbort(m, 0x10000001);
    return;
  }
  if (SessionPeersQueueServiceTo(m, q, kTypeSessionDescription, buffer.data, buffer.size, 1))
    PtrVectorRemoveAt(&m->hostWorkList, 0);
}

uint32_t HandleLatencyReport(SessionPeerManager* m, uint32_t sender, MessageBuffer* message) {
  TaggedBuffer buffer(1);
  uint32_t value = 0;
  uint32_t latency = 0;
  if (!LoadFirstBlock(&buffer, message) || !TaggedBufferReadUInt(&buffer, &value) ||
      !TaggedBufferReadUInt(&buffer, &latency)) {
    SessionPeersAbort(m, 0x20000006);
    return 0;
  }
  if (sender >= m->peerCount) return 0;
  m->readyFlags[sender] = value;
  if (latency > m->latencyAggregate) m->latencyAggregate = latency;
  return 1;
}

uint32_t HandleDescriptionRequest(SessionPeerManager* m, uint32_t sender, MessageBuffer*) {
  if (!PtrVectorPushBack(&m->hostWorkList, &sender)) {
    SessionPeersAbort(m, 0x10000001);
    return 0;
  }
  return 1;
}

uint32_t HandleHostSettings(SessionPeerManager* m, uint32_t, MessageBuffer* message) {
  TaggedBuffer buffer(1);
  uint32_t value = 0;
  uint32_t hasBlock = 0;
  uint8_t area[kUserBlockBytes] = {};
  uint32_t areaLength = 0;
  if (!LoadFirstBlock(&buffer, message) || !TaggedBufferReadUInt(&buffer, &value) ||
      !TaggedBufferReadBool(&buffer, &hasBlock) ||
      (hasBlock == 1 && !TaggedBufferReadBlob(&buffer, area, &areaLength, sizeof area))) {
    SessionPeersAbort(m, 0x20000006);
    return 0;
  }
  if (UserManager* users = GetUserManager()) {
    SetUserIntervalWord(users, value);
    StoreUserBlockB(users, hasBlock == 1 ? area : nullptr, hasBlock == 1 ? areaLength : 0);
  }
  m->resultPending = 1;
  return 1;
}

uint32_t BroadcastHostSettings(SessionPeerManager* m, uint32_t value, const void* data, uint32_t count) {
  const UserManager* users = GetUserManager();
  if (users == nullptr || users->sessionState != 1 || m->state != kSessionActive) return 0;
  TaggedBuffer buffer(1);
  const uint32_t hasBlock = data != nullptr && count != 0 ? 1 : 0;
  if (!TaggedBufferWriteUInt(&buffer, value) || !TaggedBufferWriteBool(&buffer, hasBlock) ||
      (hasBlock && !TaggedBufferWriteBlob(&buffer, data, count))) {
    SessionPeersAbort(m, 0x10000001);
    return 0;
  }
  return SessionPeersSendKindToAll(kKindHostSettings, buffer.data, buffer.size) != 0 ? 1 : 0;
}

uint32_t SessionPeersResyncPeers(SessionPeerManager* m) {
  TransportBridge* bridge = GetTransportBridge();
  UserManager* users = GetUserManager();
  if (bridge == nullptr || users == nullptr) return 0;
  TransportBridgeBeginResync(bridge);
  for (uint32_t i = 0; i < m->peerCount; ++i) {
    for (uint32_t n = 0; n < users->activePeers.count; ++n) {
      const uint32_t entry = users->activePeers.data[n];
      if (entry < kUserPeerCount && users->entries[entry].key == i) {
        TransportBridgeReportPeerState(bridge, i, users->entries[entry].state);
        break;
      }
    }
  }
  if (TransportBridgeEndResync(bridge)) {
    m->probesSuspended = 1;
    m->leaveCheck = 0;
    return 1;
  }
  return 0;
}

void SessionPeersNetworkStep(SessionPeerManager* m) {
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr) return;
  if (NetworkCoreForwardNetSessionW(core) != 0) return;
  if (NetworkPlatformSubState(core) == 7 && NetworkCoreForwardLockstepC(core) != 0) {
    ClearNetworkFailureReason(core);
    if (NetworkCoreStepLockstep(core) == 0) SessionPeersAbort(m, 0x20000001);
  }
  m->leaveCheck = 0;
}
