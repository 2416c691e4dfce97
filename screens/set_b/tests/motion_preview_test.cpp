// The motion preview (kind 39): the category-3 entries with the TableA
// record each names (entries without one build none), the rows, leaving
// without a preview actor, and where the cursor stands when the panel is
// built again (first visit, same record, count changed).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/table_a.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/panels/list_navigation.h"
#include "screens/set_b/panels/motion_preview_panel.h"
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

class MotionEntry final : public CatalogueEntry {
 public:
  MotionEntry(int32_t n, int32_t kind) : n(n), kind(kind) {}
  uint32_t Id(int32_t) override { return uint32_t(1500 + n); }
  const char* Name(int32_t) override { return "motion"; }
  int32_t QueryA(int32_t) override { return 0; }
  int32_t Category(int32_t) override { return kind; }
  int32_t Value(int32_t) override { return n; }
  int32_t QueryWithArg(int32_t x) override { return x; }
  int32_t QueryB(int32_t) override { return 0; }
  int32_t n, kind;
};

class MotionPreviewTest
    : public set_b_test::CataloguePanelSuite<MotionPreviewPanel, set_b_data::kMotionPreviewKind> {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    if (HasFatalFailure()) return;
    MakePanelWorld();
    savedTable_ = gTableA;
    Renew();
  }
  void TearDown() override {
    Close();
    gTableA = savedTable_;
    CataloguePanelSuite::TearDown();
  }
  // n category-3 entries naming TableA records 3000 + k (the record of
  // entry `without` left out of TableA), one entry of another category.
  void Holds(int32_t n, int32_t without = -1) {
    ScopedThreadHeap heap{LastHeapIndex()};
    ScreenSetBCatalogue* c = gScreenSetBCatalogue;
    std::vector<fixtures::ItemRecordSpec> records;
    table_.clear();
    for (int32_t k = 0; k < n + 1; ++k) {
      fixtures::ItemRecordSpec r;
      r.key = uint32_t(1500 + k);
      r.head = uint16_t(3000 + k);
      r.values.fill(uint16_t(3000 + k));
      records.push_back(r);
      if (k == without) continue;
      TableAEntry e{};
      StoreBE16(e.bytes, uint16_t(3000 + k));
      table_.push_back(e);
    }
    tableA_ = TableA{uint32_t(table_.size()), table_.data()};
    gTableA = &tableA_;
    RunCatalogueLoads(c, records, CatalogueLoads::kTablesLoaded);
    AddCatalogueEntry(c, NewHeapObject<MotionEntry>(n, 21));
    for (int32_t k = 0; k < n; ++k)
      AddCatalogueEntry(c, NewHeapObject<MotionEntry>(k, sbd::kMotionPreviewCategory));
    c->runState = 10;
  }

  std::vector<TableAEntry> table_;
  TableA tableA_{};
  TableA* savedTable_ = nullptr;
};

TEST_F(MotionPreviewTest, TheEntriesNameTheirRecords) {
  Holds(4, 2);
  MotionPreviewPanel* p = Open();
  EXPECT_EQ(typeid(*p), typeid(MotionPreviewPanel));
  EXPECT_EQ(p->ownDesc.panelId, sbd::kMotionPreviewElementIndex);
  ASSERT_EQ(p->entryCount, 4);
  // The entry without a record builds none: the later ones move up.
  EXPECT_EQ(TableAEntryId(*p->records[0].entry), 3000);
  EXPECT_EQ(TableAEntryId(*p->records[2].entry), 3003);
  EXPECT_EQ(p->records[3].entry, nullptr);
  EXPECT_EQ(Rec(sbd::kMotionPreviewCountRecord).numberValue, 4);
  for (int32_t k = 0; k < sbd::kMotionPreviewRows; ++k)
    EXPECT_EQ(Rec(sbd::GalleryRowRecordsOf(k).name).hidden, k < 4 ? 0u : 1u) << k;
  // Each shown entry's value in words (its number, its id 1500 on).
  for (int32_t k = 0; k < 4; ++k) {
    const char* value = Rec(sbd::GalleryRowRecordsOf(k).value).content;
    EXPECT_EQ(std::string(value != nullptr ? value : ""),
              std::to_string(CatalogueEntryId(gScreenSetBCatalogue, k) - 1500) + sbd::kValueTextUnit)
        << k;
  }
}

TEST_F(MotionPreviewTest, LeavingWithoutAPreviewActorOnlyChangesState) {
  Holds(2);
  MotionPreviewPanel* p = Open();
  p->Secondary();  // no preview actor: nothing
  p->Back();
  EXPECT_EQ(p->state, 4);
  EXPECT_EQ(p->result, 0);
  EXPECT_EQ(p->handoverDesc.kind, sbd::kMenuHubKind);
}

TEST_F(MotionPreviewTest, ReEntryComesBackToTheSavedRecord) {
  struct Case {
    const char* name;
    int32_t moveTo;  // -1: never built before
    int32_t count;   // entries when built again
  };
  const Case cases[] = {{"first visit", -1, 30}, {"same record", 17, 30}, {"count changed", 17, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectReEntry(
        c.moveTo, [&] { Holds(30); },
        [&] {
          EXPECT_EQ(GetKindTableWord(gScreenSetBController, sbd::kMotionPreviewKind, sbd::kSavedItemWord),
                    3000 + c.moveTo);
          Renew();
          Holds(c.count);
        });
  }
}

}  // namespace
