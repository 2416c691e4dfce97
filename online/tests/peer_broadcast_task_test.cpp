// The peer broadcast task through the task table and the hub: the message
// of kind 7 without a target carries the two ids as typed values and is
// offered again on every update until the game's handler accepts it, or
// until the time-out; a parameter record of another kind is refused.
#include "online/tasks/peer_broadcast_task.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/online_data.h"
#include "online/requests/session_task_records.h"
#include "online/services/notification_hub.h"
#include "online/services/task_table.h"
#include "online/session_services.h"
#include "online/tagged_buffer.h"
#include "online/tests/online_test_support.h"
#include "online/tests/task_test_support.h"

namespace {

// Refuses the first `refusals` offers, then accepts; keeps what it was given.
class OfferHandler : public HubGameHandler {
 public:
  uint32_t AskGame(uint32_t one, uint32_t kind, const uint8_t* bytes, uint32_t length, uint32_t flagA,
                   uint32_t flagB, uint32_t last) override {
    ++offers;
    EXPECT_EQ(one, 1u);
    lastKind = kind;
    lastFlags = {flagA, flagB, last};
    lastBytes.assign(bytes, bytes + length);
    return offers > refusals ? 1u : 0u;
  }
  uint32_t SendToPeer(uint32_t, const Id64*, uint32_t, const uint8_t*, uint32_t, uint32_t, uint32_t,
                      uint32_t) override {
    ++sends;
    return 1;
  }
  int refusals = 0, offers = 0, sends = 0;
  uint32_t lastKind = 0;
  std::vector<uint32_t> lastFlags;
  std::vector<uint8_t> lastBytes;
};

class PeerBroadcastTaskTest : public ::testing::Test {
 protected:
  PeerBroadcastTaskTest() {
    CreateSessionServices();
    table_ = GetTaskTable();
    params_.localUser.value = 0x0009000000000011ull;
    params_.peerUser.value = 0x0009000000000022ull;
  }
  ~PeerBroadcastTaskTest() override { DestroySessionServices(); }
  TaskHandle Start(float timeout = 5.0f) {
    return table_->StartTask(kPeerBroadcastTaskKind, &params_, timeout);
  }
  // The two ids as the task encodes them.
  std::vector<uint8_t> Expected() const {
    TaggedBuffer b(2);
    params_.localUser.Write(&b);
    params_.peerUser.Write(&b);
    return std::vector<uint8_t>(b.data, b.data + b.size);
  }
  online_test::OnlineHeapFixture fixture_{2u << 20};
  TaskTable* table_ = nullptr;
  PeerBroadcastMessage params_;
  OfferHandler handler_;
};

TEST_F(PeerBroadcastTaskTest, AnAcceptedOfferEndsTheTaskInFourSteps) {
  ASSERT_EQ(task_test::SwapGameHandler(&handler_), 1u);
  TaskHandle t = Start();
  int updates = 0;
  while (!table_->IsTaskComplete(t) && updates < 20) {
    table_->UpdateAll();
    ++updates;
  }
  // Validate, Start, then steps 1 to 4 of Process, then Finish.
  EXPECT_EQ(updates, 7);
  EXPECT_EQ(handler_.offers, 1);
  EXPECT_EQ(handler_.lastKind, kPeerBroadcastMessageKind);
  EXPECT_EQ(handler_.lastFlags, (std::vector<uint32_t>{1, 1, 0}));
  EXPECT_EQ(handler_.lastBytes, Expected());
  EXPECT_EQ(handler_.sends, 0);
  task_test::KindRecord out(kPeerBroadcastTaskKind);
  table_->TakeResults(&t, &out);
  EXPECT_EQ(t.words[kTicketValue], 0u);
}

TEST_F(PeerBroadcastTaskTest, ARefusedOfferIsRepeatedUntilAcceptedOrTimedOut) {
  handler_.refusals = 3;
  ASSERT_EQ(task_test::SwapGameHandler(&handler_), 1u);
  TaskHandle t = Start();
  for (int i = 0; i < 20 && !table_->IsTaskComplete(t); ++i) table_->UpdateAll();
  EXPECT_EQ(handler_.offers, 4);
  task_test::KindRecord out(kPeerBroadcastTaskKind);
  table_->TakeResults(&t, &out);
  EXPECT_EQ(t.words[kTicketValue], 0u);
  // Never accepted (no handler takes it): the time-out ends it.
  handler_.refusals = 1000;
  handler_.offers = 0;
  t = Start(1.0f);
  for (int i = 0; i < 40 && !table_->IsTaskComplete(t); ++i) {
    fixture_.Advance(100);
    table_->UpdateAll();
  }
  ASSERT_EQ(table_->IsTaskComplete(t), 1u);
  EXPECT_GT(handler_.offers, 5);
  table_->TakeResults(&t, &out);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultTimedOut);
}

TEST_F(PeerBroadcastTaskTest, ARecordOfAnotherKindIsRefused) {
  task_test::KindRecord foreign(kPeerBroadcastTaskKind);
  TaskHandle t = table_->StartTask(kPeerBroadcastTaskKind, &foreign, 5.0f);
  for (int i = 0; i < 5 && !table_->IsTaskComplete(t); ++i) table_->UpdateAll();
  task_test::KindRecord out(kPeerBroadcastTaskKind);
  table_->TakeResults(&t, &out);
  EXPECT_EQ(t.words[kTicketValue], kTaskResultBadParams);
}

}  // namespace
