// Sound that follows the fight, through the program: six whole matches in a
// row (each after the mode menu the one before came back to) on the fixed
// clock, the mix written to a file (ZORN_TEST_AUDIO_FILE) at the console
// clock's pace, so that game frame F's sound begins at sample F x 800 on
// every run. Levels are read from the file's samples; the log tells where
// the rounds begin and end and where a blow's sound was asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/host/apu/file_audio_system.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
using process_support::ReadFileBytes;
using process_support::RunResult;

// Six matches take a few minutes under the sanitizers.
constexpr int kRunTimeoutSeconds = 1500;
constexpr int kMatches = 6;
// Frames the road stays at the mode menu after the last match.
constexpr int kCloseAfter = 700;
// The menus' steady level is taken over these frames from each mode menu's
// wait: ten seconds of the front end (the first one's presses play short
// feedback blips, which the median passes over).
constexpr int kMenuFrom = 30;
constexpr int kMenuTo = 630;
// The bed a sound stands out of: the median frame level over the two
// seconds before it.
constexpr int kBedFrames = 120;
// How far the bell and a blow rise over the bed (dB), at the least.
constexpr double kBellOverBed = 9.0;
constexpr double kBlowOverBed = 6.0;
// A round starts this many frames after its bell at the most (the ring's
// strike comes with the introduction's end, or the break's).
constexpr int kBellBeforeRoundStart = 15;
// A cue asked for in frame F is mixed from F + 2 (the mixer's lead); its
// loudest frame lies within this many frames of F.
constexpr int kOnsetFrames = 10;
// The time-up bell waits while a fighter is down or guarding; it comes
// within this many frames of the round's length.
constexpr int kTimeUpLateFrames = 120;
// The most the menus' level may change from the first one's (dB): the run
// is the same every time, and a loop left over from a fight (the quiet
// crowd's adds some 2.5 dB) shows.
constexpr double kMenuDrift = 1.5;
constexpr int kRoundFrames = sample_data::kSampleRoundMinutes * 3600;
constexpr int kFrameSamples = 800;  // 48000 / 60, per channel

constexpr char kFightBegins[] = LOGLINE_MATCH_FLOW_STEP(8, 9) LOGLINE_FRAME_NOTE;
constexpr char kFightStepEnds[] = "match flow: step kind 9 -> ";
constexpr char kCountedOut[] = LOGLINE_BOUT_COUNTED_OUT_WORDS;

// The frame of each line holding `prefix`, in order (the number after the
// line's frame note).
std::vector<int> FramesOf(const std::string& log, const std::string& prefix) {
  std::vector<int> frames;
  for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
    const size_t note = log.find(LOGLINE_FRAME_NOTE, at);
    const size_t end = log.find('\n', at);
    if (note == std::string::npos || note > end) continue;
    frames.push_back(std::atoi(log.c_str() + note + sizeof(LOGLINE_FRAME_NOTE) - 1));
  }
  return frames;
}

// The numbers after each `prefix` of the log, in order.
std::vector<int> NumbersAfter(const std::string& log, const std::string& prefix) {
  std::vector<int> numbers;
  for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1))
    numbers.push_back(std::atoi(log.c_str() + at + prefix.size()));
  return numbers;
}

