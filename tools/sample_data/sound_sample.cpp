// Sample game data of the sound system: the sound pack (the cue engine's
// settings, an in-memory wave bank of tones, the sound bank of every cue
// index and the cue names) and the streaming wave bank beside it. Cue
// indices 0 to 16 (the feedback cues) play once; the music indices
// 150 to 159, the actors' loops (91 to 93) and the crowd's (97 to 106, 117)
// loop.
#include <filesystem>
#include <fstream>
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
  return fixtures::WriteSoundPack(
      fixtures::ToneSoundPack(kSampleCueCount, kSampleTones, kSampleReleaseMs, loops, kSampleToneFrames));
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
