// The session search task through the task table and the scripted session
// service: a filter search delivers the matching sessions with their
// contexts and properties (the host values 0), a lookup by an accepted
// record delivers its one session with its host's probe answer, a host that
// does not answer, a refused or given-up probe, a record of another user and a lookup
// that finds nothing; refusals, a search past its time-out, and a results
// block whose counts or offsets pass its buffer. The platform property
// conversions both ways.
#include "online/tasks/session_search_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/search_task_records.h"
#include "online/root/online_alloc.h"
#include "online/services/qos_manager.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xsession_search.h"
#include "tools/fixtures/platform_result_writer.h"

namespace {

// Runs the session search task against a scripted session service and a scripted network, and
// checks what it delivers and how it refuses. Most tests fill a SessionSearchMessage with Filters
// or ById and pass it to Search, which starts the task, runs it to its end and takes the results.
// A lookup by id also probes the session's host, so HostListens has to publish an answer first if
// the session is to be delivered. Two tests build the task directly so that they can write its
// result buffer. The last two check the property conversions alone. This id is the one signed in
// as user 0, whose accepted records may be looked up.
constexpr uint64_t kSearchOwnId = 0x0009000000000007ull;

// Every byte follows from the tag, so a test can work out what to expect: tag 0x10 gives an id
// starting at 0x10, a host block starting at 0x40 and a key ending in 0x8F. The mode goes into
// context 0x0000000A, the one Filters searches by. Tags must lie far enough apart for the ids to
// differ.
zorn::xapi::ScriptedSession SearchSession(uint8_t tag, uint32_t mode) {
  zorn::xapi::ScriptedSession s;
  for (int i = 0; i < 8; ++i) s.id[i] = uint8_t(tag + i);
  for (int i = 0; i < 36; ++i) s.host[i] = uint8_t(tag + 0x30 + i);
  for (int i = 0; i < 16; ++i) s.key[i] = uint8_t(tag + 0x70 + i);
  s.openPublic = 3;
  s.filledPublic = 1;
  s.openPrivate = 1;
  s.contexts = {{0x0000000A, mode}};
  zorn::xapi::ScriptedProperty text;
  text.id = 0x40008001;
  text.type = kPlatformTypeText;
  // Five big-endian 16-bit units without a terminator. The last, 0x00E9, needs two bytes in UTF-8,
  // so the text also tests the conversion beyond ASCII.
  text.data = {0x00, 'R', 0x00, 'i', 0x00, 'n', 0x00, 'g', 0x00, 0xE9};
  zorn::xapi::ScriptedProperty number;
  number.id = 0x10008002;
  number.type = kPlatformTypeInt32;
  number.bits = 77;
  s.properties = {text, number};
  return s;
}

// Counts over all messages recorded so far in the test, so the number adds up across several
// searches.
size_t SearchMessageCount(uint32_t message) {
  size_t n = 0;
  for (const auto& m : zorn::xapi::RecordedMessages()) n += m.message == message ? 1 : 0;
  return n;
}

// Returns null when the key is missing. The pointer leads into the entry's own list, so it is good
// only while the reply lives.
const KeyedValue* FindValue(const SessionSearchEntry& e, uint32_t key) {
  for (uint32_t i = 0; i < e.values.count; ++i) {
    if (e.values.data[i].key == key) return &e.values.data[i];
  }
  return nullptr;
}

class SessionSearchTaskTest : public ::testing::Test {
 protected:
  SessionSearchTaskTest() {
    // The scripted platform state is shared by all tests, so it is reset and the user signed in
    // before the services are created.
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::SetSessionServiceScripted(true);
    zorn::xapi::SetUserXuid(0, kSearchOwnId);
    zorn::xapi::ResetNetForTests();
    zorn::xapi::ResetQosListeners();
    CreateSessionServices();
    table_ = GetTaskTable();
  }
  ~SessionSearchTaskTest() override {
    DestroySessionServices();
    // Checked for every test in the suite: once the services are gone, no probe may still hold a
    // block. It has to come before the resets below.
    EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
    zorn::xapi::ResetQosListeners();
    zorn::xapi::ResetMiscForTests();
  }
  // The session's host answers probes of its id with its two words, as a
  // host's create publishes them.
  static void HostListens(const zorn::xapi::ScriptedSession& session, uint32_t wordA, uint32_t wordB) {
    const uint8_t game[3] = {1, 2, 3};
    // A failed ASSERT leaves this helper only and the calling test goes on, as in the other static
    // helpers.
    ASSERT_NE(QosListenStart(GetQosManager(), session.id, wordA, wordB, game, sizeof game, 0), 0u);
  }
  static void Filters(SessionSearchMessage* params, uint32_t most, uint32_t mode) {
    // The query number 4 is read back from the recorded message. The limit goes in words[1], where
    // 0 makes the task refuse the search.
    params->byte = 0;
    params->words[0] = 4;  // the query number
    params->words[1] = most;
    VariantValue v;
    v.type = 6;
    v.bits = mode;
    ASSERT_EQ(KeyedValueSetSet(params, 0x0000000A, 6, &v), 1u);
  }
  static void ById(SessionSearchMessage* params, uint64_t user, const uint8_t* sessionId) {
    // This word and the block turn the message into a lookup by record: the user id sits
    // big-endian in the first eight bytes and the session id at its fixed offset. Filters sets
    // neither.
    params->words[2] = 1;
    StoreBE64(params->block, user);
    std::memcpy(params->block + kAcceptedRecordSessionIdOffset, sessionId, 8);
  }
  TaskHandle Start(const SessionSearchMessage& params, float timeout = 30.0f) {
    return table_->StartTask(kSessionSearchTaskKind, &params, timeout);
  }
  // Starts the search, runs it to its end and takes its results into out;
  // the take's answer.
  uint32_t Search(const SessionSearchMessage& params, TaskHandle* t, void* out, float timeout = 30.0f,
                  uint32_t advanceMs = 0) {
    *t = Start(params, timeout);
    RunToEnd(*t, advanceMs);
    // Answers 1 when results were delivered, even if there are none, and 0 on a refusal; the codes
    // are then read from the handle's words. The out parameter is untyped so that a test can pass
    // a reply of the wrong type.
    return table_->TakeResults(t, out);
  }
  void RunToEnd(const TaskHandle& t, uint32_t advanceMs = 0) {
    // At most 200 frames. With advanceMs at 100 the clock can move 20 seconds, which is how the
    // tests get past a time-out of 1.0f.
    online_test::RunClockedToEnd(
        table_, t, {.frames = 200, .messages = true, .clock = &fixture_, .advanceMs = advanceMs});
  }
  online_test::OnlineHeapFixture fixture_{4u << 20};
  TaskTable* table_ = nullptr;
};

TEST_F(SessionSearchTaskTest, AFilterSearchDeliversTheMatchingSessionsWithTheirValues) {
  zorn::xapi::ScriptedSession empty = SearchSession(0x50, 2);
  // Matches the filter but has no filled slot, and is left out of the results for that reason.
  empty.filledPublic = 0;
  zorn::xapi::SetScriptedSessions(
      {SearchSession(0x10, 2), SearchSession(0x20, 3), empty, SearchSession(0x30, 2)});
  SessionSearchMessage params;
  Filters(&params, 8, 2);
  TaskHandle t;
  SessionSearchReply out;
  ASSERT_EQ(Search(params, &t, &out), 1u);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  // Of the four sessions, 0x20 fails the filter and 0x50 is empty, which leaves 0x10 and 0x30 in
  // the order they were scripted.
  ASSERT_EQ(out.results.count, 2u);
  const SessionSearchEntry& first = out.results.data[0];
  EXPECT_EQ(first.sessionId.bytes[0], 0x10);
  EXPECT_EQ(out.results.data[1].sessionId.bytes[0], 0x30);
  // The tag 0x10 plus the host block's offset 0x30.
  EXPECT_EQ(first.address.address.block[0], 0x40);
  EXPECT_EQ(first.key.bytes[15], 0x10 + 0x70 + 15);
  EXPECT_EQ(first.counts[0], 4u);  // public slots: open + filled
  EXPECT_EQ(first.counts[1], 1u);
  // Private slots follow the same rule as public ones: one open plus none filled gives 1, and the
  // next count is the filled number, 0.
  EXPECT_EQ(first.counts[2], 1u);
  EXPECT_EQ(first.counts[3], 0u);
  ASSERT_NE(FindValue(first, kSearchHostValue1Id), nullptr);
  // A filter search has no probe answer to put here, but both host values are still present, as 0.
  EXPECT_EQ(FindValue(first, kSearchHostValue1Id)->value.value.bits, 0u);
  EXPECT_EQ(FindValue(first, kSearchHostValue2Id)->value.value.type, 6);
  EXPECT_EQ(FindValue(first, 0x0000000A)->value.value.bits, 2u);
  const KeyedValue* text = FindValue(first, 0x40008001);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->typeByte, 12);
  EXPECT_EQ(std::string(static_cast<const char*>(text->value.value.pointer)), "Ring\xC3\xA9");
  EXPECT_EQ(FindValue(first, 0x10008002)->value.value.bits, 77u);
  // The filter reached the service as a context.
  const auto messages = zorn::xapi::RecordedMessages();
  ASSERT_EQ(SearchMessageCount(kXmsgSessionSearch), 1u);
  // Offset 14 holds the number of contexts, here the single filter; offset 0 holds the query
  // number.
  EXPECT_EQ(LoadBE16(messages.back().buffer.data() + 14), 1u);
  EXPECT_EQ(LoadBE32(messages.back().buffer.data()), 4u);
}

