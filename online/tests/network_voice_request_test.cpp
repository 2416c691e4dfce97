// The network and voice request (kinds 1 and 2) on the library's network
// core and the scripted task service: kind 1's walk (network up, the time
// limit handed on, the voice start task, the user taken into the sign-on
// record), a failed voice start that takes the network down, refused and
// failed network starts, the error words after a start, kind 2's reset and
// stop, a failed reset, refused arguments and the final-status filters.
#include "online/requests/network_voice_request.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/net/net_session_manager.h"
#include "online/net/network_platform.h"
#include "online/online_data.h"
#include "online/request_factory.h"
#include "online/request_payloads.h"
#include "online/requests/search_task_records.h"
#include "online/session_operation.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "runtime/xapi/xnet.h"

namespace {

// The scripted voice start writes this id into its reply, and the kind 1 test expects to find it
// in record_.userId. The fixture's constructor hands the library the same value as a separate
// literal, so changing one does not change the other.
constexpr uint64_t kVoiceTestUserId = 0x0009000000000C66ull;

// A test scripts the task replies, builds an OnlineStartRequest over record_ and drives it with
// Run. Run leaves the messages in sent_ and the step trace in steps_, and both stay there until
// Forget is called. The scripted replies stand in for the voice tasks, while the network core and
// platform are stepped for real, so a test can check the request's status and the platform's state
// side by side.
class NetworkVoiceRequestTest : public ::testing::Test {
 protected:
  NetworkVoiceRequestTest() : lib_("Godwit", 0x0009000000000C66ull, 6) {
    ClearScriptedTaskOutcomes();
    lib_.Start();
    // The core is fetched only once the library has been started.
    core_ = GetNetworkCoreManager();
    // These values differ from each other and from the user index 1, so the kind 1 test can tell
    // where each one lands in the voice start message: the title id in id, 12 in words[0], 5 in
    // words[2] and 6 in words[3].
    record_.configuration.titleId.value = 0x4D530061u;
    record_.configuration.userLimit = 12;
    record_.configuration.workerProcessor = 5;
    record_.configuration.recordHostValue = 6;
    record_.configuration.threadSwitch = 0;  // the platform steps on the game thread
    record_.userIndex = 1;
  }
  ~NetworkVoiceRequestTest() override {
    ClearScriptedTaskOutcomes();
    // A network a test left up is taken down before the library goes.
    if (core_ != nullptr && NetworkCoreIsRunning(core_)) {
      NetworkCoreStopNetwork(core_);
      // The stop only asks for the change; the updates carry it out. The limit of 20 keeps a stop
      // that never completes from hanging the run.
      for (int i = 0; i < 20 && IsNetworkChangePending(core_); ++i) NetworkCoreUpdate(core_);
    }
    lib_.Stop();
    OnlineInstance::Default().Enter();
  }

  // Steps the request and the network core until the request has finished;
  // the class's own states are traced (each change once).
  uint32_t Run(OnlineStartRequest* request) {
    // Run sets the service itself, so a test that needs a request without one has to step the
    // request by hand.
    request->taskService = &service_;
    return online_test::RunNoting(
        request, &sent_, 60,
        [&] {
          // The step is read after the request has moved, so the trace shows where each call left
          // it.
          const uint32_t state = online_test::StepWithTasks(request);
          online_test::TraceStep(&steps_, request->step);
          return state;
        },
        [&] { NetworkCoreUpdate(core_); });
  }
  // Needed between two runs in one test: First() and the comparisons with the whole of steps_
  // would otherwise still see the earlier run.
  void Forget() {
    sent_.Clear();
    steps_.clear();
  }
  uint32_t PlatformState() const { return GetNetworkPlatform()->status.platformState; }

  // The voice start answers the user's name and id.
  void ScriptVoiceStart(uint32_t busy = 1) {
    // The id and the name are the two reply fields that kind 1 copies into the sign-on record, so
    // both are filled here.
    SetScriptedReply<OnlineStartReply>(kOnlineStartTaskKind, busy, [](OnlineStartReply* r) {
      r->id.value = kVoiceTestUserId;
      OnlineStringAssign(&r->name, "Godwit");
      return 1u;
    });
  }
  void ScriptVoiceReset() { SetScriptedBareReply(kOnlineStopTaskKind, kOnlineStopTaskKind, 1); }

