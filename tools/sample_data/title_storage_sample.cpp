// Sample game data of the online title storage: the title's files the
// service keeps, in the game data's "title_storage" folder, which the
// title-storage stand-in serves. The system services download the news
// block once an online identity is signed in; the game reads its version.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/fixtures/system_service_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

bool WriteTitleStorageSample(const std::filesystem::path& folder, std::string& error) {
  std::vector<fixtures::TitleStorageRecordFields> records(kSampleTitleNewsRecords);
  for (size_t i = 0; i < records.size(); ++i) {
    records[i].word = uint32_t(i + 1);
    records[i].halfWords.fill(uint16_t(i + 1));
  }
  const std::vector<uint8_t> block = fixtures::WriteTitleStorageBlock(0, kSampleTitleDataVersion, records);
  return WriteSampleFile(folder / kSampleTitleStorageFolder / kSampleTitleNewsFile, block, error);
}

}  // namespace sample_data
