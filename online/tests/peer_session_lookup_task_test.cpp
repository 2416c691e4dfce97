// The peer session lookup task through the task table, the platform's
// presence service and the scripted session service: peers in one session
// share its information, the local user gets the caller's own, a peer in no
// session an empty record; the registry's pending ids follow the peers; too
// many peers, no session at all, a cancel during the enumeration, a failing
// search, and a search answer whose count passes its buffer.
#include "online/tasks/peer_session_lookup_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/plain_task_records.h"
#include "online/requests/task_records.h"
#include "online/services/member_registry.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xonline.h"
#include "runtime/xapi/xoverlapped.h"
#include "runtime/xapi/xsession_search.h"

namespace {

// The fixture signs kOwnId in as user 0, so a lookup treats it as the local user and the other
// three as remote peers.
constexpr uint64_t kOwnId = 0x0009000000000001ull;
constexpr uint64_t kPeerA = 0x0009000000000002ull;
constexpr uint64_t kPeerB = 0x0009000000000003ull;
constexpr uint64_t kPeerC = 0x0009000000000004ull;

// The three bases keep id, host and key apart: Session(3) starts them at 3, 0x43 and 0x93, so a
// field copied from the wrong place fails its comparison.
zorn::xapi::ScriptedSession Session(uint8_t tag) {
  zorn::xapi::ScriptedSession s;
  for (int i = 0; i < 8; ++i) s.id[i] = uint8_t(tag + i);
  for (int i = 0; i < 36; ++i) s.host[i] = uint8_t(0x40 + tag + i);
  for (int i = 0; i < 16; ++i) s.key[i] = uint8_t(0x90 + tag + i);
  s.filledPublic = 1;
  return s;
}

// Counts only the by-ids searches in the message log, so a test can tell one shared search from
// one per peer, or from none.
size_t SearchMessages() {
  size_t n = 0;
  for (const auto& m : zorn::xapi::RecordedMessages()) n += m.message == kXmsgSessionSearchByIds ? 1 : 0;
  return n;
}

// Tests either go through the task table with Start and RunToEnd, or build the task themselves
// when they need its step or its search buffer. table_ and registry_ are borrowed from the session
// services and are fetched only after CreateSessionServices.
class PeerSessionLookupTaskTest : public ::testing::Test {
 protected:
  PeerSessionLookupTaskTest() {
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::ResetPresenceForTests();
    zorn::xapi::ResetPendingOperations();
    zorn::xapi::SetSessionServiceScripted(true);
    zorn::xapi::SetUserXuid(0, kOwnId);
    CreateSessionServices();
    table_ = GetTaskTable();
    registry_ = GetMemberRegistry();
  }
  ~PeerSessionLookupTaskTest() override {
    // The services go while the heap still stands: fixture_ is a member, so it is built before the
    // constructor's body runs and destroyed after this one.
    DestroySessionServices();
    zorn::xapi::ResetPendingOperations();
    zorn::xapi::ResetPresenceForTests();
    zorn::xapi::ResetMiscForTests();
  }
  // Fills in the caller's own information with bytes unlike the scripted sessions', so a record
  // shows which source it came from. A failed ASSERT here leaves only this helper; the test itself
  // runs on.
  void Params(PeerSessionLookupMessage* params, const std::vector<uint64_t>& ids) {
    params->flag = 0;
    for (uint64_t id : ids) {
      Id64 v(id);
      ASSERT_EQ(RefVectorPushBack(&params->ids, &v), 1u);
    }
    // The pattern wraps past 0xFF: byte 31 is 0xFF, byte 32 is 0 and byte 35 is 3.
    for (int i = 0; i < 36; ++i) params->address.address.block[i] = uint8_t(0xE0 + i);
    std::memset(params->value8.bytes, 0x11, 8);
    std::memset(params->value16.bytes, 0x22, 16);
  }
  TaskHandle Start(const std::vector<uint64_t>& ids) {
    PeerSessionLookupMessage params;
    Params(&params, ids);
    return table_->StartTask(kPeerSessionLookupTaskKind, &params, 30.0f);
  }
  // The cancel worker gets a millisecond a frame.
  void RunToEnd(const TaskHandle& t) {
    // Both kinds of platform work have to be driven, since the lookup waits first on an
    // enumeration (an operation) and then on a search (a message).
    online_test::RunTaskToEnd(table_, t,
                              {.messages = true, .operations = true, .pause = std::chrono::milliseconds(1)});
  }
  // Keeps the registry's order, which the tests compare too. An entry the registry did not fill in
  // would show up as 0.
  std::vector<uint64_t> PendingIds() const {
    std::vector<uint64_t> ids;
    for (uint32_t i = 0; i < registry_->PendingIdCount(); ++i) {
      uint64_t id = 0;
      registry_->GetPendingId(i, &id);
      ids.push_back(id);
    }
    return ids;
  }
  online_test::OnlineHeapFixture fixture_{4u << 20};
  TaskTable* table_ = nullptr;
  MemberRegistry* registry_ = nullptr;
};

TEST_F(PeerSessionLookupTaskTest, PeersInOneSessionShareItAndTheLocalUserKeepsTheCallersOwn) {
  const zorn::xapi::ScriptedSession session = Session(3);
  // The unrelated session stands first, so taking the first search result instead of matching by
  // id would give the peers the wrong host and key.
  zorn::xapi::SetScriptedSessions({Session(60), session});
  zorn::xapi::SetPresenceSession(kPeerA, session.id);
  zorn::xapi::SetPresenceSession(kPeerC, session.id);
  // The local user sits between peers and kPeerB has no presence session, so all three kinds of
  // record are checked in request order.
  TaskHandle t = Start({kPeerA, kOwnId, kPeerB, kPeerC});
  RunToEnd(t);
  PeerSessionLookupReply out;
  ASSERT_EQ(table_->TakeResults(&t, &out), 1u);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  ASSERT_EQ(out.records.count, 4u);
  const PeerIdRecord* r = out.records.data;
  EXPECT_EQ(r[0].id.value, kPeerA);
  EXPECT_EQ(r[1].id.value, kOwnId);
  EXPECT_EQ(r[2].id.value, kPeerB);
  EXPECT_EQ(r[3].id.value, kPeerC);
  for (int i : {0, 3}) {
    EXPECT_EQ(std::memcmp(r[i].address.address.block, session.host, 36), 0);
    EXPECT_EQ(std::memcmp(r[i].value8.bytes, session.id, 8), 0);
    EXPECT_EQ(std::memcmp(r[i].value16.bytes, session.key, 16), 0);
  }
  EXPECT_EQ(r[1].address.address.block[0], 0xE0);
  EXPECT_EQ(r[1].value8.bytes[0], 0x11);
  EXPECT_EQ(r[1].value16.bytes[15], 0x22);
  const uint8_t zero[36] = {};
  EXPECT_EQ(std::memcmp(r[2].address.address.block, zero, 36), 0);
  EXPECT_EQ(std::memcmp(r[2].value16.bytes, zero, 16), 0);
  // One search for the one session id; the peers (not the local user) are pending and subscribed.
  EXPECT_EQ(SearchMessages(), 1u);
  EXPECT_EQ(PendingIds(), (std::vector<uint64_t>{kPeerA, kPeerB, kPeerC}));
  EXPECT_EQ(zorn::xapi::PresenceSubscriptions(0), (std::vector<uint64_t>{kPeerA, kPeerB, kPeerC}));
  EXPECT_EQ(zorn::xapi::PresenceInitializedFor(), kPeerLookupPresenceRoom);
}

TEST_F(PeerSessionLookupTaskTest, OnlyTheLocalUserNeedsNoSearch) {
  TaskHandle t = Start({kOwnId});
  RunToEnd(t);
  PeerSessionLookupReply out;
  ASSERT_EQ(table_->TakeResults(&t, &out), 1u);
  ASSERT_EQ(out.records.count, 1u);
  EXPECT_EQ(out.records.data[0].value8.bytes[0], 0x11);
  EXPECT_EQ(out.records.data[0].address.address.block[35], uint8_t(0xE0 + 35));
  EXPECT_EQ(SearchMessages(), 0u);
  EXPECT_TRUE(PendingIds().empty());
}

TEST_F(PeerSessionLookupTaskTest, APeerDroppedSinceTheLastLookupLeavesThePendingIds) {
  // kPeerA is already pending but not subscribed, kPeerB is both. The lookup must drop kPeerB from
  // both lists, keep kPeerA once while still subscribing it, and add kPeerC.
  registry_->PushPendingId(kPeerB);
  registry_->PushPendingId(kPeerA);
  ASSERT_EQ(XPresenceSubscribe(0, 1, &kPeerB), 0u);
  TaskHandle t = Start({kPeerA, kPeerC});
  RunToEnd(t);
  PeerSessionLookupReply out;
  ASSERT_EQ(table_->TakeResults(&t, &out), 1u);
  EXPECT_EQ(PendingIds(), (std::vector<uint64_t>{kPeerA, kPeerC}));
  EXPECT_EQ(zorn::xapi::PresenceSubscriptions(0), (std::vector<uint64_t>{kPeerA, kPeerC}));
}

TEST_F(PeerSessionLookupTaskTest, RefusalsAndFailures) {
  std::vector<uint64_t> many;
  // One peer above the limit. The empty subscription list below shows the refusal comes before any
  // presence work.
  for (uint64_t i = 0; i < kPeerLookupMaxPeers + 1; ++i) many.push_back(0x100 + i);
  TaskHandle tooMany = Start(many);
  RunToEnd(tooMany);
  PeerSessionLookupReply out;
  EXPECT_EQ(table_->TakeResults(&tooMany, &out), 0u);
  EXPECT_EQ(tooMany.words[kTicketValue], kTaskResultBadParams);
  EXPECT_TRUE(zorn::xapi::PresenceSubscriptions(0).empty());
  TaskHandle none = Start({});
  RunToEnd(none);
  EXPECT_EQ(table_->TakeResults(&none, &out), 0u);
  EXPECT_EQ(none.words[kTicketValue], kTaskResultBadParams);

  // The search fails on the platform: its error beside the mapped code.
  const zorn::xapi::ScriptedSession session = Session(5);
  zorn::xapi::SetScriptedSessions({session});
  zorn::xapi::SetPresenceSession(kPeerA, session.id);
  // Queued before the task starts so that it is waiting when the search message goes out. The
  // ticket then carries this error unchanged in kTicketExtra and a nonzero code of the task's own
  // in kTicketValue.
  zorn::xapi::QueueMessageCompletion({1, 0x80155206});
  TaskHandle failed = Start({kPeerA});
  RunToEnd(failed);
  EXPECT_EQ(table_->TakeResults(&failed, &out), 0u);
  EXPECT_NE(failed.words[kTicketValue], 0u);
  EXPECT_EQ(failed.words[kTicketExtra], 0x80155206u);
  EXPECT_EQ(out.records.count, 0u);
}

TEST_F(PeerSessionLookupTaskTest, ACancelDuringTheEnumerationEndsItCancelled) {
  // With 1000 polls to go, the enumeration is still pending when the cancel is marked.
  zorn::xapi::SetPendingPolls("XEnumerate", 1000);
  PeerSessionLookupMessage params;
  Params(&params, {kPeerA});
  PeerSessionLookupTask task(params.Clone());
  for (int i = 0; i < 6; ++i) task.Update();
  ASSERT_EQ(task.GetStep(), 3u);  // waiting for the enumeration
  ASSERT_EQ(zorn::xapi::PendingOperationCount(), 1u);
  task.cancelled = 1;  // the base's Cancel answers 0; a caller marks it
  // The bound makes a cancel that never finishes fail the assertion below instead of hanging the
  // test.
  for (int i = 0; i < 200 && !task.IsComplete(); ++i) {
    task.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the cancel worker
  }
  ASSERT_EQ(task.IsComplete(), 1u);
  EXPECT_EQ(task.GetResultCode(), kTaskResultCancelled);
  // The cancelled task must not complete while its enumeration is still outstanding.
  EXPECT_EQ(zorn::xapi::PendingOperationCount(), 0u);
}

TEST_F(PeerSessionLookupTaskTest, ASearchAnswerPastItsBufferDeliversNoSessionInformation) {
  const zorn::xapi::ScriptedSession session = Session(9);
  zorn::xapi::SetScriptedSessions({session});
  zorn::xapi::SetPresenceSession(kPeerA, session.id);
  PeerSessionLookupMessage params;
  Params(&params, {kPeerA});
  // Built directly, without the table, because the test rewrites the task's search buffer after
  // completion; GetResults reads that buffer again on each call.
  PeerSessionLookupTask task(params.Clone());
  for (int i = 0; i < 100 && !task.IsComplete(); ++i) {
    task.Update();
    zorn::xapi::PollMessageRequests();
    zorn::xapi::PollPendingOperations();
  }
  ASSERT_EQ(task.GetResultCode(), 0u);
  ASSERT_NE(task.searchResults, nullptr);
  // The first count is huge; the second is the smallest whose records alone exceed the buffer.
  // With 250 bytes and 100-byte records it would be 250 / 100 + 1 = 3, needing 300.
  for (uint32_t hostile : {0x7FFFFFFFu, task.searchBytes / kSessionSearchRecordBytes + 1}) {
    StoreBE32(task.searchResults, hostile);
    PeerSessionLookupReply out;
    ASSERT_EQ(task.GetResults(&out), 1u);
    ASSERT_EQ(out.records.count, 1u);
    // Zero is neither the session's first id byte (9) nor the caller's (0x11): the peer keeps its
    // record, but an empty one.
    EXPECT_EQ(out.records.data[0].value8.bytes[0], 0u);
  }
  StoreBE32(task.searchResults, 1);
  // The count is valid again, so only the offset is at fault. It lies close enough to the 32-bit
  // limit that adding 16 wraps to 0, which a check on the plain sum would let through.
  StoreBE32(task.searchResults + 4, 0xFFFFFFF0u);  // a record offset past the buffer
  PeerSessionLookupReply out;
  ASSERT_EQ(task.GetResults(&out), 1u);
  EXPECT_EQ(out.records.data[0].value8.bytes[0], 0u);
  // With the offset back at the first record, the same buffer yields the session again, so the
  // blank records above came from the altered count and offset alone.
  StoreBE32(task.searchResults + 4, kSessionSearchHeaderBytes);
  PeerSessionLookupReply good;
  ASSERT_EQ(task.GetResults(&good), 1u);
  EXPECT_EQ(std::memcmp(good.records.data[0].value8.bytes, session.id, 8), 0);
}

}  // namespace
