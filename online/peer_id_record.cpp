/*
 * Resets and copies a record that joins an id, a peer address and two opaque values. Both
 * constructors go through the same functions as later calls, so a member added to the class must
 * be added to PeerIdRecordClear and PeerIdRecordAssign as well.
 */
#include "online/peer_id_record.h"

#include "online/root/online_object.h"

PeerIdRecord::PeerIdRecord() { PeerIdRecordClear(this); }

PeerIdRecord::PeerIdRecord(const PeerIdRecord& other) { PeerIdRecordAssign(this, &other); }

PeerIdRecord& PeerIdRecord::operator=(const PeerIdRecord& other) {
  PeerIdRecordAssign(this, &other);
  return *this;
}

void PeerIdRecordClear(PeerIdRecord* record) {
  record->id.Clear();
  record->address.Clear();
  record->value8.Clear();
  record->value16.Clear();
}

uint32_t PeerIdRecordAssign(PeerIdRecord* record, const PeerIdRecord* other) {
  OnlineCopyQword8(&record->id, &other->id);
  PeerAddressCopy(&record->address.address, &other->address.address);
  record->value8 = other->value8;
  record->value16 = other->value16;
  // No step above reports a failure, so the answer is 1 on each call.
  return 1;
}

void PeerIdRecordSetAddress(PeerIdRecord* record, const PeerAddressValue* holder) {
  PeerAddressCopy(&record->address.address, &holder->address);
}

void PeerIdRecordSetValue8(PeerIdRecord* record, const SessionIdValue* value) { record->value8 = *value; }

void PeerIdRecordSetValue16(PeerIdRecord* record, const SessionKeyValue* value) { record->value16 = *value; }

void PeerIdRecordDeletingDtor(PeerIdRecord* record, uint32_t flags) { OnlineDelete(record, flags); }
