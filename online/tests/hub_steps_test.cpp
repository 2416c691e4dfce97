// The hub's own steps: the periodic connectivity check (off while offline
// or with the interval off, started once the interval has passed, delayed
// while the connection report is held, a lasting failure reported once),
// the peer notices (an owed broadcast retried until it goes out or its
// time is up, an owed status posted once, the id pair event, a member's
// mark and pending entry), and the accepted record of a user.
#include <gtest/gtest.h>

#include <vector>

#include "online/online_data.h"
#include "online/services/hub_events.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tagged_buffer.h"
#include "online/tasks/qos_service_lookup_task.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xvoice.h"

namespace {

struct HeardEvent {
  uint32_t code, kind, value;
  uint64_t a, b;
};

// Copies the fields out during the callback, so no test depends on an event living longer than the
// call.
class EventListener : public HubListener {
 public:
  void OnHubEvent(const HubEvent* e) override {
    // The code decides which concrete type the cast may use; an event with another code is
    // ignored.
    if (e->code == kHubEventStatus) {
      const auto* s = static_cast<const StatusEvent*>(e);
      heard.push_back({e->code, s->kind, s->replyCode, 0, 0});
    } else if (e->code == kHubEventMember) {
      const auto* m = static_cast<const MemberEvent*>(e);
      // A member event has no reply code, so its detail goes into kind and value stays 0.
      heard.push_back({e->code, m->detail, 0, m->idA.value, m->idB.value});
    } else if (e->code == kHubEventAcceptedRecord) {
      const auto* r = static_cast<const AcceptedRecordEvent*>(e);
      // Byte 83 serves as a probe deep in the record: the test plants 0x5A there and expects it
      // back as kind.
      heard.push_back({e->code, r->record[83], 0, r->id.value, 0});
    }
  }
  std::vector<HeardEvent> heard;
};

// Stands in for the game. asks counts every broadcast request and sent only the accepted ones, so
// the difference is the number refused.
class BroadcastHandler : public HubGameHandler {
 public:
  uint32_t AskGame(uint32_t, uint32_t kind, const uint8_t*, uint32_t length, uint32_t flagA, uint32_t flagB,
                   uint32_t last) override {
    ++asks;
    EXPECT_EQ(kind, 2u);
    EXPECT_EQ(length, 0u);
    // Compared as one vector so that a mismatch prints all three arguments together.
    EXPECT_EQ((std::vector<uint32_t>{flagA, flagB, last}), (std::vector<uint32_t>{1, 1, 0}));
    // With refusals at 3, the first three asks return 0 and the fourth returns 1, leaving asks at
    // 4 and sent at 1.
    if (refusals > 0) {
      --refusals;
      return 0;
    }
    ++sent;
    return 1;
  }
  uint32_t SendToPeer(uint32_t, const Id64*, uint32_t, const uint8_t*, uint32_t, uint32_t, uint32_t,
                      uint32_t) override {
    return 0;
  }
  int asks = 0, sent = 0, refusals = 0;
};

class HubStepsTest : public ::testing::Test {
 protected:
  // The lookups come after CreateSessionServices, and the net and voice state is reset before it,
  // so the services start from a known platform.
  HubStepsTest() {
    zorn::xapi::ResetNetForTests();
    zorn::xapi::ResetVoiceForTests();
    CreateSessionServices();
    hub_ = GetNotificationHub();
    registry_ = GetMemberRegistry();
    table_ = GetTaskTable();
    hub_->AddListener(&listener_);
    task_test::SwapGameHandler(&handler_);
  }
  // The services go first, while listener_ and handler_ still exist. The block count is read after
  // that, so a lookup still in the table when a test ends must have given up its blocks too.
  ~HubStepsTest() override {
    DestroySessionServices();
    EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
    zorn::xapi::ResetNetForTests();
    zorn::xapi::ResetVoiceForTests();
  }
  // One library update: the tasks, then the hub.
  void Frame() {
    table_->UpdateAll();
    hub_->Update();
  }
  // Filters afresh on each call and keeps the order of arrival, so the result is a snapshot and
  // not a live view.
  std::vector<HeardEvent> Statuses() const {
    std::vector<HeardEvent> out;
    for (const auto& h : listener_.heard)
      if (h.code == kHubEventStatus) out.push_back(h);
    return out;
  }

