// Sample game data of the fighters' moves: the two id record packs the
// records service loads. The profile pack holds no entries (the id records
// keep their defaults); the per-id pack holds the placeholder fighters'
// per-id records, whose 64 halfwords are a fighter's action table: what it
// stands in under its navigation (entry 0) and its punch.
#include <string>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "match/navigation/navigation_data.h"
#include "match/state/state_data.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/sample_data/sample_data.h"
#include "ui/front_end_helpers_data.h"
#include "ui/services/service_data.h"

namespace sample_data {

static_assert(kSamplePunchActionIndex == kPunchActionIndex, "the punch sits where the pad's row looks");

namespace {

// The disc index's directories holding the files ("DIR/FILE" paths), one per
// directory name, in the order first named.
std::vector<fixtures::DiscDirectorySpec> DirectoriesOf(
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files) {
  std::vector<fixtures::DiscDirectorySpec> directories;
  for (auto& [path, bytes] : files) {
    const size_t slash = path.find('/');
    const std::string name = path.substr(0, slash);
    fixtures::DiscDirectorySpec* directory = nullptr;
    for (fixtures::DiscDirectorySpec& d : directories)
      if (d.name == name) directory = &d;
    if (directory == nullptr)
      directory = &directories.emplace_back(fixtures::DiscDirectorySpec{name, 0, false, 1, {}});
    directory->files.push_back({path.substr(slash + 1), 0, std::move(bytes)});
  }
  return directories;
}

}  // namespace

std::vector<uint8_t> SampleActionTable() {
  std::vector<uint8_t> record(record_store_setup_data::kDefaultIdRecordBytes, 0);
  StoreLE16(record.data() + 2 * kSampleStandActionIndex, kSampleStandAction);
  StoreLE16(record.data() + 2 * kSamplePunchActionIndex, kSamplePunchAction);
  return record;
}

std::vector<uint16_t> SampleActionTableIds() {
  return {uint16_t(kSampleOpponentCategory), uint16_t(state_data::kDefaultProfileRecordId)};
}

std::vector<uint8_t> SampleIdRecordPack() {
  std::vector<fixtures::PackEntrySpec> entries;
  for (uint16_t id : SampleActionTableIds())
    entries.push_back({id, fixtures::PackEntryKind::Plain, SampleActionTable()});
  return fixtures::WritePack(entries);
}

std::vector<fixtures::DiscDirectorySpec> SampleIdRecordDirectories() {
  return DirectoriesOf({{front_end_helpers_data::kIdRecordTablePackName, fixtures::WritePack({})},
                        {front_end_helpers_data::kIdRecordStorePackName, SampleIdRecordPack()}});
}

}  // namespace sample_data
