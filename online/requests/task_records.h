// Task records of the enumerating requests and the row query: list records
// (a type code and a vector of elements) and the type-36 query record. Clones
// are allocated under tag 2, built cleared, then take the source's payload
// and type code; a clone whose payload cannot be copied is not answered.
#pragma once

#include <cstdint>

#include "online/peer_id_record.h"
#include "online/requests/keyed_values.h"
#include "online/requests/task_message.h"
#include "online/values/id_lists.h"

using RowRecordVector = OnlineArrayHead<IdPropertyItem>;
uint32_t RowRecordVectorReserve(RowRecordVector* v, uint32_t n);
uint32_t RowRecordVectorAppend(RowRecordVector* v, const IdPropertyItem* row);
void DestroyRowRecords(RowRecordVector* v);

// Type 42: the total the task reported and its named-id records.
class StorageEnumerateReply : public TaskMessage {
 public:
  StorageEnumerateReply() : TaskMessage(42) {}
  ~StorageEnumerateReply() override;  // StorageEnumerateReplyDtor
  void Reset() override;              // StorageEnumerateReplyReset
  TaskMessage* Clone() const override;
  uint32_t total = 0;
  NamedIdVector records{kTaskRecordAllocTag, nullptr, 0, 0, 16};
};
inline void StorageEnumerateReplyReset(StorageEnumerateReply* r) { r->Reset(); }

// Type 36: the rows a query answered, and two words.
class StatsReadReply : public TaskMessage {
 public:
  StatsReadReply() : TaskMessage(36) {}
  ~StatsReadReply() override;  // StatsReadReplyDtor
  void Reset() override;
  TaskMessage* Clone() const override;
  RowRecordVector rows{kTaskRecordAllocTag, nullptr, 0, 0, 16};
  uint32_t wordA = 0;
  uint32_t wordB = 0;
};

// Type 37: rows to send, each with its own owner when `ownOwners` is 1.
class StatsWriteMessage : public TaskMessage {
 public:
  StatsWriteMessage() : TaskMessage(37) {}
  ~StatsWriteMessage() override;
  void Reset() override;
  TaskMessage* Clone() const override;
  uint8_t flagByte = 255;
  RowEntryVector rows{kTaskRecordAllocTag, nullptr, 0, 0, 16};
  uint32_t ownOwners = 0;
};

// Type 36 query: keyed values, two words, ids, a 64-bit value and a word.
class StatsReadMessage : public TaskMessage, public PropertyValueList {
 public:
  StatsReadMessage() : TaskMessage(36) {}  // StatsReadMessageCtor
  ~StatsReadMessage() override;            // StatsReadMessageDtor
  void Reset() override;
  TaskMessage* Clone() const override;
  uint32_t wordA = 0;
  uint32_t wordB = 0xFFFFFFFFu;
  Id64Array ids{kTaskRecordAllocTag, nullptr, 0, 0, 16};
  uint64_t value = 0;
  uint32_t lastWord = 0;
};
// The words, the value, the last word, the ids, the type code, the keyed
// values, in that order; 0 when a copy failed.
uint32_t StatsReadMessageAssign(StatsReadMessage* destination, const StatsReadMessage* source);
void StatsReadMessageDelete(StatsReadMessage* record, uint32_t flags);
// The entry through the keyed value set's part.
void StatsReadMessageDeleteThunk(PropertyValueList* part, uint32_t flags);
// The reset through the keyed value set's part: the whole query is reset.
void StatsReadMessageResetThunk(PropertyValueList* part);

// Type 16: the peer id records a task answered.
using PeerIdRecordVector = OnlineArrayHead<PeerIdRecord>;
uint32_t PeerIdRecordVectorAppend(PeerIdRecordVector* v, const PeerIdRecord* record);
// Every record destroyed, count 0; the storage stays.
void DestroyPeerIdRecords(PeerIdRecordVector* v);
class PeerSessionLookupReply : public TaskMessage {
 public:
  PeerSessionLookupReply() : TaskMessage(16) {}
  ~PeerSessionLookupReply() override;
  void Reset() override;  // PeerSessionLookupReplyReset
  TaskMessage* Clone() const override;
  PeerIdRecordVector records{kTaskRecordAllocTag, nullptr, 0, 0, 16};
};
inline void PeerSessionLookupReplyReset(PeerSessionLookupReply* r) { r->Reset(); }

// The same records under their type names of the request classes' side.
