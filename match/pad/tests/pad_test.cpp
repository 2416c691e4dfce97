// The pad chain: a scripted input device in the registry -> SamplePadInput
// -> GpadUpdate over frames (press history, stick indices), the direction
// bytes, the pad command tests with their timings, aliases and codes, the
// predicates, the stick geometry, the latch and SetPadWord.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/logical_input.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/math/angles.h"
#include "match/actors/actor.h"
#include "match/flow_statics.h"
#include "match/pad/direction_bytes.h"
#include "match/pad/pad_commands.h"
#include "match/pad/pad_sampling.h"
#include "match/pad/stick_geometry.h"
#include "match/pad/task_gpad.h"
#include "match/pad_data.h"

namespace {

// A device whose buttons and axes the test sets; it records the button asks.
class ScriptedDevice : public ButtonState {
 public:
  uint32_t ButtonDown(uint32_t k) const override {
    asks.push_back(k);
    return (down >> k) & 1;
  }
  float AxisValue(uint32_t id) const override { return id >= 0x10 && id <= 0x17 ? axes[id - 0x10] : 0.0f; }
  uint32_t down = 0;
  std::array<float, 8> axes{};
  mutable std::vector<uint32_t> asks;
};

class AutomaticActor : public Actor {
 public:
  int32_t IsComputerActor() override { return automatic; }
  int32_t automatic = 0;
};

class PadTest : public ::testing::Test {
 protected:
  PadTest() {
    BuildSineTable();  // the binary-angle rotations read it
    entries_[0] = &devices_[0];
    entries_[1] = &devices_[1];
    registry_.entries = entries_;
    registry_.config.count = 2;
    gIndexedRegistry = &registry_;
    actor_.slotStyle = 1;  // input slot 1
    pad_ = CreateTaskgPAD(&actor_);
  }
  ~PadTest() override {
    DeleteTask(pad_, 1);
    registry_.entries = nullptr;
    registry_.config.count = 0;
    gIndexedRegistry = nullptr;
    PadMaskWord = 0;
    gReferenceAngleObject = nullptr;
    PadCommandTable = pad_data::kPadCommandTable.data();
    PadCommandTableBytes = int32_t(pad_data::kPadCommandTable.size());
    GetGameStatics()->Zero();
  }
  void UseTable(const std::vector<uint8_t>& table) {
    table_ = table;
    PadCommandTable = table_.data();
    PadCommandTableBytes = int32_t(table_.size());
  }
  ScriptedDevice& Device() { return devices_[1]; }

