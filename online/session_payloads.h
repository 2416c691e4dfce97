// The payloads the session operations hand to their requests: type 3 (ids,
// properties and an 84-byte block), type 8 (a list of 16-byte elements) and
// type 18 (a pool of small byte values).
#pragma once

#include <cstdint>

#include "online/element_lists.h"
#include "online/online_array.h"
#include "online/peer_id_record.h"
#include "online/request_payload.h"
#include "online/session_info.h"
#include "online/session_member.h"
#include "online/values/id_values.h"
#include "online/values/property_list.h"

inline constexpr uint32_t kIdSessionRecordType = 2;
inline constexpr uint32_t kSessionPropertiesPayloadType = 3;
inline constexpr uint32_t kIdSessionRecordBType = 4;
inline constexpr uint32_t kSessionElementsPayloadType = 6;
inline constexpr uint32_t kIdListPayloadType = 8;
inline constexpr uint32_t kBytePoolPayloadType = 18;
// The byte values a type-18 pool is filled with: 3..103.
inline constexpr uint8_t kBytePoolFirstValue = 3;
inline constexpr uint8_t kBytePoolLastValue = 103;

// The property list of a type-3 payload. Its values come from the game's
// property lists, so it keeps their schema.
class PayloadPropertyList : public PropertyList {};

// Adds the source's set values to the list (fields it does not know are
// added), then its first word, second word and items. Not cleared first;
// on any failure the list is reset and the answer is 0.
uint32_t PayloadPropertyListAssign(PayloadPropertyList* list, const PropertyList* source);

class SessionPropertiesPayload : public RequestPayload {
 public:
  SessionPropertiesPayload() : RequestPayload(kSessionPropertiesPayloadType) { userIndex = 0; }

  Id32 id32;
  Id64 id64;
  uint32_t wordA = 0;
  PayloadPropertyList properties;
  OpaqueBlock block;
  uint32_t wordB = 0;
};

inline void SessionPropertiesPayloadSetId32(SessionPropertiesPayload* p, Id32 value) { p->id32 = value; }
inline void SessionPropertiesPayloadSetId64(SessionPropertiesPayload* p, Id64 value) { p->id64 = value; }
inline void SessionPropertiesPayloadSetBlock(SessionPropertiesPayload* p, const OpaqueBlock* block) {
  p->block = *block;
}
inline OpaqueBlock* SessionPropertiesPayloadBlock(SessionPropertiesPayload* p) { return &p->block; }
inline void SessionPropertiesPayloadSetWord(SessionPropertiesPayload* p, uint32_t value) { p->wordB = value; }
inline uint32_t OnlineGetFieldL(const SessionPropertiesPayload* p) { return p->wordB; }
inline uint32_t SessionPropertiesPayloadSetProperties(SessionPropertiesPayload* p,
                                                      const PropertyList* source) {
  return PayloadPropertyListAssign(&p->properties, source);
}

class IdListPayload : public RequestPayload {
 public:
  IdListPayload() : RequestPayload(kIdListPayloadType) { elements.allocationTag = 1; }
  ~IdListPayload() override { RefVectorRelease(&elements); }  // IdListPayloadDtor

  Id64Array elements;
  uint32_t word = 0;
  // The caller's list the kind-15 request appends the found peers' records
  // to (null: the caller keeps none).
  OnlineArrayHead<PeerIdRecord>* results = nullptr;
};

// Element i, or null when i is not below the count.
inline Id64* IdListPayloadAt(IdListPayload* p, uint32_t i) {
  return i < p->elements.count ? &p->elements.data[i] : nullptr;
}

class BytePoolPayload : public RequestPayload {
 public:
  BytePoolPayload() : RequestPayload(kBytePoolPayloadType) { values.allocationTag = 1; }
  ~BytePoolPayload() override;  // BytePoolPayloadDtor

  OnlineArrayHead<uint8_t> values;
};

// Rebuilds the pool: 3, 4, ..., 103. 0 when storage ran out (the values
// appended so far stay).
uint32_t BytePoolPayloadFill(BytePoolPayload* p);
// Removes the first byte equal to the value; 1 (also when none matched).
uint32_t BytePoolPayloadRemove(BytePoolPayload* p, uint8_t value);
// 1 and byte i into *destination when i is below the count, else 0.
uint32_t BytePoolPayloadAt(const BytePoolPayload* p, uint32_t i, uint32_t* destination);

// The session payload: the title, a user, a session and caller data.
class IdSessionRecord : public RequestPayload {
 public:
  IdSessionRecord() : RequestPayload(kIdSessionRecordType) { userIndex = 0; }
  ~IdSessionRecord() override;  // IdSessionRecordDtor: the block freed once

