// The system service requests of kinds 32 and 34 to 39 on the scripted task
// service: the message each sends (kind 37's type-40 message to a kind-43
// task), kind 39's output table (its capacity holds, the pair and names
// written), kind 38's result word, the progress query and cancel entry of
// kinds 34 to 36, kind 32's mapped failure, refused records, the factory
// and every final filter.
#include "online/requests/service_requests.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "online/online_operation.h"
#include "online/request_factory.h"
#include "online/request_payloads.h"
#include "online/requests/plain_task_records.h"
#include "online/requests/task_records.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/request_steps.h"

namespace {

// An output table of a fixed capacity.
class TestOutputTable : public ServiceOutputTable {
 public:
  // All entries are made up front, so the capacity is fixed by the constructor and entries.size()
  // stays the limit that EntryAt checks.
  explicit TestOutputTable(uint32_t capacity) {
    for (uint32_t i = 0; i < capacity; ++i) entries.push_back(std::make_unique<ServiceOutputEntry>());
  }
  // Null past the last entry is how a caller meets the capacity: a table of two answers indexes 0
  // and 1, and index 2 gives null.
  ServiceOutputEntry* EntryAt(uint32_t index) override {
    return index < entries.size() ? entries[index].get() : nullptr;
  }
  // The table owns its entries, so the raw pointers from EntryAt are good only while the table
  // lives.
  std::vector<std::unique_ptr<ServiceOutputEntry>> entries;
};

// Holds one filled-in record that the tests share. Its values differ from field to field, so a
// message word taken from the wrong field fails its check.
class ServiceRequestsTest : public ::testing::Test {
 protected:
  ServiceRequestsTest() {
    // Scripted outcomes are set through free functions rather than a member, so they are cleared
    // before and after each test to keep one test's script out of the next.
    ClearScriptedTaskOutcomes();
    record.userIndex = 3;
    record.descriptor.firstWord = 11;
    record.descriptor.secondWord = 12;
    record.descriptor.userId.value = 0x0009000000000CBBull;
    OnlineStringAssign(&record.descriptor.text, "Ring of Ashes");
    // Each pair feeds a different request below: the first goes into the user query message, the
    // second into kind 39's and the third into kind 38's.
    record.firstPair[0] = 21;
    record.firstPair[1] = 22;
    record.secondPair[0] = 31;
    record.secondPair[1] = 32;
    record.thirdPair[0] = 41;
    record.thirdPair[1] = 42;
  }
  ~ServiceRequestsTest() override {
    sent.Clear();
    ClearScriptedTaskOutcomes();
  }
  // Gives the request its service, then steps it at most 12 times while its messages are noted in
  // sent. The returned state tells success from failure; a request still running at the limit
  // matches neither.
  uint32_t Run(TaskRequest* request) {
    request->taskService = &service;
    return online_test::RunNoting(request, &sent, 12);
  }

