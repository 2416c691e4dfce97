// SessionInfo: the library's description of one online game session: a
// SessionDescriptor with the current session's property schema. The user
// manager keeps its current session in one; operations that create, join or
// change a session carry one inside a SessionInfoBuffer, the request payload
// (type 5) that pairs the session with a block of caller bytes.
#pragma once

#include <cstdint>

#include "online/request_payload.h"
#include "online/values/session_descriptor.h"

inline constexpr uint32_t kSessionInfoBufferBytes = 1024;

class SessionInfo : public SessionDescriptor {
 public:
  SessionInfo() = default;  // SessionInfoCtor
  ~SessionInfo() override = default;
  const PropertyFieldDescriptor* Schema() const override;
  // The property record's clear: removes all values (and added fields); the
  // address, id, key and words stay.
  void Reset() override;
};

SessionInfo* SessionInfoCtor(void* memory);
// Constructs, then SessionInfoAssign; *ok (when given) says whether the
// properties could be copied.
SessionInfo* SessionInfoCopyCtor(void* memory, const SessionDescriptor* source, uint32_t* ok = nullptr);
void SessionInfoDtor(SessionInfo* info);
void SessionInfoDeletingDtor(SessionInfo* info, uint32_t flags);
// Clears the values; copies each property of the source by id (adding the
// fields this schema does not know), then the address, id, key and scalar
// words. 0 (values cleared, members kept) when a property cannot be copied.
uint32_t SessionInfoAssign(SessionInfo* info, const SessionDescriptor* source);
// Between two SessionInfo objects: the descriptor's assignment.
// The operation bodies' copies of a session into their parameter records.

inline constexpr uint32_t kSessionInfoBufferType = 5;
class SessionInfoBuffer : public RequestPayload {
 public:
  SessionInfoBuffer();            // SessionInfoBufferCtor
  ~SessionInfoBuffer() override;  // SessionInfoBufferDtor

  SessionInfo session;
  uint32_t wordA = 0, wordB = 1, wordC = 0, wordD = 0, wordE = 0, wordF = 1;
  uint32_t wordsGJ[4] = {0, 0, 0, 0};
  uint32_t wordK = 60, wordL = 60, wordM = 0;
  uint8_t data[kSessionInfoBufferBytes];
  uint32_t dataLength = 0;
  uint32_t wordN = 0;
};

// 1, or 0 when a property of the session could not be copied.
uint32_t SessionInfoBufferSetSession(SessionInfoBuffer* buffer, const SessionDescriptor* session);
// Null bytes or length 0: 1, unchanged; a length above 1024: 0, unchanged.
uint32_t SessionInfoBufferSetData(SessionInfoBuffer* buffer, const void* bytes, uint32_t length);
void SessionInfoBufferAssign(SessionInfoBuffer* buffer, const SessionInfoBuffer* other);
