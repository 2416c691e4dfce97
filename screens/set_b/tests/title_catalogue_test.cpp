// Set B's catalogue listed from the title's catalogue file in title
// storage: the entries the file's records name (key, category, value, the
// two flags, the name), a title without the file (an empty catalogue), a
// damaged file (the listing fails), and a listing after a reset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xstorage.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/catalogue/title_catalogue_lister.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "tools/fixtures/system_service_writer.h"

namespace {

namespace fs = std::filesystem;
namespace sbd = set_b_data;

fixtures::TitleStorageRecordFields Record(uint32_t key, uint16_t category, int16_t value, uint16_t flagA,
                                          uint16_t flagB, const std::string& name) {
  fixtures::TitleStorageRecordFields r;
  r.word = key;
  r.halfWords[0] = category;
  r.halfWords[1] = uint16_t(value);
  r.halfWords[2] = flagA;
  r.halfWords[3] = flagB;
  for (size_t c = 0; c < name.size() && c < 18; ++c)
    r.halfWords[4 + c / 2] = uint16_t(r.halfWords[4 + c / 2] | uint16_t(uint8_t(name[c])) << (8 * (c % 2)));
  return r;
}

class TitleCatalogueTest : public set_b_test::SetBWorld {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    if (HasFatalFailure()) return;
    saved_ = zorn::xapi::Roots();
    root_ = fs::temp_directory_path() / ("gorvane_title_catalogue_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "user" / "title_storage");
    zorn::HostRoots roots = saved_;
    roots.userData = root_ / "user";
    roots.gameData = root_ / "game";
    zorn::xapi::SetRoots(roots);
    lister_ = new TitleCatalogueLister();
    gCatalogueEntryLister = lister_;
    ScopedThreadHeap heap{LastHeapIndex()};
    EnsureCatalogue();
    ASSERT_NE(gScreenSetBCatalogue, nullptr);
  }
  void TearDown() override {
    DeleteCatalogue();
    gCatalogueEntryLister = nullptr;
    delete lister_;
    zorn::xapi::SetRoots(saved_);
    fs::remove_all(root_);
    SetBWorld::TearDown();
  }
  void WriteCatalogue(const std::vector<uint8_t>& bytes) {
    std::ofstream out(zorn::xapi::TitleStorageFile(sbd::kCatalogueFileName), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // The listing run until it answers (the download completes at once).
  int32_t List() {
    ScreenSetBCatalogue* c = gScreenSetBCatalogue;
    for (int32_t f = 0; f < 10; ++f)
      if (const int32_t answer = lister_->ListEntries(c); answer != 0) return answer;
    return 0;
  }

  zorn::HostRoots saved_;
  fs::path root_;
  TitleCatalogueLister* lister_ = nullptr;
};

TEST_F(TitleCatalogueTest, TheFilesRecordsAreTheEntries) {
  WriteCatalogue(fixtures::WriteTitleStorageBlock(
      0, 1, {Record(7, 21, -40, 1, 0, "First"), Record(9, 3, 250, 0, 1, "A name of seventeen chars")}));
  ASSERT_EQ(List(), 1);
  ScreenSetBCatalogue* c = gScreenSetBCatalogue;
  ASSERT_EQ(c->entryCount, 2);
  struct Expected {
    uint32_t key;
    int32_t category, value, flagA, flagB;
    const char* name;
  };
  const Expected expected[] = {{7, 21, -40, 1, 0, "First"}, {9, 3, 250, 0, 1, "A name of sevente"}};
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    CatalogueEntry* e = c->entries[i];
    EXPECT_EQ(e->Id(i), expected[i].key);
    EXPECT_EQ(e->Category(i), expected[i].category);
    EXPECT_EQ(e->Value(i), expected[i].value);
    EXPECT_EQ(e->QueryA(i), expected[i].flagA);
    EXPECT_EQ(e->QueryB(i), expected[i].flagB);
    EXPECT_STREQ(e->Name(i), expected[i].name);  // cut at 17 characters
  }
  // The registry's mark is kept by the entry.
  EXPECT_EQ(c->entries[0]->QueryWithArg(5), 5);
  EXPECT_EQ(static_cast<TitleCatalogueEntry*>(c->entries[0])->marked, 5);
  EXPECT_EQ(CatalogueHasCategory(c, 21), 1);
  EXPECT_EQ(CatalogueHasCategory(c, 13), 0);
}

TEST_F(TitleCatalogueTest, WithoutTheFileTheCatalogueIsEmptyAndADamagedFileFails) {
  EXPECT_EQ(List(), 1);
  EXPECT_EQ(gScreenSetBCatalogue->entryCount, 0);
  // A block that counts more records than it holds, or none at all.
  std::vector<uint8_t> cut = fixtures::WriteTitleStorageBlock(0, 1, {Record(1, 21, 0, 0, 0, "x")}, 5);
  for (const std::vector<uint8_t>& bytes : {cut, std::vector<uint8_t>{1, 2}}) {
    WriteCatalogue(bytes);
    EXPECT_EQ(List(), -1);
    EXPECT_EQ(gScreenSetBCatalogue->entryCount, 0);
  }
}

// A reset forgets the entries; the next listing lists the file again (the
// forgotten entries are deleted, which the leak check of the sanitizer
// build sees).
TEST_F(TitleCatalogueTest, AListingAfterAResetListsTheFileAgain) {
  WriteCatalogue(fixtures::WriteTitleStorageBlock(0, 1, {Record(4, 12, 1, 0, 0, "One")}));
  ASSERT_EQ(List(), 1);
  CatalogueReset(gScreenSetBCatalogue);
  EXPECT_EQ(gScreenSetBCatalogue->entryCount, 0);
  WriteCatalogue(
      fixtures::WriteTitleStorageBlock(0, 1, {Record(4, 12, 1, 0, 0, "One"), Record(5, 18, 2, 0, 0, "Two")}));
  ASSERT_EQ(List(), 1);
  ASSERT_EQ(gScreenSetBCatalogue->entryCount, 2);
  EXPECT_STREQ(gScreenSetBCatalogue->entries[1]->Name(1), "Two");
}

}  // namespace
