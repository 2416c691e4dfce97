// Sample game data of the sound system: the sound pack (the cue engine's
// settings, an in-memory wave bank, the sound bank of every cue index and
// the cue names) and the streaming wave bank beside it. What each index
// plays is sample_sounds.h's.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/boot/boot_data.h"
#include "tools/fixtures/sound_pack_writer.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_sounds.h"

namespace sample_data {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The cues the game names (a cue name built from a cue id) rather than
// plays by index: the menus' and the pause's bank cues, the music-swap bank
// cues, the event cues the remap table sends to ids of their own and the
// name every other event cue id above 9999 gets. They take the names of the
// last cue indices, which nothing plays by index.
constexpr const char* kSampleNamedCues[] = {"1000_0_5", "1000_0_6", "1000_0_8", "1000_1_8", "1000_1_9",
                                            "1000_2_0", "1000_2_9", "1000_8_6", "1000_8_8", "8089_0_0",
                                            "8091_0_0", "8092_0_0", "8094_0_0", "0000_0_0"};
// The remap table serves cue ids 100001 to 100094; each plays as itself but
// the stream pair's, the match task's and the banner's event cues.
constexpr uint32_t kSampleRemapBase = 100000;
constexpr uint32_t kSampleRemapCount = 94;
constexpr fixtures::CueRemapPair kSampleRemapped[] = {
    {100089, 8089}, {100091, 8091}, {100092, 8092}, {100094, 8094}};

// The wave bank's order: the tones, the bell, the two blows, the quiet
// crowd and its bands, the music.
constexpr uint16_t kBellWave = kSampleTones;
constexpr uint16_t kBlowWave = kBellWave + 1;
constexpr uint16_t kGuardedBlowWave = kBlowWave + 1;
constexpr uint16_t kCrowdWave = kGuardedBlowWave + 1;  // then one per livelier level
// The two lists of bands (97 to 101, 102 to 106) share their levels.
constexpr uint16_t kCrowdLevels = (kSampleCrowdBandLast - kSampleCrowdBandFirst + 1) / 2;
constexpr uint16_t kMusicWave = kCrowdWave + 1 + kCrowdLevels;
constexpr uint16_t kBreathWave = kMusicWave + uint16_t(std::size(kSampleMusicRootsHz));

// A mono wave.
fixtures::ToneSpec Wave(std::vector<float> samples, uint32_t rate = kSampleSoundRate) {
  fixtures::ToneSpec wave;
  wave.sampleRate = rate;
  wave.channels = 1;
  wave.samples = std::move(samples);
  return wave;
}

// Scales the wave so that its largest sample is `peak`.
void SetPeak(std::vector<float>& samples, float peak) {
  float most = 0.0f;
  for (float s : samples) most = std::max(most, std::fabs(s));
  if (most > 0.0f)
    for (float& s : samples) s *= peak / most;
}

// The same noise on every run: a linear congruential generator's top bits.
class Noise {
 public:
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return float(int32_t(state_ >> 8) - (1 << 23)) / float(1 << 23);
  }

 private:
  uint32_t state_ = 0x5EED5EEDu;
};

std::vector<float> Bell() {
  std::vector<float> out(kSampleBellFrames);
  for (uint32_t f = 0; f < kSampleBellFrames; ++f) {
    const double t = double(f) / kSampleSoundRate;
    double v = 0.0;
    for (const SampleBellPartial& p : kSampleBellPartials)
      v += p.amplitude * std::exp(-t / p.decaySeconds) * std::sin(kTwoPi * kSampleBellHz * p.ratio * t);
    // A millisecond's onset: the strike, without a click.
    const double fade = std::min(1.0, double(kSampleBellFrames - f) / kSampleBellFadeFrames);
    out[f] = float(v * std::min(1.0, t / 0.001) * fade);
  }
  SetPeak(out, kSampleBellPeak);
  return out;
}

