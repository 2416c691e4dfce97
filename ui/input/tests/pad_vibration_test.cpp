// The vibration service from a writer-made pack to the speeds the console
// input receives.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "runtime/xapi/xinput.h"
#include "tools/fixtures/vibration_pack_writer.h"
#include "ui/input/tests/input_test_support.h"
#include "ui/input/vibration_module.h"

namespace {

using fixtures::VibrationPatternSpec;

class VibrationTest : public input_test::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    service_ = NewHeapObject<VibrationService>();
    ASSERT_NE(service_, nullptr);
    // The service's constructor zeroes the enabled words, and StartVibrationPattern answers null
    // for a slot that is not enabled.
    for (uint32_t i = 0; i < kVibrationSlots; ++i) SetControllerWordA(i, 1);
  }
  void TearDown() override {
    DeleteHeapObject(service_, 1);
    InputFixture::TearDown();
  }
  void Load(const std::vector<VibrationPatternSpec>& patterns, bool bigEndian,
            fixtures::PackEntryKind kind = fixtures::PackEntryKind::Plain) {
    const std::vector<uint8_t> pack = fixtures::WriteVibrationPack(patterns, bigEndian, kind);
    // Loading leaves the data pending; installing it here makes the state readable at once. The
    // pack may go at the end of this function because the service keeps its own copy.
    LoadVibrationPack(pack.data(), uint32_t(pack.size()));
    InstallPendingVibrationData();
  }
  // Runs `frames` sends and answers the left and right speeds of slot 0.
  std::vector<std::pair<uint16_t, uint16_t>> Sends(int frames, uint32_t slot = 0) {
    // The recorded log covers the whole test, so the frames of this call are those past its old
    // length.
    const size_t before = zorn::xapi::RecordedVibration(slot).size();
    for (int f = 0; f < frames; ++f) SendVibration();
    std::vector<std::pair<uint16_t, uint16_t>> out;
    const auto log = zorn::xapi::RecordedVibration(slot);
    for (size_t i = before; i < log.size(); ++i)
      out.emplace_back(log[i].wLeftMotorSpeed, log[i].wRightMotorSpeed);
    return out;
  }
  static std::vector<VibrationPatternSpec> ThreeStepsTwoPasses() {
    // Pattern 1 has three steps and two passes, so it plays 3 * 2 = 6 frames; pattern 0 before it
    // makes its steps start at an offset other than the first.
    return {VibrationPatternSpec{1, {{0x01, 0x10}}},
            VibrationPatternSpec{2, {{0xFF, 0xFF}, {0x04, 0x01}, {0x02, 0x00}}}};
  }
  VibrationService* service_ = nullptr;
};

TEST_F(VibrationTest, BothByteOrdersPlayTheSameSixFrames) {
  using Speeds = std::vector<std::pair<uint16_t, uint16_t>>;
  // Left speeds keep the low two bits of the step byte: 0xFF gives 0xC000, 0x04 gives 0 and 0x02
  // gives 0x8000. Right speeds are the byte times 128: 0xFF gives 0x7F80 and 0x01 gives 0x0080.
  const Speeds pass = {{0xC000, 0x7F80}, {0x0000, 0x0080}, {0x8000, 0x0000}};
  Speeds expected = pass;
  expected.insert(expected.end(), pass.begin(), pass.end());
  // The sixth frame still sends its step and then ends the pattern; the seventh sends zeros and
  // resets ticks.
  expected.push_back({0, 0});
  for (bool bigEndian : {false, true}) {
    Load(ThreeStepsTwoPasses(), bigEndian);
    ASSERT_EQ(gVibrationState.loaded, 1) << bigEndian;
    ASSERT_NE(StartVibrationPattern(0, 1), nullptr) << bigEndian;
    EXPECT_EQ(Sends(7), expected) << bigEndian;
    EXPECT_EQ(gVibrationState.play[0].active, 0);
    EXPECT_EQ(gVibrationState.play[0].ticks, 0);  // cleared the frame after it stopped
  }
}

TEST_F(VibrationTest, EveryFrameSendsFourBlocksWhateverIsLoaded) {
  EXPECT_EQ(StartVibrationPattern(0, 0), nullptr);  // nothing loaded
  SendVibration();
  for (uint32_t c = 0; c < 4; ++c) {
    const auto log = zorn::xapi::RecordedVibration(c);
    ASSERT_EQ(log.size(), 1u) << c;
    EXPECT_EQ(log[0].wLeftMotorSpeed, 0);
  }
  Load(ThreeStepsTwoPasses(), false);
  // A slot above 3 starts but is never sent nor stepped.
  ASSERT_NE(StartVibrationPattern(5, 1), nullptr);
  SendVibration();
  EXPECT_EQ(gVibrationState.play[5].stepIndex, 0);
  EXPECT_EQ(StartVibrationPattern(8, 1), nullptr);
  EXPECT_EQ(StartVibrationPattern(-1, 1), nullptr);
  EXPECT_EQ(StartVibrationPattern(0, 2), nullptr);  // past the pattern count
}