// The level of each game frame of a 16-bit stereo WAV file (dBFS, both
// channels; -120 for silence); empty when the file is not one.
std::vector<double> FrameLevels(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  const auto le16 = [&](size_t at) { return uint32_t(bytes[at] | bytes[at + 1] << 8); };
  const auto le32 = [&](size_t at) { return le16(at) | le16(at + 2) << 16; };
  if (bytes.size() < zorn::kAudioFileHeaderBytes || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
      le16(22) != 2 || le32(24) != 48000 || le16(34) != 16 ||
      le32(40) != bytes.size() - zorn::kAudioFileHeaderBytes) {
    ADD_FAILURE() << path << " is not the whole 16-bit stereo WAV file the run writes";
    return {};
  }
  std::vector<double> levels;
  const size_t frameBytes = size_t(kFrameSamples) * 4;
  for (size_t at = zorn::kAudioFileHeaderBytes; at + frameBytes <= bytes.size(); at += frameBytes) {
    double sum = 0.0;
    for (size_t i = at; i < at + frameBytes; i += 2) {
      const double v = double(int16_t(le16(i))) / 32768.0;
      sum += v * v;
    }
    const double mean = sum / (kFrameSamples * 2);
    levels.push_back(mean > 1e-12 ? 10.0 * std::log10(mean) : -120.0);
  }
  return levels;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -120.0;
  std::nth_element(v.begin(), v.begin() + ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

class FightSoundTest : public process_support::GameRunFixture {
 protected:
  FightSoundTest() : GameRunFixture("fight_sound") {}

  // The median level of frames [from, to).
  double Steady(int from, int to) const {
    if (from < 0 || to > int(levels_.size()) || from >= to) return -120.0;
    return Median(std::vector<double>(levels_.begin() + from, levels_.begin() + to));
  }
  // The bed before frame f, and the loudest frame of [from, to).
  double Bed(int f) const { return Steady(f - kBedFrames, f - 2); }
  double Loudest(int from, int to) const {
    double most = -120.0;
    for (int f = std::max(from, 0); f < std::min(to, int(levels_.size())); ++f)
      most = std::max(most, levels_[f]);
    return most;
  }

  std::vector<double> levels_;
};

// The menus before, between and after the six matches sound alike: what a
// fight starts (the count's calls, the crowd) has stopped by the menu after
// it. The bell rings out over the bed at every round's start, and at its
// end when the round's time runs out (a round ended by a count-out rings
// none); every blow whose sound the fight asks for is heard over the bed.
TEST_F(FightSoundTest, TheMenusAfterSixMatchesSoundAsTheFirstAndTheBellAndTheBlowsStandOut) {
  std::string script = scripted_roads::WholeMatchToModeMenuRoad();
  for (int m = 1; m < kMatches; ++m)
    scripted_roads::AppendPressedMatchToModeMenu(&script, scripted_roads::kSecondMatchFirstPressAfter);
  scripted_roads::AppendCloseAfterWait(&script, kCloseAfter);
  std::ofstream(dir_ / "road.txt") << script;
  process_support::GameRun run =
      DebugRunOf(dir_ / "road.txt", dir_ / "game.log", UserData(), kRunTimeoutSeconds);
  const fs::path audio = dir_ / "fight.wav";
  run.environment = {std::string(zorn::kAudioFileVariable) + "=" + audio.string()};
  const RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  levels_ = FrameLevels(audio);
  ASSERT_FALSE(levels_.empty());

  // The naming's mode menu, then each match's.
  const std::vector<int> menus =
      NumbersAfter(r.log, LOGLINE_PAD_SCRIPT_WAITED_FOR "mode_menu" LOGLINE_PAD_SCRIPT_UNTIL_FRAME);
  ASSERT_EQ(menus.size(), size_t(kMatches + 1)) << r.log;
  const double first = Steady(menus[0] + kMenuFrom, menus[0] + kMenuTo);
  EXPECT_GT(first, -90.0) << "the first menu is silent: nothing to compare with";
  for (size_t m = 1; m < menus.size(); ++m)
    EXPECT_NEAR(Steady(menus[m] + kMenuFrom, menus[m] + kMenuTo), first, kMenuDrift)
        << "the menu after match " << m;

  // Each round: its start, the end of its fight step and whether a fighter
  // was counted out in it (the log's order tells).
  const std::vector<int> starts = FramesOf(r.log, kFightBegins);
  const std::vector<int> ends = FramesOf(r.log, kFightStepEnds);
  ASSERT_EQ(starts.size(), ends.size()) << r.log;
  ASSERT_GE(starts.size(), size_t(kMatches)) << r.log;
  size_t at = 0;
  for (size_t i = 0; i < starts.size(); ++i) {
    const int s = starts[i];
    EXPECT_GE(Loudest(s - kBellBeforeRoundStart, s + kOnsetFrames) - Bed(s - kBellBeforeRoundStart),
              kBellOverBed)
        << "no bell at the round that starts at frame " << s;
    at = r.log.find(kFightBegins, at) + 1;
    const size_t next = r.log.find(kFightStepEnds, at);
    const bool countedOut = r.log.substr(at, next - at).find(kCountedOut) != std::string::npos;
    const int timeUp = s + kRoundFrames;
    if (countedOut || ends[i] < timeUp) continue;
    EXPECT_GE(Loudest(timeUp, timeUp + kTimeUpLateFrames) - Bed(timeUp), kBellOverBed)
        << "no bell as the time of the round that starts at frame " << s << " runs out";
  }

  // The blows (the struck fighter's hit sound): each is heard.
  const std::vector<int> blows = FramesOf(r.log, LOGLINE_SOUND_CUE_PLAYS(30090) " ");
  EXPECT_FALSE(blows.empty()) << r.log;
  for (int f : blows)
    EXPECT_GE(Loudest(f, f + kOnsetFrames) - Bed(f), kBlowOverBed) << "the blow of frame " << f;
}

}  // namespace
