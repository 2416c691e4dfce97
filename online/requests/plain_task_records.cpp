/*
 * Resets, copies and clones the records that carry task parameters and replies. Each Clone gives
 * CloneFilledRecord a lambda that fills the fresh record and answers 1, or 0 when a text, id list
 * or entry could not be copied. The separate copy functions carry the type code themselves, while
 * the lambdas that set fields directly leave it to the helper. Records that hold an id list
 * release it both on reset and on destruction.
 */
#include "online/requests/plain_task_records.h"

#include <cstring>

#include "online/requests/detail/task_record_clone.h"
#include "online/values/id_lists.h"

using task_record_detail::CloneFilledRecord;

void StorageEnumerateMessage::Reset() {
  word = 2;
  flag = 0;
  extraA = 0;
  extraB = 0;
  text.Clear();
}

uint32_t StorageEnumerateMessageCopy(StorageEnumerateMessage* record, const StorageEnumerateMessage* source) {
  record->word = source->word;
  record->flag = source->flag;
  record->extraA = source->extraA;
  record->extraB = source->extraB;
  // The result is kept and not returned at once, so the type code is still copied when the text
  // fails. After a 0 the record has the source's plain fields but not a dependable text.
  const uint32_t ok = OnlineStringAssign(&record->text, source->text.data);
  record->typeCode = source->typeCode;
  return ok;
}

TaskMessage* StorageEnumerateMessage::Clone() const {
  return CloneFilledRecord(
      this, [this](StorageEnumerateMessage* c) { return StorageEnumerateMessageCopy(c, this); });
}

void StorageDownloadMessage::Reset() {
  word = 2;
  // A fresh record has flag 0xFF, so a reset one is not equal to a new one; a caller that needs
  // 0xFF must set it again.
  flag = 0;
  descriptor = 0;
  parameterA = 0;
  parameterB = 0;
  text.Clear();
  userId.Clear();
}

uint32_t StorageDownloadMessageCopy(StorageDownloadMessage* record, const StorageDownloadMessage* source) {
  record->word = source->word;
  record->flag = source->flag;
  record->descriptor = source->descriptor;
  const uint32_t ok = OnlineStringAssign(&record->text, source->text.data);
  record->userId.value = source->userId.value;
  record->parameterB = source->parameterB;
  record->parameterA = source->parameterA;
  record->typeCode = source->typeCode;
  return ok;
}

TaskMessage* StorageDownloadMessage::Clone() const {
  return CloneFilledRecord(this,
                           [this](StorageDownloadMessage* c) { return StorageDownloadMessageCopy(c, this); });
}

void UserQueryTextMessage::Reset() {
  word = 2;
  flag = 0;
  text.Clear();
}

TaskMessage* UserQueryTextMessage::Clone() const {
  return CloneFilledRecord(this, [this](UserQueryTextMessage* c) {
    c->word = word;
    c->flag = flag;
    // The text goes last because it is the one step that can fail, and its result is the lambda's
    // answer.
    return OnlineStringAssign(&c->text, text.data);
  });
}

void UserQueryMessage::Reset() {
  word = 2;
  flag = 0;
  extraA = 0;
  extraB = 0;
  text.Clear();
  // The descriptor and value return to their built state, but the flag goes to 0 where a new
  // record has 0xFF.
  descriptor = 0;
  value = 0;
}

uint32_t UserQueryMessageCopy(UserQueryMessage* record, const UserQueryMessage* source) {
  record->word = source->word;
  record->flag = source->flag;
  const uint32_t ok = OnlineStringAssign(&record->text, source->text.data);
  record->extraB = source->extraB;
  record->extraA = source->extraA;
  record->descriptor = source->descriptor;
  record->value = source->value;
  record->typeCode = source->typeCode;
  return ok;
}

TaskMessage* UserQueryMessage::Clone() const {
  return CloneFilledRecord(this, [this](UserQueryMessage* c) { return UserQueryMessageCopy(c, this); });
}

template <uint32_t kType, bool kReply>
void TaskWordRecord<kType, kReply>::Reset() {
  // The template arguments pick one branch per instantiation. Starting from word 5, type 41 ends
  // with type code 0 and word 0, type 38 with type code 0 and word 5, and type 17 with its type
  // code kept and word 0.
  if (kReply) {
    typeCode = 0;
    word = 0;
  } else if (kType == 38) {
    typeCode = 0;  // its reset clears the type code word and keeps the word
  } else {
    word = 0;
  }
}

template <uint32_t kType, bool kReply>
TaskMessage* TaskWordRecord<kType, kReply>::Clone() const {
  return CloneFilledRecord(this, [this](TaskWordRecord* c) {
    c->word = word;
    return uint32_t(1);
  });
}

// The member bodies are defined in this source file, so each alias in the header needs its
// instantiation here; a new one without it would fail to link.
template class TaskWordRecord<38, false>;
template class TaskWordRecord<41, true>;
template class TaskWordRecord<17, false>;

void FriendListMessage::Reset() {
  flag = 0;
  wordA = 0;
  wordB = 0;
  value.Clear();
}

