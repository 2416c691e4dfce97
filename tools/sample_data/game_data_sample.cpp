#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/slots/game_data_files.h"
#include "tools/fixtures/game_data_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

// The six member files of the tables object, empty: the pack members (1, 3,
// 5 and 6) an empty pack, the two byte members (2 and 4) no bytes.
bool WriteGameDataMemberFiles(const std::filesystem::path& folder, std::string& error) {
  const std::vector<uint8_t> emptyPack = fixtures::WritePack({});
  for (size_t m = 0; m < std::size(game_data_files::kMemberFiles); ++m) {
    const bool bytes = m == 1 || m == 3;
    if (!WriteSampleFile(folder / game_data_files::kMemberFiles[m],
                         bytes ? std::vector<uint8_t>{} : emptyPack, error))
      return false;
  }
  return true;
}

}  // namespace

// The game data tables pack: a few rows in every table; and the member files.
bool WriteGameDataSample(const std::filesystem::path& folder, std::string& error) {
  if (!WriteGameDataMemberFiles(folder, error)) return false;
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
