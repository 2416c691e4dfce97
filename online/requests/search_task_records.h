// The task records of the network start and the session search and creation
// requests (types 1, 3 and 5): the start settings, the session's properties
// and blob, the search's keys, ids and field descriptors, and the search
// results. Clones and copies are whole or fail (0 / null).
#pragma once

#include <cstdint>

#include "online/requests/keyed_values.h"
#include "online/requests/task_message.h"
#include "online/values/id_values.h"
#include "online/values/property_field.h"

// Type 1: a user byte, an id and four words (the first 30).
class OnlineStartMessage : public TaskMessage {
 public:
  OnlineStartMessage() : TaskMessage(1) {}
  void Reset() override;  // OnlineStartMessageReset: the cleared values
  TaskMessage* Clone() const override;
  uint8_t userByte = 0;
  Id32 id;
  uint32_t words[4] = {30, 0, 0, 0};
};
// Type code, byte, id and words.
void OnlineStartMessageCopy(OnlineStartMessage* message, const OnlineStartMessage* source);

// Type 2: no payload (the voice chat reset).
class OnlineStopMessage : public TaskMessage {
 public:
  OnlineStopMessage() : TaskMessage(2) {}
  TaskMessage* Clone() const override;
};

// Type 1 reply: the user's name and id.
class OnlineStartReply : public PlainTaskMessage {
 public:
  OnlineStartReply() : PlainTaskMessage(1) {}
  void Reset() override;  // OnlineStartReplyReset: name and id reset
  TaskMessage* Clone() const override;
  OnlineString name{kTaskRecordAllocTag};
  Id64 id;
};

// Type 3: the session's properties, byte 255, seven words, an address, a
// session id and key, a blob and two words (1, 0).
class SessionCreateMessage : public TaskMessage, public PropertyValueList {
 public:
  SessionCreateMessage() : TaskMessage(3) {}
  ~SessionCreateMessage() override;
  void Reset() override;  // SessionCreateMessageReset: byte 255, blob freed, the next-to-last word 1
  TaskMessage* Clone() const override;
  uint8_t byte = 255;
  uint32_t words[7] = {};
  PeerAddressValue address;
  SessionIdValue sessionId;
  SessionKeyValue key;
  uint8_t* blob = nullptr;
  uint32_t blobLength = 0;
  uint32_t flagWord = 1;
  uint32_t lastWord = 0;
};
// 1, or 0 when a copy failed.
uint32_t SessionCreateMessageAssign(SessionCreateMessage* record, const SessionCreateMessage* source);
// Replaces the blob with a copy of the bytes (none for a null source or
// length 0); 0 when the copy could not be stored (no blob then).
uint32_t SessionCreateMessageSetBlob(SessionCreateMessage* record, const uint8_t* bytes, uint32_t length);
void SessionCreateMessageResetThunk(PropertyValueList* part);

// Type 3 reply: the created session's properties, address, id, key and a
// 64-bit value.
class SessionCreateReply : public PlainTaskMessage, public PropertyValueList {
 public:
  SessionCreateReply() : PlainTaskMessage(3) {}
  void Reset() override;
  TaskMessage* Clone() const override;
  PeerAddressValue address;
  SessionIdValue sessionId;
  SessionKeyValue key;
  uint64_t value = 0;
};

// The search's 16-byte plain entries: one per member entry of the query
// (its word, its byte and its two trailing words), and the field descriptors.
// (MemberEntry already names the session roster's entry.)
struct SearchMemberEntry {
  uint32_t word = 0;
  uint8_t byte = 0;
  uint32_t firstWord = 0;
  uint32_t secondWord = 0;
};
static_assert(sizeof(SearchMemberEntry) == 16);
using SearchMemberEntryVector = OnlineArrayHead<SearchMemberEntry>;
uint32_t Entry16VectorAssign(SearchMemberEntryVector* vector, const SearchMemberEntryVector* source);
// The member list's growth (step 0: its growth step), append (grows first
// when count + 1 reaches the capacity) and reserve; 1, or 0 without storage.
// A plain list base's reset: count 0, storage freed.
template <typename T>
void ListBaseClear(OnlineArrayHead<T>* list) {
  PtrVectorFree(list);
}
using FieldDescriptorVector = OnlineArrayHead<PropertyFieldDescriptor>;

// Type 5: the search's properties, 16-byte entries, field descriptors, a
// byte, three words, a key, a session id, an address, a word and an 84-byte
// block.
class SessionSearchMessage : public TaskMessage, public PropertyValueList {
 public:
  SessionSearchMessage() : TaskMessage(5) {}
  ~SessionSearchMessage() override;
  void Reset() override;  // SessionSearchMessageReset: everything cleared but the descriptor list
  TaskMessage* Clone() const override;
  SearchMemberEntryVector entries16{kTaskRecordAllocTag, nullptr, 0, 0, 16};
  FieldDescriptorVector descriptors{kTaskRecordAllocTag, nullptr, 0, 0, 16};
  uint8_t byte = 0;
  uint32_t words[3] = {};
  SessionKeyValue key;
  SessionIdValue sessionId;
  PeerAddressValue address;
  uint32_t word = 0;
  uint8_t block[84] = {};
};
// Every member, the field descriptors included (the task works on its own
// copy and reads them); 0 when a list could not be copied.
uint32_t SessionSearchMessageAssign(SessionSearchMessage* record, const SessionSearchMessage* source);

// One found session: its properties, address, id, key and four counts.
class SessionSearchEntry : public PropertyValueList {
 public:
  PeerAddressValue address;
  SessionIdValue sessionId;
  SessionKeyValue key;
  uint32_t counts[4] = {};
};
using SessionSearchVector = OnlineArrayHead<SessionSearchEntry>;
uint32_t SessionSearchVectorAppend(SessionSearchVector* v, const SessionSearchEntry* entry);
// Every element destroyed in place, count 0; the storage stays.
void DestroySessionSearchEntries(SessionSearchVector* v);

// Type 5 reply: the found sessions.
class SessionSearchReply : public PlainTaskMessage {
 public:
  SessionSearchReply() : PlainTaskMessage(5) {}
  ~SessionSearchReply() override;
  void Reset() override;
  TaskMessage* Clone() const override;
  SessionSearchVector results{kTaskRecordAllocTag, nullptr, 0, 0, 16};
};

// The search task's result records under the session search request's name.
// The reply's results destroyed and their storage freed.
void SessionSearchReplyClear(SessionSearchReply* reply);
