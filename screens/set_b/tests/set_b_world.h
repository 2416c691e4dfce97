// The world screen set B's tests run in: screen set A's world (the game
// manager's menu fixture, the record stores, the catalogue, the game data's
// item table, the pads) with a 2D scene also in display slot 9, the slot
// set B loads its scene into, as its loader leaves it once the files
// arrived. The frames deliver the game state's skin pack once and end the
// closing overlay's intro, as the file layer and the overlay's scene would.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/set_a/tests/set_a_world.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/panels/list_navigation.h"
#include "screens/set_b/panels/screen_set_b_host_panel.h"
#include "screens/set_b/panels/screen_set_b_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/screen_set_b_sequence.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_common/panel_elements.h"
#include "tools/fixtures/item_registry_writer.h"
#include "ui/draw2d/scene2d_records.h"

class Object2D;
class ScreenSetBCatalogue;
class ScreenSetBSequence;

namespace set_b_test {

class SetBWorld : public set_a_test::SetAWorld {
 protected:
  void SetUp() override;
  void RunFrame() override;

  // The game state made and its director's first build requested, so that
  // its current slot has its figure entry and the panels skip the player
  // steps (TearDown releases it).
  void MakeStateWithSlotEntry();
  // A panel suite's world: set B's 2D object built from its scene, the
  // overlay root on the scene heap and the controller made;
  // TakeDownPanelWorld deletes the overlay root and the controller again.
  static void MakePanelWorld();
  static void TakeDownPanelWorld();
  // Display slot 9's scene loaded (SetUp does it unless told not to).
  void LoadSetBScene();
  static Object2D* SetBScene();

  // How far RunCatalogueLoads runs the catalogue: until both its tables
  // are loaded, or until it has settled (its listing made too).
  enum class CatalogueLoads { kTablesLoaded, kSettled };
  // The catalogue reset and run (at most 20 runs) through the loads of its
  // item record table, the pack of `records`, and its graphics pair table,
  // each delivered as the file layer would once the catalogue asks.
  static void RunCatalogueLoads(ScreenSetBCatalogue* catalogue,
                                const std::vector<fixtures::ItemRecordSpec>& records, CatalogueLoads until);
  // The panel of the kind made by its maker on the scene heap, as the
  // controller makes it.
  template <typename Panel>
  static Panel* MakePanel(int32_t kind) {
    PanelDesc desc = DescOfKind(kind);
    ScopedThreadHeap heap{uint32_t(set_b_data::kSceneHeap)};
    return static_cast<Panel*>(gSetBPanelMakers[kind](&desc));
  }
  // A panel of the class built on the scene heap from a desc of the kind
  // (and the class's further arguments), without the maker.
  template <typename Panel, typename... Args>
  static Panel* NewPanel(int32_t kind, Args&&... args) {
    PanelDesc desc = DescOfKind(kind);
    ScopedThreadHeap heap{uint32_t(set_b_data::kSceneHeap)};
    return NewHeapObject<Panel>(&desc, std::forward<Args>(args)...);
  }
  // A desc as PanelDescInit leaves it, of the kind.
  static PanelDesc DescOfKind(int32_t kind) {
    PanelDesc desc;
    PanelDescInit(&desc);
    desc.kind = kind;
    return desc;
  }
  // The kind has a maker, and it builds a panel of the class (whose own
  // desc names the element index, when one is given); deleted again.
  template <typename Panel>
  static void ExpectMakerBuilds(int32_t kind, std::optional<int32_t> elementIndex = std::nullopt) {
    ASSERT_NE(gSetBPanelMakers[kind], nullptr);
    ScreenSetBPanel* p = MakePanel<ScreenSetBPanel>(kind);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(typeid(*p), typeid(Panel));
    if (elementIndex.has_value()) {
      EXPECT_EQ(p->ownDesc.panelId, *elementIndex);
    }
    DeleteHeapObject(p, 1);
  }
  // The host panel with a first child of the kind, made on the scene heap
  // as the controller makes it.
  static ScreenSetBHostPanel* MakeHostPanel(int32_t childKind) {
    PanelDesc desc;
    PanelDescInit(&desc);
    desc.childKind = childKind;
    ScopedThreadHeap heap{uint32_t(set_b_data::kSceneHeap)};
    return NewHeapObject<ScreenSetBHostPanel>(&desc);
  }

