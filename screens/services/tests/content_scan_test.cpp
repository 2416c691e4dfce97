// The content road through the hub: a scan, a rescan and a release started
// through the hub's scan operations and stepped by its frame handler, on
// writer-made packages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/files/file_system.h"
#include "engine/files/memory_files.h"
#include "engine/records/id_records.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_init.h"
#include "runtime/xapi/xdevice.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/boot/status_indicator.h"
#include "screens/services/system_service_hub.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/content_entry.h"
#include "screens/services/tasks/content_pack.h"
#include "screens/services/tasks/content_tasks.h"
#include "screens/services/tasks/hub_content.h"
#include "screens/services/tasks/key_stamp.h"
#include "screens/services/tasks/record_snapshot.h"
#include "screens/services/tasks/system_task_set.h"
#include "screens/services/tests/content_host.h"
#include "tools/fixtures/system_service_writer.h"

namespace fs = std::filesystem;
namespace xa = zorn::xapi;

namespace {

int32_t gScanHostState = kRecordHostDone;
int32_t ScanHostState() { return gScanHostState; }

uint32_t gIndicatorReady = 1;
int32_t gIndicatorsStarted = 0;
int32_t gSlotRebuilds = 0;
void ScanIndicatorStart(int32_t) { ++gIndicatorsStarted; }
uint32_t ScanIndicatorReady() { return gIndicatorReady; }
void ScanSlotRebuild() { ++gSlotRebuilds; }

class ContentScanTest : public services_test::ContentHubTest {
 protected:
  ContentScanTest() : ContentHubTest(16u << 20, "content_scan") {}
  void SetUp() override {
    CreatePlayerRecordStore();
    ConstructItemInventory(GetRecordStoreBase());  // as the boot's record set-up leaves them
    ClearObtainedItemRegistry(GetObtainedItemRegistry());
    OpenHub();
    gScanHostState = kRecordHostDone;
    gIndicatorReady = 1;
    gIndicatorsStarted = 0;
    gSlotRebuilds = 0;
    SetRecordHostStateQuery(&ScanHostState);
    StatusIndicatorHooks hooks;
    hooks.start = &ScanIndicatorStart;
    hooks.ready = &ScanIndicatorReady;
    hooks.rebuildDisplaySlots = &ScanSlotRebuild;
    SetStatusIndicatorHooks(hooks);
  }
  void TearDown() override {
    CloseHub(/*releaseEntries=*/true);
    SetRecordHostStateQuery(nullptr);
    SetStatusIndicatorHooks(StatusIndicatorHooks{});
    DestroyPlayerRecordStore();
    ClearHost();
  }
  // A package with a catalog (key, level, version, items) and, above level
  // 1, a pack of one segment named by the catalog's first text.
  void WritePackage(const std::string& name, uint8_t key, uint8_t level, uint16_t version = 1,
                    std::vector<fixtures::CatalogItemSpec> items = {}) {
    fixtures::CatalogSpec plan;
    plan.orderKey = key;
    plan.level = level;
    plan.version = version;
    plan.items = std::move(items);
    plan.texts = {{0, 0, "seg_" + name + ".bin"}};
    std::vector<fixtures::PackageFile> files = {
        {kContentCatalogFileName, fixtures::WriteContentCatalog(plan)}};
    if (level > 1) {
      fixtures::PackRecordSpec record;
      record.units = {1, 2};
      files.push_back({kSecondContentPackFileName, fixtures::WriteContentPack({{record}})});
    }
    fixtures::WritePackageFolder(Device(), kContentTypePackage, name, files);
  }
  // A package the factory makes no entry of: it has no catalog.
  void WriteBarePackage(const std::string& name) {
    fixtures::WritePackageFolder(Device(), kContentTypePackage, name, {{"readme.txt", {'x'}}});
  }
  static fs::path Device() { return xa::StorageDeviceFolder(xa::kDefaultStorageDeviceId); }
  // Frames of the hub until its task set is idle again; the frames run.
  int RunHub() {
    int frames = 0;
    while (frames < 1000 && hub_->taskSet->current != nullptr) {
      hub_->Run();
      ++frames;
    }
    EXPECT_LT(frames, 1000);
    return frames;
  }
  std::vector<int32_t> TableKeys() const {
    std::vector<int32_t> keys;
    for (const ContentEntry* e : hub_->entryTable)
      if (e != nullptr) keys.push_back(ContentEntryOrderKey(e));
    return keys;
  }
  const ContentEntry* TableEntryWithKey(int32_t key) const {
    for (const ContentEntry* e : hub_->entryTable)
      if (e != nullptr && ContentEntryOrderKey(e) == key) return e;
    return nullptr;
  }
  std::string SegmentPath(const ContentEntry* entry) const {
    char path[kContentPathBytes];
    EXPECT_EQ(BuildEntryFilePath(entry, path, sizeof(path), entry->catalog.texts[0].text), 1u);
    return path;
  }
};

// Scan, rescan with a newer version, release: the hub's scan states, the
// sorted table, the packs' segments by path, the record queries, the key
// stamp and the items no entry uses closed.
TEST_F(ContentScanTest, ScanRescanAndReleaseOfTwoPackages) {
  fixtures::CatalogItemSpec gear;
  gear.secondId = 3;
  gear.recordId = 12;
  gear.contentId = 4;  // depends on the entry itself
  WritePackage("PKG_A", 4, 2, 1, {gear});
  WritePackage("PKG_B", 3, 2);
  WriteBarePackage("PKG_C");
  const uint32_t filesBefore = MemoryFileCount();

  EXPECT_EQ(hub_->scanState, SystemServiceHub::kScanIdle);
  ASSERT_EQ(HubBeginScan(hub_, 0), 1u);
  EXPECT_EQ(hub_->scanState, SystemServiceHub::kScanRunning);
  EXPECT_EQ(HubIsTaskRunning(hub_), 1u);
  EXPECT_EQ(HubBeginScan(hub_, 7), 0u);  // refused while it runs, the parameter kept
  EXPECT_EQ(HubGetScanParameter(hub_), 7);
  hub_->scanParameter = 0;
  RunHub();
  EXPECT_EQ(hub_->scanState, SystemServiceHub::kScanReady);
  EXPECT_EQ(HubGetLastTaskResult(hub_), 0);
  EXPECT_EQ(HubGetRejectedFlag(hub_), 0);
  EXPECT_EQ(TableKeys(), (std::vector<int32_t>{3, 4}));
  const ContentEntry* a = TableEntryWithKey(4);
  const ContentEntry* b = TableEntryWithKey(3);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(MemoryFileCount(), filesBefore + 2);
  const std::string pathA = SegmentPath(a);
  EXPECT_NE(LookupFileByName(pathA.c_str(), nullptr), 0) << pathA;
  EXPECT_NE(LookupFileByName(SegmentPath(b).c_str(), nullptr), 0);
  EXPECT_EQ(HubRecordListedSlotAAvailable(hub_, 12), 1u);
  EXPECT_EQ(KeyStampMask(), (1u << 3) | (1u << 4));
  EXPECT_EQ(KeyStampLevel(), 2u);
  // The bare package's item is the only one closed; the entries' stay open.
  int32_t bare = -1;
  for (int32_t i = 0; i < 3; ++i)
    if (HubHasEntryWithId(hub_, i) == 0) bare = i;
  EXPECT_EQ(manager_->closed, (std::vector<int32_t>{bare}));
  EXPECT_EQ(gIndicatorsStarted, 1);  // the refresh, as entries are active
  ASSERT_NE(hub_->scratchBlocks.scratch, nullptr);
  EXPECT_EQ(hub_->scratchBlocks.scratch->valid, 1u);

  // A newer version of key 4 arrives: the rescan releases and scans again,
  // carrying the records over.
  fs::remove_all(Device() / "00000002" / "PKG_A");
  WritePackage("PKG_A2", 4, 3, 2);
  manager_->closed.clear();
  uint8_t* record = GetRecordById(150);
  ASSERT_NE(record, nullptr);
  record[5] = 0x5A;
  ASSERT_EQ(HubBeginScan(hub_, 1), 1u);
  EXPECT_EQ(hub_->scanState, SystemServiceHub::kScanRunning);
  RunHub();
  EXPECT_EQ(hub_->scanState, SystemServiceHub::kScanReady);
  EXPECT_EQ(HubGetLastTaskResult(hub_), 0);
  EXPECT_EQ(TableKeys(), (std::vector<int32_t>{3, 4}));
  a = TableEntryWithKey(4);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->catalog.version, 2);
  EXPECT_EQ(KeyStampLevel(), 3u);
  EXPECT_EQ(GetRecordById(150)[5], 0x5A);
  EXPECT_EQ(hub_->scratchBlocks.spare, nullptr);  // freed after the restore
  EXPECT_EQ(MemoryFileCount(), filesBefore + 2);
  EXPECT_EQ(LookupFileByName(pathA.c_str(), nullptr), 0);  // the old package's segment is gone

