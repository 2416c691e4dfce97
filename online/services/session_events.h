// The session service's events as the notification manager receives them
// from the session-services group: the records of the six kinds and the
// sink interface the manager registers with the session service object.
// The records belong to the event source; the sink only reads them.
#pragma once

#include <cstdint>

#include "online/values/id_values.h"

class SessionEventRecord {
 public:
  explicit SessionEventRecord(uint32_t k) : kind(k) {}
  SessionEventRecord(const SessionEventRecord&) = delete;
  SessionEventRecord& operator=(const SessionEventRecord&) = delete;
  virtual ~SessionEventRecord() = default;

  uint32_t deliveryWord = 0;  // 1 once the event source hands the record out
  uint32_t kind;              // 1..6
};

// Kind 1: an id and its 84-byte block.
class SessionIdBlockEvent : public SessionEventRecord {
 public:
  SessionIdBlockEvent() : SessionEventRecord(1) {}
  uint32_t word = 0;
  Id64 id;
  uint8_t data[kOpaqueBlockBytes] = {};
};

// Kind 2: a status code, valid while the valid word is set.
class SessionStatusEvent : public SessionEventRecord {
 public:
  SessionStatusEvent() : SessionEventRecord(2) {}
  uint32_t valid = 0;
  uint32_t statusCode = 0;
};

// Kind 3: an element list (its elements are not read by the manager).
class SessionListEvent : public SessionEventRecord {
 public:
  SessionListEvent() : SessionEventRecord(3) {}
  uint32_t word = 0;
  const void* elements = nullptr;
  uint32_t elementCount = 0;
};

// Kind 4: a session's address data.
class SessionAddressEvent : public SessionEventRecord {
 public:
  SessionAddressEvent() : SessionEventRecord(4) {}
  uint32_t full = 0;
  PeerAddressValue address;
  SessionIdValue sessionId;
  SessionKeyValue sessionKey;
  uint32_t firstWord = 0;
  float value = 0.0f;
  uint32_t secondWord = 0;
  uint32_t thirdWord = 0;
  const uint8_t* data = nullptr;
  uint32_t dataSize = 0;
};

// Kind 5: a host candidate named for a subject.
class HostCandidateEvent : public SessionEventRecord {
 public:
  HostCandidateEvent() : SessionEventRecord(5) {}
  uint32_t word = 0;
  Id64 subject;
  Id64 candidate;
  uint32_t mode = 0;
};

// Kind 6: two mode words.
class SessionModeEvent : public SessionEventRecord {
 public:
  SessionModeEvent() : SessionEventRecord(6) {}
  uint32_t a = 0;
  uint32_t b = 0;
};

class SessionEventSink {
 public:
  virtual ~SessionEventSink() = default;
  virtual uint32_t DispatchSessionEvent(SessionEventRecord* /*record*/) { return 0; }
};