  // Record n of set B's scene (the scene has it).
  static const Scene2DElement& Rec(int32_t n) { return *panel_elements::Element(SetBScene(), n); }
  // Record n's hidden word; 0xFF for a record the scene does not have.
  static uint32_t Hidden(int32_t record) {
    const Scene2DElement* e = panel_elements::Element(SetBScene(), record);
    return e != nullptr ? e->hidden : 0xFFu;
  }

  // Row k of a registry list showing three entries with the cursor on the
  // second: past them its name hidden; a listed row's name shown and, on the
  // cursor's row only, the highlight in place of the frame. Answers whether
  // the row is listed.
  template <typename RowRecords>
  static bool ExpectRowOfThreeCursorOnSecond(int32_t k, const RowRecords& r) {
    if (k >= 3) {
      EXPECT_EQ(Rec(r.name).hidden, 1u);
      return false;
    }
    EXPECT_EQ(Rec(r.name).hidden, 0u);
    EXPECT_EQ(Rec(r.frame).hidden, k == 1 ? 1u : 0u);
    EXPECT_EQ(Rec(r.highlight).hidden, k == 1 ? 0u : 1u);
    return true;
  }

  // Where a list stands: the cursor's row on the page and the page's first
  // entry, for a panel built again to come back to.
  struct ListSpot {
    int32_t row, first;
  };
  static ListSpot SpotOf(const ScreenSetBPanel* panel) {
    return {panel->listState.cursorRow, panel->listState.scrollOffset};
  }
  // The list's cursor moved down `rows` times; where it stands then.
  static ListSpot MoveDown(ScreenSetBPanel* panel, int32_t rows) {
    for (int32_t k = 0; k < rows; ++k) MoveListCursor(panel, 0, 1, 0, 0, 0);
    return SpotOf(panel);
  }
  static void ExpectSpot(const ScreenSetBPanel* panel, const ListSpot& spot) {
    EXPECT_EQ(panel->listState.cursorRow, spot.row);
    EXPECT_EQ(panel->listState.scrollOffset, spot.first);
  }

  bool skinDelivered_ = false;
  bool loadSceneAtSetUp_ = true;
  // A panel suite makes the game state at set-up unless told not to
  // (WithoutGameState).
  bool withState_ = true;

  // The record chooser's scene objects of both sets.
  ScreenSetSceneProvider setBScenes_{&ConstructSetAPlayerDataFlow, &ConstructSetBPlayerDataFlow};
};

// A suite of a panel class that lists the catalogue, built by the maker of
// its kind: the catalogue made again (Renew), the panel built (Open) and
// deleted (Close; at tear-down too, with the catalogue and the panel world).
template <class ListPanel, int32_t kKind>
class CataloguePanelSuite : public SetBWorld {
 protected:
  void TearDown() override {
    Close();
    DeleteCatalogue();
    TakeDownPanelWorld();
    SetBWorld::TearDown();
  }
  void Close() {
    DeleteHeapObject(panel_, 1);
    panel_ = nullptr;
  }
  // A new catalogue (the old one's entries gone).
  void Renew() {
    DeleteCatalogue();
    ScopedThreadHeap heap{LastHeapIndex()};
    EnsureCatalogue();
  }
  ListPanel* Open(int32_t kind = kKind) {
    Close();
    panel_ = MakePanel<ListPanel>(kind);
    return panel_;
  }
  // Where the cursor stands when the panel is built again: from a fresh
  // kind table and catalogue that `fill` lists entries in, the panel built;
  // on a first visit (moveTo < 0) the cursor is on entry 0. Else the cursor
  // moved down `moveTo` rows and the panel closed, `between` changes what
  // the next build sees, and the panel built again has the same entry
  // selected on the same row of the same page.
  template <typename Fill, typename Between>
  void ExpectReEntry(int32_t moveTo, Fill fill, Between between) {
    Close();
    ResetControllerKindTable(gScreenSetBController);
    Renew();
    fill();
    ListPanel* p = Open();
    if (moveTo < 0) {
      EXPECT_EQ(p->listState.Selected(), 0);
      return;
    }
    const ListSpot spot = MoveDown(p, moveTo);
    Close();
    between();
    p = Open();
    EXPECT_EQ(p->listState.Selected(), moveTo);
    ExpectSpot(p, spot);
  }

  ListPanel* panel_ = nullptr;
};

// A panel suite before the game state is made: the current slot has no
// figure entry, so the panel runs its player steps.
template <class Suite>
class WithoutGameState : public Suite {
 protected:
  void SetUp() override {
    this->withState_ = false;
    Suite::SetUp();
  }
};

}  // namespace set_b_test
