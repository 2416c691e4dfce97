// Screen set A's scene over real frames: from its construction through the
// load of its objects, the panels, the save when a profile changed, the
// closing and the release of everything it made, to the sequence that
// follows by route.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/sequence.h"
#include "engine/core/thread_heap.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "match/flow_statics.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/state/game_state_singleton.h"
#include "match/state/participant_state_block.h"
#include "match/state/state_module.h"
#include "match/state/tests/state_test_support.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/overlay_anim.h"
#include "screens/set_a/companion.h"
#include "screens/set_a/panel_host.h"
#include "screens/set_a/panels_menu.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/screen_set_a_sequence.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_a/tests/set_a_world.h"
#include "screens/set_common/model_view.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/textentry/text_entry_container.h"
#include "ui/scene2d/scene2d_resource.h"

namespace {

namespace sad = set_a_data;
namespace scd = screen_set_common_data;

class ScreenSetASceneTest : public set_a_test::SetAWorld {
 protected:
  // The scene as the game manager's mode switch builds it (on the heap the
  // successor takes too, so that the set's heap can be compared).
  ScreenSetAScene* Enter(int32_t player, int32_t route, uint32_t heapIndex = uint32_t(sad::kSuccessorHeap)) {
    ScopedThreadHeap heap{heapIndex};
    void* memory = AllocHeapBlock(uint32_t(sizeof(ScreenSetAScene)), kAllocObject);
    EXPECT_NE(memory, nullptr);
    ScreenSetAEnter(memory, 0, player, route);
    scene_ = static_cast<ScreenSetAScene*>(memory);
    return scene_;
  }
  bool SceneRuns() const { return CurrentSequenceId() == sad::kSceneSequenceId; }
  ScreenSetAPanel* ScenePanel() const {
    if (!SceneRuns() || scene_->panelHost == nullptr) return nullptr;
    return scene_->panelHost->currentPanel;
  }
  // One frame; the game state's skin pack arrives in the frame after the
  // state was made, as the file layer would deliver it, and the closing
  // overlay's intro ends in the frame after it started (the overlay scene's
  // animation is not loaded here).
  void SceneFrame(uint16_t pad = 0) { Frame(pad); }
  void RunFrame() override {
    if (gOverlayAnim != nullptr && gOverlayAnim->state == OverlayAnim::kOverlayIntro)
      gOverlayAnim->state = OverlayAnim::kOverlayCovering;
    if (SceneRuns()) states_.insert(scene_->state);
    SetAWorld::RunFrame();
    if (GameStateSingleton* s = gGameStateSingleton; s != nullptr && s->Ready == 0 && !skinDelivered_) {
      skinDelivered_ = state_test::DeliverSkinPack(s->StateModule->ModuleBuilder);
    }
  }
  // Frames until the scene shows a live panel of the kind.
  bool RunToPanel(int32_t kind, int32_t limit = 400) {
    for (int32_t f = 0; f < limit; ++f) {
      const ScreenSetAPanel* p = ScenePanel();
      if (p != nullptr && p->kind == kind && p->state == 2 && Listening(p)) return true;
      SceneFrame();
    }
    ADD_FAILURE() << "scene state " << (SceneRuns() ? scene_->state : -1) << " panel kind "
                  << (ScenePanel() != nullptr ? ScenePanel()->kind : -1) << " panel state "
                  << (ScenePanel() != nullptr ? ScenePanel()->state : -1);
    return false;
  }
  // Frames until the set has ended. The save of the game data that the
  // set's save flow begins runs through the front end's notices and the
  // storage device, which this world does not have (the process tests play
  // it): once begun, it ends here as a save that succeeded.
  bool RunToEnd(int32_t limit = 600) {
    for (int32_t f = 0; f < limit && SceneRuns(); ++f) {
      SystemFlowController& save = scene_->dataFlow.flowController;
      if (save.flowCode == kGameDataSaveFlow) {
        saveBegun_ = true;
        save.flowCode = 0;
        save.result = 1;
        save.settled = 1;
        if (const RequestHub* hub = gRequestHub; hub != nullptr && hub->state != 0 && hub->state != 5)
          AnswerHub(true);
      }
      SceneFrame();
    }
    if (SceneRuns())
      ADD_FAILURE() << "scene state " << scene_->state << " save " << scene_->dataFlow.saveState << " kind "
                    << scene_->dataFlow.activeKind << " reg "
                    << scene_->dataFlow.ManagerFramePart::registered.load() << " en "
                    << scene_->dataFlow.ManagerFramePart::enabled.load() << " settled "
                    << scene_->dataFlow.flowController.settled << " host "
                    << (scene_->panelHost != nullptr ? scene_->panelHost->state : -1) << " panel kind "
                    << (ScenePanel() != nullptr ? ScenePanel()->kind : -1) << " panel state "
                    << (ScenePanel() != nullptr ? ScenePanel()->state : -1);
    return !SceneRuns();
  }
  // The flow code of the save without a question.
  static constexpr int32_t kGameDataSaveFlow = 2;
  bool saveBegun_ = false;
  static uint32_t FreeBytes(uint32_t heap) {
    HeapInfo info{};
    GetHeapInfo(heap, &info);
    return info.freeBytes;
  }
  void ExpectEverythingReleased() {
    EXPECT_EQ(gScreenSetAController, nullptr);
    EXPECT_EQ(gScreenSetACompanion, nullptr);
    EXPECT_EQ(gScreenSetAModelView, nullptr);
    EXPECT_EQ(gGameStateSingleton, nullptr);
    EXPECT_EQ(CurrentPresentedActorBlock, nullptr);
  }