  engine_test::ArenaHeaps heaps_{size_t(1) << 20};
  ScriptedDevice devices_[2];
  ButtonState* entries_[2] = {};
  IndexedRegistry registry_{nullptr};
  AutomaticActor actor_;
  TaskgPAD* pad_ = nullptr;
  std::vector<uint8_t> table_;
};

// The pad word of a stick pushed up at full tilt (stick A, axis 0x12).
constexpr uint32_t kStickUpByte = 0x80;

TEST(DirectionBytes, DecodeLevelsAndSectors) {
  struct Case {
    uint32_t byte, minimum, direction;
  } cases[] = {{0x0B, 1, 4}, {0x0B, 2, 0}, {0x07, 0, 0}, {0xFC, 4, 1}, {0x84, 0, 1},
               {0x90, 0, 2}, {0x30, 0, 5}, {0x30, 4, 0}, {0x40, 4, 1}, {0x7F, 4, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(DecodeEightWayDirection(c.byte, c.minimum), c.direction) << std::hex << c.byte;
  for (uint32_t n = 1; n <= 8; ++n) {
    uint32_t word = 0x1234ABCD;
    EncodeEightWayByte(&word, n);
    EXPECT_EQ(DecodeEightWayByteDirection(&word), n);
    EXPECT_EQ(word & 0xFF00FFFFu, 0x1200ABCDu);  // the other bytes stay
  }
  const uint32_t eightWay[] = {1, 3, 5, 7};
  for (uint32_t n = 1; n <= 4; ++n) {
    uint32_t word = 0;
    EncodeQuarterByte(&word, n);
    EXPECT_EQ(DecodeQuarterByteDirection(&word), eightWay[n - 1]);
  }
  uint32_t none = 0xFFFFFFFF;
  EncodeEightWayByte(&none, 0);
  EXPECT_EQ(PadEightWayByte(none), 0u);
}

TEST(DirectionBytes, EncodeStickKeepsLevelAndTurnsWithTheAngle) {
  EXPECT_EQ(EncodeStickDirection(0.0f, 0.0f), 0);
  EXPECT_EQ(EncodeStickDirection(0.05f, 0.05f), 0);  // below level 1
  EXPECT_EQ(EncodeStickDirection(0.0f, -1.0f), kStickUpByte);
  // Eight evenly spaced full pushes give the eight sectors in turn.
  uint32_t previous = DecodeEightWayDirection(EncodeStickDirection(0.0f, -1.0f), 5);
  EXPECT_EQ(previous, 1u);
  for (int k = 1; k < 8; ++k) {
    const float a = float(k) * std::numbers::pi_v<float> / 4.0f;
    const uint32_t d = DecodeEightWayDirection(EncodeStickDirection(-std::sin(a), -std::cos(a)), 5);
    EXPECT_EQ(d, previous % 8 + 1) << k;
    previous = d;
  }
  // Half tilt is a lower level with the same sector.
  const uint8_t half = EncodeStickDirection(0.0f, -0.5f);
  EXPECT_EQ(DirectionByteLevel(half), 2u);
  EXPECT_EQ(DecodeEightWayDirection(half, 0), 1u);
}

TEST_F(PadTest, SampledButtonsFollowTheAssignmentTables) {
  Device().down = 0xFFFF;
  uint32_t word = 0xDEADBEEF;
  EXPECT_EQ(SamplePadInput(&word, 1, 0), 1);
  EXPECT_EQ(PadButtons(word), 0xFFFF);
  EXPECT_EQ(word >> 16, 0u);  // sticks at rest

  Device().down = 1u << 15;
  SamplePadInput(&word, 1, kSampleCrossFace | kSampleCrossShoulders);
  EXPECT_EQ(PadButtons(word), 1u << 14);

  Device().down = 1u << 0;  // crossed: device button 0 is pad bit 2
  Device().asks.clear();
  SamplePadInput(&word, 1, kSampleCrossFace);
  EXPECT_EQ(PadButtons(word), 1u << 2);
  ASSERT_GE(Device().asks.size(), 4u);
  EXPECT_EQ(std::vector<uint32_t>(Device().asks.begin(), Device().asks.begin() + 4),
            (std::vector<uint32_t>{0, 2, 1, 3}));

  PadMaskWord = -2;
  Device().down = (1u << 3) | (1u << 14);
  SamplePadInput(&word, 1, 0);
  EXPECT_EQ(PadButtons(word), 1u << 14);

  // A key without a device leaves an empty word.
  EXPECT_EQ(SamplePadInput(&word, 7, 0), 1);
  EXPECT_EQ(word, 0u);
}

TEST_F(PadTest, AnyButtonBitWhileTheRootPartsModeWordIsSet) {
  GameRoot root{};
  GameRoot* saved = gGameRoot;
  gGameRoot = &root;
  root.lastPart.onlineSessionWord = 1;
  Device().down = 1u << 9;
  uint32_t word = 0;
  SamplePadInput(&word, 1, 0);
  EXPECT_EQ(PadButtons(word), (1u << 9) | 0x8000);
  // START is any button outside the fight; in it, START is the pause
  // button, and the online fight going on under the pause menu must not
  // take it as an attack.
  struct Case {
    const char* name;
    uint32_t fightActive;
    uint32_t down;
    uint32_t buttons;
  };
  const Case cases[] = {
      {"START before the fight", 0, 1u << kInputStart, (1u << 8) | 0x8000},
      {"START in the fight", 1, 1u << kInputStart, 1u << 8},
      {"START with a shoulder in the fight", 1, (1u << kInputStart) | (1u << kInputLeftShoulder),
       (1u << 8) | (1u << 10) | 0x8000},
      {"BACK in the fight", 1, 1u << kInputBack, (1u << 9) | 0x8000},
  };
  for (const Case& c : cases) {
    FightActiveWord = c.fightActive;
    Device().down = c.down;
    SamplePadInput(&word, 1, 0);
    EXPECT_EQ(PadButtons(word), c.buttons) << c.name;
  }
  FightActiveWord = 0;
  gGameRoot = saved;
}

TEST_F(PadTest, StickComponentsTakeTheLargerHalfAxis) {
  uint32_t word = 0;
  Device().axes[0x11 - 0x10] = 0.2f;
  Device().axes[0x13 - 0x10] = 0.5f;
  SamplePadInput(&word, 1, 0);
  EXPECT_EQ(PadEightWayByte(word), EncodeStickDirection(-0.5f, 0.0f));
  Device().axes[0x11 - 0x10] = 0.5f;
  SamplePadInput(&word, 1, 0);
  EXPECT_EQ(PadEightWayByte(word), EncodeStickDirection(0.5f, 0.0f));
  // Stick B goes to byte 0; mirrored with flags bit 0.
  Device().axes = {};
  Device().axes[0x16 - 0x10] = 1.0f;
  SamplePadInput(&word, 1, 0);
  EXPECT_EQ(PadQuarterByte(word), kStickUpByte);
  SamplePadInput(&word, 1, kSampleCrossFace);
  EXPECT_EQ(PadQuarterByte(word),
            EncodeStickDirection(0.0f * pad_data::kMirrorFactor, -(1.0f * pad_data::kMirrorFactor)));
}

TEST_F(PadTest, UpdateKeepsAThreeFrameHistoryOfPresses) {
  Device().down = 1u << 1;  // pad bit 1
  Device().axes[0x12 - 0x10] = 1.0f;
  GpadUpdate(pad_);
  EXPECT_EQ(pad_->pressedNow, 1u << 1);
  EXPECT_EQ(pad_->heldCopy, 1u << 1);
  EXPECT_EQ(pad_->stickIndex, 0);
  EXPECT_EQ(pad_->viewStickIndex, RotateStickIndexToView(pad_, 0));
  EXPECT_EQ(pad_->previousStickIndex, -1);
  GpadUpdate(pad_);
  EXPECT_EQ(pad_->pressedNow, 0u);
  EXPECT_EQ(pad_->pressedBefore, 1u << 1);
  EXPECT_EQ(pad_->previousStickIndex, 0);
  GpadUpdate(pad_);
  EXPECT_EQ(pad_->pressedBefore, 0u);
  EXPECT_EQ(pad_->pressedTwoBefore, 1u << 1);
  Device().down = 0;
  Device().axes = {};
  GpadUpdate(pad_);
  EXPECT_EQ(pad_->stickIndex, -1);
  EXPECT_EQ(pad_->viewStickIndex, -1);
  EXPECT_EQ(pad_->heldCopy, 0u);
}

TEST_F(PadTest, ConfigurationComesFromTheStaticsByteOfTheInputSlot) {
  GetGameStatics()->data()[pad_data::kInputConfigStaticsByte + 1] = 0xFF;
  GpadUpdate(pad_);
  EXPECT_EQ(pad_->controlConfig, -1);
}

TEST_F(PadTest, StoppedRolesAndAutomaticActors) {
  Device().down = 1u;
  actor_.roleCode = 4;
  pad_->pressedNow = 5;
  GpadUpdate(pad_);
  EXPECT_EQ(pad_->pressedNow, 5u);  // not updated at all
  EXPECT_EQ(pad_->padWord, 0u);

  actor_.roleCode = 0;
  actor_.automatic = 1;
  GpadUpdate(pad_);
  EXPECT_EQ(pad_->padWord, 0u);
  EXPECT_EQ(pad_->pressedNow, 0u);
  EXPECT_EQ(pad_->pressedBefore, 5u);  // the history still moves
  EXPECT_EQ(pad_->stickIndex, -1);
  EXPECT_EQ(pad_->controlConfig, 0);
  EXPECT_EQ(ActorControlWord(&actor_), 9u);
  actor_.automatic = 0;
  EXPECT_EQ(ActorControlWord(&actor_), 1u);

  // The computer controller's word goes in through SetPadWord.
  uint32_t word = 0x0001;
  EncodeEightWayByte(&word, 3);
  SetPadWord(pad_, word);
  EXPECT_EQ(pad_->padWord, word);
  EXPECT_EQ(pad_->pressedNow, 1u);
  EXPECT_EQ(pad_->stickIndex, 2);
  actor_.roleCode = 10;
  SetPadWord(pad_, word);
  EXPECT_EQ(pad_->padWord, 0u);
  EXPECT_EQ(pad_->stickIndex, -1);
}

TEST_F(PadTest, CommandTimingsAliasesAndCodes) {
  // Entry k at bytes 2k, 2k+1.
  UseTable({12,   0xFF,  // 0: bit 12
            12,   13,    // 1: bits 12 and 13
            0xFF, 0,     // 2: alias of 0
            0xFF, 4,     // 3: alias of an alias: false
            0xFF, 0xFF,  // 4
            40,   0xFF,  // 5: direction byte 0
            41,   0xFF,  // 6: direction byte 1
            42,   0xFF,  // 7: any face button
            25,   0xFF,  // 8: no stick
            99,   0xFF,  // 9: unknown code
            0xFF, 60});  // 10: alias outside the table
  pad_->padWord = 1u << 12;
  pad_->pressedNow = 1u << 13;
  pad_->pressedBefore = 0x0004;
  EXPECT_EQ(TestPadCommand(pad_, 0, kPadHeld), 1);
  EXPECT_EQ(TestPadCommandHeld(pad_, 2), 1);
  EXPECT_EQ(TestPadCommand(pad_, 1, kPadHeld), 0);
  pad_->padWord |= 1u << 13;
  EXPECT_EQ(TestPadCommand(pad_, 1, kPadHeld), 1);
  EXPECT_EQ(TestPadCommand(pad_, 0, kPadPressedNow), 0);
  EXPECT_EQ(TestPadCommand(pad_, 3, kPadHeld), 0);
  EXPECT_EQ(TestPadCommand(pad_, 9, kPadHeld), 0);
  EXPECT_EQ(TestPadCommand(pad_, 10, kPadHeld), 0);
  EXPECT_EQ(TestPadCommand(pad_, 54, kPadHeld), 0);  // ids end at 53
  EXPECT_EQ(TestPadCommandPressedBefore(pad_, 7), 1);
  EXPECT_EQ(TestPadCommand(pad_, 7, kPadPressedNow), 0);
  EXPECT_EQ(TestPadCommand(pad_, 0, 7), 0);  // a timing without buttons

  // Code 40: pressed now needs a neutral previous byte 0.
  pad_->padWord = 0x80000000u;
  pad_->previousPadWord = 0;
  EXPECT_EQ(TestPadCommand(pad_, 5, kPadPressedNow), 1);
  pad_->previousPadWord = 0x80000000u;
  EXPECT_EQ(TestPadCommand(pad_, 5, kPadPressedNow), 0);
  EXPECT_EQ(TestPadCommandHeldBefore(pad_, 5), 1);
  EXPECT_EQ(TestPadCommand(pad_, 5, kPadPressedBefore), 0);
  EXPECT_EQ(TestPadCommand(pad_, 5, kPadPressedTwoBefore), 0);
  // Code 41 with a level-3 byte: neutral.
  pad_->padWord = 0x003F0000u;
  EXPECT_EQ(TestPadCommand(pad_, 6, kPadHeld), 0);
  pad_->padWord = 0x00400000u;
  EXPECT_EQ(TestPadCommand(pad_, 6, kPadHeld), 1);
  // Code 25: the same under every timing.
  pad_->stickIndex = -1;
  for (int32_t t = 0; t <= 4; ++t) EXPECT_EQ(TestPadCommand(pad_, 8, t), 1) << t;
  pad_->stickIndex = 3;
  EXPECT_EQ(TestPadCommand(pad_, 8, kPadHeld), 0);

  // The configuration shifts the entry: command 0 reads byte 1 of entry 0
  // (0xFF, ending at once: false) with 1; out of the table: false.
  pad_->padWord = 1u << 12;
  pad_->controlConfig = 2;  // command 0 reads entry 1: bits 12 and 13
  EXPECT_EQ(TestPadCommand(pad_, 0, kPadHeld), 0);
  pad_->padWord |= 1u << 13;
  EXPECT_EQ(TestPadCommand(pad_, 0, kPadHeld), 1);
  pad_->controlConfig = 1;
  EXPECT_EQ(TestPadCommand(pad_, 0, kPadHeld), 0);
  pad_->controlConfig = -1;
  EXPECT_EQ(TestPadCommand(pad_, 0, kPadHeld), 0);
  pad_->controlConfig = 100;
  EXPECT_EQ(TestPadCommand(pad_, 0, kPadHeld), 0);
}

TEST_F(PadTest, PredicatesAddTheirExtraTestFirst) {
  // Every command of these tests is "button 0 pressed now".
  std::vector<uint8_t> table(2 * 54);
  for (size_t k = 0; k < 54; ++k) {
    table[2 * k] = 0;
    table[2 * k + 1] = 0xFF;
  }
  table[2 * 42] = 4;  // command 42: button 4 (held)
  table[2 * 51] = 7;
  table[2 * 52] = 6;
  UseTable(table);
  pad_->pressedNow = 1;
  pad_->padWord = 1 | (0x3Fu << 16);
  EXPECT_EQ(PadCommandPredicate(pad_, 18), 0);  // level 3: not in quarter 1
  pad_->padWord = 1 | (0x80u << 16);
  EXPECT_EQ(PadCommandPredicate(pad_, 18), 1);
  pad_->padWord = 1 | (0xA0u << 16);
  EXPECT_EQ(PadCommandPredicate(pad_, 24), 0);  // quarter 2
  EXPECT_EQ(PadCommandPredicate(pad_, 14), 1);

  // The action family needs action 2020 or 2500..2699.
  actor_.actionId = 2019;
  EXPECT_EQ(PadCommandPredicate(pad_, 26), 0);
  actor_.actionId = 2600;
  EXPECT_EQ(PadCommandPredicate(pad_, 26), 1);

  // State and command 42: either side state 3 refuses without a command test.
  pad_->padWord = 1 | (1u << 4);
  EXPECT_EQ(PadCommandPredicate(pad_, 38), 1);
  actor_.sideStateWordB = 3;
  EXPECT_EQ(PadCommandPredicate(pad_, 38), 0);

  // Command 51 held and the stick.
  pad_->padWord = 0x00080000u;
  EXPECT_EQ(IsStickActiveOutOfStance(pad_), 1);
  pad_->padWord = 0x00070000u;
  EXPECT_EQ(IsStickActiveOutOfStance(pad_), 0);
  pad_->padWord = 0x00800080u;  // stick and button 7 (command 51)
  EXPECT_EQ(IsStickActiveOutOfStance(pad_), 0);
  EXPECT_EQ(IsStanceHeld(pad_), 1);
  EXPECT_EQ(IsCommand51Or52Held(pad_), 1);

  // Command 52 marks only with a tilted stick.
  pad_->padWord = 0x00300040u;
  EXPECT_EQ(MarkCommand52WithStick(pad_), 0);
  EXPECT_EQ(pad_->commandMark, 0u);
  pad_->padWord = 0x00400040u;
  EXPECT_EQ(MarkCommand52WithStick(pad_), 1);
  EXPECT_EQ(pad_->commandMark, 1u);

  // PadFourWayDirection in button mode: bit 2 before bit 1.
  table[2 * 12] = 42;
  UseTable(table);
  pad_->padWord = 0x6;
  EXPECT_EQ(PadFourWayDirection(pad_), 2);
  pad_->padWord = 0x8;
  EXPECT_EQ(PadFourWayDirection(pad_), 3);
}

TEST_F(PadTest, PadQueries) {
  EXPECT_EQ(PadStateChanged(pad_), 0);
  EXPECT_EQ(PadConfirmNewlyPressed(pad_), 0);
  pad_->padWord = 0x40;
  EXPECT_EQ(PadConfirmNewlyPressed(pad_), 1);
  pad_->previousPadWord = 0x40;
  EXPECT_EQ(PadConfirmNewlyPressed(pad_), 0);
  // Turning into directions 5-6 counts; moving from 5 to 6 does not.
  uint32_t five = 0, six = 0, four = 0;
  EncodeEightWayByte(&five, 5);
  EncodeEightWayByte(&six, 6);
  EncodeEightWayByte(&four, 4);
  pad_->previousPadWord = five;
  pad_->padWord = six;
  EXPECT_EQ(PadUpPressedOrTurned(pad_), 0);
  pad_->previousPadWord = four;
  pad_->padWord = five;
  EXPECT_EQ(PadUpPressedOrTurned(pad_), 1);
  pad_->padWord = 0x00300000u;
  EXPECT_EQ(PadDirectionLevel(pad_), 3);
  EXPECT_EQ(PadDirectionInFirstSector(pad_), 0);
  pad_->Reset();
  EXPECT_EQ(pad_->padWord, 0u);
  EXPECT_EQ(pad_->owner, &actor_);
  EXPECT_EQ(pad_->minimumDirectionLevel, pad_data::kMinimumDirectionLevel);
}

// The choice screen's four presses and the state test, each over the pad
// word of this frame and of the last: a press counts in the frame it comes,
// not while it is held; a turn counts into the pair of directions, not
// within it.
TEST_F(PadTest, ChoicePressesCountOnTheFrameTheyComeAndTurnsIntoTheirPair) {
  // Right after construction nothing is pressed and nothing has changed.
  EXPECT_EQ(PadAltNewlyPressed(pad_), 0);
  EXPECT_EQ(PadDownPressedOrTurned(pad_), 0);
  EXPECT_EQ(PadUpPressedOrTurned(pad_), 0);
  EXPECT_EQ(PadStateChanged(pad_), 0);
  struct Case {
    uint32_t previous, current;
    int32_t newly40, newly20, up, down;
  };
  uint32_t d[9] = {};
  for (uint32_t n = 1; n <= 8; ++n) EncodeEightWayByte(&d[n], n);
  const Case cases[] = {
      {0x00, 0x40, 1, 0, 0, 0},         // confirm comes
      {0x40, 0x40, 0, 0, 0, 0},         // and is held
      {0x00, 0x60, 1, 1, 0, 0},         // both at once
      {0x20, 0x60, 1, 0, 0, 0},         // bit 32 held, confirm comes
      {0x00, 0x01, 0, 0, 1, 0},         // up
      {0x01, 0x01, 0, 0, 0, 0},         // held up
      {0x00, 0x04, 0, 0, 0, 1},         // down
      {0x04, 0x05, 0, 0, 1, 0},         // down held, up comes
      {0x00, d[1], 0, 0, 0, 1},         // the stick into 1: down
      {d[8], d[2], 0, 0, 0, 1},         // from 8 into 2
      {d[1], d[2], 0, 0, 0, 0},         // within the pair 1-2
      {d[3], d[6], 0, 0, 1, 0},         // from 3 into 6: up
      {d[5], d[6], 0, 0, 0, 0},         // within the pair 5-6
      {d[5], d[7], 0, 0, 0, 0},         // out of the pair
      {0x00, 0x00300000u, 0, 0, 0, 0},  // level 3 is no direction
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.previous << " -> " << c.current);
    pad_->previousPadWord = c.previous;
    pad_->padWord = c.current;
    EXPECT_EQ(PadConfirmNewlyPressed(pad_), c.newly40);
    EXPECT_EQ(PadAltNewlyPressed(pad_), c.newly20);
    EXPECT_EQ(PadUpPressedOrTurned(pad_), c.up);
    EXPECT_EQ(PadDownPressedOrTurned(pad_), c.down);
    // The screen's names for the same tests.
    EXPECT_EQ(InputConfirmPressed(pad_), uint32_t(c.newly40));
    EXPECT_EQ(InputBit32Pressed(pad_), uint32_t(c.newly20));
    EXPECT_EQ(InputUpPressed(pad_), uint32_t(c.up));
    EXPECT_EQ(InputDownPressed(pad_), uint32_t(c.down));
  }
}

TEST_F(PadTest, TheStateChangesWithTheStickIndexOrTheButtonBits) {
  // The same buttons and stick: no change; the direction bytes alone are no
  // button change.
  pad_->previousPadWord = pad_->padWord = 0x40;
  pad_->previousStickIndex = pad_->stickIndex = 2;
  EXPECT_EQ(PadStateChanged(pad_), 0);
  pad_->padWord = 0x00FF0040u;
  EXPECT_EQ(PadStateChanged(pad_), 0);
  pad_->padWord = 0x41;  // a button more
  EXPECT_EQ(PadStateChanged(pad_), 1);
  pad_->padWord = 0x00;  // the button let go
  EXPECT_EQ(PadStateChanged(pad_), 1);
  pad_->padWord = 0x40;
  pad_->stickIndex = 3;  // the stick turned
  EXPECT_EQ(PadStateChanged(pad_), 1);
  pad_->stickIndex = -1;  // and let go
  EXPECT_EQ(PadStateChanged(pad_), 1);
  // Through the pad's own update: a press held a second frame is no
  // change.
  pad_->Reset();
  SetPadWord(pad_, 0x40);
  EXPECT_EQ(PadStateChanged(pad_), 1);
  pad_->previousPadWord = pad_->padWord;
  pad_->previousStickIndex = pad_->stickIndex;
  SetPadWord(pad_, 0x40);
  EXPECT_EQ(PadStateChanged(pad_), 0);
  EXPECT_EQ(PadConfirmNewlyPressed(pad_), 0);
}

TEST_F(PadTest, StickGeometry) {
  struct Case {
    uint32_t byte;
    int32_t angle;
  } cases[] = {{0x80, 0}, {0xFF, 127}, {0x7F, 126}, {0x08, 0}, {0x07, 0}, {0x20, 0}, {0x3F, 124}};
  for (const Case& c : cases) {
    pad_->padWord = c.byte << 16;
    EXPECT_EQ(DecodeStickAngle(pad_), c.angle) << std::hex << c.byte;
  }
  float x = 5.0f, z = 5.0f;
  pad_->padWord = 0x00800000u;
  StickMoveVector(pad_, &x, &z);
  EXPECT_NEAR(x, 0.0f, 1e-6f);
  EXPECT_NEAR(z, pad_data::kLevelSpeed * 5.0f * pad_data::kReferenceQ, 1e-6f);  // level 5, up
  pad_->padWord = 0x00070000u;
  StickMoveVector(pad_, &x, &z);
  EXPECT_EQ(std::fabs(x), 0.0f);
  EXPECT_EQ(std::fabs(z), 0.0f);
  pad_->padWord = 0x000F0000u;
  EXPECT_EQ(RelativeStickQuadrant(pad_), -1);
  pad_->padWord = 0x00800000u;  // up, the actor faces yaw 0: straight ahead
  EXPECT_EQ(RelativeStickQuadrant(pad_), 0);
  EXPECT_EQ(RotateStickIndexToView(pad_, -1), -1);
  pad_->stickIndex = -1;
  EXPECT_EQ(IsStickTowardFacing(pad_), 0);
  EXPECT_EQ(ActorFacingSector(pad_), -1);
  // The reference angle turns the view's sectors.
  ReferenceAngleObject view{std::numbers::pi_v<float> / 2.0f};
  gReferenceAngleObject = &view;
  EXPECT_EQ(RotateStickIndexToView(pad_, 0), (RotateStickIndexToView(pad_, 6) + 2) % 8);
  EXPECT_EQ(StickSpeedFactor(pad_), pad_data::kDefaultSpeed);
}

TEST_F(PadTest, LatchHoldsTheLastInputForSixteenCalls) {
  pad_->pressedBefore = 0x10;
  pad_->previousStickIndex = 2;
  UpdatePadLatch(pad_);
  EXPECT_EQ(pad_->latchedButtons, 0x10);
  EXPECT_EQ(pad_->latchedDirection, RotateStickIndexToView(pad_, 2));
  EXPECT_EQ(pad_->holdCountdown, pad_data::kLatchHoldFrames);
  pad_->pressedBefore = 0;
  pad_->previousStickIndex = -1;
  pad_->pressedNow = 0x20;
  for (int i = 1; i < pad_data::kLatchHoldFrames; ++i) UpdatePadLatch(pad_);
  EXPECT_EQ(pad_->latchedButtons, 0x10);  // still held
  UpdatePadLatch(pad_);
  EXPECT_EQ(pad_->holdCountdown, 0);
  EXPECT_EQ(pad_->latchedButtons, 0x20);  // refreshed from the current values
  pad_->pressedNow = 0x40;
  UpdatePadLatch(pad_);
  EXPECT_EQ(pad_->latchedButtons, 0x40);  // and on every call after
  pad_->padWord = 0x8000;
  UpdatePadLatch(pad_);
  UpdatePadLatch(pad_);
  EXPECT_EQ(pad_->repeatCount, 2);
}

}  // namespace
