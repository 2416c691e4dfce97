// The game's record classes and lists as the online library sees them, and
// the user record table that holds them.
#include "online/frontend/record_classes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "online/front_end_state.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/user_record_table.h"
#include "online/online_user_records.h"
#include "online/per_user_online_table.h"

namespace {

namespace fd = frontend_data;

// The layer registers the library's heap, so list storage can be had.
class RecordClassesTest : public ::testing::Test {
 protected:
  // The heaps exist before the constructor body creates the layer, and the destructor body
  // destroys the layer before the heaps_ member goes. Storage the layer took can therefore still
  // be returned to a live heap.
  RecordClassesTest() : heaps_(size_t(8) << 20, fd::kOnlineHeapCategory, 256) { OnlineLayerCreate(); }
  ~RecordClassesTest() override { OnlineLayerDestroy(1); }
  engine_test::ArenaHeaps heaps_;
};

TEST_F(RecordClassesTest, AFreshPlayerRowHoldsItsDefaults) {
  GamePropertyRecordA row;
  EXPECT_EQ(row.id.value, 0u);
  EXPECT_EQ(row.signedValue, 0);
  EXPECT_EQ(row.unsignedValue, 0u);
  EXPECT_EQ(row.keyType, fd::kInt64Type);
  EXPECT_EQ(row.keyId, fd::kRecordKeyPropertyId);
  // Each field is read through the typed getter, so this checks that the field exists under its id
  // as a 32-bit integer as well as that it is 0. The assert stops the test before an unfilled
  // value is compared.
  for (uint32_t i = 0; i < fd::kPlayerRowFieldCount; ++i) {
    VariantValue value;
    ASSERT_EQ(PropertyRecordGet(&row, fd::kPlayerRowFieldIdBase + i, &value, fd::kInt32Type), 1u) << i;
    EXPECT_EQ(value.bits, 0u);
  }
}

// Games 2 and 3 share the stored value 1, so reading back needs the first count to tell them
// apart: nonzero gives 2, zero gives 3. The case {2, 0, 1, 3} shows the result: game 2 written
// with a first count of 0 reads back as 3. Stored 0 reads as 1, and values such as 4 and 9 pass
// unchanged.
TEST_F(RecordClassesTest, DescriptorFieldZeroIsMappedBothWays) {
  struct Case {
    int32_t game;
    uint32_t firstCount;
    int32_t stored;
    int32_t readBack;
  };
  const Case cases[] = {{0, 0, 0, 1}, {1, 5, 0, 1}, {2, 2, 1, 2}, {3, 2, 1, 2},
                        {3, 0, 1, 3}, {2, 0, 1, 3}, {4, 0, 4, 4}, {9, 3, 9, 9}};
  for (const Case& c : cases) {
    GameSessionDescriptor d;
    OnlineSetFieldA(&d, c.firstCount);
    SetMappedDescriptorField(&d, 0, c.game);
    VariantValue value;
    // Reading the property by its id bypasses the mapping and shows the stored value; the mapped
    // getter below shows what callers get.
    ASSERT_EQ(PropertyRecordGet(&d, fd::kGameTypeContextId, &value, fd::kInt32Type), 1u);
    EXPECT_EQ(int32_t(value.bits), c.stored) << c.game;
    EXPECT_EQ(GetMappedDescriptorField(&d, 0), c.readBack) << c.game << " " << c.firstCount;
  }
  GameSessionDescriptor d;
  SetMappedDescriptorField(&d, 1, 3);  // other fields pass unchanged
  EXPECT_EQ(GetMappedDescriptorField(&d, 1), 3);
  EXPECT_EQ(GetDescriptorU64Property(&d), 0u);
  SetDescriptorU64Property(&d, 0x1122334455667788ull);
  EXPECT_EQ(GetDescriptorU64Property(&d), 0x1122334455667788ull);
  EXPECT_STREQ(GetDescriptorHostName(&d), "");
}

TEST_F(RecordClassesTest, TheListFieldOneIsStoredAsZeroAndClearsTheListWord) {
  GamePropertyList list;
  // A nonzero start makes the clearing visible: writing field 1 must take this word from 5 to 0,
  // and the 7 passed in is dropped as well. Field 4 takes its 7 unchanged.
  list.firstWord = 5;
  SetMappedListField(&list, 1, 7);
  VariantValue value;
  ASSERT_EQ(PropertyRecordGet(&list, fd::kGameModeContextId, &value, fd::kInt32Type), 1u);
  EXPECT_EQ(value.bits, 0u);
  EXPECT_EQ(GetGamePropertyListWord(&list), 0u);
  SetMappedListField(&list, 4, 7);
  EXPECT_EQ(GetRecordField(&list, 4), 7u);
}

TEST_F(RecordClassesTest, ARowConvertsToAnOnlineRecordAndBack) {
  OnlineRecord row;
  OnlineRecordCtor(&row);
  for (int32_t i = 0; i < 5; ++i) row.stats[i] = 10 + i;
  std::strcpy(row.name, "Kestrel");
  row.id = 0x0009000000ABCDEFull;
  row.valueA = 77;
  row.score = 1234;
  GamePropertyRecordA record;
  PropertyRecordFromOnlineRecord(&record, &row);
  EXPECT_EQ(record.id.value, row.id);
  EXPECT_EQ(record.unsignedValue, 77u);  // the second 64-bit word
  EXPECT_EQ(record.signedValue, 1234);   // the first
  // Stat i travels in field i, so field 3 holds 10 + 3 = 13.
  EXPECT_EQ(GetRecordField(&record, 3), 13u);
  OnlineRecord back;
  OnlineRecordCtor(&back);
  OnlineRecordFromPropertyRecord(&record, &back);
  EXPECT_STREQ(back.name, "Kestrel");
  EXPECT_EQ(back.id, row.id);
  EXPECT_EQ(back.valueA, 77u);
  EXPECT_EQ(back.score, 1234u);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(back.stats[i], 10 + i);
}

TEST_F(RecordClassesTest, ResizeToZeroGivesAnEmptyEngineArray) {
  GameRecordList list;
  ASSERT_EQ(list.Resize(0), 1u);
  // A list resized to 0 holds a storage pointer although its capacity is 0, while a cleared list
  // holds null. Test the capacity, not the pointer, to learn whether there are elements.
  EXPECT_NE(list.items.storage, nullptr);
  EXPECT_EQ(list.Capacity(), 0u);
  EXPECT_EQ(list.ElementAt(0), nullptr);
  list.Clear();  // back to the engine heap (the sanitizer sees any mismatch)
  EXPECT_EQ(list.items.storage, nullptr);
  ASSERT_EQ(list.Resize(3), 1u);
  EXPECT_EQ(list.Capacity(), 3u);
  EXPECT_NE(list.ElementAt(2), nullptr);
  EXPECT_EQ(list.ElementAt(3), nullptr);
}

// Attach refuses a null array or a count of 0. Once attached, the list can lower its capacity over
// the same elements, here from 8 to 5, but it cannot grow to 9 because it does not replace storage
// that belongs to the caller.
TEST_F(RecordClassesTest, ABorrowingDescriptorListOnlyShrinks) {
  GameSessionDescriptor borrowed[8];
  SessionDescriptorList list;
  EXPECT_EQ(list.Attach(nullptr, 3), 0u);
  EXPECT_EQ(list.Attach(borrowed, 0), 0u);
  ASSERT_EQ(list.Attach(borrowed, 8), 1u);
  EXPECT_EQ(list.Resize(5), 1u);
  EXPECT_EQ(list.Capacity(), 5u);
  EXPECT_EQ(list.ElementAt(0), &borrowed[0]);
  EXPECT_EQ(list.Resize(9), 0u);
  // The refused resize changes nothing: the capacity stays 5 and element 4 is still the caller's.
  EXPECT_EQ(list.Capacity(), 5u);
  EXPECT_EQ(list.ElementAt(4), &borrowed[4]);
  list.Clear();  // never frees the borrowed elements
  EXPECT_EQ(list.Capacity(), 0u);
}

// Unlike the descriptor list, a record list answers a resize beyond its borrowed array by taking
// storage of its own. Element pointers obtained before the resize no longer refer to the list's
// rows, and the external mark drops to 0 because the new storage is the list's to free.
TEST_F(RecordClassesTest, ABorrowingRecordListDropsTheBorrowedStorageOnResize) {
  GamePropertyRecordA borrowed[2];
  GameRecordList list;
  ASSERT_EQ(list.Attach(borrowed, 2), 1u);
  ASSERT_EQ(list.Resize(9), 1u);
  EXPECT_EQ(list.Capacity(), 9u);
  EXPECT_NE(list.ElementAt(0), &borrowed[0]);
  EXPECT_EQ(list.items.external, 0u);
}

TEST_F(RecordClassesTest, TheUsedCountIsNotBoundedButElementsAre) {
  GameRecordList list;
  ASSERT_EQ(list.Resize(2), 1u);
  // SetCount accepts 7 on a list with two elements, so a loop up to Count() must expect null from
  // ElementAt from index 2 onwards.
  list.SetCount(7);
  EXPECT_EQ(list.Count(), 7u);
  EXPECT_EQ(list.ElementAt(2), nullptr);
  list.ReleaseElements();
  EXPECT_EQ(list.Count(), 0u);
  SessionDescriptorList descriptors;
  ASSERT_EQ(descriptors.TakeCount(4), 1u);  // the library's search sizes the list
  descriptors.SetCount(2);
  // The search's member count is what it sized (its members), not the used
  // count: a cleared list sized for 4 still has 4 members to fill.
  EXPECT_EQ(descriptors.CountValue(), 4u);
  EXPECT_EQ(descriptors.SessionCount(), 2u);
  // SessionAt is bounded by the sized count of 4, not the used count of 2: index 3 gives an
  // element and index 4 gives null.
  EXPECT_EQ(descriptors.SessionAt(3), descriptors.ElementAt(3));
  EXPECT_EQ(descriptors.SessionAt(4), nullptr);
}

// --- The user record table -------------------------------------------------

TEST_F(RecordClassesTest, TheTableIsMadeOnceOnTheOnlineHeap) {
  ASSERT_EQ(HasUserRecordTable(), 1u);  // the layer made it
  UserRecordTable* first = gUserRecordTable;
  // A heap number set by the caller shows whether creation restores it. Both the refused create
  // and the successful one below must leave the thread on heap 2.
  SetThreadHeap(2);
  EXPECT_EQ(CreateUserRecordTable(), 0u);
  EXPECT_EQ(gUserRecordTable, first);
  EXPECT_EQ(GetThreadHeap(), 2u);
  // Deleting the table first lets the next create succeed, so the checks that follow see a newly
  // made table: no handoff user, lists without storage, zero status words and idle slots.
  EXPECT_EQ(DeleteUserRecordTable(), 1u);
  EXPECT_EQ(HasUserRecordTable(), 0u);
  EXPECT_EQ(CreateUserRecordTable(), 1u);
  EXPECT_EQ(GetThreadHeap(), 2u);
  EXPECT_EQ(GetHandoffUser(), -1);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(GetTablePlayerObject(i)->Capacity(), 0u);
    EXPECT_EQ(GetTablePlayerObject(i)->items.storage, nullptr);
  }
  EXPECT_EQ(GetSessionDescriptorList()->Capacity(), 0u);
  for (uint32_t w = 0; w < 4; ++w) EXPECT_EQ(GetUserRecordStatusWord(UserRecordStatusWord(w)), 0u);
  for (uint32_t u = 0; u < fd::kRequestSlotUsers; ++u) {
    EXPECT_EQ(GetUserSlotState(u), uint32_t(kUserSlotIdle));
    EXPECT_EQ(GetUserSlotResultWord(u), 0u);
  }
  SetThreadHeap(0);
}

