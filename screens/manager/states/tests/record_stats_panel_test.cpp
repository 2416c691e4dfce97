/*
 * Checks the record stats panel from player record to scene: the values it writes and their
 * colours, its five pages, its fades, its states, and what it does without a usable record or
 * scene. The fixture supplies a record store and a table of recognisable colours, UseRecord fills
 * a record, and Make builds a panel that shows record 0 at once. To see another record or page, a
 * test sets the index and calls FillRecordStatsPanel again. Fades advance when fade.Run is called,
 * while state changes need ObjectFrameRun, so tests can step the two apart.
 */
#include "screens/manager/states/record_stats_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/files/resource_handle.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "match/fighter/facade_cues.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/tests/front_end_scene_support.h"

namespace {

namespace hd = hmcl_data;

class RecordStatsPanelTest : public manager_test::FrontEndSceneFixture {
 protected:
  void SetUp() override {
    FrontEndSceneFixture::SetUp();
    CreatePlayerRecordStore();
    // Colour record i holds (i, 2i, 3i).
    records_.resize(100);
    // Colour words are stored big-endian. Since record i has i as its first component, the red of
    // a tint tells which record was used: red 70 * kStatsColourScale means record 70.
    for (int32_t i = 0; i < 100; ++i)
      for (int32_t c = 0; c < 3; ++c) StoreBE32(records_[size_t(i)].bytes + 4 * c, uint32_t(i * (c + 1)));
    SetResourceTable(records_.data(), int32_t(records_.size()));
  }
  void TearDown() override {
    // The table points into records_, so it is withdrawn before the vector is destroyed with the
    // fixture.
    SetResourceTable(nullptr, 0);
    DestroyPlayerRecordStore();
    FrontEndSceneFixture::TearDown();
  }
  uint8_t* UseRecord(int32_t n, const char* name, const int32_t (&values)[8], int32_t a, int32_t b,
                     int32_t c) {
    uint8_t* r = GetPlayerRecord(n);
    std::strcpy(reinterpret_cast<char*>(r + IdRecordLayout::kName), name);
    // Slots run from 1 to 7, so values[0] is a filler that is not read.
    for (int32_t s = 1; s <= 7; ++s) SetSlotEntryValue(r, 1, s, values[s]);
    SetRecordCounter(r, 0, a);
    SetRecordCounter(r, 1, b);
    SetRecordCounter(r, 2, c);
    return r;
  }
  RecordStatsPanel* Make() { return NewHeapObject<RecordStatsPanel>(HandlerGroup(hd::kChooserJobGroup)); }
  float Red(int32_t element) { return E(element).tint[0]; }
  float RecordRed(int32_t record) { return float(record) * hd::kStatsColourScale; }
  // Runs the fade alone, without the panel's own frame step. The limit of 200 keeps a fade that
  // does not finish from hanging the test.
  void Finish(RecordStatsPanel* p) {
    for (int i = 0; i < 200 && p->fade.finished == 0; ++i) p->fade.Run();
  }

  std::vector<ResourceRecord> records_;
};

TEST_F(RecordStatsPanelTest, ConstructionIsActiveDrawnAndFillsTheScene) {
  // Slot s holds 10 * s, so a row's text shows which slot it was read from. The counters 3 and 1
  // give the ratio 3 / (3 + 1) = 0.75.
  UseRecord(0, "Alice", {0, 10, 20, 30, 40, 50, 60, 70}, 3, 1, 9);
  RecordStatsPanel* p = Make();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->state, kStateActive);
  EXPECT_EQ(GetHmclDrawSwitch(p), 1u);
  EXPECT_EQ(p->listenState, 1);
  // The panel inherits a group from two bases, and the casts choose which of the two is read.
  EXPECT_EQ(static_cast<JobHandler*>(p)->group, hd::kChooserJobGroup);
  EXPECT_EQ(static_cast<StateObject*>(p)->group, hd::kStatsPanelGroup);
  EXPECT_EQ(p->fade.group, hd::kStatsPanelFadeGroup);
  // Record 0 shown at once: portrait, names, counters, ratio, rows.
  EXPECT_EQ(E(617).attachedView, &p->images[hd::kStatsPanelGradeImages]);
  EXPECT_STREQ(E(618).content, "Alice");
  EXPECT_STREQ(E(619).content, "Alice");
  EXPECT_STREQ(E(632).content, "3");
  EXPECT_STREQ(E(633).content, "1");
  EXPECT_STREQ(E(634).content, "9");
  EXPECT_EQ(std::string(E(635).content), std::to_string(int32_t(hd::kStatsRatioFactor * 0.75f)));
  for (const auto& row : hd::kStatRowTable) {
    EXPECT_EQ(std::string(E(row[1]).content), std::to_string(10 * row[3])) << row[3];
    EXPECT_EQ(E(row[0]).attachedView, PickGradeImage(p, row[3], 0));
  }
  DeleteHeapObject(p, 1);
}

