// The catalogue gallery (kind 40): its start on a settled and on a waiting
// catalogue, the empty catalogue's notice and close, the rows, and where
// the cursor stands when the gallery is built again (first visit, same
// entry, count changed).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/frontend/screens/online_screens.h"
#include "screens/manager/match_hub.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/panels/catalogue_gallery_panel.h"
#include "screens/set_b/panels/list_navigation.h"
#include "screens/set_b/panels/screen_set_b_host_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "tools/fixtures/item_registry_writer.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/draw2d/tests/draw2d_call_log.h"

namespace {

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

class GalleryEntry final : public CatalogueEntry {
 public:
  GalleryEntry(int32_t n, int32_t kind) : n(n), kind(kind) {}
  uint32_t Id(int32_t) override { return uint32_t(1200 + n); }
  const char* Name(int32_t) override { return name.c_str(); }
  int32_t QueryA(int32_t) override { return 0; }
  int32_t Category(int32_t) override { return kind; }
  int32_t Value(int32_t) override { return n; }
  int32_t QueryWithArg(int32_t x) override { return x; }
  int32_t QueryB(int32_t) override { return n % 2; }
  int32_t n, kind;
  std::string name = "gallery " + std::to_string(n);
};

class CatalogueGalleryTest
    : public set_b_test::CataloguePanelSuite<CatalogueGalleryPanel, set_b_data::kGalleryKind> {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    if (HasFatalFailure()) return;
    MakePanelWorld();
    if (withState_) MakeStateWithSlotEntry();
    if (HasFatalFailure()) return;
    Renew();
  }
  // n entries of the gallery's first category (and one of another), the
  // catalogue settled; each entry has a row of the item record table.
  void Holds(int32_t n) {
    ScopedThreadHeap heap{LastHeapIndex()};
    ScreenSetBCatalogue* c = gScreenSetBCatalogue;
    std::vector<fixtures::ItemRecordSpec> records;
    for (int32_t k = 0; k < 100; ++k) {
      fixtures::ItemRecordSpec r;
      r.key = uint32_t(1200 + k);
      records.push_back(r);
    }
    RunCatalogueLoads(c, records, CatalogueLoads::kTablesLoaded);
    AddCatalogueEntry(c, NewHeapObject<GalleryEntry>(99, 21));
    for (int32_t k = 0; k < n; ++k)
      AddCatalogueEntry(c, NewHeapObject<GalleryEntry>(k, sbd::kHubGalleryKinds[0]));
    c->runState = 10;
  }
};

using GalleryPlayerStepsTest = set_b_test::WithoutGameState<CatalogueGalleryTest>;

TEST_F(CatalogueGalleryTest, ASettledCatalogueOpensTheListAtOnce) {
  Holds(3);
  CatalogueGalleryPanel* p = Open();
  EXPECT_EQ(typeid(*p), typeid(CatalogueGalleryPanel));
  EXPECT_EQ(p->ownDesc.panelId, sbd::kGalleryElementIndex);
  EXPECT_EQ(p->subState, 7);
  EXPECT_EQ(p->itemCount, 3);  // the other category's entry is not shown
  EXPECT_NE(p->pictureMaterial, nullptr);
  p->StepGalleryPanel();
  EXPECT_EQ(p->subState, 8);
  EXPECT_EQ(p->namedParams.holdWord, 1);
}

TEST_F(CatalogueGalleryTest, AWaitingCatalogueIsResetAndAwaited) {
  CatalogueGalleryPanel* p = Open();
  EXPECT_EQ(p->subState, 5);
  p->StepGalleryPanel();
  EXPECT_EQ(p->subState, 6);
  p->StepGalleryPanel();
  EXPECT_EQ(p->subState, 6);  // not settled yet
  Holds(2);
  p->StepGalleryPanel();
  EXPECT_EQ(p->subState, 7);
  EXPECT_EQ(p->itemCount, 2);
}

