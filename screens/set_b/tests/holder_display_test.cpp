// The parameter holder's statistics block and comparison display: hidden
// while not comparing, the shown figures (current or candidate) and their
// colours (higher, lower, over the limit), the columns each entry kind
// shows, and the figures' saturation.
#include "screens/set_b/scene/holder_display.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/thread_heap.h"
#include "engine/records/player_records.h"
#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_selection.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/slot_types.h"
#include "screens/set_a/info_pages.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/draw2d/scene2d_records.h"

namespace {

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

void SetFigure(SlotStatsRecord* r, int32_t block, int32_t field, float value) {
  SlotStatsEntry* e = &r->entries[block];
  if (float* f = SlotStatFloat(e, field)) *f = value;
  if (int32_t* i = SlotStatInt(e, field)) *i = int32_t(value);
}

// An entry whose figures the test sets: variant 0 the current set, 1 the
// candidate.
class FigureEntry final : public ParamHolderEntry {
 public:
  int32_t CompareMode() override { return compareMode; }
  float Opacity() override { return 0.5f; }
  void FillFigures(void* outA, void* outB, int32_t variant) override {
    for (void* out : {outA, outB}) {
      if (out == nullptr) continue;
      auto* r = static_cast<SlotStatsRecord*>(out);
      for (const auto& [field, values] : figures) SetFigure(r, kSlotTotalEntry, field, values[variant]);
    }
  }
  int32_t compareMode = 0;
  std::vector<std::pair<int32_t, std::array<float, 2>>> figures;
};

class HolderDisplayTest : public set_b_test::SetBWorld {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    if (HasFatalFailure()) return;
    Build2DObjectFromResource(SetBScene(), 0, 0);
    MakeSetObjects();
    CreateScreenSetBOverlayRoot(sbd::kSceneHeap);
    holder_ = GetScreenSetBParamHolder();
    ASSERT_NE(holder_, nullptr);
    holder_->displayObject = SetBScene();
    saved_ = holder_->entries[0];
    holder_->entries[0] = &entry_;
    holder_->currentEntry = 0;
  }
  void TearDown() override {
    if (holder_ != nullptr) holder_->entries[0] = saved_;
    DeleteOverlayRoot();
    SetBWorld::TearDown();
  }
  static std::string TextOf(int32_t n) { return Rec(n).content != nullptr ? Rec(n).content : ""; }
  static float Red(int32_t record) {
    float c[3];
    panel_elements::RecordColour(record, scd::kTintScale, c);
    return c[0];
  }

  ScreenSetBParamHolder* holder_ = nullptr;
  ParamHolderEntry* saved_ = nullptr;
  FigureEntry entry_;
};

TEST_F(HolderDisplayTest, NotComparingHidesTheBlockAndShowsOnlyTheMoney) {
  SetRecordStoreBalance(1234);
  holder_->comparing = 0;
  RefreshItemStatistics(holder_, 1.0f);
  EXPECT_FALSE(TextOf(sbd::kStatCounterRecord).empty());
  for (const int32_t n : sbd::kStatValueRecords) EXPECT_EQ(Rec(n).hidden, 1u) << n;
}

