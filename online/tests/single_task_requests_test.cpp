// The single-task requests of kinds 17, 16 and 14 on the scripted task
// service: what reaches the task, the dropped block reply, refused
// arguments, a task that ends without a reply, kind 14's states, and the
// final-status filters of kinds 17 and 14.
#include "online/requests/single_task_requests.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/requests/plain_task_records.h"
#include "online/service/operation_params.h"
#include "online/session_payloads.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/request_steps.h"
#include "online/tests/scripted_tasks.h"

namespace {

// Runs one request at a time against scripted task outcomes and keeps a clone of the message its
// task was given. That clone belongs to the test: whoever lets NoteSent capture one must end with
// Forget, because the raw pointer is not released when the fixture's members go.
class SingleTaskRequestsTest : public ::testing::Test {
 protected:
  // Scripted outcomes are set through free functions, not held by this object, so they are cleared
  // on both sides of a test to keep one test's script from answering another's task.
  SingleTaskRequestsTest() { ClearScriptedTaskOutcomes(); }
  ~SingleTaskRequestsTest() override { ClearScriptedTaskOutcomes(); }

  // Steps until the request has finished; the kind and a clone of the
  // message the task holds are kept while it is listed.
  std::vector<uint32_t> Run(TaskRequest* request) {
    std::vector<uint32_t> states;
    // Twelve steps bound the loop, so a request that never finishes gives a failed expectation and
    // not a hang.
    for (int i = 0; i < 12; ++i) {
      states.push_back(online_test::StepWithTasks(request));
      // Noted before the loop can break, so a task still listed on the finishing step is captured
      // too.
      NoteSent(request);
      if (states.back() >= kRequestStateSucceeded) break;
    }
    return states;
  }
  // The kind and a clone of the message the request's task holds, the first
  // time it is listed.
  void NoteSent(TaskRequest* request) {
    // The null check keeps the first sighting. A second request run without Forget in between
    // would leave the earlier request's message in place.
    if (online_test::ScriptedTask* task = online_test::ScriptedTaskOf(request->task);
        task != nullptr && sent == nullptr) {
      // A clone stays readable after the request has finished with its task, which is when the
      // tests inspect it.
      sent = task->GetParams()->Clone();
      sentKind = task->kind;
    }
  }
  // Resetting the pointer makes a repeated call harmless and lets NoteSent capture again.
  void Forget() {
    if (sent != nullptr) TaskMessageDelete(sent, 1);
    sent = nullptr;
    sentKind = 0;
  }

  // Declared first, so the heap is set up before the members below and torn down after them.
  online_test::OnlineHeapFixture fixture;
  online_test::ScriptedTasks scriptedTasks;
  SessionServices service;
  TaskMessage* sent = nullptr;
  uint32_t sentKind = 0;
};

TEST_F(SingleTaskRequestsTest, KindSeventeenSendsTheFlagByteAndDropsTheBlock) {
  SetScriptedReply<FlagByteReply>(kFlagByteTaskKind, 1, [](FlagByteReply* r) {
    r->block[0] = 0xAB;
    return 1u;
  });
  SessionElementsPayload record;
  record.userIndex = 3;
  {
    // The inner scope destroys the request before the listed tasks are counted, so the zero covers
    // its destruction as well.
    FlagByteRequest request(&record);
    request.taskService = &service;
    EXPECT_EQ(Run(&request), (std::vector<uint32_t>{1, 2, 2, 3, 4}));
    EXPECT_EQ(request.status, 0u);
    EXPECT_EQ(request.kind, 17u);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sentKind, kFlagByteTaskKind);
    EXPECT_EQ(static_cast<FlagByteMessage*>(sent)->flag, 3u);  // never the default 255
    Forget();
  }
  EXPECT_EQ(service.ListedTaskCount(), 0u);
}

