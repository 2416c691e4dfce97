// Without the library every wrapper answers its offline default and begins
// nothing; with it, requests go into user 0's slot one at a time.
#include "online/frontend/library_wrappers.h"

#include <gtest/gtest.h>

#include "engine/core/tests/test_heaps.h"
#include "online/front_end_state.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/tests/layer_online.h"
#include "online/net_params.h"
#include "online/root/online_root.h"

namespace {

class LibraryWrappersTest : public ::testing::Test {
 protected:
  LibraryWrappersTest() : heaps_(size_t(8) << 20, frontend_data::kOnlineHeapCategory, 256) {
    OnlineLayerCreate();
  }
  ~LibraryWrappersTest() override { OnlineLayerDestroy(1); }
  // Two frames, after which the start request runs in user 0's slot.
  void StartTheLibrary() {
    FrontEndStateFrame(gFrontEndState);
    FrontEndStateFrame(gFrontEndState);
    ASSERT_NE(RootServiceGet(), nullptr);
    ASSERT_EQ(IsUserSlotBusy(0), 1u);
  }
  engine_test::ArenaHeaps heaps_;
};

TEST_F(LibraryWrappersTest, WithoutTheLibraryEachAnswersItsDefault) {
  ASSERT_EQ(RootServiceGet(), nullptr);
  FrontEndState* s = gFrontEndState;
  EXPECT_EQ(ForwardFloatToUserManager(s, 1.5f), 0u);
  EXPECT_EQ(GetLibraryIndexA(s), 0u);
  EXPECT_EQ(IsLibraryIndexA(s, 0), 1u);  // 0 compared with the argument
  EXPECT_EQ(IsLibraryIndexA(s, 1), 0u);
  EXPECT_EQ(GetLibraryIndexB(s), 0u);
  EXPECT_EQ(SetPeerRecordFlag(s, 1, 2), 0u);
  EXPECT_EQ(GetPeerRecordFlag(s, 2), 0u);
  EXPECT_EQ(IsUserKnownToLibrary(s, 2), 0u);
  EXPECT_EQ(ReportFrameTiming(s, 1, 9), 0u);
  EXPECT_EQ(IsNetworkCoreF(s), 0u);
  EXPECT_EQ(IsParticipantReachable(s, 1), 0u);
  EXPECT_EQ(GetOnlineUserStateA(s), 0u);
  EXPECT_EQ(IsOnlineUserStateB(s), 0u);
  EXPECT_EQ(IsOnlineServiceStateF(s), 0u);
  EXPECT_EQ(GetNetworkClock(s), 0u);
  EXPECT_EQ(GetNetworkCoreB(s), 0u);
  EXPECT_EQ(RunUserServiceOpC(s), 0u);
  for (auto begin : {&BeginLeaveRequestA, &BeginLeaveRequestB, &BeginLobbyServiceRequest,
                     &BeginSessionRequest, &BeginEndRequest, &BeginVarRequestA}) {
    EXPECT_EQ(begin(s), 0u);
  }
  EXPECT_EQ(AnyUserRequestPending(s), 0u);
  EXPECT_EQ(DispatchUserRequest(s, 0), 0u);
  EXPECT_EQ(ReadUserSlotResult(s, 0), 0u);
  EXPECT_EQ(GetUserSlotState(0), uint32_t(kUserSlotIdle));
}

// A pending request goes to the library's dispatch; its answer becomes the
// slot's result word. A user without a pending request dispatches nothing.
TEST_F(LibraryWrappersTest, ADispatchedRequestKeepsTheLibrarysAnswer) {
  FrontEndState* s = gFrontEndState;
  ASSERT_NO_FATAL_FAILURE(StartTheLibrary());
  EXPECT_EQ(DispatchUserRequest(s, 1), 0u);
  const uint32_t answer = DispatchUserRequest(s, 0);
  EXPECT_EQ(ReadUserSlotResult(s, 0), answer);
  EXPECT_EQ(GetUserSlotResultWord(0), answer);
}

TEST_F(LibraryWrappersTest, ARequestWaitsForUserZerosSlot) {
  FrontEndState* s = gFrontEndState;
  ASSERT_NO_FATAL_FAILURE(StartTheLibrary());
  const OperationRecord before = GetUserRequestHandle(0);
  EXPECT_EQ(BeginLeaveRequestA(s), 0u);
  EXPECT_EQ(GetUserRequestHandle(0).id, before.id);
  EXPECT_EQ(AnyUserRequestPending(s), 1u);
}

}  // namespace

namespace {

// With the library running the network settings reach the network core:
// value B set by the limit is what the count query reads back.
TEST_F(LibraryWrappersTest, NetworkSettingsReachTheRunningLibrary) {
  ASSERT_NO_FATAL_FAILURE(online_test::RunLayerUntilOnline());
  FrontEndState* s = gFrontEndState;
  SetNetLimit(s, 0x12345);
  EXPECT_EQ(QueryNetCount(s), 0x2345u);  // the low 16 bits
  ApplyNetParams(s, 1, nullptr);
  SetNetFlag(s, 1);
  SetNetTimeout(s, 90);
  EXPECT_EQ(gNetSessionSettings.applied, 1u);
}

}  // namespace
