// The session membership task over the session service: the users to add
// and to remove sorted into local (signed in here) and remote users, one
// join or leave request per group in a fixed order, the member registry
// and one member-list event after each, then the modify request with the
// session's flags and slot counts; members already there (or not there)
// send nothing, a duplicate id ends the task after registering the first, a
// failing request ends it, a cancel does not, and a stuck request is
// withdrawn at the time-out.
#include "online/tasks/session_membership_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/requests/session_task_records.h"
#include "online/services/hub_events.h"
#include "online/services/member_records.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tasks/live_result_map.h"
#include "online/tasks/session_requests.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_run_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"

namespace {

constexpr uint64_t kLocalXuid = 0x0009000000000C02ull;  // signed in at index 2
constexpr uint64_t kRemoteA = 0x00090000000000A1ull;
constexpr uint64_t kRemoteB = 0x00090000000000B2ull;

// The member-list events the hub delivers: {userIndex, left, local, id}.
class MemberListHeard : public HubListener {
 public:
  struct Record {
    uint32_t userIndex, left, local;
    uint64_t id;
    bool operator==(const Record&) const = default;
  };
  // Events of other types fail the cast and are dropped. The records are copied out as one vector
  // per event, so a test can check which members were grouped into one event as well as their
  // order.
  void OnHubEvent(const HubEvent* e) override {
    const auto* list = dynamic_cast<const MemberListEvent*>(e);
    if (list == nullptr) return;
    std::vector<Record> records;
    for (uint32_t i = 0; i < list->members.count; ++i) {
      const MemberRecord& r = list->members.data[i];
      records.push_back({r.userIndex, r.left, r.local, r.userId.value});
    }
    events.push_back(records);
  }
  std::vector<std::vector<Record>> events;
};

// ASSERT_EQ returns from this helper only, so a failed append marks the test as failed but lets
// its body run on.
void AddEntry(UserAddressEntryVector* list, uint64_t id, uint32_t privateFlag) {
  UserAddressEntry entry;
  entry.user.value = id;
  entry.value = privateFlag;
  ASSERT_EQ(UserAddressEntryVectorAppend(list, &entry), 1u);
}

class SessionMembershipTaskTest : public ::testing::Test {
 protected:
  // The reset comes first because it would otherwise undo the sign-in and the scripted service set
  // up after it. CreateSessionServices has to run before the registry, the table and the hub are
  // fetched. The handle 0x51 is set by hand and shows up as the first four bytes of the requests
  // compared below.
  SessionMembershipTaskTest() {
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::SetSigninState(2, eXUserSigninState_SignedInToLive);
    zorn::xapi::SetUserXuid(2, kLocalXuid);
    CreateSessionServices();
    registry_ = GetMemberRegistry();
    table_ = GetTaskTable();
    registry_->sessionHandle = 0x51;
    GetNotificationHub()->AddListener(&heard_);
    zorn::xapi::SetSessionServiceScripted(true);
  }
  // The hub holds a pointer to heard_, a member of this fixture, so the listener is taken out
  // while the hub still exists and before heard_ is destroyed.
  ~SessionMembershipTaskTest() override {
    GetNotificationHub()->RemoveListener(&heard_);
    DestroySessionServices();
    zorn::xapi::ResetMiscForTests();
  }
  TaskHandle Start(float timeout = 30.0f) {
    return table_->StartTask(kSessionMembershipTaskKind, &record_, timeout);
  }
  // Reads the head entry of the table without a check, so it may be called only while a task is in
  // the table, and it means the right task only when one task is there at a time.
  OnlineTaskCore* Task() { return table_->entries.head->value.task; }
  void RunToEnd(const TaskHandle& t, int limit = 80) {
    online_test::RunTaskToEnd(table_, t, {.frames = limit, .messages = true});
  }
  // Takes the results out of the table, so a test that also wants to look at the task itself has
  // to do that before calling this.
  uint32_t Code(TaskHandle* t) {
    task_test::KindRecord out(kSessionMembershipTaskKind);
    return task_test::TakenResultCode(table_, t, &out);
  }
  std::vector<zorn::xapi::RecordedMessage> Sent() const { return zorn::xapi::RecordedMessages(); }
  std::vector<uint32_t> Messages() const {
    std::vector<uint32_t> out;
    for (const auto& m : Sent()) out.push_back(m.message);
    return out;
  }
  // Declared before the other members, so the heap is built first and destroyed last, after
  // record_ and its two lists are gone.
  online_test::OnlineHeapFixture fixture_{1u << 20};
  MemberRegistry* registry_ = nullptr;
  TaskTable* table_ = nullptr;
  MemberListHeard heard_;
  SessionMembershipMessage record_;
};

using Rec = MemberListHeard::Record;

TEST_F(SessionMembershipTaskTest, BothListsEmptySendOnlyTheModify) {
  record_.wordsA[0] = 1;  // hosting
  record_.wordsA[1] = 4;
  record_.wordsA[2] = 2;
  registry_->sessionFlags = 0x10;
  TaskHandle t = Start();
  RunToEnd(t);
  EXPECT_EQ(Code(&t), 0u);
  ASSERT_EQ(Messages(), (std::vector<uint32_t>{kXmsgSessionModify}));
  // Four words, most significant byte first: the handle 0x51, the flags 0x10 | 1 = 0x11 with the
  // hosting bit from wordsA[0] added, then 4 and 2 from wordsA[1] and wordsA[2].
  EXPECT_EQ(Sent()[0].buffer, (std::vector<uint8_t>{0, 0, 0, 0x51, 0, 0, 0, 0x11, 0, 0, 0, 4, 0, 0, 0, 2}));
  EXPECT_EQ(registry_->sessionFlags, 0x10u);  // hosting is for the request only
  EXPECT_TRUE(heard_.events.empty());
}

TEST_F(SessionMembershipTaskTest, LocalAndRemoteUsersJoinThenLeaveInOrder) {
  // The remote user is put in first, yet the local join must be the first request sent: the order
  // comes from the groups and not from the list.
  AddEntry(&record_.listA, kRemoteA, 1);
  AddEntry(&record_.listA, kLocalXuid, 0);
  TaskHandle t = Start();
  RunToEnd(t);
  EXPECT_EQ(Code(&t), 0u);
  ASSERT_EQ(Messages(), (std::vector<uint32_t>{kXmsgSessionJoin, kXmsgSessionJoin, kXmsgSessionModify}));
  // The local join: handle, form 1, count 1, index 2, private flag 0.
  EXPECT_EQ(Sent()[0].buffer, (std::vector<uint8_t>{0, 0, 0, 0x51, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0}));
  // The remote join: form 0, the id, private flag 1.
  ASSERT_EQ(Sent()[1].buffer.size(), 21u);
  EXPECT_EQ(Sent()[1].buffer[4], 0u);
  // The id follows 4 bytes of handle, 1 of form and 4 of count, so it starts at 9. Its 8 bytes end
  // at 17, where the 4-byte private flag brings the message to 21 bytes.
  EXPECT_EQ(LoadBE64(Sent()[1].buffer.data() + 9), kRemoteA);
  EXPECT_EQ(LoadBE32(Sent()[1].buffer.data() + 17), 1u);
  EXPECT_EQ(heard_.events, (std::vector<std::vector<Rec>>{{{2, 0, 1, kLocalXuid}}, {{255, 0, 0, kRemoteA}}}));
  // The registry keeps the user index in the member's flags: 2 for the local user, and 255 for a
  // remote one, who has no index on this console. The kind is 1 for local and 0 for remote.
  const uint32_t local = registry_->IndexOfMember(Id64(kLocalXuid));
  EXPECT_EQ(registry_->GetMemberKind(local), 1u);
  EXPECT_EQ(registry_->GetMemberFlags(local), 2u);
  const uint32_t remote = registry_->IndexOfMember(Id64(kRemoteA));
  EXPECT_EQ(registry_->GetMemberKind(remote), 0u);
  EXPECT_EQ(registry_->GetMemberFlags(remote), 255u);
  // A later task removes both: the local leave carries index 2.
  zorn::xapi::ResetMiscForTests();
  // The reset also empties the recorded messages, so Sent()[0] below is the first leave. The
  // scripted service must be switched on again after it, while the registry keeps both members
  // from the join.
  zorn::xapi::SetSessionServiceScripted(true);
  heard_.events.clear();
  SessionMembershipMessage leave;
  AddEntry(&leave.listB, kLocalXuid, 0);
  AddEntry(&leave.listB, kRemoteA, 0);
  AddEntry(&leave.listB, kRemoteB, 0);  // not a member: skipped
  t = table_->StartTask(kSessionMembershipTaskKind, &leave, 30.0f);
  RunToEnd(t);
  EXPECT_EQ(Code(&t), 0u);
  ASSERT_EQ(Messages(), (std::vector<uint32_t>{kXmsgSessionLeave, kXmsgSessionLeave, kXmsgSessionModify}));
  // A leave entry has no private flag, so the local form is 4 + 1 + 4 + 4 = 13 bytes where the
  // join had 17.
  EXPECT_EQ(Sent()[0].buffer, (std::vector<uint8_t>{0, 0, 0, 0x51, 1, 0, 0, 0, 1, 0, 0, 0, 2}));
  EXPECT_EQ(heard_.events, (std::vector<std::vector<Rec>>{{{2, 1, 1, kLocalXuid}}, {{255, 1, 0, kRemoteA}}}));
  EXPECT_EQ(registry_->MemberCount(), 0u);
}

// The user to add is already a member and the user to remove is not one, so both lists lose their
// only entry. A group left empty sends no request and raises no event, but the modify still goes
// out.
TEST_F(SessionMembershipTaskTest, MembersAlreadyThereSendNoJoin) {
  registry_->AddMember(0, Id64(kRemoteA), 255);
  AddEntry(&record_.listA, kRemoteA, 0);
  AddEntry(&record_.listB, kRemoteB, 0);
  TaskHandle t = Start();
  RunToEnd(t);
  EXPECT_EQ(Code(&t), 0u);
  EXPECT_EQ(Messages(), (std::vector<uint32_t>{kXmsgSessionModify}));
}

// Neither entry is a member when the join is built, so both pass the check and the request counts
// 2. The duplicate shows only when the answer is registered: the first add works and the second
// fails. The first member stays registered, and neither the event nor the modify follows.
TEST_F(SessionMembershipTaskTest, TheSameNewUserTwiceRegistersTheFirstAndFails) {
  AddEntry(&record_.listA, kRemoteA, 0);
  AddEntry(&record_.listA, kRemoteA, 0);
  TaskHandle t = Start();
  RunToEnd(t);
  EXPECT_EQ(Code(&t), kTaskResultFailed);
  ASSERT_EQ(Messages(), (std::vector<uint32_t>{kXmsgSessionJoin}));
  EXPECT_EQ(LoadBE32(Sent()[0].buffer.data() + 5), 2u);  // both in the request
  EXPECT_EQ(registry_->ContainsMember(Id64(kRemoteA)), 1u);
  EXPECT_TRUE(heard_.events.empty());
}

TEST_F(SessionMembershipTaskTest, FailuresTable) {
  const struct {
    bool atOnce;  // refused at once (no service) or answered after the wait
    uint32_t answer;
  } cases[] = {{true, kXmsgNoSessionService}, {false, 0x80155203}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    zorn::xapi::ResetMiscForTests();
    zorn::xapi::SetSessionServiceScripted(!c.atOnce);
    // The pair is the wait before the answer and then the answer itself. Without a queued
    // completion the first case is refused as soon as it is sent.
    if (!c.atOnce) zorn::xapi::QueueMessageCompletion({1, c.answer});
    SessionMembershipMessage record;
    registry_->AddMember(0, Id64(kRemoteB), 255);
    AddEntry(&record.listB, kRemoteB, 0);
    TaskHandle t = table_->StartTask(kSessionMembershipTaskKind, &record, 30.0f);
    RunToEnd(t);
    // The task is read directly while its entry is still in the table, because the detail keeps
    // the raw answer and the code holds only the mapped one.
    OnlineTaskCore* task = Task();
    EXPECT_EQ(task->GetResultCode(), LiveResultMap(c.answer));
    EXPECT_EQ(task->GetResultDetail(), c.answer);
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{kXmsgSessionLeave}));  // no modify after it
    EXPECT_EQ(registry_->ContainsMember(Id64(kRemoteB)), 1u);
    // Task() looks at the head of the table, so each round takes its task out before the next one
    // starts.
    table_->TakeResults(&t, nullptr);
  }
}