// The list is loaded by the panel's ContentReady operation, reached through
// the panel base, and not before the catalogue has settled.
TEST_F(CatalogueGalleryTest, TheListIsLoadedByContentReady) {
  CatalogueGalleryPanel* p = Open();
  p->StepGalleryPanel();  // 5: reset, wait
  p->StepGalleryPanel();  // 6: not settled
  EXPECT_EQ(p->itemCount, 0);
  Holds(4);
  ScreenSetBPanel* base = p;
  base->ContentReady();
  EXPECT_EQ(p->itemCount, 4);
  EXPECT_EQ(p->listState.itemCount, 4);
  EXPECT_EQ(p->subState, 6);  // the operation loads the list only
}

TEST_F(CatalogueGalleryTest, AnEmptyCatalogueShowsItsNoticeAndCloses) {
  CatalogueGalleryPanel* p = Open();
  p->StepGalleryPanel();                // 5: reset, wait
  gScreenSetBCatalogue->runState = 10;  // settled, nothing listed
  p->StepGalleryPanel();
  EXPECT_EQ(p->subState, 9);
  p->StepGalleryPanel();
  EXPECT_EQ(p->subState, 10);
  EXPECT_TRUE(HubShowsText(sbd::kGalleryEmptyMessage));
  p->StepGalleryPanel();
  EXPECT_NE(p->state, 4);  // the notice is up: the panel waits
  AnswerHub(true);         // the player closes it
  for (int32_t f = 0; f < 600 && IsServiceMessageShowing() != 0; ++f) RunFrame();
  p->StepGalleryPanel();
  EXPECT_EQ(p->state, 4);  // left without a result
  EXPECT_EQ(p->result, 0);
}

TEST_F(CatalogueGalleryTest, RowsShowTheEntriesAndTheirFlags) {
  Holds(3);
  CatalogueGalleryPanel* p = Open();
  MoveListCursor(p, 0, 1, 0, 0, 0);
  p->UpdateGalleryList();
  for (int32_t k = 0; k < sbd::kGalleryRows; ++k) {
    SCOPED_TRACE(k);
    const sbd::GalleryRowRecords r = sbd::GalleryRowRecordsOf(k);
    if (!ExpectRowOfThreeCursorOnSecond(k, r)) continue;
    // Odd entries answer the flag: their value hidden, the marker shown.
    const int32_t flag = k % 2;
    EXPECT_EQ(Rec(r.value).hidden, uint32_t(flag));
    EXPECT_EQ(Rec(r.marker).hidden, uint32_t(1 - flag));
    // The value in words (each entry's value is its number, its id 1200 on).
    const char* value = Rec(r.value).content;
    EXPECT_EQ(std::string(value != nullptr ? value : ""),
              std::to_string(CatalogueEntryId(gScreenSetBCatalogue, k) - 1200) + sbd::kValueTextUnit);
  }
}

// The gallery's own records: the picture frame shows the panel's picture,
// the counters the position and the count, the two captions their text;
// an empty catalogue hides the frame.
TEST_F(CatalogueGalleryTest, TheFrameAndCountersShowTheListedEntry) {
  Holds(3);
  CatalogueGalleryPanel* p = Open();
  MoveListCursor(p, 0, 1, 0, 0, 0);
  p->UpdateGalleryList();
  EXPECT_EQ(Rec(sbd::kGalleryPictureRecord).attachedView, p->pictureMaterial);
  EXPECT_EQ(Rec(sbd::kGalleryCountRecord).numberShown, 1u);
  EXPECT_EQ(Rec(sbd::kGalleryCountRecord).numberValue, 3);
  EXPECT_EQ(Rec(sbd::kGalleryPositionRecord).numberValue, 2);
  for (const int32_t record : sbd::kGalleryTextRecords) EXPECT_EQ(Rec(record).contentId, sbd::kGalleryText);

  Close();
  Renew();
  p = Open();  // waiting
  p->StepGalleryPanel();
  gScreenSetBCatalogue->runState = 10;  // settled, nothing listed
  p->StepGalleryPanel();
  EXPECT_EQ(p->subState, 9);
  EXPECT_EQ(Rec(sbd::kGalleryPictureRecord).hidden, 1u);
}