  // The release closes the entries' items and empties the hub.
  manager_->closed.clear();
  EXPECT_EQ(HubBeginScan(hub_, 0), 1u);  // state 2 starts a rescan...
  RunHub();
  ASSERT_EQ(HubEndScan(hub_), 1u);  // ...and a release follows it
  EXPECT_EQ(hub_->scanState, SystemServiceHub::kScanReleasing);
  EXPECT_EQ(HubEndScan(hub_), 0u);
  RunHub();
  EXPECT_EQ(hub_->scanState, SystemServiceHub::kScanIdle);
  EXPECT_EQ(HubHasEntries(hub_), 0u);
  EXPECT_EQ(hub_->entryList.count, 0u);
  EXPECT_EQ(MemoryFileCount(), filesBefore);
  EXPECT_EQ(HubRecordListedSlotAAvailable(hub_, 12), 0u);
  EXPECT_EQ(HubEndScan(hub_), 0u);  // only from state 2
}

// The scan's failures end it with the hub's state moved on and nothing
// listed that should not be.
TEST_F(ContentScanTest, ScanFailures) {
  struct Case {
    const char* name;
    const char* api;  // injected error, or null
    bool packages;
    bool malformedCatalog;
    uint32_t result;
    std::vector<int32_t> keys;
    int32_t rejected;
  };
  const Case cases[] = {
      {"enumeration refused", "XamContentCreateEnumerator", true, false, kScanEnumerationRefused, {}, 0},
      {"enumeration fails", "XamEnumerate", true, false, 0, {}, 0},
      {"no packages", nullptr, false, false, 0, {}, 0},
      {"an open refused", "XamContentCreateEx", true, false, 0, {5}, 1},
      {"malformed catalog", nullptr, true, true, 0, {5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Device());
    if (c.packages) {
      WritePackage("PKG_1", 5, 1);
      if (c.malformedCatalog) {
        fixtures::CatalogSpec bad;
        bad.orderKey = 6;
        bad.magic = 0x31323334;  // not a catalog
        fixtures::WritePackageFolder(Device(), kContentTypePackage, "PKG_2",
                                     {{kContentCatalogFileName, fixtures::WriteContentCatalog(bad)}});
      } else {
        WritePackage("PKG_2", 5, 1, 0);  // the same key, older: refused by the list
      }
    }
    if (c.api != nullptr) xa::InjectError(c.api, ERROR_FUNCTION_FAILED);
    ASSERT_EQ(HubBeginScan(hub_, 0), 1u);
    RunHub();
    xa::ClearInjectedErrors();
    EXPECT_EQ(hub_->scanState, SystemServiceHub::kScanReady);
    EXPECT_EQ(static_cast<uint32_t>(HubGetLastTaskResult(hub_)), c.result);
    EXPECT_EQ(TableKeys(), c.keys);
    EXPECT_EQ(HubGetRejectedFlag(hub_), c.rejected);
    ASSERT_EQ(HubEndScan(hub_), 1u);
    RunHub();
    EXPECT_EQ(hub_->scanState, SystemServiceHub::kScanIdle);
    EXPECT_EQ(hub_->entryList.count, 0u);
  }
}

// Step counts of the task kinds, each from its begin to the step that
// reports it done.
TEST_F(ContentScanTest, TaskStepCounts) {
  auto steps = [](SystemTask* task) {
    EXPECT_EQ(SystemTaskReset(task), 1);
    int n = 0;
    while (n < 100) {
      ++n;
      if (SystemTaskStart(task) != 0) break;
    }
    return n;
  };
  ContentSettleTask settle;
  EXPECT_EQ(steps(&settle), 4);  // no active entry, no file request: no indicator
  ContentRefreshTask quick;
  const int quickSteps = steps(&quick);
  ContentRefreshTask delayed;
  SetRefreshOptions(&delayed, 1, 0);
  EXPECT_EQ(steps(&delayed), quickSteps + 1);
  EXPECT_EQ(gIndicatorsStarted, 0);

  // The release waits for the record host's activity.
  gScanHostState = kRecordHostBusy;
  ContentReleaseTask release;
  SystemTaskReset(&release);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SystemTaskStart(&release), 0);
  EXPECT_EQ(release.state, ContentReleaseTask::kAwaitRecordHost);
  gScanHostState = kRecordHostDone;
  int more = 0;
  while (more < 100 && SystemTaskStart(&release) == 0) ++more;
  EXPECT_EQ(release.done, 1);

  // The scan's refused enumeration: done on its second step with code 2.
  xa::InjectError("XamContentCreateEnumerator", ERROR_FUNCTION_FAILED);
  ContentScanTask scan;
  EXPECT_EQ(steps(&scan), 2);
  EXPECT_EQ(scan.status, kScanEnumerationRefused);
}