// wordsB[1] adds kSessionFlagOption to the flags in the registry itself, unlike the hosting bit,
// which goes into the request alone. Together with kSessionFlagExclusive the modify is refused
// with ERROR_INVALID_PARAMETER, and the added flag is not taken back.
TEST_F(SessionMembershipTaskTest, TheOptionWordStaysSetWhenTheModifyIsRefused) {
  record_.wordsB[1] = 1;
  registry_->sessionFlags = kSessionFlagExclusive;
  TaskHandle t = Start();
  RunToEnd(t);
  EXPECT_EQ(Code(&t), LiveResultMap(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(Messages().empty());  // refused before it was sent
  EXPECT_EQ(registry_->sessionFlags, kSessionFlagExclusive | kSessionFlagOption);
}

TEST_F(SessionMembershipTaskTest, ACancelDoesNotStopItAndAStuckRequestIsWithdrawn) {
  AddEntry(&record_.listA, kRemoteA, 0);
  // The wait of 100000 is far longer than the task's time-out of 2 seconds, so the join is still
  // pending when the time runs out. The user is then not registered and no modify is sent.
  zorn::xapi::QueueMessageCompletion({100000, 0});
  TaskHandle t = Start(2.0f);
  online_test::CancelAndRunPastTimeOut(table_, t, Task(), 6, &fixture_, 2000);
  EXPECT_EQ(Code(&t), kTaskResultTimedOut);
  EXPECT_EQ(registry_->ContainsMember(Id64(kRemoteA)), 0u);
  EXPECT_EQ(Messages(), (std::vector<uint32_t>{kXmsgSessionJoin}));
}

// The task is started under the membership kind but with a record that is not a
// SessionMembershipMessage. It ends with kTaskResultBadParams before it sends anything.
TEST_F(SessionMembershipTaskTest, RecordsOfAnotherKindAreRefused) {
  task_test::KindRecord foreign(kSessionMembershipTaskKind);
  TaskHandle t = table_->StartTask(kSessionMembershipTaskKind, &foreign, 5.0f);
  RunToEnd(t);
  EXPECT_EQ(Code(&t), kTaskResultBadParams);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
