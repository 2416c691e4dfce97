// The start of a join: every per-peer trace of an earlier session is wiped,
// the join record (the joiner's identity and join data) is built and handed
// to the session transport.
#include "online/byte_block.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/peer_record.h"
#include "online/session/session_peer_manager.h"
#include "online/tagged_buffer.h"
#include "online/values/id_values.h"
#include "online/values/session_descriptor.h"

namespace {

// Pool B is asked for when the session prefers it or pool A is full.
uint32_t JoinPoolFlag(const SessionDescriptor* session) {
  return session->preferPoolB != 0 || session->poolASlots <= session->poolAFilled ? 1 : 0;
}

void ResetProbeRecord(ProbeRecord* record) {
  ClearTriple(&record->timer);
  record->sequence = record->frameCount = record->sampleCount = record->ringPosition = 0;
  for (uint32_t& s : record->samples) s = 0;
}

}  // namespace

uint32_t SessionPeersBeginJoin(SessionPeerManager* m, const SessionJoinParams* params, const void* data,
                               uint32_t count) {
  m->resultCode = 0;
  if (m->state != kSessionIdle) {
    m->resultCode = 0x10000003;
    return 0;
  }
  if (params == nullptr || params->session == nullptr) {
    m->resultCode = 0x10000005;
    return 0;
  }
  TransportBridge* bridge = GetTransportBridge();
  m->localIsHost = 0;
  for (uint32_t i = 0; i < m->peerCount; ++i) FragmentBufferReset(&m->slotBuffers[i]);
  BufferListClear(&m->receiveBuffers);
  TransferListClear(&m->gameChunkList);
  TransferListClear(&m->serviceChunkList);
  for (uint32_t i = 0; i < m->peerCount; ++i) ResetProbeRecord(&m->probeRecords[i]);

  const SessionDescriptor* session = params->session;
  NameAndId identity;
  const Id64 userId = GetActiveUserId();
  identity.id.value = userId.value;
  if (GetUserManager() != nullptr) NameAndIdSetName(&identity, GetActiveUserName()->data);
  const uint32_t pool = JoinPoolFlag(session);
  identity.flag = pool;

  uint32_t result = 0;
  TaggedBuffer identityBuffer(1);
  ByteBlock joinData(1);
  TaggedBuffer joinBuffer(1);
  if (!identity.Write(&identityBuffer) || !ByteCopyAssign(&joinData, data, count) ||
      !TaggedBufferWriteBool(&joinBuffer, pool) || !TaggedWriteTriple(&joinData, &joinBuffer)) {
    m->resultCode = 0x10000001;
    return 0;
  }
  PeerRecord record;
  if (params->targetAddress != nullptr)
    PeerAddressCopy(&record.targetAddress.address, &params->targetAddress->address);
  record.joinWord = params->joinWord;
  PeerAddressCopy(&record.hostAddress.address, &session->address.address);
  record.peerCount = m->peerCount;
  // A payload that is empty or too long stays empty; the join goes on.
  PeerRecordSetFirstBlock(&record, identityBuffer.data, identityBuffer.size);
  PeerRecordSetSecondBlock(&record, joinBuffer.data, joinBuffer.size);
  PeerRecordSetIdKey(&record, &session->sessionId, &session->sessionKey);
  if (bridge != nullptr && TransportBridgeStartJoin(bridge, &record)) {
    TimerStart(&m->sessionTimer);
    m->state = kSessionJoining;
    result = 1;
  } else {
    m->resultCode = kJoinNotStarted;
  }
  return result;
}
