// The user-service operations: they hand the client callbacks a byte block
// (after sending it to the session's peers), a list of session references
// or a bare signal. They run at once on the game thread and register no
// operation.
#pragma once

#include <cstdint>

class SessionDescriptor;

// The client's collection of session descriptions.
class SessionCollection {
 public:
  SessionCollection() = default;
  SessionCollection(const SessionCollection&) = delete;
  SessionCollection& operator=(const SessionCollection&) = delete;
  virtual ~SessionCollection() = default;
  virtual uint32_t SessionCount() const = 0;
  // Entry i (below the count); null counts as a missing entry.
  virtual const SessionDescriptor* SessionAt(uint32_t index) const = 0;
};

// Sends the block to the session's peers, then hands a copy over (type 33):
// 1 when sent and accepted. The block may already be sent when it answers 0.
uint32_t UserServiceSendData(const void* data, uint32_t length);
// The collection as session references with user id 0 (type 31): 1 when
// accepted; 0 without entries (nothing handed over).
uint32_t UserServiceReportSessions(const SessionCollection* collection);
// A payload without data (type 32): the callbacks' answer as it is.
uint32_t UserServiceSignal();
