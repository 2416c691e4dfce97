// The session peer manager's sending side: the one routine that hands a
// message to the session transport, the typed senders, the link probes and
// their latency figure, and the leave sequence.
#include <cmath>

#include "base/blob.h"
#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/service/operation_registry.h"
#include "online/session/session_peer_manager.h"
#include "online/tagged_buffer.h"

uint32_t SessionPeersProbeMode() {
  const UserManager* users = GetUserManager();
  return users != nullptr ? GetUserSessionProbeSetting(users) : 0;
}

uint32_t SessionPeersTransmit(SessionPeerManager*, uint8_t kind, uint32_t mode, uint32_t target,
                              TypedMessage* message, uint32_t reliable, uint32_t minimum) {
  TransportBridge* bridge = GetTransportBridge();
  if (bridge == nullptr || !TransportBridgeCanTransmit(bridge)) return 0;
  if (reliable == 0) {
    const uint32_t percent = minimum > 100 ? 100 : minimum;
    uint32_t passes = 0;
    if (mode == kSendAll)
      passes = TransportBridgeCanSendAll(bridge, percent);
    else if (mode == kSendHost)
      passes = TransportBridgeCanSendHost(bridge, percent);
    else if (mode == kSendPeer)
      passes = TransportBridgeCanSendTo(bridge, target, percent);
    if (!passes) return 0;
  }
  MessageBuffer buffer;
  buffer.sendOption = reliable;
  buffer.classByte = kind;
  if (const uint8_t* first = TypedMessageData(message)) {
    if (!MessageBufferSetFirst(&buffer, first, TypedMessageLength(message))) return 0;
  }
  if (const uint8_t* second = TypedMessageExtraData(message)) {
    if (!MessageBufferSetSecond(&buffer, second, TypedMessageExtraLength(message))) return 0;
  }
  switch (mode) {
    case kSendAll:
      return TransportBridgeSendAll(bridge, &buffer);
    case kSendHost:
      return TransportBridgeSendHost(bridge, &buffer);
    case kSendPeer:
      return TransportBridgeSendTo(bridge, target, &buffer);
    default:
      return 0;
  }
}

namespace {

uint32_t SendTyped(SessionPeerManager* m, uint32_t mode, uint32_t peer, uint32_t type, const void* data,
                   uint32_t length, uint32_t bodyFlag, uint32_t reliable, uint32_t minimum) {
  if ((length != 0 && data == nullptr) || length > kTypedPayloadLimit || m->state != kSessionActive) return 0;
  TypedMessage message;
  const uint32_t set = bodyFlag != 0 ? TypedMessageSetBody(&message, data, length)
                                     : TypedMessageSetExtra(&message, data, length);
  if (!set) return 0;
  // The type word goes in after the body: an empty body clears the first
  // block, and a message must not lose its type.
  TypedMessageSetType(&message, type);
  return SessionPeersTransmit(m, kKindServiceMessage, mode, peer, &message, reliable, minimum) != 0 ? 1 : 0;
}

// The probe number travels as 4 bytes, most significant first.
void SetProbeBody(TypedMessage* message, uint32_t type, uint32_t number) {
  uint8_t body[4];
  StoreBE32(body, number);
  TypedMessageSetBody(message, body, 4);
  TypedMessageSetType(message, type);
}

void ResetProbe(ProbeRecord* record, bool run) {
  if (run)
    TimerStart(&record->timer);
  else
    ClearTriple(&record->timer);
}

bool HasMember(uint32_t peer) { return FindPeerKeysRecordThunk(GetTransportBridge(), peer) != 0; }

}  // namespace

uint32_t SessionPeersSendA(SessionPeerManager* m, uint32_t type, const void* data, uint32_t length,
                           uint32_t bodyFlag, uint32_t reliable, uint32_t minimum) {
  return SendTyped(m, kSendAll, 0xFFFFFFFFu, type, data, length, bodyFlag, reliable, minimum);
}

uint32_t SessionPeersSendTo(SessionPeerManager* m, uint32_t peer, uint32_t type, const void* data,
                            uint32_t length, uint32_t bodyFlag, uint32_t reliable, uint32_t minimum) {
  return SendTyped(m, kSendPeer, peer, type, data, length, bodyFlag, reliable, minimum);
}

uint32_t SessionPeersSendB(SessionPeerManager* m, uint32_t type, const void* data, uint32_t length,
                           uint32_t bodyFlag, uint32_t reliable, uint32_t minimum) {
  return SendTyped(m, kSendHost, 0xFFFFFFFFu, type, data, length, bodyFlag, reliable, minimum);
}

