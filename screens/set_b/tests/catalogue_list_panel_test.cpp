// The catalogue list panels (kinds 29..38): the category each kind lists,
// the rows and counters, the sort modes and their captions (and the modes
// a panel without system tasks skips), and where the cursor stands when a
// kind-30 panel is built again: first visit, same entry, moved by another
// order, count changed.
#include "screens/set_b/panels/catalogue_list_panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/set_b/catalogue/item_resources.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/panels/list_navigation.h"
#include "screens/set_b/panels/screen_set_b_host_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "screens/set_common/panel_elements.h"
#include "tools/fixtures/item_registry_writer.h"
#include "ui/draw2d/scene2d_records.h"

namespace {

namespace sbd = set_b_data;

constexpr int32_t kKind = 30;  // lists category 11

class ListEntry final : public CatalogueEntry {
 public:
  ListEntry(uint32_t id, int32_t category, int32_t value) : id(id), category(category), value(value) {}
  uint32_t Id(int32_t) override { return id; }
  const char* Name(int32_t) override { return name.c_str(); }
  int32_t QueryA(int32_t) override { return 0; }
  int32_t Category(int32_t) override { return category; }
  int32_t Value(int32_t) override { return value; }
  int32_t QueryWithArg(int32_t x) override { return x; }
  int32_t QueryB(int32_t) override { return 0; }
  uint32_t id;
  int32_t category, value;
  std::string name = "entry " + std::to_string(id);
};

class ListLister final : public CatalogueEntryLister {
 public:
  int32_t ListEntries(ScreenSetBCatalogue* cat) override {
    for (const ListEntry& e : make) AddCatalogueEntry(cat, NewHeapObject<ListEntry>(e));
    make.clear();
    return 1;
  }
  std::vector<ListEntry> make;
};

class CatalogueListPanelTest : public set_b_test::CataloguePanelSuite<CatalogueListPanel, kKind> {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    if (HasFatalFailure()) return;
    MakePanelWorld();
    gCatalogueEntryLister = &lister_;
    ScopedThreadHeap heap{LastHeapIndex()};
    EnsureCatalogue();
  }
  void TearDown() override {
    Close();
    DeleteCatalogue();
    gCatalogueEntryLister = nullptr;
    TakeDownPanelWorld();
    SetBWorld::TearDown();
  }
  // n entries of category 11 (ids 700 + k, values falling, names rising)
  // and one of another category; each id has a table row with key 40 + k.
  void Fill(int32_t n) {
    std::vector<fixtures::ItemRecordSpec> records;
    for (int32_t k = 0; k < n; ++k) {
      lister_.make.push_back(ListEntry{uint32_t(700 + k), 11, 100 - k});
      fixtures::ItemRecordSpec r;
      r.key = uint32_t(700 + k);
      r.head = uint16_t(40 + k);
      r.values.fill(uint16_t(40 + k));
      records.push_back(r);
    }
    lister_.make.push_back(ListEntry{699, 12, 5});
    ScreenSetBCatalogue* c = gScreenSetBCatalogue;
    ScopedThreadHeap heap{LastHeapIndex()};
    RunCatalogueLoads(c, records, CatalogueLoads::kSettled);
    ASSERT_EQ(CatalogueSettled(c), 1);
  }
  static std::string TextOf(int32_t n) { return Rec(n).content != nullptr ? Rec(n).content : ""; }

  ListLister lister_;
};

TEST_F(CatalogueListPanelTest, EachKindBuildsItsClassOnItsCategory) {
  Fill(2);
  struct Case {
    int32_t kind, category, elementIndex;
  };
  const Case cases[] = {{29, 13, 131}, {30, 11, 131}, {35, 17, 131}, {36, 18, 133}, {38, 20, 133}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_NE(gSetBPanelMakers[c.kind], nullptr);
    CatalogueListPanel* p = Open(c.kind);
    EXPECT_EQ(typeid(*p), typeid(CatalogueListPanel));
    EXPECT_EQ(p->CategoryOfKind(c.kind), c.category);
    EXPECT_EQ(p->ownDesc.panelId, c.elementIndex);
  }
  EXPECT_EQ(Open(kKind)->entryCount, 2);  // the other category's entry is not listed
}

