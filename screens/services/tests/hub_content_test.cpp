/*
 * Exercises the hub's content side: the entry list, the sorted table rebuilt from it, the mask and
 * level queries, the record table behind the unlock store, and the loading of packs. Entries
 * arrive in two ways: Listed parses a catalog held in memory and needs no package, while the
 * package tests write folders, open them and call HubAddEntry. HubRebuildEntryTable then fills the
 * table from candidates. HubReleaseEntries empties the table but leaves the list alone, so the
 * same entries can be rebuilt afterwards.
 */
#include "screens/services/tasks/hub_content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/files/file_system.h"
#include "engine/files/memory_files.h"
#include "engine/records/unlock_items.h"
#include "runtime/xapi/xdevice.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/system_service_hub.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/content_entry.h"
#include "screens/services/tasks/content_pack.h"
#include "screens/services/tasks/notification_poller.h"
#include "screens/services/tests/content_host.h"
#include "tools/fixtures/system_service_writer.h"

namespace fs = std::filesystem;
namespace xa = zorn::xapi;

namespace {

class HubContentTest : public ::testing::Test {
 protected:
  // The dispatcher is made in the constructor body, when heaps_ already exists, and destroyed in
  // the destructor body, before heaps_ goes. It therefore outlives the hub, which TearDown
  // removes.
  HubContentTest() : heaps_(8u << 20, 1, 2048) { engine_test::CreateBootEventDispatcher(); }
  ~HubContentTest() override { DestroyEventDispatcher(); }
  void SetUp() override {
    dir_ = services_test::UseFreshHostRoots("hub_content");
    services_test::CreateProfileManagerWith(&profile_);
    CreateSystemTaskManager();
    CreateSystemServiceHub();
    ASSERT_NE(gSystemServiceHub, nullptr);
    ASSERT_NE(gSystemServiceHub->entryFactory, nullptr);
    hub_ = gSystemServiceHub;
  }
  void TearDown() override {
    // The packs a test loaded are released as a rescan releases them, so
    // that their files are not registered into the next test.
    if (gSystemServiceHub != nullptr) HubReleaseEntries(gSystemServiceHub);
    // Some tests have already destroyed the hub themselves, so this call also has to cope with a
    // null gSystemServiceHub.
    DestroySystemServiceHubSingleton();
    // Covers just the entries the list did not take; listed ones belong to the hub, and destroying
    // them here would free them twice.
    for (ContentEntry* e : loose_) DestroyContentEntry(e);
    DestroySystemTaskManager();
    services_test::DestroyProfileManagerOfTest();
    xa::ResetStorageDevices();
    fs::remove_all(dir_);
  }
  // Results come back through pointers because the body uses ASSERT macros, which gtest allows
  // only in functions returning void.
  void RebuildTwoPackPackages(std::vector<std::string>* paths, uint32_t* before);
  void CloseTwoPackages();
  // A listed entry for item `id` with the catalog's order key, level and items.
  ContentEntry* Listed(int32_t id, uint8_t key, uint8_t level = 1,
                       std::vector<fixtures::CatalogItemSpec> items = {}) {
    fixtures::CatalogSpec plan;
    plan.orderKey = key;
    plan.level = level;
    plan.items = std::move(items);
    const std::vector<uint8_t> image = fixtures::WriteContentCatalog(plan);
    ContentEntry* e = ContentEntryInit(AllocHeapBlock(sizeof(ContentEntry), kAllocObject));
    e->id = id;
    // With key 0 nothing is parsed, so level and items never reach the entry. A test that wants
    // key 0 together with a level lists a valid key and overwrites orderKey afterwards, as
    // KeyMasksAndLevels does with 7.
    if (key == 0) {
      loose_.push_back(e);  // keys 0 do not parse as entries: kept outside the list
      e->catalog.orderKey = 0;
      return e;
    }
    EXPECT_EQ(ContentEntryParse(e, image.data(), static_cast<int32_t>(image.size()), "pack"), 1u);
    // A refused entry has no owner, so loose_ takes it and TearDown destroys it.
    if (AddContentEntry(&hub_->entryList, e, gSystemTaskManager) == 0) loose_.push_back(e);
    return e;
  }
  uint32_t Rebuild(const std::vector<ContentEntry*>& candidates) {
    // Slots after the last candidate stay null. The caller must pass no more than
    // kMaxContentEntries candidates, the size of this array.
    ContentEntry* array[kMaxContentEntries] = {};
    for (size_t i = 0; i < candidates.size(); ++i) array[i] = candidates[i];
    return HubRebuildEntryTable(hub_, array);
  }

