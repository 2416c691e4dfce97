/*
 * Checks the player record chooser from construction to closing, by running it one frame at a time
 * and writing the words it reads. Most tests build a chooser through Make or MakeActive, set
 * fields such as the cursor, the pending request or the hub's answer, run a step and read back the
 * chooser, the scene elements and the record store. The fixtures point global hooks, tables and
 * the scene port at their own members and take them back in TearDown. A fade has to finish before
 * the frame that moves the chooser on from opening or closing, so Finish and ObjectFrameRun come
 * in pairs. The pad tests at the end go through ListenerFrame and button masks instead of writing
 * the cursor.
 */
#include "screens/manager/states/player_record_chooser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/files/resource_handle.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/logical_input.h"
#include "engine/indexed_registry.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_init.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/fighter/facade_cues.h"
#include "runtime/tests/armed_pad_script.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/record_stats_panel.h"
#include "screens/manager/states/screen_set_scene.h"
#include "screens/manager/states/tests/front_end_scene_support.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/set_a/screen_set_a_sequence.h"
#include "screens/set_b/screen_set_b_sequence.h"
#include "screens/set_common/player_data_flow.h"
#include "screens/set_common/screen_set_scene_provider.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/input/input_data.h"

namespace {

namespace hd = hmcl_data;
namespace md = manager_data;

// The catalogue's values for the payment tests: slot i is worth costs[i] a
// level, and one step lowers a slot by the amount.
int32_t gCosts[8] = {};
// The worth grows in a straight line with the level, so each step down in a slot costs the same:
// cost 5 at level 2 is 10, at level 1 it is 5. Slots outside 1..7 are worth 0, which also keeps
// the index inside gCosts.
int32_t TableCost(const uint8_t*, int32_t, int32_t slot, int32_t level) {
  return slot >= 1 && slot <= 7 ? gCosts[slot] * level : 0;
}
// What one step takes off a slot, whichever slot it is. A negative amount raises the value and 0
// leaves it alone; the step cases use both to reach the upper limit and the step counter's cap.
int32_t gAmount = 1;
int32_t TableAmount(const uint8_t*, int32_t, int32_t, int32_t, int32_t) { return gAmount; }

// Gives each test a record store, a request hub and a resource table, plus the flow words and
// scene port through which the chooser reaches the screen sets. Tests play the part of the hub and
// of the scene's flow by writing their state words directly.
class PlayerRecordChooserTest : public manager_test::FrontEndSceneFixture {
 protected:
  void SetUp() override {
    FrontEndSceneFixture::SetUp();
    manager_test::CreateHmclTask();
    CreateRequestHub(md::kRequestHubJobGroup);
    // A borrowed shortcut to the global hub, which the tests write to in order to fake requests
    // and answers. The fixture does not delete it.
    hub_ = gRequestHub;
    CreatePlayerRecordStore();
    // The resource table gets a plain pointer into this vector, so it must not be resized again
    // until TearDown has cleared the table. Record i holds i + 1 in its first three big-endian
    // words, so record 0 holds 1 and no record starts with a zero word.
    records_.resize(100);
    for (int32_t i = 0; i < 100; ++i)
      for (int32_t c = 0; c < 3; ++c) StoreBE32(records_[size_t(i)].bytes + 4 * c, uint32_t(i + 1));
    SetResourceTable(records_.data(), int32_t(records_.size()));
    SetSlotItemValueHooks(&TableCost, &TableAmount);
    // The costs and the amount are globals that outlive a single test, and the payment test
    // overwrites them, so each test starts again from 1.
    for (int32_t& c : gCosts) c = 1;
    gAmount = 1;
    // The screen set's controller words the scene object's flow reaches.
    gScreenSetFlowWords.playerIndex = &flowPlayer_;
    gScreenSetFlowWords.nameIndex = &flowName_;
    gScreenSetFlowWords.auxPlayerWord = &flowAux_;
    gScreenSetFlowWords.profileChanged = &profileChanged_;
    // The chooser makes its scene object through the screen sets' port.
    SetScreenSetScenePort(&scenes_);
  }
  // The port, the flow words and the resource table point at members of this fixture, so they are
  // cleared before those members go away. The base fixture is taken down last because it was set
  // up first.
  void TearDown() override {
    SetScreenSetScenePort(nullptr);
    gScreenSetFlowWords = ScreenSetFlowWords{};
    SetSlotItemValueHooks(nullptr, nullptr);
    SetResourceTable(nullptr, 0);
    DestroyPlayerRecordStore();
    FrontEndSceneFixture::TearDown();
  }
  // A record counts as in use once it has a name, so writing the name is what activates it. Values
  // go to slots 1..7 in order; further ones are ignored, and slots without a value keep what they
  // held. {3, 1} sets slot 1 to 3 and slot 2 to 1.
  void UseRecord(int32_t n, const char* name, std::vector<int32_t> values = {}) {
    uint8_t* r = GetPlayerRecord(n);
    std::strcpy(reinterpret_cast<char*>(r + IdRecordLayout::kName), name);
    for (size_t s = 0; s < values.size() && s < 7; ++s) SetSlotEntryValue(r, 1, int32_t(s + 1), values[s]);
  }
  // Writes the first counted entry of the store as two big-endian 16-bit words, key 0 and then the
  // value. Allowance() searches for key 0, so it finds this same entry.
  void SetAllowance(uint16_t value) {
    uint8_t* entry = GetRecordStoreBase() + RecordStoreInitLayout::kCountedEntries;
    StoreBE16(entry, 0);
    StoreBE16(entry + 2, value);
  }
  uint16_t Allowance() { return WordEntryValue(FindWordEntry(GetRecordStoreBase(), 0)); }
  // Runs the constructor only, so the chooser is still idle and its fade has not begun. The caller
  // owns the result and ends it with DeleteHeapObject.
  PlayerRecordChooser* Make(int32_t mode, int32_t player) {
    return NewHeapObject<PlayerRecordChooser>(int32_t(ManagerHeapIndex()), mode, player);
  }
  // Runs the fade alone, without a chooser frame, so the state changes only at the next
  // ObjectFrameRun. The limit of 200 runs keeps a fade that does not end from hanging the test.
  void Finish(FloatParam* f) {
    for (int i = 0; i < 200 && f->finished == 0; ++i) f->Run();
  }
  // The hub reports an answer: `answered` with the yes word or the option.
  void Answer(bool answered, int32_t kind, int32_t selectionOrChoice) {
    // State 5 is a request that has come to its end, and stateFlag tells whether it was answered.
    // A question reads selection 0 as yes. The option taken in a choice is read from resultValue,
    // which is not set here, so a test of a choice has to add it.
    hub_->state = 5;
    hub_->stateFlag = answered ? 1 : 0;
    hub_->opKind = kind;
    hub_->selection = selectionOrChoice;
    hub_->choice = selectionOrChoice;
  }
  void Idle() { hub_->state = 0; }
  // Walks the chooser from idle to active: the first frame opens it, the fade is run to its end,
  // and the second frame makes it active. With a mode from 3 to 7 and a record in use this needs
  // profileChanged_ at 0, or the chooser would wait for a save instead of opening.
  PlayerRecordChooser* MakeActive(int32_t mode, int32_t player) {
    PlayerRecordChooser* c = Make(mode, player);
    Idle();
    c->ObjectFrameRun();
    Finish(&c->fade);
    c->ObjectFrameRun();
    EXPECT_EQ(c->state, kStateActive);
    hub_->state = 1;  // busy: no answer
    return c;
  }