TaskMessage* FriendListMessage::Clone() const {
  return CloneFilledRecord(this, [this](FriendListMessage* c) {
    c->flag = flag;
    c->wordA = wordA;
    c->wordB = wordB;
    c->value.value = value.value;
    return uint32_t(1);
  });
}

FriendListReply::FriendListReply() : PlainTaskMessage(44) {
  // The array is declared without a tag, unlike the texts and id lists, so the tag is set before
  // the first append can allocate.
  entries.entries.allocationTag = kTaskRecordAllocTag;
}

void FriendListReply::Reset() {
  DestroyIdNameEntries(&entries.entries);
  typeCode = 0;
}

TaskMessage* FriendListReply::Clone() const {
  return CloneFilledRecord(this, [this](FriendListReply* c) {
    for (uint32_t i = 0; i < entries.entries.count; ++i) {
      // Stops at the first entry that cannot be appended and answers 0, so a partly filled list is
      // not passed off as a full clone. An empty list skips the loop and clones successfully.
      if (!OnlineArrayAppend(&c->entries, &entries.entries.data[i])) return uint32_t(0);
    }
    return uint32_t(1);
  });
}

TaskMessage* FlagByteMessage::Clone() const {
  return CloneFilledRecord(this, [this](FlagByteMessage* c) {
    c->flag = flag;
    return uint32_t(1);
  });
}

void FlagByteReply::Reset() {
  typeCode = 0;
  // The block lies inside the record, so clearing or copying it involves no storage and cannot
  // fail.
  std::memset(block, 0, sizeof(block));
}

TaskMessage* FlagByteReply::Clone() const {
  return CloneFilledRecord(this, [this](FlagByteReply* c) {
    std::memcpy(c->block, block, sizeof(block));
    return uint32_t(1);
  });
}

// After a Reset this releases the same list a second time, so RefVectorRelease must leave a list
// in a state that can be released again.
GameInviteMessage::~GameInviteMessage() { RefVectorRelease(&ids); }

void GameInviteMessage::Reset() {
  flag = 0;
  wordA = 0;
  wordB = 0;
  RefVectorRelease(&ids);
  firstText.Clear();
  secondText.Clear();
}

uint32_t GameInviteMessageCopy(GameInviteMessage* record, const GameInviteMessage* source) {
  // Returns before the list and texts would be assigned onto themselves.
  if (record == source) return 1;
  record->flag = source->flag;
  const uint32_t ids = Id64ArrayAssign(&record->ids, &source->ids);
  record->wordA = source->wordA;
  record->wordB = source->wordB;
  const uint32_t first = OnlineStringAssign(&record->firstText, source->firstText.data);
  const uint32_t second = OnlineStringAssign(&record->secondText, source->secondText.data);
  record->typeCode = source->typeCode;
  // All three copies are tried before the results are combined. If only the first text fails, the
  // answer is 0 although the ids, words, second text and type code are already in place.
  return ids && first && second ? 1u : 0u;
}

TaskMessage* GameInviteMessage::Clone() const {
  return CloneFilledRecord(this, [this](GameInviteMessage* c) { return GameInviteMessageCopy(c, this); });
}

PeerSessionLookupMessage::~PeerSessionLookupMessage() { RefVectorRelease(&ids); }

void PeerSessionLookupMessage::Reset() {
  PeerSessionLookupMessageClearIds(this);
  address.Clear();
  value8.Clear();
  value16.Clear();
  // Returns to the built value, not 0, because 0 would be a real user index.
  flag = 0xFF;
}

// Leaves the address, both values and the flag as they are, so the record can take a new id list
// for the same target.
void PeerSessionLookupMessageClearIds(PeerSessionLookupMessage* record) { RefVectorRelease(&record->ids); }

uint32_t PeerSessionLookupMessageAssign(PeerSessionLookupMessage* record,
                                        const PeerSessionLookupMessage* source) {
  if (record == source) return 1;
  // Only the id list can fail here; the other fields are copied either way, and the list's result
  // is returned at the end.
  const uint32_t ok = Id64ArrayAssign(&record->ids, &source->ids);
  PeerAddressCopy(&record->address.address, &source->address.address);
  record->value8 = source->value8;
  record->value16 = source->value16;
  record->flag = source->flag;
  record->typeCode = source->typeCode;
  return ok;
}

TaskMessage* PeerSessionLookupMessage::Clone() const {
  return CloneFilledRecord(
      this, [this](PeerSessionLookupMessage* c) { return PeerSessionLookupMessageAssign(c, this); });
}

void TaskProgressQuery::Reset() {
  // A new query has command 2, so a reset one needs its command set again before it is posted.
  command = 0;
  word = 0;
  result = 0;
}

TaskMessage* TaskProgressQuery::Clone() const {
  return CloneFilledRecord(this, [this](TaskProgressQuery* c) {
    c->command = command;
    c->word = word;
    // The result is copied too, so the clone of an answered query carries the answer.
    c->result = result;
    return uint32_t(1);
  });
}
