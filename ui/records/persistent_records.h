// The front end's persistent records as the front-end sequence uses them:
// the block of ten records it keeps as its working copy, and the
// persistent-record owner singleton. A stand-in for the player records'
// store: the records' own contents and their screens come with it.
#pragma once

#include <cstdint>

inline constexpr int32_t kPersistentRecordCount = 10;

struct PersistentRecord {
  uint32_t inUse;
  uint32_t value;  // the word at offset 4 (SetCurrentRecordWord4)
  // The two words the match menu stores from the current record (the words
  // at bytes 140 and 144 of a full record).
  uint32_t storedWordA;
  uint32_t storedWordB;
};

// A plain block (freed without a destructor).
struct PersistentRecordBlock {
  PersistentRecord records[kPersistentRecordCount];
  int32_t currentIndex;    // the current record (offset 21480 of a full block)
  int32_t marker;          // SetRecordBlockMarker (offset 21500)
  uint32_t extraFirst;     // the first word of the extra array after the records
  uint32_t presenterWord;  // cleared by the match menu (offset 22188)
  uint32_t notifications;  // the block's notify (NotifyPersistentBlock)
};

// The record operation of the block (`PersistentRecordOp`): value 0..9
// becomes the current record; others are ignored.
void PersistentRecordOp(PersistentRecordBlock* block, int32_t value, int32_t);
void SetCurrentRecordWord4(PersistentRecordBlock* block, int32_t value);
void SetRecordBlockMarker(PersistentRecordBlock* block, int32_t value);
// The current record (record 0 for an index out of range); null block: null.
PersistentRecord* CurrentPersistentRecord(PersistentRecordBlock* block);
void NotifyPersistentBlock(PersistentRecordBlock* block);

// The front-end sequence's working copy; null while there is none.
extern PersistentRecordBlock* gWorkingRecordBlock;

// Every record unused and zero.
void ResetPersistentRecords(PersistentRecordBlock* block);

// The persistent-record owner: holds the records the front end shows.
class PersistentRecords {
 public:
  PersistentRecords(int32_t kind, int32_t heapIndex, int32_t argument);
  virtual ~PersistentRecords();

  int32_t kind;
  int32_t heapIndex;
  int32_t argument;
  PersistentRecordBlock block{};
};

// The singleton, or null when there is none.
PersistentRecords* GetPersistentRecords();
// Creates the singleton on the given heap (an existing one is kept); it
// stays null when the allocation fails.
void CreatePersistentOwner(int32_t kind, int32_t heapIndex, int32_t argument);
// Deletes the singleton when it exists; clears its global in every case.
void CallPersistentSlot();