  ScreenSetAScene* scene_ = nullptr;
  bool skinDelivered_ = false;
  std::set<int32_t> states_;  // the states the scene was seen in
};

TEST_F(ScreenSetASceneTest, ConstructionSetsTheGameModeAndStartsAtTheLoadedScene) {
  GameModeWord = 0;
  ScreenSetAScene* s = Enter(2, 0);
  EXPECT_TRUE(SceneRuns());
  EXPECT_EQ(s->heapCategory, sad::kSceneHeap);
  EXPECT_EQ(GameModeWord, sad::kGameMode);
  // Display slot 8 holds the set's scene already: the load is skipped.
  EXPECT_EQ(s->state, ScreenSetAScene::kLoadScene);
  SceneFrame();
  EXPECT_EQ(s->state, ScreenSetAScene::kSetUpActor);
  EXPECT_NE(SetAScene()->builtFlag, 0u);
}

TEST_F(ScreenSetASceneTest, AnUnchangedProfileClosesWithoutSavingAndHandsOverByRoute) {
  struct Case {
    int32_t route;
    int32_t successor;
  };
  for (const Case c : {Case{0, 4}, Case{2, 4}, Case{3, 8}, Case{5, 8}}) {
    SCOPED_TRACE(c.route);
    skinDelivered_ = false;
    states_.clear();
    const uint32_t before = FreeBytes(sad::kSceneHeap);
    const uint8_t savedBefore = GetPlayerSavedData(0)[100];
    Enter(0, c.route);
    ASSERT_TRUE(RunToPanel(1));
    EXPECT_EQ(gScreenSetAController->routeWord, c.route == 2 ? 2 : 0);
    EXPECT_EQ(GetProfileChanged(), 0);
    // Back on the main menu ends the panels.
    SceneFrame(set_a_test::kPadBack);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(CurrentSequenceId(), c.successor);
    ExpectEverythingReleased();
    EXPECT_EQ(GetPlayerSavedData(0)[100], savedBefore);  // nothing saved
    EXPECT_EQ(states_.count(ScreenSetAScene::kAwaitSave), 0u);
    EXPECT_EQ(states_,
              (std::set<int32_t>{ScreenSetAScene::kLoadScene, ScreenSetAScene::kSetUpActor,
                                 ScreenSetAScene::kAwaitGameState, ScreenSetAScene::kLinkModelView,
                                 ScreenSetAScene::kPrepareController, ScreenSetAScene::kCreatePanelHost,
                                 ScreenSetAScene::kRunPanels, ScreenSetAScene::kAwaitOverlayClose,
                                 ScreenSetAScene::kEndDisplay, ScreenSetAScene::kReleaseObjects,
                                 ScreenSetAScene::kAwaitCompanionClose, ScreenSetAScene::kStartSuccessor}));
    // Everything the set took of its heap is back (the successor is the
    // next test's to judge).
    DeleteHeapObject(SequenceTrackerRef->current, 1);
    EXPECT_EQ(FreeBytes(sad::kSceneHeap), before);
  }
}

// While the set's controller exists the set's 2D scene has the special
// binding (the special name and the controller's block of handles); once
// the set has ended the scene, which stays in its display slot, keeps
// neither.
TEST_F(ScreenSetASceneTest, TheSetsSceneHasTheSpecialBindingOnlyWhileTheControllerExists) {
  const Scene2DResource* table = gDisplaySlotHub->slotTable[sad::kDisplaySlot];
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->specialHandles, nullptr);
  Enter(0, 0);
  ASSERT_TRUE(RunToPanel(1));
  ASSERT_NE(gScreenSetAController, nullptr);
  EXPECT_STREQ(table->specialName, screen_set_common_data::kGlowEntryName);
  EXPECT_NE(table->specialHandles, nullptr);
  SceneFrame(set_a_test::kPadBack);
  ASSERT_TRUE(RunToEnd());
  ASSERT_EQ(gDisplaySlotHub->slotTable[sad::kDisplaySlot], table);
  EXPECT_EQ(table->specialHandles, nullptr);
  EXPECT_EQ(table->specialName[0], 0);
  DeleteHeapObject(SequenceTrackerRef->current, 1);
}

