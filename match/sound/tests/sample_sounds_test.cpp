// The sample's sound pack through the sound system: which of its cues end
// by themselves and which loop until they are stopped, and how its ring
// bell and blows stand over its bed.
#include "tools/sample_data/sample_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "match/sound/tests/sound_test_support.h"
#include "tools/sample_data/sample_data.h"

namespace {

using sound_test::SoundTest;
namespace sd = sample_data;

class SampleSoundsTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    s = LoadPack(sd::SampleSoundPack());
    ASSERT_NE(s, nullptr);
  }
  // Frames of the sound system, `seconds` of them at 60 a second.
  void Run(double seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) Frame(s);
  }
  SoundSystem* s = nullptr;
};

// The cues a fight plays and nothing stops end by themselves: the count's
// calls, the bell, the blows and the round's number; the crowd's loops and
// the actors' keep playing until they are stopped, and then end.
TEST_F(SampleSoundsTest, TheCountsCallsEndByThemselvesAndTheCrowdLoopsUntilStopped) {
  struct Case {
    int32_t cue;
    bool loops;
  };
  std::vector<Case> cases = {{50132, false}, {30090, false}, {30083, false}, {60143, false},
                             {40117, true},  {40097, true},  {40106, true},  {30093, true}};
  for (int32_t n = 1; n <= 20; ++n) cases.push_back({60148 + n, false});
  std::vector<uint32_t> handles;
  for (const Case& c : cases) {
    handles.push_back(PlayCue(c.cue));
    ASSERT_NE(handles.back(), kNoCue) << c.cue;
  }
  Run(3.0);  // longer than any wave of the pack that plays once
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(IsCueActive(handles[i]), cases[i].loops ? 1u : 0u) << cases[i].cue;
  for (size_t i = 0; i < cases.size(); ++i)
    if (cases[i].loops) StopCue(handles[i], 1);
  Run(0.5);
  EXPECT_EQ(ActiveRecords(s), 0u);
}

double RmsDb(const std::vector<float>& v, size_t from, size_t count) {
  double sum = 0.0;
  count = std::min(count, v.size() - from);
  for (size_t i = from; i < from + count; ++i) sum += double(v[i]) * v[i];
  return 10.0 * std::log10(sum / double(count));
}

// The bell rings on well after its strike and dies away by its end; it and
// a blow are far louder than the quiet crowd's murmur, the fighters'
// breathing and the music under them.
TEST(SampleSoundWavesTest, TheBellRingsOnAndTheBellAndTheBlowsStandOverTheBed) {
  const std::vector<fixtures::ToneSpec> waves = sd::SampleSoundWaves();
  const auto wave = [&](uint16_t index) -> const std::vector<float>& {
    return waves[sd::SampleCueWave(index)].samples;
  };
  const std::vector<float>& bell = wave(sd::kSampleBellIndex);
  const std::vector<float>& blow = wave(sd::kSampleBlowIndex);
  ASSERT_EQ(bell.size(), sd::kSampleBellFrames);
  const size_t tenth = sd::kSampleSoundRate / 10;
  const double strike = RmsDb(bell, 0, tenth);
  EXPECT_GT(RmsDb(bell, 5 * tenth, tenth), strike - 20.0);            // half a second on, still ringing
  EXPECT_LT(RmsDb(bell, bell.size() - tenth, tenth), strike - 24.0);  // and dying away by its end,
  EXPECT_LT(std::fabs(bell.back()), 1e-3f);                           // without a click
  const double blowLevel = RmsDb(blow, 0, blow.size() / 2);
  for (uint16_t bed : {sd::kSampleCrowdBaseIndex, uint16_t(91), uint16_t(sd::kSampleMusicFirstIndex)}) {
    const std::vector<float>& v = wave(bed);
    EXPECT_GT(strike - RmsDb(v, 0, v.size()), 12.0) << bed;
    EXPECT_GT(blowLevel - RmsDb(v, 0, v.size()), 9.0) << bed;
  }
}

}  // namespace
