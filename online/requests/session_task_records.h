// The task records of the session requests (types 4, 6, 8, 9, 10, 11, 12):
// user ids, session ids and keys, addresses and member address lists. Clones
// are allocated under tag 2, built with the defaults, then copied; null when
// that fails. Sent records keep their type code on reset, replies clear it.
#pragma once

#include <cstdint>

#include "online/requests/keyed_values.h"
#include "online/requests/task_message.h"
#include "online/values/id_values.h"
#include "online/values/session_descriptor.h"

// A member's user id, address and a word (an element of the type-9 lists).
class UserAddressEntry {
 public:
  UserAddressEntry() = default;
  UserAddressEntry(const UserAddressEntry&) = delete;
  UserAddressEntry& operator=(const UserAddressEntry&) = delete;
  virtual ~UserAddressEntry() = default;
  virtual void Reset();
  Id64 user;
  PeerAddressValue address;
  uint32_t value = 0;
};
void UserAddressEntryDelete(UserAddressEntry* entry, uint32_t flags);
using UserAddressEntryVector = OnlineArrayHead<UserAddressEntry>;
uint32_t UserAddressEntryVectorGrow(UserAddressEntryVector* v, uint32_t step);
uint32_t UserAddressEntryVectorReserve(UserAddressEntryVector* v, uint32_t n);
uint32_t UserAddressEntryVectorAppend(UserAddressEntryVector* v, const UserAddressEntry* entry);
uint32_t UserAddressEntryVectorAssign(UserAddressEntryVector* d, const UserAddressEntryVector* s);
void DestroyUserAddressEntries(UserAddressEntryVector* v);

// Type 10: a user byte (written by the step that sends it) and two ids.
class PeerBroadcastMessage : public TaskMessage {
 public:
  PeerBroadcastMessage() : TaskMessage(10) {}
  void Reset() override;
  TaskMessage* Clone() const override;
  uint8_t userByte = 0;
  Id64 localUser;
  Id64 peerUser;
};

// Type 11 reply: an address, a session id and key.
class SessionHostChangeReply : public PlainTaskMessage {
 public:
  SessionHostChangeReply() : PlainTaskMessage(11) {}
  void Reset() override;
  TaskMessage* Clone() const override;
  PeerAddressValue address;
  SessionIdValue sessionId;
  SessionKeyValue key;
};

// Type 11: the session's properties, a byte, a word, an address, id and key
// and five words.
class SessionHostChangeMessage : public TaskMessage, public PropertyValueList {
 public:
  SessionHostChangeMessage() : TaskMessage(11) {}
  void Reset() override;
  TaskMessage* Clone() const override;
  uint8_t byte = 0;
  uint32_t word = 0;
  PeerAddressValue address;
  SessionIdValue sessionId;
  SessionKeyValue key;
  // Public and private slot counts, the state-one flag, (unused) and the
  // extra byte count.
  uint32_t words[5] = {};
  // The argument's extra bytes (not owned; null when there are none).
  const uint8_t* extraBytes = nullptr;
};
// The deleting destructor's entry through the property list's part.
void SessionHostChangeMessageDeleteThunk(PropertyValueList* part, uint32_t flags);
// The reset through the property list's part: the whole message is reset.
void SessionHostChangeMessageResetThunk(PropertyValueList* part);
// The properties, the byte, the word, the address, id and key, the five
// words, the extra bytes and the type code; 0 when the properties could not
// be copied.
uint32_t SessionHostChangeMessageCopy(SessionHostChangeMessage* message,
                                      const SessionHostChangeMessage* source);

// Type 12: a user byte, a user id, a session id and key.
class PeerHandshakeMessage : public TaskMessage {
 public:
  PeerHandshakeMessage() : TaskMessage(12) {}
  void Reset() override;  // user byte 0; user id, session id and key cleared
  TaskMessage* Clone() const override;
  uint8_t userByte = 0;
  Id64 user;
  SessionIdValue sessionId;
  SessionKeyValue key;
};
// The user byte, the user id, the session id and key, then the type code.
void PeerHandshakeMessageCopy(PeerHandshakeMessage* message, const PeerHandshakeMessage* source);