TEST_F(ScreenSetASceneTest, AChangedProfileIsSavedBeforeTheSetCloses) {
  UsePlayer(0, "Ann");
  Enter(0, 0);
  ASSERT_TRUE(RunToPanel(1));
  SetProfileChanged(1);
  SceneFrame(set_a_test::kPadBack);
  // The save flow: the player's profile made from the state, its saved
  // data the state's record.
  for (int32_t f = 0; f < 200 && SceneRuns() && scene_->state != ScreenSetAScene::kAwaitSave; ++f)
    SceneFrame();
  ASSERT_TRUE(SceneRuns());
  ASSERT_EQ(scene_->state, ScreenSetAScene::kAwaitSave);
  std::vector<uint8_t> state(GetPlayerStateRecord(GetParticipantStateBlock()),
                             GetPlayerStateRecord(GetParticipantStateBlock()) + scd::kStateRecordBytes);
  for (int32_t f = 0; f < 50 && SceneRuns() && scene_->state == ScreenSetAScene::kAwaitSave; ++f)
    SceneFrame();
  EXPECT_EQ(std::memcmp(GetPlayerSavedData(0), state.data(), state.size()), 0);
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(saveBegun_) << "the changed profile asks for the save of the game data";
  EXPECT_EQ(CurrentSequenceId(), 4);
  ExpectEverythingReleased();
  EXPECT_EQ(states_.count(ScreenSetAScene::kAwaitSave), 1u);
}

TEST_F(ScreenSetASceneTest, EnteredFromSetBTheProfileCountsAsChanged) {
  UsePlayer(3, "Bo");
  Enter(3, 1);
  ASSERT_TRUE(RunToPanel(1, 600));
  EXPECT_EQ(gScreenSetAController->routeWord, 1);
  EXPECT_EQ(GetProfileChanged(), 1);
  EXPECT_EQ(gScreenSetAController->playerIndex, 3);
  // With one player record in use the slot menu's hint was shown once.
  EXPECT_EQ(gScreenSetAController->displayCounter, 1);
  EXPECT_TRUE(HubShowsText(sad::kSlotMenuHint));
  AnswerHub(true);
  SceneFrame();
  SceneFrame(set_a_test::kPadBack);
  for (int32_t f = 0; f < 200 && SceneRuns() && scene_->state != ScreenSetAScene::kAwaitSave; ++f)
    SceneFrame();
  EXPECT_EQ(scene_->state, ScreenSetAScene::kAwaitSave);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(CurrentSequenceId(), 4);
}

// A new player from set B (its record not in use, no name): the slot menu's
// last option opens the profile menu, its first item the keyboard; the pad
// types a name on the key grid and takes the done key. Backing out of both
// menus ends the panels, the save makes the player's profile from the state,
// and the record is in use under the typed name when the set hands over to
// the front end; the log names it once.
TEST_F(ScreenSetASceneTest, ANewPlayersNameTypedOnTheProfileMenuPutsTheRecordInUse) {
  UsePlayer(0, "");
  ASSERT_EQ(IsPlayerRecordActive(0), 0);
  std::ostringstream lines;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines);
  EngineLog().sinks().push_back(sink);
  Enter(0, 1);
  ASSERT_TRUE(RunToPanel(1, 600));
  if (HubShowsText(sad::kSlotMenuHint)) {
    AnswerHub(true);
    SceneFrame();
  }
  auto press = [this](uint16_t pad) {
    SceneFrame(pad);
    for (int32_t f = 0; f < 8; ++f) SceneFrame();
  };
  press(set_a_test::kPadUp);  // the last option, wrapping
  press(set_a_test::kPadConfirm);
  ASSERT_TRUE(RunToPanel(19));
  auto* menu = static_cast<ProfileMenuPanel*>(ScenePanel());
  press(set_a_test::kPadConfirm);
  ASSERT_EQ(menu->mode, kProfileTextEntry);
  // From the grid's first cell: down to Q, up to 1, left to done (wrapping).
  for (uint16_t pad : {set_a_test::kPadDown, set_a_test::kPadConfirm, set_a_test::kPadUp,
                       set_a_test::kPadConfirm, set_a_test::kPadLeft, set_a_test::kPadConfirm})
    press(pad);
  for (int32_t f = 0; f < 60 && menu->mode != kProfileIdle; ++f) SceneFrame();
  ASSERT_EQ(menu->mode, kProfileIdle);
  EXPECT_EQ(GetTextEntryStatus(menu->textEntry), 1);
  EXPECT_EQ(IsPlayerRecordActive(0), 0) << "named only by the save";
  press(set_a_test::kPadBack);
  ASSERT_TRUE(RunToPanel(1));
  SceneFrame(set_a_test::kPadBack);
  const bool ended = RunToEnd();
  EngineLog().sinks().pop_back();
  ASSERT_TRUE(ended);
  EXPECT_TRUE(saveBegun_) << "the named player asks for the save of the game data";
  EXPECT_EQ(states_.count(ScreenSetAScene::kAwaitSave), 1u);
  EXPECT_EQ(CurrentSequenceId(), 4);
  ASSERT_EQ(IsPlayerRecordActive(0), 1);
  const std::string name(reinterpret_cast<const char*>(GetPlayerRecord(0) + IdRecordLayout::kName));
  ASSERT_EQ(name.size(), 2u);
  EXPECT_EQ(name[0] | 0x20, 'q');
  EXPECT_EQ(name[1], '1');
  const std::string log = lines.str();
  const std::string named = fmt::format(LOGLINE_PLAYER_RECORD_NAMED(0, {}), name);
  const size_t at = log.find(named);
  EXPECT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(named, at + 1), std::string::npos) << "named once";
}