TEST_F(SessionSearchTaskTest, ALookupByAnAcceptedRecordDeliversItsSession) {
  const zorn::xapi::ScriptedSession session = SearchSession(0x60, 1);
  zorn::xapi::SetScriptedSessions({SearchSession(0x10, 1), session});
  // The host must be listening before the search, or the session would be found and then dropped.
  HostListens(session, 7, 0x1234);
  SessionSearchMessage params;
  ById(&params, kSearchOwnId, session.id);
  TaskHandle t;
  SessionSearchReply out;
  ASSERT_EQ(Search(params, &t, &out), 1u);
  ASSERT_EQ(out.results.count, 1u);
  EXPECT_EQ(std::memcmp(out.results.data[0].sessionId.bytes, session.id, 8), 0);
  // The host's probe answer: its two published words.
  EXPECT_EQ(FindValue(out.results.data[0], kSearchHostValue1Id)->value.value.bits, 7u);
  EXPECT_EQ(FindValue(out.results.data[0], kSearchHostValue2Id)->value.value.bits, 0x1234u);
  EXPECT_EQ(SearchMessageCount(kXmsgSessionSearchById), 1u);

  const uint8_t unknown[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  SessionSearchMessage missing;
  ById(&missing, kSearchOwnId, unknown);
  TaskHandle none;
  SessionSearchReply nothing;
  // An id that nobody knows is a success with an empty list, unlike the refusal further down.
  ASSERT_EQ(Search(missing, &none, &nothing), 1u);
  EXPECT_EQ(none.words[kTicketValue], 0u);
  EXPECT_EQ(nothing.results.count, 0u);

  SessionSearchMessage other;
  // The record names a user other than the one signed in, which ends the task with its own code.
  ById(&other, kSearchOwnId + 1, session.id);
  TaskHandle refused;
  EXPECT_EQ(Search(other, &refused, &nothing), 0u);
  EXPECT_EQ(refused.words[kTicketValue], 0x80003u);
  EXPECT_EQ(SearchMessageCount(kXmsgSessionSearchById), 2u);  // none for another user's record
}

TEST_F(SessionSearchTaskTest, AFoundSessionWhoseHostDoesNotAnswerIsNotDelivered) {
  const zorn::xapi::ScriptedSession session = SearchSession(0x60, 1);
  zorn::xapi::SetScriptedSessions({session});
  // Nobody listens for the session: the probe ends without contact.
  SessionSearchMessage params;
  ById(&params, kSearchOwnId, session.id);
  TaskHandle t;
  SessionSearchReply out;
  ASSERT_EQ(Search(params, &t, &out), 1u);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  EXPECT_EQ(out.results.count, 0u);

  // A probe still running at the time-out drops the session too, no error.
  HostListens(session, 7, 8);
  zorn::xapi::SetQosLookupsPending(true);
  TaskHandle late;
  SessionSearchReply none;
  // The clock passes the time-out while the probe is still open, and the take still succeeds. A
  // time-out during the search itself is reported as an error instead.
  ASSERT_EQ(Search(params, &late, &none, 1.0f, 100), 1u);
  EXPECT_EQ(late.words[kTicketValue], 0u);
  EXPECT_EQ(none.results.count, 0u);
  zorn::xapi::SetQosLookupsPending(false);
}

TEST_F(SessionSearchTaskTest, ARefusedProbeEndsTheLookupAndAGivenUpProbeIsReleased) {
  const zorn::xapi::ScriptedSession session = SearchSession(0x60, 1);
  zorn::xapi::SetScriptedSessions({session});
  HostListens(session, 7, 8);
  // The probe call itself fails here, which is a different case from a probe that starts and gets
  // no answer.
  zorn::xapi::InjectError("XNetQosLookup", 0x80070057, 1);
  SessionSearchMessage params;
  ById(&params, kSearchOwnId, session.id);
  TaskHandle t;
  SessionSearchReply out;
  Search(params, &t, &out);
  // The platform's error code arrives in the extra word of the handle.
  EXPECT_EQ(t.words[kTicketExtra], 0x80070057u);
  EXPECT_EQ(out.results.count, 0u);

  // A task given up while its probe runs still waits for its time-out (the
  // search takes no cancel), then gives the probe's block back.
  zorn::xapi::SetQosLookupsPending(true);
  TaskHandle c = Start(params, 1.0f);
  // Runs the task just far enough for the probe to hold its block, so that the release below falls
  // in the middle of the probe.
  for (int i = 0; i < 50 && zorn::xapi::OutstandingQosBlocks() == 0; ++i) {
    table_->UpdateAll();
    zorn::xapi::PollMessageRequests();
  }
  ASSERT_EQ(zorn::xapi::OutstandingQosBlocks(), 1u);
  EXPECT_FALSE(table_->IsTaskComplete(c));
  // After this the handle is no longer used; the task is followed through the table's listed
  // count.
  table_->ReleaseTask(c);
  // Up to 50 rounds of 100 ms take the clock to 5 seconds, past the time-out of 1.0f. The real
  // sleep gives other threads time to run while the test clock jumps ahead.
  for (int i = 0; i < 50 && table_->ListedCount() != 0; ++i) {
    fixture_.Advance(100);
    table_->UpdateAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(table_->ListedCount(), 0u);
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
  zorn::xapi::SetQosLookupsPending(false);
}

TEST_F(SessionSearchTaskTest, RefusalsBeforeAnyRequest) {
  SessionSearchMessage noResults;
  // A limit of zero results is refused as a bad parameter.
  Filters(&noResults, 0, 1);
  TaskHandle t;
  SessionSearchReply out;
  EXPECT_EQ(Search(noResults, &t, &out), 0u);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultBadParams);
  SessionSearchMessage badFilter;
  Filters(&badFilter, 4, 1);
  VariantValue v;
  v.type = 7;
  // Type 7 cannot be turned into a platform property, and this one value spoils the whole search
  // although the filter beside it is good.
  ASSERT_EQ(KeyedValueSetSet(&badFilter, 0x20000001, 7, &v), 1u);
  TaskHandle bad;
  EXPECT_EQ(Search(badFilter, &bad, &out), 0u);
  EXPECT_EQ(bad.words[kTicketValue], kTaskResultBadParams);
  // Checked before the next search, because that one does send its message and is refused only
  // when its results are taken.
  EXPECT_EQ(SearchMessageCount(kXmsgSessionSearch), 0u);
  // A reply of another type: the search runs normally, and the take refuses to fill it.
  EmptyTaskReply wrong(6);
  SessionSearchMessage fine;
  Filters(&fine, 4, 1);
  TaskHandle ok;
  EXPECT_EQ(Search(fine, &ok, &wrong), 0u);
  EXPECT_EQ(ok.words[kTicketValue], kTaskResultBadParams);
}

TEST_F(SessionSearchTaskTest, ASearchPastItsTimeOutIsCancelledOnTheWorker) {
  zorn::xapi::QueueMessageCompletion({100000, 0});
  SessionSearchMessage params;
  Filters(&params, 4, 1);
  TaskHandle t;
  SessionSearchReply out;
  EXPECT_EQ(Search(params, &t, &out, 1.0f, 100), 0u);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultTimedOut);
  // The timed-out message request was withdrawn and is not left pending with the platform.
  EXPECT_EQ(zorn::xapi::PendingMessageRequestCount(), 0u);
}