TEST_F(RecordClassesTest, TableAccessorsCheckTheirIndexAndAbsence) {
  // The write at index -1 must be dropped; word 0 is read below to show that it did not land
  // there.
  SetUserTableSideWord(-1, 9);
  SetUserTableSideWord(1, 4);
  EXPECT_EQ(GetUserTableSideWord(2), 0u);
  EXPECT_EQ(GetUserTableSideWord(1), 4u);
  EXPECT_EQ(GetUserTableSideWord(0), 0u);
  EXPECT_EQ(GetTablePlayerObject(2), nullptr);
  // This gives the two player lists and the further list one row each, and leaves the record list
  // at 0.
  EXPECT_EQ(ResizeTablePlayerLists(), 1u);
  EXPECT_EQ(GetFurtherPlayerObject()->Capacity(), 1u);
  EXPECT_EQ(GetTablePlayerObject(1)->Capacity(), 1u);
  EXPECT_EQ(GetRecordListObject()->Capacity(), 0u);

  OperationRecord handle;
  handle.kind = 13;
  // A begun slot is pending and can settle once: after it succeeds, marking it failed answers 0
  // and the state stays succeeded.
  ASSERT_EQ(BeginUserSlot(1, handle), 1u);
  EXPECT_EQ(MarkUserSlotSucceeded(1), 1u);
  EXPECT_EQ(MarkUserSlotFailed(1), 0u);  // only a pending slot moves
  EXPECT_EQ(GetUserSlotState(1), uint32_t(kUserSlotSucceeded));
  // The 5 is there to be cleared: beginning a settled slot again is allowed and puts its result
  // word back to 0.
  SetUserSlotResultWord(1, 5);
  ASSERT_EQ(BeginUserSlot(1, handle), 1u);
  EXPECT_EQ(GetUserSlotResultWord(1), 0u);

  // The callers' names of the side words.
  EXPECT_EQ(UserTableQueryThunk(1), 4);
  ClearFrontEndUserWords();
  EXPECT_EQ(GetUserTableSideWord(1), 0u);
  EXPECT_EQ(UserTableQueryThunk(1), 0);

  // With the table gone the accessors still answer: -1 for the handoff user, 0 for requests and
  // status words, null for lists.
  DeleteUserRecordTable();
  EXPECT_EQ(GetHandoffUser(), -1);
  EXPECT_EQ(BeginUserSlot(0, handle), 0u);
  EXPECT_EQ(ResizeTablePlayerLists(), 0u);
  EXPECT_EQ(GetSessionDescriptorList(), nullptr);
  EXPECT_EQ(GetStoredIdArray(), nullptr);
  EXPECT_EQ(GetUserRecordStatusWord(kSessionEndFlag), 0u);
}