uint32_t SessionPeersSendProbeReply(SessionPeerManager* m, uint32_t peer, const uint8_t* number) {
  if (m->state != kSessionActive || number == nullptr) return 0;
  TypedMessage message;
  SetProbeBody(&message, kTypeProbeReply, LoadBE32(number) + 1);
  SessionPeersTransmit(m, kKindServiceMessage, kSendPeer, peer, &message, 1, 0);
  return 0;
}

uint32_t SessionPeersSendLatencyReport(SessionPeerManager* m, uint32_t value) {
  if (m->state != kSessionActive) return 0;
  TaggedBuffer tagged(1);
  if (!TaggedBufferWriteUInt(&tagged, value) || !TaggedBufferWriteUInt(&tagged, m->latencyAggregate))
    return 0;
  return SessionPeersSendKindToAll(kKindLatencyReport, tagged.data, tagged.size);
}

uint32_t SessionPeersSendSignal(SessionPeerManager* m) {
  if (m->state != kSessionActive) return 0;
  return SessionPeersSendKindToAll(kKindSignal, nullptr, 0);
}

uint32_t SessionPeersSendKindToAll(uint8_t kind, const uint8_t* body, uint32_t size) {
  MessageBuffer buffer;
  buffer.classByte = kind;
  buffer.sendOption = 1;
  if (body != nullptr && !MessageBufferSetFirst(&buffer, body, size)) return 0;
  TransportBridge* bridge = GetTransportBridge();
  return bridge != nullptr ? TransportBridgeSendAll(bridge, &buffer) : 0;
}

void SessionPeersProbeStep(SessionPeerManager* m) {
  OperationRegistry* registry = GetOperationRegistry();
  if (registry != nullptr) {
    for (uint32_t kind : {42u, 43u, 44u, 45u, 46u, 47u}) {
      if (OperationRegistryHasEntry(registry, kind)) return;
    }
  }
  if (m->probesSuspended || m->peerCount == 0) return;
  const uint32_t local = GetPeerKeysLocalKey();
  const uint32_t mode = SessionPeersProbeMode();
  for (uint32_t i = 0; i < m->peerCount; ++i) {
    if (!HasMember(i) || i == local) continue;
    ProbeRecord& record = m->probeRecords[i];
    if (TimerElapsed(&record.timer) != 0.0f) ++record.frameCount;
    if (TimerElapsed(&record.timer) >= kSessionProbeInterval && m->state == kSessionActive) {
      TypedMessage message;
      SetProbeBody(&message, kTypeProbe, record.sequence);
      if (SessionPeersTransmit(m, kKindServiceMessage, kSendPeer, i, &message, 1, 0)) {
        ++record.sequence;
        record.frameCount = 0;
        ResetProbe(&record, mode != 0);
      }
    }
  }
}

uint32_t SessionPeersResetProbeSlot(SessionPeerManager* m, uint32_t peer) {
  if (peer >= m->peerCount) return 1;
  ProbeRecord& record = m->probeRecords[peer];
  ResetProbe(&record, SessionPeersProbeMode() != 0);
  record.sequence = record.frameCount = record.sampleCount = record.ringPosition = 0;
  for (uint32_t& s : record.samples) s = 0;
  m->latencyAggregate = 0;
  const int32_t at = PtrVectorFind(&m->pendingPeers, peer);
  if (at >= 0) PtrVectorRemoveAt(&m->pendingPeers, uint32_t(at));
  if (m->readyFlags[peer] != 1) SessionPeersAnnouncePeerReady(m, peer);
  return 1;
}

uint32_t SessionPeersRecordProbeReply(SessionPeerManager* m, uint32_t peer, const uint8_t* number) {
  if (peer >= m->peerCount || number == nullptr) return 0;
  ProbeRecord& record = m->probeRecords[peer];
  if (LoadBE32(number) != record.sequence) return 0;
  record.samples[record.ringPosition] = record.frameCount;
  record.ringPosition = record.ringPosition + 1 >= kProbeSamples ? 0 : record.ringPosition + 1;
  if (record.sampleCount < kProbeSamples) ++record.sampleCount;
  uint32_t r = 0;
  const uint32_t local = GetPeerKeysLocalKey();
  const uint32_t mode = SessionPeersProbeMode();
  for (uint32_t j = 0; j < m->peerCount; ++j) {
    if (j == local || !HasMember(j)) continue;
    if (mode == 1) {
      const uint32_t low = SessionPeersProbeMin(m, j);
      if (r == 0 || low < r) r = low;
    } else if (mode == 2) {
      if (m->latencyAggregate > r) r = m->latencyAggregate;
      const uint32_t high = SessionPeersProbeMax(m, j);
      if (high > r) r = high;
    } else if (mode == 3) {
      const uint32_t mean = SessionPeersProbeMean(m, j);
      if (mean > r) r = mean;
    }
  }
  m->latencyAggregate = r;
  return 0;
}