TEST_F(VibrationTest, DisablingFreezesAndEnablingResumes) {
  Load(ThreeStepsTwoPasses(), true);
  StartVibrationPattern(0, 1);
  EXPECT_EQ(Sends(1)[0].first, 0xC000);
  SetControllerWordA(0, 0);
  // Refused before the play record is touched, so the interrupted pattern keeps its place at step
  // 1.
  EXPECT_EQ(StartVibrationPattern(0, 1), nullptr);
  const auto frozen = Sends(3);
  for (auto s : frozen) EXPECT_EQ(s, (std::pair<uint16_t, uint16_t>{0, 0}));
  EXPECT_EQ(gVibrationState.play[0].stepIndex, 1);
  SetControllerWordA(0, 1);
  EXPECT_EQ(Sends(1)[0], (std::pair<uint16_t, uint16_t>{0x0000, 0x0080}));
  StopAllVibration();
  EXPECT_EQ(VibrationPatternOf(0), -1);
}

TEST_F(VibrationTest, PassCountZeroPlaysOneFrameAndTheCapSilencesLongPatterns) {
  Load({VibrationPatternSpec{0, {{0x01, 0x01}, {0x02, 0x02}}},
        VibrationPatternSpec{1201, {{0x03, 0x7F}, {0x03, 0x7F}, {0x03, 0x7F}}}},
       false);
  // The pass count is tested after each step, and 0 >= 0 already holds after the first, so the
  // second step is not played.
  StartVibrationPattern(0, 0);
  const auto once = Sends(2);
  EXPECT_EQ(once[0].first, 0x4000);
  EXPECT_EQ(once[1].first, 0);
  // 3 steps x 1201 passes = 3603 frames: sound for 3600, then silent steps.
  StartVibrationPattern(0, 1);
  // Frames count from 0 here: index 3599 is the last with sound, 3600 the first silent one and
  // 3602 the last step. The steps go on in silence, so the pattern still ends by its pass count.
  const auto log = Sends(3604);
  EXPECT_EQ(log[kVibrationFrameCap - 1].first, 0xC000);
  EXPECT_EQ(log[kVibrationFrameCap].first, 0);
  EXPECT_EQ(log[kVibrationFrameCap + 2].first, 0);
  EXPECT_EQ(gVibrationState.play[0].active, 0);
}

TEST_F(VibrationTest, MalformedDataLeavesTheServiceUnloaded) {
  const std::vector<uint8_t> good = fixtures::WriteVibrationPatternData(ThreeStepsTwoPasses(), true);
  struct Case {
    const char* name;
    std::vector<uint8_t> pack;
  };
  std::vector<uint8_t> shortSteps = good;
  shortSteps.resize(shortSteps.size() - 1);
  std::vector<uint8_t> manyPatterns = good;
  // Times 16 bytes per header this count wraps to 0 in 32 bits, so a check by multiplication in
  // that width would let it through.
  StoreBE32(manyPatterns.data() + 4, 0x10000000u);
  std::vector<uint8_t> noSteps = fixtures::WriteVibrationPatternData({VibrationPatternSpec{1, {}}}, true);
  std::vector<uint8_t> negativeSteps = good;
  // Offset 16 + 6 is the step count of the first pattern; 0xFFFF reads as -1.
  StoreBE16(negativeSteps.data() + 16 + 6, 0xFFFF);
  const Case cases[] = {
      {"no entry 0", fixtures::WritePack({fixtures::PackEntrySpec{3, fixtures::PackEntryKind::Plain, good}})},
      {"steps cut short",
       fixtures::WritePack({fixtures::PackEntrySpec{0, fixtures::PackEntryKind::Plain, shortSteps}})},
      {"pattern count past the data",
       fixtures::WritePack({fixtures::PackEntrySpec{0, fixtures::PackEntryKind::Plain, manyPatterns}})},
      {"pattern without steps",
       fixtures::WritePack({fixtures::PackEntrySpec{0, fixtures::PackEntryKind::Plain, noSteps}})},
      {"negative step count",
       fixtures::WritePack({fixtures::PackEntrySpec{0, fixtures::PackEntryKind::Plain, negativeSteps}})},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
  };
  for (const Case& c : cases) {
    // Good data is loaded and started first, to show that a failed load also takes away the data
    // and the play record that were there.
    Load(ThreeStepsTwoPasses(), false);
    ASSERT_EQ(gVibrationState.loaded, 1);
    StartVibrationPattern(0, 1);
    LoadVibrationPack(c.pack.data(), uint32_t(c.pack.size()));
    InstallPendingVibrationData();
    EXPECT_EQ(gVibrationState.loaded, 0) << c.name;
    EXPECT_EQ(VibrationPatternOf(0), -1) << c.name;
    EXPECT_EQ(StartVibrationPattern(0, 1), nullptr) << c.name;
  }
  // A compressed entry is read at its unpacked size.
  Load(ThreeStepsTwoPasses(), true, fixtures::PackEntryKind::Zlib);
  EXPECT_EQ(gVibrationState.loaded, 1);
  ASSERT_NE(StartVibrationPattern(0, 1), nullptr);
  EXPECT_EQ(Sends(1)[0].first, 0xC000);
}

}  // namespace
