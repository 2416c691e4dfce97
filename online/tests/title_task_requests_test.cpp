// The title's task requests of kinds 49, 50 and 51 on the scripted task
// service: kind 49's texts and the words appended to the caller's output,
// kind 50's result word (0 first, 1 on success) and its cancellation rules,
// kind 51's value, text and entries, an output that cannot grow, refused
// records, the factory and the game's kind-50 operation through the frame
// loop.
#include "online/requests/title_task_requests.h"

#include <gtest/gtest.h>

#include "online/managers/user_manager.h"
#include "online/online_operation.h"
#include "online/request_bodies.h"
#include "online/request_factory.h"
#include "online/request_payloads.h"
#include "online/requests/title_task_records.h"
#include "online/service/operation_registry.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "online/tests/session_request_suite.h"
#include "online/transport_bridge.h"

namespace {

// The two output arrays are members, so they outlive the requests, which are locals of each test
// and reach them through a pointer in their payload record.
class TitleTaskRequestsTest : public online_test::TaskRequestSuite {
 protected:
  TitleTaskRequestsTest() : TaskRequestSuite("Knot", 0x0009000000000CCCull, 11) {}
  ~TitleTaskRequestsTest() override {
    // This comes before the frees because a request's record may still point at words_ or entries_
    // as its output.
    EndPending();
    PtrVectorFree(&words_);
    // The entries are ended first, while the block that holds them still exists. The plain words
    // in words_ need only their block freed.
    DestroyBlockEntries(&entries_);
    PtrVectorFree(&entries_);
  }

