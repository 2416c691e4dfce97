/*
 * Loads content packs from mounted packages and checks that their segments become files readable
 * through the file service under catalog names. MountedEntry carries the set-up: it writes a
 * catalog and up to two pack files, enumerates and opens the package, then has the factory make
 * the entry. LoadContentPack fills the entry's descriptor with a buffer and a range of file ids,
 * and ReleaseContentPack empties it again. The count of memory files is shared state, which the
 * teardown expects back at 0 after each test.
 */
#include "screens/services/tasks/content_pack.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/files/file_service_port.h"
#include "engine/files/file_system.h"
#include "engine/files/memory_files.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xoverlapped.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/service_data.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/content_entry.h"
#include "screens/services/tasks/entry_factory.h"
#include "screens/services/tasks/hub_content.h"
#include "screens/services/tests/content_host.h"
#include "tools/fixtures/system_service_writer.h"

namespace fs = std::filesystem;
namespace xa = zorn::xapi;

namespace {

// The field between first word and units keeps its default, which the tests below write out as 0
// when they compare bytes.
fixtures::PackRecordSpec PackRecord(uint32_t first, std::vector<uint32_t> units) {
  fixtures::PackRecordSpec r;
  r.firstWord = first;
  r.units = std::move(units);
  return r;
}

// What the file service gives for `path`: the bytes, or nothing when it cannot open it.
std::vector<uint8_t> ReadThroughFileService(const std::string& path) {
  FileServicePort* port = GetFileServicePort();
  void* file = port->Open(path.c_str(), kCatalogOpenMode, kCatalogOpenShare);
  if (file == nullptr) return {};
  // One sector more than the size, so that the division below, which rounds down, still covers a
  // last partial sector.
  std::vector<uint8_t> bytes(size_t(port->Size(file)) + kContentPackSectorBytes);
  uint32_t read = 0;
  port->ReadSectors(file, bytes.data(), uint32_t(bytes.size() / kContentPackSectorBytes), &read);
  port->Close(file);
  // The read is asked for in sectors but reports bytes, so this cuts off the unused end of the
  // buffer.
  bytes.resize(read);
  return bytes;
}

class ContentPackTest : public ::testing::Test {
 protected:
  ContentPackTest() : heaps_(16u << 20, 1, 2048) {}
  void SetUp() override {
    dir_ = services_test::UseFreshHostRoots("content_pack");
    xa::ResetPendingOperations();
    services_test::CreateProfileManagerWith(&profile_);
    CreateSystemTaskManager();
    ASSERT_NE(gSystemTaskManager, nullptr);
    factory_ = CreateEntryFactory();
  }
  // Entries go first, while the factory, the manager and the mounted packages still exist; items
  // are closed before their manager is destroyed, and the folders are removed after that.
  void TearDown() override {
    for (ContentEntry* e : entries_) {
      // Some tests have already released the pack themselves, so this must also work on an entry
      // whose descriptor is empty.
      ReleaseEntryContent(e);
      ContentEntryReleaseData(e);
      DestroyContentEntry(e);
    }
    // A test may call TearDown itself before the framework does; a list left filled would then
    // destroy the same entries twice.
    entries_.clear();
    DeleteEntryFactory(factory_, 1);
    factory_ = nullptr;
    services_test::CloseEveryContent(gSystemTaskManager);
    DestroySystemTaskManager();
    services_test::DestroyProfileManagerOfTest();
    xa::ResetStorageDevices();
    fs::remove_all(dir_);
    EXPECT_EQ(MemoryFileCount(), 0u);
  }
  // One package with a level-2 catalog naming segments (key 0 and key 1 texts) and its pack files.
  ContentEntry* MountedEntry(const std::vector<fixtures::CatalogTextSpec>& texts,
                             const std::vector<uint8_t>& pack1, const std::vector<uint8_t>& pack2) {
    fixtures::CatalogSpec plan;
    plan.orderKey = 3;
    // PrepareEntryContent loads a pack only above level 1, so this is the lowest level that has
    // one loaded.
    plan.level = 2;
    plan.texts = texts;
    std::vector<fixtures::PackageFile> files{{kContentCatalogFileName, fixtures::WriteContentCatalog(plan)}};
    // An empty vector leaves the file out of the package altogether, which is how a test gets a
    // missing pack.
    if (!pack1.empty()) files.push_back({kFirstContentPackFileName, pack1});
    if (!pack2.empty()) files.push_back({kSecondContentPackFileName, pack2});
    fixtures::WritePackageFolder(xa::StorageDeviceFolder(xa::kDefaultStorageDeviceId), kContentTypePackage,
                                 "PKG_A", files);
    // The order matters: the enumeration fills the list, the open mounts item 0, and only then can
    // the factory read the catalog of that item.
    services_test::EnumerateContent(gSystemTaskManager);
    services_test::OpenContent(gSystemTaskManager, 0);
    ContentEntry* entry = factory_->CreateContentEntry(0);
    if (entry != nullptr) entries_.push_back(entry);
    return entry;
  }
  std::string PathOf(const ContentEntry* entry, const char* name) {
    char path[kContentPathBytes];
    EXPECT_EQ(BuildEntryFilePath(entry, path, sizeof(path), name), 1u);
    return path;
  }