// The screens' table brings the lobby with it, and takes it along when it
// goes.
TEST_F(RecordClassesTest, TheScreensTableComesWithTheLobby) {
  // The holder makes a lobby only when none exists, so a leftover one would make the next call
  // answer 0.
  ASSERT_EQ(GetGlobalContextEntry(), nullptr);
  ASSERT_EQ(OnlineScriptHandlers(&gOnlineContextHolder), 1);
  ASSERT_NE(GetGlobalContextEntry(), nullptr);
  // Code 1 at the ring's head means that no event is waiting.
  EXPECT_EQ(GetGlobalContextEntry()->GetRingHeadCode(), 1u);
  EXPECT_EQ(ReleaseOnlineTable(&gOnlineContextHolder), 1);
  EXPECT_EQ(GetGlobalContextEntry(), nullptr);
}

// What the screens read of their table comes from the lobby's records.
TEST_F(RecordClassesTest, TheScreensReadTheLobbysRecords) {
  ASSERT_EQ(OnlineScriptHandlers(&gOnlineContextHolder), 1);
  OnlineLobby* lobby = GetGlobalContextEntry();
  const OnlineLobby* table = GetGlobalContextEntry();
  // The member block holds big-endian words: the key in bytes 0 to 3, the slot word in bytes 4 to
  // 7, then the name from byte 8. Copying 6 bytes takes the five letters and the terminator.
  uint8_t member[72] = {};
  member[3] = 9;  // key 9
  member[7] = 1;  // slot word 1
  std::memcpy(member + 8, "Vilja", 6);
  lobby->StoreMemberInfo(1, member);
  lobby->memberIds[1] = 0x0009000000000077ull;
  // Storing the pair also brings the record to state 7. Below that state word A reads as 512, as
  // it does for the unused record 0, instead of the 3 stored here.
  lobby->SetUserIdPair(1, 3, 0);
  lobby->localUserSlot = 1;
  lobby->AppendRingMessage("Vilja", 0);
  EXPECT_EQ(IsTableUserActive(table, 0), 0);
  EXPECT_EQ(IsTableUserActive(table, 1), 1);
  EXPECT_EQ(GetTableUserId(table, 1), 0x0009000000000077ull);
  EXPECT_STREQ(GetOnlineUserName(table, 1), "Vilja");
  EXPECT_EQ(GetUserRecordWordA(table, 1), 3);
  EXPECT_EQ(GetUserRecordWordA(table, 0), 512);
  EXPECT_EQ(GetOnlineUserSlot(table, 1), 1);
  EXPECT_EQ(GetTableLocalUser(table), 1);
  EXPECT_EQ(GetTableUserState(table, 1), 7);
  EXPECT_EQ(PeekTableEventKind(table), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(PeekTableEventData(table)), "Vilja");
  // Peeking leaves the event at the head, so kind and data can be read in turn; the pop removes
  // it, and the data should not be used after that.
  PopTableEvent(GetGlobalContextEntry());
  EXPECT_EQ(PeekTableEventKind(table), 1);
  // The reader returns the record's own image, not a copy, so the pointer lasts only as long as
  // the lobby, which the release below frees.
  EXPECT_EQ(GetTablePlayerRecord(table, 1), lobby->records[1].PlayerImage());
  EXPECT_EQ(QueryUserOnlineValue(nullptr, 1), 0u);  // not known to a library
  EXPECT_EQ(ReleaseOnlineTable(&gOnlineContextHolder), 1);
}

