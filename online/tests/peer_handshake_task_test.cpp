// The peer handshake task through the task table and the hub: kind 1 to the
// target, the target's kind 2, kind 3 to the target; an answer from another
// peer does not count (and goes on to other tasks), an answer before the
// ask was accepted is forgotten, and a wait past the time-out ends the task.
#include "online/tasks/peer_handshake_task.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/online_data.h"
#include "online/requests/session_task_records.h"
#include "online/services/hub_events.h"
#include "online/services/notification_hub.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"

namespace {

// Keeps the peer messages sent; refuses the first `refusals`.
class PeerSendHandler : public HubGameHandler {
 public:
  uint32_t AskGame(uint32_t, uint32_t, const uint8_t*, uint32_t, uint32_t, uint32_t, uint32_t) override {
    return 0;
  }
  uint32_t SendToPeer(uint32_t, const Id64* target, uint32_t kind, const uint8_t*, uint32_t length, uint32_t,
                      uint32_t, uint32_t) override {
    if (++attempts <= refusals) return 0;
    sent.push_back({target->value, kind});
    EXPECT_EQ(length, 0u);
    return 1;
  }
  int refusals = 0, attempts = 0;
  std::vector<std::pair<uint64_t, uint32_t>> sent;
};

constexpr uint64_t kTarget = 0x0009000000000077ull;

class PeerHandshakeTaskTest : public ::testing::Test {
 protected:
  PeerHandshakeTaskTest() {
    CreateSessionServices();
    table_ = GetTaskTable();
    task_test::SwapGameHandler(&handler_);
    params_.user.value = kTarget;
  }
  ~PeerHandshakeTaskTest() override { DestroySessionServices(); }
  TaskHandle Start(float timeout = 5.0f) {
    return table_->StartTask(kPeerHandshakeTaskKind, &params_, timeout);
  }
  void Updates(int n, uint32_t advanceMs = 0) {
    for (int i = 0; i < n; ++i) {
      fixture_.Advance(advanceMs);
      table_->UpdateAll();
    }
  }
  uint32_t Answer(uint64_t from) {
    const PeerMessageEvent answer(kHandshakeAnswer, Id64(from), nullptr, 0);
    return table_->Broadcast(&answer);
  }
  uint32_t Code(TaskHandle* t) {
    task_test::KindRecord out(kPeerHandshakeTaskKind);
    return task_test::TakenResultCode(table_, t, &out);
  }
  online_test::OnlineHeapFixture fixture_{2u << 20};
  TaskTable* table_ = nullptr;
  PeerSendHandler handler_;
  PeerHandshakeMessage params_;
};

TEST_F(PeerHandshakeTaskTest, AskAnswerConfirmWithTheTarget) {
  TaskHandle t = Start();
  Updates(7);  // validate, start, steps 1-4, then waiting in step 5
  ASSERT_EQ(handler_.sent.size(), 1u);
  EXPECT_EQ(handler_.sent[0], (std::pair<uint64_t, uint32_t>{kTarget, kHandshakeAsk}));
  EXPECT_EQ(table_->IsTaskBusy(t), 1u);
  EXPECT_EQ(Answer(kTarget), 1u);  // taken: the broadcast ends here
  Updates(10);
  ASSERT_EQ(table_->IsTaskComplete(t), 1u);
  ASSERT_EQ(handler_.sent.size(), 2u);
  EXPECT_EQ(handler_.sent[1], (std::pair<uint64_t, uint32_t>{kTarget, kHandshakeConfirm}));
  EXPECT_EQ(Code(&t), 0u);
}

TEST_F(PeerHandshakeTaskTest, AnotherPeersAnswerDoesNotCountAndTheWaitTimesOut) {
  TaskHandle t = Start(1.0f);
  Updates(7);
  EXPECT_EQ(Answer(0x0009000000000099ull), 0u);  // left to the other tasks
  Updates(20, 100);
  ASSERT_EQ(table_->IsTaskComplete(t), 1u);
  EXPECT_EQ(handler_.sent.size(), 1u);  // no confirmation
  EXPECT_EQ(Code(&t), kTaskResultTimedOut);
}

TEST_F(PeerHandshakeTaskTest, AnAnswerBeforeTheAskWasAcceptedIsForgotten) {
  handler_.refusals = 2;
  TaskHandle t = Start();
  Updates(4);  // validate, start, step 1, step 2 refused once
  EXPECT_EQ(Answer(kTarget), 1u);
  Updates(10);  // the ask accepted (the early answer cleared), still waiting in step 5
  EXPECT_EQ(handler_.sent.size(), 1u);
  EXPECT_EQ(table_->IsTaskBusy(t), 1u);
  Answer(kTarget);
  Updates(10);
  EXPECT_EQ(handler_.sent.size(), 2u);
  EXPECT_EQ(Code(&t), 0u);
  // A record of another kind is refused.
  task_test::KindRecord foreign(kPeerHandshakeTaskKind);
  TaskHandle refused = table_->StartTask(kPeerHandshakeTaskKind, &foreign, 5.0f);
  Updates(3);
  EXPECT_EQ(Code(&refused), kTaskResultBadParams);
}

}  // namespace
