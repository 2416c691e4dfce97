// The session search of kinds 4 and 5 on the scripted task service: the
// type-5 message the task receives (query words, member entries, properties,
// the schema the caller's list asks for, kind 5's block), the sessions the
// reply carries copied into the caller's list (skipped entries, the most
// results, the list's end), refused arguments, a failing task, the factory,
// the game's operation through the frame loop and the final-status filter.
#include "online/requests/session_query_request.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/online_operation.h"
#include "online/request_factory.h"
#include "online/requests/search_task_records.h"
#include "online/service/operation_bodies.h"
#include "online/service/operation_params.h"
#include "online/service/operation_registry.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/request_steps.h"
#include "online/tests/scripted_tasks.h"
#include "online/values/property_list.h"

namespace {

// In these tests the ids beginning 0x1 go with type 7, the numbers, and those beginning 0x4 with
// type 12, the texts. The type given when a field is added or read has to match.
constexpr uint32_t kQueryTextField = 0x40000031;
constexpr uint32_t kQueryLevelField = 0x10000032;
constexpr uint32_t kAddedRankField = 0x10000041;
constexpr uint32_t kAddedNameField = 0x40000042;
constexpr uint32_t kFoundScoreField = 0x10000051;

VariantValue SearchInt(uint64_t bits) { return online_test::NumberValue(7, bits); }

// The caller's list: `size` session descriptions (those listed as missing
// answer null) and the fields each gains before the search.
class SearchTestList : public RequestCountObject {
 public:
  // An element is created for missing indexes too. CountValue still counts them and only ElementAt
  // hides them, so the search meets a list of, say, three members whose third answers null.
  explicit SearchTestList(uint32_t size, std::vector<uint32_t> missing = {}) : missing_(std::move(missing)) {
    for (uint32_t i = 0; i < size; ++i) elements.push_back(std::make_unique<SessionInfo>());
  }
  // The field array's storage is not released by its own destruction here, so the list frees it.
  ~SearchTestList() override { PtrVectorFree(&fields); }
  uint32_t TakeCount(uint32_t count) override {
    taken = count;
    return 1;
  }
  uint32_t CountValue() override { return uint32_t(elements.size()); }
  // Null has two meanings: an index listed as missing, or one past the end.
  SessionInfo* ElementAt(uint32_t index) override {
    for (uint32_t m : missing_)
      if (m == index) return nullptr;
    return index < elements.size() ? elements[index].get() : nullptr;
  }
  void SetCount(uint32_t count) override { storedCount = count; }
  const PropertyFieldArray* FieldList() override { return &fields; }
  // The ASSERT leaves only this helper, not the test that called it; the failure is recorded and
  // the test runs on.
  void AddField(uint8_t type, uint32_t id) {
    const PropertyFieldDescriptor d{type, id};
    ASSERT_EQ(PropertyFieldAppend(&fields, &d), 1u);
  }

  std::vector<std::unique_ptr<SessionInfo>> elements;
  PropertyFieldArray fields{1, nullptr, 0, 0, 16};
  uint32_t taken = 0;
  // A value no search in these tests stores, so "SetCount was not called" can be told from
  // "SetCount was called with 0".
  uint32_t storedCount = 0xFFFFFFFFu;

