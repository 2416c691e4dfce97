// The session operation's request chains as they run through the
// pending-operation registry, the member lists it keeps in the user manager
// and the member-update payload that carries members to it.
#include "online/session_operation.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "online/managers/event_dispatcher.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/request_bodies.h"
#include "online/requests/online_request.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"
#include "online/root/online_root.h"
#include "online/service/operation_bodies.h"
#include "online/service/operation_registry.h"
#include "online/session/session_peer_manager.h"
#include "online/session_member.h"
#include "online/session_payloads.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "online/tests/session_request_suite.h"
#include "online/values/session_descriptor.h"

namespace {

NameAndId* Named(NameAndId* id, const char* name, uint64_t value) {
  NameAndIdSetName(id, name);
  id->id.value = value;
  return id;
}

// A member of the tests: slot word, name, id and an address byte.
struct MemberSpec {
  uint32_t slot;
  const char* name;
  uint64_t id;
};

void AddMembers(IdSessionRecordB* update, bool joining, const std::vector<MemberSpec>& members) {
  for (const MemberSpec& m : members) {
    NameAndId identity;
    PeerAddressValue address;
    address.address.block[4] = uint8_t(m.slot);
    Named(&identity, m.name, m.id);
    if (joining) {
      ASSERT_EQ(IdSessionRecordBAddSecondMember(update, m.slot, &identity, &address), 1u);
    } else {
      ASSERT_EQ(IdSessionRecordBAddFirstMember(update, m.slot, &identity, &address), 1u);
    }
  }
}

std::vector<std::string> MemberNames(const SessionMemberList& list) {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < list.count; ++i) names.push_back(OnlineStringText(&list.data[i].identity.name));
  return names;
}

// An allocation hook that refuses blocks of at least this many bytes.
uint32_t gRefuseFrom = 0;
void* RefuseLargeBlocks(uint32_t tag, uint32_t size, uint32_t alignment) {
  return size >= gRefuseFrom ? nullptr : OnlineHeapAllocHook(tag, size, alignment);
}
void* RefuseEverything(uint32_t, uint32_t, uint32_t) { return nullptr; }

std::vector<uint32_t> Words(const WordArray& words) {
  return std::vector<uint32_t>(words.data, words.data + words.count);
}

class SessionOperationTest : public online_test::SessionOperationSuite {
 protected:
  SessionOperationTest() : SessionOperationSuite("Saga", 0x0009000000000B51ull, 2) {
    ClearScriptedRequestOutcomes();
    session_.poolASlots = 2;
    session_.poolBSlots = 1;
    session_.address.address.block[4] = 192;  // a host other than this console
    users_->gateWord = 1;
  }
  ~SessionOperationTest() override { ClearScriptedRequestOutcomes(); }

  bool RunToEnd(OperationRecord* record, int frames = 60) {
    return online_test::RunRegistryUntilDone(registry_, record, frames);
  }

  // Every request kind the chain may ask for records itself; `outcomes`
  // override the default (one frame, status 0).
  void Script(std::vector<std::pair<uint32_t, ScriptedRequestOutcome>> outcomes = {}) {
    for (uint32_t kind : {3u, 6u, 7u, 8u, 10u, 12u, 13u, 41u, 53u}) ScriptNoting(kind);
    for (auto& [kind, outcome] : outcomes) ScriptNoting(kind, outcome);
  }

  // The member update's request finds every peer in the session and names
  // the members that joined.
  ScriptedRequestOutcome MembersJoin(std::vector<MemberSpec> members) {
    return {1, 0, 0, [members](OnlineRequest* q) {
              AddMembers(static_cast<IdSessionRecordB*>(q->payload), true, members);
              if (SessionPeerManager* sessionPeers = GetSessionPeerManager())
                sessionPeers->state = kPeerManagerActiveState;
            }};
  }

  OperationRecord StartSession() {
    OperationRecord r;
    BeginNewSessionB(&r, &session_, "abc", 3);
    EXPECT_EQ(r.resultCode, 0u);
    return r;
  }
};

