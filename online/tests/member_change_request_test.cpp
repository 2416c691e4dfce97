// The member change of kinds 10 and 12 between two consoles: A hosts, B has
// joined. On A the request rebuilds its record's member lists from the
// session and the user manager, settles each joiner's slot, sends the
// change to a scripted type-9 task and, with the kind-12 flags, tells B
// (service message 22/23) and A's own listeners that the mode changed.
#include "online/requests/member_change_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "online/managers/user_manager.h"
#include "online/online_operation.h"
#include "online/request_factory.h"
#include "online/requests/session_task_records.h"
#include "online/session/session_peer_manager.h"
#include "online/session_payloads.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"

namespace {

constexpr uint64_t kAliceId = online_test::kAliceXuid;
constexpr uint64_t kBobId = online_test::kBobXuid;
constexpr uint64_t kCarolId = 0x0009000000000C0Cull;

// Alice's and Bob's consoles are the suite's (kAliceId and kBobId).
class MemberChangeTest : public online_test::TwoConsoleSuite {
 protected:
  ~MemberChangeTest() override {
    a_.Enter();
    sentMessages_.Clear();
    tasks_.reset();
  }

  // A hosts a session of `poolA` public and `poolB` private slots; B joins
  // it asking for a private slot when `bPrivate`. A is entered after.
  void HostAndJoin(uint32_t poolA, uint32_t poolB, bool bPrivate) {
    ASSERT_NO_FATAL_FAILURE(online_test::HostSession(a_, &hostSession_, poolA, poolB));
    // The joiner's identity asks for a private slot when its copy of the
    // session prefers one.
    ASSERT_NO_FATAL_FAILURE(online_test::JoinHostedSession(a_, b_, {0xB0}, bPrivate));
    tasks_.emplace();
    users_ = GetUserManager();
    // The argument as the kind-10 body leaves it: the session copy.
    record_.userIndex = 0;
    record_.word = 6;
    ASSERT_EQ(SessionDescriptorAssign(&record_, &users_->sessionInfo), 1u);
  }

  // A member already in A's member table, with its key.
  void AddMember(uint32_t key, const char* name, uint64_t id, uint32_t privateWord) {
    NameAndId identity;
    NameAndIdSetName(&identity, name);
    identity.id.value = id;
    identity.flag = privateWord;
    PeerAddressValue address;
    const SessionMemberRecord member(&key, &identity, &address);
    ASSERT_EQ(SessionMemberListPushBack(&users_->userRecords, &member), 1u);
  }
  void Depart(uint32_t key) { ASSERT_EQ(PtrVectorPushBack(&users_->departedPeers, &key), 1u); }

  void ScriptReply(uint32_t busy = 1) {
    SetScriptedBareReply(kSessionMembershipTaskKind, kSessionMembershipTaskKind, busy);
  }

  // Steps the request on A (with both consoles' frames between) until it
  // has finished or the steps ran out.
  uint32_t Run(MemberChangeRequest* request, int steps = 16) {
    request->taskService = &service_;
    return online_test::RunNotingOnA(request, &sentMessages_, steps, a_, b_);
  }

