// The statistics read (kind 33) on the scripted task service: the query the
// task receives by mode, the reader's items filled from the reply (capacity,
// missing items, the filter), refused arguments and the final-status filter.
#include "online/requests/statistics_read_request.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "online/request_payloads.h"
#include "online/requests/task_records.h"
#include "online/session_payloads.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/scripted_tasks.h"

namespace {

// The same id is added to an item, sent in the query and set on the scripted rows, each time with
// type code 5, so a row's value can be matched to the item's field.
constexpr uint32_t kStatisticsScoreField = 0x10000001;

// An item whose class names no fields: the fields sent are only those the
// test adds.
class BareStatisticsItem : public NamedPropertyRecord {
 public:
  const PropertyFieldDescriptor* Schema() const override { return nullptr; }
};

// A reader of a fixed number of items; items listed as missing answer null.
class StatisticsTestReader : public TypedValueTarget {
 public:
  // The missing list holds item indexes and is empty by default. The items themselves are still
  // created, so a missing one can be told from an index past the end.
  explicit StatisticsTestReader(uint32_t count, std::vector<uint32_t> missing = {})
      : missing_(std::move(missing)) {
    for (uint32_t i = 0; i < count; ++i) items.push_back(std::make_unique<BareStatisticsItem>());
  }
  uint32_t Accepts(uint32_t) override { return 1; }
  // Missing items count here too: three items with item 1 missing still give 3, which lets row 2
  // reach item 2.
  uint32_t Capacity() override { return uint32_t(items.size()); }
  void StoreWord(uint32_t word) override { storedWord = word; }
  void StoreCount(uint32_t count) override { storedCount = count; }
  // Lends a pointer to an item the reader owns, valid while the reader lives. An index past the
  // end answers null like a missing one.
  NamedPropertyRecord* ItemAt(uint32_t index) override {
    for (uint32_t m : missing_)
      if (m == index) return nullptr;
    return index < items.size() ? items[index].get() : nullptr;
  }
  std::vector<std::unique_ptr<BareStatisticsItem>> items;
  // All ones marks a value that was not stored. Zero would not do, because a reply without rows
  // may store a count of 0.
  uint32_t storedWord = 0xFFFFFFFFu;
  uint32_t storedCount = 0xFFFFFFFFu;

 private:
  std::vector<uint32_t> missing_;
};

// The reply's rows: first values as given, second word 77.
void ScriptStatisticsRows(std::vector<int64_t> firstValues) {
  TaskScript script;
  script.busyPolls = 1;
  // The values are captured by copy because the script runs them later, after this function and
  // its argument are gone.
  script.reply = [firstValues](TaskMessage* reply) {
    // The kind is checked before the cast, which holds only for a reply of the statistics read.
    if (reply->typeCode != kStatsReadTaskKind) return 0u;
    auto* r = static_cast<StatsReadReply*>(reply);
    for (size_t i = 0; i < firstValues.size(); ++i) {
      IdPropertyItem row;
      row.firstValue = firstValues[i];
      // Second value, owner id and score grow with the index, so a value found in an item names
      // its row: row 2 carries 102, an id ending in 12 and score 502.
      row.secondValue = int64_t(100 + i);
      row.ownerId = Id64(0x0009000000000010ull + i);
      OnlineStringAssign(&row.ownerName, "Kestrel");
      VariantValue score;
      score.type = 5;
      score.bits = 500 + i;
      if (!KeyedValueSetSet(&row, kStatisticsScoreField, 5, &score)) return 0u;
      if (!RowRecordVectorAppend(&r->rows, &row)) return 0u;
    }
    r->wordB = 77;
    return 1u;
  };
  SetScriptedTaskOutcome(kStatsReadTaskKind, script);
}

class StatisticsReadRequestTest : public ::testing::Test {
 protected:
  // Scripted outcomes live outside the fixture, so they are cleared on both sides of a test. The
  // owner word 6 must come back as wordB of the message sent.
  StatisticsReadRequestTest() {
    ClearScriptedTaskOutcomes();
    for (uint64_t v : {0x0009000000000001ull, 0x0009000000000002ull, 0x0009000000000003ull})
      ids.emplace_back(v);
    record.ownerWord = 6;
  }
  ~StatisticsReadRequestTest() override { ClearScriptedTaskOutcomes(); }

  // The request's own copy of the caller's list: the mode, the first
  // idCount of the ids, the row count and the start value.
  void Query(uint32_t mode, uint32_t idCount, uint32_t rows = 0, uint64_t start = 0) {
    record.value.Clear();
    record.value.kind = mode;
    for (uint32_t i = 0; i < idCount; ++i) ASSERT_EQ(RefVectorPushBack(&record.value.ids, &ids[i]), 1u);
    record.value.pairWord = rows;
    record.value.pairValue = start;
  }
  // Steps the request until its state reaches kRequestStateSucceeded or a higher value, at most 12
  // times. A request that never gets there returns its last state, and the caller's comparison
  // fails.
  uint32_t Run(StatsReadRequest* request) {
    request->taskService = &service;
    uint32_t state = 0;
    for (int i = 0; i < 12 && state < kRequestStateSucceeded; ++i) {
      online_test::UpdateTasks();  // the library's update runs before the request's step
      state = request->RequestStep();
      // The parameters are cloned at the first step that shows a task. A message already held is
      // kept, so a test that runs several requests has to reset it in between.
      if (online_test::ScriptedTask* task = online_test::ScriptedTaskOf(request->task);
          task != nullptr && sent == nullptr) {
        sent.reset(static_cast<StatsReadMessage*>(task->GetParams()->Clone()));
      }
    }
    return state;
  }

