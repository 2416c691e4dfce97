#include "title/boot_seams.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/blob.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/slots/slot_sources.h"
#include "title/tests/title_test_support.h"

namespace {

// Each seam is named once, and the report sorts every one of them.
TEST(BootSeams, NamesAreUniqueAndEachSeamIsReported) {
  std::set<std::string> names;
  for (const BootSeam& seam : AllBootSeams()) {
    EXPECT_TRUE(names.insert(seam.name).second) << seam.name;
    ASSERT_NE(seam.installed, nullptr) << seam.name;
  }
  SetUpTitleHeapsOnce();
  InstallBootSeams();
  const BootSeamReport installed = ReportBootSeams();
  EXPECT_TRUE(installed.missing.empty())
      << "a seam with a provider stayed empty: " << installed.missing.front();
  EXPECT_EQ(installed.installedCount + installed.empty.size(), names.size());
  for (const std::string& line : installed.empty)
    EXPECT_NE(line.find(" (waits for "), std::string::npos) << line;

  // The shutdown disconnects every seam the boot connected.
  RemoveBootSeams();
  for (const BootSeam& seam : AllBootSeams()) {
    if (seam.waitsFor == nullptr) {
      EXPECT_FALSE(seam.installed()) << seam.name << " is still connected";
    }
  }
}

// The boot gives the slot library the record store's views: a player
// record's slot entry that names a row of the store's assignment table puts
// that row's item in its slot of the selection; the shutdown takes the views
// away again.
TEST(BootSeams, APlayerRecordsItemReachesTheSlotSelection) {
  SetUpTitleHeapsOnce();
  CreatePlayerRecordStore();
  uint8_t* row =
      GetRecordStoreBase() + RecordStoreBaseLayout::kIdEntries + 3 * RecordStoreBaseLayout::kIdEntrySize;
  StoreBE16(row, 5);
  StoreBE16(row + 2, 512);
  uint8_t* player = GetPlayerRecord(1);
  ResetPlayerRecord(player);
  StoreBE16(player + PlayerRecordLayout::kSlotEntries, 3);
  InstallBootSeams();
  SlotSelection selection;
  for (int32_t& id : selection.ids) id = -1;
  CollectRecordSlotValues(&selection, 1);
  EXPECT_EQ(selection.ids[5], 512);
  RemoveBootSeams();
  for (int32_t& id : selection.ids) id = -1;
  CollectRecordSlotValues(&selection, 1);
  EXPECT_EQ(selection.ids[5], -1);
  DestroyPlayerRecordStore();
}

}  // namespace
