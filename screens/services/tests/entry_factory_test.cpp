/*
 * Checks how content entries are built from the catalogs of mounted packages, which items yield no
 * entry, and how the availability of a record is decided. A test writes its package folders first,
 * then Mount enumerates and opens them, and CreateContentEntry takes the resulting item index. A
 * returned entry is the test's own until AddContentEntry puts it into list_, which TearDown
 * clears. The grant class test at the end needs none of this setup.
 */
#include "screens/services/tasks/entry_factory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xoverlapped.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/service_data.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/content_entry.h"
#include "screens/services/tests/content_host.h"
#include "tools/fixtures/system_service_writer.h"

namespace fs = std::filesystem;
namespace xa = zorn::xapi;

namespace {

// Returns the spec, not its bytes, so a test can still change a field before writing it, as
// badMagic does with magic.
fixtures::CatalogSpec Catalog(uint8_t orderKey, std::vector<fixtures::CatalogItemSpec> items = {}) {
  fixtures::CatalogSpec plan;
  plan.orderKey = orderKey;
  plan.level = 2;
  plan.items = std::move(items);
  return plan;
}

class EntryFactoryTest : public ::testing::Test {
 protected:
  // Heap 0 takes the factory's catalog block.
  EntryFactoryTest() : heaps_(8u << 20, 1, 2048) {}
  void SetUp() override {
    dir_ = services_test::UseFreshHostRoots("entry_factory");
    xa::ResetPendingOperations();
    services_test::CreateProfileManagerWith(&profile_);
    CreateSystemTaskManager();
    ASSERT_NE(gSystemTaskManager, nullptr);
    factory_ = CreateEntryFactory();
    ASSERT_NE(factory_, nullptr);
    InitEntryList(&list_);
  }
  void TearDown() override {
    // Teardown runs against the order of creation: entries hold a pointer to the task manager, so
    // they go first, and open content is closed while the manager still exists to close it.
    ClearEntryList(&list_);
    DeleteEntryFactory(factory_, 1);
    services_test::CloseEveryContent(gSystemTaskManager);
    DestroySystemTaskManager();
    services_test::DestroyProfileManagerOfTest();
    xa::ResetStorageDevices();
    fs::remove_all(dir_);
  }
  void Package(const std::string& name, const std::vector<uint8_t>& catalog) {
    std::vector<fixtures::PackageFile> files;
    // An empty vector means a package folder with no catalog file at all, not one with an empty
    // file.
    if (!catalog.empty()) files.push_back({kContentCatalogFileName, catalog});
    fixtures::WritePackageFolder(xa::StorageDeviceFolder(xa::kDefaultStorageDeviceId), kContentTypePackage,
                                 name, files);
  }
  // Enumerates and mounts every package.
  void Mount() {
    ASSERT_NO_FATAL_FAILURE(services_test::EnumerateContent(gSystemTaskManager));
    for (int32_t i = 0; i < int32_t(gSystemTaskManager->itemCount); ++i) {
      services_test::OpenContent(gSystemTaskManager, i);
      // IsContentOpen takes no index, so it is asked straight after each open, before the next one
      // begins.
      ASSERT_EQ(gSystemTaskManager->IsContentOpen(), 1u);
    }
  }

