// The registry panels' base: its message modes, the item task for the
// entry under the cursor over the scripted system task (ended, failed,
// listed or not), a panel deleted while its task runs, the input gate, the
// profile gate and the way back to the menu hub.
#include "screens/set_b/catalogue/catalogue_list_base.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/frontend/screens/online_screens.h"
#include "screens/manager/match_hub.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/system_task_manager.h"
#include "screens/set_b/catalogue/profile_gate.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/catalogue/system_task_poller.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "screens/set_common/screen_set_common_data.h"
#include "tools/fixtures/item_registry_writer.h"

namespace {

namespace sbd = set_b_data;

// Stands in for a catalogue entry with fixed answers; its id is what a record table's key must
// match for the entry to count as listed.
class OneEntry final : public CatalogueEntry {
 public:
  explicit OneEntry(uint32_t id) : id(id) {}
  uint32_t Id(int32_t) override { return id; }
  const char* Name(int32_t) override { return "entry"; }
  int32_t QueryA(int32_t) override { return 1; }
  int32_t Category(int32_t) override { return 3; }
  int32_t Value(int32_t) override { return 0; }
  // Besides returning its argument, the call keeps it in marked, so a test can read afterwards
  // whether the entry was marked and with what value.
  int32_t QueryWithArg(int32_t x) override { return marked = x; }
  int32_t QueryB(int32_t) override { return 0; }
  uint32_t id;
  int32_t marked = 0;
};

// Counts how often the base class calls its hooks, which lets a test tell apart a resumed panel
// (ArmedStep), an opened message (OnModalStarted) and a state that ran (OnActiveState).
// needsProfile is an answer the test sets, not a count.
class RegistryPanel final : public CatalogueListBase {
 public:
  explicit RegistryPanel(const PanelDesc* desc) : CatalogueListBase(desc, 1) {}
  void ArmedStep() override { ++resumed; }
  void OnModalStarted() override { ++modal; }
  int32_t NeedsProfile() override { return needsProfile; }
  void OnActiveState() override { ++stateRuns; }
  int32_t resumed = 0, modal = 0, needsProfile = 0, stateRuns = 0;
};

// Answers the gate's two questions from plain fields. It lives on the test's stack, so TearDown
// puts the default gate back with a null pointer.
class ScriptedGate final : public SetBProfileGate {
 public:
  uint32_t ProfileBusy() override { return busy; }
  uint32_t ProfileReady(int32_t) override { return ready; }
  uint32_t busy = 0, ready = 0;
};

// Builds the smallest world the base needs: a controller, a catalogue with the one entry 700, and
// a panel of kind 28 whose cursor stands on that entry.
class CatalogueListBaseTest : public set_b_test::SetBWorld {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    // A fatal failure inside the base SetUp returns from that function alone, so it has to be
    // asked for here before building on a half-made world.
    if (HasFatalFailure()) return;
    Build2DObjectFromResource(SetBScene(), 0, 0);
    CreateScreenSetBController();
    // The heap choice holds to the end of SetUp and so covers the catalogue, the entry and the
    // panel.
    ScopedThreadHeap heap{LastHeapIndex()};
    EnsureCatalogue();
    ScreenSetBCatalogue* cat = gScreenSetBCatalogue;
    entry_ = NewHeapObject<OneEntry>(700);
    AddCatalogueEntry(cat, entry_);
    // No catalogue load runs here, so the display order is written by hand: position 0 shows entry
    // 0, and the count of 1 gives the cursor something to stand on.
    cat->displayOrder[0] = 0;
    cat->displayOrderCount = 1;
    PanelDesc desc;
    PanelDescInit(&desc);
    desc.kind = 28;
    panel_ = NewHeapObject<RegistryPanel>(&desc);
  }
  void TearDown() override {
    // Taken down in the reverse of the building order: panel, catalogue, controller. panel_ may be
    // null, as one test deletes the panel itself.
    DeleteHeapObject(panel_, 1);
    DeleteCatalogue();
    ScreenSetBControllerDelete(gScreenSetBController, 1);
    SetSetBProfileGate(nullptr);
    gSystemTaskScript = SystemTaskScript{};
    // Runs the task manager until it answers non-zero, so that a task left running by one test
    // does not reach into the next.
    while (CallSystemTaskManager(nullptr) == 0) {
    }
    SetBWorld::TearDown();
  }
  // Replaces the record table by one with a single row. Key 700 makes the fixture's entry listed;
  // another key, such as 1, leaves it unlisted.
  void ListKey(uint32_t key) {
    fixtures::ItemRecordSpec r;
    r.key = key;
    const auto pack = fixtures::WriteItemRecordPack(fixtures::WriteItemRecordFile({r}));
    ItemRecordTableLoad(gScreenSetBCatalogue->table, pack.data(), uint32_t(pack.size()));
  }
  // One frame of the panel's task handling. The poller goes first, so a task that ends in this
  // frame changes the message mode in the same frame.
  void PollAndDispatch() {
    SystemTaskPollerRun(panel_->poller);
    DispatchMessageMode(panel_);
  }