 private:
  std::vector<uint32_t> missing_;
};

// One found session: counts as given, the address's port, id and key bytes
// and a score property taken from `tag`.
SessionSearchEntry* FoundSession(SessionSearchVector* results, uint32_t c0, uint32_t c1, uint32_t c2,
                                 uint32_t c3, uint8_t tag) {
  SessionSearchEntry entry;
  entry.counts[0] = c0;
  entry.counts[1] = c1;
  entry.counts[2] = c2;
  entry.counts[3] = c3;
  // The tag marks every value that is copied later. Tag 3 gives port 2003, first id byte 3, last
  // key byte 3 and score 103, so a mixed-up session shows in several places.
  entry.address.address.port = uint16_t(2000 + tag);
  entry.sessionId.bytes[0] = tag;
  entry.key.bytes[15] = tag;
  const VariantValue score = SearchInt(100 + tag);
  if (!KeyedValueSetSet(&entry, kFoundScoreField, 7, &score)) return nullptr;
  if (!SessionSearchVectorAppend(results, &entry)) return nullptr;
  // Points at the copy inside the vector, not at the local entry, which ends with this call. The
  // caller below only tests it for null.
  return &results->data[results->count - 1];
}

struct FoundRow {
  uint32_t c0, c1, c2, c3;
  uint8_t tag;
};

void ScriptFoundSessions(std::vector<FoundRow> rows, uint32_t busy = 1) {
  TaskScript script;
  script.busyPolls = busy;
  // The rows are captured by value because the reply is built later, when this function has
  // returned and its argument is gone.
  script.reply = [rows](TaskMessage* reply) {
    // The message kind is checked before the downcast, since static_cast does not check it.
    // Answering 0 reports that the reply could not be filled.
    if (reply->typeCode != kSessionSearchTaskKind) return 0u;
    auto* r = static_cast<SessionSearchReply*>(reply);
    for (const FoundRow& row : rows)
      if (FoundSession(&r->results, row.c0, row.c1, row.c2, row.c3, row.tag) == nullptr) return 0u;
    return 1u;
  };
  SetScriptedTaskOutcome(kSessionSearchTaskKind, script);
}

class SessionQueryRequestTest : public ::testing::Test {
 protected:
  // Scripts are set outside any one test object, so they are cleared here and again in the
  // destructor to keep one test's outcome from reaching the next.
  SessionQueryRequestTest() {
    ClearScriptedTaskOutcomes();
    record.userIndex = 2;
    record.count = 4;
    record.query.firstWord = 0x51;
    record.query.secondWord = 0x52;
    PropertyListItem item;
    item.firstWord = 11;
    item.byte = 12;
    item.secondWord = 13;
    item.thirdWord = 14;
    EXPECT_EQ(PropertyListAppendItem(&record.query, &item), 1u);
    // Only the first word changes, so the second entry still carries 12, 13 and 14 from the first.
    // The entries differ in 11 against 21.
    item.firstWord = 21;
    EXPECT_EQ(PropertyListAppendItem(&record.query, &item), 1u);
    const VariantValue level = SearchInt(8);
    EXPECT_EQ(PropertyRecordSet(&record.query, kQueryLevelField, &level), 1u);
    EXPECT_EQ(PropertyRecordAddField(&record.query, 12, kQueryTextField), 1u);  // no value: sent empty
    for (uint32_t i = 0; i < kOpaqueBlockBytes; ++i) record.block.bytes[i] = uint8_t(i + 1);
  }
  ~SessionQueryRequestTest() override { ClearScriptedTaskOutcomes(); }

  // Steps the request until it reaches the succeeded state or a later one, at most 12 times, so a
  // stuck request returns its last state and fails the caller's check instead of hanging. The
  // service is set here because the constructor takes only the record and the kind.
  uint32_t Run(SessionSearchRequest* request) {
    request->taskService = &service;
    uint32_t state = 0;
    for (int i = 0; i < 12 && state < kRequestStateSucceeded; ++i) {
      state = online_test::StepWithTasks(request);
      // The message is cloned the first time the task is seen, because the task can be released
      // before the caller looks at it. Only the first message is kept, so a test that runs two
      // requests must reset sent between them.
      if (online_test::ScriptedTask* slot = online_test::ScriptedTaskOf(request->task);
          slot != nullptr && sent == nullptr) {
        sent.reset(static_cast<SessionSearchMessage*>(slot->GetParams()->Clone()));
        sentKind = slot->kind;
      }
    }
    return state;
  }

