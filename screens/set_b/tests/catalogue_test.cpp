// Set B's catalogue: its run over the two tables and the entry listing,
// empty and failed listings, the orderings by categories, keys, name and
// value, the access helpers, and the host panel's ownership of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/panels/screen_set_b_host_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "tools/fixtures/item_registry_writer.h"

namespace {

namespace sbd = set_b_data;

class TestEntry final : public CatalogueEntry {
 public:
  TestEntry(uint32_t id, const char* name, int32_t category, int32_t value)
      : id(id), name(name), category(category), value(value) {}
  uint32_t Id(int32_t) override { return id; }
  const char* Name(int32_t) override { return name.c_str(); }
  int32_t QueryA(int32_t) override { return 0; }
  int32_t Category(int32_t) override { return categories.empty() ? category : Next(); }
  int32_t Value(int32_t) override { return value; }
  int32_t QueryWithArg(int32_t x) override { return mark = x; }
  int32_t QueryB(int32_t) override { return 0; }
  int32_t Next() {
    const int32_t c = categories[asked % categories.size()];
    ++asked;
    return c;
  }
  uint32_t id;
  std::string name;
  int32_t category, value, mark = 0;
  std::vector<int32_t> categories;  // answers in turn, when given
  size_t asked = 0;
};

// A listing the tests script: it adds its entries once and answers.
class ScriptedLister final : public CatalogueEntryLister {
 public:
  int32_t ListEntries(ScreenSetBCatalogue* cat) override {
    for (const auto& e : make) AddCatalogueEntry(cat, NewHeapObject<TestEntry>(e));
    make.clear();
    return answer;
  }
  std::vector<TestEntry> make;
  int32_t answer = 1;
};

class CatalogueTest : public set_b_test::SetBWorld {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    if (HasFatalFailure()) return;
    gCatalogueEntryLister = &lister_;
    ScopedThreadHeap heap{LastHeapIndex()};
    EnsureCatalogue();
    ASSERT_NE(gScreenSetBCatalogue, nullptr);
  }
  void TearDown() override {
    DeleteCatalogue();
    gCatalogueEntryLister = nullptr;
    SetBWorld::TearDown();
  }
  ScreenSetBCatalogue* Cat() { return gScreenSetBCatalogue; }
  // The run through both tables (delivered as the file layer would) and the
  // listing.
  void RunToSettled() {
    ScreenSetBCatalogue* c = Cat();
    RunCatalogueLoads(c, records_, CatalogueLoads::kSettled);
  }
  std::vector<int32_t> Order() {
    return {Cat()->displayOrder, Cat()->displayOrder + Cat()->displayOrderCount};
  }

  ScriptedLister lister_;
  std::vector<fixtures::ItemRecordSpec> records_;
};

TEST_F(CatalogueTest, ANewCatalogueWaitsUntilReset) {
  EXPECT_EQ(Cat()->runState, 0);
  CatalogueRun(Cat());
  EXPECT_EQ(Cat()->runState, 0);
  EXPECT_EQ(CatalogueSettled(Cat()), 0);
}

TEST_F(CatalogueTest, TheRunLoadsBothTablesThenListsTheEntries) {
  fixtures::ItemRecordSpec r;
  r.key = 500;
  r.values[0] = 3;
  records_ = {r};
  lister_.make = {TestEntry(500, "b", 3, 5), TestEntry(501, "a", 4, 9)};
  RunToSettled();
  EXPECT_EQ(Cat()->runState, 10);
  EXPECT_EQ(Cat()->entryCount, 2);
  EXPECT_EQ(CatalogueShowsNothing(Cat()), 0);
  EXPECT_EQ(CatalogueTableHasKey(Cat(), 500), 1);
  EXPECT_EQ(CatalogueTableValue(Cat(), 500, 0), 3);
  EXPECT_EQ(CatalogueTableValue(Cat(), 77, 0), kItemRecordNone);
  EXPECT_EQ(Cat()->pairTable->keyCount, 2);
}

TEST_F(CatalogueTest, AnEmptyOrFailedListingShowsNothing) {
  RunToSettled();  // no entries
  EXPECT_EQ(Cat()->runState, 10);
  EXPECT_EQ(CatalogueSettled(Cat()), 1);
  EXPECT_EQ(CatalogueShowsNothing(Cat()), 1);
  EXPECT_EQ(CatalogueHasCategory(Cat(), 3), 0);
  EXPECT_EQ(CatalogueEntryAt(Cat(), 0), nullptr);
  EXPECT_EQ(CatalogueEntryId(Cat(), 0), 0u);
  lister_.answer = -1;
  RunToSettled();
  EXPECT_EQ(Cat()->runState, 11);
  EXPECT_EQ(CatalogueShowsNothing(Cat()), 1);
  EXPECT_EQ(CatalogueSettled(Cat()), 1);
}

