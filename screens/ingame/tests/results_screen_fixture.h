// The results screen's test fixture: the screen built from the statics
// and a record store.
#pragma once

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/foundation/logical_input.h"
#include "engine/random.h"
#include "engine/records/actor_records.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_init.h"
#include "engine/records/settled_result.h"
#include "engine/records/slot_data.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/text/integer_text.h"
#include "match/data/rule_choices.h"
#include "match/fighter/facade_cues.h"
#include "match/state/item_table_object.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/per_user_online_table.h"
#include "render/display_timing.h"
#include "render/resources/graphics_object.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/handle_table.h"
#include "screens/ingame/results_screen.h"
#include "screens/ingame/tests/flow_test_support.h"
#include "screens/manager/display_slot_hub.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/scene2d/scene2d_resource.h"

using StoreLayout = RecordStoreInitLayout;

// Adds a record store, an actor record table, two fighters and a scene with test-owned elements to
// the flow fixture. Tests write their inputs through the helpers, run the whole screen or a single
// step, then read the store and the elements back.
class ResultsScreenTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    CreatePlayerRecordStore();
    // The global holder points at entryTable_, which points at the vector's bytes. Resizing
    // entries_ after this would leave entryTable_ stale.
    entries_.assign(ActorRecordEntryLayout::kSize * kActorRecordEntries, 0);
    entryTable_ = entries_.data();
    gActorRecordTableHolder = &entryTable_;
    for (int32_t k = 0; k < kLevelRowCount; ++k) SetRow(k, {0, 1});
    fighters_[0].side = 0;
    fighters_[1].side = 1;
    fighters_[0].tableIndex = 0;
    fighters_[1].tableIndex = 1;
    // Tests index this vector without a bounds check, so an element number of 220 or more would
    // run past its end.
    elements_.resize(220);
    sceneObject_ = std::make_unique<Object2D>(0);
    // The scene borrows the vector's storage: growing elements_ later would leave this pointer on
    // freed memory.
    sceneObject_->elementTable = elements_.data();
    sceneObject_->elementCount = static_cast<int32_t>(elements_.size());
  }
  void TearDown() override {
    // A screen clears its prize elements' views as it goes: before the scene.
    bare_.reset();
    // The elements belong to the test.
    sceneObject_->elementTable = nullptr;
    // Table and count are cleared as a pair, so the scene never claims elements without a table
    // behind them.
    sceneObject_->elementCount = 0;
    sceneObject_.reset();
    gActorRecordTableHolder = nullptr;
    DestroyPlayerRecordStore();
    FlowTest::TearDown();
  }

  // Asks for the base on each call, so a test that destroys and recreates the store reaches the
  // new one.
  static uint8_t* Store() { return GetRecordStoreBase(); }
  static int32_t Balance() { return int32_t(LoadBE32(Store() + StoreLayout::kBalance)); }
  static void SetBalance(int32_t value) { StoreBE32(Store() + StoreLayout::kBalance, uint32_t(value)); }
  // A row is two big-endian words, the points first and the level 4 bytes on. k is not
  // range-checked.
  static LevelRow Row(int32_t k) {
    const uint8_t* row = Store() + StoreLayout::kLevelRows + size_t(k) * StoreLayout::kLevelRowSize;
    return {int32_t(LoadBE32(row)), int32_t(LoadBE32(row + 4))};
  }
  static void SetRow(int32_t k, LevelRow value) {
    uint8_t* row = Store() + StoreLayout::kLevelRows + size_t(k) * StoreLayout::kLevelRowSize;
    StoreBE32(row, uint32_t(value.points));
    StoreBE32(row + 4, uint32_t(value.level));
  }
  // The sequence code goes back to 0 unless one is passed, so a test that needs a code must give
  // it on each call.
  static void SetStatics(uint32_t winner, int32_t win, int32_t loss, uint32_t sequence = 0) {
    GameStatics* g = GetGameStatics();
    SettledResult::SetWinner(uint8_t(winner));
    g->SetS32(FlowStaticsLayout::kWinReward, win);
    g->SetS32(FlowStaticsLayout::kLossReward, loss);
    g->SetU32(FlowStaticsLayout::kNextSequenceCode, sequence);
  }
  // What decides whether a match earns prizes: the winner side, the next
  // sequence code, side 0's kind id and the restricted-input word.
  struct PrizeMatch {
    uint32_t winner;
    uint32_t sequence;
    int32_t kindId;
    uint32_t restricted;
  };
  // Both rewards are zero here, so a prize case brings no points reward with it. The session word
  // stays set until something writes it again.
  void SetPrizeMatch(const PrizeMatch& m) {
    SetStatics(m.winner, 0, 0, m.sequence);
    fighters_[0].kindId = m.kindId;
    root_->lastPart.onlineSessionWord = m.restricted;
  }
  // Each side has a block of 32-bit gains: side 1, row 2 lies one stride and 8 bytes past the
  // start.
  static void SetGain(uint32_t side, int32_t k, int32_t gain) {
    GetGameStatics()->SetS32(kSideGainsOffset + side * kSideGainsStride + size_t(k) * 4, gain);
  }
  // The value is the big-endian 16-bit word 6 bytes into the slot's entry.
  void SetStat(int32_t side, int32_t slot, uint16_t value) {
    uint8_t* entry = GetEntryC(gActorRecordTableHolder, side);
    StoreBE16(
        entry + PlayerRecordLayout::kSlotEntries + size_t(slot) * PlayerRecordLayout::kSlotEntrySize + 6,
        value);
  }
  // A screen built without a hub, with the test's scene given afterwards,
  // for the steps run by themselves.
  ResultsScreen* BareScreen() {
    // The screen from an earlier call is destroyed here, so a pointer kept from that call must not
    // be used afterwards.
    bare_ = std::make_unique<ResultsScreen>(0u, 7u);
    bare_->sceneObject = sceneObject_.get();
    return bare_.get();
  }

  std::vector<uint8_t> entries_;
  uint8_t* entryTable_ = nullptr;
  std::vector<Scene2DElement> elements_;
  std::unique_ptr<Object2D> sceneObject_;
  std::unique_ptr<ResultsScreen> bare_;
};

// Fixture for the per-frame steps. It gives a bare screen the ids and the name that refresh needs,
// so refresh, pulse, update and draw run without the crediting steps.
class ResultsRefreshTest : public ResultsScreenTest {
 protected:
  void SetUp() override {
    ResultsScreenTest::SetUp();
    // Update leaves the elements alone until the scene is built; a test of the wait clears this
    // flag again.
    sceneObject_->builtFlag = 1;
    screen_ = BareScreen();
    // The steps' tests read the pads from the first update; the settle has
    // its own test.
    screen_->padSettle = 0;
    const char name[] = "Fighter";
    // The screen keeps the address, so the text lives in a fixture member that outlasts the
    // screen.
    screen_->results.nameRef = name_;
    std::memcpy(name_, name, sizeof(name));
    for (int32_t k = 0; k < kLevelRowCount; ++k) {
      screen_->results.levelItems[k].id = uint32_t(kResultsLevelElement + k);
      screen_->results.levelGainItems[k].id = uint32_t(kResultsLevelGainElement + k);
    }
    screen_->results.pointsItem.id = kResultsPointsElement;
    screen_->results.pointsGainItem.id = kResultsPointsGainElement;
  }
  Scene2DElement& E(int32_t n) { return elements_[size_t(n)]; }
  char name_[16] = {};
  ResultsScreen* screen_ = nullptr;
};
