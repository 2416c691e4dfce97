// The registry list (kind 28): what its rows and counters show with no,
// few and many entries, flagged entries, and where its cursor stands when
// the panel is built again (first visit, same entry, moved, count changed).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/panels/list_navigation.h"
#include "screens/set_b/panels/registry_list_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "screens/set_common/panel_elements.h"
#include "ui/draw2d/scene2d_records.h"

namespace {

namespace sbd = set_b_data;

class ListedEntry final : public CatalogueEntry {
 public:
  ListedEntry(int32_t n, int32_t category, int32_t flag) : n(n), category(category), flag(flag) {}
  uint32_t Id(int32_t) override { return uint32_t(800 + n); }
  const char* Name(int32_t) override { return name.c_str(); }
  int32_t QueryA(int32_t) override { return flag; }
  int32_t Category(int32_t) override { return category; }
  int32_t Value(int32_t) override { return n; }
  int32_t QueryWithArg(int32_t x) override { return x; }
  int32_t QueryB(int32_t) override { return 0; }
  int32_t n, category, flag;
  std::string name = "entry " + std::to_string(n);
};

// Fixture that keeps one catalogue and at most one open panel per test. Tests fill the catalogue
// and seed the saved words first and open the panel afterwards, because the expectations concern
// what the panel does when it is built.
class RegistryListTest : public set_b_test::SetBWorld {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be checked
    // here before more is built on top of it.
    if (HasFatalFailure()) return;
    MakePanelWorld();
    // The catalogue is created with the last heap as the thread's current heap; Fill selects the
    // same one for the entries.
    ScopedThreadHeap heap{LastHeapIndex()};
    EnsureCatalogue();
  }
  void TearDown() override {
    // The panel goes first, since closing it still writes its position into the controller's
    // table; the rest is then taken down in the reverse order of SetUp.
    Close();
    DeleteCatalogue();
    TakeDownPanelWorld();
    SetBWorld::TearDown();
  }
  // n entries of the listed kind (every third flagged), with one entry of
  // another kind before them that the list leaves out.
  void Fill(int32_t n) {
    ScopedThreadHeap heap{LastHeapIndex()};
    AddCatalogueEntry(gScreenSetBCatalogue, NewHeapObject<ListedEntry>(99, sbd::kRegistryListedKind + 1, 0));
    // The flag falls on k = 2, 5, 8 and so on, so Fill(3) flags only the last entry.
    for (int32_t k = 0; k < n; ++k)
      AddCatalogueEntry(gScreenSetBCatalogue,
                        NewHeapObject<ListedEntry>(k, sbd::kRegistryListedKind, k % 3 == 2 ? 1 : 0));
  }
  // Closes any panel still open before building the next, so the fixture never loses a pointer it
  // has to delete.
  RegistryListPanel* Open() {
    Close();
    panel_ = NewPanel<RegistryListPanel>(sbd::kRegistryListKind);
    return panel_;
  }
  void Close() {
    DeleteHeapObject(panel_, 1);
    // Cleared so that the Close in TearDown, or in the next Open, does not delete the same panel
    // twice.
    panel_ = nullptr;
  }
  // Seeds the words a panel finds when it is built. Call it with no panel open: closing one writes
  // the count, row and offset words and would overwrite the seeds.
  void SaveWords(int32_t item, int32_t mark, int32_t count, int32_t row, int32_t offset) {
    ScreenSetBController* c = gScreenSetBController;
    SetKindTableWord(c, sbd::kRegistryListKind, sbd::kSavedItemWord, item);
    SetKindTableWord(c, sbd::kRegistryListKind, sbd::kSavedMarkWord, mark);
    SetKindTableWord(c, sbd::kRegistryListKind, sbd::kSavedCountWord, count);
    SetKindTableWord(c, sbd::kRegistryListKind, sbd::kSavedRowWord, row);
    SetKindTableWord(c, sbd::kRegistryListKind, sbd::kSavedOffsetWord, offset);
  }
  static uint32_t Hidden(int32_t row, int32_t word) { return Rec(sbd::RegistryRowRecord(row, word)).hidden; }
  // A record without text gives an empty string, because building a std::string from a null
  // pointer is undefined.
  static std::string Text(int32_t row, int32_t word) {
    const char* t = Rec(sbd::RegistryRowRecord(row, word)).content;
    return t != nullptr ? t : "";
  }