  RequestHub* hub_ = nullptr;
  std::vector<ResourceRecord> records_;
  // The indices start at -1, which is no record, so a test can tell that the flow wrote them. A
  // hand-over of record 2 turns flowPlayer_ from -1 into 2.
  int32_t flowPlayer_ = -1, flowName_ = -1, flowAux_ = -1, profileChanged_ = 0;
  ScreenSetSceneProvider scenes_{&ConstructSetAPlayerDataFlow, &ConstructSetBPlayerDataFlow};
};

// Records 0, 2 and 5 are in use, and that pattern can be seen in the flags of modes 3, 4 and 7.
// The other modes enable all eight rows, including the empty records and the extra item in row 7.
TEST_F(PlayerRecordChooserTest, SetUpByMode) {
  UseRecord(0, "R0");
  UseRecord(2, "R2");
  UseRecord(5, "R5");
  struct Case {
    int32_t mode;
    char scene;  // 0: none; 'A' / 'B': the player-data flow of set A / B
    int32_t panelGroup;
    int32_t hmclState;
    int32_t tableSelect;
    // The cursor column counts only for modes that open on the action list. On the record list the
    // cursor is expected on the selected record instead.
    int32_t cursor, count;
    int32_t flags[8];
    int32_t outcome;
  };
  // Modes 2 and 8 open on the three actions, the others on the eight record rows. Mode 8 alone has
  // no scene object and uses its own panel group and state. Values without a case of their own,
  // such as 0, 9 and -3, come out like mode 1.
  const Case cases[] = {
      {1, 'A', 51, 8, 0, 2, 8, {1, 1, 1, 1, 1, 1, 1, 1}, 0},
      {2, 'A', 51, 8, 1, 0, 3, {1, 1, 1, 1, 1, 1, 1, 1}, 2},
      {3, 'A', 51, 8, 0, 2, 8, {1, 0, 1, 0, 0, 1, 0, 0}, 0},
      {4, 'B', 51, 8, 0, 2, 8, {1, 0, 1, 0, 0, 1, 0, 0}, 0},
      {7, 'B', 51, 8, 0, 2, 8, {1, 0, 1, 0, 0, 1, 0, 0}, 0},
      {8, 0, 84, 6, 1, 0, 3, {1, 1, 1, 1, 1, 1, 1, 1}, 0},
      {0, 'A', 51, 8, 0, 2, 8, {1, 1, 1, 1, 1, 1, 1, 1}, 0},
      {9, 'A', 51, 8, 0, 2, 8, {1, 1, 1, 1, 1, 1, 1, 1}, 0},
      {-3, 'A', 51, 8, 0, 2, 8, {1, 1, 1, 1, 1, 1, 1, 1}, 0},
  };
  // Record 5 differs from the player argument 2 given below, so the selected record shows which of
  // the two a mode went by.
  StoreBE32(GetRecordStoreBase(), 5);  // the store's current record
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    PlayerRecordChooser* c = Make(k.mode, 2);
    EXPECT_EQ(c->mode, k.mode);
    EXPECT_EQ(c->playerArgument, 2);
    EXPECT_EQ(c->state, kStateIdle);
    EXPECT_EQ(GetHmclStateId(), k.hmclState);
    if (k.scene == 0) {
      EXPECT_EQ(c->sceneObject, nullptr);
    } else {
      ASSERT_NE(c->sceneObject, nullptr);
      EXPECT_EQ(c->sceneObject->IsFlowIdle(), 1u);
    }
    ASSERT_NE(c->statsPanel, nullptr);
    EXPECT_EQ(static_cast<JobHandler*>(c->statsPanel)->group, k.panelGroup);
    EXPECT_EQ(c->tableSelect, k.tableSelect);
    const int32_t selected = k.mode == 2 ? 5 : 2;  // mode 2 takes the store's current record
    EXPECT_EQ(c->selectedRecord, selected);
    EXPECT_EQ(c->statsPanel->recordIndex, selected);
    EXPECT_EQ(c->axisA.cursor, k.tableSelect == 0 ? selected : k.cursor);
    EXPECT_EQ(c->axisA.count, k.count);
    EXPECT_EQ(c->axisA.wrap, 1);
    EXPECT_EQ(c->axisA.enabled, 1);
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(c->recordFlags[i], k.flags[i]) << i;
    EXPECT_EQ(c->outcome, k.outcome);
    if (k.tableSelect == 1) {
      EXPECT_EQ(c->actionFlags[2], 1);  // three records in use, the selected one among them
    }
    EXPECT_EQ(c->params.keys[0].frames, hd::kChooserKeySteps);
    DeleteHeapObject(c, 1);
  }
}

// The records run from 0 to 6, so 7 is the first index past them even though the list has a row 7.
// playerArgument keeps the number as it was given, while selectedRecord stays at 0.
TEST_F(PlayerRecordChooserTest, PlayerOutsideTheRecordsAndABadCurrentRecordKeepTheSelection) {
  UseRecord(0, "R0");
  for (int32_t player : {-1, 7, 100}) {
    PlayerRecordChooser* c = Make(1, player);
    EXPECT_EQ(c->playerArgument, player);
    EXPECT_EQ(c->selectedRecord, 0);
    DeleteHeapObject(c, 1);
  }
  // Mode 2 with a current-record word outside 0..6 keeps the selection.
  for (uint32_t word : {7u, 0xFFFFFFFFu}) {
    // In mode 2 the store's word would replace the selection, but 7 lies past the last record and
    // 0xFFFFFFFF reads as -1 when signed. Both are passed over and player 3 stays selected.
    StoreBE32(GetRecordStoreBase(), word);
    PlayerRecordChooser* c = Make(2, 3);
    EXPECT_EQ(c->selectedRecord, 3) << word;
    EXPECT_EQ(c->statsPanel->recordIndex, 3);
    DeleteHeapObject(c, 1);
  }
}

