// The row-writing request of kinds 30 and 31, begun through its operation
// bodies and run on the scripted task service: the rows that reach the task,
// the owner each row names, the key field that travels in the key word, the
// reply, a failing task, refused arguments and the final-status filter.
#include "online/requests/row_write_request.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/online_operation.h"
#include "online/request_bodies.h"
#include "online/request_factory.h"
#include "online/request_payloads.h"
#include "online/requests/statistics_read_request.h"
#include "online/requests/task_records.h"
#include "online/service/operation_registry.h"
#include "online/session_payloads.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "online/tests/scripted_tasks.h"
#include "online/values/named_property_record.h"

namespace {

// The keys of a row's values, in order.
std::vector<uint32_t> KeysOf(const IdPropertyItem& row) {
  std::vector<uint32_t> keys;
  for (uint32_t i = 0; i < row.values.count; ++i) keys.push_back(row.values.data[i].key);
  return keys;
}

VariantValue IntValue(uint64_t bits) { return online_test::NumberValue(1, bits); }

class RowWriteRequestTest : public ::testing::Test {
 protected:
  RowWriteRequestTest() : lib_("Rowan", 0x0009000000000C33ull, 3) {
    ClearScriptedTaskOutcomes();
    lib_.Start();
    registry_ = GetOperationRegistry();
    service_ = GetUserManager()->sessionServices;
    GetUserManager()->sessionState = 1;  // kind 31 writes rows within a session
    // Two elements: owner, values, a key word and the record's two schema
    // fields; the first adds three fields, one of them under its key word,
    // the second's key word names one of the schema fields.
    NamedPropertyRecordSetName(&first_, "first");
    first_.id.value = 0x0009000000000111ull;
    OnlineSetQword32(&first_, -5);
    SetPropertyRecordUnsigned(&first_, 0x1122334455667788ull);
    SetPropertyRecordByteAndExtra(&first_, 9, 7);
    const VariantValue a = IntValue(10), b = IntValue(20), c = IntValue(30);
    PropertyRecordSet(&first_, 3, &a);
    PropertyRecordSet(&first_, 7, &b);  // the key field: sent in the key word
    PropertyRecordSet(&first_, 5, &c);
    NamedPropertyRecordSetName(&second_, "second");
    second_.id.value = 0x0009000000000222ull;
    SetPropertyRecordByteAndExtra(&second_, 1, kNamedPropertyRecordSchema[0].id);
  }
  ~RowWriteRequestTest() override {
    ClearScriptedTaskOutcomes();
    Drain();
    lib_.Stop();
    OnlineInstance::Default().Enter();
  }
  StatsWriteRequest* RequestOf(const OperationRecord& r) {
    for (uint32_t i = 0; i < registry_->entries.count; ++i) {
      const OperationEntry& e = registry_->entries.data[i];
      if (e.record.id == r.id && e.object != nullptr)
        return dynamic_cast<StatsWriteRequest*>(e.object->request);
    }
    return nullptr;
  }
  // Steps the request until it has finished; the task's copy of the rows is
  // taken while the task is still listed.
  std::vector<uint32_t> Run(StatsWriteRequest* request) {
    std::vector<uint32_t> states;
    for (int i = 0; i < 12; ++i) {
      online_test::UpdateTasks();  // the library's update runs before the request's step
      states.push_back(request->RequestStep());
      if (online_test::ScriptedTask* task = online_test::ScriptedTaskOf(request->task);
          sent_ == nullptr && task != nullptr) {
        sent_ = static_cast<const StatsWriteMessage*>(task->GetParams()->Clone());
        sentKind_ = task->kind;
      }
      if (states.back() >= kRequestStateSucceeded) break;
    }
    return states;
  }
  // Ends and removes every pending entry.
  void Drain() { online_test::DrainOperationRegistry(registry_); }
  void Forget() {
    if (sent_ != nullptr) TaskMessageDelete(const_cast<StatsWriteMessage*>(sent_), 1);
    sent_ = nullptr;
  }