  RegistryListPanel* panel_ = nullptr;
};

TEST_F(RegistryListTest, NoEntryOfTheKindHidesEveryRow) {
  // The catalogue is not empty even here: it holds the entry of the other kind, so a count of 0
  // also shows that the list filters by kind.
  Fill(0);
  Open();
  EXPECT_EQ(panel_->entryCount, 0);
  EXPECT_EQ(Rec(sbd::kRegistryCountRecord).numberValue, 0);
  // The position is one-based, row + offset + 1, so it reads 1 even with nothing listed.
  EXPECT_EQ(Rec(sbd::kRegistryPositionRecord).numberValue, 1);
  for (int32_t k = 0; k < sbd::kRegistryRows; ++k)
    for (const int32_t w : {0, 1, 2, 3, 12}) EXPECT_EQ(Hidden(k, w), 1u) << k << " " << w;
  EXPECT_NE(Rec(sbd::kRegistryCaptionRecords[0]).content, nullptr);
  // Layer 98 stays shown; with nothing listed the frame (layer 107 and the
  // overlay records 3..15) is hidden by the refresh.
  EXPECT_EQ(panel_elements::Group(SetBScene(), sbd::kRegistryShownLayers[0])->hidden, 0u);
  EXPECT_EQ(panel_elements::Group(SetBScene(), sbd::kFrameLayer)->hidden, 1u);
  for (int32_t r = sbd::kOverlayShownFirst; r <= sbd::kOverlayShownLast; ++r)
    EXPECT_EQ(Rec(r).hidden, 1u) << r;
}

TEST_F(RegistryListTest, FewerThanFiveEntriesShowOnlyTheirRows) {
  Fill(3);
  Open();
  EXPECT_EQ(panel_->entryCount, 3);
  EXPECT_EQ(Rec(sbd::kRegistryCountRecord).numberValue, 3);
  for (int32_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Hidden(k, 2), 0u);
    EXPECT_EQ(Text(k, 2), "entry " + std::to_string(k));
    const uint32_t flagged = k == 2 ? 1u : 0u;
    EXPECT_EQ(Hidden(k, 3), flagged);        // the label gives way to the marker
    EXPECT_EQ(Hidden(k, 12), 1u - flagged);  // the marker only for flagged ones
    // Words 0 and 1 are opposites: the cursor's row, here row 0, shows word 1 and hides word 0,
    // and the other filled rows do the reverse.
    EXPECT_EQ(Hidden(k, 0), k == 0 ? 1u : 0u);
    EXPECT_EQ(Hidden(k, 1), k == 0 ? 0u : 1u);
  }
  for (int32_t k = 3; k < sbd::kRegistryRows; ++k)
    for (const int32_t w : {0, 1, 2, 3, 12}) EXPECT_EQ(Hidden(k, w), 1u);
}

// The statistics records (680, 702..711) show numbers for the row the
// input's cursor names; without an entry nothing writes them.
TEST_F(RegistryListTest, TheStatisticsRecordsShowNumbersForTheCursorsRow) {
  std::vector<int32_t> records = {sbd::kRegistryDerivedRecord};
  for (int32_t j = 0; j < 10; ++j) records.push_back(sbd::kRegistrySummaryRecord + j);
  Open();  // no entries
  for (const int32_t r : records) EXPECT_EQ(Rec(r).numberShown, 0u) << r;
  Close();
  Fill(3);
  Open();
  for (const int32_t r : records) {
    EXPECT_EQ(Rec(r).numberShown, 1u) << r;
    // Only the sign is checked; the exact numbers are left open.
    EXPECT_GE(Rec(r).numberValue, 0) << r;
  }
}

