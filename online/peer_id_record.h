// PeerIdRecord: a 64-bit id with a peer address and two opaque values of 8
// and 16 bytes; the library's session tasks keep lists of them.
#pragma once

#include <cstdint>

#include "online/values/id_values.h"

class PeerIdRecord {
 public:
  PeerIdRecord();                           // PeerIdRecordCtor
  PeerIdRecord(const PeerIdRecord& other);  // PeerIdRecordCopyCtor
  PeerIdRecord& operator=(const PeerIdRecord& other);
  virtual ~PeerIdRecord() = default;  // PeerIdRecordDtor

  Id64 id;
  PeerAddressValue address;  // the AddressHolder
  SessionIdValue value8;     // the Bytes8Value
  SessionKeyValue value16;   // the Bytes16Value
};

// Id 0, empty address (port 1000), zero bytes.
void PeerIdRecordClear(PeerIdRecord* record);
uint32_t PeerIdRecordAssign(PeerIdRecord* record, const PeerIdRecord* other);
void PeerIdRecordSetAddress(PeerIdRecord* record, const PeerAddressValue* holder);
void PeerIdRecordSetValue8(PeerIdRecord* record, const SessionIdValue* value);
void PeerIdRecordSetValue16(PeerIdRecord* record, const SessionKeyValue* value);
void PeerIdRecordDeletingDtor(PeerIdRecord* record, uint32_t flags);