TEST_F(ScreenSetASceneTest, WithoutAHostOrAnOverlayTheSetStillEnds) {
  // A host that cannot be made (on the thread's heap) leaves no panels to
  // run: the set closes; no overlay is there to wait for.
  DestroyOverlayAnim();
  Enter(0, 0);
  for (int32_t f = 0; f < 400 && scene_->state != ScreenSetAScene::kCreatePanelHost; ++f) SceneFrame();
  ASSERT_EQ(scene_->state, ScreenSetAScene::kCreatePanelHost);
  std::vector<void*> held;
  {
    ScopedThreadHeap heap{GetThreadHeap()};
    for (uint32_t size : {65536u, 4096u, 256u, 16u})
      while (void* block = AllocHeapBlock(size, kAllocPlain)) held.push_back(block);
  }
  SceneFrame();
  for (void* block : held) HeapFree(block, kAllocPlain);
  EXPECT_EQ(scene_->panelHost, nullptr);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(CurrentSequenceId(), 4);
  ExpectEverythingReleased();
}

TEST_F(ScreenSetASceneTest, ASceneDeletedWhileItsPanelsRunLeavesTheHostToTheHandlerSweep) {
  Enter(0, 0);
  ASSERT_TRUE(RunToPanel(1));
  ScreenSetAPanelHost* host = scene_->panelHost;
  ASSERT_NE(host, nullptr);
  // A sequence switch takes the scene, not its host: the host and its panel
  // stay registered handlers, and the dispatcher's closing sweep (the
  // fixture's) deletes them group by group, the panel input's ticker of
  // group 2 before the host of group 3 (under the sanitizers a ticker
  // deleted twice fails the test).
  DeleteHeapObject(SequenceTrackerRef->current, 1);
  EXPECT_EQ(NoCurrentSequence(), 1u);
  EXPECT_NE(host->StateObject::registered.load(), 0u);
  ASSERT_NE(host->currentPanel, nullptr);
  EXPECT_NE(host->currentPanel->input.ticker, nullptr);
}

TEST_F(ScreenSetASceneTest, ASuccessorThatCannotBeMadeLeavesNoSequence) {
  Enter(0, 0, 1);  // the scene's own block does not make room on heap 0
  ASSERT_TRUE(RunToPanel(1));
  SceneFrame(set_a_test::kPadBack);
  for (int32_t f = 0; f < 400 && SceneRuns() && scene_->state != ScreenSetAScene::kStartSuccessor; ++f)
    SceneFrame();
  ASSERT_TRUE(SceneRuns());
  ASSERT_EQ(scene_->state, ScreenSetAScene::kStartSuccessor);
  // Heap 0 full: the scene deletes itself and no sequence follows, which
  // ends the frame loop (and says why).
  std::vector<void*> held;
  {
    ScopedThreadHeap heap{uint32_t(sad::kSuccessorHeap)};
    for (uint32_t size : {65536u, 4096u, 256u, 16u})
      while (void* block = AllocHeapBlock(size, kAllocPlain)) held.push_back(block);
  }
  for (int32_t f = 0; f < 10 && SceneRuns(); ++f) SceneFrame();
  for (void* block : held) HeapFree(block, kAllocPlain);
  EXPECT_EQ(NoCurrentSequence(), 1u);
  ExpectEverythingReleased();
}

}  // namespace
