// The session and record requests: what the settings become in the
// descriptor the library is handed, what a listed descriptor gives back,
// and which request reaches user 0's slot (and when none does).
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/tests/test_heaps.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/frontend/frontend_session_requests.h"
#include "online/frontend/library_wrappers.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/record_classes.h"
#include "online/frontend/tests/layer_online.h"
#include "online/frontend/user_record_table.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/request_bodies.h"
#include "online/root/online_root.h"
#include "online/service/operation_registry.h"
#include "online/session_operation.h"
#include "online/values/id_lists.h"
#include "online/values/typed_value_record.h"

namespace {

namespace fd = frontend_data;

class SessionRequestsTest : public ::testing::Test {
 protected:
  SessionRequestsTest() : heaps_(size_t(8) << 20, fd::kOnlineHeapCategory, 256) { OnlineLayerCreate(); }
  ~SessionRequestsTest() override { OnlineLayerDestroy(1); }

  // Runs the layer until the library is online.
  void GoOnline() {
    ASSERT_NO_FATAL_FAILURE(online_test::RunLayerUntilOnline());
    ASSERT_EQ(IsUserSlotBusy(0), 0u);
  }

  static OnlineUserRecord Settings(int32_t mode, int32_t players) {
    OnlineUserRecord s;
    ResetRecordFromDefaults(&s);
    s.entries[0] = mode;
    s.entries[1] = 6;
    s.entries[3] = players;
    for (int32_t k = 4; k < 18; ++k) s.entries[k] = 100 + k;
    s.answered = 31;
    s.available = 32;
    s.ranking = 2.5f;
    s.xuid = 0x0009000000001234ull;
    SetSetupName(&s, "host");
    return s;
  }