TEST_F(RecordStatsPanelTest, ValueColoursByLevel) {
  struct Case {
    int32_t value;
    int32_t record;
  };
  // The values sit at the edges of the colour levels: 40 still uses record 70, 41 starts record
  // 71, 60 is still in it, 99 uses record 72, and 100 alone gets record 73.
  for (const Case c : {Case{0, 70}, Case{40, 70}, Case{41, 71}, Case{60, 71}, Case{99, 72}, Case{100, 73}}) {
    UseRecord(2, "B", {0, c.value, c.value, c.value, c.value, c.value, c.value, c.value}, 0, 0, 0);
    RecordStatsPanel* p = Make();
    // The constructor has already filled the scene from record 0, so changing the index takes
    // effect with the next fill.
    p->recordIndex = 2;
    FillRecordStatsPanel(p);
    for (const auto& row : hd::kStatRowTable) EXPECT_FLOAT_EQ(Red(row[1]), RecordRed(c.record)) << c.value;
    DeleteHeapObject(p, 1);
  }
}

TEST_F(RecordStatsPanelTest, RatioFallbackAndNameOverride) {
  struct Case {
    int32_t a, b;
    float ratio;
  };
  // The ratio is a / (a + b): 1 and 3 give 0.25. The sums 0 and -3 are not positive, and the
  // fallback is used.
  for (const Case c :
       {Case{0, 0, hd::kStatsRatioFallback}, Case{-5, 2, hd::kStatsRatioFallback}, Case{1, 3, 0.25f}}) {
    UseRecord(1, "Rec", {}, c.a, c.b, 0);
    RecordStatsPanel* p = Make();
    p->recordIndex = 1;
    // The override replaces the record's name in both name elements.
    std::strcpy(p->nameOverride, "Other");
    FillRecordStatsPanel(p);
    EXPECT_EQ(std::string(E(635).content), std::to_string(PanelFloatToInt(hd::kStatsRatioFactor * c.ratio)));
    EXPECT_STREQ(E(618).content, "Other");
    EXPECT_STREQ(E(619).content, "Other");
    DeleteHeapObject(p, 1);
  }
}