  RegistryPanel* panel_ = nullptr;
  // Handed over to the catalogue in SetUp; the fixture keeps the pointer for reading and does not
  // delete it.
  OneEntry* entry_ = nullptr;
};

// Both idle modes, kNoMessageYet of a new panel and kNoMessage after a message, must pass through
// the dispatch without resuming the panel.
TEST_F(CatalogueListBaseTest, ANewPanelDispatchesNothing) {
  ASSERT_NE(panel_, nullptr);
  EXPECT_EQ(panel_->messageMode, CatalogueListBase::kNoMessageYet);
  EXPECT_NE(panel_->poller, nullptr);
  EXPECT_NE(panel_->statusItem, nullptr);
  EXPECT_EQ(panel_->tasksAvailable, 1);
  DispatchMessageMode(panel_);
  panel_->messageMode = CatalogueListBase::kNoMessage;
  DispatchMessageMode(panel_);
  EXPECT_EQ(panel_->resumed, 0);
  EXPECT_EQ(IsCurrentItemListed(panel_), 0);  // an empty record table
}

TEST_F(CatalogueListBaseTest, TheItemTasksEndDecidesTheMode) {
  struct Case {
    int32_t result;
    uint32_t fails;
    bool listed;
    int32_t mode;
    int32_t resumed;
  };
  // Result 0 ends the task and resumes; result 1 with the entry listed resumes but keeps the task
  // mode; result 2 with the entry unlisted opens the not-listed message; a failure opens its own
  // message although the result is 1 and the entry is listed.
  for (const Case c :
       {Case{0, 0, true, CatalogueListBase::kNoMessage, 1}, Case{1, 0, true, CatalogueListBase::kItemTask, 1},
        Case{2, 0, false, CatalogueListBase::kNotListedMessage, 0},
        Case{1, 1, true, CatalogueListBase::kTaskFailedMessage, 0}}) {
    SCOPED_TRACE(testing::Message() << c.result << " " << c.fails << " " << c.listed);
    // The four cases share one panel, so the count starts again for each.
    panel_->resumed = 0;
    ListKey(c.listed ? 700 : 1);
    // The leading 1 keeps the task running through one poll: the first PollAndDispatch changes
    // nothing and the second sees the end.
    gSystemTaskScript = SystemTaskScript{1, c.result, c.fails};
    StartItemTask(panel_);
    EXPECT_EQ(panel_->messageMode, CatalogueListBase::kItemTask);
    EXPECT_EQ(RunningSystemTaskSubject(), entry_);
    PollAndDispatch();  // still running
    EXPECT_EQ(panel_->messageMode, CatalogueListBase::kItemTask);
    PollAndDispatch();
    EXPECT_EQ(panel_->messageMode, c.mode);
    EXPECT_EQ(panel_->resumed, c.resumed);
    if (c.result != 0 && c.fails == 0) {
      EXPECT_EQ(entry_->marked, 1);
      EXPECT_EQ(gScreenSetBCatalogue->wordA, 1);
    }
  }
}

TEST_F(CatalogueListBaseTest, ListedResumesEveryFrameAndStaysInModeTwo) {
  ListKey(700);
  // With a leading 0 the task has ended by the first poll, so the count already stands at 1 in
  // frame 1 and grows by one in each frame after it.
  gSystemTaskScript = SystemTaskScript{0, 2, 0};
  StartItemTask(panel_);
  for (int32_t f = 1; f <= 3; ++f) {
    PollAndDispatch();
    EXPECT_EQ(panel_->messageMode, CatalogueListBase::kItemTask);
    EXPECT_EQ(panel_->resumed, f);
  }
}

TEST_F(CatalogueListBaseTest, APanelDeletedWhileItsTaskRunsIsNotWritten) {
  // Two polls of running time make sure the task is still under way when the panel goes.
  gSystemTaskScript = SystemTaskScript{2, 1, 0};
  StartItemTask(panel_);
  DeleteHeapObject(panel_, 1);
  // Keeps TearDown from deleting the same panel a second time.
  panel_ = nullptr;
  // The operation ends without its result word (under the sanitizers a
  // write into the freed poller fails the test).
  for (int32_t f = 0; f < 4; ++f) CallSystemTaskManager(nullptr);
  EXPECT_EQ(RunningSystemTaskSubject(), nullptr);
}

TEST_F(CatalogueListBaseTest, NoInputWhileLeavingOrFinished) {
  MakeSetObjects();
  for (const int32_t state : {3, 4, 5}) {
    panel_->state = state;
    EXPECT_EQ(CanAcceptInput(panel_), 0) << state;
  }
  panel_->state = 2;
  // A showing service message is ruled out first, so the answer below rests on the panel's state
  // and the game state.
  ASSERT_EQ(IsServiceMessageShowing(), 0);
  EXPECT_EQ(CanAcceptInput(panel_), 1);
  // Without a ready game state: no input.
  ReleaseSetObjects();
  EXPECT_EQ(CanAcceptInput(panel_), 0);
}

