// The notification hub: listeners then tasks hear every event, the platform's
// connection and link notifications become events (a failure is reported
// once until the connection is back), the game's handler is attached once
// and carries peer messages and questions, errors are translated; a message
// to this console itself is posted as a type-1 message with its own copy of
// the payload, and the send-or-post sends to a peer when it can.
#include "online/services/notification_hub.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/root/online_alloc.h"
#include "online/services/hub_events.h"
#include "online/services/task_table.h"
#include "online/services/voice_chat_manager.h"
#include "online/tasks/task_driver.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"
#include "runtime/xapi/xnotify.h"

namespace {

using task_test::KindRecord;
using task_test::ScriptTask;

// One record of four numbers, whose meaning depends on who fills it. A listener keeps the event's
// type and code, then subcode and state for a connection event or kind and reply code for a status
// event. RecordingHandler uses the same four places for the arguments of a call.
struct Heard {
  uint32_t type, code, a, b;
};

class RecordingListener : public HubListener {
 public:
  void OnHubEvent(const HubEvent* e) override {
    // An event that is neither of the two kinds below keeps 0 in a and b, so a peer message of
    // kind 4 is recorded as {1, 4, 0, 0}.
    Heard h{e->type, e->code, 0, 0};
    if (auto* c = dynamic_cast<const ConnectionEvent*>(e)) h = {e->type, e->code, c->subcode, c->state};
    if (auto* s = dynamic_cast<const StatusEvent*>(e)) h = {e->type, e->code, s->kind, s->replyCode};
    heard.push_back(h);
    // The listener leaves only after it has recorded the event, so it has heard exactly one. Both
    // hub and removeSelf must be set for this.
    if (hub != nullptr && removeSelf) hub->RemoveListener(this);
  }
  std::vector<Heard> heard;
  NotificationHubBase* hub = nullptr;
  bool removeSelf = false;
};

// The vector comparisons in EXPECT_EQ need this operator, and it is found because it sits in the
// same namespace as Heard.
bool operator==(const Heard& x, const Heard& y) {
  return x.type == y.type && x.code == y.code && x.a == y.a && x.b == y.b;
}

// Its two answers, 8 and 9, differ from the hub's own 0 and 1, so a test can see that the hub
// returned what the handler said.
class RecordingHandler : public HubGameHandler {
 public:
  uint32_t AskGame(uint32_t one, uint32_t kind, const uint8_t*, uint32_t length, uint32_t flagA,
                   uint32_t flagB, uint32_t last) override {
    // The three trailing arguments are kept as their sum, so 1, 2 and 3 are recorded as 6.
    asks.push_back({one, kind, length, flagA + flagB + last});
    return 8;
  }
  uint32_t SendToPeer(uint32_t one, const Id64* target, uint32_t kind, const uint8_t*, uint32_t length,
                      uint32_t, uint32_t, uint32_t) override {
    // The target is cut to 32 bits to fit the record; the ids used here, 77 and 0x55, are small
    // enough to stay whole.
    sends.push_back({one, uint32_t(target->value), kind, length});
    return 9;
  }
  std::vector<Heard> asks, sends;
};

// Kinds from 60 up get a scripted task and lower kinds get none, so a test that wants a task
// starts it with kind 60.
OnlineTaskCore* MakeHubScriptTask(uint32_t kind, TaskMessage* copy) {
  return kind >= 60 ? OnlineNew<ScriptTask>(2, copy) : nullptr;
}

// Each test gets a fresh heap and hub, with the task maker already in place. Events enter through
// DeliverEvent, through a posted platform notification followed by Update, or through the voice
// message functions, and tests read the result from their recording listeners and handlers. The
// task table is not made here; the one test that needs it creates it.
class NotificationHubTest : public ::testing::Test {
 protected:
  NotificationHubTest() {
    SetOnlineTaskMaker(MakeHubScriptTask);
    hub_ = CreateNotificationHub();
  }
  ~NotificationHubTest() override {
    // The tasks go before the hub, and both go before fixture_ is destroyed, since a member
    // outlives the destructor's body. A test may have destroyed the hub already: a second call
    // does nothing.
    DestroyTaskTable();
    DestroyNotificationHub();
    SetOnlineTaskMaker(nullptr);
  }
  online_test::OnlineHeapFixture fixture_{1u << 20};
  // Points to the hub that GetNotificationHub returns and does not own it. It is stale once a test
  // has called DestroyNotificationHub.
  NotificationHub* hub_ = nullptr;
};

TEST_F(NotificationHubTest, CreationOpensTheListenerAndDestructionClosesIt) {
  ASSERT_NE(hub_, nullptr);
  // A second create makes no new hub but returns the one that exists.
  EXPECT_EQ(CreateNotificationHub(), hub_);
  EXPECT_NE(hub_->listenerHandle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(hub_->active, 0u);
  EXPECT_EQ(hub_->Activate(), 1u);
  EXPECT_EQ(hub_->active, 1u);
  hub_->Deactivate();
  EXPECT_EQ(hub_->active, 0u);
  DestroyNotificationHub();
  EXPECT_EQ(GetNotificationHub(), nullptr);
  DestroyNotificationHub();  // nothing left: nothing happens
}

TEST_F(NotificationHubTest, ListenersAreUniqueAndHearEveryEventBeforeTheTasks) {
  RecordingListener first, second;
  EXPECT_EQ(hub_->AddListener(&first), 1u);
  // A duplicate and a null are refused with 0 and leave the list as it was, so the count below is
  // three: the voice chat manager and these two.
  EXPECT_EQ(hub_->AddListener(&first), 0u);
  EXPECT_EQ(hub_->AddListener(nullptr), 0u);
  EXPECT_EQ(hub_->AddListener(&second), 1u);
  // The voice chat manager is the hub's first listener.
  EXPECT_EQ(hub_->listeners.count, 3u);
  EXPECT_EQ(hub_->listeners.head->value, GetVoiceChatManager());
  // No tasks: the answer is 0.
  ConnectionEvent state(2, 1);
  EXPECT_EQ(hub_->DeliverEvent(&state), 0u);
  TaskTable* table = CreateTaskTable();
  KindRecord record(60);
  table->StartTask(60, &record, 1.0f);
  // The cast holds because the fixture's maker builds nothing but ScriptTask.
  auto* task = static_cast<ScriptTask*>(table->entries.head->value.task);
  task->peerAnswer = 3;
  PeerMessageEvent peer(4, Id64(5), nullptr, 0);
  // With a task in the table, its answer to the peer message becomes the hub's answer.
  EXPECT_EQ(hub_->DeliverEvent(&peer), 3u);
  // Type 0 reaches the listeners, no task.
  task->eventAnswer = 6;
  // The task would answer 6 if it were asked, so the 0 shows that it was not.
  EXPECT_EQ(hub_->DeliverEvent(&state), 0u);
  // Two deliveries of the state event, recorded as {0, 6, 2, 1}, stand around the one peer
  // message.
  const std::vector<Heard> expected = {{0, 6, 2, 1}, {1, 4, 0, 0}, {0, 6, 2, 1}};
  EXPECT_EQ(first.heard, expected);
  EXPECT_EQ(second.heard, expected);
}

// Picks out peer messages by their class and ignores other events. It copies the payload during
// the call and keeps the pointer only to compare addresses.
class PeerMessageListener53 : public HubListener {
 public:
  void OnHubEvent(const HubEvent* e) override {
    const auto* m = dynamic_cast<const PeerMessageEvent*>(e);
    if (m == nullptr) return;
    types.push_back(m->type);
    kinds.push_back(m->code);
    senders.push_back(m->sender.value);
    pointers.push_back(m->data);
    payloads.emplace_back(m->data, m->data + m->length);
  }
  std::vector<uint32_t> types, kinds;
  std::vector<uint64_t> senders;
  std::vector<const uint8_t*> pointers;
  std::vector<std::vector<uint8_t>> payloads;
};

// A posted message reaches the listeners as a type-1 event with the sender,
// the kind and the hub's own copy of the payload; without memory for the
// copy nothing is delivered.
TEST_F(NotificationHubTest, APostedMessageIsDeliveredWithItsOwnCopyOfThePayload) {
  PeerMessageListener53 listener;
  ASSERT_EQ(hub_->AddListener(&listener), 1u);
  const uint8_t bytes[] = {7, 8, 9};
  const Id64 sender(0x0009000012345678u);
  EXPECT_EQ(PostVoiceMessage(hub_, &sender, 5, bytes, 3), 1u);
  // The length of 4 is not believed when the pointer is null: the listener gets a payload of
  // length 0.
  EXPECT_EQ(PostVoiceMessage(hub_, &sender, 6, nullptr, 4), 1u);  // no payload: an empty one
  // Both messages are here without a call to Update, so posting delivers before it returns.
  ASSERT_EQ(listener.types.size(), 2u);
  EXPECT_EQ(listener.types, (std::vector<uint32_t>{1, 1}));
  EXPECT_EQ(listener.kinds, (std::vector<uint32_t>{5, 6}));
  EXPECT_EQ(listener.senders[0], sender.value);
  EXPECT_NE(listener.pointers[0], bytes);
  EXPECT_EQ(listener.payloads[0], (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_TRUE(listener.payloads[1].empty());
  EXPECT_EQ(PostVoiceMessage(hub_, nullptr, 5, bytes, 3), 0u);
  // From here each allocation through the hook fails, so the copy of the payload cannot be made.
  // The usual hook must be back before the test goes on.
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  EXPECT_EQ(PostVoiceMessage(hub_, &sender, 5, bytes, 3), 0u);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  // Still two: neither the post without a sender nor the one without memory reached the listener.
  EXPECT_EQ(listener.types.size(), 2u);
  hub_->RemoveListener(&listener);
}

TEST_F(NotificationHubTest, AListenerMayLeaveWhileTold) {
  RecordingListener leaving, staying;
  leaving.hub = hub_;
  leaving.removeSelf = true;
  hub_->AddListener(&leaving);
  hub_->AddListener(&staying);
  ConnectionEvent e(1, 2);
  hub_->DeliverEvent(&e);
  // The first delivery removes a listener while the hub is going through its list. The one added
  // after it must still hear that event and this one, which makes two against one.
  hub_->DeliverEvent(&e);
  EXPECT_EQ(leaving.heard.size(), 1u);
  EXPECT_EQ(staying.heard.size(), 2u);
  EXPECT_EQ(hub_->HasListener(&leaving), 0u);
}

TEST_F(NotificationHubTest, ConnectionNoticesAreReportedOnceUntilTheLinkIsBack) {
  RecordingListener l;
  hub_->AddListener(&l);
  // Each notice is posted and taken before the next, so the events come in the order of the calls.
  auto poll = [&](uint32_t id, uint32_t param) {
    zorn::xapi::PostNotification(id, param);
    hub_->Update();
  };
  poll(0x02000001, 0x80151002);
  poll(0x02000001, 0x80151005);  // a second failure: nothing new
  poll(0x02000001, 0x001510F0);  // back
  poll(0x02000001, 0x001510F1);  // limited: state then report
  poll(0x02000003, 0);
  poll(0x02000003, 7);
  poll(0x02000004, 1);  // taken and dropped
  // Seven notices give six events. The second failure and the last notice give none, and the
  // limited connection gives two, {2, 2} and then report 0x00020005. For 0x02000003, parameter 0
  // gives state 2 and parameter 7 gives state 1.
  const std::vector<Heard> expected = {
      {0, kHubEventStatus, 1, 0x00020007}, {0, kHubEventConnection, 2, 1}, {0, kHubEventConnection, 2, 2},
      {0, kHubEventStatus, 1, 0x00020005}, {0, kHubEventConnection, 1, 2}, {0, kHubEventConnection, 1, 1},
  };
  EXPECT_EQ(l.heard, expected);
  // Nothing is left waiting, so the dropped notice was really taken from the queue.
  EXPECT_EQ(zorn::xapi::PendingNotificationCount(hub_->listenerHandle), 0u);
}

TEST_F(NotificationHubTest, ConnectionStatusTable) {
  const struct {
    uint32_t status, report;
  } cases[] = {{0x80151000, 0x00020005}, {0x80151001, 0x00020005}, {0x80151003, 0x00020002},
               {0x80151004, 0x00020005}, {0x80151006, 0x00080003}, {0, 0x00020001},
               {0x12345678, 0x00020001}};
  for (const auto& c : cases) {
    RecordingListener l;
    hub_->AddListener(&l);
    // A reported failure leaves this flag at 1, as checked below, and further failures are then
    // held back. Clearing it lets each row be reported.
    hub_->checkSuppressed = 0;
    NotificationHubOnConnectionNotice(hub_, c.status);
    ASSERT_FALSE(l.heard.empty());
    EXPECT_EQ(l.heard.back(), (Heard{0, kHubEventStatus, 1, c.report})) << std::hex << c.status;
    EXPECT_EQ(hub_->checkSuppressed, 1u);
    // The listener ends with this turn of the loop while the hub lives on, so it has to be taken
    // off the list.
    hub_->RemoveListener(&l);
  }
}

TEST_F(NotificationHubTest, TheGameHandlerIsAttachedOnceAndCarriesMessages) {
  const uint8_t bytes[3] = {1, 2, 3};
  const Id64 target(77);
  // With no handler attached, both calls answer 0.
  EXPECT_EQ(hub_->AskGameHandler(8, bytes, 3, 1, 1, 0), 0u);
  EXPECT_EQ(hub_->SendPeerMessage(&target, 1, bytes, 3, 0, 0, 0), 0u);
  RecordingHandler h, other;
  EXPECT_EQ(hub_->AttachHandler(nullptr), 0u);
  EXPECT_EQ(hub_->AttachHandler(&h), 1u);
  // A second handler is refused while the first is attached, and the first stays in use: the calls
  // below reach h, and other hears nothing.
  EXPECT_EQ(hub_->AttachHandler(&other), 0u);
  EXPECT_EQ(hub_->AskGameHandler(8, bytes, 3, 1, 2, 3), 8u);
  EXPECT_EQ(hub_->SendPeerMessage(&target, 1, bytes, 3, 0, 0, 0), 9u);
  // The leading 1 was not passed by the test; the hub puts it in front of the arguments. The 6 is
  // 1 + 2 + 3.
  EXPECT_EQ(h.asks, (std::vector<Heard>{{1, 8, 3, 6}}));
  EXPECT_EQ(h.sends, (std::vector<Heard>{{1, 77, 1, 3}}));
  EXPECT_TRUE(other.asks.empty());
}

TEST_F(NotificationHubTest, TranslatesPlatformErrors) {
  EXPECT_EQ(hub_->TranslateError(0x80155101), 0x00040001u);
  EXPECT_EQ(hub_->TranslateError(0x8015000A), 0x00020001u);
  // The base class has no translation and returns the code unchanged.
  NotificationHubBase base;
  EXPECT_EQ(base.TranslateError(0x8015000A), 0x8015000Au);
}

// Keeps what a type-1 message carried while it was delivered.
class MessageListener : public HubListener {
 public:
  void OnHubEvent(const HubEvent* e) override {
    // The check must come before the static cast, which is valid only for a peer message.
    if (e->type != 1) return;
    const auto* m = static_cast<const PeerMessageEvent*>(e);
    kinds.push_back(m->code);
    senders.push_back(m->sender.value);
    payloads.emplace_back(m->data, m->data + m->length);
    pointers.push_back(m->data);
  }
  std::vector<uint32_t> kinds;
  std::vector<uint64_t> senders;
  std::vector<std::vector<uint8_t>> payloads;
  std::vector<const uint8_t*> pointers;
};

TEST_F(NotificationHubTest, AMessageToThisConsoleIsPostedWithItsOwnCopyOfThePayload) {
  MessageListener heard;
  ASSERT_EQ(hub_->AddListener(&heard), 1u);
  const Id64 from(0x77);
  const uint8_t payload[3] = {4, 5, 6};
  EXPECT_EQ(PostVoiceMessage(hub_, &from, 9, payload, sizeof payload), 1u);
  EXPECT_EQ(PostVoiceMessage(hub_, &from, 10, nullptr, 0), 1u);  // no payload
  EXPECT_EQ(heard.kinds, (std::vector<uint32_t>{9, 10}));
  EXPECT_EQ(heard.senders, (std::vector<uint64_t>{0x77, 0x77}));
  EXPECT_EQ(heard.payloads, (std::vector<std::vector<uint8_t>>{{4, 5, 6}, {}}));
  EXPECT_NE(heard.pointers[0], payload);  // a copy, freed after the delivery (the heap checks it)
  // Without a hub the post is refused with 0.
  EXPECT_EQ(PostVoiceMessage(nullptr, &from, 9, payload, sizeof payload), 0u);
  // A payload that cannot be copied is not posted.
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  EXPECT_EQ(PostVoiceMessage(hub_, &from, 11, payload, sizeof payload), 0u);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(heard.kinds.size(), 2u);
  // A reset message is empty again.
  VoiceMessage m(3, from);
  // The message is filled first, with kind 3, a sender, a payload and a word, so that each check
  // after Reset sees a value that was really cleared.
  ASSERT_EQ(VoiceMessageSetPayload(&m, payload, sizeof payload), 1u);
  m.word = 5;
  m.Reset();
  EXPECT_EQ(m.data, nullptr);
  EXPECT_EQ(m.length, 0u);
  EXPECT_EQ(m.code, 0u);
  EXPECT_EQ(m.word, 0u);
  EXPECT_EQ(m.sender.value, 0u);
  hub_->RemoveListener(&heard);
}

TEST_F(NotificationHubTest, SendOrPostSendsToThePeerWhenItCanAndPostsOtherwise) {
  MessageListener heard;
  ASSERT_EQ(hub_->AddListener(&heard), 1u);
  const Id64 peer(0x55);
  const uint8_t payload[2] = {1, 2};
  // No handler: nothing goes out, the message is posted here.
  EXPECT_EQ(NotificationHubSendOrPost(hub_, &peer, 6, payload, sizeof payload), 1u);
  EXPECT_EQ(heard.kinds, (std::vector<uint32_t>{6}));
  RecordingHandler handler;
  ASSERT_EQ(hub_->AttachHandler(&handler), 1u);
  // The answer is 1, not the handler's 9, so the result does not tell whether the message was sent
  // or posted; the two records below do.
  EXPECT_EQ(NotificationHubSendOrPost(hub_, &peer, 7, payload, sizeof payload), 1u);
  EXPECT_EQ(handler.sends, (std::vector<Heard>{{1, 0x55, 7, 2}}));
  EXPECT_EQ(heard.kinds.size(), 1u);  // sent, not posted
  hub_->RemoveListener(&heard);
}

}  // namespace
