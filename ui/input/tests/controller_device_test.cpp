// The controller device against scripted pads: what reaches the input
// entries (analog values, levels, mask bits, connection) and its life with
// the registry.
#include "ui/input/controller_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/button_state.h"
#include "engine/foundation/flag_predicates.h"
#include "engine/foundation/logical_input.h"
#include "ui/input/input_data.h"
#include "ui/input/tests/input_test_support.h"

namespace inp = input_data;

namespace {
using input_test::InputFixture;

class ControllerDeviceTest : public InputFixture {};

ButtonState* Entry(uint32_t i) { return GetRegistryEntry(i); }
ControllerDevice* Device() { return static_cast<ControllerDevice*>(gIndexedRegistry->driver); }
// The product is formed in double and rounded to float once; the analog checks compare with
// EXPECT_EQ and no tolerance, so another order of rounding could fail them.
float StickValue(int32_t magnitude) { return float(double(float(magnitude)) * double(inp::kStickScale)); }

TEST_F(ControllerDeviceTest, PadStatesReachTheEntriesCodes) {
  struct Case {
    const char* name;
    XINPUT_GAMEPAD pad;
    uint32_t mask;  // the whole frame's mask
    std::vector<std::pair<int32_t, float>> analog;
    // Expected short levels: twice the magnitude for a stick (20000 gives 40000), the raw byte for
    // a trigger, 255 for a face button and 0 for a button that only sets its bit.
    std::vector<std::pair<int32_t, uint16_t>> levels;
  };
  // The negative end of a 16-bit axis has no positive counterpart: 32768 does not fit, so the
  // expected magnitude is 32767 and the level 2 * 32767 = 65534.
  XINPUT_GAMEPAD leftMost;
  leftMost.sThumbLX = -32768;
  XINPUT_GAMEPAD centred;
  XINPUT_GAMEPAD trigger30;
  // 30 and 31 sit on both sides of the trigger's threshold: the bit needs a reading above 30,
  // while value and level follow the reading in both cases.
  trigger30.bLeftTrigger = 30;
  XINPUT_GAMEPAD trigger31;
  trigger31.bRightTrigger = 31;
  XINPUT_GAMEPAD faces = input_test::InputFixture::Buttons(0x1000 | 0x8000);          // A and Y
  XINPUT_GAMEPAD dpad = input_test::InputFixture::Buttons(0x0001 | 0x0010 | 0x0020);  // up, START, BACK
  XINPUT_GAMEPAD rightUp;
  rightUp.sThumbRY = 20000;
  const Case cases[] = {
      {"left stick fully left",
       leftMost,
       1u << kInputLeftStickLeft,
       {{kInputLeftStickLeft, StickValue(32767)}, {kInputLeftStickRight, 0.0f}},
       {{kInputLeftStickLeft, 65534}, {kInputLeftStickRight, 0}}},
      {"centred stick takes the positive side",
       centred,
       0,
       {{kInputLeftStickLeft, 0.0f}, {kInputLeftStickRight, 0.0f}},
       {{kInputLeftStickLeft, 0}, {kInputLeftStickRight, 0}}},
      {"trigger 30 sets no bit",
       trigger30,
       0,
       {{kInputLeftTrigger, 30.0f * inp::kTriggerScale}},
       {{kInputLeftTrigger, 30}}},
      {"trigger 31 sets its bit",
       trigger31,
       1u << kInputRightTrigger,
       {{kInputRightTrigger, 31.0f * inp::kTriggerScale}},
       {{kInputRightTrigger, 31}}},
      {"face buttons together",
       faces,
       (1u << kInputFaceBottom) | (1u << kInputFaceTop),
       {{kInputFaceBottom, 1.0f}, {kInputFaceTop, 1.0f}, {kInputFaceRight, 0.0f}},
       {{kInputFaceBottom, 255}, {kInputFaceTop, 255}, {kInputFaceLeft, 0}}},
      {"D-pad, START and BACK only set bits",
       dpad,
       (1u << kInputDpadUp) | (1u << kInputStart) | (1u << kInputBack),
       {{kInputDpadUp, 0.0f}, {kInputStart, 0.0f}},
       {{kInputDpadUp, 0}, {kInputBack, 0}}},
      {"right stick up",
       rightUp,
       1u << kInputRightStickUp,
       {{kInputRightStickUp, StickValue(20000)}, {kInputRightStickDown, 0.0f}},
       {{kInputRightStickUp, 40000}, {kInputRightStickDown, 0}}},
  };
  // The cases share one registry and pad 0, so each frame also has to clear what the case before
  // it left behind.
  for (const Case& c : cases) {
    Pad(0, c.pad);
    Frame();
    ButtonState* e = Entry(0);
    EXPECT_EQ(e->buttons, c.mask) << c.name;
    for (auto [code, value] : c.analog)
      EXPECT_EQ(GetValueFloat(e, code), value) << c.name << " code " << code;
    for (auto [code, level] : c.levels)
      EXPECT_EQ(GetValueShort(e, code), level) << c.name << " code " << code;
    EXPECT_EQ(e->ControllerStatus(), 1u) << c.name;
  }
  // After mapping the record keeps the magnitude of a negative axis.
  Pad(0, leftMost);
  Frame();
  EXPECT_EQ(Device()->records[0].state.Gamepad.sThumbLX, 32767);
}

TEST_F(ControllerDeviceTest, UnpluggedPadIsDisconnectedAndMappedFromItsRecord) {
  Pad(2, Buttons(0x1000));
  Frame();
  EXPECT_EQ(Entry(2)->ControllerStatus(), 1u);
  EXPECT_EQ(Entry(2)->pressed, 1u << kInputFaceBottom);
  Unplug(2);
  Frame();
  EXPECT_EQ(Entry(2)->ControllerStatus(), 0u);
  // The record still holds the last state: the button stays held.
  EXPECT_EQ(Entry(2)->buttons, 1u << kInputFaceBottom);
  // The bottom face button was already down on the frame before, so staying held makes no new
  // press.
  EXPECT_EQ(Entry(2)->pressed, 0u);
}

// A frame the game holds (an online match waiting for the other console)
// runs no reader of the entries: a menu reads a press and its repeats only
// on the frames the game moves. Each case's frames: 'd' DOWN down on a
// frame the game moves, 'D' down on a held one, '.' and ',' released.
bool gFrameHeld = false;
bool FrameHeld() { return gFrameHeld; }

TEST_F(ControllerDeviceTest, HeldFramesNeitherLoseAPressNorLengthenIt) {
  RegistryFrameHeld = &FrameHeld;
  // Three times the initial delay: if held frames counted towards the repeat, this stretch alone
  // would fire one and the step count would exceed 1.
  const std::string stall(3 * inp::kRepeatInitialDelay, 'D');
  std::string slowHold = "d";
  // Each round adds three held frames and one moving one. Were the delay 10, this would give 1 + 8
  // = 9 moving frames, one short of the delay, in 33 frames altogether, so a second step could
  // come only from counting held frames.
  for (int i = 0; i < inp::kRepeatInitialDelay - 2; ++i) slowHold += "DDDd";
  struct Case {
    const char* name;
    std::string frames;
    int steps;  // the menu's steps: presses and repeats on the frames it reads
  };
  const Case cases[] = {
      {"a short press with a long stall in its middle steps once", "dd" + stall + "dd....", 1},
      {"a press begun on held frames steps as the game moves again", ",,DDDdd...", 1},
      {"a press that ends within a stall steps once", "d" + stall + ",,,...", 1},
      {"held frames between the frames the game moves add no repeat", slowHold + "...", 1},
      {"a press held past the repeat delay on moving frames repeats",
       std::string(inp::kRepeatInitialDelay + 1, 'd') + "...", 2},
  };
  for (const Case& c : cases) {
    int steps = 0;
    for (char f : c.frames) {
      gFrameHeld = f == 'D' || f == ',';
      Pad(0, Buttons(f == 'd' || f == 'D' ? XINPUT_GAMEPAD_DPAD_DOWN : 0));
      Frame();
      // repeatFire carries the first press as well as its repeats, so one bit test counts both; on
      // held frames it is left unread, as a menu would leave it.
      if (!gFrameHeld && (Entry(0)->repeatFire & (1u << kInputDpadDown)) != 0) ++steps;
    }
    EXPECT_EQ(steps, c.steps) << c.name;
  }
  // The fixture's TearDown resets neither global, so a hook left here would reach the tests that
  // follow.
  gFrameHeld = false;
  RegistryFrameHeld = nullptr;
}

// Entries record the device's calls; 4..7 are never polled, and every
// entry hears that it is disconnected when the registry goes.
std::vector<std::string>* gCalls = nullptr;
class RecordingEntry final : public ButtonState {
 public:
  // The base call comes first so that the entry keeps its real connection state; the log line,
  // such as "1:1" for entry 1 connected, is extra. With gCalls null nothing is logged.
  void SetConnected(int32_t connected) override {
    ButtonState::SetConnected(connected);
    if (gCalls != nullptr) gCalls->push_back(std::to_string(number) + ":" + std::to_string(connected));
  }
  int32_t number = 0;
};
int32_t gNextNumber = 0;
// Numbers follow the order of creation, which the test reads as the entry's index; a failed
// allocation uses up no number.
ButtonState* MakeRecordingEntry() {
  auto* e = NewHeapObject<RecordingEntry>();
  if (e != nullptr) e->number = gNextNumber++;
  return e;
}

TEST_F(ControllerDeviceTest, OnlyTheFirstFourEntriesArePolledButAllAreToldOfTheEnd) {
  ReleasePadHolders();
  // The fixture's own registry holds plain entries, so it is taken down, in the order TearDown
  // uses, before one with recording entries is booted.
  DeleteIndexedRegistry(gIndexedRegistry, 1);
  std::vector<std::string> calls;
  gCalls = &calls;
  gNextNumber = 0;
  // Set before the boot, which creates the entries; pad 1 is scripted before it too, because the
  // boot already polls once and the calls below show its result.
  CreateRegistryEntry = &MakeRecordingEntry;
  Pad(1, XINPUT_GAMEPAD{});
  BootPadInput();
  EXPECT_EQ(calls, (std::vector<std::string>{"0:0", "1:1", "2:0", "3:0"}));
  calls.clear();
  // The same calls come again although no connection changed: the device reports the state, not
  // the change.
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"0:0", "1:1", "2:0", "3:0"}));
  calls.clear();
  ReleasePadHolders();
  DeleteIndexedRegistry(gIndexedRegistry, 1);
  ASSERT_EQ(calls.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(calls[size_t(i)], std::to_string(i) + ":0");
  // gCalls points at a local of this test, so it is cleared before that vector goes out of scope.
  gCalls = nullptr;
  CreateRegistryEntry = &CreateButtonState;
}

