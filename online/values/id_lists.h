// The library's groups of users: Id64Array (a growable array of Id64), IdList
// (one id, a set of ids, or a 64-bit value with a word) and OnlineArray (a
// growable array of IdNameEntry records).
//
// IdList wire form: kind, pairValue (unsigned 64-bit), pairWord, the number
// of ids (unsigned), then each id as an 8-byte block; reading appends the
// ids to those already held. OnlineArray wire form: the entry count, then
// each entry (id, name, word, flag); reading clears the array first.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/values/id_values.h"

class OnlineArray;

// Ensures room for n more ids (the growth step when it is at least n, else
// n rounded up to a multiple of it).
uint32_t Id64ArrayReserve(Id64Array* head, uint32_t n);
// Makes the array a copy of the other; assigning an array to itself changes
// nothing.
uint32_t Id64ArrayAssign(Id64Array* head, const Id64Array* other);
// A new array (tag 1, step 16) of the ids of the entries, in order; an id the
// array cannot grow for is skipped. The caller releases it (RefVectorRelease).
Id64Array CollectEntryIds(const OnlineArray* entries);

enum IdListKind : uint32_t { kIdListEmpty = 0, kIdListOneId = 1, kIdListIdSet = 2, kIdListPair = 3 };

class IdList : public OnlineValue {
 public:
  IdList();                                       // IdListCtorB: empty
  explicit IdList(const Id64* id);                // IdListCtorOneId
  explicit IdList(const Id64Array* ids);          // IdListCtorIdSet
  IdList(uint64_t pairValue, uint32_t pairWord);  // IdListCtor
  IdList(const IdList&) = delete;
  IdList& operator=(const IdList&) = delete;
  ~IdList() override;  // IdListDtor
  void Clear() override;
  uint32_t Write(TaggedBuffer* buffer) const override;
  uint32_t Read(TaggedBuffer* buffer) override;

  uint32_t kind = kIdListEmpty;
  Id64Array ids;
  uint64_t pairValue = 0;
  uint32_t pairWord = 0;
};

// Clear, copy kind and pair, assign the ids; the list keeps the copied kind
// and pair with an empty id array when the ids cannot be copied.
IdList* IdListAssign(IdList* list, const IdList* other);
inline Id64Array* IdListIds(IdList* list) { return &list->ids; }
inline uint32_t IdListCount(const IdList* list) { return list->ids.count; }
inline Id64* IdListFirstId(IdList* list) { return list->ids.data; }

class OnlineArray : public OnlineValue {
 public:
  OnlineArray() = default;  // OnlineArrayCtor
  OnlineArray(const OnlineArray&) = delete;
  OnlineArray& operator=(const OnlineArray&) = delete;
  ~OnlineArray() override;  // OnlineArrayDtor
  void Clear() override;
  uint32_t Write(TaggedBuffer* buffer) const override;
  uint32_t Read(TaggedBuffer* buffer) override;

  OnlineArrayHead<IdNameEntry> entries;
};

// Every element destroyed in place, count 0 (storage kept).
void DestroyIdNameEntries(OnlineArrayHead<IdNameEntry>* head);
uint32_t OnlineArrayGrow(OnlineArray* array, uint32_t n);
uint32_t OnlineArrayAppend(OnlineArray* array, const IdNameEntry* entry);
// The id-and-text entries and their result list under the request layer's
// names: an entry is an id, a text and two words.
