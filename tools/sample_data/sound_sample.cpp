// Sample game data of the sound system: the sound pack (the cue engine's
// settings, an in-memory wave bank of tones, the sound bank of every cue
// index and the cue names) and the streaming wave bank beside it. Cue
// indices 0 to 16 (the feedback cues) play once; the music indices
// 150 to 159, the actors' loops (91 to 93) and the crowd's (97 to 106, 117)
// loop.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/boot/boot_data.h"
#include "tools/fixtures/sound_pack_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

constexpr uint32_t kSampleCueCount = 222;
constexpr uint32_t kSampleTones = 8;
constexpr uint32_t kSampleReleaseMs = 100;
constexpr uint32_t kSampleToneFrames = 7200;  // 0.15 s at 48 kHz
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

std::vector<uint8_t> SampleSoundPack() {
  std::vector<uint16_t> loops = {91, 92, 93, 117};
  for (uint16_t i = 97; i <= 106; ++i) loops.push_back(i);
  for (uint16_t i = 150; i <= 159; ++i) loops.push_back(i);
  fixtures::SoundPackSpec plan =
      fixtures::ToneSoundPack(kSampleCueCount, kSampleTones, kSampleReleaseMs, loops, kSampleToneFrames);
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