TEST_F(SingleTaskRequestsTest, KindSixteenSendsTheWordsTextsAndValues) {
  SessionElementsPayload record;
  // Three different small numbers, so a mix-up shows: userIndex 2 must arrive as flag, word 41 as
  // wordA and body.word 42 as wordB.
  record.userIndex = 2;
  record.word = 41;
  record.body.word = 42;
  OnlineStringAssign(&record.body.textA, "Come and fight");
  OnlineStringAssign(&record.body.textB, "Ring 4");
  for (uint64_t v : {0x0009000000000001ull, 0x0009000000000002ull}) {
    Id64 id(v);
    ASSERT_EQ(RefVectorPushBack(&record.body.elements, &id), 1u);
  }
  GameInviteRequest request(&record);
  request.taskService = &service;
  EXPECT_EQ(Run(&request).back(), kRequestStateSucceeded);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sentKind, kGameInviteTaskKind);
  const auto* m = static_cast<const GameInviteMessage*>(sent);
  EXPECT_EQ(m->flag, 2u);
  EXPECT_EQ(m->wordA, 41u);
  EXPECT_EQ(m->wordB, 42u);
  EXPECT_STREQ(OnlineStringText(&m->firstText), "Come and fight");
  EXPECT_STREQ(OnlineStringText(&m->secondText), "Ring 4");
  ASSERT_EQ(m->ids.count, 2u);
  EXPECT_EQ(m->ids.data[1].value, 0x0009000000000002ull);
  Forget();
}

TEST_F(SingleTaskRequestsTest, RefusedArgumentsAndFailingTasks) {
  IdListPayload wrongType;
  SessionElementsPayload record;
  struct Row {
    void* argument;
    bool service;
  };
  // Three separate reasons to refuse: no argument, a payload of another type, and a good record
  // without a task service. The argument is an untyped pointer, so the compiler cannot catch the
  // second; the request has to detect it while running.
  const Row refused[] = {{nullptr, true}, {&wrongType, true}, {&record, false}};
  for (const Row& row : refused) {
    FlagByteRequest a(row.argument);
    GameInviteRequest b(row.argument);
    a.taskService = b.taskService = row.service ? &service : nullptr;
    Run(&a);
    Run(&b);
    EXPECT_EQ(a.status, kRequestStatusUnusable);
    EXPECT_EQ(b.status, kRequestStatusUnusable);
    // Refusal has to come before a task is listed, not merely end in the right status.
    EXPECT_EQ(service.ListedTaskCount(), 0u);
    Forget();
  }
  // No reply: the mapped result, then kind 17 keeps a service-down status
  // that kind 16's base filter keeps too.
  SetScriptedResult(kFlagByteTaskKind, 0x00080005, 9);
  SetScriptedResult(kGameInviteTaskKind, 0x00080005, 9);
  FlagByteRequest a(&record);
  GameInviteRequest b(&record);
  a.taskService = b.taskService = &service;
  Run(&a);
  // Frees the first clone before the second request runs, since NoteSent would otherwise skip the
  // new message and Forget would have nothing of it to release.
  Forget();
  Run(&b);
  Forget();
  EXPECT_EQ(a.status, kRequestStatusServiceDown);
  EXPECT_EQ(a.value, 9u);
  EXPECT_EQ(b.status, kRequestStatusServiceDown);
}

TEST(SingleTaskFilterTest, KindSeventeenFilter) {
  struct Row {
    uint32_t in, out;
  };
  // Inputs sit on both sides of each cut: 0x1000000A is kept while 0x1000000B becomes the generic
  // failure, and 0x40000005 is dropped between two kept neighbours. Zero also becomes the generic
  // failure, so the status 0 of a successful request cannot have come through this filter.
  const Row rows[] = {
      {0x10000001, 0x10000001},
      {0x1000000A, 0x1000000A},
      {0x1000000B, kRequestGenericFailure},
      {0x20000001, kRequestGenericFailure},
      {0x20000002, 0x20000002},
      {0x2000000B, kRequestGenericFailure},
      {0x2000000C, 0x2000000C},
      {0x40000004, 0x40000004},
      {0x40000005, kRequestGenericFailure},
      {0x40000006, 0x40000006},
      {0x40000009, 0x40000009},
      {0x4000000A, kRequestGenericFailure},
      {0, kRequestGenericFailure},
      {0xFFFFFFFF, kRequestGenericFailure},
  };
  for (const Row& row : rows) EXPECT_EQ(FlagByteMapStatus(row.in), row.out) << std::hex << row.in;
}

}  // namespace