TEST_F(SessionSearchTaskTest, AResultsBlockPastItsBufferIsRefusedAndStrayDataDropped) {
  zorn::xapi::SetScriptedSessions({SearchSession(0x10, 1)});
  SessionSearchMessage params;
  Filters(&params, 2, 1);
  // Built without the task table, so that the test can reach the result buffer and call GetResults
  // several times. The task works on a copy of the parameters.
  SessionSearchTask task(params.Clone());
  for (int i = 0; i < 50 && !task.IsComplete(); ++i) {
    task.Update();
    zorn::xapi::PollMessageRequests();
  }
  ASSERT_EQ(task.GetResultCode(), 0u) << std::hex << task.GetResultDetail() << " step " << task.GetStep();
  // Points into the task's own buffer, so the edits below change what GetResults reads.
  uint8_t* block = task.resultBuffer;
  const uint32_t size = task.resultBufferSize;
  uint8_t* record = block + kSessionSearchHeaderBytes;
  struct Case {
    uint32_t at;
    uint32_t value;
  };
  // Four fields, each pushed past the block: a record count one more than could fit, a records
  // offset at the very end, a huge count inside the record, and an offset that leaves just four
  // bytes, too few for the entry it points to.
  for (const Case c :
       {Case{0, size / kSessionSearchRecordBytes + 1}, Case{4, size},
        Case{kSessionSearchHeaderBytes + 76, 0x0FFFFFFF}, Case{kSessionSearchHeaderBytes + 88, size - 4}}) {
    std::vector<uint8_t> saved(block, block + size);
    StoreBE32(block + c.at, c.value);
    SessionSearchReply out;
    // Clears the failure left by the previous case, so the code checked below comes from this one.
    task.SetResult(0, 0);
    EXPECT_EQ(task.GetResults(&out), 0u) << c.at;
    EXPECT_EQ(task.GetResultCode(), kTaskResultFailed);
    // Puts the whole block back, so the cases do not build on each other's damage.
    std::memcpy(block, saved.data(), size);
  }
  // A text whose data offset passes the block is left out; the rest stays.
  const uint32_t properties = LoadBE32(record + 84);
  // The first property is the text, and its data offset lies at byte 20. With size - 2 there, only
  // two of its ten bytes would lie inside the block.
  StoreBE32(block + properties + 20, size - 2);
  SessionSearchReply out;
  ASSERT_EQ(task.GetResults(&out), 1u);
  ASSERT_EQ(out.results.count, 1u);
  EXPECT_EQ(FindValue(out.results.data[0], 0x40008001), nullptr);
  EXPECT_EQ(FindValue(out.results.data[0], 0x10008002)->value.value.bits, 77u);
}