  online_test::OnlineHeapFixture fixture_{8u << 20};
  online_test::LibraryInstance lib_;
  online_test::ScriptedTasks scriptedTasks_;
  OperationRegistry* registry_ = nullptr;
  SessionServices* service_ = nullptr;
  PayloadElement first_, second_;
  const StatsWriteMessage* sent_ = nullptr;
  uint32_t sentKind_ = 0;
};

TEST_F(RowWriteRequestTest, KindThirtyOneSendsEachElementsOwnerAndEveryFieldButTheKey) {
  SetScriptedBareReply(kStatsWriteTaskKind, kStatsWriteTaskKind, 2);
  PayloadElement* list[2] = {&first_, &second_};
  OperationRecord r;
  BeginStatsWriteList(&r, 4, list, 2, 1);
  ASSERT_EQ(r.resultCode, 0u);
  StatsWriteRequest* request = RequestOf(r);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->kindWord, 1);
  EXPECT_EQ(request->taskService, service_);
  // Built, started, two busy polls, the reply, finished with status 0.
  EXPECT_EQ(Run(request), (std::vector<uint32_t>{1, 2, 2, 2, 3, 4}));
  EXPECT_EQ(request->status, 0u);
  ASSERT_NE(sent_, nullptr);
  EXPECT_EQ(sentKind_, kStatsWriteTaskKind);
  EXPECT_EQ(sent_->typeCode, kStatsWriteTaskKind);
  EXPECT_EQ(sent_->ownOwners, 1u);
  EXPECT_EQ(sent_->flagByte, GetUserManager()->activeUserIndex);
  ASSERT_EQ(sent_->rows.count, 2u);
  const IdPropertyEntry& row0 = sent_->rows.data[0];
  EXPECT_EQ(row0.word, 4u);  // the owner word the body gave the elements
  EXPECT_EQ(row0.row.ownerId.value, 0x0009000000000111ull);
  EXPECT_STREQ(OnlineStringText(&row0.row.ownerName), "first");
  EXPECT_EQ(row0.row.firstValue, -5);
  EXPECT_EQ(uint64_t(row0.row.secondValue), 0x1122334455667788ull);
  EXPECT_EQ(row0.row.flagByte, 9u);
  EXPECT_EQ(row0.row.keyWord, 7u);
  // Field 7 travels in the key word; the others in schema order, with
  // their type bytes and values; the schema's two fields, never given a
  // value, are not sent (a value of no type would fail the whole write).
  ASSERT_EQ(KeysOf(row0.row), (std::vector<uint32_t>{3, 5}));
  EXPECT_EQ(row0.row.values.data[0].typeByte, 1u);
  EXPECT_EQ(row0.row.values.data[0].value.value.bits, 10u);
  EXPECT_EQ(row0.row.values.data[1].value.value.bits, 30u);
  EXPECT_EQ(sent_->rows.data[1].row.ownerId.value, 0x0009000000000222ull);
  EXPECT_EQ(KeysOf(sent_->rows.data[1].row), (std::vector<uint32_t>{}));
  Forget();
}

TEST_F(RowWriteRequestTest, KindThirtyNamesTheActiveUserAsEveryOwner) {
  OperationRecord r;
  BeginStatsWriteOne(&r, 6, &first_);
  ASSERT_EQ(r.resultCode, 0u);
  StatsWriteRequest* request = RequestOf(r);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->kindWord, 0);
  EXPECT_EQ(Run(request).back(), kRequestStateSucceeded);
  ASSERT_NE(sent_, nullptr);
  EXPECT_EQ(sent_->ownOwners, 0u);
  ASSERT_EQ(sent_->rows.count, 1u);
  EXPECT_EQ(sent_->rows.data[0].row.ownerId.value, GetActiveUserId().value);
  EXPECT_STREQ(OnlineStringText(&sent_->rows.data[0].row.ownerName), OnlineStringText(GetActiveUserName()));
  EXPECT_EQ(sent_->rows.data[0].row.values.count, 2u);  // fields 3 and 5: the others hold no value
  Forget();
}

TEST_F(RowWriteRequestTest, ATaskWithoutAReplyEndsWithItsMappedFilteredStatus) {
  struct Row {
    uint32_t code, value, status, endValue;
  };
  // A task result the base table maps, then this kind's filter.
  const Row rows[] = {
      {0, 0, 0, 0},                                  // no reply, success
      {0x00080005, 12, kRequestGenericFailure, 12},  // service down: not kept by the filter
  };
  for (const Row& row : rows) {
    SetScriptedResult(kStatsWriteTaskKind, row.code, row.value);
    PayloadElement* list[1] = {&second_};
    OperationRecord r;
    BeginStatsWriteList(&r, 4, list, 1, 1);
    StatsWriteRequest* request = RequestOf(r);
    ASSERT_NE(request, nullptr);
    Run(request);
    EXPECT_EQ(request->status, row.status) << row.code;
    EXPECT_EQ(request->value, row.endValue) << row.code;
    Forget();
    for (uint32_t i = 0; i < registry_->entries.count; ++i) {
      if (registry_->entries.data[i].object != nullptr)
        registry_->entries.data[i].object->state = kOperationFinished;
    }
    OperationRecord rec = r;
    OperationRegistryIsPending(registry_, &rec);
  }
}

TEST_F(RowWriteRequestTest, UnusableArgumentsStartNoTask) {
  IdWordsPayload wrongType;
  ElementListPayload empty;
  struct Row {
    void* argument;
    bool service;
  };
  const Row rows[] = {{nullptr, true}, {&wrongType, true}, {&empty, false}};
  for (const Row& row : rows) {
    StatsWriteRequest request(row.argument, 31);
    request.taskService = row.service ? service_ : nullptr;
    while (request.RequestStep() < kRequestStateSucceeded) {
    }
    EXPECT_EQ(request.status, kRequestStatusUnusable);  // kept by the filter
    EXPECT_EQ(service_->ListedTaskCount(), 0u);
  }
  // An empty list is still sent.
  StatsWriteRequest request(&empty, 31);
  request.taskService = service_;
  EXPECT_EQ(Run(&request).back(), kRequestStateSucceeded);
  ASSERT_NE(sent_, nullptr);
  EXPECT_EQ(sent_->rows.count, 0u);
  Forget();
}