std::vector<float> Blow(bool withNoise, float peak) {
  std::vector<float> out(kSampleBlowFrames);
  Noise noise;
  double phase = 0.0;
  for (uint32_t f = 0; f < kSampleBlowFrames; ++f) {
    const double t = double(f) / kSampleSoundRate;
    const double fall = double(f) / kSampleBlowFrames;
    const double hz = kSampleBlowThumpStartHz + (kSampleBlowThumpEndHz - kSampleBlowThumpStartHz) * fall;
    phase += kTwoPi * hz / kSampleSoundRate;
    double v = std::exp(-t / kSampleBlowThumpDecaySeconds) * std::sin(phase);
    if (withNoise) v += 0.8 * std::exp(-t / kSampleBlowNoiseDecaySeconds) * noise.Next();
    // The last milliseconds close to silence: the wave ends without a click.
    const double tail = std::min(1.0, double(kSampleBlowFrames - f) / (kSampleSoundRate * 0.005));
    out[f] = float(v * tail);
  }
  SetPeak(out, peak);
  return out;
}

// A murmur of `level` mean amplitude: smoothed noise whose level swells
// once a loop (so the loop's end meets its start).
std::vector<float> Crowd(float level, uint32_t seedSkip) {
  std::vector<float> out(kSampleCrowdFrames);
  Noise noise;
  for (uint32_t i = 0; i < seedSkip; ++i) noise.Next();
  double smooth = 0.0;
  double sum = 0.0;
  for (uint32_t f = 0; f < kSampleCrowdFrames; ++f) {
    smooth += kSampleCrowdSmoothing * (noise.Next() - smooth);
    out[f] = float(smooth);
    sum += std::fabs(smooth);
  }
  const double mean = sum / kSampleCrowdFrames;
  for (uint32_t f = 0; f < kSampleCrowdFrames; ++f) {
    const double t = double(f) / kSampleBedRate;
    const double swell = 1.0 + kSampleCrowdSwellDepth * std::sin(kTwoPi * kSampleCrowdSwellHz * t);
    out[f] = float(out[f] / mean * level * swell);
  }
  return out;
}

std::vector<float> Music(float rootHz) {
  std::vector<float> out(kSampleMusicFrames);
  for (uint32_t f = 0; f < kSampleMusicFrames; ++f) {
    const double t = double(f) / kSampleBedRate;
    double v = 0.0;
    for (float ratio : kSampleMusicChord) v += kSampleMusicAmplitude * std::sin(kTwoPi * rootHz * ratio * t);
    const uint32_t edge = std::min(f, kSampleMusicFrames - 1 - f);
    const double swell = std::min(1.0, double(edge) / kSampleMusicSwellFrames);
    out[f] = float(v * swell * swell);
  }
  return out;
}

// Smoothed noise that rises and falls kSampleBreathHz times a second.
std::vector<float> Breath() {
  std::vector<float> out(kSampleBreathFrames);
  Noise noise;
  double smooth = 0.0;
  double sum = 0.0;
  for (uint32_t f = 0; f < kSampleBreathFrames; ++f) {
    const double t = double(f) / kSampleBedRate;
    smooth += kSampleBreathSmoothing * (noise.Next() - smooth);
    const double breath = 0.5 - 0.5 * std::cos(kTwoPi * kSampleBreathHz * t);
    out[f] = float(smooth * breath);
    sum += std::fabs(out[f]);
  }
  const double mean = sum / kSampleBreathFrames;
  for (float& v : out) v = float(v / mean * kSampleBreathLevel);
  return out;
}