  // Declared first and so destroyed last: the cloned message and the record further down give back
  // their storage while the heap still exists.
  online_test::OnlineHeapFixture fixture;
  online_test::ScriptedTasks scriptedTasks;
  SessionServices service;
  SessionSearchParams record;
  // Clones are released through TaskMessageDelete and not by plain delete, so the unique_ptr needs
  // its own deleter.
  struct CloneDeleter {
    void operator()(TaskMessage* m) const { TaskMessageDelete(m, 1); }
  };
  std::unique_ptr<SessionSearchMessage, CloneDeleter> sent;
  uint32_t sentKind = 0;
};

TEST_F(SessionQueryRequestTest, TheMessageCarriesTheQueryAndTheListsSchema) {
  for (uint32_t kind : {4u, 5u}) {
    // An empty reply is a success with no sessions, which is why the list's count is set to 0 at
    // the end and not left at its starting value.
    ScriptFoundSessions({});
    SearchTestList list(2);
    list.AddField(7, kAddedRankField);
    list.AddField(12, kAddedNameField);
    record.object = &list;
    SessionSearchRequest request(&record, kind);
    EXPECT_EQ(Run(&request), kRequestStateSucceeded) << kind;
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sentKind, kSessionSearchTaskKind);
    EXPECT_EQ(sent->typeCode, kSessionSearchTaskKind);
    EXPECT_EQ(sent->byte, 2u);
    EXPECT_EQ(sent->words[0], 0x51u);  // query word A
    EXPECT_EQ(sent->words[1], 4u);     // the control word
    EXPECT_EQ(sent->words[2], kind == 5 ? 1u : 0u);
    EXPECT_EQ(sent->word, 0x52u);  // query word B
    // The record's block is filled for both kinds, yet kind 4 sends zeros: the kind decides
    // whether the block travels, not its contents. For kind 5 the last byte, 84, shows that the
    // whole block arrives.
    EXPECT_EQ(sent->block[0], kind == 5 ? 1u : 0u);
    EXPECT_EQ(sent->block[83], kind == 5 ? 84u : 0u);
    // The member entries, in order.
    ASSERT_EQ(sent->entries16.count, 2u);
    EXPECT_EQ(sent->entries16.data[0].word, 11u);
    EXPECT_EQ(sent->entries16.data[1].word, 21u);
    EXPECT_EQ(sent->entries16.data[1].byte, 12u);
    // The names shift by one between the two structures: the item's secondWord 13 arrives as
    // firstWord and its thirdWord 14 as secondWord, while the item's firstWord arrives as word.
    EXPECT_EQ(sent->entries16.data[1].firstWord, 13u);
    EXPECT_EQ(sent->entries16.data[1].secondWord, 14u);
    // One value per query field: the level and the text (empty).
    const uint32_t queryFields = PropertyRecordFieldCount(&record.query);
    ASSERT_EQ(sent->values.count, queryFields);
    bool level = false, text = false;
    for (uint32_t i = 0; i < sent->values.count; ++i) {
      const KeyedValue& v = sent->values.data[i];
      EXPECT_EQ(v.key, PropertyFieldWord(&record.query, i));
      EXPECT_EQ(v.typeByte, PropertyFieldType(&record.query, i));
      if (v.key == kQueryLevelField) {
        level = true;
        EXPECT_EQ(v.value.value.bits, 8u);
      }
      if (v.key == kQueryTextField) {
        text = true;
        // The inner value has type 0, meaning unset, while typeByte still names the field's
        // declared type 12. A field without a value is sent and not dropped.
        EXPECT_EQ(v.value.value.type, 0u);
      }
    }
    EXPECT_TRUE(level && text);
    // Every member gained the fields; member 0's schema is the descriptor list.
    for (auto& element : list.elements) {
      EXPECT_EQ(PropertyRecordHasField(element.get(), kAddedRankField, 7), 1u);
      EXPECT_EQ(PropertyRecordHasField(element.get(), kAddedNameField, 12), 1u);
    }
    const SessionInfo* first = list.elements[0].get();
    // Read from member 0 after the run, when it already has the added fields, so the two extra
    // fields are part of the expected count.
    ASSERT_EQ(sent->descriptors.count, PropertyRecordFieldCount(first));
    for (uint32_t i = 0; i < sent->descriptors.count; ++i) {
      EXPECT_EQ(sent->descriptors.data[i].id, PropertyFieldWord(first, i));
      EXPECT_EQ(sent->descriptors.data[i].type, PropertyFieldType(first, i));
    }
    // Added fields go behind the member's own, in the order the list gave them: the rank first,
    // the name last.
    EXPECT_EQ(sent->descriptors.data[sent->descriptors.count - 1].id, kAddedNameField);
    EXPECT_EQ(list.storedCount, 0u);  // nothing found
    // Without this, Run would keep kind 4's message and the second pass would check the wrong one.
    sent.reset();
  }
}