  // Members are built in this order and destroyed in reverse, so the heap is there before the
  // library and outlives it, the scripted tasks and the kept messages.
  online_test::OnlineHeapFixture fixture_{8u << 20};
  online_test::LibraryInstance lib_;
  online_test::ScriptedTasks scriptedTasks_;
  NetworkCoreManager* core_ = nullptr;
  SessionServices service_;
  SignOnPayload record_;
  online_test::SentMessages sent_;
  std::vector<int32_t> steps_;
};

TEST_F(NetworkVoiceRequestTest, KindOneBringsTheNetworkUpAndTakesTheUser) {
  ScriptVoiceStart();
  // This is the source of the session time limit and must be set before the run: the request turns
  // 3.0 into milliseconds and hands it to the session manager, which is checked below.
  GetUserManager()->floatB = 3.0f;
  OnlineStartRequest request(&record_, 1);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  EXPECT_EQ(request.status, 0u);
  // Two steps at the front and five at the end are compared, so seven is the least that keeps the
  // two ranges apart. What is traced between them is left open.
  ASSERT_GE(steps_.size(), 7u);
  EXPECT_EQ(steps_[0], kOnlineStartNetwork);
  EXPECT_EQ(steps_[1], kOnlineStartNetworkWait);  // the start asked for, then waited on
  const std::vector<int32_t> tail(steps_.end() - 5, steps_.end());
  EXPECT_EQ(tail, (std::vector<int32_t>{kOnlineStartNetworkUp, kOnlineStartVoice, kOnlineStartVoiceWait,
                                        kOnlineStartTakeUser, kOnlineStartFinished}));
  EXPECT_EQ(PlatformState(), kPlatformRunning);
  EXPECT_EQ(GetNetSessionManager()->setupTimeLimitMs, SessionTimeLimitMs(3.0f));
  // The voice start carries the record's user and settings.
  ASSERT_NE(sent_.First(), nullptr);
  EXPECT_EQ(sent_.FirstKind(), kOnlineStartTaskKind);
  const auto* m = sent_.First<const OnlineStartMessage>();
  EXPECT_EQ(m->userByte, 1u);
  EXPECT_EQ(m->id.value, 0x4D530061u);
  EXPECT_EQ(m->words[0], 12u);
  EXPECT_EQ(m->words[1], 0u);
  EXPECT_EQ(m->words[2], 5u);
  EXPECT_EQ(m->words[3], 6u);
  // The id reaches the record only through the take-user step; after a failed voice start it is
  // still 0.
  EXPECT_EQ(record_.userId.value, kVoiceTestUserId);
  EXPECT_STREQ(OnlineStringText(&record_.name), "Godwit");
  Forget();
}

TEST_F(NetworkVoiceRequestTest, AFailedVoiceStartTakesTheNetworkDownAgain) {
  // The last argument, 4, comes back as request.value, while the result code decides
  // request.status.
  SetScriptedResult(kOnlineStartTaskKind, 0x00010001, 4);  // out of memory
  OnlineStartRequest request(&record_, 1);
  EXPECT_EQ(Run(&request), kRequestStateEnded);
  EXPECT_EQ(request.status, kRequestStatusNoStorage);
  EXPECT_EQ(request.value, 4u);
  // The failure is not reported at once: the request first stops the network, waits for that and
  // only then finishes. The status and value of the voice failure survive the shutdown.
  const std::vector<int32_t> tail(steps_.end() - 4, steps_.end());
  EXPECT_EQ(tail, (std::vector<int32_t>{kOnlineStartStop, kOnlineStartStopWait, kOnlineStartStopped,
                                        kOnlineStartFinished}));
  EXPECT_EQ(PlatformState(), kPlatformStopped);
  // The take-user step was never reached, so the record has no user.
  EXPECT_EQ(record_.userId.value, 0u);
  Forget();
}

TEST_F(NetworkVoiceRequestTest, RefusedAndFailedNetworkStarts) {
  // Refused: the network is already up.
  ScriptVoiceStart();
  {
    OnlineStartRequest first(&record_, 1);
    ASSERT_EQ(Run(&first), kRequestStateSucceeded);
    Forget();
    // The first request has finished, but the network it started stays up, and that is what makes
    // this start refused. The trace goes from the network step straight to finished, without the
    // wait step.
    OnlineStartRequest second(&record_, 1);
    EXPECT_EQ(Run(&second), kRequestStateEnded);
    EXPECT_EQ(second.status, kRequestGenericFailure);
    EXPECT_EQ(steps_, (std::vector<int32_t>{kOnlineStartNetwork, kOnlineStartFinished}));
    EXPECT_EQ(IsNetworkChangePending(core_), 0u);  // the refused start is withdrawn
    Forget();
  }
  // The network is stopped through the core, not with a kind 2 request, because the next case
  // needs a platform that is down and able to start.
  NetworkCoreStopNetwork(core_);
  for (int i = 0; i < 20 && IsNetworkChangePending(core_); ++i) NetworkCoreUpdate(core_);
  ASSERT_EQ(PlatformState(), kPlatformStopped);
  // Failed: the stack does not come up; the start ends with its error.
  zorn::xapi::InjectError("XOnlineStartup", 0x8015000A);
  OnlineStartRequest failed(&record_, 1);
  EXPECT_EQ(Run(&failed), kRequestStateEnded);
  EXPECT_EQ(failed.status, kRequestGenericFailure);
  // The injected error is passed on unchanged in value, while the status is only the generic
  // failure.
  EXPECT_EQ(failed.value, 0x8015000Au);
  EXPECT_EQ(steps_.back(), kOnlineStartFinished);
  EXPECT_EQ(PlatformState(), kPlatformStopped);
  Forget();
}

TEST_F(NetworkVoiceRequestTest, TheErrorWordAfterTheStartDecidesTheStatus) {
  struct Row {
    uint32_t word, status;
  };
  // A lost link ends as the generic failure, while the other word has a status of its own.
  const Row rows[] = {{kFailureLinkLost, kRequestGenericFailure},
                      {kKind1NetworkLostWord, kKind1NetworkLostStatus}};
  for (const Row& row : rows) {
    OnlineStartRequest request(&record_, 1);
    // The request is stepped here before Run gets it, so the service has to be set by hand.
    request.taskService = &service_;
    // Only the request is stepped, not the core, so it comes to rest in the wait step with its
    // network start still to be carried out.
    for (int i = 0; i < 4 && request.step != kOnlineStartNetworkWait; ++i)
      online_test::StepWithTasks(&request);
    ASSERT_EQ(request.step, kOnlineStartNetworkWait);  // the network start asked for
    // The word is planted while the request waits. Run then steps the core as well, the wait ends,
    // and the request finds the word and fails with the row's status.
    GetNetworkPlatform()->status.failureReason = row.word;
    EXPECT_EQ(Run(&request), kRequestStateEnded) << row.word;
    EXPECT_EQ(request.status, row.status) << row.word;
    EXPECT_EQ(request.step, kOnlineStartFinished);
    EXPECT_EQ(HasNetworkFailureReason(core_), 0u);  // cleared
    Forget();
    // The next row needs the network down, since a start is refused while it is up.
    NetworkCoreStopNetwork(core_);
    for (int i = 0; i < 20 && IsNetworkChangePending(core_); ++i) NetworkCoreUpdate(core_);
  }
}

TEST_F(NetworkVoiceRequestTest, KindTwoResetsTheVoiceThenStopsTheNetwork) {
  ScriptVoiceStart();
  ScriptVoiceReset();
  {
    OnlineStartRequest up(&record_, 1);
    ASSERT_EQ(Run(&up), kRequestStateSucceeded);
    Forget();
  }
  OnlineStartRequest request(&record_, 2);
  // The mode is one less than the kind: 1 for kind 2.
  EXPECT_EQ(request.mode, 1u);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  EXPECT_EQ(request.status, 0u);
  // The voice is reset first, and the network stop comes only after it. The tail below checks that
  // the request waits for the stop before it finishes.
  EXPECT_EQ(steps_.front(), kOnlineStartReset);
  const std::vector<int32_t> tail(steps_.end() - 3, steps_.end());
  EXPECT_EQ(tail, (std::vector<int32_t>{kOnlineStartStopWait, kOnlineStartStopped, kOnlineStartFinished}));
  ASSERT_NE(sent_.First(), nullptr);
  EXPECT_EQ(sent_.FirstKind(), kOnlineStopTaskKind);
  EXPECT_EQ(sent_.First()->typeCode, kOnlineStopTaskKind);
  EXPECT_EQ(PlatformState(), kPlatformStopped);
  Forget();
  // Without a network up there is nothing to stop.
  OnlineStartRequest again(&record_, 2);
  EXPECT_EQ(Run(&again), kRequestStateSucceeded);
  // The voice reset is still asked for and waited on. The stop step then goes directly to stopped,
  // with no stop wait, because no change is pending.
  EXPECT_EQ(steps_, (std::vector<int32_t>{kOnlineStartReset, kOnlineStartResetWait, kOnlineStartResetDone,
                                          kOnlineStartStop, kOnlineStartStopped, kOnlineStartFinished}));
  Forget();
}

TEST_F(NetworkVoiceRequestTest, AFailedResetEndsKindTwoAndLeavesTheNetwork) {
  ScriptVoiceStart();
  {
    OnlineStartRequest up(&record_, 1);
    ASSERT_EQ(Run(&up), kRequestStateSucceeded);
    Forget();
  }
  // Here 2 is the value expected back in request.value.
  SetScriptedResult(kOnlineStopTaskKind, 0x00010001, 2);
  OnlineStartRequest request(&record_, 2);
  EXPECT_EQ(Run(&request), kRequestStateEnded);
  EXPECT_EQ(request.status, kRequestStatusNoStorage);
  EXPECT_EQ(request.value, 2u);
  // Unlike a failed voice start in kind 1, a failed reset does not lead to the stop steps: the
  // request finishes from the reset wait and the platform keeps running. The fixture's destructor
  // takes the network down.
  EXPECT_EQ(steps_, (std::vector<int32_t>{kOnlineStartReset, kOnlineStartResetWait, kOnlineStartFinished}));
  EXPECT_EQ(PlatformState(), kPlatformRunning);
  Forget();
}

TEST_F(NetworkVoiceRequestTest, UnusableArgumentsStartNothing) {
  SignOnPayload tooMany;
  // One above the limit is refused; the limit itself is accepted at the end of the test.
  tooMany.configuration.userLimit = kKind1MaxUsers + 1;
  SignOnPayload most;
  most.configuration.userLimit = kKind1MaxUsers;
  most.configuration.threadSwitch = 0;
  // A payload of another type, which the request has to recognise and refuse although the pointer
  // is not null.
  IdWordsPayload wrongType;
  const online_test::RefusedStart rows[] = {
      {"no record", 1, nullptr, true, kRequestStatusUnusable},
      {"wrong type", 2, &wrongType, true, kRequestStatusUnusable},
      {"no service", 1, &record_, false, kRequestStatusUnusable},
      {"too many users", 1, &tooMany, true, kRequestStatusUnusable},
  };
  for (const online_test::RefusedStart& row : rows) {
    OnlineStartRequest request(row.argument, row.kind);
    // Run is not used for these rows because it would set the service and so undo the "no service"
    // row.
    if (row.service) request.taskService = &service_;
    uint32_t state = 0;
    for (int i = 0; i < 4; ++i) state = online_test::StepWithTasks(&request);
    EXPECT_EQ(state, kRequestStateEnded) << row.name;
    EXPECT_EQ(request.status, row.status) << row.name;
    // The state is still 0, which shows that the refusal comes before the platform is touched.
    EXPECT_EQ(PlatformState(), 0u) << row.name;
  }
  // Exactly the most users starts.
  ScriptVoiceStart();
  OnlineStartRequest request(&most, 1);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  Forget();
}

TEST_F(NetworkVoiceRequestTest, TheFactoryBuildsKindsOneAndTwo) {
  for (uint32_t kind : {1u, 2u}) {
    OnlineOperation op;
    OnlineRequest* request = CreateOnlineRequest(&op, kind, &record_);
    ASSERT_NE(request, nullptr);
    // The factory returns the base type, so the cast checks which class it built.
    auto* built = dynamic_cast<OnlineStartRequest*>(request);
    ASSERT_NE(built, nullptr) << kind;
    EXPECT_EQ(built->kindWord, kind == 2 ? 1 : 0);
    // The factory fills in the service from the user manager; in the other tests Run or the test
    // does that.
    EXPECT_EQ(built->taskService, GetUserManager()->sessionServices);
  }
}

// The filter needs only the request's kind, so the requests have no record and no library is
// started.
TEST(NetworkVoiceFilterTest, FilterTablesByKind) {
  OnlineStartRequest kind1(nullptr, 1);
  OnlineStartRequest kind2(nullptr, 2);
  struct Row {
    uint32_t in, kind1, kind2;
  };
  const uint32_t g = kRequestGenericFailure;
  // A status on a kind's list passes unchanged and the others become the generic failure. Kind 1
  // lets through three that kind 2 does not: 0x10000004, 0x10000006 and 0x40000009. Zero is on
  // neither list, so it becomes the generic failure too.
  const Row rows[] = {
      {0x10000001, 0x10000001, 0x10000001},
      {0x10000002, g, g},
      {0x10000003, 0x10000003, 0x10000003},
      {0x10000004, 0x10000004, g},
      {0x10000005, 0x10000005, 0x10000005},
      {0x10000006, 0x10000006, g},
      {0x10000007, g, g},
      {0x10000008, g, g},
      {0x1000000A, 0x1000000A, 0x1000000A},
      {0x40000001, 0x40000001, 0x40000001},
      {0x40000009, 0x40000009, g},
      {0x20000002, g, g},
      {0, g, g},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FilterOnlineStartStatus(&kind1, row.in), row.kind1) << std::hex << row.in;
    EXPECT_EQ(FilterOnlineStartStatus(&kind2, row.in), row.kind2) << std::hex << row.in;
  }
}

}  // namespace
