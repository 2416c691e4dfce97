/*
 * Fills and empties a session address record and compares it with a session descriptor. The
 * address, id and key are stored in the record itself, while its byte block is allocated here and
 * freed by the next data set, by Reset or by destruction.
 */
#include "online/values/session_address_record.h"

#include "online/online_data.h"
#include "online/root/online_alloc.h"
#include "online/values/session_descriptor.h"

SessionAddressRecord::SessionAddressRecord() : value(kSessionAddressDefaultValue) {}

// The qualified name calls this class's Reset directly, which frees the block.
SessionAddressRecord::~SessionAddressRecord() { SessionAddressRecord::Reset(); }

void SessionAddressRecord::Reset() {
  address.Clear();
  sessionId.Clear();
  sessionKey.Clear();
  value = kSessionAddressDefaultValue;
  firstWord = secondWord = thirdWord = 0;
  if (data != nullptr) OnlineFree(data);
  data = nullptr;
  dataSize = 0;
}

void SessionAddressRecordSetAddress(SessionAddressRecord* record, const PeerAddressValue* address) {
  PeerAddressCopy(&record->address.address, &address->address);
}

void SessionAddressRecordSetId(SessionAddressRecord* record, const SessionIdValue* id) {
  record->sessionId = *id;
}

void SessionAddressRecordSetKey(SessionAddressRecord* record, const SessionKeyValue* key) {
  record->sessionKey = *key;
}

void SessionAddressRecordSetData(SessionAddressRecord* record, const void* bytes, uint32_t size) {
  // The old block goes before the arguments are checked, so a null pointer or size 0 empties the
  // record; bytes must not point into that block.
  if (record->data != nullptr) OnlineFree(record->data);
  record->data = nullptr;
  record->dataSize = 0;
  if (bytes == nullptr || size == 0) return;
  SetOnlineAllocTag(1);
  auto* block = static_cast<uint8_t*>(OnlineAlloc(size));
  SetOnlineAllocTag(0);
  if (block == nullptr) return;
  OnlineMemZero(block, size);
  OnlineMemCopy(block, bytes, size);
  // Set only once the copy exists: after a failed allocation data stays null and dataSize 0.
  record->data = block;
  record->dataSize = size;
}

uint32_t SessionAddressKeyEquals(const SessionAddressRecord* record, const SessionDescriptor* descriptor) {
  return OnlineMemCompare(record->sessionId.bytes, descriptor->sessionId.bytes, kSessionIdBytes) == 0 &&
                 OnlineMemCompare(record->sessionKey.bytes, descriptor->sessionKey.bytes, kSessionKeyBytes) ==
                     0
             ? 1
             : 0;
}
