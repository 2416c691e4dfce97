// The front end's persistent records as the front-end sequence uses them:
// the block of ten records it keeps as its working copy, and the
// persistent-record owner singleton. A stand-in for the player records'
// store: the records' own contents and their screens come with it.
#pragma once

#include <cstdint>

inline constexpr int32_t kPersistentRecordCount = 10;

struct PersistentRecord {
  uint32_t inUse;
  uint32_t value;
};

// A plain block (freed without a destructor).
struct PersistentRecordBlock {
  PersistentRecord records[kPersistentRecordCount];
};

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
