// The plain task records of the single-task requests (kinds 14 to 17 and 29
// to 39): their fields and cleared values, reset, copy and clone. Every clone
// is allocated under tag 2, built cleared, then takes the payload and the
// type code; null when the allocation or a text copy fails. Sent records keep
// their type code on reset, reply records clear it.
#pragma once

#include <cstdint>

#include "online/requests/keyed_values.h"
#include "online/requests/task_message.h"
#include "online/values/id_lists.h"
#include "online/values/id_values.h"

// Type 42: word 2, flag 0, two extra words, a text.
class StorageEnumerateMessage : public TaskMessage {
 public:
  StorageEnumerateMessage() : TaskMessage(42) {}
  void Reset() override;
  TaskMessage* Clone() const override;
  uint32_t word = 2;
  uint8_t flag = 0;
  uint32_t extraA = 0;
  uint32_t extraB = 0;
  OnlineString text{kTaskRecordAllocTag};
};
// Word, flag, both extra words, the text, the type code; 0 when the text
// could not be copied.
uint32_t StorageEnumerateMessageCopy(StorageEnumerateMessage* record, const StorageEnumerateMessage* source);

// Type 41: word 2, flag 0xFF, a text, a user id, a descriptor word, two
// parameter words.
class StorageDownloadMessage : public TaskMessage {
 public:
  StorageDownloadMessage() : TaskMessage(41) {}
  void Reset() override;  // flag 0 after it
  TaskMessage* Clone() const override;
  uint32_t word = 2;
  uint8_t flag = 0xFF;
  OnlineString text{kTaskRecordAllocTag};
  Id64 userId;
  uint32_t descriptor = 0;
  uint32_t parameterA = 0;
  uint32_t parameterB = 0;
};
uint32_t StorageDownloadMessageCopy(StorageDownloadMessage* record, const StorageDownloadMessage* source);

// Type 40 with a text only: word 2, flag 0, a text.
class UserQueryTextMessage : public TaskMessage {
 public:
  UserQueryTextMessage() : TaskMessage(40) {}
  void Reset() override;
  TaskMessage* Clone() const override;
  uint32_t word = 2;
  uint8_t flag = 0;
  OnlineString text{kTaskRecordAllocTag};
};

// Type 40: word 2, flag 0xFF, two extra words, a text, a descriptor word and
// a 64-bit value.
class UserQueryMessage : public TaskMessage {
 public:
  UserQueryMessage() : TaskMessage(40) {}
  void Reset() override;  // flag 0 after it
  TaskMessage* Clone() const override;
  uint32_t word = 2;
  uint8_t flag = 0xFF;
  uint32_t extraA = 0;
  uint32_t extraB = 0;
  OnlineString text{kTaskRecordAllocTag};
  uint32_t descriptor = 0;
  uint64_t value = 0;
};
uint32_t UserQueryMessageCopy(UserQueryMessage* record, const UserQueryMessage* source);

// One word of payload: type 38 (sent), 41 (a reply), 17 (sent).
template <uint32_t kType, bool kReply>
class TaskWordRecord : public TaskMessage {
 public:
  TaskWordRecord() : TaskMessage(kType) {}
  // A sent record keeps its word and type on reset (type 38 clears only its
  // type code word); a reply clears both.
  void Reset() override;
  TaskMessage* Clone() const override;
  uint32_t word = 0;
};
using UnsupportedMessage = TaskWordRecord<38, false>;
using StorageDownloadReply = TaskWordRecord<41, true>;
using VoiceLocalFlagSetMessage = TaskWordRecord<17, false>;

// Type 44: flag 0, two words, an Id32.
class FriendListMessage : public TaskMessage {
 public:
  FriendListMessage() : TaskMessage(44) {}
  void Reset() override;  // flag and both words 0, the Id32 cleared
  TaskMessage* Clone() const override;
  uint8_t flag = 0;
  uint32_t wordA = 0;
  uint32_t wordB = 0;
  Id32 value;
};

// Type 44 reply: the found entries (id, text, two words).
class FriendListReply : public PlainTaskMessage {
 public:
  FriendListReply();
  void Reset() override;  // FriendListReplyReset: the entries destroyed, the type code 0
  TaskMessage* Clone() const override;
  OnlineArray entries;
};

// Type 24: flag 255 (sent); the reply an 84-byte block.
class FlagByteMessage : public TaskMessage {
 public:
  FlagByteMessage() : TaskMessage(24) {}
  void Reset() override { flag = 255; }
  TaskMessage* Clone() const override;
  uint8_t flag = 255;
};
inline constexpr uint32_t kFlagByteReplyBytes = 84;
class FlagByteReply : public PlainTaskMessage {
 public:
  FlagByteReply() : PlainTaskMessage(24) {}
  void Reset() override;
  TaskMessage* Clone() const override;
  uint8_t block[kFlagByteReplyBytes] = {};
};

// Type 23: flag 0, ids, two words, two texts.
class GameInviteMessage : public TaskMessage {
 public:
  GameInviteMessage() : TaskMessage(23) {}
  ~GameInviteMessage() override;
  void Reset() override;  // flag and both words 0, the ids and both texts gone
  TaskMessage* Clone() const override;
  uint8_t flag = 0;
  Id64Array ids{kTaskRecordAllocTag, nullptr, 0, 0, 16};
  uint32_t wordA = 0;
  uint32_t wordB = 0;
  OnlineString firstText{kTaskRecordAllocTag};
  OnlineString secondText{kTaskRecordAllocTag};
};
// The flag, the ids, both words, both texts and the type code; 0 when the
// ids or a text could not be copied.
uint32_t GameInviteMessageCopy(GameInviteMessage* record, const GameInviteMessage* source);

// Type 16: ids, an address, an 8-byte and a 16-byte value, a flag byte.
class PeerSessionLookupMessage : public TaskMessage {
 public:
  PeerSessionLookupMessage() : TaskMessage(16) {}
  ~PeerSessionLookupMessage() override;
  void Reset()
      override;  // PeerSessionLookupMessageReset: ids gone, address, id and key reset, user index 255
  TaskMessage* Clone() const override;
  Id64Array ids{kTaskRecordAllocTag, nullptr, 0, 0, 16};
  PeerAddressValue address;
  SessionIdValue value8;
  SessionKeyValue value16;
  uint8_t flag = 0xFF;  // the user index
};
// Only the id list emptied (storage freed).
void PeerSessionLookupMessageClearIds(PeerSessionLookupMessage* record);
// The ids, the address, the 8 and 16 value bytes, the flag and the type
// code; 0 when the ids could not be copied.
uint32_t PeerSessionLookupMessageAssign(PeerSessionLookupMessage* record,
                                        const PeerSessionLookupMessage* source);

// The progress query posted to a running task: command 2, a word and the
// result word.
class TaskProgressQuery : public TaskMessage {
 public:
  TaskProgressQuery() : TaskMessage(0) {}
  void Reset() override;
  TaskMessage* Clone() const override;
  uint32_t command = 2;
  uint32_t word = 0;
  uint32_t result = 0;
};

// The other names of the same records.