TEST_F(HolderDisplayTest, TheCandidatesFiguresAreColouredByTheChange) {
  entry_.figures = {{sbd::kStatUsedA, {5.0f, 12.0f}},
                    {sbd::kStatCapacityA, {10.0f, 10.0f}},
                    {sbd::kStatUsedB, {3.9f, 2.0f}},
                    {sbd::kStatCapacityB, {20.0f, 25.0f}}};
  RefreshItemStatistics(holder_, 0.25f);
  EXPECT_EQ(TextOf(sbd::kStatValueRecords[0]), "12");
  EXPECT_FLOAT_EQ(Rec(sbd::kStatValueRecords[0]).tint[0], Red(sbd::kColourOverLimit));  // 12 used of 10
  EXPECT_FLOAT_EQ(Rec(sbd::kStatValueRecords[1]).tint[0], Red(sbd::kColourPlain));      // unchanged
  EXPECT_EQ(TextOf(sbd::kStatValueRecords[2]), "2");
  EXPECT_FLOAT_EQ(Rec(sbd::kStatValueRecords[2]).tint[0], Red(sbd::kColourLower));
  EXPECT_FLOAT_EQ(Rec(sbd::kStatValueRecords[3]).tint[0], Red(sbd::kColourHigher));
  EXPECT_FLOAT_EQ(Rec(sbd::kStatValueRecords[0]).tint[3], 0.25f);
  // Not comparing: the current figures, plain, a limit hit still marked.
  entry_.compareMode = 1;
  entry_.figures[0].second = {12.0f, 1.0f};
  RefreshItemStatistics(holder_, 1.0f);
  EXPECT_EQ(TextOf(sbd::kStatValueRecords[2]), "3");  // 3.9 shows as 3
  EXPECT_FLOAT_EQ(Rec(sbd::kStatValueRecords[2]).tint[0], Red(sbd::kColourPlain));
  EXPECT_FLOAT_EQ(Rec(sbd::kStatValueRecords[0]).tint[0], Red(sbd::kColourOverLimit));
}

TEST_F(HolderDisplayTest, EachEntryKindShowsItsColumns) {
  struct Case {
    int32_t kind, columns;
  };
  for (const Case c : {Case{0, 0}, Case{9, 4}, Case{8, 4}, Case{11, 0}}) {
    SCOPED_TRACE(c.kind);
    entry_.kind = c.kind;
    RefreshEntryComparison(holder_);
    for (int32_t k = 0; k < sbd::kCompareColumns; ++k)
      EXPECT_EQ(Rec(sbd::CompareColumnRecordsOf(k).label).hidden, k < c.columns ? 0u : 1u) << k;
  }
  entry_.kind = 9;
  RefreshEntryComparison(holder_);
  EXPECT_EQ(Rec(sbd::CompareColumnRecordsOf(2).label).contentId,
            sbd::kCompareFixedColumns[9 - sbd::kCompareFixedFirstSlot][2].labelText);
  EXPECT_EQ(holder_->comparisonState, 1);
}

TEST_F(HolderDisplayTest, RowValuesFollowTheComparison) {
  entry_.kind = 2;
  entry_.figures = {{0, {100.0f, 150.0f}}};
  RefreshEntryComparison(holder_);
  EXPECT_EQ(TextOf(sbd::kCompareRows[0].value), "150");
  EXPECT_FLOAT_EQ(Rec(sbd::kCompareRows[0].value).tint[0], Red(sbd::kColourHigher));
  EXPECT_EQ(Rec(sbd::kCompareRows[1].label).contentId, sbd::kCompareRowOneTexts[0]);  // kinds 1..3
  entry_.kind = 5;
  RefreshEntryComparison(holder_);
  EXPECT_EQ(Rec(sbd::kCompareRows[1].label).contentId, sbd::kCompareRowOneTexts[1]);
}

// The holder's own entries fill the figures from the slot evaluation. The
// shop view (entry 5) shows the player's set, and with a listed item that
// set with the item in its slot, each figure as the evaluation gives it.
std::array<int32_t, 5> EvaluatedFigures(const SlotSelection& list, const SlotEntryRecord* record,
                                        int32_t player) {
  SlotStatsRecord r;
  ClearSlotStatsRecords(&r);
  RunSlotEvaluation(&gSlotDataTables->itemTable, &r, &list, record, player);
  const int32_t fields[4] = {sbd::kStatUsedA, sbd::kStatCapacityA, sbd::kStatUsedB, sbd::kStatCapacityB};
  std::array<int32_t, 5> out{};
  for (int32_t k = 0; k < 4; ++k)
    out[k] = ShownFigure(SlotSwitchValue(&r.entries[kSlotTotalEntry], fields[k]));
  out[4] = DeriveSlotStatsValues(&r);
  return out;
}

