// The online layer's lifecycle over the real library: the online states
// 0-6 driven by the frame, the ticks and the end of the frame loop, and the
// shutdown from every state within a bounded number of between-frame
// passes.
#include "online/frontend/online_layer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "online/front_end_state.h"
#include "online/frontend/layer_event_listener.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_lobby.h"
#include "online/managers/user_manager.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/root/online_root.h"
#include "runtime/xapi/xnet.h"

namespace {

namespace fd = frontend_data;

// Between-frame passes a stop may take before the test calls it hung.
constexpr int kPassBound = 200;
// The library's network thread works between the passes: in the game they
// are a frame apart; here each pass leaves it a little time, so a loaded
// machine does not use the bound up before the thread has run.
void PassGap() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

class OnlineLayerTest : public ::testing::Test {
 protected:
  OnlineLayerTest() : heaps_(size_t(8) << 20, fd::kOnlineHeapCategory, 256) {
    zorn::xapi::SetEthernetLinkUp(true);
  }
  ~OnlineLayerTest() override {
    OnlineLayerDestroy(1);
    zorn::xapi::SetEthernetLinkUp(true);
  }

  static int32_t Online() { return gFrontEndState != nullptr ? gFrontEndState->stateWord : -1; }

  // One frame: the game thread's run, then the between-frame callback.
  static void Frame() {
    FrontEndStateFrame(gFrontEndState);
    OnlineLayerUpdate(gOnlineLayer);
    OnlineServicesTick(gFrontEndState);
    PassGap();
  }

  // The end of the frame loop: the pump, then passes until the layer is
  // idle; the number of passes, or kPassBound when it never settled.
  static int Shutdown() {
    OnlineStatePump();
    int passes = 0;
    while (PollOnlineLayerIdle() == 0 && passes < kPassBound) {
      if (gOnlineLayer != nullptr) OnlineLayerUpdate(gOnlineLayer);
      OnlineServicesTick(gFrontEndState);
      PassGap();
      ++passes;
    }
    return passes;
  }

  // Frames until the online state is `want`; false when it never got there.
  static bool FramesUntil(int32_t want) {
    for (int i = 0; i < kPassBound; ++i) {
      if (Online() == want) return true;
      Frame();
    }
    return Online() == want;
  }

