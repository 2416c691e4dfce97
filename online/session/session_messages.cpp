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

uint32_t ServiceAA8ProbeMode() {
  const UserManager* users = GetUserManager();
  return users != nullptr ? GetUserSessionProbeSetting(users) : 0;
}

uint32_t ServiceAA8Transmit(ServiceManagerAA8*, uint8_t kind, uint32_t mode, uint32_t target,
                            TypedMessage* message, uint32_t reliable, uint32_t minimum) {
  ServiceManagerCF4* cf4 = GetServiceManagerCF4();
  if (cf4 == nullptr || !ServiceCF4CanTransmit(cf4)) return 0;
  if (reliable == 0) {
    const uint32_t percent = minimum > 100 ? 100 : minimum;
    uint32_t passes = 0;
    if (mode == kSendAll)
      passes = ServiceCF4CanSendAll(cf4, percent);
    else if (mode == kSendHost)
      passes = ServiceCF4CanSendHost(cf4, percent);
    else if (mode == kSendPeer)
      passes = ServiceCF4CanSendTo(cf4, target, percent);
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
      return ServiceCF4SendAll(cf4, &buffer);
    case kSendHost:
      return ServiceCF4SendHost(cf4, &buffer);
    case kSendPeer:
      return ServiceCF4SendTo(cf4, target, &buffer);
    default:
      return 0;
  }
}