TEST_F(SessionQueryRequestTest, WithoutFieldsMemberZerosSchemaStillTravels) {
  ScriptFoundSessions({});
  SearchTestList list(1);
  record.object = &list;
  // The list asks for no extra fields either, so the descriptors can come only from the fields a
  // session description starts with.
  record.query.Reset();  // no member entries and no fields
  SessionSearchRequest request(&record, 4);
  EXPECT_EQ(Run(&request), kRequestStateSucceeded);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->entries16.count, 0u);
  EXPECT_EQ(sent->descriptors.count, PropertyRecordFieldCount(list.elements[0].get()));
  EXPECT_EQ(sent->descriptors.data[0].id, kSessionInfoSchema[0].id);
}

TEST_F(SessionQueryRequestTest, FoundSessionsFillTheListUpToTheMost) {
  struct Row {
    uint32_t kind, most, listSize;
    uint32_t written;
  };
  // Four found sessions, the second with no slots (passed over).
  const Row rows[] = {{4, 4, 4, 3}, {5, 4, 4, 3}, {4, 1, 4, 1}, {4, 4, 2, 2}, {4, 0, 4, 0}};
  // The number written is the smallest of the usable sessions, the most asked for and the list's
  // size. Three of the four are usable, giving min(3, 4, 4) = 3, min(3, 1, 4) = 1, min(3, 4, 2) =
  // 2 and min(3, 0, 4) = 0.
  for (const Row& row : rows) {
    // The first and third numbers are slots, the second and fourth are filled slots. Only the row
    // with tag 2 has both slot numbers at 0 and is passed over, although its filled numbers are 3.
    // One non-zero slot number is enough: tag 3 has 0 and 6, tag 4 has 8 and 0.
    ScriptFoundSessions({{4, 1, 2, 0, 1}, {0, 3, 0, 3, 2}, {0, 0, 6, 5, 3}, {8, 7, 0, 6, 4}});
    SearchTestList list(row.listSize);
    record.object = &list;
    record.count = row.most;
    // Planted in element 0 before the search, so the check at the end can tell a reset element
    // from one that was only written over.
    const VariantValue stale = SearchInt(99);
    ASSERT_EQ(PropertyRecordSet(list.elements[0].get(), kQueryLevelField, &stale), 1u);
    {
      SessionSearchRequest request(&record, row.kind);
      EXPECT_EQ(Run(&request), kRequestStateSucceeded) << row.most;
    }
    // Checked outside the inner block, because the task leaves the service's list when the request
    // is destroyed.
    EXPECT_EQ(service.ListedTaskCount(), 0u);  // released with the request
    EXPECT_EQ(list.storedCount, row.written) << row.most;
    // A session that is passed over leaves no gap: list element 1 holds the session with tag 3,
    // not an empty place for tag 2.
    const uint8_t tags[] = {1, 3, 4};
    for (uint32_t n = 0; n < row.written; ++n) {
      const SessionInfo* e = list.elements[n].get();
      const uint8_t tag = tags[n];
      EXPECT_EQ(e->address.address.port, 2000 + tag) << n;
      EXPECT_EQ(e->sessionId.bytes[0], tag);
      EXPECT_EQ(e->sessionKey.bytes[15], tag);
      // This field records how the session was found: 1 for the search with a block, 0 for the one
      // with a query.
      EXPECT_EQ(OnlineGetFieldF(e), row.kind == 5 ? 1u : 0u);
      VariantValue score;
      ASSERT_EQ(PropertyRecordGet(const_cast<SessionInfo*>(e), kFoundScoreField, &score, 7), 1u);
      EXPECT_EQ(score.bits, 100u + tag);
    }
    if (row.written != 0) {
      // The first found session's counts: slots 4 and 2, filled 1 and 0.
      const SessionInfo* e = list.elements[0].get();
      // The order changes on the way: the reply's 4, 1, 2, 0 is stored as slots 4 and 2 followed
      // by filled 1 and 0.
      EXPECT_EQ(OnlineGetFieldB(e), 4u);
      EXPECT_EQ(OnlineGetFieldC(e), 2u);
      EXPECT_EQ(OnlineGetFieldD(e), 1u);
      EXPECT_EQ(OnlineGetFieldE(e), 0u);
      VariantValue level;  // the element's old values were reset
      EXPECT_EQ(PropertyRecordGet(list.elements[0].get(), kQueryLevelField, &level, 7), 0u);
    }
  }
}