TEST_F(HolderDisplayTest, TheShopViewShowsThePlayersSetAndTheItemInItsSlot) {
  holder_->entries[0] = saved_;
  constexpr int32_t kSlot = 1;
  const uint16_t itemId = set_a_test::ItemId(kSlot, 1);
  SlotItemRecord& item = TableItem(kSlot, 1);
  item.field0 = 40;
  item.field1 = 30;
  item.field3 = 20;
  item.field4 = 10;
  item.field5 = 5;
  for (int16_t& f : item.capacityStats) f = 25;
  const int32_t player = ScreenSetBController::ControllerPlayerIndex();
  const SlotEntryRecord own = PlayerSlotEntries(GetPlayerRecord(player));
  SlotSelection list;
  for (int32_t& id : list.ids) id = -1;
  CollectPlayerSlotValues(nullptr, &list, &own);
  const std::array<int32_t, 5> current = EvaluatedFigures(list, &own, player);
  list.ids[kSlot] = itemId;
  const std::array<int32_t, 5> withItem = EvaluatedFigures(list, nullptr, player);
  ASSERT_NE(current, withItem);  // the item changes the figures

  struct Case {
    int32_t candidate;
    const std::array<int32_t, 5>* shown;
  };
  for (const Case c : {Case{-1, &current}, Case{itemId, &withItem}}) {
    SCOPED_TRACE(c.candidate);
    PanelIdRecord record;
    PanelIdRecordCtor(&record);
    record.slot = kSlot;
    record.valueAfter = c.candidate;
    SelectViewWithRecord(holder_, sbd::kShopItemView, &record);
    RefreshItemStatistics(holder_, 1.0f);
    for (const int32_t k : {0, 1, 2, 4})
      EXPECT_EQ(TextOf(sbd::kStatValueRecords[k]), std::to_string((*c.shown)[k])) << k;
    EXPECT_EQ(TextOf(sbd::kStatValueRecords[3]).rfind(std::to_string((*c.shown)[3]), 0), 0u);
    for (int32_t k = 0; k < 5; ++k) {
      int32_t colour = sbd::kColourPlain;
      if (c.candidate >= 0 && withItem[k] > current[k]) colour = sbd::kColourHigher;
      if (c.candidate >= 0 && withItem[k] < current[k]) colour = sbd::kColourLower;
      if ((k == 0 && (*c.shown)[1] < (*c.shown)[0]) || (k == 2 && (*c.shown)[3] < (*c.shown)[2]))
        colour = sbd::kColourOverLimit;
      EXPECT_FLOAT_EQ(Rec(sbd::kStatValueRecords[k]).tint[0], Red(colour)) << k;
    }
  }
}

// The owned-item view (entry 3) compares only an owned entry bought for
// its slot that the player does not hold there already.
TEST_F(HolderDisplayTest, TheOwnedViewComparesAnOwnedEntryOfItsSlot) {
  holder_->entries[0] = saved_;
  const int32_t ofSlot = AddOwnedItem(2, set_a_test::ItemId(2, 0), 1);
  const int32_t otherSlot = AddOwnedItem(3, set_a_test::ItemId(3, 0), 1);
  struct Case {
    int32_t held, selected, compareMode;
  };
  for (const Case c :
       {Case{-1, ofSlot, 0}, Case{ofSlot, ofSlot, 1}, Case{-1, otherSlot, 1}, Case{-1, -1, 1}}) {
    SCOPED_TRACE(c.selected);
    PanelIdRecord record;
    PanelIdRecordCtor(&record);
    record.slot = 2;
    record.itemBefore = c.held;
    record.itemAfter = c.selected;
    SelectViewWithRecord(holder_, sbd::kOwnedItemView, &record);
    ParamHolderEntry* e = holder_->entries[sbd::kOwnedItemView];
    e->Prepare();
    EXPECT_EQ(e->CompareMode(), c.compareMode);
    EXPECT_EQ(e->Check(2, c.selected), c.selected == ofSlot ? 1 : 0);
  }
}

TEST(HolderFigures, FiguresSaturate) {
  EXPECT_EQ(ShownFigure(3.0e9f), 2147483647);
  EXPECT_EQ(ShownFigure(-3.0e9f), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(ShownFigure(std::nanf("")), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(ShownFigure(-3.7f), -3);
}

}  // namespace