  // Members are destroyed in reverse order, so the heap fixture outlives the service, the record
  // and the cloned message declared after it.
  online_test::OnlineHeapFixture fixture;
  online_test::ScriptedTasks scriptedTasks;
  SessionServices service;
  std::vector<Id64> ids;
  ElementListPayload record;
  struct CloneDeleter {
    // The clone goes back through the message's own delete function, where unique_ptr would
    // otherwise use a plain delete.
    void operator()(TaskMessage* m) const { TaskMessageDelete(m, 1); }
  };
  std::unique_ptr<StatsReadMessage, CloneDeleter> sent;
};

TEST_F(StatisticsReadRequestTest, TheQueryFollowsTheMode) {
  struct Row {
    uint32_t mode, rows;
    uint64_t start;
    uint32_t queryType, rowCount, idsSent;
    uint64_t startSent;
  };
  const Row rows[] = {
      {1, 9, 0, 1, 3, 1, 0}, {2, 9, 0, 1, 3, 3, 0}, {3, 9, 1234, 2, 9, 0, 1234}, {4, 9, 55, 3, 9, 1, 0}};
  // Modes 1 and 2 send 3 as the row count, the number of ids listed, not the 9 asked for. Modes 3
  // and 4 send the 9. Only mode 3 passes the start value on: the 55 given with mode 4 is sent as
  // 0.
  for (const Row& row : rows) {
    ScriptStatisticsRows({});
    Query(row.mode, 3, row.rows, row.start);
    StatisticsTestReader reader(2);
    // Item 0 alone gets the field, and the query is expected to hold exactly one value for it.
    ASSERT_EQ(PropertyRecordAddField(reader.items[0].get(), 5, kStatisticsScoreField), 1u);
    record.target = &reader;
    StatsReadRequest request(&record);
    EXPECT_EQ(Run(&request), kRequestStateSucceeded) << row.mode;
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->wordA, row.queryType) << row.mode;
    EXPECT_EQ(sent->wordB, 6u);
    EXPECT_EQ(sent->lastWord, row.rowCount) << row.mode;
    EXPECT_EQ(sent->value, row.startSent) << row.mode;
    ASSERT_EQ(sent->ids.count, row.idsSent) << row.mode;
    for (uint32_t i = 0; i < row.idsSent; ++i) EXPECT_EQ(sent->ids.data[i].value, ids[i].value);
    ASSERT_EQ(sent->values.count, 1u);
    EXPECT_EQ(sent->values.data[0].key, kStatisticsScoreField);
    EXPECT_EQ(sent->values.data[0].typeByte, 5u);
    // The entry names the field and its type, but its own value stays empty (type 0), since a read
    // has nothing to send.
    EXPECT_EQ(sent->values.data[0].value.value.type, 0u);
    // Without this reset the next mode would be compared with this mode's message.
    sent.reset();
  }
}

// Of four rows, row 0 fills item 0, row 1 meets the missing item, row 2 fills item 2 and row 3 is
// past the capacity of 3. The stored count is therefore 2, the items filled.
TEST_F(StatisticsReadRequestTest, RowsFillTheItemsUpToTheCapacity) {
  ScriptStatisticsRows({10, 20, 30, 40});
  Query(3, 0, 4);
  StatisticsTestReader reader(3, {1});  // item 1 missing: row 1 is passed over
  record.target = &reader;
  {
    // The inner block destroys the request before the checks, so the items must keep their values
    // without it and the service must list no task afterwards.
    StatsReadRequest request(&record);
    EXPECT_EQ(Run(&request), kRequestStateSucceeded);
    EXPECT_EQ(request.status, 0u);
  }
  EXPECT_EQ(reader.storedCount, 2u);
  EXPECT_EQ(reader.storedWord, 77u);
  EXPECT_EQ(reader.items[0]->signedValue, 10);
  EXPECT_EQ(reader.items[0]->unsignedValue, 100u);
  EXPECT_EQ(reader.items[0]->id.value, 0x0009000000000010ull);
  EXPECT_STREQ(OnlineStringText(&reader.items[0]->name), "Kestrel");
  VariantValue score;
  ASSERT_EQ(PropertyRecordGet(reader.items[0].get(), kStatisticsScoreField, &score, 5), 1u);
  EXPECT_EQ(score.bits, 500u);
  EXPECT_EQ(reader.items[2]->signedValue, 30);  // the third row, into item 2
  EXPECT_EQ(service.ListedTaskCount(), 0u);
}