TEST_F(CatalogueTest, TablesOnlyEndsAfterTheRecordTable) {
  CatalogueReset(Cat());
  Cat()->tablesOnly = 1;
  const auto records = fixtures::WriteItemRecordPack(fixtures::WriteItemRecordFile({}));
  CatalogueRun(Cat());
  manager_test::Deliver(Cat()->table, records);
  CatalogueRun(Cat());
  EXPECT_EQ(Cat()->runState, 10);
}

TEST_F(CatalogueTest, OrderingsByCategoriesKeysNameAndValue) {
  lister_.make = {TestEntry(10, "delta", 3, 5), TestEntry(11, "Alpha", 4, 9), TestEntry(12, "charlie", 3, 5),
                  TestEntry(13, "bravo", 6, 1)};
  for (uint32_t id = 10; id <= 13; ++id) {
    fixtures::ItemRecordSpec r;
    r.key = id;
    r.values[0] = uint16_t(100 - id);  // the keys the key order follows
    records_.push_back(r);
  }
  RunToSettled();
  const int32_t none[1] = {0};
  CatalogueOrderByCategories(Cat(), none, 0);
  EXPECT_TRUE(Order().empty());
  const int32_t twice[2] = {3, 3};
  CatalogueOrderByCategories(Cat(), twice, 2);
  EXPECT_EQ(Order(), (std::vector<int32_t>{0, 0, 2, 2}));
  const int32_t all[3] = {3, 4, 6};
  CatalogueOrderByCategories(Cat(), all, 3);
  EXPECT_EQ(Order(), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(CatalogueHasCategories(Cat(), all, 3), 1);
  CatalogueSortByName(Cat());
  EXPECT_EQ(Order(), (std::vector<int32_t>{1, 3, 2, 0}));  // letters folded
  CatalogueSortByValue(Cat());
  EXPECT_EQ(Cat()->displayOrder[0], 1);  // 9 first
  // The key order: keys 88 (id 12), 90 (id 10); a key no entry has gives
  // entry 0; positions from n on keep theirs.
  CatalogueOrderByCategories(Cat(), all, 3);
  const int16_t keys[3] = {88, 90, 1234};
  CatalogueOrderByKeys(Cat(), keys, 3);
  EXPECT_EQ(Order(), (std::vector<int32_t>{2, 0, 0, 3}));
  CatalogueFormatValueText(Cat(), 1);
  EXPECT_STREQ(Cat()->valueTexts[1], (std::to_string(5) + sbd::kValueTextUnit).c_str());
}

TEST_F(CatalogueTest, KindSevenOrEightAsksTheCategoryTwice) {
  TestEntry e(1, "x", 0, 0);
  e.categories = {8, 7};
  lister_.make = {e};
  RunToSettled();
  const int32_t list[2] = {8, 7};
  auto* entry = static_cast<TestEntry*>(Cat()->entries[0]);
  entry->categories = {8, 7};
  entry->asked = 0;
  Cat()->displayOrder[0] = 0;
  Cat()->displayOrderCount = 1;
  EXPECT_EQ(CatalogueEntryIsUnmarked(Cat(), 0), 0);  // 8, then 7: no
  EXPECT_EQ(entry->asked, 2u);
  entry->categories = {7};
  EXPECT_EQ(CatalogueEntryIsUnmarked(Cat(), 0), 1);
  (void)list;
}

TEST_F(CatalogueTest, TheHostPanelDeletesTheCatalogue) {
  Build2DObjectFromResource(SetBScene(), 0, 0);
  CreateScreenSetBOverlayRoot(sbd::kSceneHeap);
  PanelDesc desc;
  PanelDescInit(&desc);
  ScreenSetBHostPanel* host = NewHeapObject<ScreenSetBHostPanel>(&desc);
  ASSERT_NE(host, nullptr);
  ASSERT_NE(gScreenSetBCatalogue, nullptr);
  DeleteHeapObject(host, 1);
  EXPECT_EQ(gScreenSetBCatalogue, nullptr);
  DeleteOverlayRoot();
}

}  // namespace