namespace {

uint32_t SendTyped(ServiceManagerAA8* m, uint32_t mode, uint32_t peer, uint32_t type, const void* data,
                   uint32_t length, uint32_t bodyFlag, uint32_t reliable, uint32_t minimum) {
  if ((length != 0 && data == nullptr) || length > kTypedPayloadLimit || m->state != kSessionActive) return 0;
  TypedMessage message;
  const uint32_t set = bodyFlag != 0 ? TypedMessageSetBody(&message, data, length)
                                     : TypedMessageSetExtra(&message, data, length);
  if (!set) return 0;
  // The type word goes in after the body: an empty body clears the first
  // block, and a message must not lose its type.
  TypedMessageSetType(&message, type);
  return ServiceAA8Transmit(m, kKindServiceMessage, mode, peer, &message, reliable, minimum) != 0 ? 1 : 0;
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

bool HasMember(uint32_t peer) { return FindD14RecordThunk(GetServiceManagerCF4(), peer) != 0; }

}  // namespace

uint32_t ServiceAA8SendA(ServiceManagerAA8* m, uint32_t type, const void* data, uint32_t length,
                         uint32_t bodyFlag, uint32_t reliable, uint32_t minimum) {
  return SendTyped(m, kSendAll, 0xFFFFFFFFu, type, data, length, bodyFlag, reliable, minimum);
}

uint32_t ServiceAA8SendTo(ServiceManagerAA8* m, uint32_t peer, uint32_t type, const void* data,
                          uint32_t length, uint32_t bodyFlag, uint32_t reliable, uint32_t minimum) {
  return SendTyped(m, kSendPeer, peer, type, data, length, bodyFlag, reliable, minimum);
}

uint32_t ServiceAA8SendB(ServiceManagerAA8* m, uint32_t type, const void* data, uint32_t length,
                         uint32_t bodyFlag, uint32_t reliable, uint32_t minimum) {
  return SendTyped(m, kSendHost, 0xFFFFFFFFu, type, data, length, bodyFlag, reliable, minimum);
}

uint32_t ServiceAA8SendProbeReply(ServiceManagerAA8* m, uint32_t peer, const uint8_t* number) {
  if (m->state != kSessionActive || number == nullptr) return 0;
  TypedMessage message;
  SetProbeBody(&message, kTypeProbeReply, LoadBE32(number) + 1);
  ServiceAA8Transmit(m, kKindServiceMessage, kSendPeer, peer, &message, 1, 0);
  return 0;
}

uint32_t ServiceAA8SendLatencyReport(ServiceManagerAA8* m, uint32_t value) {
  if (m->state != kSessionActive) return 0;
  TaggedBuffer tagged(1);
  if (!TaggedBufferWriteUInt(&tagged, value) || !TaggedBufferWriteUInt(&tagged, m->latencyAggregate))
    return 0;
  return ServiceAA8SendKindToAll(kKindLatencyReport, tagged.data, tagged.size);
}

uint32_t ServiceAA8SendSignal(ServiceManagerAA8* m) {
  if (m->state != kSessionActive) return 0;
  return ServiceAA8SendKindToAll(kKindSignal, nullptr, 0);
}

uint32_t ServiceAA8SendKindToAll(uint8_t kind, const uint8_t* body, uint32_t size) {
  MessageBuffer buffer;
  buffer.classByte = kind;
  buffer.sendOption = 1;
  if (body != nullptr && !MessageBufferSetFirst(&buffer, body, size)) return 0;
  ServiceManagerCF4* cf4 = GetServiceManagerCF4();
  return cf4 != nullptr ? ServiceCF4SendAll(cf4, &buffer) : 0;
}

void ServiceAA8ProbeStep(ServiceManagerAA8* m) {
  ServiceManagerAA0* registry = GetServiceManagerAA0();
  if (registry != nullptr) {
    for (uint32_t kind : {42u, 43u, 44u, 45u, 46u, 47u}) {
      if (ServiceAA0HasEntry(registry, kind)) return;
    }
  }
  if (m->probesSuspended || m->peerCount == 0) return;
  const uint32_t local = GetD14LocalKey();
  const uint32_t mode = ServiceAA8ProbeMode();
  for (uint32_t i = 0; i < m->peerCount; ++i) {
    if (!HasMember(i) || i == local) continue;
    ProbeRecord& record = m->probeRecords[i];
    if (TimerElapsed(&record.timer) != 0.0f) ++record.frameCount;
    if (TimerElapsed(&record.timer) >= kSessionProbeInterval && m->state == kSessionActive) {
      TypedMessage message;
      SetProbeBody(&message, kTypeProbe, record.sequence);
      if (ServiceAA8Transmit(m, kKindServiceMessage, kSendPeer, i, &message, 1, 0)) {
        ++record.sequence;
        record.frameCount = 0;
        ResetProbe(&record, mode != 0);
      }
    }
  }
}

uint32_t ServiceAA8ResetProbeSlot(ServiceManagerAA8* m, uint32_t peer) {
  if (peer >= m->peerCount) return 1;
  ProbeRecord& record = m->probeRecords[peer];
  ResetProbe(&record, ServiceAA8ProbeMode() != 0);
  record.sequence = record.frameCount = record.sampleCount = record.ringPosition = 0;
  for (uint32_t& s : record.samples) s = 0;
  m->latencyAggregate = 0;
  const int32_t at = PtrVectorFind(&m->pendingPeers, peer);
  if (at >= 0) PtrVectorRemoveAt(&m->pendingPeers, uint32_t(at));
  if (m->readyFlags[peer] != 1) ServiceAA8AnnouncePeerReady(m, peer);
  return 1;
}

uint32_t ServiceAA8RecordProbeReply(ServiceManagerAA8* m, uint32_t peer, const uint8_t* number) {
  if (peer >= m->peerCount || number == nullptr) return 0;
  ProbeRecord& record = m->probeRecords[peer];
  if (LoadBE32(number) != record.sequence) return 0;
  record.samples[record.ringPosition] = record.frameCount;
  record.ringPosition = record.ringPosition + 1 >= kProbeSamples ? 0 : record.ringPosition + 1;
  if (record.sampleCount < kProbeSamples) ++record.sampleCount;
  uint32_t r = 0;
  const uint32_t local = GetD14LocalKey();
  const uint32_t mode = ServiceAA8ProbeMode();
  for (uint32_t j = 0; j < m->peerCount; ++j) {
    if (j == local || !HasMember(j)) continue;
    if (mode == 1) {
      const uint32_t low = ServiceAA8ProbeMin(m, j);
      if (r == 0 || low < r) r = low;
    } else if (mode == 2) {
      if (m->latencyAggregate > r) r = m->latencyAggregate;
      const uint32_t high = ServiceAA8ProbeMax(m, j);
      if (high > r) r = high;
    } else if (mode == 3) {
      const uint32_t mean = ServiceAA8ProbeMean(m, j);
      if (mean > r) r = mean;
    }
  }
  m->latencyAggregate = r;
  return 0;
}

uint32_t ServiceAA8ProbeMin(ServiceManagerAA8* m, uint32_t peer) {
  if (peer >= m->peerCount || !HasMember(peer)) return 0;
  const ProbeRecord& record = m->probeRecords[peer];
  if (record.sampleCount == 0) return 0;
  uint32_t low = record.samples[0];
  for (uint32_t i = 1; i < record.sampleCount; ++i) low = record.samples[i] < low ? record.samples[i] : low;
  return low;
}

uint32_t ServiceAA8ProbeMax(ServiceManagerAA8* m, uint32_t peer) {
  if (peer >= m->peerCount || !HasMember(peer)) return 0;
  const ProbeRecord& record = m->probeRecords[peer];
  uint32_t high = 0;
  for (uint32_t i = 0; i < record.sampleCount; ++i)
    high = record.samples[i] > high ? record.samples[i] : high;
  return high;
}

uint32_t ServiceAA8ProbeMean(ServiceManagerAA8* m, uint32_t peer) {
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

void ServiceAA8RestartProbes(ServiceManagerAA8* m) {
  const uint32_t mode = ServiceAA8ProbeMode();
  for (uint32_t i = 0; i < m->peerCount; ++i) {
    if (!HasMember(i)) continue;
    m->probeRecords[i].frameCount = 0;
    ResetProbe(&m->probeRecords[i], mode != 0);
  }
  m->resultPending = 0;
  m->probesSuspended = 0;
  m->leaveCheck = 0;
  if (ServiceManagerCF4* cf4 = GetServiceManagerCF4()) ServiceCF4ResetPeerStats(cf4);
  if (m->state == kSessionActive) {
    for (uint32_t i = 0; i < m->peerCount; ++i) {
      if (m->readyFlags[i] != 0) m->readyFlags[i] = 1;
    }
  }
}

void ServiceAA8StateStep(ServiceManagerAA8* m) {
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
      if (IsNetworkAndD04Ready(core) == 0)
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
      if (ServiceManagerCF4* cf4 = GetServiceManagerCF4()) ServiceCF4CloseSession(cf4);
      m->state = kSessionClosed;
      break;
    default:
      break;
  }
}