// The indicator holds the settle task while entries are active, then goes.
TEST_F(ContentScanTest, SettleShowsTheIndicatorWhileEntriesAreActive) {
  WritePackage("PKG_A", 2, 2);
  ASSERT_EQ(HubBeginScan(hub_, 0), 1u);
  RunHub();
  ASSERT_EQ(HubAnyEntryActive(hub_), 1u);
  gIndicatorReady = 0;
  gIndicatorsStarted = 0;
  gSlotRebuilds = 0;
  ContentSettleTask settle;
  SystemTaskReset(&settle);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(SystemTaskStart(&settle), 0);
  EXPECT_EQ(gIndicatorsStarted, 1);
  EXPECT_NE(settle.indicator, nullptr);
  gIndicatorReady = 1;
  int more = 0;
  while (more < 100 && SystemTaskStart(&settle) == 0) ++more;
  EXPECT_EQ(settle.indicator, nullptr);
  EXPECT_EQ(gSlotRebuilds, 1);
  // A task that goes while its indicator is up frees it without a rebuild.
  gIndicatorReady = 0;
  {
    ContentSettleTask gone;
    SystemTaskReset(&gone);
    for (int i = 0; i < 3; ++i) SystemTaskStart(&gone);
    EXPECT_NE(gone.indicator, nullptr);
  }
  EXPECT_EQ(gSlotRebuilds, 1);
}