TEST_F(SessionOperationTest, AStartedSessionCreatesRegistersAndTakesItsMembers) {
  Script({{10, MembersJoin({{4, "Ari", 0x41}, {5, "Bo", 0x42}})}});
  OperationRecord r = StartSession();
  ASSERT_TRUE(RunToEnd(&r));
  EXPECT_EQ(r.resultCode, 0u);
  EXPECT_EQ(seen_, (std::vector<uint32_t>{3, 6, 10}));
  EXPECT_EQ(users_->sessionState, 1u);
  EXPECT_EQ(users_->sessionValid, 1u);
  EXPECT_EQ(users_->sessionInfo.poolASlots, 2u);
  EXPECT_EQ(MemberNames(users_->userRecords), (std::vector<std::string>{"Ari", "Bo"}));
  EXPECT_EQ(users_->userRecords.data[1].slotWord, 5u);
  EXPECT_EQ(users_->userRecords.data[1].address.address.block[4], 5);
  EXPECT_EQ(users_->userRecords.data[1].trailingWord, 0u);
  ASSERT_NE(GetSessionPeerManager(), nullptr);
  EXPECT_EQ(GetSessionPeerManager()->peerCount, 3u);
}

// The chains that undo a session part-way, by what goes wrong.
struct UndoCase {
  const char* what;
  std::vector<std::pair<uint32_t, ScriptedRequestOutcome>> outcomes;
  std::vector<uint32_t> requests;
  uint32_t code;
};

TEST_F(SessionOperationTest, AFailurePartWayLeavesAndDeletesTheSessionWithTheKeptCode) {
  const uint32_t x = 0x80151234u;
  std::vector<UndoCase> cases;
  cases.push_back({"register fails", {{6, {1, x, 7, {}}}}, {3, 6, 8}, x});
  cases.push_back({"register fails, then the delete",
                   {{6, {1, x, 7, {}}}, {8, {1, 0x80159999u, 2, {}}}},
                   {3, 6, 8},
                   0x80159999u});
  cases.push_back({"member update fails", {{10, {1, x, 0, {}}}}, {3, 6, 10, 7, 8}, x});
  cases.push_back({"peers not in the session", {}, {3, 6, 10, 7, 8}, kSessionPeersNotReady});
  cases.push_back({"create fails", {{3, {1, x, 0, {}}}}, {3}, x});
  cases.push_back(
      {"leave fails", {{10, {1, x, 0, {}}}, {7, {1, 0x80150077u, 0, {}}}}, {3, 6, 10, 7}, 0x80150077u});
  for (UndoCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearScriptedRequestOutcomes();
    seen_.clear();
    SetUserSessionState(users_, 0);
    Script(c.outcomes);
    OperationRecord r = StartSession();
    ASSERT_TRUE(RunToEnd(&r));
    EXPECT_EQ(seen_, c.requests);
    EXPECT_EQ(r.resultCode, c.code);
    EXPECT_EQ(users_->sessionState, 0u);
    if (c.requests.back() == 8) {
      EXPECT_EQ(users_->sessionValid, 0u);
      EXPECT_EQ(users_->userRecords.data, nullptr);
      EXPECT_EQ(users_->departedPeers.data, nullptr);
      EXPECT_EQ(GetSessionPeerManager(), nullptr);
    }
    DestroySessionPeerManager();
  }
}

TEST_F(SessionOperationTest, TheGameEndingTheCreateDeletesTheSession) {
  // The completion code is set while request kind 3 runs.
  Script({{3, {1, 0, 0, [this](OnlineRequest*) {
                 for (uint32_t i = 0; i < registry_->entries.count; ++i) {
                   if (OnlineOperation* op = registry_->entries.data[i].object) op->completionCode = 1;
                 }
               }}}});
  OperationRecord r = StartSession();
  ASSERT_TRUE(RunToEnd(&r));
  EXPECT_EQ(seen_, (std::vector<uint32_t>{3, 8}));
  EXPECT_EQ(r.resultCode, kSessionEndedByGame);
  EXPECT_EQ(users_->sessionValid, 0u);
}

TEST_F(SessionOperationTest, ASessionWaitsWhileAMemberUpdateIsPending) {
  Script({{10, MembersJoin({})}});
  OperationRecord other = OperationRegistryRegister(registry_, 20);
  OperationRecord r = StartSession();
  EXPECT_FALSE(RunToEnd(&r, 10));
  EXPECT_TRUE(seen_.empty());
  OperationRegistryFinish(registry_, &other, 0, 0);
  OperationRegistryIsPending(registry_, &other);
  OperationRegistryIsPending(registry_, &other);
  ASSERT_TRUE(RunToEnd(&r));
  EXPECT_EQ(r.resultCode, 0u);
  EXPECT_EQ(seen_, (std::vector<uint32_t>{3, 6, 10}));
}