// "game:\sound\stream.xwb" below the game-data folder.
std::filesystem::path StreamPath(const std::filesystem::path& folder) {
  std::string path = boot_data::kStreamingWaveBankPath;
  path = path.substr(path.find(':') + 1);
  std::filesystem::path out = folder;
  size_t start = 0;
  while (start < path.size()) {
    const size_t end = path.find('\\', start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) out /= part;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

std::vector<uint16_t> SampleLoopingCueIndices() {
  std::vector<uint16_t> loops(std::begin(kSampleActorLoopIndices), std::end(kSampleActorLoopIndices));
  for (uint16_t i = kSampleCrowdBandFirst; i <= kSampleCrowdBandLast; ++i) loops.push_back(i);
  loops.push_back(kSampleCrowdBaseIndex);
  return loops;
}

std::vector<fixtures::ToneSpec> SampleSoundWaves() {
  std::vector<fixtures::ToneSpec> waves;
  for (uint32_t i = 0; i < kSampleTones; ++i) {
    fixtures::ToneSpec tone;
    tone.sampleRate = kSampleSoundRate;
    tone.frequency = kSampleToneBaseHz * float(i + 1);
    tone.amplitude = kSampleToneAmplitude;
    tone.frames = kSampleToneFrames;
    waves.push_back(tone);
  }
  waves.push_back(Wave(Bell()));
  waves.push_back(Wave(Blow(true, kSampleBlowPeak)));
  waves.push_back(Wave(Blow(false, kSampleGuardedBlowPeak)));
  for (uint16_t b = 0; b <= kCrowdLevels; ++b)
    waves.push_back(Wave(Crowd(kSampleCrowdLevel + kSampleCrowdBandStep * float(b), b), kSampleBedRate));
  for (float root : kSampleMusicRootsHz) waves.push_back(Wave(Music(root), kSampleBedRate));
  waves.push_back(Wave(Breath(), kSampleBedRate));
  return waves;
}

uint16_t SampleCueWave(uint16_t index) {
  if (index == kSampleBellIndex) return kBellWave;
  if (index == kSampleBlowIndex) return kBlowWave;
  for (uint16_t guarded : kSampleGuardedBlowIndices)
    if (index == guarded) return kGuardedBlowWave;
  if (index == kSampleCrowdBaseIndex) return kCrowdWave;
  for (uint16_t loop : kSampleActorLoopIndices)
    if (index == loop) return kBreathWave;
  if (index >= kSampleCrowdBandFirst && index <= kSampleCrowdBandLast)
    return uint16_t(kCrowdWave + 1 + (index - kSampleCrowdBandFirst) % kCrowdLevels);
  if (index >= kSampleMusicFirstIndex && index <= kSampleMusicLastIndex)
    return uint16_t(kMusicWave + index - kSampleMusicFirstIndex);
  return uint16_t(index % kSampleTones);
}

std::vector<uint8_t> SampleSoundPack() {
  fixtures::SoundPackSpec plan = fixtures::ToneSoundPack(kSampleCueCount, kSampleTones, kSampleReleaseMs,
                                                         SampleLoopingCueIndices(), kSampleToneFrames);
  plan.memoryWaves = SampleSoundWaves();
  for (uint16_t i = 0; i < plan.cues.size(); ++i) plan.cues[i].waveIndex = SampleCueWave(i);
  size_t index = plan.cueNames.size() - std::size(kSampleNamedCues);
  for (const char* name : kSampleNamedCues) plan.cueNames[index++] = name;
  for (uint32_t k = 1; k <= kSampleRemapCount; ++k)
    plan.cueRemap.push_back({kSampleRemapBase + k, kSampleRemapBase + k});
  for (const fixtures::CueRemapPair& pair : kSampleRemapped)
    plan.cueRemap[pair.served - kSampleRemapBase - 1].mapped = pair.mapped;
  return fixtures::WriteSoundPack(plan);
}

fixtures::DiscDirectorySpec SampleSoundDirectory() {
  const std::string path = boot_data::kSoundPackName;
  return {
      path.substr(0, path.find('/')), 0, false, 1, {{DiscIndexFileName(path.c_str()), 0, SampleSoundPack()}}};
}

// The sound pack itself is a file of the disc index (SampleSoundDirectory).
bool WriteSoundSample(const std::filesystem::path& folder, std::string& error) {
  return WriteSampleFile(StreamPath(folder), fixtures::WriteWaveBank({fixtures::ToneSpec{}}), error);
}

}  // namespace sample_data