TEST_F(SessionSearchTaskTest, AWrittenResultsBlockIsDeliveredAsTheCallerReadsIt) {
  fixtures::SearchResultSpec a;
  a.id[0] = 0x70;
  a.host[4] = 127;
  a.key[0] = 0x99;
  a.openPrivate = 2;
  a.filledPrivate = 1;
  a.contexts = {{kSearchHostValue1Id, 42}};  // replaces the host value of the same id and type
  fixtures::PlatformPropertySpec blob;
  blob.id = 0x60000001;
  blob.type = 6;
  blob.data = {9, 8, 7};
  a.properties = {blob};
  fixtures::SearchResultSpec noSlots;
  fixtures::SearchResultSpec unfilled;
  unfilled.openPublic = 4;
  // The first session has no slots and the last has four open but none filled, so only the middle
  // one is expected back.
  const fixtures::Bytes block = fixtures::WriteSessionSearchResults({noSlots, a, unfilled});
  SessionSearchMessage params;
  Filters(&params, 3, 1);
  SessionSearchTask task(params.Clone());
  SetOnlineAllocTag(2);
  // The buffer comes from the library's allocator and the test does not free it after giving it to
  // the task. The allocation tag is changed for this one call and then set back to 0.
  task.resultBuffer = static_cast<uint8_t*>(OnlineAllocFlags(uint32_t(block.size()), 16));
  SetOnlineAllocTag(0);
  ASSERT_NE(task.resultBuffer, nullptr);
  task.resultBufferSize = uint32_t(block.size());
  std::memcpy(task.resultBuffer, block.data(), block.size());
  SessionSearchReply out;
  ASSERT_EQ(task.GetResults(&out), 1u);
  ASSERT_EQ(out.results.count, 1u);
  const SessionSearchEntry& e = out.results.data[0];
  EXPECT_EQ(e.sessionId.bytes[0], 0x70);
  EXPECT_EQ(e.address.address.block[4], 127);
  EXPECT_EQ(e.key.bytes[0], 0x99);
  // Two open and one filled private slot make 3, with the filled one counted again in the next
  // field.
  EXPECT_EQ(e.counts[2], 3u);
  EXPECT_EQ(e.counts[3], 1u);
  // The written context wins over the host value of 0, and the entry is found under the same key.
  EXPECT_EQ(FindValue(e, kSearchHostValue1Id)->value.value.bits, 42u);
  const KeyedValue* b = FindValue(e, 0x60000001);
  ASSERT_NE(b, nullptr);
  // Raw data is kept as type 13 with its length, where text becomes type 12.
  EXPECT_EQ(b->typeByte, 13);
  EXPECT_EQ(b->value.value.length, 3u);
  EXPECT_EQ(static_cast<const uint8_t*>(b->value.value.pointer)[2], 7);
}

