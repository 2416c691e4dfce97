#include <fstream>
#include <system_error>

#include "engine/slots/game_data_files.h"
#include "tools/fixtures/game_data_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

// The game data tables pack: a few rows in every table.
bool WriteGameDataSample(const std::filesystem::path& folder, std::string& error) {
  const std::filesystem::path path = folder / game_data_files::kTablesPack;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::vector<uint8_t> bytes = fixtures::WriteGameDataPack(fixtures::SampleGameDataSpec());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace sample_data