  std::optional<online_test::ScriptedTasks> tasks_;
  SessionServices service_;
  IdSessionRecordB record_;
  UserManager* users_ = nullptr;
  online_test::SentMessages sentMessages_;
  SessionMembershipMessage* Sent() const { return sentMessages_.First<SessionMembershipMessage>(); }
};

TEST_F(MemberChangeTest, EveryMemberOfANewSessionJoinsThroughTheTypeNineTask) {
  HostAndJoin(4, 0, true);
  ScriptReply();
  record_.session.poolAFilled = 0;
  record_.session.descriptionFlag = 7;
  users_->sessionInfo.sessionValueFlag = 1;
  MemberChangeRequest request(&record_);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  EXPECT_EQ(request.status, 0u);
  ASSERT_NE(Sent(), nullptr);
  EXPECT_EQ(Sent()->typeCode, kSessionMembershipTaskKind);
  EXPECT_EQ(Sent()->userByte, 0u);
  EXPECT_EQ(Sent()->wordsA[0], 6u);
  EXPECT_EQ(Sent()->wordsA[1], 4u);  // the slot counts (no fill report)
  EXPECT_EQ(Sent()->wordsA[2], 0u);
  EXPECT_EQ(Sent()->flagWord, 7u);
  EXPECT_EQ(Sent()->sessionValue, 1u);
  EXPECT_EQ(Sent()->listB.count, 0u);
  // Both session members join, in peer order; Bob asked for a private slot
  // where there is none and takes a public one (his private word rewritten).
  ASSERT_EQ(Sent()->listA.count, 2u);
  EXPECT_EQ(Sent()->listA.data[0].user.value, kAliceId);
  EXPECT_EQ(Sent()->listA.data[0].value, 0u);
  EXPECT_EQ(Sent()->listA.data[0].address.address.port, a_.address.port);
  EXPECT_EQ(Sent()->listA.data[1].user.value, kBobId);
  EXPECT_EQ(Sent()->listA.data[1].value, 0u);
  EXPECT_EQ(Sent()->listA.data[1].address.address.port, b_.address.port);
  // The record the session operation applies: the joiners with their keys
  // and granted kinds, the fills counted.
  ASSERT_EQ(record_.secondList.count, 2u);
  EXPECT_EQ(record_.secondList.data[1].slotWord, 1u);
  EXPECT_EQ(record_.secondList.data[1].identity.flag, 0u);
  EXPECT_EQ(record_.session.poolAFilled, 2u);
  EXPECT_EQ(record_.session.poolBFilled, 0u);
  EXPECT_EQ(service_.ListedTaskCount(), 0u);
}

TEST_F(MemberChangeTest, SlotsAreGrantedAgainstTheFillsTheLeaversLeft) {
  struct Row {
    const char* what;
    uint32_t poolASlots, poolBSlots, poolAFilled, poolBFilled;
    uint32_t leaverPrivate;
    uint32_t status, grantedBob, poolAAfter, poolBAfter;
  };
  const Row rows[] = {
      // Private 4 of 4 with one private leaver: 3, and 4 > 3 - 1 grants it.
      {"private after a private leaver", 2, 4, 1, 4, 1, 0, 1, 1, 4},
      // One private slot, filled: public, where the public leaver left 1 and
      // 2 > 1 - 1.
      {"private refused, public free", 2, 1, 2, 1, 0, 0, 0, 2, 1},
      // One public slot, filled, one public leaver: 0, and 1 > 0 - 1 fails
      // (the leaver counts twice, the subtraction wraps).
      {"public after a public leaver", 1, 0, 1, 0, 0, kRequestStatusUnusable, 1, 0, 0},
      // A private leaver where no private slot is filled: the fill stays 0.
      {"no slot at all", 1, 0, 2, 0, 1, kRequestStatusUnusable, 1, 2, 0},
  };
  HostAndJoin(4, 4, true);
  for (const Row& row : rows) {
    ScriptReply();
    SessionMemberListFree(&users_->userRecords);
    PtrVectorFree(&users_->departedPeers);
    AddMember(0, "Alice", kAliceId, 0);
    AddMember(3, "Carol", kCarolId, row.leaverPrivate);
    Depart(3);
    record_.session.poolASlots = row.poolASlots;
    record_.session.poolBSlots = row.poolBSlots;
    record_.session.poolAFilled = row.poolAFilled;
    record_.session.poolBFilled = row.poolBFilled;
    MemberChangeRequest request(&record_);
    Run(&request);
    EXPECT_EQ(request.status, row.status) << row.what;
    EXPECT_EQ(record_.session.poolAFilled, row.poolAAfter) << row.what;
    EXPECT_EQ(record_.session.poolBFilled, row.poolBAfter) << row.what;
    ASSERT_EQ(record_.firstList.count, 1u) << row.what;
    EXPECT_EQ(record_.firstList.data[0].slotWord, 3u);
    ASSERT_EQ(record_.secondList.count, 1u) << row.what;
    if (row.status == 0) {
      EXPECT_EQ(record_.secondList.data[0].identity.flag, row.grantedBob) << row.what;
      ASSERT_NE(Sent(), nullptr);
      ASSERT_EQ(Sent()->listB.count, 1u);
      EXPECT_EQ(Sent()->listB.data[0].user.value, kCarolId);
      EXPECT_EQ(Sent()->listB.data[0].value, row.leaverPrivate);
      ASSERT_EQ(Sent()->listA.count, 1u);
      EXPECT_EQ(Sent()->listA.data[0].value, row.grantedBob);
    } else {
      EXPECT_EQ(Sent(), nullptr) << row.what;
    }
    sentMessages_.Clear();
  }
}

TEST_F(MemberChangeTest, ADepartedKeyWithoutAMemberIsDroppedFromTheKeyList) {
  HostAndJoin(4, 0, false);
  AddMember(0, "Alice", kAliceId, 0);
  AddMember(1, "Bob", kBobId, 0);
  Depart(1);
  Depart(9);
  MemberChangeRequest request(&record_);
  ASSERT_EQ(RebuildMemberLists(&request, &record_), 1u);
  EXPECT_EQ(record_.secondList.count, 0u);  // every session member is known
  ASSERT_EQ(record_.firstList.count, 1u);
  EXPECT_EQ(record_.firstList.data[0].identity.id.value, kBobId);
  ASSERT_EQ(users_->departedPeers.count, 1u);
  EXPECT_EQ(users_->departedPeers.data[0], 1u);
}

// A member the session no longer holds leaves with the change though no
// departure named its key (a player that left the lobby): its slot is given
// back, and a player that came back into the same peer slot joins again.
TEST_F(MemberChangeTest, AMemberTheSessionNoLongerHoldsLeavesAndGivesItsSlotBack) {
  struct Row {
    const char* what;
    uint32_t carolKey;  // 1: Bob's peer slot now; 3: no peer at all
    uint32_t joiners, poolAAfter;
  };
  const Row rows[] = {
      {"her peer slot is empty", 3, 0, 1},
      {"her peer slot is another player's", 1, 1, 2},
  };
  HostAndJoin(2, 0, false);
  for (const Row& row : rows) {
    ScriptReply();
    SessionMemberListFree(&users_->userRecords);
    PtrVectorFree(&users_->departedPeers);
    AddMember(0, "Alice", kAliceId, 0);
    if (row.carolKey != 1) AddMember(1, "Bob", kBobId, 0);
    AddMember(row.carolKey, "Carol", kCarolId, 0);
    record_.session.poolASlots = 2;
    record_.session.poolAFilled = 2;
    MemberChangeRequest request(&record_);
    Run(&request);
    EXPECT_EQ(request.status, 0u) << row.what;
    ASSERT_EQ(record_.firstList.count, 1u) << row.what;
    EXPECT_EQ(record_.firstList.data[0].identity.id.value, kCarolId) << row.what;
    EXPECT_EQ(record_.firstList.data[0].slotWord, row.carolKey) << row.what;
    EXPECT_EQ(record_.secondList.count, row.joiners) << row.what;
    EXPECT_EQ(record_.session.poolAFilled, row.poolAAfter) << row.what;
    ASSERT_NE(Sent(), nullptr) << row.what;
    ASSERT_EQ(Sent()->listB.count, 1u) << row.what;
    EXPECT_EQ(Sent()->listB.data[0].user.value, kCarolId) << row.what;
    sentMessages_.Clear();
  }
}

TEST_F(MemberChangeTest, TheKindTwelveFlagsWaitThenTellTheMembersAndPublishTheFlag) {
  HostAndJoin(4, 0, false);
  ScriptReply();
  AddMember(0, "Alice", kAliceId, 0);
  AddMember(1, "Bob", kBobId, 0);
  IdSessionRecordBSetWord(&record_, kMemberChangeMoreWork | kMemberChangeTakeUserFills | kMemberChangeNotify);
  users_->sessionInfo.poolAFilled = 2;
  users_->pendingActionWord = 1;  // a join is being judged
  MemberChangeRequest request(&record_);
  EXPECT_EQ(Run(&request, 4), kRequestStateWorking);
  EXPECT_EQ(request.stage, kMemberChangeWaitIdle);
  EXPECT_EQ(Sent(), nullptr);
  users_->pendingActionWord = 0;
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  EXPECT_EQ(request.status, 0u);
  ASSERT_NE(Sent(), nullptr);
  EXPECT_EQ(Sent()->wordsA[1], 2u);  // the user manager's session's fills
  Frames(3);
  // B heard service message 22 (the flag on); A's own listeners the flag.
  EXPECT_EQ(b_.game.startStop, std::vector<uint32_t>{1});
  EXPECT_EQ(a_.game.startStop, std::vector<uint32_t>{1});
  a_.Enter();
  EXPECT_EQ(users_->memberModeState, 1u);
  EXPECT_EQ(users_->memberModeChangePending, 0u);
  EXPECT_EQ(users_->sessionInfo.userFillsFlag, 1u);
}

TEST_F(MemberChangeTest, WithoutTheNoticeFlagTheReplyEndsTheChange) {
  HostAndJoin(4, 0, false);
  ScriptReply();
  users_->pendingActionWord = 0;
  users_->memberModeState = 5;
  for (uint32_t flags : {0u, kMemberChangeMoreWork | kMemberChangeTakeUserFills}) {
    IdSessionRecordBSetWord(&record_, flags);
    MemberChangeRequest request(&record_);
    EXPECT_EQ(Run(&request), kRequestStateSucceeded) << flags;
    Frames(3);
    EXPECT_TRUE(b_.game.startStop.empty()) << flags;
    a_.Enter();
    EXPECT_EQ(users_->memberModeState, 5u) << flags;
    sentMessages_.Clear();
  }
}

TEST_F(MemberChangeTest, FailuresEndWithTheirCodes) {
  HostAndJoin(4, 0, false);
  // The task ends without a reply: its mapped code and value.
  SetScriptedResult(kSessionMembershipTaskKind, 0x00100001, 8);  // the time-out
  {
    MemberChangeRequest request(&record_);
    Run(&request);
    EXPECT_EQ(request.status, kRequestStatusTimedOut);
    EXPECT_EQ(request.value, 8u);
  }
  // A joiner that became a member while the change waited: the member
  // check fails.
  ScriptReply();
  IdSessionRecordBSetWord(&record_, kMemberChangeMoreWork);
  users_->pendingActionWord = 1;
  {
    MemberChangeRequest request(&record_);
    Run(&request, 3);
    AddMember(1, "Bob", kBobId, 0);
    users_->pendingActionWord = 0;
    Run(&request);
    EXPECT_EQ(request.status, kMemberChangeCheckFailed);
  }
  // The wait for an idle session runs out of time.
  users_->pendingActionWord = 1;
  {
    MemberChangeRequest request(&record_);
    Run(&request, 3);
    fixture_.clock->ticks += uint32_t(request.timeLimit * 1000) + 1000;
    Run(&request);
    EXPECT_EQ(request.status, kRequestStatusTimedOut);
    EXPECT_EQ(request.value, 0u);
  }
  users_->pendingActionWord = 0;
  // Cancelled before the change is applied.
  IdSessionRecordBSetWord(&record_, 0);
  {
    MemberChangeRequest request(&record_);
    request.cancelRequested = 1;
    Run(&request);
    EXPECT_EQ(request.status, kRequestStatusCancelled);
  }
  EXPECT_EQ(service_.ListedTaskCount(), 0u);
}

TEST_F(MemberChangeTest, UnusableArgumentsAndAMissingSessionStartNothing) {
  HostAndJoin(4, 0, false);
  IdListPayload wrongType;
  for (void* argument : {static_cast<void*>(nullptr), static_cast<void*>(&wrongType)}) {
    MemberChangeRequest request(argument);
    Run(&request);
    EXPECT_EQ(request.status, kRequestStatusUnusable);
  }
  MemberChangeRequest noService(&record_);
  for (int i = 0; i < 4; ++i) online_test::StepWithTasks(&noService);
  EXPECT_EQ(noService.status, kRequestStatusUnusable);
  DestroySessionPeerManager();
  MemberChangeRequest noSession(&record_);
  Run(&noSession);
  EXPECT_EQ(noSession.status, kRequestManagerGone);
  EXPECT_EQ(service_.ListedTaskCount(), 0u);
}

TEST_F(MemberChangeTest, TheCancelHookStopsOnlyARunningTask) {
  HostAndJoin(4, 0, false);
  ScriptReply(50);
  MemberChangeRequest idle(&record_);
  idle.taskService = &service_;
  EXPECT_EQ(AbortTask(&idle), 1u);  // not working yet: nothing posted
  MemberChangeRequest request(&record_);
  Run(&request, 4);
  ASSERT_EQ(request.stage, kMemberChangeWaitReply);
  online_test::ScriptedTask* task = online_test::ScriptedTaskOf(request.task);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(request.RequestFire(kRequestStatusCancelled), 1u);
  EXPECT_EQ(task->signals, 1u);
  Run(&request);
  EXPECT_NE(request.status, 0u);
  EXPECT_EQ(service_.ListedTaskCount(), 0u);
}

TEST_F(MemberChangeTest, AModeBeyondSixDoesNothing) {
  HostAndJoin(4, 0, false);
  MemberChangeRequest request(&record_);
  request.stage = 7;
  EXPECT_EQ(request.RequestUpdate(), 0u);
  EXPECT_EQ(request.status, 0u);
  EXPECT_EQ(MemberChangeRestartWait(&request), 0u);
  EXPECT_EQ(request.stage, kMemberChangeRestartedWait);
  EXPECT_EQ(MemberChangeRestartNotice(&request), 0u);
  EXPECT_EQ(request.stage, kMemberChangeRestartedNotice);
}

TEST_F(MemberChangeTest, TheFactoryBuildsTheClassForKindsTenAndTwelve) {
  HostAndJoin(4, 0, false);
  OnlineOperation a;
  EXPECT_NE(dynamic_cast<MemberChangeRequest*>(CreateOnlineRequest(&a, 10, &record_)), nullptr);
  OnlineOperation b;
  OnlineRequest* twelve = CreateOnlineRequest(&b, 12, &record_);
  EXPECT_NE(dynamic_cast<MemberChangeRequest*>(twelve), nullptr);
  EXPECT_EQ(twelve->kind, 12u);
}

}  // namespace