TEST_F(RecordStatsPanelTest, PageTableLabelsHiddenRowsAndSummary) {
  UseRecord(0, "A", {}, 0, 0, 0);
  RecordStatsPanel* p = Make();
  // Text ids of the row labels by page; 0 marks a row that the page does not use, whose label and
  // value are both hidden.
  const int32_t labels[5][6] = {{329, 330, 331, 332, 334, 333},
                                {329, 335, 336, 337, 338, 339},
                                {330, 340, 341, 342, 343, 0},
                                {331, 344, 345, 346, 347, 348},
                                {329, 330, 331, 332, 349, 0}};
  for (int32_t page = 0; page < 5; ++page) {
    SCOPED_TRACE(page);
    // One panel goes through all the pages, so a row hidden by one page must be shown again by the
    // next: the last row is hidden on page 2 and back on page 3.
    p->page = page;
    FillRecordStatsPanel(p);
    EXPECT_EQ(E(644).contentId, 324 + page);
    EXPECT_EQ(E(615).hidden, 1u);
    for (int32_t row = 0; row < 6; ++row) {
      if (labels[page][row] == 0) {
        EXPECT_EQ(E(653 + row).hidden, 1u);
        EXPECT_EQ(E(659 + row).hidden, 1u);
        continue;
      }
      EXPECT_EQ(E(653 + row).hidden, 0u);
      EXPECT_EQ(E(653 + row).contentId, labels[page][row]);
      EXPECT_STREQ(E(659 + row).content, "0");
      // The last page takes its value colour from record 40, the others from record 0.
      EXPECT_FLOAT_EQ(Red(659 + row), RecordRed(page == 4 ? 40 : 0));
    }
    EXPECT_EQ(E(665).hidden, page == 4 ? 0u : 1u);
    if (page == 4) {
      EXPECT_EQ(E(665).contentId, int32_t(GetSummaryTextId(0)));
    }
  }
  // A page of 5 or more stops after the defaults: every row shown again.
  p->page = 7;
  FillRecordStatsPanel(p);
  EXPECT_EQ(E(658).hidden, 0u);
  EXPECT_EQ(E(665).hidden, 1u);
  DeleteHeapObject(p, 1);
}

TEST_F(RecordStatsPanelTest, PageValuesFromTheEvaluations) {
  // Nearly every field gets a different number, so a value read from the wrong field shows up as
  // the wrong text. The evaluations are passed in directly, without going through a player record.
  SlotStatsRecord full{};
  SlotStatsRecord partial{};
  SlotStatsEntry& t = full.entries[kSlotTotalEntry];
  const float floats[4] = {1.5f, 2.5f, 3.5f, 4.5f};
  for (int32_t i = 0; i < 4; ++i) t.floatsA[i] = floats[i];
  t.countsA[0] = 10;  // word 1
  t.countsA[1] = 11;  // word 2
  t.countsA[4] = 13;  // word 3
  t.countsA[5] = 14;  // word 4
  t.countsA[6] = 15;  // word 5
  t.countsB[0] = 16;  // the summary text index
  t.countsB[1] = 17;  // word 6
  t.countsB[2] = 18;  // word 7
  for (int32_t k = 1; k <= 7; ++k) {
    full.entries[k].floatsA[0] = float(100 + k);
    full.entries[k].floatsA[2] = float(200 + k);
    full.entries[k].floatsA[3] = float(300 + k);
  }
  SlotStatsEntry& pt = partial.entries[kSlotTotalEntry];
  for (float& f : pt.floatsA) f = 0.75f;
  pt.countsA[1] = 1;
  // Floats are cut, not rounded: 1.5 gives "1". Page 0 shows the total's floats in the order 0, 2,
  // 3, 1, and pages 1 to 3 open with floats 0, 2 and 3. The last page shows the full evaluation
  // less the partial one: 3.5 - 0.75 = 2.75 gives "2". A null entry is a hidden row.
  const char* expected[5][6] = {{"1", "3", "4", "2", "15", "10"},
                                {"1", "103", "101", "105", "104", "14"},
                                {"3", "205", "204", "18", "17", nullptr},
                                {"4", "303", "301", "305", "304", "13"},
                                {"0", "2", "3", "1", "10", nullptr}};
  RecordStatsPanel* p = Make();
  for (int32_t page = 0; page < 5; ++page) {
    SCOPED_TRACE(page);
    p->page = page;
    WriteRecordStatsPage(p, scene_, full, partial);
    for (int32_t row = 0; row < 6; ++row) {
      if (expected[page][row] == nullptr) {
        EXPECT_EQ(E(659 + row).hidden, 1u);
        continue;
      }
      EXPECT_STREQ(E(659 + row).content, expected[page][row]) << row;
    }
  }
  // The loop ends on page 4, so its summary line is still shown; its text index is the 16 stored
  // in countsB[0].
  EXPECT_EQ(E(665).hidden, 0u);
  EXPECT_EQ(E(665).contentId, int32_t(GetSummaryTextId(16)));
  DeleteHeapObject(p, 1);
}