// Type 4: user byte 255, a value, a session id and key.
class SessionDeleteMessage : public TaskMessage {
 public:
  SessionDeleteMessage() : TaskMessage(4) {}
  void Reset() override;
  TaskMessage* Clone() const override;
  uint8_t userByte = 255;
  uint32_t value = 0;
  SessionIdValue sessionId;
  SessionKeyValue key;
};

// Type 6: a value, an address, a session id and key, three counts (the
// last 1).
class TitleAddressMessage : public TaskMessage {
 public:
  TitleAddressMessage() : TaskMessage(6) {}
  TaskMessage* Clone() const override;
  uint32_t value = 0;
  PeerAddressValue address;
  SessionIdValue sessionId;
  SessionKeyValue key;
  uint32_t countA = 0;
  uint32_t countB = 0;
  uint32_t countC = 1;
};
// The value, the address, the session id and key, the three counts and the
// type code.
void TitleAddressMessageCopy(TitleAddressMessage* message, const TitleAddressMessage* source);

// Type 6 reply: two addresses and a value.
class TitleAddressReply : public PlainTaskMessage {
 public:
  TitleAddressReply() : PlainTaskMessage(6) {}
  void Reset() override;
  TaskMessage* Clone() const override;
  PeerAddressValue addressA;
  PeerAddressValue addressB;
  uint32_t value = 0;
};

// Type 8: user byte 255, a value, an address, a session id and key.
class SessionLeaveMessage : public TaskMessage {
 public:
  SessionLeaveMessage() : TaskMessage(8) {}
  void Reset() override;  // user byte 255, value 0; address, session id and key cleared
  TaskMessage* Clone() const override;
  uint8_t userByte = 255;
  uint32_t value = 0;
  PeerAddressValue address;
  SessionIdValue sessionId;
  SessionKeyValue key;
};
void SessionLeaveMessageAssign(SessionLeaveMessage* record, const SessionLeaveMessage* source);

// Type 9, the member change: the flag byte (255), the word and the public and
// private slot words (wordsA), the joining (listA) and leaving (listB)
// members with their slot kinds, the state-one word and four more words
// (wordsB), the description word (1), a word 0 and the session value.
class SessionMembershipMessage : public TaskMessage {
 public:
  SessionMembershipMessage() : TaskMessage(9) {}
  ~SessionMembershipMessage() override;
  // The defaults again (the description word 1); both lists emptied and
  // their storage freed.
  void Reset() override;
  TaskMessage* Clone() const override;
  uint8_t userByte = 255;
  uint32_t wordsA[3] = {};
  UserAddressEntryVector listA{kTaskRecordAllocTag, nullptr, 0, 0, 16};
  UserAddressEntryVector listB{kTaskRecordAllocTag, nullptr, 0, 0, 16};
  uint32_t wordsB[5] = {};
  uint32_t flagWord = 1;
  uint32_t lastWord = 0;
  uint32_t sessionValue = 0;
};
// 1, or 0 when a list could not be copied.
uint32_t SessionMembershipMessageAssign(SessionMembershipMessage* record,
                                        const SessionMembershipMessage* source);
// The member lists' append: grows by the growth step while the capacity is
// not beyond count + 1 (one element stays free after an append); 0 when it
// could not grow or has no storage.
uint32_t MemberListPushBack(UserAddressEntryVector* list, const UserAddressEntry* record);
// A member {user id, address, slot kind: 1 private, 0 public} appended to the
// joining or leaving members; 1 appended, 0 not.
uint32_t SessionMembershipMessageAddJoiner(SessionMembershipMessage* message, const Id64& user,
                                           const PeerAddressValue& address, uint32_t slotKind);
uint32_t SessionMembershipMessageAddLeaver(SessionMembershipMessage* message, const Id64& user,
                                           const PeerAddressValue& address, uint32_t slotKind);

// A session's address and description, with a word.
class SessionSetupRecord {
 public:
  SessionSetupRecord() = default;
  SessionSetupRecord(const SessionSetupRecord&) = delete;
  SessionSetupRecord& operator=(const SessionSetupRecord&) = delete;
  virtual ~SessionSetupRecord() = default;
  PeerAddressValue address;
  SessionDescriptor session;
  uint32_t word = 0;
};