  engine_test::ArenaHeaps heaps_;
};

TEST_F(SessionRequestsTest, SettingsDefaultsAndName) {
  OnlineUserRecord s;
  ResetRecordFromDefaults(&s);
  for (int32_t k = 0; k < 18; ++k) EXPECT_EQ(s.entries[k], k == 2 ? 1 : k == 3 ? 2 : 0) << k;
  EXPECT_EQ(s.id, -1);
  EXPECT_EQ(s.ranking, kSetupFloatDefaultA);
  EXPECT_EQ(s.floatC, kSetupFloatDefaultB);
  SetSetupName(&s, "a name of seventeen");
  EXPECT_EQ(s.name[0], '\0');  // does not fit: not copied
  SetSetupName(&s, "abcdefghijklmn");
  SetSetupName(&s, "xy");
  EXPECT_EQ(std::memcmp(s.name, "xy\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0);
  EXPECT_EQ(IsWordSet(&s.id), 0u);
}

TEST_F(SessionRequestsTest, SettingsBecomeDescriptorProperties) {
  struct Case {
    int32_t mode, players;
    uint32_t first, second;
    int32_t storedMode;
  };
  // Mode 3 with 4 players: first count 0, second 4, slot 0 stored as 1; a
  // mode outside 1..3 leaves both counts as they were.
  const Case cases[] = {{3, 4, 0, 4, 1}, {1, 2, 2, 0, 0}, {2, 3, 3, 0, 1}, {0, 4, 9, 9, 0}};
  for (const Case& c : cases) {
    GameSessionDescriptor d;
    OnlineSetFieldA(&d, 9);
    OnlineSetFieldB(&d, 9);
    const OnlineUserRecord s = Settings(c.mode, c.players);
    FillDescriptorFromSettings(&s, &d);
    EXPECT_EQ(OnlineGetFieldB(&d), c.first) << c.mode;
    EXPECT_EQ(OnlineGetFieldC(&d), c.second) << c.mode;
    VariantValue v;
    ASSERT_EQ(PropertyRecordGet(&d, fd::kGameTypeContextId, &v, fd::kInt32Type), 1u);
    EXPECT_EQ(int32_t(v.bits), c.storedMode) << c.mode;
    EXPECT_EQ(GetRecordField(&d, 1), 6u);
    EXPECT_EQ(GetRecordField(&d, 2), 104u);  // word 4
    EXPECT_EQ(GetRecordField(&d, 6), 108u);  // word 8
    EXPECT_EQ(GetRecordField(&d, 7), 0u);    // slots 7 and 8 are not filled
    EXPECT_EQ(GetRecordField(&d, 9), 109u);
    EXPECT_EQ(GetRecordField(&d, 17), 117u);
    EXPECT_EQ(GetDescriptorU64Property(&d), s.xuid);
    EXPECT_EQ(d.ReplyState, 31u);
    EXPECT_EQ(d.ReplyValue, 2.5f);
  }
}

TEST_F(SessionRequestsTest, AListedDescriptorIsReadBackIntoTheSettings) {
  SessionDescriptorList* list = GetSessionDescriptorList();
  ASSERT_EQ(list->Resize(2), 1u);
  list->SetCount(2);
  const OnlineUserRecord source = Settings(3, 4);
  FillListedDescriptor(&source, 1);
  OnlineSetFieldD(list->ElementAt(1), 1);  // the fourth count word
  OnlineUserRecord read;
  ResetRecordFromDefaults(&read);
  EXPECT_EQ(ReadListedDescriptor(&read, 2, 0), 0u);  // the used count
  EXPECT_EQ(read.id, -1);
  ASSERT_EQ(ReadListedDescriptor(&read, 1, 0), 1u);
  EXPECT_EQ(read.id, 1);
  EXPECT_EQ(read.entries[0], 3);  // first count 0: mode 3
  EXPECT_EQ(read.entries[2], 1);  // the fourth count
  EXPECT_EQ(read.entries[3], 4);  // the second count
  EXPECT_EQ(read.entries[1], 6);
  EXPECT_EQ(read.entries[8], 108);
  EXPECT_EQ(read.entries[7], 107);
  EXPECT_EQ(read.entries[17], 117);
  EXPECT_EQ(read.xuid, source.xuid);
  EXPECT_EQ(read.answered, 31);
  EXPECT_EQ(read.ranking, 2.5f);
  // An unexpected mode gives words 2 and 3 as 0 and 2.
  SetRecordField(list->ElementAt(0), 0, 7);
  ASSERT_EQ(ReadListedDescriptor(&read, 0, 1), 1u);
  EXPECT_EQ(read.entries[2], 0);
  EXPECT_EQ(read.entries[3], 2);
  EXPECT_EQ(read.id, 1);  // fields only: the index is kept
  EXPECT_EQ(GetDescriptorListCount(), 2u);
  // A finished search's follow-up answer is the number of sessions it
  // listed, whatever the state's own word says.
  FrontEndState state{0};
  state.followUpAnswer = 9;
  EXPECT_EQ(RunRequestFollowUp(&state), 2);
  list->SetCount(0);
  EXPECT_EQ(RunRequestFollowUp(&state), 0);
  EXPECT_EQ(RunRequestFollowUp(nullptr), 0);
}

TEST_F(SessionRequestsTest, WithoutTheLibraryNothingBegins) {
  FrontEndState* s = gFrontEndState;
  const OnlineUserRecord settings = Settings(1, 2);
  EXPECT_EQ(BeginRequestFromSettings(s, &settings), 0u);
  EXPECT_EQ(s->sessionSettings.entries[8], 108);  // copied before the library is asked
  OnlineEntryRecord values;
  InitOnlineEntryRecord(&values);
  EXPECT_EQ(BeginPropertyListRequest(&values), 0u);
  EXPECT_EQ(BeginHandoffRequest(), 0u);
  EXPECT_EQ(BeginRequestForListedDescriptor(s, 0), 0u);
  EXPECT_EQ(BeginIdRequest(0, 5, 0), 0u);
  EXPECT_EQ(BeginStoredIdArrayRequest(), 0u);
  IdValueRecord ids[2];
  EXPECT_EQ(BeginIdRecordRequest(ids, 2), 0u);
  EXPECT_EQ(GetUserSlotState(0), uint32_t(kUserSlotIdle));
  EXPECT_EQ(RunUserServiceOpA(s), 1u);
  EXPECT_EQ(RunUserServiceOpB(s), 1u);
  EXPECT_EQ(SessionEndFlagIfServiceOff(), 0u);
  EXPECT_EQ(SessionEndFlagIfServiceOn(), 0u);
}

TEST_F(SessionRequestsTest, APendingSlotRefusesAndKeepsTheSettings) {
  FrontEndState* s = gFrontEndState;
  OperationRecord running;
  running.kind = 13;
  ASSERT_EQ(BeginUserSlot(0, running), 1u);
  const OnlineUserRecord settings = Settings(2, 3);
  EXPECT_EQ(BeginRequestFromSettings(s, &settings), 0u);
  EXPECT_NE(s->sessionSettings.entries[8], 108);
  OnlineRecord row;
  OnlineRecordCtor(&row);
  EXPECT_EQ(FillPlayerListHead(0, &row, 0), 0u);
  EXPECT_EQ(ReadListedRecord(0, &row), 0u);
  EXPECT_EQ(GetRecordListCount(), 0u);
  EXPECT_EQ(ClearStoredIds(), 0u);
}

TEST_F(SessionRequestsTest, MoreThanTwoRecordsAreRefused) {
  GoOnline();
  OnlineRecord rows[3];
  for (OnlineRecord& r : rows) OnlineRecordCtor(&r);
  const OperationRecord before = GetUserRequestHandle(0);
  EXPECT_EQ(BeginRecordWriteRequest(0, rows, 3), 0u);
  IdValueRecord ids[3];
  EXPECT_EQ(BeginIdRecordRequest(ids, 3), 0u);
  EXPECT_EQ(GetUserRequestHandle(0).id, before.id);
  EXPECT_EQ(IsUserSlotBusy(0), 0u);
  EXPECT_EQ(BeginRecordWriteRequest(1, rows, 2), 1u);
  EXPECT_EQ(GetUserRequestHandle(0).kind, 36u);
}

// Each begin reaches the library as its request kind in user 0's slot.
TEST_F(SessionRequestsTest, EachBeginRecordsItsRequestKind) {
  GoOnline();
  FrontEndState* s = gFrontEndState;
  SessionDescriptorList* list = GetSessionDescriptorList();
  OnlineEntryRecord values;
  InitOnlineEntryRecord(&values);
  IdValueRecord ids[2];
  const OnlineUserRecord settings = Settings(1, 2);
  OnlineRecord row;
  OnlineRecordCtor(&row);
  struct Case {
    const char* name;
    uint32_t (*begin)(FrontEndState*, const void*);
    uint32_t kind;
  };
  auto settle = [] {
    // The next request needs the slot free: settle whatever the library
    // made of this one.
    OperationRecord done;
    done.state = kOperationFinished;
    BeginUserSlot(0, done);
    MarkUserSlotFailed(0);
  };
  const auto check = [&](const char* name, uint32_t begun, uint32_t kind) {
    EXPECT_EQ(begun, 1u) << name;
    EXPECT_EQ(GetUserRequestHandle(0).kind, kind) << name;
    EXPECT_EQ(GetUserSlotState(0), uint32_t(kUserSlotPending)) << name;
    settle();
  };
  check("create", BeginRequestFromSettings(s, &settings), 13);
  check("search", BeginPropertyListRequest(&values), 16);
  check("handoff", BeginHandoffRequest(), 17);
  ASSERT_EQ(list->Resize(1), 1u);
  list->SetCount(1);
  FillListedDescriptor(&settings, 0);
  check("join", BeginRequestForListedDescriptor(s, 0), 18);
  EXPECT_EQ(s->sessionSettings.id, 0);  // the joined entry became the settings
  check("stored ids", BeginStoredIdArrayRequest(), 29);
  check("user word", BeginUserWordRequest(1, &row), 35);
  EXPECT_EQ(BeginUserWordRequest(2, &row), 0u);  // no target word for user 2
  check("id records", BeginIdRecordRequest(ids, 0), 36);
  check("id", BeginIdRequest(1, 0x0009000000000077ull, 0), 38);
  check("pair", BeginIdPairRequest(0, 50, 10), 38);
  check("stored", BeginStoredIdRequest(0), 38);
}

// The screens' calls reach the same requests and reads.
TEST_F(SessionRequestsTest, TheScreensCallsAreTheLibrarysRequestsAndReads) {
  FrontEndState* s = gFrontEndState;
  EXPECT_EQ(BeginOnlineFriendList(s), 0);  // no library yet
  GoOnline();
  EXPECT_EQ(BeginOnlineFriendList(nullptr), 0);
  EXPECT_EQ(BeginOnlineFriendList(s), 1);
  EXPECT_EQ(GetUserRequestHandle(0).kind, 29u);
  EXPECT_EQ(BeginOnlineFriendList(s), 0);  // the slot is pending
  OperationRecord done;
  done.state = kOperationFinished;
  BeginUserSlot(0, done);
  MarkUserSlotFailed(0);
  const OnlineUserRecord settings = Settings(1, 2);
  EXPECT_EQ(SubmitUserRecord(s, &settings), 1);
  EXPECT_EQ(GetUserRequestHandle(0).kind, 13u);
  EXPECT_EQ(s->sessionSettings.entries[8], 108);
  BeginUserSlot(0, done);
  MarkUserSlotFailed(0);
  // The listed sessions and the player entries read back.
  SessionDescriptorList* list = GetSessionDescriptorList();
  ASSERT_EQ(list->Resize(1), 1u);
  list->SetCount(1);
  FillListedDescriptor(&settings, 0);
  EXPECT_EQ(GetOnlineEntryCount(s), 1);
  OnlineUserRecord read;
  ResetRecordFromDefaults(&read);
  EXPECT_EQ(CopyOnlineEntry(s, 0, &read), 1);
  EXPECT_EQ(read.entries[0], settings.entries[0]);
  EXPECT_EQ(CopyOnlineEntry(s, 1, &read), 0);
  OnlineUserRecord joined;
  ResetRecordFromDefaults(&joined);
  FillJoinRecord(s, &joined, 0, 0);
  EXPECT_EQ(joined.id, 0);
  EXPECT_EQ(joined.xuid, settings.xuid);
  OnlineRecord row;
  OnlineRecordCtor(&row);
  ResetOnlineRecord(&row);
  row.stats[3] = 31;
  ASSERT_EQ(FillPlayerListHead(1, &row, 0), 1u);
  OnlineRecord mine;
  OnlineRecordCtor(&mine);
  EXPECT_EQ(FillFrontEndOnlineRecord(s, 1, &mine, 0), 1);
  EXPECT_EQ(mine.stats[3], 31);
  EXPECT_EQ(FillFrontEndOnlineRecord(s, 2, &mine, 0), 0);  // no list for user 2
  EXPECT_EQ(FillFrontEndOnlineRecord(nullptr, 1, &mine, 0), 0);
}

TEST_F(SessionRequestsTest, ARepeatedIdRequestOnSlotZeroIsAnsweredWithoutTheLibrary) {
  GoOnline();
  ASSERT_EQ(BeginIdRequest(0, 0x0009000000000077ull, 0), 1u);
  const uint32_t firstId = GetUserRequestHandle(0).id;
  OperationRecord done;
  done.state = kOperationFinished;
  BeginUserSlot(0, done);
  MarkUserSlotFailed(0);
  ASSERT_EQ(BeginIdRequest(0, 0x0009000000000077ull, 0), 1u);
  const OperationRecord again = GetUserRequestHandle(0);
  EXPECT_NE(again.id, firstId);
  EXPECT_EQ(again.id, 0xFFFFFFFFu);
  EXPECT_EQ(again.state, uint32_t(kOperationFinished));
  EXPECT_EQ(again.kind, 38u);
  EXPECT_EQ(FinishUserRequest(0), 1u);
  EXPECT_EQ(GetUserSlotState(0), uint32_t(kUserSlotSucceeded));
}

// The operation the library's registry holds for a begun request; null
// when the library refused it.
template <typename Operation>
Operation* RegisteredOperation(const OperationRecord& handle) {
  OperationRegistry* registry = GetOperationRegistry();
  if (registry == nullptr) return nullptr;
  for (uint32_t i = 0; i < registry->entries.count; ++i) {
    const OperationEntry& e = registry->entries.data[i];
    if (e.record.id == handle.id) return static_cast<Operation*>(e.object);
  }
  return nullptr;
}

void SettleUserZeroFailed() {
  OperationRecord done;
  done.state = kOperationFinished;
  BeginUserSlot(0, done);
  MarkUserSlotFailed(0);
}

// Each id request hands the library a list of its own: the request keeps a
// copy, so the ids the begin built are still there when it starts.
TEST_F(SessionRequestsTest, TheIdRequestsHandTheLibraryTheirIdLists) {
  GoOnline();
  ASSERT_EQ(BeginIdRequest(1, 0x0009000000000077ull, 0), 1u);
  auto* one = RegisteredOperation<Kind30Operation>(GetUserRequestHandle(0));
  ASSERT_NE(one, nullptr) << "refused: " << std::hex << GetUserRequestHandle(0).resultCode;
  EXPECT_EQ(one->payload.value.kind, uint32_t(kIdListOneId));
  ASSERT_EQ(one->payload.value.ids.count, 1u);
  EXPECT_EQ(one->payload.value.ids.data[0].value, 0x0009000000000077ull);
  EXPECT_EQ(one->payload.ownerWord, fd::kPerUserWordTable[1]);
  EXPECT_EQ(one->payload.target, GetTablePlayerObject(1));
  SettleUserZeroFailed();

  ASSERT_EQ(BeginIdPairRequest(0, 0x0000000000000055ull, 9), 1u);
  auto* pair = RegisteredOperation<Kind30Operation>(GetUserRequestHandle(0));
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->payload.value.kind, uint32_t(kIdListPair));
  EXPECT_EQ(pair->payload.value.pairValue, 0x55u);
  EXPECT_EQ(pair->payload.value.pairWord, 9u);
  EXPECT_EQ(pair->payload.value.ids.count, 0u);
  EXPECT_EQ(pair->payload.ownerWord, fd::kPerUserWordTable[0]);
  EXPECT_EQ(pair->payload.target, GetRecordListObject());
  SettleUserZeroFailed();

  OnlineArray* stored = GetStoredIdArray();
  ASSERT_NE(stored, nullptr);
  for (uint64_t id : {0x0009000000000101ull, 0x0009000000000102ull}) {
    IdNameEntry entry;
    entry.id = Id64(id);
    ASSERT_EQ(OnlineArrayAppend(stored, &entry), 1u);
  }
  ASSERT_EQ(BeginStoredIdRequest(1), 1u);
  auto* set = RegisteredOperation<Kind30Operation>(GetUserRequestHandle(0));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->payload.value.kind, uint32_t(kIdListIdSet));
  ASSERT_EQ(set->payload.value.ids.count, 2u);
  EXPECT_EQ(set->payload.value.ids.data[0].value, 0x0009000000000101ull);
  EXPECT_EQ(set->payload.value.ids.data[1].value, 0x0009000000000102ull);
  EXPECT_EQ(set->payload.target, GetRecordListObject());
}

// The search hands the library its six values and the handoff its block:
// the request keeps copies of both.
TEST_F(SessionRequestsTest, TheSearchAndTheHandoffHandTheLibraryTheirValuesAndBlock) {
  GoOnline();
  OnlineEntryRecord values;
  InitOnlineEntryRecord(&values);
  const int32_t given[fd::kSearchListFieldCount] = {2, 9, 30, 40, 50, 60};
  for (uint32_t k = 0; k < fd::kSearchListFieldCount; ++k) values.entries[k] = given[k];
  ASSERT_EQ(BeginPropertyListRequest(&values), 1u);
  auto* search = RegisteredOperation<SessionOperation>(GetUserRequestHandle(0));
  ASSERT_NE(search, nullptr) << "refused: " << std::hex << GetUserRequestHandle(0).resultCode;
  EXPECT_EQ(search->kind4Params.object, GetSessionDescriptorList());
  EXPECT_EQ(search->kind4Params.count, fd::kSearchResultCount);
  // Mode 2 is stored as 1; the second value is always 0; the rest as given.
  // Fields 0 and 1 are the game type and game mode contexts; fields 2 to 5
  // go under the properties of the session's slots they are matched with.
  const uint64_t expected[fd::kSearchListFieldCount] = {1, 0, 30, 40, 50, 60};
  for (uint32_t k = 0; k < fd::kSearchListFieldCount; ++k) {
    const uint32_t id = k == 0   ? fd::kGameTypeContextId
                        : k == 1 ? fd::kGameModeContextId
                                 : fd::kDescriptorFieldIdBase + fd::kSearchListFieldSlots[k];
    VariantValue got;
    ASSERT_EQ(PropertyRecordGet(&search->kind4Params.query, id, &got, fd::kInt32Type), 1u) << k;
    EXPECT_EQ(got.bits, expected[k]) << k;
  }
  SettleUserZeroFailed();

  OpaqueBlock* handoff = GetHandoffObject();
  ASSERT_NE(handoff, nullptr);
  for (uint32_t i = 0; i < kOpaqueBlockBytes; ++i) handoff->bytes[i] = uint8_t(0x80 + i);
  ASSERT_EQ(BeginHandoffRequest(), 1u);
  auto* join = RegisteredOperation<SessionOperation>(GetUserRequestHandle(0));
  ASSERT_NE(join, nullptr) << "refused: " << std::hex << GetUserRequestHandle(0).resultCode;
  EXPECT_EQ(GetUserRequestHandle(0).kind, 17u);
  handoff->bytes[0] = 0;  // the request's block is its own
  EXPECT_EQ(join->kind4Params.block.bytes[0], 0x80u);
  EXPECT_EQ(join->kind4Params.block.bytes[kOpaqueBlockBytes - 1], uint8_t(0x80 + kOpaqueBlockBytes - 1));
}

// The handoff: kept in the user record table's block with its user index,
// reported only while its flag is set, copied out, and cleared with the flag.
// The session the front end creates and the search it makes for one
// selection (laid out as the online screens fill them: options A, B, C in
// the search, and the host's options A to D and its category in the
// settings) meet whatever category and option D the host chose: every
// search value is held by the created session under the search field's
// property. A search for other options does not meet it.
TEST_F(SessionRequestsTest, ASearchForTheSelectionMatchesTheSessionCreatedForIt) {
  GoOnline();
  struct Case {
    int32_t category;
    int32_t optionD;
    int32_t searchedB;
    int32_t searchedC;
    bool meets;
  };
  const Case cases[] = {
      {0, 0, 9, 1, true}, {20, 0, 9, 1, true},  // the default category
      {6, 0, 9, 1, true}, {6, 5, 9, 1, true},  {0, 0, 8, 1, false}, {20, 0, 9, 0, false},
  };
  for (const Case& c : cases) {
    OnlineUserRecord settings;
    ResetRecordFromDefaults(&settings);
    settings.entries[0] = 2;  // option A
    settings.entries[3] = 2;  // the player count
    settings.entries[4] = 9;  // option B
    settings.entries[5] = c.category;
    settings.entries[6] = 1;  // option C
    settings.entries[7] = c.optionD;
    GameSessionDescriptor session;
    FillDescriptorFromSettings(&settings, &session);
    OnlineEntryRecord values;
    InitOnlineEntryRecord(&values);
    const int32_t given[fd::kSearchListFieldCount] = {2, 0, c.searchedB, c.searchedC, 0, 0};
    for (uint32_t k = 0; k < fd::kSearchListFieldCount; ++k) values.entries[k] = given[k];
    ASSERT_EQ(BeginPropertyListRequest(&values), 1u);
    auto* search = RegisteredOperation<SessionOperation>(GetUserRequestHandle(0));
    ASSERT_NE(search, nullptr);
    bool meets = true;
    for (uint32_t k = 0; k < fd::kSearchListFieldCount; ++k) {
      const uint32_t id = PropertyFieldWord(&search->kind4Params.query, k);
      VariantValue want, have;
      ASSERT_EQ(PropertyRecordGet(&search->kind4Params.query, id, &want, fd::kInt32Type), 1u) << k;
      meets = meets && PropertyRecordGet(&session, id, &have, fd::kInt32Type) == 1u && have.bits == want.bits;
    }
    EXPECT_EQ(meets, c.meets) << c.category << " " << c.optionD << " " << c.searchedB << " " << c.searchedC;
    SettleUserZeroFailed();
  }
}

// The joining console reads the host's category and option D back from
// the listed session, though its search did not ask for them.
TEST_F(SessionRequestsTest, AListedSessionGivesTheJoinerTheHostsCategoryAndOptionD) {
  OnlineUserRecord settings;
  ResetRecordFromDefaults(&settings);
  settings.entries[0] = 2;
  settings.entries[4] = 9;
  settings.entries[5] = 6;
  settings.entries[6] = 1;
  settings.entries[7] = 5;
  GameSessionDescriptor session;
  FillDescriptorFromSettings(&settings, &session);
  OnlineUserRecord read;
  ResetRecordFromDefaults(&read);
  FillSetupRecordFromDescriptor(&read, &session);
  EXPECT_EQ(read.entries[4], 9);
  EXPECT_EQ(read.entries[5], 6);
  EXPECT_EQ(read.entries[6], 1);
  EXPECT_EQ(read.entries[7], 5);
}

TEST_F(SessionRequestsTest, TheHandoffBlockIsKeptReportedCopiedAndClearedWithItsFlag) {
  uint8_t block[kOpaqueBlockBytes];
  for (uint32_t i = 0; i < kOpaqueBlockBytes; ++i) block[i] = uint8_t(0x40 + i);
  EXPECT_EQ(QueryFrontEndStateEntry(), -1);
  ASSERT_EQ(StoreUserLaunchBlock(2, block), 1u);
  EXPECT_EQ(GetFrontEndStateWordA(), 0u);  // the flag is the caller's
  EXPECT_EQ(QueryFrontEndStateEntry(), -1);
  SetFrontEndStateWordA(1);
  EXPECT_EQ(QueryFrontEndStateEntry(), 2);
  uint8_t copied[kOpaqueBlockBytes] = {};
  CopyOnlineEntryData(copied);
  EXPECT_EQ(std::memcmp(copied, block, kOpaqueBlockBytes), 0);
  SetFrontEndStateWordA(0);
  EXPECT_EQ(QueryFrontEndStateEntry(), -1);
  CopyOnlineEntryData(copied);
  for (uint8_t b : copied) EXPECT_EQ(b, 0u);
  // Without the state object nothing is kept and the destination stays.
  FrontEndState* state = gFrontEndState;
  gFrontEndState = nullptr;
  EXPECT_EQ(StoreUserLaunchBlock(1, block), 0u);
  CopyOnlineEntryData(copied);
  EXPECT_EQ(copied[0], 0u);
  EXPECT_EQ(QueryFrontEndStateEntry(), -1);
  gFrontEndState = state;
}

// The notification pump's request: while online, a session the user manager
// holds is left through user 0's slot (A with the authority word, else B);
// it reports busy until that request has been seen to end.
TEST_F(SessionRequestsTest, TheNotificationRequestLeavesTheSessionThroughUserZero) {
  FrontEndState* s = gFrontEndState;
  EXPECT_EQ(PassFloatToOnlineLayer(2.0f), 0u);  // no library
  EXPECT_EQ(OnlineLeaveCheck(), 0u);            // not online
  GoOnline();
  EXPECT_EQ(PassFloatToOnlineLayer(2.0f), 1u);
  EXPECT_EQ(OnlineLeaveCheck(), 0u);  // no session
  EXPECT_EQ(IsUserSlotBusy(0), 0u);
  UserManager* users = GetUserManager();
  ASSERT_NE(users, nullptr);
  struct Case {
    uint32_t authority;
    uint32_t kind;
  };
  for (const Case c : {Case{1, 14}, Case{0, 19}}) {
    users->sessionState = 2;
    gLobbyAuthorityWord = c.authority;
    EXPECT_EQ(OnlineLeaveCheck(), 1u) << c.kind;
    EXPECT_EQ(GetUserRequestHandle(0).kind, c.kind);
    EXPECT_EQ(s->notificationRequestActive, 1u);
    // The library refuses it without a session peer manager: the pump
    // waits until its update has ended it, then sees it end.
    uint32_t busy = 1;
    for (int pass = 0; pass < 20 && busy != 0; ++pass) {
      OnlineServicesTick(s);
      busy = OnlineLeaveCheck();
    }
    EXPECT_EQ(busy, 0u) << c.kind;
    EXPECT_EQ(s->notificationRequestActive, 0u);
    EXPECT_EQ(IsUserSlotBusy(0), 0u);
  }
  // Another user's request keeps the pump waiting without a leave.
  OperationRecord running;
  running.kind = 13;
  ASSERT_EQ(BeginUserSlot(1, running), 1u);
  const uint32_t before = GetUserRequestHandle(0).id;
  EXPECT_EQ(OnlineLeaveCheck(), 1u);
  EXPECT_EQ(GetUserRequestHandle(0).id, before);
  running.state = kOperationFinished;
  BeginUserSlot(1, running);
  MarkUserSlotFailed(1);
  users->sessionState = 0;
  gLobbyAuthorityWord = 0;
}

// The active user byte reaches the library's user manager.
TEST_F(SessionRequestsTest, TheActiveUserByteReachesTheLibrarysUserManager) {
  EXPECT_EQ(ForwardByteToRootEntry(0, 1), 0);  // no library: nothing to take it
  GoOnline();
  EXPECT_EQ(ForwardByteToRootEntry(0, 2), 0);
  ASSERT_NE(GetUserManager(), nullptr);
  EXPECT_EQ(GetUserManager()->activeUserIndex, 2u);
  ForwardByteToRootEntry(0, -1);
  EXPECT_EQ(GetUserManager()->activeUserIndex, 0xFFu);
}

// The read's rows are the record list's own elements: a row stored the way
// the read stores it is what the screens read back.
TEST_F(SessionRequestsTest, TheIdReadFillsTheRecordListsRows) {
  GameRecordList* list = GetRecordListObject();
  ASSERT_EQ(list->Resize(2), 1u);
  TypedValueTarget* reader = list;
  EXPECT_EQ(reader->Capacity(), 2u);
  EXPECT_EQ(reader->Accepts(0), 0u);
  EXPECT_EQ(reader->Accepts(3), 1u);
  ASSERT_EQ(reader->ItemAt(1), list->ElementAt(1));
  EXPECT_EQ(reader->ItemAt(2), nullptr);
  NamedPropertyRecord* row = reader->ItemAt(1);
  row->signedValue = 1500;
  row->unsignedValue = 12;
  row->id = Id64(0x0009000000000333ull);
  ASSERT_EQ(OnlineStringAssign(&row->name, "Heron"), 1u);
  VariantValue score;
  score.type = PropertyFieldType(row, 2);
  score.bits = 44;
  ASSERT_EQ(PropertyRecordSet(row, PropertyFieldWord(row, 2), &score), 1u);
  reader->StoreCount(2);
  reader->StoreWord(5);
  OnlineRecord out;
  OnlineRecordCtor(&out);
  ASSERT_EQ(ReadListedRecord(1, &out), 1u);
  EXPECT_STREQ(out.name, "Heron");
  EXPECT_EQ(out.id, 0x0009000000000333ull);
  EXPECT_EQ(out.score, 1500u);
  EXPECT_EQ(out.valueA, 12u);
  EXPECT_EQ(out.stats[2], 44);
  EXPECT_EQ(GetRecordListCount(), 2u);
  EXPECT_EQ(GetRecordListWord(), 5u);
}

TEST_F(SessionRequestsTest, SeventeenRecordsAllReachTheRecordRequest) {
  GoOnline();
  PayloadElement records[17];
  PayloadElement* pointers[17];
  for (uint32_t k = 0; k < 17; ++k) pointers[k] = &records[k];
  const OperationRecord handle = BeginRecordArrayRequest(RootServiceGet(), 1, pointers, 17);
  EXPECT_EQ(handle.kind, 36u);
  EXPECT_NE(handle.resultCode, 0x10000001u);  // the pointer array grew
}

TEST_F(SessionRequestsTest, PlayerListsAreFilledAndReadByRow) {
  ASSERT_EQ(ResizeTablePlayerLists(), 1u);
  OnlineRecord row;
  OnlineRecordCtor(&row);
  row.stats[2] = 42;
  std::strcpy(row.name, "Ossian");
  EXPECT_EQ(FillPlayerListHead(5, &row, 1), 1u);  // the further list ignores the index
  EXPECT_EQ(GetRecordField(GetFurtherPlayerObject()->ElementAt(0), 2), 42u);
  OnlineRecord out;
  OnlineRecordCtor(&out);
  EXPECT_EQ(FillLocalPlayerEntry(0, &out, 1), 1u);
  EXPECT_EQ(out.stats[2], 42);
  GameRecordList* records = GetRecordListObject();
  ASSERT_EQ(records->Resize(2), 1u);
  records->SetCount(2);
  PropertyRecordFromOnlineRecord(records->ElementAt(1), &row);
  out.stats[2] = 7;
  EXPECT_EQ(ReadListedRecord(2, &out), 0u);
  EXPECT_EQ(out.stats[2], 7);
  ASSERT_EQ(ReadListedRecord(1, &out), 1u);
  EXPECT_STREQ(out.name, "Ossian");
  EXPECT_EQ(GetRecordListCount(), 2u);
  ReleasePlayerLists();
  EXPECT_EQ(GetRecordListCount(), 0u);
}

TEST_F(SessionRequestsTest, AMemberIsItsOwnFriendAndAnUnknownKeyIsNone) {
  FrontEndState* s = gFrontEndState;
  EXPECT_EQ(IsFriendOfLocalUser(s, 3, 0), 0u);  // no library
  EXPECT_EQ(GetUserIdForKey(3), 0u);
  GoOnline();
  const uint32_t local = RootServiceGet()->ApiGetLocalPeerKey();
  EXPECT_EQ(IsFriendOfLocalUser(s, local, 0), 1u);
  EXPECT_EQ(IsFriendOfLocalUser(s, local, 1), 1u);
  EXPECT_EQ(IsFriendOfLocalUser(s, local + 5, 0), 0u);  // the library knows no such member
  EXPECT_EQ(IsFriendOfLocalUser(s, local + 5, 1), 0u);
  EXPECT_EQ(GetUserIdForKey(local + 5), 0u);
}

}  // namespace

