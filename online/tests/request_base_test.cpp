// The request base: the life steps, the start delay, cancellation reasons,
// completion, the task result table, and a task-based request on the
// scripted task service (reply, mapped failure, destroyed while running).
#include "online/requests/request_base.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "online/managers/event_dispatcher.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/online_operation.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/scripted_tasks.h"

namespace {

// A request whose answers are plain fields set by the test and whose hooks count their calls.
// startAnswer 0 ends the request at its start, updatesNeeded sets how many updates pass before it
// is over, and hookAnswer 0 refuses a cancel. Setting startStatus makes the start complete the
// request with that status and the value 77.
class StepRequest : public RequestBase {
 public:
  StepRequest() : RequestBase(nullptr) {}
  uint32_t RequestStart() override {
    ++starts;
    if (startStatus != 0) CompleteRequest(this, startStatus, 77);
    return startAnswer;
  }
  uint32_t RequestUpdate() override { return ++updates >= updatesNeeded ? 1 : 0; }
  void RequestFinish() override { ++finishes; }
  // Lets one code through as success and one unchanged, and turns everything else into the generic
  // failure. A status of 0 would become a failure here too, so the tests that expect 0 after a
  // plain run rely on the filter not being applied when nothing failed.
  uint32_t FilterFinalStatus(uint32_t s) override {
    return s == 0x20000005 ? 0 : s == 0x40000001 ? s : kRequestGenericFailure;
  }
  uint32_t RequestCancelHook(uint32_t) override {
    ++hooks;
    return hookAnswer;
  }
  uint32_t startAnswer = 1, startStatus = 0, updatesNeeded = 1, hookAnswer = 1;
  uint32_t starts = 0, updates = 0, finishes = 0, hooks = 0;
};

// Collects the state after each step, up to and including the first one at or past
// kRequestStateSucceeded. The limit stops a request that stays busy, so a hang shows up as a wrong
// list instead of an endless loop.
std::vector<uint32_t> StepUntilEnd(RequestBase* r, int limit = 10) {
  std::vector<uint32_t> states;
  for (int i = 0; i < limit; ++i) {
    online_test::UpdateTasks();  // the library's update runs before the request's step
    states.push_back(r->RequestStep());
    if (states.back() >= kRequestStateSucceeded) break;
  }
  return states;
}

class RequestBaseTest : public ::testing::Test {
 protected:
  // The scripted outcomes are set through free functions and are not members, so they are cleared
  // on both sides of each test. Otherwise a script for kind 40 could answer tasks of a later test.
  RequestBaseTest() { ClearScriptedTaskOutcomes(); }
  ~RequestBaseTest() override { ClearScriptedTaskOutcomes(); }
  online_test::OnlineHeapFixture fixture;
  online_test::ScriptedTasks scriptedTasks;
};

TEST_F(RequestBaseTest, LifeSteps) {
  StepRequest r;
  EXPECT_EQ(r.RequestStep(), kRequestStateReady);
  EXPECT_EQ(r.starts, 0u);  // the start runs on the second step
  r.updatesNeeded = 2;
  // With updatesNeeded at 2, the second step starts the request (2), the third makes the first
  // update and stays (2), the fourth makes the second update (3) and the fifth finishes it (4).
  EXPECT_EQ(StepUntilEnd(&r), (std::vector<uint32_t>{2, 2, 3, 4}));
  EXPECT_EQ(r.starts, 1u);
  EXPECT_EQ(r.finishes, 1u);
  // A step after the end keeps the state and does not run the finish again.
  EXPECT_EQ(r.RequestStep(), kRequestStateSucceeded);
  EXPECT_EQ(r.finishes, 1u);
  EXPECT_EQ(r.timeLimit, kDefaultRequestTimeLimit);
}

// A start that answers 0 skips the working state: the steps give Ready (1), then 3, then the final
// state, with no update in between. Without a status this still counts as a success. With one, the
// request ends in kRequestStateEnded even where the filter turns the status into 0, and then the
// value 77 is dropped as well.
TEST_F(RequestBaseTest, StartRefusalsAndFilters) {
  struct Row {
    uint32_t startStatus, finalState, finalStatus, finalValue;
  };
  const Row rows[] = {
      {0, kRequestStateSucceeded, 0, 0},
      {0x20000005, kRequestStateEnded, 0, 0},  // the filter makes it a success
      {0x40000001, kRequestStateEnded, 0x40000001, 77},
      {0x10000002, kRequestStateEnded, kRequestGenericFailure, 77},
  };
  for (const Row& row : rows) {
    StepRequest r;
    r.startAnswer = 0;
    r.startStatus = row.startStatus;
    EXPECT_EQ(StepUntilEnd(&r), (std::vector<uint32_t>{1, 3, row.finalState})) << std::hex << row.startStatus;
    EXPECT_EQ(r.status, row.finalStatus) << std::hex << row.startStatus;
    EXPECT_EQ(r.value, row.finalValue) << std::hex << row.startStatus;
    EXPECT_EQ(r.updates, 0u);
  }
  // A state out of range completes with the unusable code on every step.
  StepRequest r;
  r.lifecyclePhase = 9;
  // A nonzero value is planted so that the forced completion can be seen to overwrite it with 0.
  r.value = 5;
  EXPECT_EQ(r.RequestStep(), 9u);
  EXPECT_EQ(r.status, kRequestStatusUnusable);
  EXPECT_EQ(r.value, 0u);
  // The request is already complete here, so this second completion must not bring in its value of
  // 99.
  CompleteRequest(&r, 0, 99);
  EXPECT_EQ(r.value, 0u);
}

TEST_F(RequestBaseTest, StartDelayHoldsTheSteps) {
  StepRequest r;
  r.pause = 0.5f;
  // The pause is written straight into the field, so the test also has to start the timer it is
  // measured with.
  TimerStart(&r.pauseTimer);
  EXPECT_EQ(r.RequestStep(), kRequestStateBuilt);
  // The pause is in seconds and the clock moves in milliseconds: at 500 the elapsed time equals
  // 0.5 and the request still waits, at 501 it moves on.
  fixture.Advance(500);
  EXPECT_EQ(r.RequestStep(), kRequestStateBuilt);  // strictly greater is needed
  fixture.Advance(1);
  EXPECT_EQ(r.RequestStep(), kRequestStateReady);
  // The step that gets past the delay also disarms it, so later steps are not held again.
  EXPECT_EQ(r.pause, kRequestDisarmedDelay);
}

// Timed out and service down have reasons of their own, 2 and 3; the other codes tried, 0
// included, give reason 1. Once a cancel is accepted, a further one answers 0 without asking the
// hook, which is why hooks stays at 1.
TEST_F(RequestBaseTest, CancelReasons) {
  struct Row {
    uint32_t code, reason;
  };
  for (const Row& row :
       {Row{kRequestStatusTimedOut, 2}, Row{kRequestStatusServiceDown, 3}, Row{0, 1}, Row{0x10000009, 1}}) {
    StepRequest r;
    EXPECT_EQ(r.Cancel(row.code), 1u);
    EXPECT_EQ(r.cancelReason, row.reason) << std::hex << row.code;
    EXPECT_EQ(r.cancelRequested, 1u);
    EXPECT_EQ(r.RequestFire(row.code), 0u);  // once only
    EXPECT_EQ(r.hooks, 1u);
  }
  // A hook that answers 0 leaves the request uncancelled, so nothing blocks the next attempt and
  // the hook is asked a second time.
  StepRequest refusing;
  refusing.hookAnswer = 0;
  EXPECT_EQ(refusing.RequestFire(1), 0u);
  EXPECT_EQ(refusing.RequestFire(1), 0u);
  EXPECT_EQ(refusing.hooks, 2u);  // asked again while not cancelled
  EXPECT_EQ(refusing.cancelRequested, 0u);
}

TEST_F(RequestBaseTest, ReplyCodeTable) {
  struct Row {
    uint32_t code, status;
  };
  const Row rows[] = {
      {0, 0},
      {0x00010001, 0x10000001},
      {0x00010002, 0x1000000B},
      {0x00010003, kRequestGenericFailure},
      {0x00010004, 0x10000002},
      {0x00010005, 0x40000002},
      {0x00010006, 0x1000000A},
      {0x00010007, 0x20000009},
      {0x00010008, kRequestGenericFailure},
      {0x00010009, 0x10000007},
      {0x00020001, 0x40000001},
      {0x00020002, 0x40000007},
      {0x00020003, 0x40000007},
      {0x00020004, 0x10000004},
      {0x00020005, 0x20000007},
      {0x00020006, 0x20000009},
      {0x00040001, 0x10000005},
      {0x00040002, 0x40000006},
      {0x00080001, 0x10000003},
      {0x00080002, 0x20000008},
      {0x00080003, 0x40000003},
      {0x00080004, 0x2000000A},
      {0x00080005, 0x20000002},
      {0x00100001, 0x10000006},
      {0x00100002, kRequestGenericFailure},
      {0x00100003, 0x10000009},
      {0x00100004, 0x40000009},
      {0x00100005, 0x20000003},
      {0x00100006, 0x20000004},
      {0x00100007, 0x40000008},
      {0x00100008, 0x40000004},
      {0x00100009, 0x40000005},
      {0x0010000A, 0x40000006},
      {0x00010000, kRequestGenericFailure},
      {0xFFFFFFFF, kRequestGenericFailure},
  };
  // The mapping needs no started request. The last two rows are codes without an entry of their
  // own and show the fallback to the generic failure.
  StepRequest r;
  for (const Row& row : rows) EXPECT_EQ(r.MapStatus(row.code), row.status) << std::hex << row.code;
}

// A task request of kind 40 that takes an EmptyTaskReply of type 40.
class OneTaskRequest : public TaskRequest {
 public:
  explicit OneTaskRequest(SessionServices* service) : TaskRequest(nullptr) { taskService = service; }
  uint32_t RequestStart() override {
    const PlainTaskMessage message(40);
    return TaskRequestStart(this, 40, &message);
  }
  // Polls into a fresh reply each time. The reply only counts when the poll says the task is over
  // with status 0; by then the script must have set gotReply, so replied shows that the script ran
  // before the poll returned.
  uint32_t RequestUpdate() override {
    EmptyTaskReply reply(40);
    const uint32_t over = TaskRequestPoll(this, &reply);
    if (over && status == 0) replied = reply.typeCode == 40 && gotReply;
    return over;
  }
  bool gotReply = false;
  bool replied = false;
};

TEST_F(RequestBaseTest, TaskRequestsOnTheScriptedService) {
  SessionServices service;
  // A reply after two busy polls.
  TaskScript script;
  script.busyPolls = 2;
  bool* flag = nullptr;
  // The script is handed over before the request exists, so it captures the pointer by reference
  // and the test aims it at gotReply later. It must point at a living request whenever a reply is
  // taken.
  script.reply = [&flag](TaskMessage* reply) -> uint32_t {
    // Answering 0 refuses a reply object of another type.
    if (reply->typeCode != 40) return 0;
    *flag = true;
    return 1;
  };
  SetScriptedTaskOutcome(40, script);
  {
    OneTaskRequest r(&service);
    flag = &r.gotReply;
    // Ready (1), the start (2), two busy polls (2, 2), the poll that takes the reply (3) and the
    // finish (4).
    EXPECT_EQ(StepUntilEnd(&r), (std::vector<uint32_t>{1, 2, 2, 2, 3, 4}));
    EXPECT_TRUE(r.replied);
    EXPECT_EQ(r.status, 0u);
    EXPECT_EQ(service.ListedTaskCount(), 0u);  // taking the reply deleted the task
  }
  EXPECT_EQ(service.ListedTaskCount(), 0u);
  // No reply: the result code is mapped, the value kept.
  SetScriptedResult(40, 0x00080005, 12);
  {
    OneTaskRequest r(&service);
    StepUntilEnd(&r);
    EXPECT_EQ(r.lifecyclePhase, kRequestStateEnded);
    EXPECT_EQ(r.status, kRequestStatusServiceDown);
    EXPECT_EQ(r.value, 12u);
  }
  // Destroyed while its task runs: the task is told to stop and released,
  // so a full table never builds up.
  TaskScript slow;
  // Far more polls than a request gets in this test, so the task is certain to be running when its
  // request is destroyed or another one is refused.
  slow.busyPolls = 1000;
  SetScriptedTaskOutcome(40, slow);
  // Five rounds more than the table holds: if each destroyed request left its task behind, the
  // table would fill up and a late start would miss the working state.
  for (uint32_t i = 0; i < kTaskTableCapacity + 5; ++i) {
    OneTaskRequest r(&service);
    online_test::UpdateTasks();  // collects the task given up before
    r.RequestStep();
    r.RequestStep();
    ASSERT_EQ(r.lifecyclePhase, kRequestStateWorking) << i;
    ASSERT_EQ(service.ListedTaskCount(), 1u);
  }
  EXPECT_EQ(service.ListedTaskCount(), 1u);  // given up: cancelled, gone at the next update
  online_test::UpdateTasks();
  EXPECT_EQ(service.ListedTaskCount(), 0u);
  // A start the full table refuses: the table's code reaches the request
  // through the ticket, mapped like any task result.
  {
    // The requests are kept alive together because destroying one gives up its task and would free
    // a place in the table.
    std::vector<std::unique_ptr<OneTaskRequest>> running;
    for (uint32_t i = 0; i < kTaskTableCapacity; ++i) {
      running.push_back(std::make_unique<OneTaskRequest>(&service));
      running.back()->RequestStep();
      running.back()->RequestStep();
    }
    ASSERT_EQ(service.ListedTaskCount(), kTaskTableCapacity);
    OneTaskRequest refused(&service);
    StepUntilEnd(&refused);
    EXPECT_EQ(refused.lifecyclePhase, kRequestStateEnded);
    EXPECT_EQ(refused.status, refused.MapStatus(kTaskResultTooMany));
    // The refused start took no place, and the running tasks kept theirs.
    EXPECT_EQ(service.ListedTaskCount(), kTaskTableCapacity);
  }
  online_test::UpdateTasks();
  EXPECT_EQ(service.ListedTaskCount(), 0u);
  // Cancelled before its start, or without a service.
  OneTaskRequest cancelled(&service);
  // The slow script is still set, so a start that went ahead despite the cancel would stay busy
  // through all ten steps.
  cancelled.RequestFire(0);
  StepUntilEnd(&cancelled);
  EXPECT_EQ(cancelled.status, kRequestStatusCancelled);
  OneTaskRequest orphan(nullptr);
  StepUntilEnd(&orphan);
  EXPECT_EQ(orphan.status, kRequestStatusUnusable);
}

// Each call of StateAnswer makes one step and reports 2 until the request is over. A plain run
// passes Ready, Working and 3, hence three times 2 before 4; a refused start skips Working, hence
// two before 5. Asking again repeats the final answer.
TEST_F(RequestBaseTest, OperationsDriveItThroughTheStateAnswer) {
  struct Row {
    uint32_t startStatus;
    std::vector<uint32_t> answers;
  };
  for (const Row& r : {Row{0, {2, 2, 2, 4, 4}}, Row{0x40000001, {2, 2, 5, 5}}}) {
    StepRequest request;
    request.startAnswer = r.startStatus == 0 ? 1 : 0;
    request.startStatus = r.startStatus;
    std::vector<uint32_t> answers;
    for (size_t i = 0; i < r.answers.size(); ++i) answers.push_back(request.StateAnswer());
    EXPECT_EQ(answers, r.answers) << std::hex << r.startStatus;
    EXPECT_EQ(request.CompletionQuery(), 1u);
    EXPECT_EQ(request.stateWord, r.answers.back());
    EXPECT_EQ(request.status, r.startStatus);
  }
}

// Two participants are covered by the default limit and each further one adds a step: 4 give the
// default plus two steps, while 100 run into the maximum.
TEST_F(RequestBaseTest, TimeLimitScalesWithParticipants) {
  struct Row {
    uint32_t participants;
    float limit;
  };
  const Row rows[] = {
      {0, kDefaultRequestTimeLimit},
      {2, kDefaultRequestTimeLimit},
      {3, kDefaultRequestTimeLimit + kRequestTimeLimitStep},
      {4, kDefaultRequestTimeLimit + 2 * kRequestTimeLimitStep},
      {100, kMaxRequestTimeLimit},
  };
  for (const Row& r : rows) {
    StepRequest request;
    ScaleRequestTimeLimit(&request, r.participants);
    EXPECT_FLOAT_EQ(request.timeLimit, r.limit) << r.participants;
  }
  // The manager is not passed to ScaleRequestTimeLimit, which finds it on its own. With its float
  // still unset the usual scaling applies.
  UserManager* users = CreateUserManager();
  ASSERT_NE(users, nullptr);
  StepRequest unset;
  ScaleRequestTimeLimit(&unset, 3);
  EXPECT_FLOAT_EQ(unset.timeLimit, kDefaultRequestTimeLimit + kRequestTimeLimitStep);
  SetUserFloatA(users, 12.5f);
  StepRequest overridden;
  // A set value replaces the scaled limit outright: ten participants still get 12.5.
  ScaleRequestTimeLimit(&overridden, 10);
  EXPECT_FLOAT_EQ(overridden.timeLimit, 12.5f);
  DestroyUserManager();
}

// A request joins both lists of the dispatcher when built and leaves them when destroyed, so the
// dispatcher is created before it and destroyed after it. The counts are compared with those at
// the start and need not begin at zero.
TEST_F(RequestBaseTest, RequestsListenWhileTheyLive) {
  OnlineEventDispatcher* dispatcher = CreateOnlineEventDispatcher();
  ASSERT_NE(dispatcher, nullptr);
  const uint32_t a = dispatcher->listA.count;
  const uint32_t b = dispatcher->listB.count;
  {
    StepRequest r;
    EXPECT_EQ(dispatcher->listA.count, a + 1);
    EXPECT_EQ(dispatcher->listB.count, b + 1);
  }
  EXPECT_EQ(dispatcher->listA.count, a);
  EXPECT_EQ(dispatcher->listB.count, b);
  DestroyOnlineEventDispatcher();
}

}  // namespace
