// Screen set B's scene over real frames: its construction, the order of its
// command codes, the frames its counting steps wait, the singletons it
// keeps alive, the first child the host panel is given by variant and the
// sequence that follows by exit route.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/sequence.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/unlock_items.h"
#include "match/flow_statics.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/state/game_state_singleton.h"
#include "runtime/tests/armed_pad_script.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/frontend/flow_sequences.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/system_flow_controller.h"
#include "screens/set_a/screen_set_a_sequence.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_b/panels/owned_item_list_panel.h"
#include "screens/set_b/panels/screen_set_b_host_panel.h"
#include "screens/set_b/panels/shop_list_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_motion_cue.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/screen_set_b_sequence.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"

namespace {

namespace sbd = set_b_data;

class ScreenSetBSceneTest : public set_b_test::SetBWorld {
 protected:
  ScreenSetBSequence* Enter(int32_t player, int32_t route, int32_t variant) {
    ScopedThreadHeap heap{sbd::kSuccessorHeap};
    void* memory = AllocHeapBlock(uint32_t(sizeof(ScreenSetBSequence)), kAllocObject);
    EXPECT_NE(memory, nullptr);
    skinDelivered_ = false;
    seq_ = ScreenSetBEnter(memory, player, route, variant);
    return seq_;
  }
  bool SceneRuns() const { return CurrentSequenceId() == sbd::kSceneSequenceId; }
  // The controller and the motion cue live from code 4 to code 12, the
  // overlay root until code 14 deletes it.
  static bool SingletonsAlive(int32_t code) {
    return gScreenSetBController != nullptr && gScreenSetBMotionCue != nullptr &&
           (code > 9 || gScreenSetBOverlayRoot != nullptr);
  }
  void RunFrame() override {
    if (SceneRuns()) {
      const int32_t code = seq_->commandCode;
      if (codes_.empty() || codes_.back() != code) codes_.push_back(code);
      if (code >= 5 && code <= 12) aliveThroughout_ = aliveThroughout_ && SingletonsAlive(code);
      if (code == 8 && seq_->hostPanel != nullptr) {
        firstChild_ = seq_->hostPanel->ownDesc.childKind;
        hostRoot_ = seq_->hostPanel->ownDesc.paramArgB;
        deepFlag_ = gScreenSetBController != nullptr ? gScreenSetBController->deepVariantFlag : -1;
        controllerPlayer_ = gScreenSetBController != nullptr ? gScreenSetBController->playerIndex : -1;
      }
    }
    SetBWorld::RunFrame();
  }
  // Frames until the set has ended; while its panels run, back is pressed
  // (on the entry panel it leaves the set). The save of the game data that
  // leaving after a trade begins runs through the front end's notices and
  // the storage device, which this world does not have (the process tests
  // play it): once begun, it ends here as a save that succeeded.
  bool RunToEnd(int32_t limit = 800) {
    for (int32_t f = 0; f < limit && SceneRuns(); ++f) {
      if (ScreenSetBPanel* c = Child();
          c != nullptr && c->flowHost.flowController.flowCode == kGameDataSaveFlow) {
        SystemFlowController& save = c->flowHost.flowController;
        exitSaveBegun_ = true;
        save.flowCode = 0;
        save.result = 1;
        save.settled = 1;
        if (const RequestHub* hub = gRequestHub; hub != nullptr && hub->state != 0 && hub->state != 5)
          AnswerHub(true);
      }
      Frame(seq_->commandCode == 8 ? set_a_test::kPadBack : 0);
    }
    if (SceneRuns()) ADD_FAILURE() << "command code " << seq_->commandCode;
    return !SceneRuns();
  }
  // The flow code of the save without a question.
  static constexpr int32_t kGameDataSaveFlow = 2;
  bool exitSaveBegun_ = false;
  bool RunToCode(int32_t code, int32_t limit = 800) {
    for (int32_t f = 0; f < limit && SceneRuns() && seq_->commandCode != code; ++f)
      Frame(seq_->commandCode == 8 ? set_a_test::kPadBack : 0);
    return SceneRuns() && seq_->commandCode == code;
  }
  // The host's current child, and frames (no button) until a child of the
  // kind is live and listening.
  ScreenSetBPanel* Child() const {
    return SceneRuns() && seq_->hostPanel != nullptr ? seq_->hostPanel->child : nullptr;
  }
  bool RunUntilLiveChild(int32_t kind, int32_t limit = 400) {
    for (int32_t f = 0; f < limit; ++f) {
      const ScreenSetBPanel* c = Child();
      if (c != nullptr && c->kindAtConstruction == kind && c->state == 2 && c->namedParams.listenState == 2)
        return true;
      Frame();
    }
    return false;
  }
  static void ExpectEverythingReleased() {
    EXPECT_EQ(gScreenSetBController, nullptr);
    EXPECT_EQ(gScreenSetBMotionCue, nullptr);
    EXPECT_EQ(gScreenSetBOverlayRoot, nullptr);
    EXPECT_EQ(gGameStateSingleton, nullptr);
    EXPECT_EQ(CurrentPresentedActorBlock, nullptr);
  }

