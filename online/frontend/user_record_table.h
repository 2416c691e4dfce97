// The user record table's online half: the lists and records the front
// end's requests hand to the online library (the found sessions, the player
// lists, the two single records, the stored ids, the handoff block), and the
// table's creation and deletion on heap 7. The request slots and the status
// words live in the engine's UserRecordTable, which points at this object.
#pragma once

#include <cstdint>

#include "engine/game_root.h"
#include "online/frontend/record_classes.h"
#include "online/values/id_lists.h"
#include "online/values/id_values.h"

struct UserRecordObjects {
  SessionDescriptorList descriptors;
  OpaqueBlock handoff;
  int32_t handoffUser = -1;
  uint32_t sideWords[2] = {};
  GameRecordList playerObjects[2];
  GameRecordList furtherPlayers;
  GameRecordList records;
  GamePropertyRecordC singleRecords[2];
  OnlineArray storedIds;
};

// The table's four status words (the engine table's flag words), written by
// the layer's event listener.
enum UserRecordStatusWord : uint32_t {
  kInSessionFlag = 0,
  kSessionEndFlag = 1,
  kSessionFlagsMark = 2,
  kSessionArgument = 3,
};

// 1 when this call created the table (heap 7; the caller's heap is kept).
uint32_t CreateUserRecordTable();
void AllocateUserRecordTable();
void ConstructUserRecordTable(UserRecordTable* table);
void DestructUserRecordTable(UserRecordTable* table);
// Always 1; the slot is cleared.
uint32_t DeleteUserRecordTable();

uint32_t HasUserRecordTable();
// 1 when the table exists with its lists and records.
uint32_t HasUserRecordLists();
uint32_t MarkUserSlotSucceeded(uint32_t user);
uint32_t MarkUserSlotFailed(uint32_t user);
// The status word; 0 without a table.
uint32_t GetUserRecordStatusWord(UserRecordStatusWord word);
void SetUserRecordStatusWord(UserRecordStatusWord word, uint32_t value);
inline uint32_t GetInSessionFlag() { return GetUserRecordStatusWord(kInSessionFlag); }

// Null without a table (or one made without its lists).
SessionDescriptorList* GetSessionDescriptorList();
OpaqueBlock* GetHandoffObject();
int32_t GetHandoffUser();  // -1 without a table
void SetHandoffUser(int32_t user);
// Index 0 or 1; 0 / nothing / null for another index.
uint32_t GetUserTableSideWord(int32_t index);
void SetUserTableSideWord(int32_t index, uint32_t value);
GameRecordList* GetTablePlayerObject(int32_t index);
GameRecordList* GetFurtherPlayerObject();
GameRecordList* GetRecordListObject();
GamePropertyRecordC* GetPropertyRecordArray();
OnlineArray* GetStoredIdArray();
// The further player list and both player lists sized to one element; the
// AND of the three answers, 0 without a table.
uint32_t ResizeTablePlayerLists();