// A rescan's release child closes exactly the items entries hold.
TEST_F(ContentScanTest, TheReleaseClosesTheEntriesItemsInOrder) {
  WritePackage("PKG_A", 1, 1);
  WriteBarePackage("PKG_B");
  WritePackage("PKG_C", 2, 1);
  ASSERT_EQ(HubBeginScan(hub_, 0), 1u);
  RunHub();
  ASSERT_EQ(TableKeys(), (std::vector<int32_t>{1, 2}));
  std::vector<int32_t> held;
  for (int32_t i = 0; i < 3; ++i)
    if (HubHasEntryWithId(hub_, i) != 0) held.push_back(i);
  manager_->closed.clear();
  ASSERT_EQ(HubEndScan(hub_), 1u);
  RunHub();
  EXPECT_EQ(manager_->closed, held);
}

// Snapshots: ids from 100 always, those below only with their flag byte.
TEST_F(ContentScanTest, SnapshotsSaveAndRestoreTheQualifyingIds) {
  ScratchBlockPair pair;
  SaveRecordSnapshot(&pair);  // no block: nothing
  CreateSpareSnapshotBlock(&pair);
  ASSERT_NE(pair.spare, nullptr);
  EXPECT_EQ(pair.spare->valid, 0u);
  RestoreSpareSnapshot(&pair);  // never saved: nothing restored
  uint8_t* high = GetRecordById(150);
  ASSERT_NE(high, nullptr);
  high[10] = 7;
  SaveSpareSnapshot(&pair);
  EXPECT_EQ(pair.spare->valid, 1u);
  high[10] = 9;
  RestoreSpareSnapshot(&pair);
  EXPECT_EQ(GetRecordById(150)[10], 7);
  // An id below 100 without its flag byte is left as it is.
  uint8_t* low = GetRecordById(50);
  if (low != nullptr && IdRecordIndex(50) < uint32_t(kSnapshotSlots) && TestIdRecordByteA(50) == 0) {
    low[20] = 1;
    SaveSpareSnapshot(&pair);
    low[20] = 2;
    RestoreSpareSnapshot(&pair);
    EXPECT_EQ(low[20], 2);
  }
  FreeSnapshotBlocks(&pair);
  EXPECT_EQ(pair.spare, nullptr);
}

