/*
 * Owns the single table behind gUserRecordTable and answers for what is kept in it. The table and
 * its UserRecordObjects are two heap blocks made in that order, and the second may be missing
 * while the first exists. The accessors therefore go through one helper that folds both absences
 * into a null, and they answer null, 0 or -1 instead of failing. Deletion runs the other way
 * round, objects first, because the table holds the pointer to them.
 */
#include "online/frontend/user_record_table.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "online/frontend/online_frontend_data.h"

namespace {

namespace fd = frontend_data;

UserRecordObjects* UserRecordTableObjects() {
  UserRecordTable* table = gUserRecordTable;
  return table != nullptr ? table->objects : nullptr;
}

void ClearUserRecordSlot(UserRecordTable* table, uint32_t user) {
  table->stateWords[user] = kUserSlotIdle;
  table->resultWords[user] = 0;
  for (uint32_t& word : table->requestWords[user]) word = 0;
}

}  // namespace

// --- Lifetime --------------------------------------------------------------

void ConstructUserRecordTable(UserRecordTable* table) {
  new (table) UserRecordTable();
  for (uint32_t u = 0; u < fd::kRequestSlotUsers; ++u) ClearUserRecordSlot(table, u);
  // Selected here as well as in CreateUserRecordTable, so the objects block comes from this heap
  // whichever way construction is reached.
  ScopedThreadHeap heap(fd::kOnlineHeapCategory);
  void* memory = AllocHeapBlock(uint32_t(sizeof(UserRecordObjects)), kAllocObject);
  if (memory == nullptr) return;  // a table without lists: every list reads as absent
  UserRecordObjects* objects = new (memory) UserRecordObjects();
  table->objects = objects;
  objects->descriptors.Clear();
  objects->handoffUser = -1;
  objects->sideWords[0] = objects->sideWords[1] = 0;
  objects->playerObjects[0].Clear();
  objects->playerObjects[1].Clear();
  objects->furtherPlayers.Clear();
  objects->records.Clear();
  for (uint32_t& word : table->flagWords) word = 0;
}

// Ends the table's lifetime but leaves its memory to the caller; DeleteUserRecordTable frees that
// afterwards.
void DestructUserRecordTable(UserRecordTable* table) {
  if (UserRecordObjects* objects = table->objects) {
    objects->~UserRecordObjects();
    HeapFree(objects, kAllocObject);
    table->objects = nullptr;
  }
  table->~UserRecordTable();
}

// Overwrites gUserRecordTable without looking at it, with null when the allocation fails.
// CreateUserRecordTable checks for an existing table first, since a second one would leave the
// first unreachable.
void AllocateUserRecordTable() {
  void* memory = AllocHeapBlock(uint32_t(sizeof(UserRecordTable)), kAllocObject);
  UserRecordTable* table = static_cast<UserRecordTable*>(memory);
  if (table != nullptr) ConstructUserRecordTable(table);
  gUserRecordTable = table;
}

uint32_t CreateUserRecordTable() {
  if (gUserRecordTable != nullptr) return 0;
  ScopedThreadHeap heap(fd::kOnlineHeapCategory);
  AllocateUserRecordTable();
  // Answers for the table alone: it is 1 even when the objects block could not be had, which
  // HasUserRecordLists tells apart.
  return gUserRecordTable != nullptr ? 1 : 0;
}

uint32_t DeleteUserRecordTable() {
  if (UserRecordTable* table = gUserRecordTable) {
    DestructUserRecordTable(table);
    HeapFree(table, kAllocObject);
  }
  gUserRecordTable = nullptr;
  return 1;
}

// --- Slots and status words ------------------------------------------------

uint32_t HasUserRecordTable() { return gUserRecordTable != nullptr ? 1 : 0; }

uint32_t HasUserRecordLists() { return UserRecordTableObjects() != nullptr ? 1 : 0; }

uint32_t MarkUserSlotSucceeded(uint32_t user) {
  UserRecordTable* table = gUserRecordTable;
  // The range test has to come before the array access. Only a pending slot moves, so the first
  // outcome stands: after a success, a later MarkUserSlotFailed for the same user returns 0 and
  // changes nothing.
  if (table == nullptr || user >= fd::kRequestSlotUsers || table->stateWords[user] != kUserSlotPending)
    return 0;
  table->stateWords[user] = kUserSlotSucceeded;
  return 1;
}