  ScreenSetBSequence* seq_ = nullptr;
  std::vector<int32_t> codes_;
  bool aliveThroughout_ = true;
  int32_t firstChild_ = -2, hostRoot_ = 0, deepFlag_ = -2, controllerPlayer_ = -2;
};

TEST_F(ScreenSetBSceneTest, ConstructionSetsTheModeWordsAndStartsAtTheLoadedScene) {
  GameModeWord = 0;
  ScreenSetBSequence* s = Enter(2, 0, 0);
  EXPECT_TRUE(SceneRuns());
  EXPECT_EQ(s->heapIndex, sbd::kSceneHeap);
  EXPECT_EQ(GameModeWord, sbd::kGameMode);
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kNextSequenceCode), sbd::kSceneStaticsCode);
  EXPECT_EQ(s->rootObject, int32_t(gGameRoot->head.words[0]));
  EXPECT_EQ(s->commandCode, 2);  // display slot 9 holds the scene already
  EXPECT_EQ(s->hostPanel, nullptr);
}

class ScreenSetBUnloadedSceneTest : public ScreenSetBSceneTest {
 protected:
  ScreenSetBUnloadedSceneTest() { loadSceneAtSetUp_ = false; }
};

TEST_F(ScreenSetBUnloadedSceneTest, WithTheHubButNoSceneConstructionWaitsForTheHub) {
  ScreenSetBSequence* s = Enter(0, 0, 0);
  EXPECT_EQ(s->commandCode, 1);
  // Code 1 waits while the hub's overlay scene is not built.
  for (int32_t f = 0; f < 5; ++f) Frame();
  EXPECT_EQ(s->commandCode, 1);
}

TEST_F(ScreenSetBSceneTest, TheCommandCodesRunInOrderAndTheSingletonsLiveFromFourToTwelve) {
  Enter(3, 0, 0);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(codes_, (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 14, 11, 12, 15}));
  EXPECT_TRUE(aliveThroughout_);
  EXPECT_EQ(controllerPlayer_, 3);
  ExpectEverythingReleased();
}

TEST_F(ScreenSetBSceneTest, CountingStepsActOnTheirFourthFrame) {
  for (const int32_t code : {11, 12, 15}) {
    SCOPED_TRACE(code);
    codes_.clear();
    Enter(0, 0, 0);
    ASSERT_TRUE(RunToCode(code));
    for (int32_t f = 1; f <= 3; ++f) {
      Frame();
      ASSERT_TRUE(SceneRuns());
      EXPECT_EQ(seq_->commandCode, code) << "frame " << f;
      EXPECT_EQ(seq_->frameCounter, f);
    }
    Frame();
    if (code != 15) {
      EXPECT_NE(seq_->commandCode, code);
      EXPECT_EQ(seq_->frameCounter, 0);
      ASSERT_TRUE(RunToEnd());
    } else {
      EXPECT_FALSE(SceneRuns());
    }
    DeleteHeapObject(SequenceTrackerRef->current, 1);
  }
}