TEST_F(CatalogueListBaseTest, TheProfileGateOpensItsMessageOnce) {
  ScriptedGate gate;
  SetSetBProfileGate(&gate);
  panel_->needsProfile = 1;
  panel_->state = 2;
  // The gate is neither busy nor ready, so this run opens the message in place of the state: the
  // mode becomes 1 and stateRuns stays 0.
  RunStateWithProfileGate(panel_);
  EXPECT_EQ(panel_->messageMode, 1);
  EXPECT_EQ(panel_->stateRuns, 0);
  EXPECT_EQ(panel_->modal, 1);
  // With the message open the state runs and nothing opens again.
  RunStateWithProfileGate(panel_);
  EXPECT_EQ(panel_->stateRuns, 1);
  EXPECT_EQ(panel_->modal, 1);
  // A ready profile runs the state.
  panel_->messageMode = CatalogueListBase::kNoMessage;
  gate.ready = 1;
  RunStateWithProfileGate(panel_);
  EXPECT_EQ(panel_->stateRuns, 2);
  // A busy profile manager skips the gate.
  gate.ready = 0;
  gate.busy = 1;
  RunStateWithProfileGate(panel_);
  EXPECT_EQ(panel_->stateRuns, 3);
  EXPECT_EQ(panel_->messageMode, 0);
}

// The default gate asks the profile manager: while its handler shows the
// system's interface the gate is skipped, else an unready profile opens the
// message.
class SystemUiProfile final : public ProfileHandler {
 public:
  int32_t IsSystemUIShowing() override { return showing; }
  // Nobody is ever signed in here, which leaves showing as the one thing that decides between
  // skipping the gate and opening the message.
  uint32_t IsUserSignedInToLive(int32_t) override { return 0; }
  int32_t showing = 0;
};

TEST_F(CatalogueListBaseTest, TheDefaultGateIsBusyWhileTheSystemInterfaceShows) {
  SystemUiProfile profile;
  CreateProfileManager(0, 0, 0, GetThreadHeap());
  ASSERT_NE(gProfileManager, nullptr);
  // The manager's own handler is a heap object and would be leaked if the pointer were just
  // overwritten.
  DeleteHeapObject(gProfileManager->handler, 1);
  gProfileManager->handler = &profile;
  panel_->needsProfile = 1;
  panel_->state = 2;
  profile.showing = 1;
  EXPECT_EQ(CurrentSetBProfileGate()->ProfileBusy(), 1u);
  RunStateWithProfileGate(panel_);
  EXPECT_EQ(panel_->stateRuns, 1);
  EXPECT_EQ(panel_->modal, 0);
  profile.showing = 0;
  EXPECT_EQ(CurrentSetBProfileGate()->ProfileBusy(), 0u);
  RunStateWithProfileGate(panel_);
  // Still 1 from the first run: the second run opened the message instead of running the state.
  EXPECT_EQ(panel_->stateRuns, 1);
  EXPECT_EQ(panel_->modal, 1);
  gProfileManager->handler = nullptr;  // the fake is not a heap object
  DestroyProfileManager();
  EXPECT_EQ(CurrentSetBProfileGate()->ProfileBusy(), 0u);
}

// The draw job draws the list object over the picture, and nothing at
// fade zero or once the panel has finished.
TEST_F(CatalogueListBaseTest, TheDrawJobDrawsTheListObjectWithThePicture) {
  ASSERT_NE(panel_->statusItem, nullptr);
  const uint32_t before = panel_->statusItem->draws;
  panel_->fade.current = screen_set_common_data::kFadeFull;
  panel_->JobRun();
  EXPECT_EQ(panel_->statusItem->draws, before + 1);
  panel_->fade.current = screen_set_common_data::kFadeZero;
  panel_->JobRun();
  // The fade is full again, so the missing draw that follows can come from state 5 alone.
  panel_->fade.current = screen_set_common_data::kFadeFull;
  panel_->state = 5;
  panel_->JobRun();
  EXPECT_EQ(panel_->statusItem->draws, before + 1);
}

TEST_F(CatalogueListBaseTest, BackToTheMenuHub) {
  // Both words start non-zero, so the zeros read afterwards show that the return cleared them.
  SetKindTableWord(gScreenSetBController, 28, 5, 4);
  SetKindTableWord(gScreenSetBController, 28, 6, 3);
  ReturnToMenuPanel(panel_);
  EXPECT_EQ(GetKindTableWord(gScreenSetBController, 28, 5), 0);
  EXPECT_EQ(GetKindTableWord(gScreenSetBController, 28, 6), 0);
  EXPECT_EQ(panel_->handoverDesc.kind, sbd::kMenuHubKind);
  EXPECT_EQ(panel_->handoverDesc.argD, 1);
  EXPECT_EQ(panel_->state, 4);
  EXPECT_EQ(panel_->Result(), 0);
}

}  // namespace