uint32_t MarkUserSlotFailed(uint32_t user) {
  UserRecordTable* table = gUserRecordTable;
  if (table == nullptr || user >= fd::kRequestSlotUsers || table->stateWords[user] != kUserSlotPending)
    return 0;
  table->stateWords[user] = kUserSlotFailed;
  return 1;
}

uint32_t GetUserRecordStatusWord(UserRecordStatusWord word) {
  const UserRecordTable* table = gUserRecordTable;
  // A 0 can be the stored word, a missing table or a word out of range; the caller cannot tell
  // which.
  return table != nullptr && word < uint32_t(kUserRecordFlagCount) ? table->flagWords[word] : 0;
}

void SetUserRecordStatusWord(UserRecordStatusWord word, uint32_t value) {
  if (UserRecordTable* table = gUserRecordTable; table != nullptr && word < uint32_t(kUserRecordFlagCount))
    table->flagWords[word] = value;
}

// --- Lists and records -----------------------------------------------------

SessionDescriptorList* GetSessionDescriptorList() {
  UserRecordObjects* objects = UserRecordTableObjects();
  return objects != nullptr ? &objects->descriptors : nullptr;
}

OpaqueBlock* GetHandoffObject() {
  UserRecordObjects* objects = UserRecordTableObjects();
  return objects != nullptr ? &objects->handoff : nullptr;
}

int32_t GetHandoffUser() {
  UserRecordObjects* objects = UserRecordTableObjects();
  return objects != nullptr ? objects->handoffUser : -1;
}

void SetHandoffUser(int32_t user) {
  if (UserRecordObjects* objects = UserRecordTableObjects()) objects->handoffUser = user;
}

uint32_t GetUserTableSideWord(int32_t index) {
  UserRecordObjects* objects = UserRecordTableObjects();
  // Naming both valid indexes keeps a negative index out of the array, which a plain upper bound
  // on a signed value would let through.
  return objects != nullptr && (index == 0 || index == 1) ? objects->sideWords[index] : 0;
}

void SetUserTableSideWord(int32_t index, uint32_t value) {
  if (UserRecordObjects* objects = UserRecordTableObjects(); objects != nullptr && (index == 0 || index == 1))
    objects->sideWords[index] = value;
}

GameRecordList* GetTablePlayerObject(int32_t index) {
  UserRecordObjects* objects = UserRecordTableObjects();
  return objects != nullptr && (index == 0 || index == 1) ? &objects->playerObjects[index] : nullptr;
}

GameRecordList* GetFurtherPlayerObject() {
  UserRecordObjects* objects = UserRecordTableObjects();
  return objects != nullptr ? &objects->furtherPlayers : nullptr;
}

GameRecordList* GetRecordListObject() {
  UserRecordObjects* objects = UserRecordTableObjects();
  return objects != nullptr ? &objects->records : nullptr;
}

GamePropertyRecordC* GetPropertyRecordArray() {
  UserRecordObjects* objects = UserRecordTableObjects();
  // Points at the first of two records, so the caller keeps its index to 0 or 1.
  return objects != nullptr ? &objects->singleRecords[0] : nullptr;
}

OnlineArray* GetStoredIdArray() {
  UserRecordObjects* objects = UserRecordTableObjects();
  return objects != nullptr ? &objects->storedIds : nullptr;
}

uint32_t ResizeTablePlayerLists() {
  UserRecordObjects* objects = UserRecordTableObjects();
  if (objects == nullptr) return 0;
  // Each list is resized before the answers are combined; joining the calls with && would skip the
  // rest after a first 0. Answers 1, 1 and 0 give 0, yet all three lists were asked.
  const uint32_t further = objects->furtherPlayers.Resize(1);
  const uint32_t first = objects->playerObjects[0].Resize(1);
  const uint32_t second = objects->playerObjects[1].Resize(1);
  return further & first & second;
}