  // Declared first, so the heap is there before the constructor body creates the services and is
  // still there after the destructor body removes them.
  online_test::OnlineHeapFixture fixture_{1u << 20};
  NotificationHub* hub_ = nullptr;
  MemberRegistry* registry_ = nullptr;
  TaskTable* table_ = nullptr;
  EventListener listener_;
  BroadcastHandler handler_;
};

TEST_F(HubStepsTest, TheCheckIsOffWhileOfflineOrWithTheIntervalOff) {
  // The level is on here and onlineActive is not set, so being offline is what holds the check
  // back. The second half turns that round.
  registry_->SetLevel(2.0f);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(table_->entries.count, 0u);
  // The clock never moves in this test, so an empty table alone would prove little. A timer that
  // is not running shows the check is off and not merely waiting.
  EXPECT_EQ(hub_->pollTimer.running, 0u);
  registry_->onlineActive = 1;
  registry_->SetLevel(kRegistryLevelOff);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(table_->entries.count, 0u);
  EXPECT_EQ(hub_->pollTimer.running, 0u);
}

TEST_F(HubStepsTest, ACheckStartsOnceTheIntervalPassedAndALastingFailureIsReportedOnce) {
  registry_->onlineActive = 1;
  registry_->SetLevel(2.0f);
  zorn::xapi::SetQosServiceLookupFlags(XNET_XNQOSINFO_COMPLETE);  // the service is never reached
  // The first frame only starts the timer; a lookup needs a later frame that finds the interval
  // over.
  Frame();
  EXPECT_EQ(hub_->pollTimer.running, 1u);
  EXPECT_EQ(table_->entries.count, 0u);
  // The level counts in seconds: 2.0 is 2000 ms, so 2001 is just past it.
  fixture_.Advance(2001);
  Frame();
  ASSERT_EQ(table_->entries.count, 1u);
  // The upper 16 bits of a task handle hold the task's kind.
  EXPECT_EQ(table_->entries.head->value.task->handle >> 16, kQosServiceLookupTaskKind);
  // Bounded, so a lookup that never ends shows up as a failed expectation and not as a hang.
  for (int i = 0; i < 20 && table_->entries.count != 0; ++i) Frame();
  EXPECT_EQ(Statuses().size(), 1u);
  EXPECT_EQ(Statuses()[0].kind, 1u);
  EXPECT_EQ(Statuses()[0].value, kHubCheckFailedCode);
  EXPECT_EQ(hub_->checkFailed, 1u);
  // The next failed check is silent; a success clears the flag, and the
  // failure after it is reported again.
  for (BYTE flags :
       {BYTE(XNET_XNQOSINFO_COMPLETE), BYTE(XNET_XNQOSINFO_COMPLETE | XNET_XNQOSINFO_TARGET_CONTACTED),
        BYTE(XNET_XNQOSINFO_COMPLETE)}) {
    zorn::xapi::SetQosServiceLookupFlags(flags);
    Frame();  // the timer starts again
    fixture_.Advance(2001);
    Frame();
    for (int i = 0; i < 20 && table_->entries.count != 0; ++i) Frame();
  }
  // The status count over the three rounds goes 1, 1, 2: only the failure after the success adds
  // one.
  EXPECT_EQ(Statuses().size(), 2u);
  EXPECT_EQ(hub_->checkFailed, 1u);
}

TEST_F(HubStepsTest, AHeldConnectionReportDelaysTheCheck) {
  registry_->onlineActive = 1;
  registry_->SetLevel(1.0f);
  hub_->checkSuppressed = 1;
  Frame();
  fixture_.Advance(1500);
  Frame();
  EXPECT_EQ(table_->entries.count, 0u);
  hub_->checkSuppressed = 0;
  // No time is added after the hold is lifted. The interval that ran out during the hold still
  // counts, so the very next frame starts the check.
  Frame();
  EXPECT_EQ(table_->entries.count, 1u);
}

TEST_F(HubStepsTest, AnOwedBroadcastIsTriedUntilItGoesOutThenTheOwedStatus) {
  const Id64 peer(5);
  handler_.refusals = 3;
  // Notice 1 makes the hub owe a broadcast and notice 3 a status. Notice 3 comes twice, yet only
  // one status may follow.
  EXPECT_EQ(NotificationHubOnNotice(hub_, &peer, 1, nullptr, 0), 1u);
  EXPECT_EQ(NotificationHubOnNotice(hub_, &peer, 3, nullptr, 0), 1u);
  EXPECT_EQ(NotificationHubOnNotice(hub_, &peer, 3, nullptr, 0), 1u);
  // These steps use up the three refusals. The owed status must wait behind the broadcast all the
  // while.
  for (int i = 0; i < 3; ++i) NotificationHubStep(hub_);
  EXPECT_EQ(handler_.sent, 0);
  EXPECT_TRUE(Statuses().empty());
  NotificationHubStep(hub_);
  EXPECT_EQ(handler_.sent, 1);
  ASSERT_EQ(Statuses().size(), 1u);  // posted in the step the broadcast went out
  EXPECT_EQ(Statuses()[0].kind, 0u);
  EXPECT_EQ(Statuses()[0].value, kHubQueuedStatusCode);
  NotificationHubStep(hub_);
  // Three refused asks and one accepted make 4, so the last step asked nothing.
  EXPECT_EQ(handler_.asks, 4);
  EXPECT_EQ(Statuses().size(), 1u);
}

TEST_F(HubStepsTest, ABroadcastPastItsTimeIsDroppedUnsent) {
  const Id64 peer(5);
  NotificationHubOnNotice(hub_, &peer, 1, nullptr, 0);
  NotificationHubOnNotice(hub_, &peer, 3, nullptr, 0);
  // The limit is in seconds and the clock in milliseconds; the extra 1 puts the time just past it.
  fixture_.Advance(uint32_t(kHubBroadcastTimeLimit * 1000) + 1);
  NotificationHubStep(hub_);
  // The handler would have accepted at once, as refusals is 0, so zero asks means the hub checked
  // the time before asking.
  EXPECT_EQ(handler_.asks, 0);
  EXPECT_TRUE(Statuses().empty());  // the status waits for the next step
  NotificationHubStep(hub_);
  EXPECT_EQ(Statuses().size(), 1u);
}

TEST_F(HubStepsTest, NoticeSevenPostsTheIdPairAndMembersGetTheirMarks) {
  TaggedBuffer payload(2);
  const Id64 first(0x1111), second(0x2222);
  // The ids are read back in the order written: the first becomes idA, the second idB.
  ASSERT_TRUE(first.Write(&payload));
  ASSERT_TRUE(second.Write(&payload));
  const Id64 peer(9);
  EXPECT_EQ(NotificationHubOnNotice(hub_, &peer, 7, payload.data, payload.size), 1u);
  EXPECT_EQ(NotificationHubOnNotice(hub_, &peer, 7, nullptr, 0), 1u);  // unreadable: ids 0
  ASSERT_EQ(listener_.heard.size(), 2u);
  EXPECT_EQ(listener_.heard[0].kind, 2u);
  EXPECT_EQ(listener_.heard[0].a, 0x1111u);
  EXPECT_EQ(listener_.heard[0].b, 0x2222u);
  EXPECT_EQ(listener_.heard[1].a, 0u);
  const struct {
    uint32_t code;
    uint32_t answer;
  } others[] = {{0, 0}, {2, 0}, {4, 0}, {5, 0}, {6, 0}, {10, 0}};
  for (const auto& c : others) EXPECT_EQ(NotificationHubOnNotice(hub_, &peer, c.code, nullptr, 0), c.answer);

  registry_->AddMember(1, Id64(20), 0);
  // The peer is added behind id 20, so a lookup that just took the first member would mark the
  // wrong one.
  registry_->AddMember(1, peer, 0);
  // A nonzero start makes the 0 read after notice 8 a real change.
  registry_->SetMemberState(1, 7);
  EXPECT_EQ(NotificationHubOnNotice(hub_, &peer, 8, nullptr, 0), 0u);
  EXPECT_EQ(registry_->GetMemberState(1), 0u);
  EXPECT_EQ(NotificationHubOnNotice(hub_, &peer, 9, nullptr, 0), 0u);
  // The repeat must not add a second pending entry; the count stays 1.
  EXPECT_EQ(NotificationHubOnNotice(hub_, &peer, 9, nullptr, 0), 0u);
  EXPECT_EQ(registry_->ValueCount(), 1u);
  EXPECT_EQ(registry_->ContainsValue(1), 1u);
  const Id64 stranger(99);
  // For an id that is no member the answer turns from 0 to 1 and the registry is left alone.
  EXPECT_EQ(NotificationHubOnNotice(hub_, &stranger, 8, nullptr, 0), 1u);
  EXPECT_EQ(NotificationHubOnNotice(hub_, &stranger, 9, nullptr, 0), 1u);
  EXPECT_EQ(registry_->ValueCount(), 1u);
}

TEST_F(HubStepsTest, TheAcceptedRecordOfAUserBecomesAnEvent) {
  std::vector<uint8_t> record(kAcceptedRecordBytes, 0);
  record[0] = 0x00;
  // The id is read from bytes 0 to 7 with the high byte first, so 0x42 in byte 7 gives 0x42. The
  // other byte order would give 0x42 shifted up by 56 bits.
  record[7] = 0x42;
  record[83] = 0x5A;
  zorn::xapi::SetAcceptedRecord(1, record);
  zorn::xapi::PostNotification(kHubNotifyAcceptedRecord, 1);
  hub_->Update();
  ASSERT_EQ(listener_.heard.size(), 1u);
  EXPECT_EQ(listener_.heard[0].code, kHubEventAcceptedRecord);
  EXPECT_EQ(listener_.heard[0].a, 0x42u);
  EXPECT_EQ(listener_.heard[0].kind, 0x5Au);
  // No record for the user: the notification is taken, nothing is posted.
  zorn::xapi::PostNotification(kHubNotifyAcceptedRecord, 2);
  hub_->Update();
  EXPECT_EQ(listener_.heard.size(), 1u);
  EXPECT_EQ(zorn::xapi::PendingNotificationCount(hub_->listenerHandle), 0u);
}

}  // namespace