TEST_F(StatisticsReadRequestTest, TheFilterSkipsRowsOnlyWhenEnabled) {
  struct Row {
    uint32_t enabled, op;
    int64_t value;
    uint32_t count;
  };
  // Rows 10, 20, 30 against 20.
  const Row rows[] = {{0, 6, 20, 3}, {1, 6, 20, 0}, {1, 0, 20, 2}, {1, 1, 20, 1},
                      {1, 2, 20, 2}, {1, 3, 20, 1}, {1, 4, 20, 2}, {1, 5, 20, 1}};
  // Operator 6 lets all three rows through while the filter is off and none when it is on, so the
  // flag decides whether the operator counts. The capacity of 3 never limits the result.
  for (const Row& row : rows) {
    ScriptStatisticsRows({10, 20, 30});
    Query(3, 0, 3);
    StatisticsTestReader reader(3);
    reader.filterEnabled = row.enabled;
    reader.filterOperator = row.op;
    reader.filterValue = row.value;
    record.target = &reader;
    StatsReadRequest request(&record);
    EXPECT_EQ(Run(&request), kRequestStateSucceeded);
    EXPECT_EQ(reader.storedCount, row.count) << row.enabled << " " << row.op;
  }
}

TEST_F(StatisticsReadRequestTest, ARecordWithoutFieldsStillStarts) {
  ScriptStatisticsRows({});
  Query(3, 0, 1);
  StatisticsTestReader reader(1);
  record.target = &reader;
  StatsReadRequest request(&record);
  // An item without fields is no reason to refuse: the task starts and its value list is simply
  // empty.
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->values.count, 0u);
}

TEST_F(StatisticsReadRequestTest, RefusedArgumentsStartNoTask) {
  struct Row {
    uint32_t mode, idCount, capacity;
    bool hasService;
    uint32_t status;
  };
  const Row rows[] = {{1, 0, 1, true, kRequestStatusUnusable}, {2, 0, 1, true, kRequestStatusUnusable},
                      {4, 0, 1, true, kRequestStatusUnusable}, {5, 3, 1, true, kRequestStatusUnusable},
                      {3, 0, 0, true, kRequestStatusUnusable}, {3, 0, 1, false, kRequestStatusUnusable}};
  // In order: modes 1, 2 and 4 without an id, mode 5 despite its three ids, a reader without
  // capacity, and no service.
  for (const Row& row : rows) {
    Query(row.mode, row.idCount, 1);
    StatisticsTestReader reader(row.capacity);
    record.target = &reader;
    StatsReadRequest request(&record);
    request.taskService = row.hasService ? &service : nullptr;
    uint32_t state = 0;
    // The request is stepped here by hand because Run would set the service, which the last row
    // needs to be null.
    for (int i = 0; i < 6 && state < kRequestStateSucceeded; ++i) state = request.RequestStep();
    EXPECT_EQ(request.status, row.status) << row.mode;
    EXPECT_EQ(service.ListedTaskCount(), 0u);
    EXPECT_EQ(reader.storedCount, 0xFFFFFFFFu);
  }
  // A payload of another class must be recognised before it is read as an element list.
  SessionElementsPayload wrong;
  StatsReadRequest request(&wrong);
  request.taskService = &service;
  for (int i = 0; i < 6; ++i) request.RequestStep();
  EXPECT_EQ(request.status, kRequestStatusUnusable);
}

TEST_F(StatisticsReadRequestTest, ATaskWithoutAReplyEndsWithItsFilteredCode) {
  SetScriptedResult(kStatsReadTaskKind, 0x00080005, 12);
  Query(3, 0, 1);
  StatisticsTestReader reader(1);
  record.target = &reader;
  StatsReadRequest request(&record);
  // The request ends without succeeding: the code is translated by the filter, the second number,
  // 12, passes unchanged, and the reader is not touched.
  EXPECT_EQ(Run(&request), kRequestStateEnded);
  EXPECT_EQ(request.status, 0x40000008u);  // the service was down
  EXPECT_EQ(request.value, 12u);
  EXPECT_EQ(reader.storedCount, 0xFFFFFFFFu);
}

TEST(StatisticsReadStatusTest, FilterTable) {
  const uint32_t rows[][2] = {{0x10000001, 0x10000001}, {0x1000000A, 0x1000000A}, {0x20000007, 0x20000007},
                              {0x20000009, 0x20000009}, {0x40000004, 0x40000004}, {0x40000005, 0x10000008},
                              {0x40000007, 0x40000007}, {0x40000008, 0x40000008}, {0x20000001, 0x40000008},
                              {0x20000002, 0x40000008}, {0x20000005, 0x40000008}, {0x2000000C, 0x10000008}};
  // The first number is the task's status, the second what the filter makes of it. Seven rows pass
  // unchanged; 0x40000005 and 0x2000000C become 0x10000008, and 0x20000001, 0x20000002 and
  // 0x20000005 become 0x40000008.
  for (const auto& row : rows) EXPECT_EQ(FilterStatsReadStatus(row[0]), row[1]) << std::hex << row[0];
}

}  // namespace