TEST_F(SessionQueryRequestTest, UnusableArgumentsStartNoTask) {
  SessionSearchParams wrongType;
  // The object is of the right class and only its type code is wrong. The request receives an
  // untyped pointer, so the code is all it has to judge the record by.
  wrongType.typeCode = 4;
  struct Row {
    const char* name;
    uint32_t listSize;
    std::vector<uint32_t> missing;
    bool withFields, withList, cancelled, withService;
    void* argument;
    uint32_t status;
  };
  // The last two rows fail for different reasons. With fields to add, every member must exist, so
  // a null at index 2 is enough. Without fields, member 0 is still needed because its schema is
  // sent.
  const Row rows[] = {
      {"no record", 1, {}, false, true, false, true, nullptr, kRequestStatusUnusable},
      {"wrong type", 1, {}, false, true, false, true, &wrongType, kRequestStatusUnusable},
      {"no service", 1, {}, false, true, false, false, &record, kRequestStatusUnusable},
      {"cancelled", 1, {}, false, true, true, true, &record, kRequestStatusCancelled},
      {"no list", 1, {}, false, false, false, true, &record, kRequestStatusUnusable},
      {"no members", 0, {}, false, true, false, true, &record, kRequestStatusUnusable},
      {"a null member with fields", 3, {2}, true, true, false, true, &record, kRequestStatusUnusable},
      {"member 0 null", 2, {0}, false, true, false, true, &record, kRequestStatusUnusable},
  };
  for (const Row& row : rows) {
    SearchTestList list(row.listSize, row.missing);
    if (row.withFields) list.AddField(7, kAddedRankField);
    record.object = row.withList ? &list : nullptr;
    SessionSearchRequest request(row.argument, 4);
    if (row.withService) request.taskService = &service;
    // Set before the first step, with arguments that are otherwise usable, so the status must name
    // the cancel and not a bad argument.
    if (row.cancelled) request.cancelRequested = 1;
    uint32_t state = 0;
    // Always four steps, unlike Run: the request must have ended by then and must stay ended
    // through any steps that remain.
    for (int i = 0; i < 4; ++i) state = online_test::StepWithTasks(&request);
    EXPECT_EQ(state, kRequestStateEnded) << row.name;
    EXPECT_EQ(request.status, row.status) << row.name;
    EXPECT_EQ(service.ListedTaskCount(), 0u) << row.name;
    EXPECT_EQ(list.storedCount, 0xFFFFFFFFu) << row.name;
  }
}

TEST_F(SessionQueryRequestTest, ATaskWithoutAReplyEndsWithItsMappedFilteredStatus) {
  TaskScript script;
  script.busyPolls = 1;
  script.resultValue = 17;
  SearchTestList list(2);
  record.object = &list;
  // The service-down code, which the search's filter turns into its own
  // failure, and a code the base table folds to the generic failure.
  const uint32_t rows[][2] = {{0x00080005, 0x40000008}, {0x8000FFFF, kRequestGenericFailure}};
  for (const auto& row : rows) {
    // Only the code changes between the rows; the result value 17 must reach request.value in
    // both, whatever the status becomes.
    script.resultCode = row[0];
    SetScriptedTaskOutcome(kSessionSearchTaskKind, script);
    {
      SessionSearchRequest request(&record, 5);
      EXPECT_EQ(Run(&request), kRequestStateEnded);
      EXPECT_EQ(request.status, row[1]) << std::hex << row[0];
      EXPECT_EQ(request.value, 17u);
    }
    EXPECT_EQ(list.storedCount, 0xFFFFFFFFu);  // the list is not touched
    EXPECT_EQ(service.ListedTaskCount(), 0u);
  }
}