TEST_F(SessionOperationTest, AMemberUpdateRemovesLeaversAndAppendsJoiners) {
  NameAndId a, b, c;
  AddUserRecord(users_, 1, Named(&a, "A", 0x10));
  AddUserRecord(users_, 2, Named(&b, "B", 0x20));
  AddUserRecord(users_, 3, Named(&c, "B2", 0x20));  // the same id twice
  for (uint32_t slot : {1u, 2u, 9u, 2u}) PtrVectorPushBack(&users_->departedPeers, &slot);
  IdSessionRecordB update;
  // B leaves once, an unknown member with slot 9 leaves, D joins.
  AddMembers(&update, false, {{2, "B", 0x20}, {9, "Z", 0x99}});
  AddMembers(&update, true, {{7, "D", 0x70}});
  ASSERT_EQ(ApplyMemberUpdate(&update), 1u);
  EXPECT_EQ(MemberNames(users_->userRecords), (std::vector<std::string>{"A", "B2", "D"}));
  EXPECT_EQ(Words(users_->departedPeers), (std::vector<uint32_t>{1, 2}));
}

TEST_F(SessionOperationTest, Kind12IsRetriedOnTimeOutsWhileRetriesAreLeft) {
  ASSERT_NE(CreateSessionPeerManager(2, 4096, 1.0f), nullptr);
  ASSERT_EQ(SessionInfoReplace(users_, &session_), 1u);
  struct Case {
    uint32_t failures;  // time-outs before success
    uint32_t status;
    std::vector<uint32_t> requests;
    uint32_t code;
  } cases[] = {
      {0, 0, {12}, 0},
      {2, kRequestTimedOut, {12, 12, 12}, 0},
      {3, kRequestTimedOut, {12, 12, 12}, kRequestTimedOut},
      {1, 0x80150042u, {12}, 0x80150042u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failures);
    ClearScriptedRequestOutcomes();
    seen_.clear();
    uint32_t left = c.failures;
    SetScriptedRequestOutcome(12, {1, 0, 0, [&](OnlineRequest* q) {
                                     seen_.push_back(12);
                                     if (left > 0) {
                                       --left;
                                       q->status = c.status;
                                     }
                                   }});
    OperationRecord r;
    BeginMemberModeChange(&r, 1, nullptr);
    ASSERT_EQ(r.resultCode, 0u);
    EXPECT_EQ(users_->memberModeChangePending, 1u);
    ASSERT_TRUE(RunToEnd(&r));
    EXPECT_EQ(seen_, c.requests);
    EXPECT_EQ(r.resultCode, c.code);
    if (c.code != 0) {
      EXPECT_EQ(users_->memberModeChangePending, 0u);
    }
  }
}

TEST_F(SessionOperationTest, TheEndOfAGameAsksForKind41InAGameAndLeaves) {
  for (uint32_t state : {1u, 2u, 3u}) {
    SCOPED_TRACE(state);
    ClearScriptedRequestOutcomes();
    seen_.clear();
    Script();
    ASSERT_NE(CreateSessionPeerManager(2, 4096, 1.0f), nullptr);
    ASSERT_EQ(SessionInfoReplace(users_, &session_), 1u);
    SetUserSessionState(users_, state);
    OperationRecord r;
    BeginPendingDrainB(&r);
    ASSERT_EQ(r.resultCode, 0u);
    ASSERT_TRUE(RunToEnd(&r));
    EXPECT_EQ(r.resultCode, 0u);
    const std::vector<uint32_t> expected =
        state == 1 ? std::vector<uint32_t>{53, 7, 8} : std::vector<uint32_t>{53, 41, 7, 8};
    EXPECT_EQ(seen_, expected);
    EXPECT_EQ(users_->sessionState, 0u);
    EXPECT_EQ(GetSessionPeerManager(), nullptr);
  }
}

TEST_F(SessionOperationTest, AStartWithoutItsObjectTakesThePeerManagerAway) {
  ASSERT_NE(CreateSessionPeerManager(2, 4096, 1.0f), nullptr);
  gRefuseFrom = uint32_t(sizeof(SessionOperation));
  SetOnlineAllocHook(RefuseLargeBlocks);
  OperationRecord r;
  BeginNewSessionB(&r, &session_, nullptr, 0);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(r.resultCode, kOpNoStorage);
  EXPECT_EQ(GetSessionPeerManager(), nullptr);
}

