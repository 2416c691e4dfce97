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
class TaskReply42 : public TaskMessage {
 public:
  TaskReply42() : TaskMessage(42) {}
  ~TaskReply42() override;  // TaskResult42Dtor
  void Reset() override;    // TaskResult42Reset
  TaskMessage* Clone() const override;
  uint32_t total = 0;
  NamedIdVector records{kTaskRecordAllocTag, nullptr, 0, 0, 16};
};
inline void TaskResult42Reset(TaskReply42* r) { r->Reset(); }

// Type 36: the rows a query answered, and two words.
class TaskReply36 : public TaskMessage {
 public:
  TaskReply36() : TaskMessage(36) {}
  ~TaskReply36() override;  // TaskResult36Dtor
  void Reset() override;
  TaskMessage* Clone() const override;
  RowRecordVector rows{kTaskRecordAllocTag, nullptr, 0, 0, 16};
  uint32_t wordA = 0;
  uint32_t wordB = 0;
};

// Type 37: rows to send, each with its own owner when `ownOwners` is 1.
class TaskMessage37 : public TaskMessage {
 public:
  TaskMessage37() : TaskMessage(37) {}
  ~TaskMessage37() override;
  void Reset() override;
  TaskMessage* Clone() const override;
  uint8_t flagByte = 255;
  RowEntryVector rows{kTaskRecordAllocTag, nullptr, 0, 0, 16};
  uint32_t ownOwners = 0;
};

// Type 36 query: keyed values, two words, ids, a 64-bit value and a word.
class TaskMessage36 : public TaskMessage, public PropertyValueList {
 public:
  TaskMessage36() : TaskMessage(36) {}  // TaskParams36Ctor
  ~TaskMessage36() override;            // TaskParams36Dtor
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
uint32_t TaskParams36Assign(TaskMessage36* destination, const TaskMessage36* source);
void TaskParams36Delete(TaskMessage36* record, uint32_t flags);
// The entry through the keyed value set's part.
void TaskParams36DeleteThunk(PropertyValueList* part, uint32_t flags);
// The reset through the keyed value set's part: the whole query is reset.
void TaskMessage36ResetThunk(PropertyValueList* part);

// Type 16: the peer id records a task answered.
using PeerIdRecordVector = OnlineArrayHead<PeerIdRecord>;
uint32_t PeerIdRecordVectorAppend(PeerIdRecordVector* v, const PeerIdRecord* record);
// Every record destroyed, count 0; the storage stays.
void DestroyPeerIdRecords(PeerIdRecordVector* v);
inline uint32_t PeerIdListAppend(PeerIdRecordVector* v, const PeerIdRecord* record) {
  return PeerIdRecordVectorAppend(v, record);
}
class TaskReply16 : public TaskMessage {
 public:
  TaskReply16() : TaskMessage(16) {}
  ~TaskReply16() override;
  void Reset() override;  // TaskResult16Reset
  TaskMessage* Clone() const override;
  PeerIdRecordVector records{kTaskRecordAllocTag, nullptr, 0, 0, 16};
};
inline void TaskResult16Reset(TaskReply16* r) { r->Reset(); }

// The same records under their type names of the request classes' side.
using TaskResult42 = TaskReply42;
using TaskResult36 = TaskReply36;
using TaskParams37 = TaskMessage37;
using TaskParams36 = TaskMessage36;
using TaskResult16 = TaskReply16;
