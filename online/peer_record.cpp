/*
 * Resets, fills and copies the join record. The two payload blocks are fixed arrays, each valid up
 * to its own length field, so code that reads a block must go by that length. The setters take
 * bytes from a caller and PeerRecordAssign takes them from another record; both keep the lengths
 * within kMessageBlockBytes.
 */
#include "online/peer_record.h"

#include "online/root/online_alloc.h"
#include "online/root/online_object.h"

PeerRecord::PeerRecord() { PeerRecordReset(this); }

void PeerRecordReset(PeerRecord* record) {
  record->targetAddress.Clear();
  record->hostAddress.Clear();
  record->id.Clear();
  record->key.Clear();
  record->joinWord = 0;
  record->peerCount = 0;
  OnlineMemZero(record->firstBlock, kMessageBlockBytes);
  OnlineMemZero(record->secondBlock, kMessageBlockBytes);
  record->firstLength = 0;
  record->secondLength = 0;
}

uint32_t PeerRecordSetFirstBlock(PeerRecord* record, const void* bytes, uint32_t n) {
  if (bytes == nullptr || n < 1 || n > kMessageBlockBytes) return 0;
  OnlineMemCopy(record->firstBlock, bytes, n);
  // Bytes past n keep what an earlier, longer block left: 10 bytes set after 100 replace just the
  // first 10, and the length excludes the rest.
  record->firstLength = n;
  return 1;
}

uint32_t PeerRecordSetSecondBlock(PeerRecord* record, const void* bytes, uint32_t n) {
  if (bytes == nullptr || n < 1 || n > kMessageBlockBytes) return 0;
  OnlineMemCopy(record->secondBlock, bytes, n);
  record->secondLength = n;
  return 1;
}

void PeerRecordAssign(PeerRecord* record, const PeerRecord* other) {
  if (record == other) return;
  PeerAddressCopy(&record->targetAddress.address, &other->targetAddress.address);
  PeerAddressCopy(&record->hostAddress.address, &other->hostAddress.address);
  record->joinWord = other->joinWord;
  record->peerCount = other->peerCount;
  record->id = other->id;
  record->key = other->key;
  // A length beyond the block counts as 0, so 1153 copies nothing and 1152 copies the whole block.
  // The limited value is stored first because the copy below uses it.
  record->firstLength = other->firstLength <= kMessageBlockBytes ? other->firstLength : 0;
  OnlineMemCopy(record->firstBlock, other->firstBlock, record->firstLength);
  record->secondLength = other->secondLength <= kMessageBlockBytes ? other->secondLength : 0;
  OnlineMemCopy(record->secondBlock, other->secondBlock, record->secondLength);
}

void PeerRecordSetIdKey(PeerRecord* record, const SessionIdValue* id, const SessionKeyValue* key) {
  record->id = *id;
  record->key = *key;
}

void PeerRecordGetIdKey(const PeerRecord* record, SessionIdValue* id, SessionKeyValue* key) {
  *id = record->id;
  *key = record->key;
}

void PeerRecordDeletingDtor(PeerRecord* record, uint32_t flags) { OnlineDelete(record, flags); }