TEST_F(ScreenSetBSceneTest, IdleCodesLeaveTheSequenceAsItIs) {
  ScreenSetBSequence* s = Enter(0, 0, 0);
  for (const int32_t code : {0, 10, 13, 16, -1}) {
    SCOPED_TRACE(code);
    s->commandCode = code;
    s->frameCounter = 0;
    for (int32_t f = 0; f < 5; ++f) ScreenSetBFlowDispatch(s);
    EXPECT_EQ(s->commandCode, code);
    EXPECT_EQ(s->frameCounter, 0);
  }
}

TEST_F(ScreenSetBSceneTest, TheVariantNamesTheHostPanelsFirstChild) {
  struct Case {
    int32_t variant;
    int32_t childKind;
    int32_t deepFlag;
  };
  for (const Case c : {Case{0, sbd::kFirstChildKind[0], 0}, Case{1, sbd::kFirstChildKind[1], 0},
                       Case{2, sbd::kFirstChildKind[2], 1}, Case{3, sbd::kFirstChildKind[3], 1},
                       Case{5, -1, 0}, Case{-1, -1, 0}}) {
    SCOPED_TRACE(c.variant);
    firstChild_ = deepFlag_ = -2;
    Enter(0, 0, c.variant);
    ASSERT_TRUE(RunToCode(8));
    Frame();
    EXPECT_EQ(firstChild_, c.childKind);
    EXPECT_EQ(deepFlag_, c.deepFlag);
    EXPECT_EQ(hostRoot_, seq_->rootObject);
    ASSERT_TRUE(RunToEnd());
    DeleteHeapObject(SequenceTrackerRef->current, 1);
  }
}

TEST_F(ScreenSetBSceneTest, ThePlayerIndexIsKeptInRangeWhenEditingStarts) {
  for (const int32_t player : {7, -1, 6}) {
    SCOPED_TRACE(player);
    controllerPlayer_ = -2;
    Enter(player, 0, 0);
    ASSERT_TRUE(RunToCode(8));
    Frame();
    EXPECT_EQ(controllerPlayer_, player == 6 ? 6 : 0);
    ASSERT_TRUE(RunToEnd());
    DeleteHeapObject(SequenceTrackerRef->current, 1);
  }
}

TEST_F(ScreenSetBSceneTest, TheExitRouteNamesTheSequenceThatFollows) {
  struct Case {
    int32_t route;
    int32_t successor;
    int32_t entryKind;
    int32_t entryArg;
  };
  for (const Case c :
       {Case{0, 4, sbd::kFrontEndKind, sbd::kFrontEndArgTopMenu},
        Case{1, 4, sbd::kFrontEndKind, sbd::kFrontEndArgTopMenu}, Case{2, set_a_data::kSceneSequenceId, 0, 0},
        Case{3, 4, sbd::kFrontEndKind, sbd::kFrontEndArgModeMenu}, Case{4, 8, 0, 0}, Case{7, 8, 0, 0}}) {
    SCOPED_TRACE(c.route);
    Enter(5, c.route, 0);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(CurrentSequenceId(), c.successor);
    ExpectEverythingReleased();
    if (c.successor == 4) {
      auto* next = static_cast<FrontEndSequence*>(SequenceTrackerRef->current);
      EXPECT_EQ(next->entryKind, c.entryKind);
      EXPECT_EQ(next->entryArg, c.entryArg);
    } else if (c.route == 2) {
      auto* next = static_cast<ScreenSetAScene*>(SequenceTrackerRef->current);
      EXPECT_EQ(next->entryFlag, sbd::kSetAEntryFlag);
      EXPECT_EQ(next->playerIndex, 5);
      EXPECT_EQ(next->successorRoute, sbd::kSetASuccessorRoute);
    }
    DeleteHeapObject(SequenceTrackerRef->current, 1);
  }
}

TEST_F(ScreenSetBSceneTest, WithoutAHostPanelTheSetEndsAsFinishedWithoutAnAnswer) {
  Enter(0, 2, 0);
  ASSERT_TRUE(RunToCode(7));
  std::vector<void*> held;
  {
    ScopedThreadHeap heap{GetThreadHeap()};
    for (uint32_t size : {65536u, 4096u, 256u, 16u})
      while (void* block = AllocHeapBlock(size, kAllocPlain)) held.push_back(block);
  }
  Frame();
  for (void* block : held) HeapFree(block, kAllocPlain);
  EXPECT_EQ(seq_->hostPanel, nullptr);
  EXPECT_EQ(seq_->commandCode, 8);
  ASSERT_TRUE(RunToEnd());
  // Answer 0 keeps exit route 2: screen set A follows.
  EXPECT_EQ(CurrentSequenceId(), set_a_data::kSceneSequenceId);
}