  // Members are destroyed in reverse order, so the heap fixture, declared first, outlives the
  // service, the record with its text and the noted messages.
  online_test::OnlineHeapFixture fixture;
  online_test::ScriptedTasks scriptedTasks;
  SessionServices service;
  SystemServicePayload record;
  online_test::SentMessages sent;
};

TEST_F(ServiceRequestsTest, KindThirtyNineFillsTheOutputTableUpToItsCapacity) {
  SetScriptedReply<StorageEnumerateReply>(kStorageEnumerateTaskKind, 1, [](StorageEnumerateReply* r) {
    for (uint32_t i = 0; i < 3; ++i) {
      StorageEnumerateReplyEntry entry;
      entry.id.value = 0x0009000000000D00ull + i;
      // Only the middle record gets its own name, so the check on entry 1 also proves that records
      // land at their own index.
      OnlineStringAssign(&entry.firstText, i == 1 ? "Second" : "Other");
      if (!NamedIdVectorAppend(&r->records, &entry)) return 0u;
    }
    // The total is deliberately unlike the three records appended, which shows that the table
    // takes it from the reply instead of counting.
    r->total = 77;
    return 1u;
  });
  TestOutputTable table(2);  // the third record is dropped
  record.outputTable = &table;
  StorageEnumerateRequest request(&record);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  ASSERT_NE(sent.First(), nullptr);
  EXPECT_EQ(sent.FirstKind(), kStorageEnumerateTaskKind);
  const auto* m = sent.First<const StorageEnumerateMessage>();
  EXPECT_EQ(m->word, 11u);
  EXPECT_EQ(m->flag, 3u);
  EXPECT_EQ(m->extraA, 31u);
  EXPECT_EQ(m->extraB, 32u);
  EXPECT_STREQ(OnlineStringText(&m->text), "Ring of Ashes");
  // Two entries were filled because the capacity ended there, while the total stays the reply's
  // 77.
  EXPECT_EQ(table.count, 2u);
  EXPECT_EQ(table.total, 77u);
  // The reply sets no words on its records: 31 and 32 are the request's own second pair, written
  // into the entry beside the reply's id and name.
  EXPECT_EQ(table.entries[1]->wordA, 31u);
  EXPECT_EQ(table.entries[1]->wordB, 32u);
  EXPECT_EQ(table.entries[1]->id.value, 0x0009000000000D01ull);
  EXPECT_STREQ(OnlineStringText(&table.entries[1]->name), "Second");
}

TEST_F(ServiceRequestsTest, KindThirtyEightStoresTheRepliesWordWhenThereIsAResultWord) {
  SetScriptedReply<StorageDownloadReply>(kStorageDownloadTaskKind, 0, [](StorageDownloadReply* r) {
    r->word = 55;
    return 1u;
  });
  uint32_t result = 0;
  // The first pass has somewhere to store the word; the second has a null target and must still
  // succeed without writing.
  for (uint32_t* target : {&result, static_cast<uint32_t*>(nullptr)}) {
    record.resultWord = target;
    StorageDownloadRequest request(&record);
    EXPECT_EQ(Run(&request), kRequestStateSucceeded);
    ASSERT_NE(sent.First(), nullptr);
    const auto* m = sent.First<const StorageDownloadMessage>();
    EXPECT_EQ(m->word, 11u);
    EXPECT_EQ(m->descriptor, 12u);
    EXPECT_EQ(m->parameterA, 41u);
    EXPECT_EQ(m->parameterB, 42u);
    EXPECT_EQ(m->userId.value, 0x0009000000000CBBull);
    EXPECT_EQ(m->flag, 3u);
    // Without this, First() in the second pass would still find the first pass's message.
    sent.Clear();
  }
  // The 55 was stored in the first pass, and the null pass left it alone.
  EXPECT_EQ(result, 55u);
}

TEST_F(ServiceRequestsTest, KindThirtySevenSendsATypeFortyMessageToATaskOfKindFortyThree) {
  ServerPathRequest request(&record);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  ASSERT_NE(sent.First(), nullptr);
  // The task's kind and its message's type code are separate numbers here, 43 and 40, so both are
  // checked before the message is read as its own type.
  EXPECT_EQ(sent.FirstKind(), kStoragePathRequestTaskKind);
  EXPECT_EQ(sent.First()->typeCode, 40u);
  const auto* m = sent.First<const UserQueryTextMessage>();
  EXPECT_EQ(m->word, 11u);
  EXPECT_EQ(m->flag, 3u);
  EXPECT_STREQ(OnlineStringText(&m->text), "Ring of Ashes");
}

TEST_F(ServiceRequestsTest, KindsThirtyFourToThirtySixTheirMessageQueryAndCancel) {
  TaskScript busy;
  // Three busy polls keep the task running long enough to be queried and cancelled.
  busy.busyPolls = 3;
  std::vector<uint32_t> queries;  // the command of each progress query the task is asked
  busy.message = [&queries](const TaskMessage* message) {
    // The type code is checked before the cast: only type 0 is a progress query, and other
    // messages are answered with 0 as not handled.
    if (message->typeCode != 0) return 0u;
    queries.push_back(static_cast<const TaskProgressQuery*>(message)->command);
    return 1u;
  };
  SetScriptedTaskOutcome(kUserQueryTaskKind, busy);
  UserQueryRequest request(&record, 35);
  // Kind 35 becomes variant 1, and the query this variant sends further down carries command 2.
  EXPECT_EQ(request.variant, 1);
  request.taskService = &service;
  // 99 is a marker: finding 0 afterwards proves that the answer was written even though the call
  // itself returned 0.
  uint32_t answer = 99;
  ProgressQueryRecord query;
  query.answer = &answer;
  EXPECT_EQ(UserQueryQueryProgress(&request, &query), 0u);  // nothing running yet
  EXPECT_EQ(answer, 0u);
  online_test::StepWithTasks(&request);
  online_test::StepWithTasks(&request);
  // The message is read through the task handle next, so the test must stop here if two steps have
  // not started a task.
  ASSERT_TRUE(TaskHandleIsSet(request.task));
  const auto* m =
      static_cast<const UserQueryMessage*>(online_test::ScriptedTaskOf(request.task)->GetParams());
  EXPECT_EQ(m->word, 11u);
  EXPECT_EQ(m->extraA, 21u);
  EXPECT_EQ(m->extraB, 22u);
  EXPECT_EQ(m->descriptor, 12u);
  answer = 99;
  EXPECT_EQ(UserQueryQueryProgress(&request, &query), 1u);  // the task's answer
  EXPECT_EQ(answer, 0u);
  // One entry only: the query made before the task existed never reached a task.
  EXPECT_EQ(queries, (std::vector<uint32_t>{2}));
  ElementListPayload wrong;
  EXPECT_EQ(UserQueryQueryProgress(&request, &wrong), 0u);
  // The call returns 0 yet still records the cancellation, so the request's fields are what show
  // that it took effect.
  EXPECT_EQ(CancelUserQuery(&request), 0u);
  EXPECT_EQ(request.cancelRequested, 1u);
  EXPECT_EQ(request.cancelReason, 1u);
}

TEST_F(ServiceRequestsTest, KindThirtyTwoSendsTheFirstWordAndFoldsItsFailures) {
  SetScriptedResult(kUnsupportedTaskKind, 0x00100005, 2);  // 0x20000003
  ElementListPayload type11;
  type11.ownerWord = 64;
  SessionSequenceRequest request(&type11);
  EXPECT_EQ(Run(&request), kRequestStateEnded);
  // The filter folds the task's failure into 0x40000008, while the script's second number, 2,
  // arrives unchanged as the value.
  EXPECT_EQ(request.status, 0x40000008u);
  EXPECT_EQ(request.value, 2u);
  ASSERT_NE(sent.First(), nullptr);
  EXPECT_EQ(sent.FirstKind(), kUnsupportedTaskKind);
  EXPECT_EQ(sent.First<const UnsupportedMessage>()->word, 64u);
}

TEST_F(ServiceRequestsTest, RefusedRecordsStartNoTask) {
  ElementListPayload type11;
  // Has the type that kind 35 accepts but is left as built, so the refusal comes from its contents
  // and not from its type.
  SystemServicePayload zeroPair;
  // Each row gives the name, kind, argument, whether a service is set, and the expected status.
  // For kinds 34 and 36 a missing or wrongly typed record has its own status, while kind 35's zero
  // pair gets the general one.
  const online_test::RefusedStart rows[] = {
      {"39 no record", 39, nullptr, true, kRequestStatusUnusable},
      {"38 wrong type", 38, &type11, true, kRequestStatusUnusable},
      {"37 no service", 37, &record, false, kRequestStatusUnusable},
      {"34 no record", 34, nullptr, true, kUserQueryNoRecord},
      {"36 wrong type", 36, &type11, true, kUserQueryNoRecord},
      {"35 zero pair", 35, &zeroPair, true, kRequestStatusUnusable},
      {"32 wrong type", 32, &record, true, kRequestStatusUnusable},
  };
  for (const online_test::RefusedStart& row : rows) {
    OnlineOperation op;
    auto* request = dynamic_cast<TaskRequest*>(CreateOnlineRequest(&op, row.kind, row.argument));
    ASSERT_NE(request, nullptr) << row.name;
    // Assigned in every row, so the null case holds whatever service the factory may have set.
    request->taskService = row.service ? &service : nullptr;
    for (int i = 0; i < 4; ++i) online_test::StepWithTasks(request);
    EXPECT_EQ(request->lifecyclePhase, kRequestStateEnded) << row.name;
    EXPECT_EQ(request->status, row.status) << row.name;
    EXPECT_EQ(service.ListedTaskCount(), 0u) << row.name;
  }
}

TEST_F(ServiceRequestsTest, TheFactoryBuildsEachClass) {
  struct Row {
    uint32_t kind;
    bool (*is)(OnlineRequest*);
  };
  // Kinds 34 and 36 share one class. The same record is passed to kind 32, which takes another
  // type: building the request does not refuse it, only stepping does.
  const Row rows[] = {
      {32, [](OnlineRequest* r) { return dynamic_cast<SessionSequenceRequest*>(r) != nullptr; }},
      {34, [](OnlineRequest* r) { return dynamic_cast<UserQueryRequest*>(r) != nullptr; }},
      {36, [](OnlineRequest* r) { return dynamic_cast<UserQueryRequest*>(r) != nullptr; }},
      {37, [](OnlineRequest* r) { return dynamic_cast<ServerPathRequest*>(r) != nullptr; }},
      {38, [](OnlineRequest* r) { return dynamic_cast<StorageDownloadRequest*>(r) != nullptr; }},
      {39, [](OnlineRequest* r) { return dynamic_cast<StorageEnumerateRequest*>(r) != nullptr; }},
  };
  for (const Row& row : rows) {
    OnlineOperation op;
    EXPECT_TRUE(row.is(CreateOnlineRequest(&op, row.kind, &record))) << row.kind;
  }
}

TEST(ServiceFilterTest, FilterTables) {
  struct Row {
    uint32_t in, k39, k38, k37, k34, k32;
  };
  const uint32_t g = kRequestGenericFailure;
  // Columns follow the kinds named in Row. A status kept by one class can be generic in another:
  // 0x20000007 passes for 34 and 32 but becomes g for 39, 38 and 37. Zero is no success here; it
  // maps to g throughout.
  const Row rows[] = {
      {0x10000001, 0x10000001, 0x10000001, 0x10000001, 0x10000001, 0x10000001},
      {0x1000000B, 0x1000000B, g, g, g, g},
      {0x20000001, g, g, g, g, 0x40000008},
      {0x20000006, g, g, g, g, 0x40000008},
      {0x20000007, g, g, g, 0x20000007, 0x20000007},
      {0x2000000C, 0x2000000C, 0x2000000C, 0x2000000C, g, g},
      {0x40000003, 0x40000003, 0x40000003, 0x40000003, 0x40000003, 0x40000003},
      {0x40000004, 0x40000004, 0x40000004, 0x40000004, g, 0x40000004},
      {0x40000006, g, g, 0x40000006, g, 0x40000006},
      {0x40000007, 0x40000007, 0x40000007, 0x40000007, 0x40000007, 0x40000007},
      {0x40000008, g, g, g, g, 0x40000008},
      {0x40000009, g, g, g, g, g},
      {0, g, g, g, g, g},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FilterStorageEnumerateStatus(row.in), row.k39) << std::hex << row.in;
    EXPECT_EQ(StorageDownloadMapStatus(row.in), row.k38) << std::hex << row.in;
    EXPECT_EQ(FilterServerPathStatus(row.in), row.k37) << std::hex << row.in;
    EXPECT_EQ(FilterUserQueryStatus(row.in), row.k34) << std::hex << row.in;
    EXPECT_EQ(FilterSessionSequenceStatus(row.in), row.k32) << std::hex << row.in;
  }
}

}  // namespace