TEST_F(RowWriteRequestTest, TheFactoryBuildsTheBuiltClassesOnTheUserManagersTaskService) {
  SessionElementsPayload type6;
  ElementListPayload type11;
  IdWordsPayload type17;
  IdListPayload type8;
  struct Row {
    uint32_t kind;
    void* payload;
    bool isClass;
  };
  const Row rows[] = {{16, &type6, true},  {17, &type6, true},  {30, &type11, true}, {31, &type11, true},
                      {33, &type11, true}, {29, &type17, true}, {15, &type8, true},  {44, &type11, false}};
  // Every kind has its class now; a kind a test scripts keeps the scripted
  // request.
  SetScriptedRequestOutcome(44, {});
  for (const Row& row : rows) {
    OnlineOperation op;
    OnlineRequest* request = CreateOnlineRequest(&op, row.kind, row.payload);
    ASSERT_NE(request, nullptr) << row.kind;
    EXPECT_EQ(op.request, request);
    EXPECT_EQ(request->kind, row.kind);
    auto* built = dynamic_cast<RequestBase*>(request);
    EXPECT_EQ(built != nullptr, row.isClass) << row.kind;
    if (built != nullptr) {
      EXPECT_EQ(built->taskService, service_) << row.kind;
    }
  }
}

TEST_F(RowWriteRequestTest, TheGamesOperationEndsWithTheRequestsOutcome) {
  struct Row {
    uint32_t code, value, resultCode, resultValue;
  };
  const Row rows[] = {{0, 0, 0, 0}, {0x00080005, 12, kRequestGenericFailure, 12}};
  for (const Row& row : rows) {
    SetScriptedResult(kStatsWriteTaskKind, row.code, row.value, 2);
    OperationRecord r;
    BeginStatsWriteOne(&r, 6, &first_);
    ASSERT_EQ(r.resultCode, 0u);
    online_test::FramesWhilePending(registry_, &r, lib_);
    EXPECT_EQ(r.state, kOperationFinished) << row.code;
    EXPECT_EQ(r.resultCode, row.resultCode) << row.code;
    EXPECT_EQ(r.resultValue, row.resultValue) << row.code;
    EXPECT_EQ(service_->ListedTaskCount(), 0u);  // released with the request
  }
}

// A reader of one item that accepts any number of rows.
class GameStatisticsReader : public TypedValueTarget {
 public:
  uint32_t Accepts(uint32_t) override { return 1; }
  uint32_t Capacity() override { return 1; }
  void StoreWord(uint32_t word) override { storedWord = word; }
  void StoreCount(uint32_t count) override { storedCount = count; }
  NamedPropertyRecord* ItemAt(uint32_t index) override { return index == 0 ? &item : nullptr; }
  NamedPropertyRecord item;
  uint32_t storedWord = 0;
  uint32_t storedCount = 0;
};

TEST_F(RowWriteRequestTest, TheGamesStatisticsReadFillsTheReaderThroughTheFrameLoop) {
  SetScriptedReply<StatsReadReply>(kStatsReadTaskKind, 2, [](StatsReadReply* r) {
    IdPropertyItem row;
    row.firstValue = 1200;
    row.ownerId = Id64(0x0009000000000333ull);
    OnlineStringAssign(&row.ownerName, "Gannet");
    if (!RowRecordVectorAppend(&r->rows, &row)) return 0u;
    r->wordB = 9;
    return 1u;
  });
  const IdList query(40, 5);  // start value 40, five rows
  GameStatisticsReader reader;
  OperationRecord r;
  BeginStatsRead(&r, 6, &query, &reader);
  ASSERT_EQ(r.resultCode, 0u);
  online_test::FramesWhilePending(registry_, &r, lib_);
  EXPECT_EQ(r.state, kOperationFinished);
  EXPECT_EQ(r.resultCode, 0u);
  EXPECT_EQ(reader.storedCount, 1u);
  EXPECT_EQ(reader.storedWord, 9u);
  EXPECT_EQ(reader.item.signedValue, 1200);
  EXPECT_STREQ(OnlineStringText(&reader.item.name), "Gannet");
  Drain();
  EXPECT_EQ(service_->ListedTaskCount(), 0u);
}

TEST(RowWriteFilterTest, FilterTable) {
  struct Row {
    uint32_t in, out;
  };
  const Row rows[] = {
      {0x10000001, 0x10000001},
      {0x1000000A, 0x1000000A},
      {0x1000000B, kRequestGenericFailure},
      {0x20000001, kRequestGenericFailure},
      {0x2000000B, kRequestGenericFailure},
      {0x2000000C, 0x2000000C},
      {0x40000001, 0x40000001},
      {0x40000003, 0x40000003},
      {0x40000004, 0},
      {0x40000005, kRequestGenericFailure},
      {0x40000007, 0x40000007},
      {0x40000008, kRequestGenericFailure},
      {0x40000009, 0x40000009},
      {0x12345678, kRequestGenericFailure},
  };
  for (const Row& row : rows) EXPECT_EQ(FilterStatsWriteStatus(row.in), row.out) << std::hex << row.in;
}

}  // namespace
