// Sample game data of screen set B: its scene file (the 2D scene with every
// element, group and scene entry the set's panels address and its object
// table's two entries), in the disc index under both names display slot 9's
// loader opens it by, and the item registry's two packs, the item record
// table (a few records) and the item graphics set, under the registry's
// names.
#include "tools/fixtures/item_registry_writer.h"
#include "tools/fixtures/screen_set_b_scene_writer.h"
#include "tools/sample_data/sample_data.h"
#include "ui/screen_set_b/set_b_data.h"

namespace sample_data {

std::vector<fixtures::DiscFileSpec> SampleScreenSetBSceneFiles() {
  return SampleSceneFiles(kScreenSetBSceneLoader, fixtures::WriteScreenSetBScenePack());
}

fixtures::DiscDirectorySpec SampleItemRegistryDirectory() {
  std::vector<fixtures::ItemRecordSpec> records;
  for (uint32_t k = 0; k < kSampleItemRecords; ++k) {
    fixtures::ItemRecordSpec r;
    r.key = kSampleItemRecordFirstKey + k;
    r.head = uint16_t(k);
    r.values.fill(uint16_t(k));
    records.push_back(r);
  }
  return {set_b_data::kItemRegistryDirectory,
          0,
          false,
          1,
          {{DiscFileName(set_b_data::kItemRecordTableName), 0,
            fixtures::WriteItemRecordPack(fixtures::WriteItemRecordFile(records))},
           {DiscFileName(set_b_data::kItemGraphicsSetName), 0, fixtures::WriteItemGraphicsPack({1, 2, 3})}}};
}

}  // namespace sample_data