TEST_F(ScreenSetBSceneTest, ASuccessorWithoutRoomKeepsTheSetAndRetriesNextFrame) {
  Enter(0, 0, 0);
  ASSERT_TRUE(RunToCode(15));
  std::vector<void*> held;
  {
    ScopedThreadHeap heap{sbd::kSuccessorHeap};
    for (uint32_t size : {65536u, 4096u, 256u, 16u})
      while (void* block = AllocHeapBlock(size, kAllocPlain)) held.push_back(block);
  }
  for (int32_t f = 0; f < 6; ++f) Frame();
  EXPECT_TRUE(SceneRuns());
  EXPECT_EQ(seq_->commandCode, 15);
  for (void* block : held) HeapFree(block, kAllocPlain);
  Frame();
  EXPECT_EQ(CurrentSequenceId(), 4);
}

TEST_F(ScreenSetBSceneTest, TheChoosersFlowObjectIsASetBFlowHost) {
  ScopedThreadHeap heap{sbd::kSuccessorHeap};
  void* memory = AllocHeapBlock(uint32_t(sizeof(ScreenSetBFlowHost)), kAllocObject);
  PlayerDataFlow* flow = ConstructSetBPlayerDataFlow(memory);
  ASSERT_NE(flow, nullptr);
  EXPECT_NE(dynamic_cast<ScreenSetBFlowHost*>(flow), nullptr);
  EXPECT_EQ(flow->IsFlowIdle(), 1u);
  DeletePlayerDataFlow(flow, 1);
}

}  // namespace

namespace {

// Over real frames with the pad: the entry panel's categories page, the
// shop menu's first item and the paired shop of category 3; confirming the
// offered item asks, and the accepted answer buys it.
// A pad script's "wait screen set_b" ends on the frame after the set's
// first panel goes live to take presses (not when the host that holds it
// goes live), once for the set's opening.
TEST_F(ScreenSetBSceneTest, APadScriptsWaitForTheSetEndsOnceItsFirstPanelTakesPresses) {
  const zorn::testing::ArmedPadScript script("wait screen set_b\nwait screen set_b\n");
  Enter(0, 0, 0);
  uint64_t frame = 0;
  auto step = [&](uint16_t pad) {
    zorn::xapi::BeginTestFrame(frame);
    Frame(pad);
    zorn::xapi::EndTestFrame(frame);
    ++frame;
  };
  auto live = [&](int32_t kind) {
    const ScreenSetBPanel* c = Child();
    return c != nullptr && c->kindAtConstruction == kind && c->state == 2 && c->namedParams.listenState == 2;
  };
  int64_t takingOn = -1;
  for (int32_t f = 0; f < 400 && takingOn < 0; ++f) {
    const bool hostBefore = seq_->hostPanel != nullptr;
    step(0);
    // The frame the entry panel goes live, its input told to listen.
    const ScreenSetBPanel* c = Child();
    if (c != nullptr && c->kindAtConstruction == sbd::kEntryPanelKind && c->state == 2)
      takingOn = int64_t(frame) - 1;
    if (!hostBefore && seq_->hostPanel != nullptr) {
      EXPECT_LT(takingOn, 0);
    }
  }
  ASSERT_GE(takingOn, 0);
  // The panel goes on taking presses: no second wait ends while the set
  // stays open.
  for (int32_t f = 0; f < 100; ++f) step(0);
  EXPECT_TRUE(live(sbd::kEntryPanelKind));
  const std::vector<std::string> waited = script.Waited();
  EXPECT_EQ(waited, std::vector<std::string>{
                        zorn::testing::ArmedPadScript::WaitedLine(1, "set_b", uint64_t(takingOn + 1))});
  zorn::xapi::ResetTestFramesForTests();
  ASSERT_TRUE(RunToEnd());
  DeleteHeapObject(SequenceTrackerRef->current, 1);
}

TEST_F(ScreenSetBSceneTest, TheShopRoadOverRealFramesBuysAnItem) {
  constexpr int32_t kCategory = 3;
  for (int32_t k = 0; k < 3; ++k) TableItem(kCategory, k).baseQuantity = 300;
  SetRecordStoreBalance(1000);
  Enter(0, 0, 0);
  ASSERT_TRUE(RunUntilLiveChild(sbd::kEntryPanelKind));
  for (int32_t k = 0; k < 3; ++k)
    SetItemFlagBits(kCategory, set_a_test::ItemId(kCategory, k), sbd::kItemOffered);
  Frame(set_a_test::kPadConfirm);  // item 0: the categories' sub-page
  for (int32_t f = 0; f < 10; ++f) Frame();
  Frame(set_a_test::kPadConfirm);  // its item 0: the shop menu
  ASSERT_TRUE(RunUntilLiveChild(sbd::kShopMenuKind));
  Frame(set_a_test::kPadConfirm);  // main item 0: the paired shop of category 3
  ASSERT_TRUE(RunUntilLiveChild(sbd::kPairedShopFirstKind));
  auto* shop = dynamic_cast<PairedItemShopPanel*>(Child());
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->listKind, kCategory);
  ASSERT_EQ(shop->entryCount, 3);
  const int32_t owned = CountFilledEntryPairs(GetRecordStoreBase());
  Frame(set_a_test::kPadConfirm);
  EXPECT_TRUE(HubShowsText(sbd::kBuyText));
  AnswerHub(true);
  Frame();
  EXPECT_EQ(GetRecordStoreBalance(), 700);
  EXPECT_EQ(CountFilledEntryPairs(GetRecordStoreBase()), owned + 1);
  EXPECT_EQ(gScreenSetBController->changedFlag, 1);
  EXPECT_TRUE(HubShowsText(sbd::kBoughtEquipText));
  AnswerHub(false);
  Frame();
  ASSERT_TRUE(RunToEnd());
  // Leaving the set after the purchase saved the player's data.
  EXPECT_TRUE(exitSaveBegun_);
  DeleteHeapObject(SequenceTrackerRef->current, 1);
}

