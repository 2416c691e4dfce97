// Sample game data of screen set B: its scene file (the 2D scene with every
// element, group and scene entry the set's panels address and its object
// table's two entries) and the item registry's two packs, the item record
// table (a few records) and the item graphics set.
#include <fstream>

#include "tools/fixtures/item_registry_writer.h"
#include "tools/fixtures/screen_set_b_scene_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

bool WriteSetBFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

bool WriteScreenSetBSample(const std::filesystem::path& folder, std::string& error) {
  std::vector<fixtures::ItemRecordSpec> records;
  for (uint32_t k = 0; k < kSampleItemRecords; ++k) {
    fixtures::ItemRecordSpec r;
    r.key = kSampleItemRecordFirstKey + k;
    r.head = uint16_t(k);
    r.values.fill(uint16_t(k));
    records.push_back(r);
  }
  return WriteSetBFile(folder / kSampleScreenSetBPack, fixtures::WriteScreenSetBScenePack(), error) &&
         WriteSetBFile(folder / kSampleItemRecordPack,
                       fixtures::WriteItemRecordPack(fixtures::WriteItemRecordFile(records)), error) &&
         WriteSetBFile(folder / kSampleItemGraphicsPack, fixtures::WriteItemGraphicsPack({1, 2, 3}), error);
}

}  // namespace sample_data