uint32_t SessionPeersProbeMin(SessionPeerManager* m, uint32_t peer) {
  if (peer >= m->peerCount || !HasMember(peer)) return 0;
  const ProbeRecord& record = m->probeRecords[peer];
  if (record.sampleCount == 0) return 0;
  uint32_t low = record.samples[0];
  for (uint32_t i = 1; i < record.sampleCount; ++i) low = record.samples[i] < low ? record.samples[i] : low;
  return low;
}

uint32_t SessionPeersProbeMax(SessionPeerManager* m, uint32_t peer) {
  if (peer >= m->peerCount || !HasMember(peer)) return 0;
  const ProbeRecord& record = m->probeRecords[peer];
  uint32_t high = 0;
  for (uint32_t i = 0; i < record.sampleCount; ++i)
    high = record.samples[i] > high ? record.samples[i] : high;
  return high;
}

uint32_t SessionPeersProbeMean(SessionPeerManager* m, uint32_t peer) {
  if (peer >= m->peerCount || !HasMember(peer)) return 0;
  const ProbeRecord& record = m->probeRecords[peer];
  if (record.sampleCount == 0) return 0;
  uint64_t sum = 0;
  for (uint32_t i = 0; i < record.sampleCount; ++i) sum += record.samples[i];
  double q = double(sum) / double(record.sampleCount);
  q = q > kProbeMeanThreshold ? q + kProbeMeanOffset : q - kProbeMeanOffset;
  if (q >= 2147483647.0) return 2147483647u;
  return uint32_t(int32_t(std::trunc(q)));
}

void SessionPeersRestartProbes(SessionPeerManager* m) {
  const uint32_t mode = SessionPeersProbeMode();
  for (uint32_t i = 0; i < m->peerCount; ++i) {
    if (!HasMember(i)) continue;
    m->probeRecords[i].frameCount = 0;
    ResetProbe(&m->probeRecords[i], mode != 0);
  }
  m->resultPending = 0;
  m->probesSuspended = 0;
  m->leaveCheck = 0;
  if (TransportBridge* bridge = GetTransportBridge()) TransportBridgeResetPeerStats(bridge);
  if (m->state == kSessionActive) {
    for (uint32_t i = 0; i < m->peerCount; ++i) {
      if (m->readyFlags[i] != 0) m->readyFlags[i] = 1;
    }
  }
}

void SessionPeersStateStep(SessionPeerManager* m) {
  NetworkCoreManager* core = GetNetworkCoreManager();
  const UserManager* users = GetUserManager();
  switch (m->state) {
    case kSessionEnded: {
      const uint32_t sessionState = users != nullptr ? users->sessionState : 0;
      if (sessionState != 2 && sessionState != 3) {
        m->state = kSessionClosing;
        break;
      }
      if (core == nullptr) {
        m->state = kSessionClosing;
        break;
      }
      const uint32_t subState = NetworkPlatformSubState(core);
      if (subState == 0) {
        m->state = kSessionClosing;
        break;
      }
      if (IsNetworkBusy(core)) break;
      if (subState == 15) {
        m->state = kSessionClosing;
        break;
      }
      ClearNetworkFailureReason(core);
      if (IsNetworkAndNetSessionReady(core) == 0)
        m->state = kSessionWaitNetwork;
      else
        ClearNetworkFailureReason(core);
      break;
    }
    case kSessionWaitNetwork:
      if (core != nullptr) {
        if (IsNetworkBusy(core)) break;
        if (NetworkPlatformSubState(core) != 15) ClearNetworkFailureReason(core);
      }
      m->state = kSessionClosing;
      break;
    case kSessionClosing:
      if (TransportBridge* bridge = GetTransportBridge()) TransportBridgeCloseSession(bridge);
      m->state = kSessionClosed;
      break;
    default:
      break;
  }
}