// Over real frames: the owned-items menu's first item opens the sell list of
// category 3, where the accepted question sells the owned item.
TEST_F(ScreenSetBSceneTest, TheSaleRoadOverRealFramesSellsAnOwnedItem) {
  constexpr int32_t kCategory = 3;
  UseLevelRates(5.0f);
  const int32_t index = AddOwnedItem(kCategory, set_a_test::ItemId(kCategory, 0), 2);
  const int32_t value = GetIdEntryValue(GetRecordStoreBase(), index, set_a_test::ItemId(kCategory, 0));
  ASSERT_GT(value, 0);
  SetRecordStoreBalance(1000);
  Enter(0, 0, 0);
  ASSERT_TRUE(RunUntilLiveChild(sbd::kEntryPanelKind));
  Frame(set_a_test::kPadConfirm);  // item 0: the categories' sub-page
  for (int32_t f = 0; f < 10; ++f) Frame();
  Frame(set_a_test::kPadDown);
  for (int32_t f = 0; f < 10; ++f) Frame();
  Frame(set_a_test::kPadConfirm);  // its item 1: the owned-items menu
  ASSERT_TRUE(RunUntilLiveChild(sbd::kOwnedMenuKind));
  Frame(set_a_test::kPadConfirm);  // main item 0: the sell list of category 3
  ASSERT_TRUE(RunUntilLiveChild(sbd::kItemSellFirstKind));
  auto* sell = dynamic_cast<ItemSellPanel*>(Child());
  ASSERT_NE(sell, nullptr);
  ASSERT_EQ(sell->entryCount, 1);
  Frame(set_a_test::kPadConfirm);
  EXPECT_TRUE(HubShowsText(sbd::kSellQuestionText));
  AnswerHub(true);
  Frame();
  EXPECT_EQ(GetRecordStoreBalance(), 1000 + value);
  EXPECT_EQ(sell->entryCount, 0);
  EXPECT_EQ(gScreenSetBController->changedFlag, 1);
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(exitSaveBegun_);
  DeleteHeapObject(SequenceTrackerRef->current, 1);
}

}  // namespace