TEST_F(ControllerDeviceTest, BootSetsEightEntriesTheirRepeatAndTheAssignmentRow) {
  EXPECT_EQ(gIndexedRegistry->config.count, inp::kPadEntryCount);
  EXPECT_EQ(gIndexedRegistry->config.repeat.initialDelay, inp::kRepeatInitialDelay);
  for (uint32_t n = 0; n < kPadHolderCount; ++n)
    EXPECT_EQ(GetPadObject(int32_t(n)), GetRegistryEntry(n)) << n;
  EXPECT_EQ(GetPadObject(8), nullptr);
  EXPECT_EQ(GetPadObject(-1), nullptr);
  uint32_t row[kMappingWords];
  CopyMappingRecord(0, row);
  for (uint32_t j = 0; j < 4; ++j) EXPECT_EQ(row[j], inp::kFirstAssignmentRow[j]) << j;
  // The bottom face button is assignment action 0 (confirm).
  Pad(0, Buttons(0x1000));
  Frame();
  EXPECT_EQ(Entry(0)->PressedAssignment(0), 1u);
  EXPECT_EQ(Entry(0)->PressedAssignment(1), 0u);
  EXPECT_EQ(Entry(0)->HeldAssignment(0), 1u);
}

TEST_F(ControllerDeviceTest, SplitPadIndexBySides) {
  struct Case {
    int32_t n;
    uint32_t side0;
    int32_t second;
    int32_t rest;
  };
  // The expected pairs are the quotient and remainder of n by 1 when side0 is 0 and by 4 when it
  // is 1: n = 5 with side0 = 1 gives second 1 and rest 1.
  for (const Case c : {Case{0, 0, 0, 0}, Case{1, 0, 1, 0}, Case{3, 1, 0, 3}, Case{5, 1, 1, 1}}) {
    const uint32_t sides[2] = {c.side0, 7};
    // Both start at -1, which no case expects, so an output left unwritten fails.
    int32_t second = -1, rest = -1;
    SplitPadIndex(c.n, sides, &second, &rest);
    EXPECT_EQ(second, c.second) << c.n;
    EXPECT_EQ(rest, c.rest) << c.n;
  }
}

}  // namespace