// The stamp: updated only for a strict superset; record blocks checked for
// missing keys and a higher level.
TEST_F(ContentScanTest, KeyStampUpdatesAndChecks) {
  WritePackage("PKG_A", 0 + 3, 2);
  WritePackage("PKG_B", 1, 1);
  uint8_t* words = GetRecordStoreStatics() + RecordStaticsLayout::kServiceWords;
  ASSERT_EQ(HubBeginScan(hub_, 0), 1u);
  RunHub();
  ASSERT_EQ(HubEntryKeyMask(hub_), (1u << 1) | (1u << 3));
  StoreBE32(words, 1u << 1);
  StoreBE32(words + 4, 1);
  UpdateEntryKeyStamp();
  EXPECT_EQ(KeyStampMask(), (1u << 1) | (1u << 3));
  EXPECT_EQ(KeyStampLevel(), 2u);
  StoreBE32(words + 4, 9);
  UpdateEntryKeyStamp();  // equal masks: nothing written
  EXPECT_EQ(KeyStampLevel(), 9u);
  const struct {
    uint32_t mask;
    uint32_t level;
    uint32_t ok;
  } blocks[] = {{1u << 1, 1, 1}, {(1u << 1) | (1u << 3), 2, 1}, {1u << 5, 1, 0}, {1u << 1, 3, 0}};
  for (const auto& b : blocks) {
    const uint32_t stamp[2] = {b.mask, b.level};
    EXPECT_EQ(CheckRecordBlockKeys(0, stamp), b.ok) << b.mask << " " << b.level;
  }
}

}  // namespace

