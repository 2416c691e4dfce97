// The payloads handed to the client callbacks: a list of session
// references (type 31), nothing (type 32) or a byte block (type 33). A
// payload owns what it holds; the callbacks copy what they keep with the
// clone operations.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/values/id_values.h"

inline constexpr uint32_t kSessionRefListPayloadType = 31;
inline constexpr uint32_t kEmptyClientPayloadType = 32;
inline constexpr uint32_t kDataBlockPayloadType = 33;
// Payloads, their storage and their clones are allocated under tag 2.
inline constexpr uint32_t kClientPayloadAllocTag = 2;
inline constexpr uint32_t kSessionRefGrowthStep = 16;

class ClientPayload {
 public:
  explicit ClientPayload(uint32_t type) : payloadType(type) {}
  ClientPayload(const ClientPayload&) = delete;
  ClientPayload& operator=(const ClientPayload&) = delete;
  virtual ~ClientPayload() = default;
  virtual void Clear() {}
  // A new payload of the same kind owning a copy, or null.
  virtual ClientPayload* Clone() const = 0;

  uint32_t payloadType;
};

// A user id paired with a session's host, 8-byte id and 16-byte key.
class SessionRefRecord {
 public:
  SessionRefRecord() = default;  // empty host at port 1000, id 0, zero bytes
  SessionRefRecord(const SessionRefRecord& other);
  SessionRefRecord& operator=(const SessionRefRecord& other);  // SessionRefRecordAssign
  virtual ~SessionRefRecord() = default;
  virtual void Clear();  // SessionRefRecordClear

  PeerAddressValue host;
  Id64 userId;
  SessionIdValue sessionId;
  SessionKeyValue key;
};

using SessionRefVector = OnlineArrayHead<SessionRefRecord>;

// Grows by `amount` records (0: the growth step); 0 when the new capacity
// is 0 or no storage is available (the vector is unchanged then).
uint32_t SessionRefVectorGrow(SessionRefVector* vector, uint32_t amount);
// Room for n more records; 0 with a growth step of 0.
uint32_t SessionRefVectorReserve(SessionRefVector* vector, uint32_t n);
// Appends a copy; grows first when the push would leave the array full.
uint32_t SessionRefVectorPushBack(SessionRefVector* vector, const SessionRefRecord* record);
// Destroys the records; the storage stays.
void SessionRefVectorClear(SessionRefVector* vector);
// Becomes a copy of `other` (growth step 16 when other's is 0); on failure
// the vector is left empty.
uint32_t SessionRefVectorAssign(SessionRefVector* vector, const SessionRefVector* other);
// Destroys the records and frees the storage; tag and growth step stay.
void SessionRefVectorRelease(SessionRefVector* vector);

class SessionRefListPayload : public ClientPayload {
 public:
  SessionRefListPayload();
  ~SessionRefListPayload() override;
  void Clear() override;  // SessionRefListPayloadClear: also frees the storage
  ClientPayload* Clone() const override;

  SessionRefVector sessions;
};

// Appends a record built from the four values.
uint32_t SessionRefListAdd(SessionRefListPayload* payload, const Id64* id, const PeerAddressValue* host,
                           const SessionIdValue* sessionId, const SessionKeyValue* key);

class EmptyClientPayload : public ClientPayload {
 public:
  EmptyClientPayload() : ClientPayload(kEmptyClientPayloadType) {}
  ClientPayload* Clone() const override;
};

class DataBlockPayload : public ClientPayload {
 public:
  DataBlockPayload() : ClientPayload(kDataBlockPayloadType) {}
  ~DataBlockPayload() override;  // DataBlockPayloadDtor
  void Clear() override;         // DataBlockPayloadClear
  ClientPayload* Clone() const override;

  uint8_t* data = nullptr;  // owned; null when empty
  uint32_t length = 0;
};

// Replaces the block with a copy of `length` bytes; null bytes or length 0
// leave the payload empty (answer 1); 0 when no storage (left empty).
uint32_t DataBlockPayloadSetData(DataBlockPayload* payload, const void* bytes, uint32_t length);