namespace {

// Follows the request's own step field, where the base fixture records the state returned by each
// update. Its Run hides the base version for these tests.
class VoiceLocalFlagRequestTest : public SingleTaskRequestsTest {
 protected:
  // Runs before the base members are destroyed, so the clone is released while the heap fixture
  // still exists. The tests below can therefore leave without calling Forget.
  ~VoiceLocalFlagRequestTest() override { Forget(); }
  // Steps until the request has finished; its own steps are traced (each
  // change once).
  std::vector<int32_t> Run(VoiceLocalFlagRequest* request) {
    std::vector<int32_t> steps;
    // The phase is tested before stepping, so a request that has already finished is not updated
    // again.
    for (int i = 0; i < 10 && request->lifecyclePhase < kRequestStateSucceeded; ++i) {
      online_test::StepWithTasks(request);
      // Repeated values collapse: however many updates step 2 takes, the trace reads 1, 2, 3.
      online_test::TraceStep(&steps, request->step);
      NoteSent(request);
    }
    return steps;
  }
};

TEST_F(VoiceLocalFlagRequestTest, TheSendWordReachesTheVoiceTaskAndTheReplyEndsIt) {
  SetScriptedBareReply(kVoiceLocalFlagSetTaskKind, kVoiceLocalFlagReplyType, 1);
  VoiceLocalFlagParams record;
  record.sendWord = 1;
  VoiceLocalFlagRequest request(&record);
  request.taskService = &service;
  EXPECT_EQ(Run(&request), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(request.lifecyclePhase, kRequestStateSucceeded);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sentKind, kVoiceLocalFlagSetTaskKind);
  EXPECT_EQ(static_cast<const VoiceLocalFlagSetMessage*>(sent)->word, 1u);
}

TEST_F(VoiceLocalFlagRequestTest, AFailedTaskAndAMissingRecord) {
  SetScriptedResult(kVoiceLocalFlagSetTaskKind, 0x00100007, 3);  // 0x40000008, which kind 14 keeps
  VoiceLocalFlagParams record;
  VoiceLocalFlagRequest request(&record);
  request.taskService = &service;
  Run(&request);
  EXPECT_EQ(request.status, 0x40000008u);
  EXPECT_EQ(request.value, 3u);
  VoiceLocalFlagRequest missing(nullptr);
  missing.taskService = &service;
  // Without a record the trace jumps from 1 to 3; step 2, which the successful run passes through,
  // is missing.
  EXPECT_EQ(Run(&missing), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(missing.status, kRequestStatusUnusable);
  // State 3 answers 1 on every update; state 0 answers 0 and starts nothing.
  VoiceLocalFlagRequest idle(&record);
  idle.taskService = &service;
  // Calls the update directly, without StepWithTasks, so the answer comes from the step value
  // alone and no task is driven.
  EXPECT_EQ(idle.RequestUpdate(), 0u);
  idle.step = 3;
  EXPECT_EQ(idle.RequestUpdate(), 1u);
  EXPECT_EQ(idle.RequestUpdate(), 1u);
}

TEST(VoiceLocalFlagFilterTest, FilterTable) {
  struct Row {
    uint32_t in, out;
  };
  const uint32_t g = kRequestGenericFailure;
  // Not interchangeable with kind 17's table: 0x2000000B is kept here but generic there, while
  // 0x40000004 and 0x40000009 are generic here but kept there.
  const Row rows[] = {{0x10000001, 0x10000001}, {0x1000000B, g}, {0x20000001, g}, {0x2000000B, 0x2000000B},
                      {0x2000000C, 0x2000000C}, {0x40000003, g}, {0x40000004, g}, {0x40000007, 0x40000007},
                      {0x40000008, 0x40000008}, {0x40000009, g}, {0, g}};
  for (const Row& row : rows) EXPECT_EQ(FilterVoiceLocalFlagStatus(row.in), row.out) << std::hex << row.in;
}

}  // namespace