namespace {

// The hub's system operation: one task of the set, refused while any task
// runs, its result written when the hub steps it to its end.
TEST_F(ContentScanTest, TheSystemOperationRunsAsATaskOfTheHub) {
  gSystemTaskScript = SystemTaskScript{};
  WritePackage("PKG_A", 2, 1);
  int subject = 0;
  int32_t result = -1;
  ASSERT_EQ(HubBeginScan(hub_, 0), 1u);
  EXPECT_EQ(StartSystemTask(hub_, &subject, &result, 0, 0), 0u);  // the scan runs
  RunHub();
  ASSERT_EQ(StartSystemTask(hub_, &subject, &result, 0, 0), 1u);
  EXPECT_EQ(RunningSystemTaskSubject(), &subject);
  EXPECT_EQ(HubBeginScan(hub_, 0), 0u);  // and now the operation runs
  EXPECT_EQ(StartSystemTask(hub_, &subject, &result, 0, 0), 0u);
  EXPECT_EQ(CallSystemTaskManager(hub_), 0u);
  hub_->Run();  // its next step: done, result 0
  EXPECT_EQ(result, 0);
  EXPECT_EQ(CallSystemTaskManager(hub_), 1u);
  EXPECT_EQ(GetWordAFlag(hub_), 0u);
  EXPECT_EQ(hub_->scanState, SystemServiceHub::kScanReady);  // the operation leaves the scan state alone

  // A failing operation, scripted to stay pending for two steps.
  gSystemTaskScript = SystemTaskScript{2, 5, 1};
  result = -1;
  ASSERT_EQ(StartSystemTask(hub_, &subject, &result, 0, 0), 1u);
  hub_->Run();
  hub_->Run();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(CallSystemTaskManager(hub_), 0u);
  hub_->Run();
  EXPECT_EQ(result, 5);
  EXPECT_EQ(GetWordAFlag(hub_), 1u);

  // The owner goes away mid-operation: its word is not written.
  gSystemTaskScript = SystemTaskScript{1, 3, 0};
  result = -1;
  ASSERT_EQ(StartSystemTask(hub_, &subject, &result, 0, 0), 1u);
  ReleaseSystemTaskResult(&result);
  RunHub();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(RunningSystemTaskSubject(), nullptr);
  gSystemTaskScript = SystemTaskScript{};
}

}  // namespace

namespace {

fixtures::CatalogItemSpec GrantItem(uint16_t contentId, uint32_t recordSubId, uint32_t recordId) {
  fixtures::CatalogItemSpec item;
  item.secondId = 3;
  item.contentId = contentId;
  item.recordId = recordId;
  item.recordSubId = recordSubId;
  return item;
}

// The factory's grants through the hub's check: a listed, selectable item
// of a grant class adds its (group, number) pair once.
TEST_F(ContentScanTest, TheCheckGrantsTheCatalogsItemPairsOnce) {
  fixtures::CatalogItemSpec unselectable = GrantItem(2, 1513, 1010007);
  unselectable.flags = kCatalogItemUnselectableFlag;
  WritePackage("PKG_A", 2, 1, 1,
               {GrantItem(2, 1512, 1010005), GrantItem(2, 1510, 1010006), GrantItem(2, 1521, 1010008),
                GrantItem(9, 1512, 1010009), unselectable});
  EXPECT_EQ(HubCheckEntries(hub_), 0u);  // nothing attached yet
  ASSERT_EQ(HubBeginScan(hub_, 0), 1u);
  RunHub();
  const uint8_t* registry = GetObtainedItemRegistry();
  EXPECT_EQ(HubCheckEntries(hub_), 1u);
  EXPECT_EQ(HasIdPair(registry, 1, 5), 1);
  for (uint16_t number : {6, 7, 8, 9}) EXPECT_EQ(HasIdPair(registry, 1, number), 0) << number;
  EXPECT_EQ(HubCheckEntries(hub_), 0u);  // already there
  HubReleaseEntries(hub_);
  EXPECT_EQ(HubCheckEntries(hub_), 0u);  // released: no factory call
}

// Grants stop when the store's pairs, with one more, reach the limit.
TEST_F(ContentScanTest, GrantsStopAtTheStoresPairLimit) {
  WritePackage("PKG_A", 2, 1, 1, {GrantItem(2, 1512, 1010005), GrantItem(2, 1512, 1010006)});
  ASSERT_EQ(HubBeginScan(hub_, 0), 1u);
  RunHub();
  uint8_t* base = GetRecordStoreBase();
  while (CountFilledEntryPairs(base) < kGrantPairLimit - 2) AddIdEntry(base, 50, 1, 0, 0);
  EXPECT_EQ(HubCheckEntries(hub_), 1u);  // 998 filled: one more pair fits
  const uint8_t* registry = GetObtainedItemRegistry();
  EXPECT_EQ(HasIdPair(registry, 1, 5), 1);
  EXPECT_EQ(HasIdPair(registry, 1, 6), 0);  // 999 filled: none
}

}  // namespace