TEST(PlatformProperties, ExportMakesContextsAndTypedProperties) {
  online_test::OnlineHeapFixture fixture{1u << 20};
  PlatformPropertyArray properties{2, nullptr, 0, 0, 16};
  PlatformContextArray contexts{2, nullptr, 0, 0, 16};
  OnlineArrayHead<uint32_t> handles{2, nullptr, 0, 0, 16};
  struct Case {
    uint32_t id;
    uint8_t type;
    uint64_t bits;
    uint32_t code;
    uint8_t platformType;
  };
  const Case cases[] = {
      {0x0000000B, 8, 0x1122334455667788ull, 0, 0},  // a context: the first word only
      {0x10000001, 6, 5, 0, kPlatformTypeInt32},
      {0x20000002, 8, 0x0102030405060708ull, 0, kPlatformTypeInt64},
      {0x50000003, 10, 0x3F800000, 0, kPlatformTypeFloat},
      {0x30000004, 11, 0x4000000000000000ull, 0, kPlatformTypeDouble},
      {0x20000005, 7, 1, 0x40001, 0},
      {0x20000006, 9, 1, 0x40001, 0},
  };
  for (const Case& c : cases) {
    KeyedValue entry;
    entry.key = c.id;
    entry.value.value.type = c.type;
    entry.value.value.bits = c.bits;
    // A type with no platform counterpart, here 7 and 9, gives 0x40001 and adds nothing to either
    // array.
    EXPECT_EQ(ExportProperty(&entry, &properties, &contexts, &handles), c.code) << c.id;
  }
  ASSERT_EQ(contexts.count, 1u);
  // Contexts carry 32 bits, so of 0x1122334455667788 the low half remains.
  EXPECT_EQ(LoadBE32(contexts.data[0].bytes + 4), 0x55667788u);
  // Seven cases: one became a context and two were refused, which leaves four properties.
  ASSERT_EQ(properties.count, 4u);
  EXPECT_EQ(PlatformPropertyType(&properties.data[0]), kPlatformTypeInt32);
  EXPECT_EQ(LoadBE64(properties.data[1].bytes + 16), 0x0102030405060708ull);
  // The value starts at byte 16 whatever its width; a float fills four bytes there and the 64-bit
  // integer eight.
  EXPECT_EQ(LoadBE32(properties.data[2].bytes + 16), 0x3F800000u);
  EXPECT_EQ(PlatformPropertyId(&properties.data[3]), 0x30000004u);
  // Fills the array from 4 entries to 15, the last count that still fits a capacity of 16 without
  // growing.
  for (uint32_t i = properties.count; i < 15; ++i)
    ASSERT_EQ(PlatformPropertyArrayPushBack(&properties, &properties.data[0]), 1u);
  EXPECT_EQ(properties.capacity, 16u);
  ASSERT_EQ(PlatformPropertyArrayPushBack(&properties, &properties.data[0]),
            1u);  // the sixteenth grows first
  EXPECT_EQ(properties.capacity, 32u);
  // The earlier entries must survive the move to larger storage, so one of them is read again.
  EXPECT_EQ(PlatformPropertyId(&properties.data[3]), 0x30000004u);
  // The array heads are filled in and freed by hand, while the fixture's heap still exists.
  PtrVectorFree(&properties);
  PtrVectorFree(&contexts);
  PtrVectorFree(&handles);
}

