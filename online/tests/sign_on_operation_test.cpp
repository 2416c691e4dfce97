// Sign-on and sign-off as they run through the pending-operation registry:
// the requests each asks for in turn, what the user manager keeps, the
// outcome of a failed request and the sign-off's wait for other operations.
#include "online/sign_on_operation.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/managers/event_dispatcher.h"
#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/net/net_session_manager.h"
#include "online/net/network_platform.h"
#include "online/request_bodies.h"
#include "online/requests/network_voice_request.h"
#include "online/requests/online_request.h"
#include "online/requests/search_task_records.h"
#include "online/root/online_root.h"
#include "online/service/operation_registry.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/scripted_tasks.h"
#include "online/values/id_values.h"
#include "online/values/online_string.h"

namespace {

constexpr uint64_t kSignOnTestUserId = 0x0009000000000C51ull;

// Hears the end-of-game notice.
class SignOnNoticeListener : public OnlineEventListener {
 public:
  uint32_t OnJoinInterrupt() override {
    ++endedWell;
    return 0;
  }
  uint32_t OnGameEndCode(uint32_t code) override {
    ended.push_back(code);
    return 0;
  }
  uint32_t endedWell = 0;
  std::vector<uint32_t> ended;
};

class SignOnOperationTest : public ::testing::Test {
 protected:
  SignOnOperationTest() : lib_("Sigrun", 0x0009000000000A51ull, 2) {
    lib_.Start();
    users_ = GetUserManager();
    registry_ = GetOperationRegistry();
    ClearScriptedRequestOutcomes();
    ClearScriptedTaskOutcomes();
  }
  ~SignOnOperationTest() override {
    ClearScriptedRequestOutcomes();
    ClearScriptedTaskOutcomes();
    lib_.Stop();
    OnlineInstance::Default().Enter();
  }

  // Steps the registry (and the network the sign-on brings up) until the
  // record has finished (at most `frames`).
  bool RunToEnd(OperationRecord* record, int frames = 40) {
    for (int i = 0; i < frames; ++i) {
      if (!OperationRegistryIsPending(registry_, record)) return true;
      if (NetworkCoreManager* core = GetNetworkCoreManager()) NetworkCoreUpdate(core);
      online_test::UpdateTasks();  // the library's update of its tasks comes before the registry's
      OperationRegistryUpdate(registry_);
    }
    return !OperationRegistryIsPending(registry_, record);
  }

  OnlineConfig* Config(OnlineConfig* c) {
    c->titleId.value = 0x4D530051u;
    c->userLimit = 7;
    c->recordHostValue = 1;
    c->threadSwitch = 0;  // the network steps on the game thread
    return c;
  }

