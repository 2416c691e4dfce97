// The paired handler host drives its mode handler: a mode change makes the
// handler the active one, readiness and status follow the handler's busy
// word and state, a repeated mode is dropped while the handler works, and
// notifications reach both handlers.
#include "screens/services/paired_handler_host.h"

#include <gtest/gtest.h>

#include "engine/core/tests/test_heaps.h"
#include "screens/services/boot_services_data.h"
#include "screens/services/host_mode_handler.h"

namespace {

namespace bsd = boot_services_data;

class PairedHandlerHostTest : public ::testing::Test {
 protected:
  // Heaps up to the mode handler's, each big enough for it.
  PairedHandlerHostTest() : heaps_(size_t(4) << 20, bsd::kHostModeHandlerHeap + 1, 64) {
    CreatePairedHandlerHost();
  }
  ~PairedHandlerHostTest() override { DestroyPairedHandlerHost(); }
  static HostModeHandler* Primary() { return gPairedHandlerHost->primaryHandler; }
  engine_test::ArenaHeaps heaps_;
};

TEST_F(PairedHandlerHostTest, BeforeTheFirstModeChangeTheHostIsReadyWithNoActiveHandler) {
  ASSERT_NE(gPairedHandlerHost, nullptr);
  ASSERT_NE(Primary(), nullptr);
  EXPECT_EQ(gPairedHandlerHost->mode, 1);
  EXPECT_EQ(gPairedHandlerHost->activeHandler, nullptr);
  EXPECT_EQ(PairedHostExists(), 1u);
  EXPECT_EQ(IsPairedHostReady(), 1u);
  EXPECT_EQ(GetActiveHandlerStatus(), 2);  // nothing to wait for
}

TEST_F(PairedHandlerHostTest, AModeChangeStartsThePrimaryHandler) {
  EXPECT_EQ(SetPairedHostMode(0), 1u);
  EXPECT_EQ(gPairedHandlerHost->mode, 0);
  EXPECT_EQ(gPairedHandlerHost->activeHandler, Primary());
  EXPECT_EQ(Primary()->hostMode, 0);
  EXPECT_EQ(Primary()->state, bsd::kHostModeHandlerWorkingState);
  EXPECT_EQ(IsPairedHostReady(), 1u);
  EXPECT_EQ(GetActiveHandlerStatus(), 2);

  ModeRequest request;
  InitModeRequest(&request, 1);
  EXPECT_EQ(request.valid, 1);
  EXPECT_EQ(SetPairedHostModeFrom(&request), 1u);
  EXPECT_EQ(gPairedHandlerHost->mode, 1);
  EXPECT_EQ(Primary()->hostMode, 1);
}

TEST_F(PairedHandlerHostTest, ReadinessAndStatusFollowTheActiveHandler) {
  SetPairedHostMode(0);
  struct Case {
    uint32_t busy;
    int32_t state;
    uint32_t ready;
    int32_t status;
  };
  const Case cases[] = {
      {0, 2, 1, 2}, {1, 2, 0, 2}, {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 5, 1, 0}, {0, 3, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "busy " << c.busy << " state " << c.state);
    Primary()->busy = c.busy;
    Primary()->state = c.state;
    EXPECT_EQ(IsPairedHostReady(), c.ready);
    EXPECT_EQ(GetActiveHandlerStatus(), c.status);
  }
}

TEST_F(PairedHandlerHostTest, ARepeatedModeIsDroppedWhileTheHandlerWorks) {
  SetPairedHostMode(0);
  Primary()->busy = 1;
  Primary()->state = 3;
  SetPairedHostMode(0);  // same mode, handler at work: dropped
  EXPECT_EQ(Primary()->state, StateObject::kObjectClosingConfirmed);
  SetPairedHostMode(1);  // another mode: taken
  EXPECT_EQ(Primary()->state, bsd::kHostModeHandlerWorkingState);
  EXPECT_EQ(gPairedHandlerHost->mode, 1);
  Primary()->busy = 0;
  Primary()->state = 3;
  SetPairedHostMode(1);  // same mode, handler ready: taken again
  EXPECT_EQ(Primary()->state, bsd::kHostModeHandlerWorkingState);
}

TEST_F(PairedHandlerHostTest, NotificationsReachBothHandlers) {
  HostModeHandler secondary;
  gPairedHandlerHost->secondaryHandler = &secondary;
  EXPECT_EQ(NotifyPairedHandlers(1), 1u);
  EXPECT_EQ(Primary()->notifications, 1u);
  EXPECT_EQ(secondary.notifications, 1u);
  gPairedHandlerHost->secondaryHandler = nullptr;
}

TEST(PairedHandlerHostAbsent, WithoutTheHostEachQueryAnswersItsDefault) {
  ASSERT_EQ(gPairedHandlerHost, nullptr);
  EXPECT_EQ(PairedHostExists(), 0u);
  EXPECT_EQ(NotifyPairedHandlers(1), 0u);
  EXPECT_EQ(IsPairedHostReady(), 0u);
  EXPECT_EQ(GetActiveHandlerStatus(), 2);
  EXPECT_EQ(SetPairedHostMode(0), 1u);
}

TEST(PairedHandlerHostAbsent, WithoutTheHandlersHeapTheModeIsStillKept) {
  // No heaps: the primary handler cannot be made.
  PairedHandlerHost host;
  gPairedHandlerHost = &host;
  EXPECT_EQ(host.primaryHandler, nullptr);
  SetPairedHostMode(0);
  EXPECT_EQ(host.mode, 0);
  EXPECT_EQ(IsPairedHostReady(), 1u);
  EXPECT_EQ(NotifyPairedHandlers(1), 1u);
  gPairedHandlerHost = nullptr;
}

}  // namespace