  engine_test::ArenaHeaps heaps_;
  fs::path dir_;
  services_test::SignedInProfile profile_;
  ContentEntryFactory* factory_ = nullptr;
  ContentEntryList list_;
};

TEST_F(EntryFactoryTest, EntriesAreMadeFromTheMountedPackagesCatalogs) {
  fixtures::CatalogItemSpec item;
  item.itemId = 4;
  item.name = "gear";
  Package("PKG_A", fixtures::WriteContentCatalog(Catalog(6, {item})));
  std::vector<uint8_t> big = fixtures::WriteContentCatalog(Catalog(7));
  big.resize(3000, 0);  // padding after the records: parsed as it was read
  Package("PKG_B", big);
  Mount();
  ContentEntry* a = factory_->CreateContentEntry(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->manager, gSystemTaskManager);
  EXPECT_EQ(a->id, 0);
  EXPECT_EQ(ContentEntryOrderKey(a), 6);
  ASSERT_EQ(ContentEntryRecordCount(a), 1u);
  EXPECT_STREQ(ContentEntryRecord(a, 0)->name, "gear");
  // The entry keeps the path its catalog was read from; item 0 is mounted as dlc0.
  EXPECT_STREQ(a->catalog.name, "dlc0:\\catalog.dlcc");
  ContentEntry* b = factory_->CreateContentEntry(1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ContentEntryOrderKey(b), 7);
  // The list takes both entries over, and TearDown frees them with it. Their keys, 6 and 7,
  // differ, so neither competes with the other for a place.
  EXPECT_EQ(AddContentEntry(&list_, a, gSystemTaskManager), 1u);
  EXPECT_EQ(AddContentEntry(&list_, b, gSystemTaskManager), 1u);
}

TEST_F(EntryFactoryTest, ItemsThatAreNoCatalogMakeNoEntry) {
  fixtures::CatalogSpec badMagic = Catalog(3);
  badMagic.magic = 0x12345678;
  Package("PKG_A", {});                                         // no catalog file
  Package("PKG_B", fixtures::WriteContentCatalog(Catalog(0)));  // order key 0
  Package("PKG_C", fixtures::WriteContentCatalog(badMagic));    // not a catalog
  Package("PKG_D", fixtures::WriteContentCatalog(Catalog(5)));  // fine, but not mounted below
  std::vector<uint8_t> oversized = fixtures::WriteContentCatalog(Catalog(8));
  oversized.resize(kMaxCatalogFileBytes, 0);  // fills the whole read: it may go on
  Package("PKG_E", oversized);
  Mount();
  // Item 3 is left out because its catalog is valid and it is still mounted at this point, so it
  // would make an entry.
  for (int32_t item : {0, 1, 2, 4}) EXPECT_EQ(factory_->CreateContentEntry(item), nullptr) << item;
  // Closing PKG_D leaves the missing mount as the sole thing wrong with item 3: being enumerated
  // is not enough to make an entry.
  gSystemTaskManager->BeginCloseContent(3);
  gSystemTaskManager->PollCloseContent();
  EXPECT_EQ(factory_->CreateContentEntry(3), nullptr);
  EXPECT_EQ(factory_->CreateContentEntry(-1), nullptr);
}

TEST_F(EntryFactoryTest, AvailabilityFollowsTheListedContentAndTheSelection) {
  fixtures::CatalogItemSpec needsListed;
  // 9 is the order key of this package's own catalog, so the dependency is met by the entry itself
  // once it is listed.
  needsListed.contentId = 9;
  fixtures::CatalogItemSpec unselectable = needsListed;
  unselectable.flags = 0x20;
  fixtures::CatalogItemSpec needsMissing;
  needsMissing.contentId = 44;
  Package("PKG_A", fixtures::WriteContentCatalog(Catalog(9, {needsListed, unselectable, needsMissing})));
  Mount();
  ContentEntry* entry = factory_->CreateContentEntry(0);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(AddContentEntry(&list_, entry, gSystemTaskManager), 1u);
  // The entry has to be in list_ before this call, because the dependencies are looked up there.
  // Content 9 is found, which gives availability 0; the same content with flag 0x20 gives 1, and
  // so does content 44, which no entry has.
  factory_->ApplyContentEntry(entry, &list_);
  EXPECT_EQ(ContentEntryRecord(entry, 0)->availability, 0u);
  EXPECT_EQ(ContentEntryRecord(entry, 1)->availability, 1u);
  EXPECT_EQ(ContentEntryRecord(entry, 2)->availability, 1u);
}

TEST(EntryFactoryClasses, GrantClassesAreElevenToTwenty) {
  const struct {
    int32_t value;
    uint32_t expected;
  } cases[] = {{10, 0}, {11, 1}, {12, 1}, {20, 1}, {21, 0}, {-12, 0}};
  // Both ends are tested with their outer neighbours: 10 and 21 fail, 11 and 20 pass. -12 shows
  // that the sign is not dropped.
  for (const auto& c : cases) EXPECT_EQ(IsGrantClass(c.value), c.expected) << c.value;
}

}  // namespace