  online_test::OnlineHeapFixture fixture_{8u << 20};
  SignOnNoticeListener notices_;
  online_test::LibraryInstance lib_;
  online_test::ScriptedTasks scriptedTasks_;
  UserManager* users_ = nullptr;
  OperationRegistry* registry_ = nullptr;
};

TEST_F(SignOnOperationTest, SignOnKeepsTheServiceAnswerAndSetsSignedOn) {
  users_->gateWord = 0;
  // The voice start task answers with the user's id and name.
  uint32_t replies = 0;
  TaskScript voice;
  voice.busyPolls = 2;
  voice.reply = [&replies](TaskMessage* reply) {
    if (reply->typeCode != kOnlineStartTaskKind) return 0u;
    auto* r = static_cast<OnlineStartReply*>(reply);
    r->id.value = kSignOnTestUserId;
    OnlineStringAssign(&r->name, "Sigrun2");
    ++replies;
    return 1u;
  };
  SetScriptedTaskOutcome(kOnlineStartTaskKind, voice);
  OnlineConfig config;
  OperationRecord r;
  BeginOnlineStart(&r, Config(&config));
  ASSERT_EQ(r.resultCode, 0u);
  ASSERT_TRUE(RunToEnd(&r));
  EXPECT_EQ(r.resultCode, 0u);
  EXPECT_EQ(users_->gateWord, 1u);
  EXPECT_EQ(users_->userId.value, kSignOnTestUserId);
  EXPECT_TRUE(OnlineStringEquals(&users_->userName, "Sigrun2"));
  EXPECT_EQ(replies, 1u);
  // The sign-on brought the network up; the sign-off takes it down again.
  EXPECT_EQ(GetNetworkPlatform()->status.platformState, kPlatformRunning);
  SetScriptedBareReply(kOnlineStopTaskKind, kOnlineStopTaskKind);
  OperationRecord off;
  BeginSessionReset(&off);
  ASSERT_TRUE(RunToEnd(&off));
  EXPECT_EQ(off.resultCode, 0u);
  EXPECT_EQ(users_->gateWord, 0u);
  EXPECT_EQ(GetNetworkPlatform()->status.platformState, kPlatformStopped);
}

TEST_F(SignOnOperationTest, AFailedSignOnLeavesTheUserSignedOffWithItsStatus) {
  users_->gateWord = 0;
  // The voice start fails (out of memory): the network goes down again.
  SetScriptedResult(kOnlineStartTaskKind, 0x00010001, 9, 1);
  OnlineConfig config;
  OperationRecord r;
  BeginOnlineStart(&r, Config(&config));
  ASSERT_TRUE(RunToEnd(&r));
  EXPECT_EQ(r.resultCode, kRequestStatusNoStorage);
  EXPECT_EQ(r.resultValue, 9u);
  EXPECT_EQ(users_->gateWord, 0u);
  EXPECT_EQ(GetNetworkPlatform()->status.platformState, kPlatformStopped);
}

// The requests of a sign-off by the session state it starts in.
struct SignOffCase {
  uint32_t sessionState;
  std::vector<uint32_t> requests;  // kinds asked for, in order
};

TEST_F(SignOnOperationTest, SignOffEndsTheSessionFirst) {
  const std::vector<SignOffCase> cases = {
      {0, {2}},
      {1, {7, 8, 2}},
      {2, {41, 7, 8, 2}},
      {3, {41, 7, 8, 2}},
  };
  for (const SignOffCase& c : cases) {
    ClearScriptedRequestOutcomes();
    std::vector<uint32_t> seen;
    for (uint32_t kind : {7u, 8u, 41u}) {
      SetScriptedRequestOutcome(kind, {1, 0, 0, [&seen](OnlineRequest* q) { seen.push_back(q->kind); }});
    }
    // The sign-off request (kind 2) is seen when its voice reset ends.
    TaskScript reset;
    reset.reply = [&seen](TaskMessage* reply) {
      if (reply->typeCode != kOnlineStopTaskKind) return 0u;
      seen.push_back(2);
      return 1u;
    };
    SetScriptedTaskOutcome(kOnlineStopTaskKind, reset);
    users_->gateWord = 1;
    users_->address.address.block[4] = 10;
    SetUserSessionState(users_, c.sessionState);
    NameAndId member;
    ASSERT_EQ(AddUserRecord(users_, 3, &member), 1u);
    OperationRecord r;
    BeginSessionReset(&r);
    ASSERT_EQ(r.resultCode, 0u) << c.sessionState;
    ASSERT_TRUE(RunToEnd(&r)) << c.sessionState;
    EXPECT_EQ(r.resultCode, 0u) << c.sessionState;
    EXPECT_EQ(seen, c.requests) << c.sessionState;
    EXPECT_EQ(users_->gateWord, 0u) << c.sessionState;
    EXPECT_EQ(users_->sessionState, 0u) << c.sessionState;
    EXPECT_EQ(users_->address.address.block[4], 0) << c.sessionState;
    EXPECT_EQ(users_->address.address.port, kPeerAddressDefaultPort) << c.sessionState;
    // Leaving a session takes its members with it; a plain sign-off keeps them.
    EXPECT_EQ(users_->userRecords.count, c.sessionState == 0 ? 1u : 0u) << c.sessionState;
    if (c.sessionState != 0) {
      EXPECT_EQ(users_->userRecords.data, nullptr) << c.sessionState;
    }
    SessionMemberListClear(&users_->userRecords);
  }
}

TEST_F(SignOnOperationTest, AFailureOnTheWayEndsTheSignOffWithItsStatus) {
  // The delete fails: no sign-off request follows.
  SetScriptedRequestOutcome(7, {});
  SetScriptedRequestOutcome(8, {1, 0x80150007u, 3, {}});
  users_->gateWord = 1;
  SetUserSessionState(users_, 1);
  OperationRecord r;
  BeginSessionReset(&r);
  ASSERT_TRUE(RunToEnd(&r));
  EXPECT_EQ(r.resultCode, 0x80150007u);
  EXPECT_EQ(r.resultValue, 3u);
  EXPECT_EQ(users_->gateWord, 0u);
  EXPECT_EQ(ScriptedRequestCount(7), 1u);
  EXPECT_EQ(ScriptedRequestCount(8), 1u);
  EXPECT_EQ(ScriptedRequestCount(2), 0u);
}

TEST_F(SignOnOperationTest, SignOffWaitsWhileAnotherOperationIsPending) {
  SetScriptedRequestOutcome(2, {1, 0, 0, {}});
  users_->gateWord = 1;
  SetUserSessionState(users_, 0);
  // An operation of another kind without an object: it stays pending.
  OperationRecord other = OperationRegistryRegister(registry_, 13);
  OperationRecord r;
  BeginSessionReset(&r);
  ASSERT_EQ(r.resultCode, 0u);
  EXPECT_FALSE(RunToEnd(&r, 10));
  EXPECT_EQ(users_->gateWord, 1u);
  OperationRegistryFinish(registry_, &other, 0, 0);
  OperationRegistryIsPending(registry_, &other);  // its entry goes
  OperationRegistryIsPending(registry_, &other);
  ASSERT_TRUE(RunToEnd(&r));
  EXPECT_EQ(r.resultCode, 0u);
  EXPECT_EQ(users_->gateWord, 0u);
}

TEST_F(SignOnOperationTest, LeavingAGameTellsTheGameAndCarriesTheTimeLimit) {
  lib_.root->ApiAddEventListener(&notices_);
  users_->gateWord = 1;
  users_->floatB = 4.0f;
  users_->resultWord = 0;
  std::vector<uint32_t> statesAtLeave;
  // The game's session end answers at once (its own suite runs it).
  SetScriptedRequestOutcome(41, {});
  SetScriptedRequestOutcome(
      7, {1, 0, 0, [&](OnlineRequest*) { statesAtLeave.push_back(GetUserManager()->sessionState); }});
  SetUserSessionState(users_, 2);
  OperationRecord r;
  BeginSessionReset(&r);
  ASSERT_TRUE(RunToEnd(&r));
  EXPECT_EQ(r.resultCode, 0u);
  EXPECT_EQ(notices_.endedWell, 1u);
  EXPECT_TRUE(notices_.ended.empty());
  EXPECT_EQ(statesAtLeave, std::vector<uint32_t>{1});
  EXPECT_EQ(GetNetSessionManager()->setupTimeLimitMs, OnlineScaledTimeValue(4.0f));
  EXPECT_EQ(users_->gateWord, 0u);
}

}  // namespace