TEST_F(PlayerRecordChooserTest, IdleOpensAtOnceOrAsTheSceneAllows) {
  UseRecord(4, "R4");
  // A changed profile is saved first (modes 3..7): an idle flow starts its
  // save and the chooser waits; a flow already saving waits for the end.
  struct Case {
    int32_t mode;
    int32_t changed;
    int32_t activeKind, saveState;  // the flow's state
    bool opens;
    bool saveStarted;
  };
  // activeKind 2 is the save flow, and its saveState runs from 3 at the start to 10 at the end.
  // Modes 1 and 8 open whatever the changed word says. Mode 3 opens if nothing changed or the save
  // has reached 10; mode 5 stays idle at 4, and from an idle flow it starts a save.
  const Case cases[] = {
      {1, 1, 0, 0, true, false},  {8, 1, 0, 0, true, false},  {3, 0, 0, 0, true, false},
      {3, 1, 2, 10, true, false}, {5, 1, 2, 4, false, false}, {5, 1, 0, 0, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    profileChanged_ = k.changed;
    PlayerRecordChooser* c = Make(k.mode, 4);
    // Mode 8 has no scene object, so there is no flow state to set for it.
    if (c->sceneObject != nullptr) {
      c->sceneObject->activeKind = k.activeKind;
      c->sceneObject->saveState = k.saveState;
    }
    c->ObjectFrameRun();
    EXPECT_EQ(c->state, k.opens ? kStateOpening : kStateIdle) << k.changed << k.activeKind << k.saveState;
    if (c->sceneObject != nullptr && k.saveStarted) {
      EXPECT_EQ(c->sceneObject->activeKind, 2);
      EXPECT_EQ(c->sceneObject->saveState, 3);
    }
    DeleteHeapObject(c, 1);
  }
  // An inactive player record opens at once in modes 3 to 7.
  profileChanged_ = 1;
  // Only record 4 is in use, so record 1 is the inactive one here. With nothing in it to keep, the
  // changed profile causes no wait.
  PlayerRecordChooser* c = Make(6, 1);
  c->ObjectFrameRun();
  EXPECT_EQ(c->state, kStateOpening);
  DeleteHeapObject(c, 1);
}

// The checks in the loop read what the constructor left in the scene, since no refresh is called
// before them. With only record 1 in use in mode 3, row 1 is both the cursor row and the single
// enabled row.
TEST_F(PlayerRecordChooserTest, RecordListRefresh) {
  UseRecord(1, "One");
  PlayerRecordChooser* c = Make(3, 1);
  EXPECT_EQ(CursorOf(c), 1);
  for (int32_t d = 0; d < 8; ++d) {
    const hd::ChooserRow& row = hd::kChooserRowTable[d];
    SCOPED_TRACE(d);
    EXPECT_EQ(E(row.normalFrame).hidden, d == 1 ? 1u : 0u);
    EXPECT_EQ(E(row.cursorFrame).hidden, d == 1 ? 0u : 1u);
    if (d == 1) {
      EXPECT_STREQ(E(row.nameElement).content, "One");
      EXPECT_FLOAT_EQ(E(row.nameElement).tint[0], 1.0f * hd::kStatsColourScale);  // record 0
    } else if (d < 7) {
      // An empty record shows a fixed text by its id, while a record in use shows its name as a
      // string, so the two branches look at different fields of the element.
      EXPECT_EQ(E(row.nameElement).contentId, hd::kChooserEmptyNameText);
      EXPECT_FLOAT_EQ(E(row.nameElement).tint[0], 3.0f * hd::kStatsColourScale);  // record 2
    } else {
      EXPECT_EQ(E(row.nameElement).content, nullptr);  // the extra item gets no name
      EXPECT_FLOAT_EQ(E(row.nameElement).tint[0], 3.0f * hd::kStatsColourScale);
    }
    // A negative index means the row has no such element, so it must not be used to look one up.
    if (row.markElement >= 0) {
      EXPECT_EQ(E(row.markElement).hidden, c->recordFlags[d] == 0 ? 1u : 0u);
    }
    EXPECT_EQ(E(row.labelElement).hidden, c->recordFlags[d] == 0 ? 1u : 0u);
    EXPECT_STREQ(E(row.labelElement).content, row.label);
  }
  // A request in progress leaves the lists and the second action flag alone.
  c->pendingRequest = 2;
  // 7 and "kept" are marker values. A refresh that went ahead would put the name "One" back in the
  // row, so finding both markers afterwards shows that nothing was written.
  c->actionFlags[1] = 7;
  E(hd::kChooserRowTable[1].nameElement).content = "kept";
  RefreshChooserLists(c);
  EXPECT_EQ(c->actionFlags[1], 7);
  EXPECT_STREQ(E(hd::kChooserRowTable[1].nameElement).content, "kept");
  DeleteHeapObject(c, 1);
}

TEST_F(PlayerRecordChooserTest, NegativeRowElementsAreSkipped) {
  // Row 7 has no availability mark: the refresh never writes element -1.
  PlayerRecordChooser* c = Make(1, 0);
  // Guards the premise of the test: if row 7 had a mark, the refresh below would run without
  // meeting a negative index and would prove nothing.
  ASSERT_LT(hd::kChooserRowTable[7].markElement, 0);
  RefreshRecordList(c);
  DeleteHeapObject(c, 1);
}

TEST_F(PlayerRecordChooserTest, ActionListRefreshAndTableSwitch) {
  // Slot 1 at level 1 with a cost of 1 makes the record worth 1, which is enough to enable the
  // second action. The third action needs another record in use, which record 3 provides.
  UseRecord(0, "Zero", {1});
  UseRecord(3, "Three");
  PlayerRecordChooser* c = Make(1, 0);
  SelectChooserTable(c, 1);
  EXPECT_EQ(c->tableSelect, 1);
  EXPECT_EQ(CursorOf(c), 0);
  EXPECT_EQ(c->axisA.count, 3);
  EXPECT_EQ(c->actionFlags[2], 1);
  EXPECT_EQ(c->actionFlags[1], 1);  // the record's slots are worth something
  EXPECT_STREQ(E(hd::kActionNameElement).content, "Zero");
  EXPECT_EQ(E(hd::kActionNormalFrames).hidden, 1u);
  EXPECT_EQ(E(hd::kActionCursorFrames).hidden, 0u);
  EXPECT_EQ(E(hd::kActionNormalFrames + 1).hidden, 0u);
  EXPECT_EQ(E(hd::kActionCursorFrames + 1).hidden, 1u);
  // One record in use: no third action.
  std::memset(GetPlayerRecord(3) + IdRecordLayout::kName, 0, 4);
  // Selecting the table again works the action flags out anew. Record 3 has just lost its name, so
  // record 0 is the only one left in use and the third action is switched off and dimmed.
  SelectChooserTable(c, 1);
  EXPECT_EQ(c->actionFlags[2], 0);
  EXPECT_FLOAT_EQ(E(hd::kActionTexts + 2).tint[0], 3.0f * hd::kStatsColourScale);
  // An empty selected record shows the grey and text 310.
  c->selectedRecord = 4;
  RefreshActionList(c);
  EXPECT_FLOAT_EQ(E(hd::kActionNameElement).tint[0], hd::kChooserEmptyGrey);
  EXPECT_EQ(E(hd::kActionNameElement).contentId, hd::kChooserEmptyNameText);
  // Back to the record list in mode 3: records in use only, never the extra item.
  c->mode = 3;
  c->selectedRecord = 0;
  // The record flags are worked out again for the mode set just above. Record 3 was emptied
  // earlier, so of the eight rows only record 0 stays enabled.
  SelectChooserTable(c, 0);
  EXPECT_EQ(c->axisA.count, 8);
  EXPECT_EQ(c->recordFlags[0], 1);
  EXPECT_EQ(c->recordFlags[3], 0);
  EXPECT_EQ(c->recordFlags[7], 0);
  DeleteHeapObject(c, 1);
}

TEST_F(PlayerRecordChooserTest, CursorFollowsTheSelectionAndThePanel) {
  UseRecord(0, "A");
  UseRecord(2, "C");
  PlayerRecordChooser* c = Make(1, 0);
  RecordStatsPanel* panel = c->statsPanel;
  struct Case {
    int32_t cursor;
    int32_t selected;
    float panelTarget;
  };
  // The order of the cases matters, as one chooser goes through them all. Cursor 3 selects an
  // empty record and hides the panel; cursor 7 is the extra item and no record, so the selection
  // stays at 3 and the panel stays hidden.
  for (const Case k : {Case{2, 2, hd::kStatsPanelShownLevel}, Case{3, 3, hd::kStatsPanelHiddenLevel},
                       Case{7, 3, hd::kStatsPanelHiddenLevel}}) {
    c->cursor = k.cursor;
    c->OnInputAccepted(2);
    EXPECT_EQ(c->selectedRecord, k.selected) << k.cursor;
    EXPECT_EQ(panel->fade.target, k.panelTarget) << k.cursor;
  }
  // The panel took record 2 while it was shown. Moving on to the empty record 3 only hid it and
  // did not give it a new index.
  EXPECT_EQ(panel->recordIndex, 2);
  // Mode 8 ignores the cursor.
  c->mode = 8;
  c->cursor = 0;
  c->OnInputAccepted(1);
  EXPECT_EQ(c->selectedRecord, 3);
  DeleteHeapObject(c, 1);
}

TEST_F(PlayerRecordChooserTest, ButtonsByListAndMode) {
  UseRecord(0, "A");
  UseRecord(1, "B");
  struct Case {
    const char* name;
    int32_t mode, table, cursor, selected;
    bool confirm;
    int32_t outcome, state, closeMode, handoff, pending;
  };
  // closeMode tells what follows the fade-out: 0 goes back to the record list, 1 goes on to the
  // action list and 2 is a final closing. The hand-over cases stay active with handoff 1, because
  // the scene's flow has to load the record before the chooser may close.
  const Case cases[] = {
      {"extra item", 1, 0, 7, 0, true, 3, kStateClosingConfirmed, 2, 0, 0},
      {"active record goes to the actions", 2, 0, 0, 0, true, 2, kStateClosingConfirmed, 1, 0, 0},
      {"empty record", 1, 0, 4, 4, true, 1, kStateClosingConfirmed, 2, 0, 0},
      {"hand-over", 4, 0, 1, 1, true, 0, kStateActive, 2, 1, 0},
      {"inactive does nothing", 4, 0, 5, 5, true, 0, kStateActive, 2, 0, 0},
      {"action 0", 1, 1, 0, 1, true, 2, kStateClosingConfirmed, 2, 0, 0},
      {"action 1 asks", 1, 1, 1, 1, true, 0, kStateActive, 2, 0, 1},
      {"action 2 asks", 1, 1, 2, 1, true, 0, kStateActive, 2, 0, 5},
      {"mode 8 action", 8, 1, 0, 1, true, 5, kStateClosingDismissed, 2, 0, 0},
      {"back from records", 2, 0, 0, 0, false, 4, kStateClosingDismissed, 2, 0, 0},
      {"back hands over", 5, 0, 1, 1, false, 0, kStateActive, 2, 1, 0},
      {"back from actions", 1, 1, 0, 1, false, 0, kStateClosingConfirmed, 0, 0, 0},
      {"mode 8 back", 8, 1, 0, 1, false, 5, kStateClosingDismissed, 2, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PlayerRecordChooser* c = MakeActive(k.mode, 0);
    // Mode 2 already sets outcome 2 in its constructor, so the word is cleared to show what the
    // button itself does. The list, cursor and selection are written directly too, so each case
    // starts on its list without walking there.
    c->outcome = 0;
    c->tableSelect = k.table;
    c->cursor = k.cursor;
    c->selectedRecord = k.selected;
    c->playerArgument = 1;
    if (k.confirm) {
      ChooserConfirm(c);
    } else {
      ChooserBack(c);
    }
    EXPECT_EQ(c->outcome, k.outcome);
    EXPECT_EQ(c->state, k.state);
    EXPECT_EQ(c->panelCloseMode, k.closeMode);
    EXPECT_EQ(c->sceneHandoff, k.handoff);
    EXPECT_EQ(c->pendingRequest, k.pending);
    if (k.handoff == 1) {
      EXPECT_EQ(c->sceneObject->activeKind, 1);  // the record selection started
      EXPECT_EQ(c->sceneObject->selectState, 1);
      // The chooser stops listening to the pads while the flow works, so a second press cannot
      // start another selection.
      EXPECT_EQ(c->listenState, 0);
    }
    DeleteHeapObject(c, 1);
  }
}

TEST_F(PlayerRecordChooserTest, PaymentAndStepRequests) {
  struct Case {
    const char* name;
    int32_t kind;
    std::vector<int32_t> values;  // slots 1..7
    std::vector<int32_t> costs;   // per step, slots 1..7
    int32_t pool;
    uint16_t allowance;
    int32_t amount;
    int32_t total;               // requestTotal
    std::vector<int32_t> after;  // stepValues 1..7
    int32_t stepCount, stepsLeft;
  };
  // Both kinds lower the slots in turn, one step each per round. With levels 2 and 2 at cost 3 and
  // a pool of 7, slot 1 pays 3 and slot 2 pays 3; the 1 left cannot pay a third step, so the total
  // is 6 and both end at 1. Four free steps on 3, 1 and 2 in slots 1, 2 and 7 go to slots 1, 2, 7
  // and 1 again, leaving 1, 0 and 1. Payment ends at the first step it cannot afford, even if a
  // later slot is cheaper.
  const Case cases[] = {
      {"pool covers all",
       2,
       {2, 1, 0, 0, 0, 0, 0},
       {5, 7, 1, 1, 1, 1, 1},
       100,
       0,
       1,
       17,
       {0, 0, 0, 0, 0, 0, 0},
       0,
       0},
      {"round robin until the pool is out",
       2,
       {2, 2, 0, 0, 0, 0, 0},
       {3, 3, 1, 1, 1, 1, 1},
       7,
       0,
       1,
       6,
       {1, 1, 0, 0, 0, 0, 0},
       0,
       0},
      {"stops at the first too-dear step",
       2,
       {1, 1, 0, 0, 0, 0, 0},
       {9, 1, 1, 1, 1, 1, 1},
       5,
       0,
       1,
       0,
       {1, 1, 0, 0, 0, 0, 0},
       0,
       0},
      {"empty pool",
       2,
       {1, 0, 0, 0, 0, 0, 0},
       {1, 1, 1, 1, 1, 1, 1},
       0,
       0,
       1,
       0,
       {1, 0, 0, 0, 0, 0, 0},
       0,
       0},
      {"steps spread", 3, {3, 1, 0, 0, 0, 0, 2}, {}, 0, 4, 1, 0, {1, 0, 0, 0, 0, 0, 1}, 4, 0},
      {"steps left over", 3, {1, 0, 0, 0, 0, 0, 0}, {}, 0, 5, 1, 0, {0, 0, 0, 0, 0, 0, 0}, 1, 4},
      {"no allowance", 3, {5, 5, 0, 0, 0, 0, 0}, {}, 0, 0, 1, 0, {5, 5, 0, 0, 0, 0, 0}, 0, 0},
      {"all zero", 3, {0, 0, 0, 0, 0, 0, 0}, {}, 0, 9, 1, 0, {0, 0, 0, 0, 0, 0, 0}, 0, 9},
      {"never below 0", 3, {3, 0, 0, 0, 0, 0, 0}, {}, 0, 1, 10, 0, {0, 0, 0, 0, 0, 0, 0}, 1, 0},
      {"never above 100", 3, {150, 0, 0, 0, 0, 0, 0}, {}, 0, 1, -1, 0, {100, 0, 0, 0, 0, 0, 0}, 1, 0},
      {"at most 9999 steps counted",
       3,
       {5, 0, 0, 0, 0, 0, 0},
       {},
       0,
       10050,
       0,
       0,
       {5, 0, 0, 0, 0, 0, 0},
       9999,
       0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    UseRecord(0, "Zed", k.values);
    // costs[0] belongs to slot 1, hence the shift by one. The step cases list no costs and keep
    // those of the case before them, which does not matter because their steps are paid from the
    // allowance.
    for (size_t i = 0; i < k.costs.size(); ++i) gCosts[i + 1] = k.costs[i];
    gAmount = k.amount;
    SetRecordStoreBalance(k.pool);
    SetAllowance(k.allowance);
    PlayerRecordChooser* c = Make(1, 0);
    Idle();
    PrepareRecordRequest(c, k.kind);
    EXPECT_EQ(c->pendingRequest, k.kind);
    EXPECT_EQ(c->requestTotal, k.total);
    for (int32_t i = 1; i <= 7; ++i) EXPECT_EQ(c->stepValues[i], k.after[size_t(i - 1)]) << i;
    // With an amount of 0 the slot stays at 5 and the steps run until the allowance of 10050 is
    // used up. The count stops at 9999, yet stepsLeft still ends at 0.
    EXPECT_EQ(c->stepCount, k.stepCount);
    EXPECT_EQ(c->stepsLeft, k.stepsLeft);
    EXPECT_STREQ(c->textBuffers[0], "Zed");
    if (k.kind == 2) {
      // Buffer 2 means something different for each kind. For a payment it is what stays in the
      // pool, 100 - 17 = 83 in the first case, with the price in buffer 1. For steps it is the
      // number of steps used, with the remainder in buffer 3.
      EXPECT_EQ(std::string(c->textBuffers[1]), std::to_string(k.total));
      EXPECT_EQ(std::string(c->textBuffers[2]), std::to_string(k.pool - k.total));
    } else {
      EXPECT_EQ(std::string(c->textBuffers[2]), std::to_string(k.stepCount));
      EXPECT_EQ(std::string(c->textBuffers[3]), std::to_string(k.stepsLeft));
    }
    EXPECT_EQ(GetRecordStoreBalance(), k.pool);  // preparing takes nothing yet
    EXPECT_EQ(hub_->opKind, kServiceQuestion);
    EXPECT_EQ(hub_->textId, k.kind == 2 ? hd::kChooserPayText : hd::kChooserStepText);
    DeleteHeapObject(c, 1);
  }
}

TEST_F(PlayerRecordChooserTest, ChoiceRequestOptions) {
  UseRecord(0, "Ann", {1});
  struct Case {
    int32_t pool;
    uint16_t allowance;
    int32_t first, second;
  };
  // The first option needs something in the pool and the second something in the allowance. A pool
  // of -2 disables the first option just as 0 does, so the test is for more than zero.
  for (const Case k : {Case{0, 0, 0, 0}, Case{5, 0, 1, 0}, Case{0, 3, 0, 1}, Case{-2, 1, 0, 1}}) {
    SetRecordStoreBalance(k.pool);
    SetAllowance(k.allowance);
    PlayerRecordChooser* c = Make(1, 0);
    Idle();
    PrepareRecordRequest(c, 1);
    EXPECT_EQ(c->optionEnabled[0], k.first);
    EXPECT_EQ(c->optionEnabled[1], k.second);
    EXPECT_EQ(hub_->opKind, kServiceChoice);
    EXPECT_EQ(hub_->textId, hd::kChooserChoiceText);
    EXPECT_EQ(hub_->optionCount, 2);
    EXPECT_STREQ(c->optionLabels[0], "T30224");
    DeleteHeapObject(c, 1);
  }
  // Kinds outside 1..5 submit nothing.
  PlayerRecordChooser* c = Make(1, 0);
  Idle();
  hub_->textId = 0;
  // An unknown kind is still stored as the pending request, but no text reaches the hub, so the
  // cleared textId stays 0.
  PrepareRecordRequest(c, 6);
  EXPECT_EQ(c->pendingRequest, 6);
  EXPECT_EQ(hub_->textId, 0);
  DeleteHeapObject(c, 1);
}

TEST_F(PlayerRecordChooserTest, AnswersAreAppliedOnce) {
  struct Case {
    const char* name;
    int32_t kind;
    bool answered;
    bool yes;
    int32_t choice;
    int32_t pendingAfter;
    bool marked;
  };
  // The kinds form a chain: choice 1 leads on to payment 2 or steps 3, and a refusal of either
  // leads back to the choice. Refusing the summary, kind 5, ends with nothing pending. An answered
  // choice takes the hub's mark away, and an answered payment puts it back.
  const Case cases[] = {
      {"choice not answered keeps the mark", 1, false, false, 0, 0, true},
      {"choice of the pool", 1, true, false, 0, 2, false},
      {"choice of the steps", 1, true, true, 1, 3, false},
      {"payment not answered", 2, false, false, 0, 1, false},
      {"payment refused", 2, true, false, 0, 1, true},
      {"payment accepted", 2, true, true, 0, 0, true},
      {"steps refused", 3, true, false, 0, 1, true},
      {"summary refused", 5, true, false, 0, 0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    UseRecord(0, "P", {3, 0, 0, 0, 0, 0, 0});
    UseRecord(1, "Q");
    SetRecordStoreBalance(10);
    PlayerRecordChooser* c = MakeActive(1, 0);
    c->pendingRequest = k.kind;
    // An accepted payment takes this total from the pool, 10 - 4 = 6, and copies the prepared step
    // values into the record, so slot 1 goes from 3 to 1. In the other cases both must stay as
    // they were.
    c->requestTotal = 4;
    c->stepValues[1] = 1;
    hub_->flagsWord = k.kind == 1 ? hd::kHubAmountMark : 0;
    Answer(k.answered, kServiceQuestion, k.yes ? 0 : 1);  // selection 0 reads as yes
    // The choice's answer word is the option taken; its set-up argument
    // (the hub's `choice`) stays the request's and says nothing of it.
    if (k.kind == 1) {
      hub_->opKind = kServiceChoice;
      hub_->resultValue = k.choice;
      // Set apart from resultValue on purpose: in the case that takes the pool the result is 0 and
      // this word is 1. A chooser reading the wrong word would go on to request 3 instead of 2.
      hub_->choice = 1;
    }
    ClearFacadeRecords();
    c->ObjectFrameRun();
    EXPECT_EQ(c->pendingRequest, k.pendingAfter);
    EXPECT_EQ((hub_->flagsWord & hd::kHubAmountMark) != 0, k.marked);
    const bool applied = k.kind == 2 && k.yes;
    EXPECT_EQ(GetRecordStoreBalance(), applied ? 6 : 10);
    EXPECT_EQ(GetSlotEntryValue(GetPlayerRecord(0), 1, 1), applied ? 1u : 3u);
    // The next frame, with the hub still holding the answer, changes nothing more.
    hub_->state = 5;
    const int32_t pool = GetRecordStoreBalance();
    c->pendingRequest = 0;
    c->ObjectFrameRun();
    EXPECT_EQ(GetRecordStoreBalance(), pool);
    DeleteHeapObject(c, 1);
  }
}

TEST_F(PlayerRecordChooserTest, StepAnswerClampsTheAllowanceAndRaisesTheNotice) {
  struct Case {
    int32_t stepsLeft;
    int32_t stepCount;
    int32_t newValue;
    uint16_t allowanceAfter;
    int32_t pendingAfter;
  };
  // A remainder of 20000 is stored as 9999, the most the allowance may hold. When no step was
  // taken the allowance keeps its 50, although the slot values are written all the same. The
  // notice, request 4, follows only in the first case, where slot 1 ends at 2.
  for (const Case k : {Case{20000, 1, 2, 9999, 4}, Case{7, 1, 0, 7, 0}, Case{7, 0, 0, 50, 0}}) {
    UseRecord(0, "S", {5});
    SetAllowance(50);
    PlayerRecordChooser* c = MakeActive(1, 0);
    c->pendingRequest = 3;
    c->stepsLeft = k.stepsLeft;
    c->stepCount = k.stepCount;
    c->stepValues[1] = k.newValue;
    Answer(true, kServiceQuestion, 0);
    c->ObjectFrameRun();
    EXPECT_EQ(Allowance(), k.allowanceAfter) << k.stepsLeft;
    EXPECT_EQ(GetSlotEntryValue(GetPlayerRecord(0), 1, 1), uint32_t(k.newValue));
    EXPECT_EQ(c->pendingRequest, k.pendingAfter) << k.newValue;  // a notice when a value stays above 0
    DeleteHeapObject(c, 1);
  }
}

TEST_F(PlayerRecordChooserTest, ReleaseReturnsToTheRecordListAndClampsThePool) {
  struct Case {
    int32_t pool;
    int32_t total;
    int32_t poolAfter;
  };
  // The record's worth goes into the pool: 10 + 5 = 15. In the second case the sum would be
  // 999999904, which is cut to the limit of 999999900.
  for (const Case k : {Case{10, 5, 15}, Case{999999899, 5, 999999900}}) {
    UseRecord(0, "A");
    UseRecord(1, "B");
    SetRecordStoreBalance(k.pool);
    // The fighter in slot 0 plays record 1; its record link is cleared.
    Actor fighter;
    fighter.characterCode = 123;
    fighter.statusRecord.recordPresent = 5;
    fighter.statusRecord.bodyPresent = 6;
    SetActorTableEntry(0, &fighter);
    PlayerRecordChooser* c = MakeActive(1, 0);
    SelectChooserTable(c, 1);
    c->selectedRecord = 1;
    c->pendingRequest = 5;
    c->recordTotal = k.total;
    Answer(true, kServiceQuestion, 0);
    // Empties the cue log so that entry 0, read below, comes from the frame that applies the
    // answer.
    ClearFacadeRecords();
    c->ObjectFrameRun();
    EXPECT_EQ(GetRecordStoreBalance(), k.poolAfter);
    EXPECT_EQ(fighter.statusRecord.recordPresent, 0u);
    EXPECT_EQ(fighter.statusRecord.bodyPresent, 0u);
    // The fighter is a local of this loop, so the global table has to let go of it before the loop
    // body ends. Doing so ahead of the ASSERT below matters, because a failed ASSERT returns from
    // the test at once.
    SetActorTableEntry(0, nullptr);
    ASSERT_FALSE(RecordedFacadeCues().empty());
    EXPECT_EQ(RecordedFacadeCues()[0], hd::kChooserReleaseCue);
    EXPECT_EQ(c->state, kStateClosingConfirmed);
    EXPECT_EQ(c->panelCloseMode, 0);
    EXPECT_EQ(c->statsPanel->fade.target, hd::kStatsPanelHiddenLevel);
    // After the fade-out the chooser comes back on the record list.
    hub_->state = 1;
    Finish(&c->fade);
    c->ObjectFrameRun();
    EXPECT_EQ(c->tableSelect, 0);
    EXPECT_EQ(c->panelCloseMode, 2);
    EXPECT_EQ(c->state, kStateOpening);
    DeleteHeapObject(c, 1);
  }
}

TEST_F(PlayerRecordChooserTest, ConfirmingAnActiveRecordReopensOnTheActionList) {
  UseRecord(0, "A");
  UseRecord(1, "B");
  PlayerRecordChooser* c = MakeActive(1, 1);
  RecordStatsPanel* panel = c->statsPanel;
  c->cursor = 1;
  ChooserConfirm(c);
  EXPECT_EQ(c->outcome, 2);
  EXPECT_EQ(c->panelCloseMode, 1);
  EXPECT_EQ(c->state, kStateClosingConfirmed);
  // Only the chooser's own lists change on a table switch, so the stats panel stays open through
  // the fade-out and is still there when the action list comes up.
  EXPECT_NE(panel->state, kStateClosingConfirmed);  // a table switch leaves the panel
  c->ObjectFrameRun();
  EXPECT_EQ(c->state, kStateClosingConfirmed);  // still fading out
  Finish(&c->fade);
  c->ObjectFrameRun();
  EXPECT_EQ(c->state, kStateOpening);
  EXPECT_EQ(c->tableSelect, 1);
  EXPECT_EQ(CursorOf(c), 0);
  EXPECT_EQ(c->panelCloseMode, 2);
  EXPECT_EQ(c->ItemEnabled(), 1u);
  EXPECT_EQ(c->NotDetailMode(), 1u);
  // A final closing now closes the panel too.
  Finish(&c->fade);
  // This frame makes the reopened chooser active. The confirm that follows acts on action 0 and
  // leaves panelCloseMode at 2, which turns the fade-out into the end of the chooser.
  c->ObjectFrameRun();
  ChooserConfirm(c);  // action 0
  EXPECT_EQ(panel->state, kStateClosingConfirmed);
  Finish(&c->fade);
  c->ObjectFrameRun();
  EXPECT_EQ(c->IsFinished(), 1u);
  EXPECT_EQ(c->IsConfirmed(), 1u);
  DeleteHeapObject(c, 1);
}

TEST_F(PlayerRecordChooserTest, HandOverToTheScene) {
  UseRecord(2, "H");
  PlayerRecordChooser* c = MakeActive(4, 2);
  ASSERT_NE(c->sceneObject, nullptr);
  // The flow's progress is faked by writing selectState. The hand-over stays at 1 until the flow
  // waits for a record at 4, moves to 2 as it passes the record on and the flow goes to 5, and
  // closes the chooser once the flow has reached 14.
  c->sceneObject->StartSelectFlow();
  c->sceneHandoff = 1;
  c->ObjectFrameRun();
  EXPECT_EQ(c->sceneHandoff, 1);  // the flow does not wait for a record yet
  c->sceneObject->selectState = 4;
  c->ObjectFrameRun();
  EXPECT_EQ(c->sceneHandoff, 2);
  EXPECT_EQ(flowPlayer_, 2);  // the chosen record became the controller's player
  EXPECT_EQ(c->sceneObject->selectState, 5);
  c->ObjectFrameRun();
  EXPECT_EQ(c->state, kStateActive);
  c->sceneObject->selectState = 14;  // loaded
  c->ObjectFrameRun();
  EXPECT_EQ(c->state, kStateClosingConfirmed);
  Finish(&c->fade);
  c->ObjectFrameRun();
  EXPECT_EQ(c->IsFinished(), 1u);
  DeleteHeapObject(c, 1);
  // Hand-over 3 closes at once after the record's use was prepared.
  flowPlayer_ = -1;
  // flowPlayer_ was put back to -1, so the 2 read below must come from this second chooser. Its
  // flow was not started: hand-over 3 prepares the record and closes within a single frame.
  c = MakeActive(4, 2);
  c->sceneHandoff = 3;
  c->ObjectFrameRun();
  EXPECT_EQ(flowPlayer_, 2);
  EXPECT_EQ(flowAux_, 0);
  EXPECT_EQ(c->state, kStateClosingConfirmed);
  DeleteHeapObject(c, 1);
}

TEST_F(PlayerRecordChooserTest, MissingChildrenAndSceneAreSkipped) {
  UseRecord(0, "A");
  PlayerRecordChooser* c = MakeActive(4, 0);
  DeleteHeapObject(c->statsPanel, 1);
  // The pointers are cleared after the deletion because the chooser tests them for null before
  // each use. A stale pointer would be followed by the frames below and by the chooser's own
  // deletion.
  c->statsPanel = nullptr;
  DeleteHeapObject(c->sceneObject, 1);
  c->sceneObject = nullptr;
  c->sceneHandoff = 3;
  c->ObjectFrameRun();
  EXPECT_EQ(c->state, kStateClosingConfirmed);
  c->EnterOpening();
  c->tableSelect = 0;
  c->cursor = 0;
  c->OnInputAccepted(1);
  EXPECT_EQ(c->selectedRecord, 0);
  // Without a scene the lists and the draw are skipped.
  Object2D* saved = gDisplaySlotHub->slotObject[0];
  gDisplaySlotHub->slotObject[0] = nullptr;
  RefreshRecordList(c);
  RefreshActionList(c);
  c->JobRun();
  EXPECT_TRUE(DrawnEntries().empty());
  // The slot is global, so the scene is put back before the chooser is deleted and the fixture is
  // taken down.
  gDisplaySlotHub->slotObject[0] = saved;
  DeleteHeapObject(c, 1);
}

TEST_F(PlayerRecordChooserTest, AnExhaustedHeapLeavesTheChildrenNullAndTheSetUpRuns) {
  UseRecord(0, "A");
  UseRecord(1, "B");
  constexpr uint32_t kFullHeap = 5;
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(kFullHeap);
  std::vector<void*> held;
  // Going from large blocks to small ones fills the heap quickly and then closes the gaps, until
  // even 16 bytes cannot be had. The thread's own heap is put back before the choosers are made,
  // so only the chosen heap is short.
  for (uint32_t size : {65536u, 4096u, 256u, 16u}) {
    while (void* block = AllocHeapBlock(size, kAllocPlain)) held.push_back(block);
  }
  SetThreadHeap(saved);
  for (int32_t mode : {1, 4, 8}) {
    SCOPED_TRACE(mode);
    auto* c = NewHeapObject<PlayerRecordChooser>(int32_t(kFullHeap), mode, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sceneObject, nullptr);
    EXPECT_EQ(c->statsPanel, nullptr);
    EXPECT_EQ(c->state, kStateIdle);
    EXPECT_EQ(c->axisA.count, mode == 8 ? 3 : 8);
    // The chooser runs without them: it opens, follows the cursor, closes.
    c->ObjectFrameRun();
    EXPECT_EQ(c->state, kStateOpening);
    Finish(&c->fade);
    hub_->state = 1;
    c->ObjectFrameRun();
    EXPECT_EQ(c->state, kStateActive);
    c->cursor = 0;
    c->OnInputAccepted(1);
    ChooserBack(c);
    // Hand-over 2 normally reads the flow's state from the scene object. There is none here, so
    // this frame checks that the chooser does not reach through the null pointer.
    c->sceneHandoff = 2;
    c->ObjectFrameRun();
    DeleteHeapObject(c, 1);
  }
  for (void* block : held) HeapFree(block, kAllocPlain);
}

TEST_F(PlayerRecordChooserTest, DrawEntryByList) {
  struct Case {
    int32_t mode, table;
    int32_t entry;  // -1: nothing
  };
  for (const Case k : {Case{1, 0, hd::kChooserRecordListEntry}, Case{1, 1, hd::kChooserActionListEntry},
                       Case{8, 1, -1}, Case{1, 2, -1}}) {
    PlayerRecordChooser* c = Make(k.mode, 0);
    c->tableSelect = k.table;
    ClearDraw2DObjectCalls();
    // Dividing by the scale makes the opacity come out exactly at the threshold, so the comparison
    // has to be a strict one. The chooser was never opened, so the drawing depends on the fade and
    // not on the state.
    c->fade.current = hd::kStateOpacityThreshold / hd::kStateOpacityScale;
    c->JobRun();  // the threshold itself draws nothing
    EXPECT_TRUE(DrawnEntries().empty());
    c->fade.current = 0.5f;
    c->JobRun();
    if (k.entry < 0) {
      EXPECT_TRUE(DrawnEntries().empty()) << k.mode << k.table;
    } else {
      ASSERT_EQ(DrawnEntries().size(), 1u);
      EXPECT_EQ(DrawnEntries()[0], k.entry);
    }
    DeleteHeapObject(c, 1);
  }
}

// The chooser read from the player's pad, as its listener reads it each
// frame: the pad's down moves the list cursor, the confirming button
// chooses, the back button leaves the list.
class PlayerRecordChooserPadTest : public PlayerRecordChooserTest {
 protected:
  void SetUp() override {
    PlayerRecordChooserTest::SetUp();
    // Pad 0 gets the first button assignment, so that the masks built from InputMask in Press are
    // read back as the same logical inputs.
    SetMappingRecord(0, input_data::kFirstAssignmentRow[0], input_data::kFirstAssignmentRow[1],
                     input_data::kFirstAssignmentRow[2], input_data::kFirstAssignmentRow[3]);
    SetMappingWord(0);
    // Made once the fixture's heaps exist: members built before them would
    // not survive the heaps' set-up.
    pads_ = std::make_unique<ButtonState[]>(4);
    registry_ = std::make_unique<IndexedRegistry>(nullptr);
    for (uint32_t c = 0; c < 4; ++c) entries_[c] = &pads_[c];
    // The registry looks at the fixture's four pads through a borrowed array. It takes the place
    // of the global one, which is kept so that TearDown can put it back.
    registry_->entries = entries_;
    registry_->config.count = 4;
    savedRegistry_ = gIndexedRegistry;
    gIndexedRegistry = registry_.get();
  }
  void TearDown() override {
    // The entries are the fixture's: the registry does not delete them.
    registry_->entries = nullptr;
    registry_->config.count = 0;
    registry_.reset();
    gIndexedRegistry = savedRegistry_;
    // The pads go after the registry, whose entries pointed at them, and after the global has
    // stopped naming that registry.
    pads_.reset();
    PlayerRecordChooserTest::TearDown();
  }
  // One frame with `input` pressed on pad 0, then one with it released.
  void Press(PlayerRecordChooser* c, LogicalInputCode input) {
    // The released frame lets the next call count as a new press, which two presses of the same
    // direction in a row depend on. The listener runs before the object's frame, so a press is
    // acted on within the same frame.
    pads_[0].SetButtonMask(InputMask(input));
    c->ListenerFrame();
    c->ObjectFrameRun();
    pads_[0].SetButtonMask(0);
    c->ListenerFrame();
    c->ObjectFrameRun();
  }
  std::unique_ptr<IndexedRegistry> registry_;
  IndexedRegistry* savedRegistry_ = nullptr;
  std::unique_ptr<ButtonState[]> pads_;
  ButtonState* entries_[4] = {};
};

TEST_F(PlayerRecordChooserPadTest, ThePadMovesTheCursorChoosesAndLeaves) {
  UseRecord(0, "A");
  struct Case {
    LogicalInputCode last;
    int32_t outcome;
    HmclObjectState state;
  };
  for (const Case k : {Case{kInputFaceBottom, 1, kStateClosingConfirmed},
                       Case{kInputFaceRight, 4, kStateClosingDismissed}}) {
    SCOPED_TRACE(k.outcome);
    PlayerRecordChooser* c = MakeActive(1, 0);
    c->ListenerFrame();  // the listener starts on the frame after it was switched on
    Press(c, kInputDpadDown);
    EXPECT_EQ(CursorOf(c), 1);
    EXPECT_EQ(c->axisA.cursor, 1);
    EXPECT_EQ(c->selectedRecord, 1);  // the cursor's record (an empty one)
    // Mode 1 has eight rows, so from row 1 the first up reaches 0 and the second wraps to 7. The
    // two downs after it cross the same edge the other way, 7 to 0 to 1.
    Press(c, kInputDpadUp);
    Press(c, kInputDpadUp);
    EXPECT_EQ(CursorOf(c), 7);  // the list wraps to the extra item
    Press(c, kInputDpadDown);
    Press(c, kInputDpadDown);
    EXPECT_EQ(CursorOf(c), 1);
    // The cursor is back on record 1, which is empty, so confirming gives outcome 1. The back
    // button gives 4 wherever the cursor stands on this list.
    Press(c, k.last);
    EXPECT_EQ(c->outcome, k.outcome);
    EXPECT_EQ(c->state, k.state);
    Finish(&c->fade);
    c->ObjectFrameRun();
    EXPECT_EQ(c->IsFinished(), 1u);
    DeleteHeapObject(c, 1);
  }
}

// A pad script's "wait screen record_chooser" ends on the first frame the
// chooser reads the pads (not while it opens, nor on its one quiet frame
// after it), and again each time it opens: here on the action list it
// opens on after an active record is confirmed.
TEST_F(PlayerRecordChooserPadTest, APadScriptsWaitForTheChooserEndsOnTheFirstFrameItTakesPresses) {
  UseRecord(0, "A");
  UseRecord(1, "B");
  // Two waits for the same screen, because this one chooser opens twice: first on its records and
  // later on its actions.
  const zorn::testing::ArmedPadScript script("wait screen record_chooser\nwait screen record_chooser\n");
  // MakeActive is not used here, since it would run the opening frames outside the numbered test
  // frames that this test is about.
  PlayerRecordChooser* c = Make(1, 0);
  Idle();
  uint64_t frame = 0;
  // One frame: the pads (`buttons` held on pad 0), then the chooser's step;
  // answers whether the cursor moved.
  auto step = [&](uint32_t buttons) {
    const int32_t before = CursorOf(c);
    pads_[0].SetButtonMask(buttons);
    zorn::xapi::BeginTestFrame(frame);
    c->ListenerFrame();
    c->ObjectFrameRun();
    zorn::xapi::EndTestFrame(frame);
    ++frame;
    return CursorOf(c) != before;
  };
  auto waited = [&] { return script.Waited(); };

  const uint32_t down = InputMask(kInputDpadDown);
  // While it opens (the fade runs) and on the listener's quiet frame after,
  // a held DOWN moves nothing and no wait ends.
  for (int f = 0; f < 5; ++f) EXPECT_FALSE(step(down));
  Finish(&c->fade);
  EXPECT_FALSE(step(down));
  ASSERT_EQ(c->state, kStateActive);
  // Nothing is held on this frame, so the down that follows it is a fresh press.
  EXPECT_FALSE(step(0));  // the quiet frame
  EXPECT_TRUE(waited().empty());
  // The wait ends on the next frame, which takes the press.
  const uint64_t firstEnd = frame;
  EXPECT_TRUE(step(down));
  EXPECT_EQ(waited(), std::vector<std::string>{
                          zorn::testing::ArmedPadScript::WaitedLine(1, "record_chooser", firstEnd)});
  EXPECT_EQ(CursorOf(c), 1);
  // Ten idle frames on an open chooser: the second wait needs a new opening and must not end
  // merely because the screen is still there.
  for (int f = 0; f < 10; ++f) step(0);
  EXPECT_EQ(waited().size(), 1u);  // still open: no second wait ends
  // Record 1 confirmed: the chooser fades out and opens again on its actions.
  step(InputMask(kInputFaceBottom));
  ASSERT_EQ(c->state, kStateClosingConfirmed);
  Finish(&c->fade);
  step(0);
  ASSERT_EQ(c->state, kStateOpening);
  Finish(&c->fade);
  step(0);
  ASSERT_EQ(c->state, kStateActive);
  EXPECT_EQ(c->tableSelect, 1);
  step(0);  // the quiet frame
  EXPECT_EQ(waited().size(), 1u);
  const uint64_t secondEnd = frame;
  step(0);
  const std::vector<std::string> lines = waited();
  // Stops the test here if the second wait did not end, as lines[1] would otherwise be read past
  // the end.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], zorn::testing::ArmedPadScript::WaitedLine(2, "record_chooser", secondEnd));
  DeleteHeapObject(c, 1);
}

}  // namespace