TEST_F(RecordStatsPanelTest, InvalidOrUnusedRecordLeavesTheSceneAlone) {
  UseRecord(0, "A", {}, 0, 0, 0);
  RecordStatsPanel* p = Make();
  // A marker text: a fill that got past the record check would overwrite it with a name.
  E(618).content = "kept";
  for (int32_t n : {-1, 7, 3}) {  // record 3 is not in use
    p->recordIndex = n;
    FillRecordStatsPanel(p);
    EXPECT_STREQ(E(618).content, "kept") << n;
  }
  DeleteHeapObject(p, 1);
}

TEST_F(RecordStatsPanelTest, FloatsSaturate) {
  // A plain cast of a float outside the int32_t range, or of NaN, is undefined in C++, so the
  // helper has to settle these cases itself. NaN goes to the minimum, and values in range are cut
  // toward zero.
  EXPECT_EQ(PanelFloatToInt(1e10f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(PanelFloatToInt(-1e10f), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(PanelFloatToInt(std::nanf("")), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(PanelFloatToInt(-2.9f), -2);
  EXPECT_EQ(PanelFloatToInt(2.9f), 2);
}

TEST_F(RecordStatsPanelTest, PagesWrapAndCueOnlyWhenShown) {
  RecordStatsPanel* p = Make();
  struct Case {
    int32_t start;
    bool next;
    int32_t page;
  };
  // The step wraps modulo 5 even from a page out of range: 7 - 1 = 6 gives 1, 7 + 1 = 8 gives 3,
  // and 0 steps back to 4.
  for (const Case c : {Case{0, false, 4}, Case{4, true, 0}, Case{7, false, 1}, Case{7, true, 3}}) {
    p->page = c.start;
    if (c.next) {
      PanelNextPage(p);
    } else {
      PanelPreviousPage(p);
    }
    EXPECT_EQ(p->page, c.page) << c.start;
  }
  // Fading (not finished): the page changes, no cue, pageShown unchanged.
  p->page = 0;
  p->pageShown = 0;
  StartPanelFadeIn(p);
  // Cleared after the fade has started, so that whatever is recorded from here on comes from the
  // page changes.
  ClearFacadeRecords();
  PanelNextPage(p);
  EXPECT_EQ(p->page, 1);
  EXPECT_EQ(p->pageShown, 0);
  EXPECT_TRUE(RecordedFacadeCues().empty());
  Finish(p);
  // With the fade finished and the panel shown, the same call now also updates pageShown and plays
  // one cue.
  PanelNextPage(p);
  EXPECT_EQ(p->pageShown, 2);
  ASSERT_EQ(RecordedFacadeCues().size(), 1u);
  EXPECT_EQ(RecordedFacadeCues()[0], hd::kStatsPanelPageCue);
  // Shown after a fade-in; a fade-out while finished and shown hides it.
  EXPECT_EQ(IsPanelShown(p), 1u);
  StartPanelFadeOut(p);
  Finish(p);
  EXPECT_EQ(IsPanelShown(p), 0u);
  ClearFacadeRecords();
  // A finished fade is not enough for a cue: the panel must also be shown, and here it has faded
  // out.
  PanelNextPage(p);
  EXPECT_TRUE(RecordedFacadeCues().empty());
  DeleteHeapObject(p, 1);
}

TEST_F(RecordStatsPanelTest, FadeRestartsFromTheCurrentValue) {
  RecordStatsPanel* p = Make();
  StartPanelFadeIn(p);
  Finish(p);
  const float shown = p->fade.Current();
  StartPanelFadeIn(p);  // fully shown: nothing changes
  EXPECT_EQ(p->fade.finished, 1u);
  EXPECT_EQ(p->fade.Current(), shown);
  StartPanelFadeOut(p);
  // Five steps leave the fade-out unfinished; the two assertions below make sure the value really
  // lies between the ends.
  for (int i = 0; i < 5; ++i) p->fade.Run();
  const float midway = p->fade.Current();
  ASSERT_GT(midway, 0.0f);
  ASSERT_LT(midway, shown);
  StartPanelFadeIn(p);  // during the fade-out: in from where it is
  // Starting from the present value keeps the opacity from jumping when the direction is reversed.
  EXPECT_EQ(p->fade.start, midway);
  EXPECT_EQ(p->fade.target, hd::kStatsPanelShownLevel);
  DeleteHeapObject(p, 1);
}

TEST_F(RecordStatsPanelTest, GradeImagesAndStateOperations) {
  RecordStatsPanel* p = Make();
  // Slots 1 to 7 have five grades each, 0 to 4, at index (slot - 1) * 5 + grade: slot 7 with grade
  // 4 gives 6 * 5 + 4 = 34. Slot 0 and grade 5 lie outside and give null.
  EXPECT_EQ(PickGradeImage(p, 0, 2), nullptr);
  EXPECT_EQ(PickGradeImage(p, 3, 5), nullptr);
  EXPECT_EQ(PickGradeImage(p, 7, 4), &p->images[34]);
  EXPECT_EQ(PickGradeImage(p, 1, 0), &p->images[0]);
  p->EnterClosingConfirmed();
  EXPECT_EQ(p->state, kStateClosingConfirmed);
  EXPECT_EQ(p->IsConfirmed(), 1u);
  EXPECT_EQ(p->listenState, 0);
  p->EnterClosingDismissed();
  EXPECT_EQ(p->state, kStateClosingDismissed);
  EXPECT_EQ(p->IsConfirmed(), 0u);
  // The closing state ends in a frame step that finds the fade finished; that step also turns
  // drawing off.
  Finish(p);
  p->ObjectFrameRun();
  EXPECT_EQ(p->state, kStateClosed);
  EXPECT_EQ(GetHmclDrawSwitch(p), 0u);
  p->EnterOpening();
  EXPECT_EQ(p->state, kStateOpening);
  // A frame step before the fade-in is finished leaves the panel opening.
  p->ObjectFrameRun();
  EXPECT_EQ(p->state, kStateOpening);
  Finish(p);
  p->ObjectFrameRun();
  EXPECT_EQ(p->state, kStateActive);
  DeleteHeapObject(p, 1);
}

TEST_F(RecordStatsPanelTest, DrawSkipsTheThresholdAndDeletionClearsTheScenesPointers) {
  UseRecord(0, "A", {}, 0, 0, 0);
  RecordStatsPanel* p = Make();
  // The comparison is strict, so an opacity equal to the threshold draws nothing.
  p->fade.current = hd::kStatsPanelHiddenLevel;  // opacity equal to the threshold
  p->JobRun();
  EXPECT_TRUE(DrawnEntries().empty());
  p->fade.current = 0.25f;
  p->JobRun();
  ASSERT_EQ(DrawnEntries().size(), 1u);
  EXPECT_EQ(DrawnEntries()[0], hd::kStatsPanelDrawEntry);
  // These make sure the pointers were set, since otherwise the null checks after the deletion
  // would prove nothing.
  ASSERT_NE(E(617).attachedView, nullptr);
  ASSERT_NE(E(667).attachedView, nullptr);
  DeleteHeapObject(p, 1);
  // The images are part of the panel, so elements still pointing at them would refer to freed
  // memory.
  for (int32_t element : hd::kStatsPanelImageElements) EXPECT_EQ(E(element).attachedView, nullptr) << element;
}

TEST_F(RecordStatsPanelTest, WithoutASceneNothingIsWrittenOrDrawn) {
  UseRecord(0, "A", {}, 0, 0, 0);
  Object2D* saved = gDisplaySlotHub->slotObject[0];
  gDisplaySlotHub->slotObject[0] = nullptr;
  RecordStatsPanel* p = Make();
  FillRecordStatsPanel(p);
  // Full opacity rules out the threshold as the reason that nothing is drawn.
  p->fade.current = 1.0f;
  p->JobRun();
  EXPECT_TRUE(DrawnEntries().empty());
  // The panel is deleted while the slot is still empty, so its destructor also runs without a
  // scene. The scene is put back afterwards for the fixture's teardown.
  DeleteHeapObject(p, 1);
  gDisplaySlotHub->slotObject[0] = saved;
}

}  // namespace
