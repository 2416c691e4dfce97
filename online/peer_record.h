// PeerRecord: the join record the session peer manager hands to the session
// transport: the target and host addresses, the join word and the peer
// count, the session's 8-byte id and 16-byte key, and two payload blocks of
// up to 1152 bytes (the joiner's identity and its join data).
#pragma once

#include <cstdint>

#include "online/message_buffer.h"
#include "online/values/id_values.h"

class PeerRecord {
 public:
  PeerRecord();  // PeerRecordCtor
  PeerRecord(const PeerRecord&) = delete;
  PeerRecord& operator=(const PeerRecord&) = delete;
  virtual ~PeerRecord() = default;  // PeerRecordDtor

  PeerAddressValue targetAddress;  // first address
  PeerAddressValue hostAddress;    // second address
  uint32_t joinWord = 0;           // word A
  uint32_t peerCount = 0;          // word B
  SessionIdValue id;
  SessionKeyValue key;
  uint8_t firstBlock[kMessageBlockBytes];
  uint32_t firstLength = 0;
  uint8_t secondBlock[kMessageBlockBytes];
  uint32_t secondLength = 0;
};

void PeerRecordReset(PeerRecord* record);
// 1 for non-null bytes and 1 <= n <= 1152 (copied); 0, unchanged, otherwise.
uint32_t PeerRecordSetFirstBlock(PeerRecord* record, const void* bytes, uint32_t n);
uint32_t PeerRecordSetSecondBlock(PeerRecord* record, const void* bytes, uint32_t n);
void PeerRecordAssign(PeerRecord* record, const PeerRecord* other);
void PeerRecordSetIdKey(PeerRecord* record, const SessionIdValue* id, const SessionKeyValue* key);
void PeerRecordGetIdKey(const PeerRecord* record, SessionIdValue* id, SessionKeyValue* key);
void PeerRecordDeletingDtor(PeerRecord* record, uint32_t flags);