  Id32 id32;
  Id64 id64;
  uint32_t word = 0;
  SessionInfo session;
  uint8_t* data = nullptr;  // owned (tag 1); null: none
  uint32_t dataLength = 0;  // written only when a block is stored
  uint32_t words[2] = {0, 0};
};

inline void PayloadSetId32(IdSessionRecord* p, const Id32* source) { p->id32.value = source->value; }
inline void IdSessionRecordSetId64(IdSessionRecord* p, const Id64* source) { p->id64.value = source->value; }
inline uint32_t SessionDescriptorAssign(IdSessionRecord* p, const SessionDescriptor* session) {
  return SessionDescriptorAssign(&p->session, session);
}
// Replaces the block with a copy; null data or length 0 leave no block (the
// length field keeps its value: readers test the pointer). 0 when no
// storage.
uint32_t ByteCopyAssign(IdSessionRecord* p, const void* data, uint32_t length);
inline const uint8_t* IdSessionRecordGetData(const IdSessionRecord* p) { return p->data; }
inline uint32_t IdSessionRecordGetDataLength(const IdSessionRecord* p) { return p->dataLength; }

// The member-update payload: the title, a word, the members that left
// (first list) and those that joined (second list), a session, a user and a
// last word.
class IdSessionRecordB : public RequestPayload {
 public:
  IdSessionRecordB() : RequestPayload(kIdSessionRecordBType) {}  // user index 255
  ~IdSessionRecordB() override;  // IdSessionRecordBDtor: second list, then first
  // IdSessionRecordBReset: user index 0, every member cleared or emptied.
  void Reset() override;

  Id32 id32;
  uint32_t word = 0;
  SessionMemberList firstList;   // members that left
  SessionMemberList secondList;  // members that joined
  SessionInfo session;
  Id64 id64;
  uint32_t lastWord = 0;
};

inline void PayloadSetId32(IdSessionRecordB* p, const Id32* source) { p->id32.value = source->value; }
inline void IdSessionRecordBSetId64(IdSessionRecordB* p, const Id64* source) {
  p->id64.value = source->value;
}
inline uint32_t SessionDescriptorAssign(IdSessionRecordB* p, const SessionDescriptor* session) {
  return SessionDescriptorAssign(&p->session, session);
}
// A member built from the parts appended to the list; 1, or 0 when no
// storage could be had (the list unchanged).
uint32_t IdSessionRecordBAddFirstMember(IdSessionRecordB* p, uint32_t slot, const NameAndId* identity,
                                        const PeerAddressValue* address);
uint32_t IdSessionRecordBAddSecondMember(IdSessionRecordB* p, uint32_t slot, const NameAndId* identity,
                                         const PeerAddressValue* address);
inline void IdSessionRecordBFreeFirstList(IdSessionRecordB* p) { SessionMemberListFree(&p->firstList); }
inline void IdSessionRecordBFreeSecondList(IdSessionRecordB* p) { SessionMemberListFree(&p->secondList); }
// Record i of a list (callers stay below the list's count).
inline uint32_t FirstMemberSlotWord(const IdSessionRecordB* p, uint32_t i) {
  return p->firstList.data[i].slotWord;
}
inline uint32_t SecondMemberSlotWord(const IdSessionRecordB* p, uint32_t i) {
  return p->secondList.data[i].slotWord;
}
inline NameAndId* EntryAAddrB(IdSessionRecordB* p, uint32_t i) { return &p->firstList.data[i].identity; }
inline NameAndId* EntryAAddrA(IdSessionRecordB* p, uint32_t i) { return &p->secondList.data[i].identity; }
inline PeerAddressValue* FirstMemberAddressHolder(IdSessionRecordB* p, uint32_t i) {
  return &p->firstList.data[i].address;
}
inline PeerAddressValue* EntryAAddrC(IdSessionRecordB* p, uint32_t i) {
  return &p->secondList.data[i].address;
}
inline void IdSessionRecordBSetWord(IdSessionRecordB* p, uint32_t value) { p->lastWord = value; }
inline uint32_t IdSessionRecordBGetWord(const IdSessionRecordB* p) { return p->lastWord; }

// The type-6 payload: the title, a session, a user, a word and a body of
// elements and texts.
class SessionElementsPayload : public RequestPayload {
 public:
  SessionElementsPayload() : RequestPayload(kSessionElementsPayloadType) { userIndex = 0; }

  Id32 id32;
  SessionInfo session;
  Id64 id64;
  uint32_t word = 0;
  ElementListTexts body;
};

inline void PayloadSetId32(SessionElementsPayload* p, const Id32* source) { p->id32.value = source->value; }
inline ElementListTexts* SessionElementsPayloadBody(SessionElementsPayload* p) { return &p->body; }
inline uint32_t SessionElementsPayloadWord(const SessionElementsPayload* p) { return p->word; }