// Hears the query result's word and the end of a game.
class QueryListener : public OnlineEventListener {
 public:
  uint32_t OnSessionJoined(uint32_t value) override {
    words.push_back(value);
    return 0;
  }
  uint32_t OnGameEndCode(uint32_t code) override {
    ended.push_back(code);
    return 0;
  }
  std::vector<uint32_t> words;
  std::vector<uint32_t> ended;
};

TEST_F(SessionOperationTest, AQueryResultBecomesTheSessionAndTellsTheGame) {
  QueryListener listener;
  lib_.root->ApiAddEventListener(&listener);
  auto* op = OnlineNew<SessionOperation>(1);
  ASSERT_NE(op, nullptr);
  op->joinParams.word = 0x33;
  op->joinParams.session.poolBSlots = 6;
  EXPECT_EQ(SessionOperationSucceeded(op, 13), 1u);
  EXPECT_EQ(users_->sessionInfo.poolBSlots, 6u);
  EXPECT_EQ(listener.words, (std::vector<uint32_t>{0x33}));
  OnlineDelete(op, 1);
  lib_.root->ApiRemoveEventListener(&listener);
}

TEST_F(SessionOperationTest, AFailedEndOfGameStillLeavesWithItsCodeReported) {
  QueryListener listener;
  lib_.root->ApiAddEventListener(&listener);
  Script({{41, {1, 0x80150041u, 0, {}}}});
  ASSERT_NE(CreateSessionPeerManager(2, 4096, 1.0f), nullptr);
  ASSERT_EQ(SessionInfoReplace(users_, &session_), 1u);
  SetUserSessionState(users_, 2);
  users_->resultWord = 1;  // the end of game is told with its code
  OperationRecord r;
  BeginPendingDrainB(&r);
  ASSERT_TRUE(RunToEnd(&r));
  EXPECT_EQ(seen_, (std::vector<uint32_t>{53, 41, 7, 8}));
  EXPECT_EQ(listener.ended, (std::vector<uint32_t>{0x80150041u}));
  EXPECT_EQ(r.resultCode, 0u);
  EXPECT_EQ(users_->sessionState, 0u);
  lib_.root->ApiRemoveEventListener(&listener);
}

TEST(SessionTimeLimit, ScalesTruncatesAndSaturates) {
  const float scale = kSessionTransportTimeFactor;
  struct Case {
    float value;
    uint32_t ms;
  } cases[] = {
      {0.0f, 0},
      {2.5f, uint32_t(2.5f * scale)},
      {0.0015f, uint32_t(0.0015f * scale)},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 0xFFFFFFFFu},
      {-std::numeric_limits<float>::infinity(), 0},
      {-1.0f, uint32_t(int64_t(-1.0f * scale))},
  };
  for (const Case& c : cases) EXPECT_EQ(SessionTimeLimitMs(c.value), c.ms) << c.value;
}

// Member lists.

TEST(SessionMemberList, APushNeverFillsTheLastSlot) {
  online_test::OnlineHeapFixture fixture{1u << 20};
  NameAndId who;
  PeerAddressValue where;
  {
    SessionMemberList none;
    none.growthStep = 0;
    uint32_t slot = 1;
    const SessionMemberRecord member(&slot, Named(&who, "N", 1), &where);
    EXPECT_EQ(SessionMemberListPushBack(&none, &member), 0u);
    EXPECT_EQ(none.count, 0u);
    EXPECT_EQ(none.data, nullptr);
  }
  SessionMemberList list;
  list.growthStep = 4;
  std::vector<uint32_t> capacities;
  for (uint32_t i = 0; i < 5; ++i) {
    const std::string name = "M" + std::to_string(i);
    const SessionMemberRecord member(&i, Named(&who, name.c_str(), 100 + i), &where);
    ASSERT_EQ(SessionMemberListPushBack(&list, &member), 1u);
    capacities.push_back(list.capacity);
  }
  EXPECT_EQ(capacities, (std::vector<uint32_t>{4, 4, 4, 8, 8}));
  EXPECT_EQ(MemberNames(list), (std::vector<std::string>{"M0", "M1", "M2", "M3", "M4"}));
  EXPECT_EQ(list.data[3].identity.id.value, 103u);
  SessionMemberListRemoveAt(&list, 1);
  EXPECT_EQ(MemberNames(list), (std::vector<std::string>{"M0", "M2", "M3", "M4"}));
  EXPECT_EQ(list.data[0].slotWord, 0u);
  EXPECT_EQ(list.data[1].slotWord, 2u);
  SessionMemberListFree(&list);
  EXPECT_EQ(list.data, nullptr);
  EXPECT_EQ(list.capacity, 0u);
}