TEST_F(CatalogueGalleryTest, ReEntryComesBackToTheSavedEntry) {
  struct Case {
    const char* name;
    int32_t moveTo;  // -1: never built before
    int32_t more;    // entries added before the panel is built again
  };
  const Case cases[] = {{"first visit", -1, 0}, {"same entry", 17, 0}, {"count changed", 17, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectReEntry(
        c.moveTo, [&] { Holds(20); },
        [&] {
          if (c.more > 0) {
            ScopedThreadHeap heap{LastHeapIndex()};
            for (int32_t k = 0; k < c.more; ++k)
              AddCatalogueEntry(gScreenSetBCatalogue,
                                NewHeapObject<GalleryEntry>(50 + k, sbd::kHubGalleryKinds[1]));
          }
          EXPECT_EQ(GetKindTableWord(gScreenSetBController, sbd::kMenuHubKind, 0), sbd::kGalleryHubWord);
        });
  }
}

TEST_F(CatalogueGalleryTest, ThePictureIsDrawnOnceTheListIsLoadedAndTheFadeIsUp) {
  CatalogueGalleryPanel* p = Open();  // waiting: sub-state 5
  p->fade.current = scd::kFadeFull;
  auto drawn = [&] {
    for (const Draw2DCall& c : Draw2DObjectCalls())
      if (c.nodeIndex == sbd::kGalleryElementIndex) return true;
    return false;
  };
  ClearDraw2DObjectCalls();
  ASSERT_NE(p->statusItem, nullptr);
  const uint32_t listDraws = p->statusItem->draws;
  DrawGalleryPanel(p);
  EXPECT_FALSE(drawn());                           // the list is not loaded yet
  EXPECT_EQ(p->statusItem->draws, listDraws + 1);  // the list object is drawn
  p->StepGalleryPanel();                           // 5: the catalogue reset
  Holds(2);
  p->StepGalleryPanel();  // 6: settled, the list loaded
  ASSERT_GE(p->subState, 7);
  p->fade.current = scd::kFadeFull;  // the fade in has run
  ClearDraw2DObjectCalls();
  DrawGalleryPanel(p);
  EXPECT_TRUE(drawn());
  p->fade.current = scd::kFadeZero;  // fade zero: nothing
  ClearDraw2DObjectCalls();
  DrawGalleryPanel(p);
  EXPECT_FALSE(drawn());
  const uint32_t before = p->statusItem->draws;
  p->state = 5;  // finished: nothing at all
  DrawGalleryPanel(p);
  EXPECT_EQ(p->statusItem->draws, before);
}

}  // namespace

// Without the current slot's figure the gallery first runs the flow host's
// player steps (sub-states 1 to 4) and then waits for the game state; with
// it the catalogue decides at once.
TEST_F(GalleryPlayerStepsTest, WithoutTheSlotsFigureThePlayerStepsComeFirst) {
  Holds(2);
  gScreenSetBController->playerIndex = 2;
  CatalogueGalleryPanel* p = Open();
  EXPECT_EQ(p->subState, 1);
  p->StepGalleryPanel();
  EXPECT_EQ(p->subState, 2);
  EXPECT_EQ(p->flowHost.IsSelectFlowRunning(), 1u);
  p->StepGalleryPanel();
  EXPECT_EQ(p->subState, 2);    // the choice has not reached its wait
  p->flowHost.selectState = 4;  // it waits for the player's record
  p->flowHost.recordPresent[2] = 1;
  p->StepGalleryPanel();
  EXPECT_EQ(p->subState, 3);
  p->StepGalleryPanel();
  EXPECT_EQ(p->subState, 4);
  EXPECT_EQ(p->flowHost.selectState, 5);  // the player's record chosen
  p->StepGalleryPanel();
  EXPECT_EQ(p->subState, 4);  // no game state yet
  MakeStateWithSlotEntry();
  p->StepGalleryPanel();
  EXPECT_EQ(p->subState, 7);  // the catalogue is settled: the list
  EXPECT_EQ(p->itemCount, 2);
}
