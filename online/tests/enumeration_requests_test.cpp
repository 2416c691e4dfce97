// The enumeration requests of kinds 29 and 15 on the scripted task service:
// what reaches the task (kind 29's id and two words, kind 15's ids, user and
// current session), the reply's entries and peer records in the caller's
// result list, a list that cannot take an entry, refused arguments, a task
// without a reply, the game's kind-29 operation and kind 29's filter.
#include <gtest/gtest.h>

#include <vector>

#include "online/managers/user_manager.h"
#include "online/request_bodies.h"
#include "online/request_payloads.h"
#include "online/requests/plain_task_records.h"
#include "online/requests/single_task_requests.h"
#include "online/requests/task_records.h"
#include "online/service/operation_registry.h"
#include "online/session_payloads.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "online/tests/session_request_suite.h"

namespace {

class EnumerationRequestsTest : public online_test::TaskRequestSuite {
 protected:
  EnumerationRequestsTest() : TaskRequestSuite("Dunlin", 0x0009000000000C55ull, 5) {}
  // Pending work ends first, while the list it may deliver into still exists. The records are
  // destroyed before the array, because the array holds the pointers needed to reach them.
  ~EnumerationRequestsTest() override {
    EndPending();
    DestroyPeerIdRecords(&peers_);
    PtrVectorFree(&peers_);
  }