TEST(SessionMemberList, AFailedGrowLeavesTheListAsItWas) {
  online_test::OnlineHeapFixture fixture{1u << 20};
  SessionMemberList list;
  list.growthStep = 2;
  NameAndId who;
  PeerAddressValue where;
  uint32_t slot = 3;
  const SessionMemberRecord member(&slot, Named(&who, "Kept", 7), &where);
  ASSERT_EQ(SessionMemberListPushBack(&list, &member), 1u);
  SetOnlineAllocHook(RefuseEverything);
  EXPECT_EQ(SessionMemberListPushBack(&list, &member), 0u);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(MemberNames(list), (std::vector<std::string>{"Kept"}));
  EXPECT_EQ(list.capacity, 2u);
  SessionMemberListFree(&list);
}

TEST_F(SessionOperationTest, RemoveUserMemberIdTakesTheFirstOccurrenceOnly) {
  for (uint32_t slot : {4u, 6u, 4u}) PtrVectorPushBack(&users_->departedPeers, &slot);
  RemoveUserMemberId(users_, 4);
  EXPECT_EQ(Words(users_->departedPeers), (std::vector<uint32_t>{6, 4}));
  RemoveUserMemberId(users_, 5);
  EXPECT_EQ(Words(users_->departedPeers), (std::vector<uint32_t>{6, 4}));
  RemoveUserMemberId(users_, 4);
  RemoveUserMemberId(users_, 6);
  EXPECT_EQ(users_->departedPeers.count, 0u);
}

// The member-update payload.

TEST(IdSessionRecordB, MembersGoToTheirListInCallOrderAndResetEmptiesThem) {
  online_test::OnlineHeapFixture fixture{1u << 20};
  IdSessionRecordB update;
  EXPECT_EQ(update.typeCode, kIdSessionRecordBType);
  EXPECT_EQ(update.userIndex, 0xFF);
  AddMembers(&update, false, {{1, "One", 1}, {2, "Two", 2}});
  EXPECT_EQ(update.firstList.count, 2u);
  EXPECT_EQ(update.secondList.count, 0u);
  EXPECT_EQ(FirstMemberSlotWord(&update, 1), 2u);
  EXPECT_STREQ(OnlineStringText(&EntryAAddrB(&update, 0)->name), "One");
  EXPECT_EQ(FirstMemberAddressHolder(&update, 1)->address.block[4], 2);
  AddMembers(&update, true, {{5, "Five", 5}});
  EXPECT_EQ(SecondMemberSlotWord(&update, 0), 5u);
  EXPECT_EQ(EntryAAddrA(&update, 0)->id.value, 5u);
  EXPECT_EQ(EntryAAddrC(&update, 0)->address.block[4], 5);
  update.word = 9;
  IdSessionRecordBSetWord(&update, 3);
  EXPECT_EQ(IdSessionRecordBGetWord(&update), 3u);
  // A member whose name cannot be kept is not added.
  NameAndId named;
  Named(&named, "NoRoom", 8);
  PeerAddressValue at;
  SetOnlineAllocHook(RefuseEverything);
  EXPECT_EQ(IdSessionRecordBAddSecondMember(&update, 8, &named, &at), 0u);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(update.secondList.count, 1u);
  update.Reset();
  EXPECT_EQ(update.userIndex, 0u);
  EXPECT_EQ(update.word, 0u);
  EXPECT_EQ(update.lastWord, 0u);
  EXPECT_EQ(update.firstList.data, nullptr);
  EXPECT_EQ(update.secondList.count, 0u);
}

TEST(SessionElementsPayload, StartsEmpty) {
  online_test::OnlineHeapFixture fixture{1u << 20};
  SessionElementsPayload p;
  EXPECT_EQ(p.typeCode, kSessionElementsPayloadType);
  EXPECT_EQ(p.userIndex, 0u);
  EXPECT_EQ(SessionElementsPayloadWord(&p), 0u);
  EXPECT_EQ(SessionElementsPayloadBody(&p)->elements.count, 0u);
  Id32 title(0x51);
  PayloadSetId32(&p, &title);
  EXPECT_EQ(p.id32.value, 0x51u);
}

}  // namespace
