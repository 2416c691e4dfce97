// SessionAddressRecord: a session's address, 8-byte id and 16-byte key with
// a float, three words and an owned byte block. A session event handler
// fills one and hands it to the event dispatcher; the front end tests with
// SessionAddressKeyEquals whether it names the same session as a
// descriptor.
#pragma once

#include <cstdint>

#include "online/values/id_values.h"

class SessionDescriptor;

class SessionAddressRecord {
 public:
  SessionAddressRecord();
  SessionAddressRecord(const SessionAddressRecord&) = delete;
  SessionAddressRecord& operator=(const SessionAddressRecord&) = delete;
  virtual ~SessionAddressRecord();  // Reset, then the members
  // Address, id and key cleared; value the default float; words 0; block
  // freed.
  virtual void Reset();

  PeerAddressValue address;
  SessionIdValue sessionId;
  SessionKeyValue sessionKey;
  float value;
  uint32_t firstWord = 0;
  uint32_t secondWord = 0;
  uint32_t thirdWord = 0;
  uint8_t* data = nullptr;  // owned (allocation tag 1)
  uint32_t dataSize = 0;
};

void SessionAddressRecordSetAddress(SessionAddressRecord* record, const PeerAddressValue* address);
void SessionAddressRecordSetId(SessionAddressRecord* record, const SessionIdValue* id);
void SessionAddressRecordSetKey(SessionAddressRecord* record, const SessionKeyValue* key);
// Frees the present block; copies size bytes into a new one (nothing for a
// null pointer or size 0, or when no storage is available).
void SessionAddressRecordSetData(SessionAddressRecord* record, const void* bytes, uint32_t size);
// 1 when the record's id and key equal the descriptor's (bytewise).
uint32_t SessionAddressKeyEquals(const SessionAddressRecord* record, const SessionDescriptor* descriptor);
inline float SessionAddressRecordValue(const SessionAddressRecord* r) { return r->value; }
inline uint32_t SessionAddressThirdWord(const SessionAddressRecord* r) { return r->thirdWord; }
inline uint8_t* OnlineGetFieldA(const SessionAddressRecord* r) { return r->data; }