  WordArray words_{1, nullptr, 0, 0, 16};
  EnumEntryArray entries_{1, nullptr, 0, 0, 16};
};

TEST_F(TitleTaskRequestsTest, KindFortyNineSendsTheTextsAndAppendsTheWords) {
  SetScriptedReply<TextVerifyResult>(kTextVerifyTaskKind, 1, [](TextVerifyResult* r) {
    for (uint32_t w : {7u, 8u, 9u})
      if (!PtrVectorPushBack(&r->words, &w)) return 0u;
    return 1u;
  });
  TextListPayload record;
  record.userIndex = 2;
  OnlineStringAssign(&record.body.text, "Title");
  for (const char* t : {"alpha", "beta"}) {
    OnlineString s(1);
    OnlineStringAssign(&s, t);
    ASSERT_EQ(TextVectorPushBack(&record.body.texts, &s), 1u);
  }
  // One word is already in the output, so appending can be told from overwriting: {1} followed by
  // the reply's 7, 8, 9 must give {1, 7, 8, 9}.
  const uint32_t kept = 1;
  ASSERT_EQ(PtrVectorPushBack(&words_, &kept), 1u);
  record.output = &words_;
  TextCheckRequest request(&record);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  ASSERT_NE(sent_.First(), nullptr);
  EXPECT_EQ(sent_.FirstKind(), kTextVerifyTaskKind);
  const auto* m = sent_.First<const TextVerifyParams>();
  EXPECT_EQ(m->userIndex, 2u);
  EXPECT_STREQ(OnlineStringText(&m->text), "Title");
  ASSERT_EQ(m->texts.count, 2u);
  EXPECT_STREQ(OnlineStringText(&m->texts.data[1]), "beta");
  EXPECT_EQ(std::vector<uint32_t>(words_.data, words_.data + words_.count),
            (std::vector<uint32_t>{1, 7, 8, 9}));
}

TEST_F(TitleTaskRequestsTest, AnOutputThatCannotGrowEndsWithNoStorage) {
  // The reply takes its word without trouble; it is the later append to the caller's output that
  // fails, and that failure must reach the request's status.
  SetScriptedReply<TextVerifyResult>(kTextVerifyTaskKind, 0, [](TextVerifyResult* r) {
    const uint32_t w = 5;
    return PtrVectorPushBack(&r->words, &w);
  });
  words_.growthStep = 0;  // without storage or a step the output cannot take a word
  TextListPayload type14;
  type14.output = &words_;
  TextCheckRequest request(&type14);
  Run(&request);
  EXPECT_EQ(request.status, kRequestStatusNoStorage);
  EXPECT_EQ(words_.count, 0u);
}

TEST_F(TitleTaskRequestsTest, KindFiftyWritesZeroThenOneOnSuccess) {
  SetScriptedBareReply(kQosServiceLookupTaskKind, kQosServiceLookupReplyType, 1);
  // Starting from 7 makes either write visible. The first run leaves 1, and the failing second run
  // must leave 0, which shows that the word is cleared even when no success follows.
  uint32_t result = 7;
  WordListPayload record;
  record.userIndex = 3;
  record.resultWord = &result;
  {
    QosServiceLookupRequest request(&record);
    EXPECT_EQ(Run(&request), kRequestStateSucceeded);
    ASSERT_NE(sent_.First(), nullptr);
    EXPECT_EQ(sent_.FirstKind(), kQosServiceLookupTaskKind);
    EXPECT_EQ(sent_.First()->typeCode, kQosServiceLookupReplyType);
    EXPECT_EQ(sent_.First<const QosServiceLookupParams>()->userIndex, 3u);
    EXPECT_EQ(result, 1u);
  }
  sent_.Clear();
  SetScriptedResult(kQosServiceLookupTaskKind, 0x00010001, 8);
  QosServiceLookupRequest request(&record);
  EXPECT_EQ(Run(&request), kRequestStateEnded);
  EXPECT_EQ(request.status, kRequestStatusNoStorage);
  EXPECT_EQ(request.value, 8u);
  EXPECT_EQ(result, 0u);
}

TEST_F(TitleTaskRequestsTest, TheCancelRulesOfKindsFiftyAndFiftyOne) {
  WordListPayload type15;
  HolderTextPayload type16;
  struct Row {
    uint32_t code;
    bool cancels50, cancels51;
  };
  // Only 0x10000006 tells the two kinds apart: it cancels kind 50 and leaves kind 51 running.
  // 0x10000001 and 0x1000000A cancel both, the other three neither.
  const Row rows[] = {{0x10000001, true, true}, {0x10000004, false, false}, {0x10000006, true, false},
                      {0x1000000A, true, true}, {0x1000000B, false, false}, {0x20000002, false, false}};
  for (const Row& row : rows) {
    // Both requests are made anew for each row, so a cancel flag set by one code cannot carry over
    // into the next.
    QosServiceLookupRequest fifty(&type15);
    TextEnumerateRequest fiftyOne(&type16);
    EXPECT_EQ(QosServiceLookupCancelEntry(&fifty, row.code), 0u);
    fiftyOne.Cancel(row.code);
    EXPECT_EQ(fifty.cancelRequested, row.cancels50 ? 1u : 0u) << std::hex << row.code;
    EXPECT_EQ(fiftyOne.cancelRequested, row.cancels51 ? 1u : 0u) << std::hex << row.code;
  }
  // An error for the local peer cancels kind 50; another peer's does not.
  QosServiceLookupRequest fifty(&type15);
  // Both calls pass the same code and return 0, so only the peer key decides and only
  // cancelRequested shows the outcome. The foreign key goes first, while the flag is still clear.
  EXPECT_EQ(fifty.OnPeerError(GetPeerKeysLocalKey() + 1, 0x10000002), 0u);
  EXPECT_EQ(fifty.cancelRequested, 0u);
  EXPECT_EQ(fifty.OnPeerError(GetPeerKeysLocalKey(), 0x10000002), 0u);
  EXPECT_EQ(fifty.cancelRequested, 1u);
  // A cancelled kind 50 starts nothing.
  uint32_t result = 0;
  // A kind 50 record without a result word ends as unusable, so one is supplied here to leave the
  // cancel as the only reason for not starting.
  type15.resultWord = &result;
  Run(&fifty);
  EXPECT_EQ(fifty.status, kRequestStatusCancelled);
  EXPECT_EQ(service_.ListedTaskCount(), 0u);
}

TEST_F(TitleTaskRequestsTest, KindFiftyOneSendsTheValueAndTextAndAppendsTheEntries) {
  SetScriptedReply<TextEnumerateResult>(kTextEnumerateTaskKind, 0, [](TextEnumerateResult* r) {
    EnumEntryRecord e(12);
    e.entry[207] = 0x5A;
    return EnumEntryRecordAppend(&r->entries, e);
  });
  HolderTextPayload record;
  record.userIndex = 1;
  // The payload's holder value travels as the message's value.value, so 440 is looked for under
  // that other name below.
  record.body.holder.value = 440;
  OnlineStringAssign(&record.body.text, "Lobby");
  record.output = &entries_;
  TextEnumerateRequest request(&record);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  ASSERT_NE(sent_.First(), nullptr);
  const auto* m = sent_.First<const TextEnumerateParams>();
  EXPECT_EQ(m->userIndex, 1u);
  EXPECT_EQ(m->value.value, 440u);
  EXPECT_STREQ(OnlineStringText(&m->text), "Lobby");
  ASSERT_EQ(entries_.count, 1u);
  EXPECT_EQ(entries_.data[0].tag, 12u);
  EXPECT_EQ(entries_.data[0].entry[207], 0x5Au);
}

TEST_F(TitleTaskRequestsTest, RefusedRecordsAndTheFactory) {
  WordListPayload noResult;
  TextListPayload type14;
  struct Row {
    uint32_t kind;
    void* argument;
  };
  // In order: no record for kind 49, a word list where kind 49 needs a text list, a text list for
  // kind 50, the right record for kind 50 but with no result word, and a text list for kind 51.
  const Row rows[] = {{49, nullptr}, {49, &noResult}, {50, &type14}, {50, &noResult}, {51, &type14}};
  for (const Row& row : rows) {
    OnlineOperation op;
    // The factory still returns a request of the asked kind for a bad record; the refusal shows
    // only in the status once the request is stepped.
    auto* request = dynamic_cast<TaskRequest*>(CreateOnlineRequest(&op, row.kind, row.argument));
    ASSERT_NE(request, nullptr) << row.kind;
    EXPECT_EQ(request->kind, row.kind);
    // The factory call is given no task service, so the scripted one is set before the first step.
    // The count of 0 after the loop then covers these requests too.
    request->taskService = &service_;
    for (int i = 0; i < 4; ++i) online_test::StepWithTasks(request);
    EXPECT_EQ(request->status, kRequestStatusUnusable) << row.kind;
  }
  EXPECT_EQ(service_.ListedTaskCount(), 0u);
}

TEST_F(TitleTaskRequestsTest, TheGamesHostSelectionRunsKindFiftyThroughTheFrameLoop) {
  SetScriptedBareReply(kQosServiceLookupTaskKind, kQosServiceLookupReplyType, 2);
  // The operation gets pointers to this word and to the record, so both must stay alive until the
  // frame loop is done. The word goes from 0 to 1 on success.
  uint32_t retry = 0;
  OperationRecord r;
  BeginHostSelection(&r, &retry);
  ASSERT_EQ(r.resultCode, 0u);
  online_test::FramesWhilePending(registry_, &r, lib_);
  EXPECT_EQ(r.state, kOperationFinished);
  EXPECT_EQ(r.resultCode, 0u);
  EXPECT_EQ(retry, 1u);
  EXPECT_EQ(GetUserManager()->sessionServices->ListedTaskCount(), 0u);
}

// Four of the codes pass unchanged, 0x40000004 becomes 0, and the rest turn into the generic
// failure. An input of 0 is among those, so 0 going in does not mean success coming out.
TEST(TitleTaskFilterTest, KindFortyNineFilter) {
  struct Row {
    uint32_t in, out;
  };
  const uint32_t g = kRequestGenericFailure;
  const Row rows[] = {{0x10000001, 0x10000001}, {0x1000000B, g}, {0x2000000C, 0x2000000C},
                      {0x40000003, 0x40000003}, {0x40000004, 0}, {0x40000005, g},
                      {0x40000007, 0x40000007}, {0x40000008, g}, {0, g}};
  for (const Row& row : rows) EXPECT_EQ(FilterTextCheckStatus(row.in), row.out) << std::hex << row.in;
}

TEST_F(TitleTaskRequestsTest, AKindFortyNineEndingWithTheFilteredCodeSucceeds) {
  // The scripted value 6 must not survive: with the status filtered to 0, the request's value is 0
  // as well. The run still returns the ended state, not the succeeded one, so a caller has to look
  // at the status.
  SetScriptedResult(kTextVerifyTaskKind, 0x00100008, 6);  // 0x40000004
  TextListPayload record;
  TextCheckRequest request(&record);
  EXPECT_EQ(Run(&request), kRequestStateEnded);
  EXPECT_EQ(request.status, 0u);
  EXPECT_EQ(request.value, 0u);
}

}  // namespace