// The host's create, like a join, makes its player count the lobby's records
// in use (clamped to the lobby's two records).
TEST_F(SessionRequestsTest, TheCreateStoresItsPlayerCountAsTheRecordsInUse) {
  GoOnline();
  ASSERT_EQ(CreateOnlineLobby(), 1u);
  OnlineLobby* lobby = GetGlobalContextEntry();
  ASSERT_NE(lobby, nullptr);
  for (const auto& [players, inUse] : {std::pair{2, 2u}, std::pair{1, 1u}, std::pair{4, 2u}}) {
    lobby->SetLobbyRecordCount(0);
    const OnlineUserRecord settings = Settings(1, players);
    EXPECT_EQ(BeginRequestFromSettings(gFrontEndState, &settings), 1u) << players;
    EXPECT_EQ(lobby->GetLobbyRecordCount(), inUse) << players;
    OperationRecord done;
    done.state = kOperationFinished;
    BeginUserSlot(0, done);
    MarkUserSlotFailed(0);
  }
  ReleaseOnlineLobby();
}

// The console whose plain create succeeded hosts the session: its authority
// word is set from the create's own outcome; a failed create, a join or any
// other request leaves it 0, and the next create or join begins without it.
TEST_F(SessionRequestsTest, ASucceededCreateMakesThisConsoleTheHost) {
  GoOnline();
  ASSERT_EQ(CreateOnlineLobby(), 1u);
  struct Case {
    uint32_t kind;
    uint32_t code;
    uint32_t host;
  };
  constexpr uint32_t kJoinKind = 18;
  for (const Case c :
       {Case{frontend_data::kCreateOperationKind, 0, 1},
        Case{frontend_data::kCreateOperationKind, 0x10000003, 0}, Case{kJoinKind, 0, 0}, Case{38, 0, 0}}) {
    gLobbyAuthorityWord = 0;
    OperationRecord done;
    done.id = 0xFFFFFFFFu;  // settled: the library holds no entry for it
    done.state = kOperationFinished;
    done.kind = c.kind;
    done.resultCode = c.code;
    ASSERT_EQ(BeginUserSlot(0, done), 1u);
    EXPECT_EQ(FinishUserRequest(0), c.code == 0 ? 1u : 0u) << c.kind;
    EXPECT_EQ(gLobbyAuthorityWord, c.host) << c.kind << " " << c.code;
  }
  // The host's word is the one the leave and the lobby's host duties read.
  gLobbyAuthorityWord = 1;
  const OnlineUserRecord settings = Settings(1, 2);
  EXPECT_EQ(BeginRequestFromSettings(gFrontEndState, &settings), 1u);
  EXPECT_EQ(gLobbyAuthorityWord, 0u);  // not yet: the create has not ended
  OperationRecord done;
  done.state = kOperationFinished;
  BeginUserSlot(0, done);
  MarkUserSlotFailed(0);
  ReleaseOnlineLobby();
  gLobbyAuthorityWord = 0;
}
