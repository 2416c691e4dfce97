// Sample game data of the pad vibration: the vibration pack the boot reads.
// Every pattern a hit or a motion event may name plays a short pulse; the
// struck fighter's (pattern 0) is the strongest, the striker's (pattern 12)
// a light tap.
#include <filesystem>
#include <string>
#include <vector>

#include "screens/front_end_helpers_data.h"
#include "tools/fixtures/vibration_pack_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

constexpr size_t kSamplePatternCount = 16;

std::vector<fixtures::VibrationPatternSpec> SamplePatterns() {
  std::vector<fixtures::VibrationPatternSpec> patterns(kSamplePatternCount);
  for (size_t i = 0; i < patterns.size(); ++i) {
    // A fading pulse of six frames, played once.
    patterns[i].passCount = 1;
    patterns[i].steps = {{1, 0x50}, {1, 0x40}, {1, 0x30}, {0, 0x20}, {0, 0x10}, {0, 0x08}};
  }
  patterns[0].steps = {{3, 0xFF}, {3, 0xE0}, {2, 0xC0}, {2, 0xA0}, {2, 0x80},
                       {1, 0x60}, {1, 0x40}, {1, 0x30}, {0, 0x20}, {0, 0x10}};
  patterns[12].steps = {{1, 0x60}, {1, 0x40}, {0, 0x20}, {0, 0x10}};
  return patterns;
}

}  // namespace

bool WriteVibrationSample(const std::filesystem::path& folder, std::string& error) {
  return WriteSampleFile(folder / front_end_helpers_data::kVibrationPackFile,
                         fixtures::WriteVibrationPack(SamplePatterns(), true), error);
}

}  // namespace sample_data