TEST(PlatformProperties, ImportSkipsNoValueAndKeepsUnknownTypesEmpty) {
  online_test::OnlineHeapFixture fixture{1u << 20};
  PropertyValueList set;
  uint8_t p[kPlatformPropertyBytes] = {};
  StoreBE32(p, 0x10000009);
  for (uint8_t type : {uint8_t(0), uint8_t(0xFF)}) {
    p[8] = type;
    // The single property also serves as the block that its data offsets refer to, with its own
    // size as the limit. Types 0 and 0xFF mean no value: the import succeeds but adds no entry.
    EXPECT_EQ(ImportProperty(p, p, sizeof p, &set), 1u);
  }
  EXPECT_EQ(set.values.count, 0u);
  p[8] = 9;
  EXPECT_EQ(ImportProperty(p, p, sizeof p, &set), 1u);
  ASSERT_EQ(set.values.count, 1u);
  // An unknown type still gets an entry under its id, with an empty value, so the caller can see
  // that the property was there.
  EXPECT_EQ(set.values.data[0].value.value.type, 0);
  // A text of no units converts to nothing.
  p[8] = kPlatformTypeText;
  StoreBE32(p + 16, 0);
  StoreBE32(p + 20, 0);
  EXPECT_EQ(ImportProperty(p, p, sizeof p, &set), 1u);
  // The count stays at the one entry from before: an empty text is skipped like a missing value,
  // and the import still reports success.
  EXPECT_EQ(set.values.count, 1u);
}

}  // namespace
