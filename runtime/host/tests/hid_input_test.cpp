#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "runtime/host/hid/input_system.h"
#include "runtime/input_lag.h"
#include "runtime/xapi/xinput.h"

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

// The keyboard's keystrokes reach the console input's queue of user 0:
// special keys on key down (repeats flagged), characters as typed, key ups
// for the keys with a virtual key; nothing while the guest has no input.
TEST(InputSystemTest, KeystrokesReachTheConsoleQueue) {
  xapi::ResetInputForTests();
  auto input = CreateDefaultInputSystem(false);
  std::atomic<bool> active{true};
  input->SetActiveCallback([&] { return active.load(); });
  ui::KeyEvent space;
  space.keyCode = SDL_SCANCODE_SPACE;
  input->OnKeyDown(space);
  space.repeat = true;
  input->OnKeyDown(space);
  ui::KeyEvent a;
  a.keyCode = SDL_SCANCODE_A;
  a.text = "a";
  input->OnKeyChar(a);
  input->OnKeyUp(a);
  active = false;
  input->OnKeyChar(a);  // the overlays have the input: not queued
  XINPUT_KEYSTROKE k;
  ASSERT_EQ(XamInputGetKeystrokeEx(0, XINPUT_FLAG_KEYBOARD, &k), ERROR_SUCCESS);
  EXPECT_EQ(k.VirtualKey, 0x20);
  EXPECT_EQ(k.Flags, XINPUT_KEYSTROKE_KEYDOWN);
  EXPECT_EQ(k.HidCode, SDL_SCANCODE_SPACE);
  ASSERT_EQ(XamInputGetKeystrokeEx(0, XINPUT_FLAG_KEYBOARD, &k), ERROR_SUCCESS);
  EXPECT_EQ(k.Flags, XINPUT_KEYSTROKE_REPEAT);
  ASSERT_EQ(XamInputGetKeystrokeEx(0, XINPUT_FLAG_KEYBOARD, &k), ERROR_SUCCESS);
  EXPECT_EQ(k.VirtualKey, 'A');
  EXPECT_EQ(k.Unicode, u'a');
  ASSERT_EQ(XamInputGetKeystrokeEx(0, XINPUT_FLAG_KEYBOARD, &k), ERROR_SUCCESS);
  EXPECT_EQ(k.VirtualKey, 'A');
  EXPECT_EQ(k.Flags, 0);  // key up
  EXPECT_EQ(XamInputGetKeystrokeEx(0, XINPUT_FLAG_KEYBOARD, &k), ERROR_EMPTY);
  xapi::ResetInputForTests();
}

// Installed as the console input's source: pads from the host's devices,
// the guest's motor speeds kept for the UI thread's poll.
TEST(InputSystemTest, TheConsoleInputAnswersFromTheHostDevices) {
  xapi::ResetInputForTests();
  auto input = CreateDefaultInputSystem(false);
  xapi::SetInputSource(input.get());
  XINPUT_STATE state;
  EXPECT_EQ(XamInputGetState(1, &state), ERROR_DEVICE_NOT_CONNECTED);
  input->InjectState(1, PadWithA());
  ASSERT_EQ(XamInputGetState(1, &state), ERROR_SUCCESS);
  EXPECT_EQ(state.Gamepad.wButtons, kPadA | kPadDpadUp);
  EXPECT_EQ(state.Gamepad.sThumbLX, -1200);
  XINPUT_VIBRATION v{0x8000, 0x7F80};
  EXPECT_EQ(XamInputSetState(1, &v), ERROR_SUCCESS);
  EXPECT_EQ(input->RequestedVibration(1).wLeftMotorSpeed, 0x8000);
  XINPUT_CAPABILITIES caps;
  EXPECT_EQ(XamInputGetCapabilities(0, XINPUT_FLAG_KEYBOARD, &caps),
            ERROR_DEVICE_NOT_CONNECTED);  // no window
  input.reset();                          // the source goes with the system
  EXPECT_EQ(XamInputGetState(1, &state), ERROR_DEVICE_NOT_CONNECTED);
  xapi::ResetInputForTests();
}

// The first key event since the title's last read is the one its next read
// samples, with the key's own stamp, when that read sees the pad changed; a
// read that sees no change, or no event since, samples nothing.
TEST(InputSystemTest, TheTitlesReadSamplesTheFirstKeyEventThatChangedThePad) {
  xapi::ResetInputForTests();
  ResetInputLagForTests();
  auto input = CreateDefaultInputSystem(false);
  xapi::SetInputSource(input.get());
  input->InjectState(0, PadState{});
  XINPUT_STATE state;
  ASSERT_EQ(XamInputGetState(0, &state), ERROR_SUCCESS);
  ui::KeyEvent key;
  key.keyCode = SDL_SCANCODE_K;
  key.timeNs = 5'000;
  input->OnKeyDown(key);
  key.repeat = true;
  key.timeNs = 7'000;
  input->OnKeyDown(key);  // held: no change of its own
  input->InjectState(0, PadWithA());
  ASSERT_EQ(XamInputGetState(0, &state), ERROR_SUCCESS);
  ASSERT_EQ(XamInputGetState(0, &state), ERROR_SUCCESS);
  NoteGameFrameShown(1'000'000, 30'000);
  EXPECT_EQ(TakeEndedInputLags(), (std::vector<uint64_t>{25'000}));
  key.repeat = false;
  key.timeNs = 40'000;
  input->OnKeyUp(key);
  ASSERT_EQ(XamInputGetState(0, &state), ERROR_SUCCESS);  // the pad reads the same
  NoteGameFrameShown(1'000'000, 90'000);
  EXPECT_TRUE(TakeEndedInputLags().empty());
  xapi::SetInputSource(nullptr);
  ResetInputLagForTests();
  xapi::ResetInputForTests();
}

}  // namespace
}  // namespace zorn