// The screens' record query and submission are the lobby's Choice and
// PlayerData requests; without the library neither is sent.
TEST_F(RecordClassesTest, TheScreensRecordOperationsAreTheLobbysRequests) {
  ASSERT_EQ(OnlineScriptHandlers(&gOnlineContextHolder), 1);
  OnlineLobby* table = GetGlobalContextEntry();
  OnlineLobby* lobby = GetGlobalContextEntry();
  const int32_t params[2] = {3, 0};
  // The stage is kept to show that a refused query does not move the lobby on.
  const uint32_t stage = lobby->stage;
  EXPECT_EQ(BeginOnlineRecordQuery(table, params), 0);  // nothing to send through
  EXPECT_EQ(lobby->stage, stage);
  EXPECT_EQ(GetTableOpStatus(table, kOnlineOpRecordQuery), 0);  // no request in flight
  // A real buffer is passed because a null entry is refused even when there is a link to send
  // through, which would hide the case tested here.
  uint8_t entry[kOnlinePlayerEntryBytes] = {};
  EXPECT_EQ(BeginOnlineRecordSubmit(table, entry), 0);
  EXPECT_EQ(GetTableOpStatus(table, kOnlineOpRecordSubmit), 0);
  EXPECT_EQ(ReleaseOnlineTable(&gOnlineContextHolder), 1);
}

}  // namespace