  engine_test::ArenaHeaps heaps_;
  fs::path dir_;
  services_test::SignedInProfile profile_;
  // A copy of gSystemServiceHub that is not reset with it: once a test has destroyed the hub, only
  // the global may be consulted.
  SystemServiceHub* hub_ = nullptr;
  std::vector<ContentEntry*> loose_;
};

TEST_F(HubContentTest, TheTableIsSortedByOrderKeyInArrivalOrder) {
  ContentEntry* a = Listed(0, 5);
  ContentEntry* b = Listed(1, 2);
  ContentEntry* c = Listed(2, 6);
  ContentEntry* d = Listed(3, 1);
  // Changed only after listing, because two catalogs with one key would compete for a single place
  // in the list. The keys 5, 2, 5, 1 then sort to 1, 2, 5, 5, which is d, b, a, c.
  c->catalog.orderKey = 5;  // equal to a's, after it in arrival order
  EXPECT_EQ(Rebuild({a, b, c, d}), 1u);
  EXPECT_EQ(hub_->entryTable[0], d);
  EXPECT_EQ(hub_->entryTable[1], b);
  EXPECT_EQ(hub_->entryTable[2], a);
  EXPECT_EQ(hub_->entryTable[3], c);
  EXPECT_EQ(hub_->entryTable[4], nullptr);
  EXPECT_EQ(hub_->processedEntryCount, 4);
  EXPECT_EQ(HubHasEntries(hub_), 1u);
  EXPECT_EQ(HubHasEntryWithId(hub_, 2), 1u);
  EXPECT_EQ(HubHasEntryWithId(hub_, 9), 0u);
  // Four entries are in the table, but at level 1 they load no pack, so none is active.
  EXPECT_EQ(HubAnyEntryActive(hub_), 0u);
  // The poller watches the table's items in slot order.
  ASSERT_NE(hub_->pollerState, nullptr);
  EXPECT_EQ(hub_->pollerState->watchedCount, 4);
  // The ids in slot order are 3, 1, 0, 2, so the first watched item is 3 and the last is 2.
  EXPECT_EQ(hub_->pollerState->watchedItems[0], 3);
  EXPECT_EQ(hub_->pollerState->watchedItems[3], 2);
}

TEST_F(HubContentTest, NoCandidatesAttachNothing) {
  EXPECT_EQ(Rebuild({}), 0u);
  EXPECT_EQ(HubHasEntries(hub_), 0u);
  EXPECT_EQ(hub_->processedEntryCount, 0);
  EXPECT_EQ(hub_->recordTable.records, nullptr);
  // An empty table answers level 1, not 0.
  EXPECT_EQ(HubMaxEntryLevel(hub_), 1u);
}

TEST_F(HubContentTest, KeyMasksAndLevels) {
  ContentEntry* zero = Listed(0, 7, 2);
  zero->catalog.orderKey = 0;
  ContentEntry* three = Listed(1, 3, 3);
  ContentEntry* forty = Listed(2, 40);
  ContentEntry* negative = Listed(3, 9);
  // The field is unsigned, yet the sort treats it as signed: this key lands before 0 instead of
  // after 40.
  negative->catalog.orderKey = static_cast<uint32_t>(-1);
  Rebuild({zero, three, forty, negative});
  EXPECT_EQ(hub_->entryTable[0], negative);  // -1 sorts first
  // Keys 0 and 3 set bits 0 and 3, 1 + 8 = 9. Keys -1 and 40 have no bit in the mask and add
  // nothing.
  EXPECT_EQ(HubEntryKeyMask(hub_), 9u);
  EXPECT_EQ(HubCompareKeyMask(hub_, 9), 1u);
  // Against the table's 9, an equal mask answers 1. Mask 1 lies within it but lacks bit 3, and
  // answers 3; mask 3 asks for bit 1, which no entry supplies, and answers 2.
  EXPECT_EQ(HubCompareKeyMask(hub_, 1), 3u);
  EXPECT_EQ(HubCompareKeyMask(hub_, 3), 2u);
  EXPECT_EQ(HubMaxEntryLevel(hub_), 3u);
  // The counter compares that level with the downloaded data version.
  gSystemTaskManager->dataVersion = 3;
  // The highest entry level is 3: a data version of 3 gives 0, and 4, one above it, gives 1.
  EXPECT_EQ(CompareSystemTaskCounter(), 0u);
  gSystemTaskManager->dataVersion = 4;
  EXPECT_EQ(CompareSystemTaskCounter(), 1u);
}

TEST_F(HubContentTest, TheRecordTableAnswersTheFacadeUntilTheRelease) {
  fixtures::CatalogItemSpec gear;
  gear.secondId = 3;  // kind 3
  gear.recordId = 12;
  gear.contentId = 4;  // depends on the entry itself
  fixtures::CatalogItemSpec locked = gear;
  locked.secondId = 5;
  locked.contentId = 99;  // not installed: listed only
  ContentEntry* e = Listed(0, 4, 1, {gear, locked});
  Rebuild({e});
  // Both records share id 12, and their kind picks the slot that answers. The kind 3 record
  // depends on content 4, the entry's own key, so slot A is available; the kind 5 record depends
  // on content 99, so slot B is listed without being available.
  EXPECT_EQ(HubRecordListedSlotAAvailable(hub_, 12), 1u);
  EXPECT_EQ(HubRecordListedSlotBListed(hub_, 12), 1u);
  EXPECT_EQ(HubRecordListedSlotBAvailable(hub_, 12), 0u);
  EXPECT_EQ(HubRecordReadySlotAvailable(hub_, 12), 0u);
  EXPECT_EQ(HubReleaseEntries(hub_), 1u);
  EXPECT_EQ(HubHasEntries(hub_), 0u);
  EXPECT_EQ(HubRecordListedSlotAAvailable(hub_, 12), 0u);
  EXPECT_EQ(hub_->pollerState->state, kPollerStopped);
  EXPECT_EQ(HubGetListEntry(hub_, 0), e);  // still listed
  EXPECT_EQ(HubGetListEntry(hub_, 32), nullptr);
  // The list owns e, so the pointer must not be used after this call.
  HubClearEntryList(hub_);
  EXPECT_EQ(HubGetListEntry(hub_, 0), nullptr);
}

TEST_F(HubContentTest, TheUnlockStoreAsksTheHubWhileItExists) {
  fixtures::CatalogItemSpec offered;
  offered.secondId = 13;  // kind 3
  offered.recordId = 1033;
  offered.contentId = 4;
  fixtures::CatalogItemSpec listed = offered;
  listed.secondId = 15;   // kind 5
  listed.contentId = 99;  // not installed
  fixtures::CatalogItemSpec first = offered;
  first.secondId = 11;  // kind 1
  ContentEntry* e = Listed(0, 4, 1, {offered, listed, first});
  Rebuild({e});
  // The first argument is the kind, which for second ids 13, 15 and 11 is 3, 5 and 1. Kind 3 and
  // kind 1 depend on content 4, which is present, and are offered; kind 5 depends on the absent 99
  // and is withheld; kind 4 has no record, so it is unlisted.
  EXPECT_EQ(ContentItemOfferOf(3, 1033), kContentItemOffered);
  EXPECT_EQ(ContentItemOfferOf(5, 1033), kContentItemWithheld);
  EXPECT_EQ(ContentItemOfferOf(1, 1033), kContentItemOffered);
  EXPECT_EQ(ContentItemOfferOf(4, 1033), kContentItemUnlisted);
  // Released content offers nothing; a hub gone answers nothing at all.
  HubReleaseEntries(hub_);
  EXPECT_EQ(ContentItemOfferOf(3, 1033), kContentItemUnlisted);
  // The release left e in the list, so rebuilding from the same pointer brings the offer back
  // without parsing again.
  Rebuild({e});
  EXPECT_EQ(ContentItemOfferOf(3, 1033), kContentItemOffered);
  DestroySystemServiceHubSingleton();
  EXPECT_EQ(gSystemServiceHub, nullptr);
  EXPECT_EQ(ContentItemOfferOf(3, 1033), kContentItemUnlisted);
}

TEST_F(HubContentTest, AddedEntriesComeFromTheMountedPackages) {
  const fs::path device = xa::StorageDeviceFolder(xa::kDefaultStorageDeviceId);
  fixtures::CatalogSpec a;
  a.orderKey = 2;
  a.version = 1;
  fixtures::CatalogSpec b = a;
  b.version = 2;  // the same key, newer
  fixtures::WritePackageFolder(device, kContentTypePackage, "PKG_A",
                               {{kContentCatalogFileName, fixtures::WriteContentCatalog(a)}});
  fixtures::WritePackageFolder(device, kContentTypePackage, "PKG_B",
                               {{kContentCatalogFileName, fixtures::WriteContentCatalog(b)}});
  SystemTaskManager* m = gSystemTaskManager;
  ASSERT_NO_FATAL_FAILURE(services_test::EnumerateContent(m));
  ASSERT_EQ(m->GetContentCount(), 2u);
  // Both packages are opened before any entry is added, because HubAddEntry reads the catalog from
  // the mounted package.
  for (int32_t i = 0; i < 2; ++i) {
    services_test::OpenContent(m, i);
  }
  hub_->scanParameter = 6;
  EXPECT_EQ(HubGetScanParameter(hub_), 6);
  EXPECT_EQ(HubAddEntry(hub_, 0), 1u);
  EXPECT_EQ(HubAddEntry(hub_, 1), 1u);  // replaces the older version
  EXPECT_EQ(HubAddEntry(hub_, 1), 0u);  // the same version again: refused and freed
  EXPECT_EQ(HubAddEntry(hub_, 5), 0u);  // no such item
  EXPECT_EQ(hub_->entryList.count, 1u);
  // The entry of item 0 gave way to that of item 1, so the count stays 1 and slot 0 now holds id
  // 1.
  EXPECT_EQ(HubGetListEntry(hub_, 0)->id, 1);
  // This fixture's TearDown makes no call to close content, so a test that opened packages closes
  // them itself.
  for (int32_t i = 0; i < 2; ++i) {
    m->BeginCloseContent(i);
    m->PollCloseContent();
  }
}

// Two level-2 packages written, opened, added and rebuilt into the table:
// their packs are loaded and each segment is readable by path.
void HubContentTest::RebuildTwoPackPackages(std::vector<std::string>* paths, uint32_t* before) {
  const fs::path device = xa::StorageDeviceFolder(xa::kDefaultStorageDeviceId);
  fixtures::PackRecordSpec record;
  record.units = {1, 2};
  for (const char* name : {"PKG_A", "PKG_B"}) {
    fixtures::CatalogSpec plan;
    // name[4] is the letter after "PKG_": A gets key 4 and B key 3, so the table order is the
    // reverse of the item order.
    plan.orderKey = name[4] == 'A' ? 4 : 3;
    plan.level = 2;
    // Text 0 names the pack's segment file. Putting the package name into it gives each pack a
    // path of its own to look up.
    plan.texts = {{0, 0, std::string("seg_") + name + ".bin"}};
    fixtures::WritePackageFolder(device, kContentTypePackage, name,
                                 {{kContentCatalogFileName, fixtures::WriteContentCatalog(plan)},
                                  {kSecondContentPackFileName, fixtures::WriteContentPack({{record}})}});
  }
  SystemTaskManager* m = gSystemTaskManager;
  ASSERT_NO_FATAL_FAILURE(services_test::EnumerateContent(m));
  ASSERT_EQ(m->GetContentCount(), 2u);
  for (int32_t i = 0; i < 2; ++i) {
    services_test::OpenContent(m, i);
    ASSERT_EQ(HubAddEntry(hub_, i), 1u);
  }
  *before = MemoryFileCount();
  EXPECT_EQ(Rebuild({HubGetListEntry(hub_, 0), HubGetListEntry(hub_, 1)}), 1u);
  // The count was taken after the entries were added and before the rebuild, so the two extra
  // files are one segment from each pack.
  EXPECT_EQ(MemoryFileCount(), *before + 2);
  EXPECT_EQ(HubAnyEntryActive(hub_), 1u);
  for (int32_t i = 0; i < 2; ++i) {
    const ContentEntry* entry = HubGetListEntry(hub_, i);
    char path[kContentPathBytes];
    ASSERT_EQ(BuildEntryFilePath(entry, path, sizeof(path), entry->catalog.texts[0].text), 1u);
    EXPECT_NE(LookupFileByName(path, nullptr), 0) << path;
    // Kept for the caller, which looks the same paths up again once the packs are gone and expects
    // 0, the answer for a name that is not registered.
    paths->push_back(path);
  }
}

void HubContentTest::CloseTwoPackages() {
  for (int32_t i = 0; i < 2; ++i) {
    gSystemTaskManager->BeginCloseContent(i);
    gSystemTaskManager->PollCloseContent();
  }
}

// The table rebuild loads the packs of entries above level 1 and the
// release unregisters them: the segments are readable by path only between.
TEST_F(HubContentTest, TheRebuildLoadsThePackagesPacksAndTheReleaseDropsThem) {
  std::vector<std::string> paths;
  uint32_t before = 0;
  RebuildTwoPackPackages(&paths, &before);
  EXPECT_EQ(HubReleaseEntries(hub_), 1u);
  // The count must return to exactly the value from before the rebuild; a higher one would mean a
  // segment is still registered.
  EXPECT_EQ(MemoryFileCount(), before);
  EXPECT_EQ(HubAnyEntryActive(hub_), 0u);
  for (const std::string& path : paths) EXPECT_EQ(LookupFileByName(path.c_str(), nullptr), 0) << path;
  CloseTwoPackages();
}

// A hub destroyed with its packs still loaded gives them back: no segment
// stays registered after it.
TEST_F(HubContentTest, AHubDestroyedWithLoadedPacksReleasesThem) {
  std::vector<std::string> paths;
  uint32_t before = 0;
  RebuildTwoPackPackages(&paths, &before);
  // No release comes first, so destroying the hub has to unregister the segments by itself.
  // TearDown then finds the global null and skips its own release.
  DestroySystemServiceHubSingleton();
  EXPECT_EQ(MemoryFileCount(), before);
  for (const std::string& path : paths) EXPECT_EQ(LookupFileByName(path.c_str(), nullptr), 0) << path;
  CloseTwoPackages();
}

}  // namespace
