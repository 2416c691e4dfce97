#include <gtest/gtest.h>

#include <atomic>

#include "runtime/host/hid/input_system.h"

namespace zorn {
namespace {

PadState PadWithA() {
  PadState pad;
  pad.buttons = kPadA | kPadDpadUp;
  pad.leftTrigger = 200;
  pad.thumbLX = -1200;
  return pad;
}

TEST(InputSystemTest, NoControllerIsConnectedWithoutDevicesOrWindow) {
  auto input = CreateDefaultInputSystem(false);
  for (uint32_t i = 0; i < InputSystem::kMaxControllers; ++i) {
    PadState state;
    EXPECT_FALSE(input->GetState(i, &state));
    EXPECT_FALSE(input->IsConnected(i));
  }
  EXPECT_FALSE(input->GetState(InputSystem::kMaxControllers, nullptr));
}

TEST(InputSystemTest, InjectedStatesAreReportedWithGrowingPacketNumbers) {
  auto input = CreateDefaultInputSystem(false);
  input->InjectState(2, PadWithA());
  EXPECT_TRUE(input->IsConnected(2));
  PadState state;
  uint32_t packet = 0;
  ASSERT_TRUE(input->GetState(2, &state, &packet));
  EXPECT_EQ(state.buttons, kPadA | kPadDpadUp);
  EXPECT_EQ(state.leftTrigger, 200);
  EXPECT_EQ(state.thumbLX, -1200);
  uint32_t again = 0;
  ASSERT_TRUE(input->GetState(2, &state, &again));
  EXPECT_EQ(again, packet);  // unchanged state, same packet
  input->InjectState(2, PadState{});
  ASSERT_TRUE(input->GetState(2, &state, &again));
  EXPECT_EQ(again, packet + 1);
  input->InjectState(2, std::nullopt);
  EXPECT_FALSE(input->GetState(2, &state));
  input->InjectState(9, PadWithA());  // out of range: ignored
}

TEST(InputSystemTest, TheGuestSeesAnIdlePadWhileTheCallbackSaysInactive) {
  auto input = CreateDefaultInputSystem(false);
  input->InjectState(0, PadWithA());
  std::atomic<bool> active{false};
  input->SetActiveCallback([&] { return active.load(); });
  EXPECT_FALSE(input->IsActive());
  PadState state;
  ASSERT_TRUE(input->GetState(0, &state));  // still connected
  EXPECT_EQ(state.buttons, 0);
  EXPECT_EQ(state.leftTrigger, 0);
  EXPECT_EQ(state.thumbLX, 0);
  active = true;
  ASSERT_TRUE(input->GetState(0, &state));
  EXPECT_EQ(state.buttons, kPadA | kPadDpadUp);
  input->SetActiveCallback(nullptr);  // none: always active
  EXPECT_TRUE(input->IsActive());
}

}  // namespace
}  // namespace zorn