  // The result list for kind 15. It is not emptied between runs, so records add up within one
  // test.
  OnlineArrayHead<PeerIdRecord> peers_{1, nullptr, 0, 0, 16};
};

// The reply's entries: ids 0x...71 up, texts as given, words 10+i and 20+i.
void ScriptFoundEntries(std::vector<const char*> texts) {
  TaskScript script;
  script.busyPolls = 1;
  // Captures the texts by value: the reply is built when the task runs, after this function has
  // returned and its parameter is gone.
  script.reply = [texts](TaskMessage* reply) {
    // The type code is checked before the cast below, so a reply of another kind is refused with 0
    // instead of being written to as a friend list.
    if (reply->typeCode != kFriendListTaskKind) return 0u;
    auto* r = static_cast<FriendListReply*>(reply);
    for (size_t i = 0; i < texts.size(); ++i) {
      IdNameEntry e;
      e.id.value = 0x0009000000000071ull + i;
      OnlineStringAssign(&e.name, texts[i]);
      e.word = uint32_t(10 + i);
      e.flag = uint32_t(20 + i);
      // A failed append makes the whole reply fail, so a test cannot pass on a shortened list.
      if (!OnlineArrayAppend(&r->entries, &e)) return 0u;
    }
    return 1u;
  };
  SetScriptedTaskOutcome(kFriendListTaskKind, script);
}

TEST_F(EnumerationRequestsTest, KindTwentyNineSendsTheIdAndWordsAndDeliversTheEntries) {
  ScriptFoundEntries({"Ruff", "Knot", "Sanderling"});
  IdWordsPayload record;
  record.userIndex = 1;
  record.id.value = 0x4D530001;
  record.words[0] = 5;
  record.words[1] = 20;
  record.words[2] = 0xDEAD;  // not sent
  OnlineArray results;
  IdNameEntry kept;  // an entry already listed stays first
  OnlineStringAssign(&kept.name, "Kept");
  ASSERT_EQ(OnlineArrayAppend(&results, &kept), 1u);
  record.results = &results;
  {
    // The request is destroyed before the results are read, so the entries must live on in the
    // caller's list without it.
    FriendListRequest request(&record);
    EXPECT_EQ(Run(&request), kRequestStateSucceeded);
    EXPECT_EQ(request.status, 0u);
  }
  ASSERT_NE(sent_.First(), nullptr);
  EXPECT_EQ(sent_.FirstKind(), kFriendListTaskKind);
  const auto* m = sent_.First<const FriendListMessage>();
  EXPECT_EQ(m->flag, 1u);
  EXPECT_EQ(m->wordA, 5u);
  EXPECT_EQ(m->wordB, 20u);
  EXPECT_EQ(m->value.value, 0x4D530001u);
  // One entry that was there before plus three delivered: the request appends and does not
  // replace.
  ASSERT_EQ(results.entries.count, 4u);
  EXPECT_STREQ(OnlineStringText(&results.entries.data[0].name), "Kept");
  for (uint32_t i = 0; i < 3; ++i) {
    // Skips the kept entry at index 0, so results 1 to 3 match the scripted entries 0 to 2.
    const IdNameEntry& e = results.entries.data[i + 1];
    EXPECT_EQ(e.id.value, 0x0009000000000071ull + i);
    EXPECT_EQ(e.word, 10 + i);
    EXPECT_EQ(e.flag, 20 + i);
  }
  EXPECT_STREQ(OnlineStringText(&results.entries.data[3].name), "Sanderling");
  EXPECT_EQ(service_.ListedTaskCount(), 0u);
}

TEST_F(EnumerationRequestsTest, KindTwentyNineWithAnEmptyReplyOrNoListDeliversNothing) {
  IdWordsPayload record;
  OnlineArray results;
  // Two cases in one loop: a list with an empty reply, and a reply of one entry with no list to
  // take it. Both succeed with status 0, so a missing result list is not an error for this kind.
  for (OnlineArray* list : {&results, static_cast<OnlineArray*>(nullptr)}) {
    ScriptFoundEntries(list != nullptr ? std::vector<const char*>{} : std::vector<const char*>{"Ruff"});
    record.results = list;
    FriendListRequest request(&record);
    EXPECT_EQ(Run(&request), kRequestStateSucceeded);
    EXPECT_EQ(request.status, 0u);
    // Drops the recorded messages so that the second pass starts with an empty record.
    sent_.Clear();
  }
  EXPECT_EQ(results.entries.count, 0u);
}

TEST_F(EnumerationRequestsTest, AListThatCannotGrowEndsKindTwentyNineAndKeepsWhatItTook) {
  ScriptFoundEntries({"Ruff", "Knot"});
  IdWordsPayload record;
  OnlineArray results;
  results.entries.growthStep = 0;  // a list that cannot grow takes nothing
  record.results = &results;
  FriendListRequest request(&record);
  // The task itself succeeds; the failure arises while its entries are handed over. A list that
  // refuses an entry is an error, unlike a list that was not given.
  EXPECT_EQ(Run(&request), kRequestStateEnded);
  EXPECT_EQ(request.status, kRequestGenericFailure);
  EXPECT_EQ(request.value, 0u);
  EXPECT_EQ(results.entries.count, 0u);
}

TEST_F(EnumerationRequestsTest, KindFifteenSendsTheIdsTheUserAndTheCurrentSession) {
  // Two records whose fields each depend on i, so mixed-up records show. The marks sit at index 7
  // of the shorter value and index 0 of the longer one.
  SetScriptedReply<PeerSessionLookupReply>(kPeerSessionLookupTaskKind, 1, [](PeerSessionLookupReply* r) {
    for (uint8_t i = 0; i < 2; ++i) {
      PeerIdRecord p;
      p.id.value = 0x0009000000000091ull + i;
      p.address.address.port = uint16_t(3000 + i);
      p.value8.bytes[7] = uint8_t(0x80 + i);
      p.value16.bytes[0] = uint8_t(0x90 + i);
      if (!PeerIdRecordVectorAppend(&r->records, &p)) return 0u;
    }
    return 1u;
  });
  // The user sent in the message comes from the manager's active index: the payload's own
  // userIndex is not set here, and the flag must still be 2.
  users_->activeUserIndex = 2;
  users_->sessionInfo.address.address.port = 1234;
  users_->sessionInfo.sessionId.bytes[0] = 0x11;
  users_->sessionInfo.sessionKey.bytes[15] = 0x22;
  IdListPayload record;
  for (uint64_t v : {0x0009000000000001ull, 0x0009000000000002ull}) {
    const Id64 id(v);
    ASSERT_EQ(RefVectorPushBack(&record.elements, &id), 1u);
  }
  record.results = &peers_;
  struct Row {
    uint32_t sessionState;
    bool sessionSent;
  };
  // The session goes along in states 1 and 3 and stays out in 0 and 4. The stored session data is
  // the same in each row, so the state alone decides.
  const Row rows[] = {{0, false}, {1, true}, {3, true}, {4, false}};
  for (const Row& row : rows) {
    users_->sessionState = row.sessionState;
    {
      PeerSessionLookupRequest request(&record);
      EXPECT_EQ(Run(&request), kRequestStateSucceeded) << row.sessionState;
    }
    ASSERT_NE(sent_.First(), nullptr);
    EXPECT_EQ(sent_.FirstKind(), kPeerSessionLookupTaskKind);
    const auto* m = sent_.First<const PeerSessionLookupMessage>();
    EXPECT_EQ(m->flag, 2u);
    ASSERT_EQ(m->ids.count, 2u);
    EXPECT_EQ(m->ids.data[1].value, 0x0009000000000002ull);
    // Without a session the port must equal that of a freshly built message. Comparing with such a
    // message keeps the test independent of what the default port is.
    EXPECT_EQ(m->address.address.port,
              row.sessionSent ? 1234u : PeerSessionLookupMessage().address.address.port);
    EXPECT_EQ(m->value8.bytes[0], row.sessionSent ? 0x11u : 0u) << row.sessionState;
    EXPECT_EQ(m->value16.bytes[15], row.sessionSent ? 0x22u : 0u) << row.sessionState;
    sent_.Clear();
  }
  users_->sessionState = 0;
  // Two peer records delivered per run.
  ASSERT_EQ(peers_.count, 8u);
  // Four runs with two records each give the eight. Index 1 is the second record of the first run,
  // hence id ending in 92, port 3001 and the bytes 0x81 and 0x91.
  EXPECT_EQ(peers_.data[1].id.value, 0x0009000000000092ull);
  EXPECT_EQ(peers_.data[1].address.address.port, 3001u);
  EXPECT_EQ(peers_.data[1].value8.bytes[7], 0x81u);
  EXPECT_EQ(peers_.data[1].value16.bytes[0], 0x91u);
  EXPECT_EQ(service_.ListedTaskCount(), 0u);
}

TEST_F(EnumerationRequestsTest, RefusedArgumentsStartNoTask) {
  // An id list without ids. It has the right type for kind 15, so the row that uses it is refused
  // for being empty and for no other reason.
  IdListPayload empty;
  IdListPayload ids;
  const Id64 id(0x0009000000000001ull);
  ASSERT_EQ(RefVectorPushBack(&ids.elements, &id), 1u);
  IdWordsPayload kind29Record;
  struct Row {
    const char* name;
    uint32_t kind;
    void* argument;
    bool service, cancelled;
    uint32_t status;
  };
  // Each row spoils one condition and leaves the rest valid. The wrong-type rows pass the other
  // kind's payload, so the requests must tell the real type of an untyped argument.
  const Row rows[] = {
      {"29 no record", 29, nullptr, true, false, kRequestStatusUnusable},
      {"29 wrong type", 29, &ids, true, false, kRequestStatusUnusable},
      {"29 no service", 29, &kind29Record, false, false, kRequestStatusUnusable},
      {"15 no record", 15, nullptr, true, false, kRequestStatusUnusable},
      {"15 wrong type", 15, &kind29Record, true, false, kRequestStatusUnusable},
      {"15 no service", 15, &ids, false, false, kRequestStatusUnusable},
      {"15 no ids", 15, &empty, true, false, kRequestStatusUnusable},
      {"15 cancelled", 15, &ids, true, true, kRequestStatusCancelled},
  };
  for (const Row& row : rows) {
    // Both requests are built for each row although one of them is stepped, so both constructors
    // must accept null and a payload of the other kind.
    FriendListRequest a(row.argument);
    PeerSessionLookupRequest b(row.argument);
    // One branch needs the cast, because the two request types share only a base and the
    // conditional needs a common pointer type.
    TaskRequest* request = row.kind == 29 ? static_cast<TaskRequest*>(&a) : &b;
    request->taskService = row.service ? &service_ : nullptr;
    request->cancelRequested = row.cancelled ? 1 : 0;
    uint32_t state = 0;
    // A fixed four steps, of which only the last state counts. The request must have ended by then
    // and must still be in that state if it ended sooner.
    for (int i = 0; i < 4; ++i) state = online_test::StepWithTasks(request);
    EXPECT_EQ(state, kRequestStateEnded) << row.name;
    EXPECT_EQ(request->status, row.status) << row.name;
    EXPECT_EQ(service_.ListedTaskCount(), 0u) << row.name;
  }
}

TEST_F(EnumerationRequestsTest, ATaskWithoutAReplyEndsWithItsMappedFilteredStatus) {
  SetScriptedResult(kFriendListTaskKind, 0x00080005, 6);  // service down
  SetScriptedResult(kPeerSessionLookupTaskKind, 0x00080005, 6);
  IdWordsPayload kind29Record;
  IdListPayload kind15Record;
  const Id64 id(0x0009000000000001ull);
  ASSERT_EQ(RefVectorPushBack(&kind15Record.elements, &id), 1u);
  kind15Record.results = &peers_;
  FriendListRequest a(&kind29Record);
  PeerSessionLookupRequest b(&kind15Record);
  Run(&a);
  // Clears what the first request sent, so that the second run starts without recorded messages.
  sent_.Clear();
  Run(&b);
  // Kind 29's filter folds it; kind 15 keeps the base's status.
  EXPECT_EQ(a.status, kRequestGenericFailure);
  // The filter changes the status only; the value 6 from the scripted result reaches the caller in
  // both kinds.
  EXPECT_EQ(a.value, 6u);
  EXPECT_EQ(b.status, kRequestStatusServiceDown);
  EXPECT_EQ(b.value, 6u);
  EXPECT_EQ(peers_.count, 0u);
}

TEST_F(EnumerationRequestsTest, TheGamesKindTwentyNineOperationEndsThroughTheFrameLoop) {
  ScriptFoundEntries({"Ruff"});
  SessionServices* service = users_->sessionServices;
  OperationRecord r;
  BeginFriendList(&r, 0, 0, 20);
  // Starting reports no error yet. The outcome counts only once the frame loop has moved the
  // record out of its pending state.
  ASSERT_EQ(r.resultCode, 0u);
  online_test::FramesWhilePending(registry_, &r, lib_);
  EXPECT_EQ(r.state, kOperationFinished);
  EXPECT_EQ(r.resultCode, 0u);
  // The finished operation must also have taken its task off the service's list.
  EXPECT_EQ(service->ListedTaskCount(), 0u);
}

// Needs no suite: the filter is a plain function from one status to another, without a task or a
// service.
TEST(EnumerationFilterTest, KindTwentyNineFilter) {
  struct Row {
    uint32_t in, out;
  };
  // Codes are kept or folded one by one, not by range: 0x1000000A passes unchanged while
  // 0x1000000B becomes the generic failure. Even 0 is folded, so a successful request, whose
  // status is 0, must not go through this filter.
  const Row rows[] = {
      {0x10000001, 0x10000001},
      {0x1000000A, 0x1000000A},
      {0x1000000B, kRequestGenericFailure},
      {0x20000001, kRequestGenericFailure},
      {0x20000002, kRequestGenericFailure},
      {0x2000000C, 0x2000000C},
      {0x40000001, 0x40000001},
      {0x40000003, 0x40000003},
      {0x40000004, kRequestGenericFailure},
      {0x40000006, kRequestGenericFailure},
      {0x40000007, 0x40000007},
      {0x40000008, kRequestGenericFailure},
      {0x40000009, 0x40000009},
      {0, kRequestGenericFailure},
      {0xFFFFFFFF, kRequestGenericFailure},
  };
  for (const Row& row : rows) EXPECT_EQ(FriendListMapStatus(row.in), row.out) << std::hex << row.in;
}

}  // namespace
