// Sample game data of the online title storage: the title's files the
// service keeps, in the game data's "title_storage" folder, which the
// title-storage stand-in serves. The system services download the news
// block once an online identity is signed in; the game reads its version.
// Set B's catalogue lists the title's catalogue file: one entry for each
// kind the menu hub's items and the gallery ask for, keyed to the sample's
// item records (the registry's to its own), and the first catalogue
// list's further entries.
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "screens/set_b/set_b_data.h"
#include "tools/fixtures/system_service_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

static_assert(kSampleCatalogueKinds[kSamplePreviewCatalogueIndex] == set_b_data::kMotionPreviewCategory);
static_assert(kSampleCatalogueKinds[0] == set_b_data::kRegistryListedKind);
static_assert(kSampleCatalogueListCategory == set_b_data::kCatalogueListLow.categories[0]);

// Catalogue record i: key, category, value, the two flags and the name's
// bytes in values 3..11.
fixtures::TitleStorageRecordFields SampleCatalogueRecord(size_t i, uint32_t key, int32_t category,
                                                         const std::string& name) {
  fixtures::TitleStorageRecordFields r;
  r.word = key;
  r.halfWords[0] = uint16_t(category);
  r.halfWords[1] = uint16_t(kSampleCatalogueValueStep * (i + 1));
  r.halfWords[2] = uint16_t(i % 2);
  r.halfWords[3] = uint16_t((i + 1) % 2);
  for (size_t c = 0; c < name.size() && c < 17; ++c) {
    uint16_t& half = r.halfWords[4 + c / 2];
    half = uint16_t(half | uint16_t(uint8_t(name[c])) << (8 * (c % 2)));
  }
  return r;
}

std::vector<uint8_t> SampleCatalogueBlock() {
  std::vector<fixtures::TitleStorageRecordFields> records;
  for (size_t i = 0; i < std::size(kSampleCatalogueKinds); ++i) {
    const uint32_t key =
        i == 0 ? kSampleRegistryRecordKey : kSampleItemRecordFirstKey + uint32_t(i % kSampleItemRecords);
    records.push_back(SampleCatalogueRecord(i, key, kSampleCatalogueKinds[i],
                                            "Entry " + std::to_string(kSampleCatalogueKinds[i])));
  }
  for (const SampleCatalogueListEntry& e : kSampleCatalogueListEntries)
    records.push_back(SampleCatalogueRecord(records.size(), e.key, kSampleCatalogueListCategory, e.name));
  return fixtures::WriteTitleStorageBlock(0, kSampleTitleDataVersion, records);
}

}  // namespace

bool WriteTitleStorageSample(const std::filesystem::path& folder, std::string& error) {
  std::vector<fixtures::TitleStorageRecordFields> records(kSampleTitleNewsRecords);
  for (size_t i = 0; i < records.size(); ++i) {
    records[i].word = uint32_t(i + 1);
    records[i].halfWords.fill(uint16_t(i + 1));
  }
  const std::vector<uint8_t> block = fixtures::WriteTitleStorageBlock(0, kSampleTitleDataVersion, records);
  const std::u16string catalogueName = set_b_data::kCatalogueFileName;
  return WriteSampleFile(folder / kSampleTitleStorageFolder / kSampleTitleNewsFile, block, error) &&
         WriteSampleFile(
             folder / kSampleTitleStorageFolder / std::string(catalogueName.begin(), catalogueName.end()),
             SampleCatalogueBlock(), error);
}

}  // namespace sample_data