  engine_test::ArenaHeaps heaps_;
  fs::path dir_;
  services_test::SignedInProfile profile_;
  ContentEntryFactory* factory_ = nullptr;
  std::vector<ContentEntry*> entries_;
};

TEST_F(ContentPackTest, SegmentsAreReadableByTheirCatalogNames) {
  // A segment may hold several records; its file is their bytes back to back, as the expected
  // bytes below are joined.
  const fixtures::PackSegmentSpec first{PackRecord(1, {7, 8}), PackRecord(2, {})};
  const fixtures::PackSegmentSpec second{PackRecord(0xFF123456, {9})};  // first record: not tested
  const std::vector<uint8_t> pack = fixtures::WriteContentPack({first, second});
  ContentEntry* entry = MountedEntry({{0, 0, "data\\first.bin"}, {1, 0, "data\\second.bin"}}, {}, pack);
  ASSERT_NE(entry, nullptr);
  // The load is judged by the increase over this count, one file for each segment.
  const uint32_t before = MemoryFileCount();
  EXPECT_EQ(LoadContentPack(&entry->descriptor, entry, 0), 1u);
  EXPECT_EQ(MemoryFileCount(), before + 2);
  EXPECT_NE(entry->descriptor.buffer, nullptr);
  EXPECT_NE(entry->descriptor.firstId, 0u);
  // Ids are consecutive and lastId is inclusive: two segments give firstId and firstId + 1.
  EXPECT_EQ(entry->descriptor.lastId, entry->descriptor.firstId + 1);

  std::vector<uint8_t> firstBytes = fixtures::WritePackRecord(first[0]);
  const std::vector<uint8_t> tail = fixtures::WritePackRecord(first[1]);
  firstBytes.insert(firstBytes.end(), tail.begin(), tail.end());
  EXPECT_EQ(ReadThroughFileService(PathOf(entry, "data\\first.bin")), firstBytes);
  // The catalog spells this name with a backslash; the path builder turns the slash round, so both
  // spellings reach the same file.
  EXPECT_EQ(ReadThroughFileService(PathOf(entry, "data/second.bin")), fixtures::WritePackRecord(second[0]));
  EXPECT_NE(LookupFileByName(PathOf(entry, "data\\first.bin").c_str(), nullptr), 0);

  ReleaseContentPack(&entry->descriptor);
  EXPECT_EQ(entry->descriptor.buffer, nullptr);
  EXPECT_EQ(entry->descriptor.firstId, 0u);
  EXPECT_EQ(entry->descriptor.lastId, 0u);
  EXPECT_TRUE(ReadThroughFileService(PathOf(entry, "data\\first.bin")).empty());
}

TEST_F(ContentPackTest, TheSelectorChoosesThePackFileAndItsNames) {
  const std::vector<uint8_t> pack1 = fixtures::WriteContentPack({{PackRecord(5, {1})}});
  const std::vector<uint8_t> pack2 = fixtures::WriteContentPack({{PackRecord(6, {2, 3})}});
  // Both packs have a single segment, number 0. The first text matches it by key 0 and the second
  // by key 1, with 9 as the key that must not match. Selector 1 takes the first pack file and key
  // 1, selector 2 the second pack file and key 0.
  ContentEntry* entry = MountedEntry({{0, 9, "by_key0.bin"}, {9, 0, "by_key1.bin"}}, pack1, pack2);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(LoadContentPack(&entry->descriptor, entry, 1), 1u);
  EXPECT_EQ(ReadThroughFileService(PathOf(entry, "by_key1.bin")), fixtures::WritePackRecord({5, 0, {1}}));
  // The same descriptor is used for both loads, so the first pack has to be released before the
  // second is loaded.
  ReleaseContentPack(&entry->descriptor);
  EXPECT_EQ(LoadContentPack(&entry->descriptor, entry, 2), 1u);
  EXPECT_EQ(ReadThroughFileService(PathOf(entry, "by_key0.bin")), fixtures::WritePackRecord({6, 0, {2, 3}}));
  ReleaseContentPack(&entry->descriptor);
}

TEST_F(ContentPackTest, AnImageOfOnlyTheEndMarkerRegistersNothing) {
  ContentEntry* entry = MountedEntry({}, {}, fixtures::WriteContentPack({}));
  ASSERT_NE(entry, nullptr);
  // A pack without segments counts as loaded: the buffer is held and needs a release, but both ids
  // stay 0 because no file was registered.
  EXPECT_EQ(LoadContentPack(&entry->descriptor, entry, 0), 1u);
  EXPECT_NE(entry->descriptor.buffer, nullptr);
  EXPECT_EQ(entry->descriptor.firstId, 0u);
  EXPECT_EQ(entry->descriptor.lastId, 0u);
  ReleaseContentPack(&entry->descriptor);
  EXPECT_EQ(entry->descriptor.buffer, nullptr);
}

// Loads that answer 0: afterwards nothing is registered and the descriptor is empty.
TEST_F(ContentPackTest, FailedLoadsLeaveNothingBehind) {
  // Two segments, while the case below names only number 0. The file count of 0 then also covers a
  // first segment registered before the second one fails.
  std::vector<uint8_t> named2 = fixtures::WriteContentPack({{PackRecord(1, {})}, {PackRecord(2, {})}});
  std::vector<uint8_t> overrun = fixtures::WriteContentPack({{PackRecord(1, {4, 4})}});
  overrun.resize(overrun.size() - 8);  // the end marker and a unit are missing
  // Written as a bare record, not as a pack, so no end marker follows it.
  std::vector<uint8_t> claims = fixtures::WritePackRecord({1, 0, {}});
  claims[4] = 0xFF;  // 4,080 units claimed, none there
  // The case uses this cut to 250 characters; the six of "dlc0:\" and the terminator come on top,
  // which takes the path beyond its buffer.
  const std::string longName(kContentPathBytes, 'n');
  struct Case {
    const char* what;
    std::vector<fixtures::CatalogTextSpec> texts;
    std::vector<uint8_t> pack;
  };
  const std::vector<Case> cases{
      {"no pack file", {}, {}},
      {"second segment unnamed", {{0, 0, "a.bin"}}, named2},
      {"a name too long for the path",
       {{0, 0, longName.substr(0, 250)}},
       fixtures::WriteContentPack({{PackRecord(1, {})}})},
      {"records run past the file", {{0, 0, "a.bin"}}, overrun},
      {"a record's size runs past the file", {{0, 0, "a.bin"}}, claims},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Teardown comes before set-up because the framework has already run one SetUp and will run
    // one more TearDown after the loop, so the calls stay paired.
    TearDown();
    SetUp();
    ContentEntry* entry = MountedEntry(c.texts, {}, c.pack);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(LoadContentPack(&entry->descriptor, entry, 0), 0u);
    EXPECT_EQ(entry->descriptor.buffer, nullptr);
    EXPECT_EQ(entry->descriptor.firstId, 0u);
    EXPECT_EQ(entry->descriptor.lastId, 0u);
    EXPECT_EQ(MemoryFileCount(), 0u);
  }
}

TEST_F(ContentPackTest, PathsAreBoundedAndAlwaysTerminated) {
  ContentEntry* entry = MountedEntry({}, {}, {});
  ASSERT_NE(entry, nullptr);
  char path[8];
  std::memset(path, 'x', sizeof(path));
  EXPECT_EQ(BuildEntryFilePath(entry, path, sizeof(path), "file.bin"), 0u);
  // Eight bytes hold the six characters of the root, one of the name and the terminator. The
  // answer 0 reports the cut, yet the buffer is still a valid string.
  EXPECT_STREQ(path, "dlc0:\\f");
  char whole[kContentPathBytes];
  EXPECT_EQ(BuildEntryFilePath(entry, whole, sizeof(whole), "file.bin"), 1u);
  EXPECT_STREQ(whole, "dlc0:\\file.bin");
  EXPECT_EQ(BuildEntryFilePath(entry, whole, 0, "file.bin"), 0u);
  // A default-made entry has no task manager to form the root name with, so the builder refuses it
  // even though the buffer is large enough.
  ContentEntry noManager;
  EXPECT_EQ(BuildEntryFilePath(&noManager, whole, sizeof(whole), "file.bin"), 0u);
}

TEST_F(ContentPackTest, OnlyEntriesAboveLevelOneLoadTheirPack) {
  ContentEntry* entry =
      MountedEntry({{0, 0, "a.bin"}}, {}, fixtures::WriteContentPack({{PackRecord(1, {})}}));
  ASSERT_NE(entry, nullptr);
  // The level is changed in the catalog already read, so one package serves both halves of the
  // test.
  entry->catalog.level = 1;
  // Having no pack to load is a success, not a failure; only the null buffer tells that nothing
  // was loaded.
  EXPECT_EQ(PrepareEntryContent(entry, 0), 1u);
  EXPECT_EQ(entry->descriptor.buffer, nullptr);
  entry->catalog.level = 2;
  EXPECT_EQ(PrepareEntryContent(entry, 0), 1u);
  EXPECT_NE(entry->descriptor.buffer, nullptr);
  EXPECT_FALSE(ReadThroughFileService(PathOf(entry, "a.bin")).empty());
  ReleaseEntryContent(entry);
  EXPECT_EQ(entry->descriptor.buffer, nullptr);
}

}  // namespace