TEST_F(RegistryListTest, TheCursorReturnsToTheSavedEntry) {
  // The five words after the entry count are passed to SaveWords in the same order; the want
  // fields are the cursor expected after opening.
  struct Case {
    const char* what;
    int32_t entries;
    int32_t item, mark, count, row, offset;
    int32_t wantRow, wantOffset;
  };
  // Row + offset gives the index under the cursor. With item 9 but a saved position of 1 + 2 = 3,
  // the cursor goes to the item, at row 2 and offset 7. After a count change from 12 to 14, item 6
  // likewise lands at 2 + 4. Item 8 does not exist among 4 entries, so the cursor goes to the top,
  // and item 0 stays at row 0 with no negative offset.
  for (const Case c : {
           Case{"first visit", 12, -1, -1, 0, 0, 0, 0, 0},
           Case{"same entry, word 9 kept at -1", 12, 7, -1, 12, 2, 5, 2, 5},
           Case{"same entry, saved position", 12, 7, 0, 12, 2, 5, 2, 5},
           Case{"moved: the saved item differs", 12, 9, 0, 12, 1, 2, 2, 7},
           Case{"count changed", 14, 6, 0, 12, 3, 3, 2, 4},
           Case{"saved item past the list", 4, 8, 0, 12, 1, 1, 0, 0},
           Case{"saved item 0 on a count change", 9, 0, 0, 12, 2, 2, 0, 0},
       }) {
    SCOPED_TRACE(c.what);
    // Fill only appends, so each case needs a fresh catalogue; otherwise the entries of earlier
    // cases would add to its count.
    DeleteCatalogue();
    {
      ScopedThreadHeap heap{LastHeapIndex()};
      EnsureCatalogue();
    }
    Fill(c.entries);
    SaveWords(c.item, c.mark, c.count, c.row, c.offset);
    Open();
    EXPECT_EQ(panel_->listState.cursorRow, c.wantRow);
    EXPECT_EQ(panel_->listState.scrollOffset, c.wantOffset);
    EXPECT_EQ(Rec(sbd::kRegistryPositionRecord).numberValue, c.wantRow + c.wantOffset + 1);
    Close();
  }
}

TEST_F(RegistryListTest, LeavingSavesThePositionForTheNextVisit) {
  Fill(12);
  SaveWords(-1, -1, 0, 0, 0);
  Open();
  for (int32_t k = 0; k < 8; ++k) MoveListCursor(panel_, 0, 1, 0, 0, 0);
  // Read before Close, which deletes the panel. The test does not fix how the eight moves divide
  // between cursor row and scrolling, only that the same pair is saved.
  const int32_t row = panel_->listState.cursorRow, offset = panel_->listState.scrollOffset;
  Close();
  const ScreenSetBController* c = gScreenSetBController;
  // The count word was seeded with 0, so 12 can only have been written after that, by the visit
  // just ended.
  EXPECT_EQ(GetKindTableWord(c, sbd::kRegistryListKind, sbd::kSavedCountWord), 12);
  EXPECT_EQ(GetKindTableWord(c, sbd::kRegistryListKind, sbd::kSavedRowWord), row);
  EXPECT_EQ(GetKindTableWord(c, sbd::kRegistryListKind, sbd::kSavedOffsetWord), offset);
  // No item record is listed, so the item word is left as it was.
  EXPECT_EQ(GetKindTableWord(c, sbd::kRegistryListKind, sbd::kSavedItemWord), -1);
  // The saved count now matches the 12 entries and a row and offset are stored, yet the item and
  // mark words are both still -1, as in the "first visit" case above.
  Open();
  EXPECT_EQ(panel_->listState.cursorRow, 0);  // word 9 stays -1: the top
  EXPECT_EQ(panel_->listState.scrollOffset, 0);
}

TEST_F(RegistryListTest, IndicatorsShowOneStateRecordEach) {
  Fill(6);
  Open();
  // Both indicators start in state 2: of the four records each one has, only record 2 is visible.
  for (int32_t ind = 0; ind < 2; ++ind)
    for (int32_t k = 0; k < 4; ++k)
      EXPECT_EQ(Rec(sbd::kRegistryIndicatorRecords[ind][k]).hidden, k == 2 ? 0u : 1u) << ind << " " << k;
  // The move must leave indicator 1 alone, which the second loop below checks.
  panel_->CursorMoved(2);  // a move: indicator 0 in state 3
  for (int32_t k = 0; k < 4; ++k)
    EXPECT_EQ(Rec(sbd::kRegistryIndicatorRecords[0][k]).hidden, k == 3 ? 0u : 1u);
  for (int32_t k = 0; k < 4; ++k)
    EXPECT_EQ(Rec(sbd::kRegistryIndicatorRecords[1][k]).hidden, k == 2 ? 0u : 1u);
  // States run from 0 to 3, so 4 is the first value out of range; record 2 has to stay visible.
  panel_->ShowIndicatorState(1, 4);  // no such state: nothing changes
  EXPECT_EQ(Rec(sbd::kRegistryIndicatorRecords[1][2]).hidden, 0u);
}

}  // namespace