  engine_test::ArenaHeaps heaps_;
};

TEST_F(OnlineLayerTest, BootCreatesTheLayerItsHeapAndTheStateOnce) {
  OnlineLayerCreate();
  ASSERT_NE(gOnlineLayer, nullptr);
  OnlineLayer* first = gOnlineLayer;
  EXPECT_EQ(gOnlineLayer->state, uint32_t(kLayerCreated));
  ASSERT_NE(gFrontEndState, nullptr);
  EXPECT_EQ(Online(), kOnlineWaitingForLink);
  EXPECT_NE(GetOnlineFrameworkHeap(), nullptr);
  EXPECT_EQ(GetOnlineFrameworkHeap()->regionSize, fd::kOnlineHeapBytes);
  FrontEndState* state = gFrontEndState;
  OnlineLayerCreate();
  EXPECT_EQ(gOnlineLayer, first);
  EXPECT_EQ(gFrontEndState, state);
  EXPECT_EQ(CreateOnlineLobby(), 1u);
  EXPECT_EQ(CreateOnlineLobby(), 0u);
  EXPECT_EQ(OnlineLayerDestroy(1), 1u);
  EXPECT_EQ(GetGlobalContextEntry(), nullptr);
  EXPECT_EQ(gOnlineLayer, nullptr);
  EXPECT_EQ(gFrontEndState, nullptr);
  EXPECT_EQ(GetOnlineFrameworkHeap(), nullptr);
  EXPECT_EQ(OnlineLayerDestroy(1), 0u);
}

TEST_F(OnlineLayerTest, AWholeRunFromLinkToOfflineAndTheLayerFollows) {
  OnlineLayerCreate();
  ASSERT_EQ(Online(), kOnlineWaitingForLink);
  FrontEndStateFrame(gFrontEndState);
  EXPECT_EQ(Online(), kOnlineLinkUp);
  FrontEndStateFrame(gFrontEndState);
  EXPECT_EQ(Online(), kOnlineStarting);
  ASSERT_NE(RootServiceGet(), nullptr);
  EXPECT_EQ(IsUserSlotBusy(fd::kLibraryUser), 1u);
  // The start gives the library's user manager the game's slot size, which
  // the session peer manager takes when a session is made.
  ASSERT_NE(GetUserManager(), nullptr);
  EXPECT_EQ(GetUserManager()->slotBufferSize, fd::kUserManagerValue);
  ASSERT_TRUE(FramesUntil(kOnlineRunning));
  EXPECT_EQ(GetUserSlotState(fd::kLibraryUser), uint32_t(kUserSlotSucceeded));
  OnlineLayerUpdate(gOnlineLayer);
  EXPECT_EQ(gOnlineLayer->state, uint32_t(kLayerActive));
  EXPECT_EQ(IsOnlineLayerRunning(), 1u);

  EXPECT_EQ(OnlineStatePump(), 1u);
  EXPECT_EQ(Online(), kOnlineStopRequested);
  EXPECT_EQ(gOnlineLayer->state, uint32_t(kLayerStopping));
  OnlineServicesTick(gFrontEndState);
  EXPECT_EQ(Online(), kOnlineStopping);
  int passes = 0;
  while (PollOnlineLayerIdle() == 0 && passes < kPassBound) {
    OnlineServicesTick(gFrontEndState);
    PassGap();
    ++passes;
  }
  EXPECT_LT(passes, kPassBound);
  EXPECT_EQ(Online(), kOnlineOffline);
  EXPECT_EQ(gOnlineLayer->state, uint32_t(kLayerFinished));
}

TEST_F(OnlineLayerTest, WithoutALinkTheLibraryNeverStartsAndTheShutdownEndsAtOnce) {
  zorn::xapi::SetEthernetLinkUp(false);
  OnlineLayerCreate();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Online(), kOnlineWaitingForLink);
  EXPECT_EQ(RootServiceGet(), nullptr);
  EXPECT_EQ(Shutdown(), 0);
  EXPECT_EQ(gOnlineLayer->state, uint32_t(kLayerFinished));
}

// The shutdown ends within the bound from each online state the frame loop
// can leave behind.
TEST_F(OnlineLayerTest, ShutdownFromEachStateEndsWithinTheBound) {
  struct Case {
    const char* name;
    int framesFirst;  // frames before the loop ends
    bool link;
  };
  const Case cases[] = {
      {"waiting for a link", 3, false},
      {"link up", -1, true},   // state 2 set by one run only
      {"starting", -2, true},  // the start request still running
      {"online", 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zorn::xapi::SetEthernetLinkUp(c.link);
    OnlineLayerCreate();
    if (c.framesFirst == -1) {
      FrontEndStateFrame(gFrontEndState);
      ASSERT_EQ(Online(), kOnlineLinkUp);
    } else if (c.framesFirst == -2) {
      FrontEndStateFrame(gFrontEndState);
      FrontEndStateFrame(gFrontEndState);
      ASSERT_EQ(Online(), kOnlineStarting);
      ASSERT_EQ(IsUserSlotBusy(fd::kLibraryUser), 1u);
    } else {
      for (int i = 0; i < c.framesFirst && Online() != kOnlineRunning; ++i) Frame();
    }
    EXPECT_LT(Shutdown(), kPassBound);
    EXPECT_EQ(Online(), kOnlineOffline);
    EXPECT_EQ(IsUserSlotBusy(fd::kLibraryUser), 0u);
    EXPECT_EQ(OnlineLayerDestroy(1), 1u);
    EXPECT_EQ(RootServiceGet(), nullptr);
  }
}

TEST_F(OnlineLayerTest, AFailedStartStaysStartingAndTheShutdownEndsAtOnce) {
  OnlineLayerCreate();
  FrontEndStateFrame(gFrontEndState);
  // The start request refused: the library's start request is settled
  // failed by the ticks and the state stays 3.
  ASSERT_EQ(RootServiceGet(), nullptr);
  gFrontEndState->stateWord = kOnlineStarting;
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Online(), kOnlineStarting);
  EXPECT_EQ(Shutdown(), 0);
  EXPECT_EQ(Online(), kOnlineOffline);
  EXPECT_EQ(gOnlineLayer->state, uint32_t(kLayerFinished));
}