TEST_F(CatalogueListPanelTest, RowsAndCountersShowTheListedEntries) {
  Fill(3);
  CatalogueListPanel* p = Open();
  MoveListCursor(p, 0, 1, 0, 0, 0);
  p->UpdateCatalogueList();
  EXPECT_EQ(Rec(sbd::kCatalogueListLow.totalRecord).numberValue, 3);
  EXPECT_EQ(Rec(sbd::kCatalogueListLow.positionRecord).numberValue, 2);
  for (int32_t k = 0; k < sbd::kListRows; ++k) {
    SCOPED_TRACE(k);
    const sbd::CatalogueListRowRecords r =
        sbd::CatalogueListRowRecordsOf(sbd::kCatalogueListLow.firstRowRecord, k);
    if (!ExpectRowOfThreeCursorOnSecond(k, r)) continue;
    EXPECT_EQ(Rec(r.value).hidden, 0u);
    // The value in words (values fall from 100 as the ids rise from 700).
    const int32_t value = 100 - int32_t(CatalogueEntryId(gScreenSetBCatalogue, k) - 700);
    EXPECT_EQ(TextOf(r.value), std::to_string(value) + sbd::kValueTextUnit);
    EXPECT_EQ(Rec(r.marker).hidden, 1u);
  }
  EXPECT_EQ(Rec(sbd::kCatalogueListLow.captionRecord).contentId, sbd::kCatalogueListCaptions[p->sortMode]);
}

// The lists' rows stand on the shops' rows of the same display object: the
// Low list's on the paired shop's, the High list's on the item shop's.
TEST_F(CatalogueListPanelTest, RowsStandOnTheShopRowsOfTheirDisplayObject) {
  struct Case {
    const sbd::CatalogueListConfig& list;
    const sbd::ShopListConfig& shop;
  };
  for (const Case& c : {Case{sbd::kCatalogueListLow, sbd::kPairedShopConfig},
                        Case{sbd::kCatalogueListHigh, sbd::kItemShopConfig}}) {
    EXPECT_EQ(c.list.elementIndex, c.shop.elementIndex);
    for (int32_t k = 0; k < sbd::kListRows; ++k) {
      SCOPED_TRACE(k);
      const sbd::CatalogueListRowRecords r = sbd::CatalogueListRowRecordsOf(c.list.firstRowRecord, k);
      const sbd::ShopRowRecords s = sbd::ListRowRecords(c.shop.firstRowRecord, k);
      EXPECT_EQ(r.frame, s.normal);
      EXPECT_EQ(r.highlight, s.highlight);
      EXPECT_EQ(r.recordPicture, s.picture);
      EXPECT_EQ(r.name, s.name);
      EXPECT_EQ(r.value, s.value);
      EXPECT_EQ(r.marker, s.badge);
    }
  }
}

TEST_F(CatalogueListPanelTest, SortModesCycleAndSkipTheRecordOrdersWithoutTasks) {
  Fill(3);
  CatalogueListPanel* p = Open();
  p->sortMode = 3;
  p->tasksAvailable = 1;
  p->Sort();
  EXPECT_EQ(p->sortMode, 0);
  p->tasksAvailable = 0;
  p->Sort();
  EXPECT_EQ(p->sortMode, 1);
  p->Sort();
  EXPECT_EQ(p->sortMode, 2);
  p->Sort();
  EXPECT_EQ(p->sortMode, 1);
  Close();
  EXPECT_EQ(gScreenSetBController->sharedRow[sbd::kCatalogueListLow.sortWord], 1);
  EXPECT_EQ(gScreenSetBController->sharedRow[sbd::kCatalogueListHigh.sortWord], 0);
}

// Where the cursor stands when kind 30 is built again.
TEST_F(CatalogueListPanelTest, ReEntryFindsTheSavedEntry) {
  struct Case {
    const char* name;
    int32_t moveTo;      // -1: never built before
    int32_t laterOrder;  // the order the panel is built in again (-1: the same)
    bool addOne;         // one entry more (count changed)
  };
  const Case cases[] = {{"first visit", -1, -1, false},
                        {"same entry", 5, -1, false},
                        {"moved by another order", 5, 2, false},
                        {"count changed", 5, -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    ResetControllerKindTable(gScreenSetBController);
    gScreenSetBController->sharedRow[sbd::kCatalogueListLow.sortWord] = 1;  // by name
    Renew();
    Fill(12);
    CatalogueListPanel* p = Open();
    ASSERT_EQ(p->entryCount, 12);
    if (c.moveTo < 0) {
      EXPECT_EQ(p->listState.Selected(), 0);
      continue;
    }
    const ListSpot spot = MoveDown(p, c.moveTo);
    const ItemPair saved = p->CurrentOrderPair();
    Close();
    if (c.laterOrder >= 0) gScreenSetBController->sharedRow[sbd::kCatalogueListLow.sortWord] = c.laterOrder;
    if (c.addOne) {
      Renew();
      Fill(13);  // the new entry sorts last by name
    }
    p = Open();
    EXPECT_EQ(p->CurrentOrderPair().itemKey, saved.itemKey);
    EXPECT_EQ(p->CurrentOrderPair().itemIndex, saved.itemIndex);
    if (c.laterOrder < 0 && !c.addOne) ExpectSpot(p, spot);
  }
}

}  // namespace
