/*
 * Runs a fixed table of writers, one per kind of sample data, over a single output folder. The
 * generator creates the folder, then calls the writers in table order and stops at the first
 * failure, returning 1 with that writer's name in front of its message.
 */
#include <system_error>

#include "tools/sample_data/sample_data.h"

namespace sample_data {
namespace {

constexpr SampleWriter kWriters[] = {
    {"default.xex", &WriteDefaultXex},
    {"achievement table", &WriteAchievementsSample},
    {"boot pack and disc index", &WriteFilesSample},
    {"record store tables", &WriteRecordsSample},
    {"arena stage", &WriteArenaSample},
    {"front-end 2D scene", &WriteFrontEndSample},
    {"sound pack", &WriteSoundSample},
    {"pad vibration patterns", &WriteVibrationSample},
    {"in-game screens", &WriteInGameSample},
    {"game data tables", &WriteGameDataSample},
    {"fighter data", &WriteFighterDataSample},
    {"title storage", &WriteTitleStorageSample},
    {"downloadable content", &WriteContentSample},
};

}  // namespace

std::span<const SampleWriter> SampleWriters() { return kWriters; }

int GenerateSampleData(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  // An existing folder is no error, so ec is tested rather than the returned bool, which is false
  // then too.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create " + folder.string() + ": " + ec.message();
    return 1;
  }
  for (const SampleWriter& writer : SampleWriters()) {
    std::string message;
    if (!writer.write(folder, message)) {
      // Files from earlier writers stay in the folder.
      error = std::string(writer.name) + ": " + message;
      return 1;
    }
  }
  return 0;
}

}  // namespace sample_data