// Each code either passes unchanged or becomes one of two: 0x10000008 or 0x40000008. The leading
// digit does not decide which: 0x20000004 goes to 0x10000008 while its neighbours 0x20000003 and
// 0x20000005 go to 0x40000008.
TEST(SessionQueryFilterTest, FilterTable) {
  struct Row {
    uint32_t in, out;
  };
  const Row rows[] = {
      {0x10000001, 0x10000001}, {0x1000000A, 0x1000000A}, {0x1000000B, 0x10000008}, {0x20000001, 0x40000008},
      {0x20000002, 0x40000008}, {0x20000003, 0x40000008}, {0x20000004, 0x10000008}, {0x20000005, 0x40000008},
      {0x20000007, 0x20000007}, {0x20000009, 0x20000009}, {0x40000001, 0x40000001}, {0x40000003, 0x40000003},
      {0x40000004, 0x40000008}, {0x40000005, 0x10000008}, {0x40000006, 0x40000006}, {0x40000007, 0x40000008},
      {0x40000008, 0x40000008}, {0x40000009, 0x40000009}, {0x4000000A, 0x10000008}};
  for (const Row& row : rows) EXPECT_EQ(FilterSessionSearchStatus(row.in), row.out) << std::hex << row.in;
}

// The game's operations of kinds 4 and 5, through the library.
class SessionQueryGameTest : public ::testing::Test {
 protected:
  // The registry and the services are fetched only after Start, because they belong to the running
  // library.
  SessionQueryGameTest() : lib_("Plover", 0x0009000000000C44ull, 4) {
    ClearScriptedTaskOutcomes();
    lib_.Start();
    registry_ = GetOperationRegistry();
    service_ = GetUserManager()->sessionServices;
  }
  // Operations still pending are drained before Stop, while the library they run in is still up.
  // The body finishes before any member is destroyed, and fixture_, declared first, goes last.
  ~SessionQueryGameTest() override {
    ClearScriptedTaskOutcomes();
    online_test::DrainOperationRegistry(registry_);
    lib_.Stop();
    OnlineInstance::Default().Enter();
  }
  online_test::OnlineHeapFixture fixture_{8u << 20};
  online_test::LibraryInstance lib_;
  online_test::ScriptedTasks scriptedTasks_;
  OperationRegistry* registry_ = nullptr;
  SessionServices* service_ = nullptr;
};

TEST_F(SessionQueryGameTest, TheFactoryBuildsTheSearchForKindsFourAndFive) {
  SessionSearchParams params;
  for (uint32_t kind : {4u, 5u}) {
    OnlineOperation op;
    OnlineRequest* request = CreateOnlineRequest(&op, kind, &params);
    ASSERT_NE(request, nullptr);
    // The cast checks the concrete class, not just that some request came back: null here means
    // another type was built for the kind.
    auto* search = dynamic_cast<SessionSearchRequest*>(request);
    ASSERT_NE(search, nullptr) << kind;
    EXPECT_EQ(search->variant, kind == 5 ? 1u : 0u);
    // The factory fills in the service itself; the tests that build a request by hand have to set
    // it.
    EXPECT_EQ(search->taskService, service_);
    EXPECT_EQ(request->kind, kind);
  }
}

// The search's message as the task table's running search task received it
// (a copy; null while none runs).
SessionSearchMessage* RunningSearchMessage() {
  // Walks the task table and takes the first scripted search task that has a message. The
  // dynamic_cast passes over other task types. The caller owns the clone and must release it with
  // TaskMessageDelete.
  TaskTable* table = GetTaskTable();
  if (table == nullptr) return nullptr;
  for (auto* node = table->entries.head; node != nullptr; node = node->next) {
    auto* task = dynamic_cast<online_test::ScriptedTask*>(node->value.task);
    if (task != nullptr && task->kind == kSessionSearchTaskKind && task->GetParams() != nullptr)
      return static_cast<SessionSearchMessage*>(task->GetParams()->Clone());
  }
  return nullptr;
}