TEST_F(OnlineLayerTest, WithoutTheStateThePumpFinishesTheLayer) {
  OnlineLayerCreate();
  OnlineServicesStop();
  ASSERT_EQ(gFrontEndState, nullptr);
  EXPECT_EQ(OnlineStatePump(), 0u);
  EXPECT_EQ(PollOnlineLayerIdle(), 1u);
}

TEST_F(OnlineLayerTest, ARequestSlotRefusesNothingButReportsBusyAndSettles) {
  OnlineLayerCreate();
  EXPECT_EQ(IsUserSlotBusy(0), 0u);
  OperationRecord handle;
  handle.id = 7;
  handle.kind = 14;
  EXPECT_EQ(BeginUserSlot(0, handle), 1u);
  EXPECT_EQ(IsUserSlotBusy(0), 1u);
  EXPECT_EQ(GetUserRequestHandle(0).id, 7u);
  EXPECT_EQ(BeginUserSlot(5, handle), 0u);
  EXPECT_EQ(IsUserSlotBusy(5), 0u);
  // Without the library the request can never finish: it settles failed.
  EXPECT_EQ(FinishUserRequest(0), 0u);
  EXPECT_EQ(GetUserSlotState(0), uint32_t(kUserSlotFailed));
}

TEST_F(OnlineLayerTest, TheErrorWordLatchesOnlyFromALostSignin) {
  OnlineLayerCreate();
  gOnlineLayer->state = kLayerActive;
  gOnlineLayer->signinWatch = 1;
  OnlineLayerUpdate(gOnlineLayer);
  EXPECT_EQ(IsLayerErrorSet(gOnlineLayer), 0u);
  gOnlineLayer->signinWatch = 2;
  // The sign-in suppress word keeps the error back.
  gSigninSuppressWord = 1;
  OnlineLayerUpdate(gOnlineLayer);
  EXPECT_EQ(IsLayerErrorSet(gOnlineLayer), 0u);
  gSigninSuppressWord = 0;
  OnlineLayerUpdate(gOnlineLayer);
  EXPECT_EQ(IsLayerErrorSet(gOnlineLayer), 1u);
  EXPECT_EQ(IsLayerErrorSet(gOnlineLayer), 1u);
  gOnlineLayer->signinWatch = 0;
  OnlineLayerUpdate(gOnlineLayer);
  EXPECT_EQ(IsLayerErrorSet(gOnlineLayer), 1u);
  ResetOnlineLayerWords();
  EXPECT_EQ(IsLayerErrorSet(gOnlineLayer), 0u);
  EXPECT_EQ(IsLayerErrorSet(nullptr), 0u);
}

}  // namespace

namespace {

// The library's start registers the front end's listener: received lobby
// messages reach the lobby and joined peers are counted; the stop removes
// it.
TEST_F(OnlineLayerTest, TheListenerComesWithTheLibraryAndFeedsTheLobby) {
  OnlineLayerCreate();
  ASSERT_TRUE(FramesUntil(kOnlineRunning));
  ASSERT_NE(gLayerEventListener, nullptr);
  ASSERT_EQ(CreateOnlineLobby(), 1u);
  OnlineLobby* lobby = GetGlobalContextEntry();
  const uint8_t one[4] = {0, 0, 0, 1};
  EXPECT_EQ(gLayerEventListener->OnGameMessage(3, 0x101, one, 4), 0u);
  EXPECT_EQ(lobby->stage, lobby_wire::kStageHelloAnswered);
  EXPECT_EQ(lobby->GetRequestSlotValue(0), 1u);
  EXPECT_EQ(gLayerEventListener->OnGameMessage(3, 0x2000, one, 4), 0u);  // not the lobby's
  EXPECT_EQ(gLayerEventListener->OnPeerReady(0), 1u);
  EXPECT_EQ(lobby->connectedPeers, 1u);
  EXPECT_LT(Shutdown(), kPassBound);
  EXPECT_EQ(OnlineLayerDestroy(1), 1u);
  EXPECT_EQ(gLayerEventListener, nullptr);
  EXPECT_EQ(GetGlobalContextEntry(), nullptr);
}

}  // namespace