// The body keeps copies of the caller's query (kind 4) and block (kind 5):
// both are gone before the request starts, and the task still gets them.
TEST_F(SessionQueryGameTest, TheCallersQueryAndBlockReachTheTaskAfterTheyAreGone) {
  struct CloneDeleter {
    void operator()(TaskMessage* m) const { TaskMessageDelete(m, 1); }
  };
  const PropertyList fresh;
  // The number of fields a new list has by itself. The query adds one, so the task must receive
  // exactly this number plus one.
  const uint32_t classFields = PropertyRecordFieldCount(&fresh);
  for (uint32_t kind : {4u, 5u}) {
    ScriptFoundSessions({{2, 0, 2, 1, 7}}, 2);
    SearchTestList list(2);
    OperationRecord r;
    {
      PropertyList query;
      query.firstWord = 0x61;
      query.secondWord = 0x62;
      PropertyListItem item;
      item.firstWord = 31;
      item.byte = 3;
      ASSERT_EQ(PropertyListAppendItem(&query, &item), 1u);
      const VariantValue level = SearchInt(8);
      ASSERT_EQ(PropertyRecordSet(&query, kQueryLevelField, &level), 1u);
      OpaqueBlock block;
      block.bytes[0] = 0xA5;
      block.bytes[83] = 0x5A;
      if (kind == 4) {
        BeginSessionSearch(&r, &query, &list, 20);
      } else {
        BeginSessionSearchWithBlock(&r, &block, &list);
      }
    }
    ASSERT_EQ(r.resultCode, 0u) << kind;
    std::unique_ptr<SessionSearchMessage, CloneDeleter> sent;
    // The message is looked for after each frame until it is found, because the task leaves the
    // table once it is done. The limit of 50 frames turns a stuck operation into failed checks
    // instead of an endless loop.
    for (int frames = 0; OperationRegistryIsPending(registry_, &r) && frames < 50; ++frames) {
      lib_.Frame();
      if (sent == nullptr) sent.reset(RunningSearchMessage());
    }
    EXPECT_EQ(r.resultCode, 0u) << kind;
    ASSERT_NE(sent, nullptr) << kind;
    if (kind == 4) {
      EXPECT_EQ(sent->words[0], 0x61u);  // query word A
      EXPECT_EQ(sent->word, 0x62u);      // query word B
      ASSERT_EQ(sent->entries16.count, 1u);
      EXPECT_EQ(sent->entries16.data[0].word, 31u);
      EXPECT_EQ(sent->entries16.data[0].byte, 3u);
      // The caller's list's class field (unset) and the one it added: the
      // caller's fields and no others.
      ASSERT_EQ(sent->values.count, classFields + 1);
      bool level = false;
      for (uint32_t i = 0; i < sent->values.count; ++i) {
        if (sent->values.data[i].key != kQueryLevelField) continue;
        level = true;
        EXPECT_EQ(sent->values.data[i].value.value.bits, 8u);
      }
      EXPECT_TRUE(level);
      EXPECT_EQ(sent->block[0], 0u);
    } else {
      // Kind 5 takes no query, only the block.
      EXPECT_EQ(sent->words[0], 0u);
      // Kind 5 sends no values at all, not even the unset class fields that kind 4 sends along.
      EXPECT_EQ(sent->values.count, 0u);
      EXPECT_EQ(sent->block[0], 0xA5u);
      EXPECT_EQ(sent->block[83], 0x5Au);
    }
    EXPECT_EQ(list.storedCount, 1u) << kind;
  }
}

TEST_F(SessionQueryGameTest, TheGamesSearchFillsTheListThroughTheFrameLoop) {
  ScriptFoundSessions({{2, 0, 2, 1, 7}, {4, 1, 0, 0, 9}}, 2);
  SearchTestList list(20);
  OperationRecord r;
  // A null query is accepted and still finds sessions; the search then runs without the caller's
  // conditions.
  BeginSessionSearch(&r, nullptr, &list, 20);
  ASSERT_EQ(r.resultCode, 0u);
  // The list is told the most results while the operation is being started, before any frame has
  // run.
  EXPECT_EQ(list.taken, 20u);
  online_test::FramesWhilePending(registry_, &r, lib_);
  EXPECT_EQ(r.state, kOperationFinished);
  EXPECT_EQ(r.resultCode, 0u);
  // Both scripted sessions have slots, 2 and 2 for the first and 4 and 0 for the second, so
  // neither is passed over and element 1 carries tag 9.
  EXPECT_EQ(list.storedCount, 2u);
  EXPECT_EQ(list.elements[1]->sessionId.bytes[0], 9u);
  EXPECT_EQ(OnlineGetFieldF(list.elements[1].get()), 0u);
  EXPECT_EQ(service_->ListedTaskCount(), 0u);
}

}  // namespace
