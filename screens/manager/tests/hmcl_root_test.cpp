/*
 * Walks the root object through its life one frame at a time and checks what exists at each stage.
 * EnsureHmclRoot puts a root in gHmclRoot, its first FrameRun does the set-up, delivered files
 * satisfy the readiness poll, and a later frame starts running; AdvanceHmclRootPhase then asks for
 * the gradual shut-down, while StopHmclRoot is the immediate one. A secondary phase with its own
 * counter is checked beside the main one. The objects are reached through globals, so a test that
 * makes several roots must destroy one before it makes the next.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <sstream>
#include <string>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/log.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/states/hmcl_pair_holder.h"
#include "screens/manager/states/tests/text_box_support.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/services/service_scratch.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "ui/draw2d/object2d.h"
#include "ui/text/font_set.h"
#include "ui/text/text_drawer.h"

namespace {

namespace md = manager_data;
using manager_test::Deliver;

// The base fixture provides heaps, dispatcher, game root and texts but makes no manager root, so a
// test chooses its own way to create one. Its TearDown stops and destroys a root that is still
// there, which is why several tests end without doing so.
class HmclRootTest : public manager_test::ManagerFixture {
 protected:
  // Leaves the root in the loading phase with its singletons made and their files still
  // outstanding. EnsureHmclRoot does nothing when a root exists, so a leftover root would be
  // stepped once more instead of being set up.
  HmclRootBase* SetUpRoot(int32_t mode = 1) {
    EnsureHmclRoot(mode);
    HmclRootBase* root = gHmclRoot;
    EXPECT_NE(root, nullptr);
    root->FrameRun();  // phase 1: the set-up
    return root;
  }
  // Everything the readiness poll waits for arrives.
  void MakeReady(HmclRootBase* root) {
    // The flag is set by hand and no font pack is delivered. That satisfies the readiness poll;
    // the text box test further down delivers a real pack.
    root->textResource->loaded = 1;
    Deliver(root->pairHolderA->loader, {1, 2, 3});
    Deliver(root->pairHolderB->loader, {4, 5});
    Deliver(gHmclStateTable, {0});
    Deliver(gHmclModeTable, {0});
    Deliver(gDisplaySlotHub, fixtures::WriteHubPack({}));
  }
};

TEST_F(HmclRootTest, SetUpCreatesEverySingletonOnTheRootsHeap) {
  HmclRootBase* root = SetUpRoot();
  const uint32_t heap = uint32_t(ManagerHeapIndex());
  EXPECT_EQ(root->phase, HmclRootBase::kRootLoading);
  EXPECT_EQ(HeapIndexOfBlock(root), heap);
  ASSERT_NE(gRequestHub, nullptr);
  ASSERT_NE(GetHmclTask(), nullptr);
  ASSERT_NE(gDisplaySlotHub, nullptr);
  ASSERT_NE(gOverlayAnim, nullptr);
  ASSERT_NE(gResourceSlotLoader, nullptr);
  ASSERT_NE(root->pairHolderA, nullptr);
  ASSERT_NE(root->pairHolderB, nullptr);
  ASSERT_NE(root->textResource, nullptr);
  // The pointers have different types, so they are cast to one common type to share an initializer
  // list.
  for (const void* object :
       {static_cast<const void*>(gRequestHub), static_cast<const void*>(GetHmclTask()),
        static_cast<const void*>(gDisplaySlotHub), static_cast<const void*>(gOverlayAnim),
        static_cast<const void*>(gResourceSlotLoader), static_cast<const void*>(root->pairHolderA),
        static_cast<const void*>(root->pairHolderB)}) {
    EXPECT_EQ(HeapIndexOfBlock(const_cast<void*>(object)), heap);
  }
  EXPECT_NE(GetHmclTask()->modePanel, nullptr);
  // The overlay was reset: it waits for display slot 3, which is loading.
  EXPECT_EQ(gOverlayAnim->state, OverlayAnim::kOverlayLoading);
  // Open here means requested: no file has been delivered to the slot yet.
  EXPECT_EQ(DisplaySlotIsOpen(gDisplaySlotHub, 3), 1);
  EXPECT_EQ(GetHmclRootText(), root->textResource);
}

// The frame with nothing delivered must leave the phase at loading. After the deliveries the base
// slot is still unbuilt, because the work happens in the next frame: that one frame both builds
// slot zero and moves the root to running.
TEST_F(HmclRootTest, ReachesRunningOnlyAfterTheLoadPollAndBuildsSlotZero) {
  HmclRootBase* root = SetUpRoot();
  root->FrameRun();
  EXPECT_EQ(root->phase, HmclRootBase::kRootLoading);
  MakeReady(root);
  EXPECT_EQ(GetBaseSlotBuilt(gDisplaySlotHub), 0u);
  root->FrameRun();
  EXPECT_EQ(root->phase, HmclRootBase::kRootRunning);
  EXPECT_EQ(GetBaseSlotBuilt(gDisplaySlotHub), 1u);
}

// Each round withholds exactly one of the four pieces and delivers the rest, so a 0 from the poll
// can be put down to that piece alone. For example, round 1 skips pair A's file but marks the text
// loaded and delivers pair B.
TEST_F(HmclRootTest, ReadinessWaitsForEachPiece) {
  struct Missing {
    const char* name;
    int which;
  } cases[] = {{"text", 0}, {"pair A", 1}, {"pair B", 2}, {"text manager", 3}};
  for (const Missing& c : cases) {
    SCOPED_TRACE(c.name);
    HmclRootBase* root = SetUpRoot();
    if (c.which != 0) root->textResource->loaded = 1;
    if (c.which != 1) Deliver(root->pairHolderA->loader, {1});
    if (c.which != 2) Deliver(root->pairHolderB->loader, {1});
    // The text table stays in place and loses just its registry, which is enough for the poll to
    // refuse. The registry is put back before the root is stopped, so the next round starts with
    // texts available.
    if (c.which == 3) table_->registry = nullptr;
    Deliver(gHmclStateTable, {0});
    Deliver(gHmclModeTable, {0});
    Deliver(gDisplaySlotHub, fixtures::WriteHubPack({}));
    EXPECT_EQ(PollHmclRootReady(root), 0u);
    table_->registry = &texts_;
    StopHmclRoot(root);
    // Without this the next SetUpRoot would find the old root, and its already loaded pieces would
    // hide the one being withheld.
    DestroyHmclRoot();
  }
}

// A failed read must not hold the root in loading for good. The pair counts as settled but empty,
// and the log names the file a single time however many frames follow.
TEST_F(HmclRootTest, APairFileThatCouldNotBeReadIsNamedOnceAndWaitedForNoLonger) {
  struct Case {
    const char* file;
    bool pairA;
  } cases[] = {{md::kPairNameA, true}, {md::kPairNameB, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ostringstream lines;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines);
    // The sink writes into a stream local to this round, so it has to leave the shared logger
    // before the round ends. It is removed right after the frames, ahead of the ASSERT that could
    // return early and leave the logger with a dangling stream.
    EngineLog().sinks().push_back(sink);
    HmclRootBase* root = SetUpRoot();
    root->textResource->loaded = 1;
    // The missing file: the request completes with no buffer.
    ResourceHandleOnLoaded(nullptr, 0, c.pairA ? root->pairHolderA->loader : root->pairHolderB->loader);
    Deliver(c.pairA ? root->pairHolderB->loader : root->pairHolderA->loader, {1});
    Deliver(gHmclStateTable, {0});
    Deliver(gHmclModeTable, {0});
    Deliver(gDisplaySlotHub, fixtures::WriteHubPack({}));
    // Running more than one frame gives a message repeated per frame the chance to show up twice.
    for (int i = 0; i < 4; ++i) root->FrameRun();
    EngineLog().sinks().pop_back();
    EXPECT_EQ(root->phase, HmclRootBase::kRootRunning);
    // The pair stays empty: its lookups find nothing.
    if (c.pairA) {
      EXPECT_EQ(GetHmclPairDataWord(root->pairHolderA), 0);
    } else {
      EXPECT_EQ(FindHmclPairValue(root->pairHolderB, 1), -1);
    }
    const std::string log = lines.str();
    const std::string named = std::string("\"") + c.file + "\" could not be loaded";
    const size_t first = log.find(named);
    ASSERT_NE(first, std::string::npos) << log;
    // Searching from one character past the first match finds a second report if there is one.
    EXPECT_EQ(log.find(named, first + 1), std::string::npos) << log;
    StopHmclRoot(root);
    DestroyHmclRoot();
  }
}

// The request moves the phase from 3 to 4, and the next frame moves it to 5 and disables the
// task's state machine. The six frames of the table are counted after that: the second removes the
// task and the request hub, the fourth removes the display hub, the overlay and the loader, and
// the sixth reaches 6, finished.
TEST_F(HmclRootTest, ShutDownTakesSixFramesAndRemovesItsObjectsInOrder) {
  HmclRootBase* root = SetUpRoot();
  MakeReady(root);
  root->FrameRun();
  ASSERT_EQ(root->phase, HmclRootBase::kRootRunning);
  ASSERT_EQ(AdvanceHmclRootPhase(root), 1u);
  EXPECT_EQ(root->phase, HmclRootBase::kRootShutDown);
  root->FrameRun();
  EXPECT_EQ(root->phase, HmclRootBase::kRootShuttingDown);
  EXPECT_EQ(static_cast<JobHandler&>(GetHmclTask()->stateMachine).enabled.load(), 0u);
  // The flags tell whether the object still exists after the frame; phase 5 is shutting down and 6
  // is finished.
  struct Frame {
    bool task, hub, display, overlay, loader;
    int32_t phase;
  } frames[] = {
      {true, true, true, true, true, 5},      {false, false, true, true, true, 5},
      {false, false, true, true, true, 5},    {false, false, false, false, false, 5},
      {false, false, false, false, false, 5}, {false, false, false, false, false, 6},
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(++n);
    root->FrameRun();
    EXPECT_EQ(GetHmclTask() != nullptr, f.task);
    EXPECT_EQ(gRequestHub != nullptr, f.hub);
    EXPECT_EQ(gDisplaySlotHub != nullptr, f.display);
    EXPECT_EQ(gOverlayAnim != nullptr, f.overlay);
    EXPECT_EQ(gResourceSlotLoader != nullptr, f.loader);
    EXPECT_EQ(root->phase, f.phase);
  }
  EXPECT_EQ(IsHmclRootFinished(root), 1u);
}

TEST_F(HmclRootTest, ShutDownWaitsWhileTheTaskHoldsIt) {
  HmclRootBase* root = SetUpRoot();
  // The phase is set directly, so nothing has to be delivered first. The following frame enters
  // shutting down without using up any of the countdown.
  root->phase = HmclRootBase::kRootShutDown;
  root->FrameRun();
  GetHmclTask()->holdWord = 1;
  // Ten frames are more than the six an unheld shut-down takes, so a countdown that ignored the
  // hold would have run out.
  for (int i = 0; i < 10; ++i) root->FrameRun();
  EXPECT_EQ(root->shutdownCountdown, md::kShutdownFrames);
  EXPECT_NE(GetHmclTask(), nullptr);
  GetHmclTask()->holdWord = 0;
  root->FrameRun();
  // Held frames are not made up for: the count starts from its full value once the word is zero.
  EXPECT_EQ(root->shutdownCountdown, md::kShutdownFrames - 1);
}

// Modes 0 and 4 enable the secondary phase and start it at 1, the set-up; modes 1 to 3 leave it
// off at 0. Mode 4 alone places the root on the last heap instead of the manager's.
TEST_F(HmclRootTest, EnsureChoosesHeapAndSecondaryPhaseByMode) {
  struct Case {
    int32_t mode;
    int32_t heap;
    int32_t subPhase;
  } cases[] = {{0, ManagerHeapIndex(), 1},
               {1, ManagerHeapIndex(), 0},
               {2, ManagerHeapIndex(), 0},
               {3, ManagerHeapIndex(), 0},
               {4, int32_t(LastHeapIndex()), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EnsureHmclRoot(c.mode);
    HmclRootBase* root = gHmclRoot;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->params.heapIndex, c.heap);
    EXPECT_EQ(root->params.subPhaseEnabled, c.subPhase);
    EXPECT_EQ(root->subPhase, c.subPhase);
    EXPECT_EQ(root->phase, HmclRootBase::kRootSetUp);
    EXPECT_EQ(root->params.third, 1);
    EXPECT_EQ(HeapIndexOfBlock(root), uint32_t(c.heap));
    EnsureHmclRoot(c.mode);  // exists already: nothing
    EXPECT_EQ(gHmclRoot, root);
    DestroyHmclRoot();
    EXPECT_EQ(gHmclRoot, nullptr);
  }
}

TEST_F(HmclRootTest, ModeThreeLeavesTheViewParametersAlone) {
  ViewBlock scratch{};
  // The global points at a local block, so it must be reset to null before the test returns. The
  // 77 is a marker that shows whether creating the root wrote the field.
  gServiceScratch = &scratch;
  scratch.kind = 77;
  EnsureHmclRoot(3);
  EXPECT_EQ(scratch.kind, 77u);
  DestroyHmclRoot();
  EnsureHmclRoot(1);
  EXPECT_EQ(scratch.kind, uint32_t(md::kViewParamMode));
  DestroyHmclRoot();
  gServiceScratch = nullptr;
}

// Phases are assigned by hand and no frame runs, so the answers depend on the two counters alone.
// With the secondary phase enabled, advancing needs both at running, and finished needs both at
// finished.
TEST_F(HmclRootTest, PhaseQueriesFollowTheSecondaryPhase) {
  HmclRootParams params{int32_t(ManagerHeapIndex()), 1, 1};
  CreateHmclRoot(0, &params);
  HmclRootBase* root = gHmclRoot;
  root->phase = HmclRootBase::kRootRunning;
  root->subPhase = HmclRootBase::kRootLoading;
  EXPECT_EQ(AdvanceHmclRootPhase(root), 0u);  // the secondary phase is not running yet
  root->subPhase = HmclRootBase::kRootRunning;
  EXPECT_EQ(AdvanceHmclRootPhase(root), 1u);
  EXPECT_EQ(root->subPhase, HmclRootBase::kRootShutDown);
  root->phase = HmclRootBase::kRootFinished;
  EXPECT_EQ(IsHmclRootFinished(root), 0u);  // an enabled secondary phase has not ended
  root->subPhase = HmclRootBase::kRootFinished;
  EXPECT_EQ(IsHmclRootFinished(root), 1u);
  root->phase = HmclRootBase::kRootLoading;
  EXPECT_EQ(AdvanceHmclRootPhase(root), 0u);
  // The sub-phase end request moves only 3 to 4.
  root->subPhase = HmclRootBase::kRootLoading;
  EXPECT_EQ(EndHmclRootSubPhase(root), 0u);
  // A refused request must leave the release flag alone, or the object would be released later
  // without an accepted request.
  EXPECT_EQ(root->subReleaseRequest, 0);
  root->subPhase = HmclRootBase::kRootRunning;
  EXPECT_EQ(EndHmclRootSubPhase(root), 1u);
  EXPECT_EQ(root->subReleaseRequest, 1);
}

// Counts its own destructions in an int of the test, which must outlive the object. The count
// shows that the root deletes it, and does so once.
class CountedSubObject final : public HmclRootSubObject {
 public:
  explicit CountedSubObject(int* deaths) : deaths_(deaths) {}
  ~CountedSubObject() override { ++*deaths_; }
  int* deaths_;
};

TEST_F(HmclRootTest, SecondaryPhaseRunsAndReleasesItsObjectWhenAsked) {
  HmclRootParams params{int32_t(ManagerHeapIndex()), 0, 1};
  CreateHmclRoot(1, &params);
  HmclRootBase* root = gHmclRoot;
  EXPECT_EQ(root->subPhase, HmclRootBase::kRootNotStarted);
  EXPECT_EQ(StartHmclRootSubPhase(root), 1u);
  EXPECT_EQ(StartHmclRootSubPhase(root), 0u);
  int deaths = 0;
  root->subObject = NewHeapObject<CountedSubObject>(&deaths);
  // Steps go from set-up to loading (2) and running (3), then stay at 3 until an end is requested.
  const int32_t expected[] = {2, 3, 3};
  for (int32_t sub : expected) {
    StepHmclRootSubPhase(root);
    EXPECT_EQ(root->subPhase, sub);
  }
  ASSERT_EQ(EndHmclRootSubPhase(root), 1u);
  StepHmclRootSubPhase(root);
  EXPECT_EQ(root->subPhase, HmclRootBase::kRootShuttingDown);
  StepHmclRootSubPhase(root);
  EXPECT_EQ(root->subPhase, HmclRootBase::kRootFinished);
  StepHmclRootSubPhase(root);
  EXPECT_EQ(root->subPhase, HmclRootBase::kRootNotStarted);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(root->subObject, nullptr);
  EXPECT_EQ(root->params.subPhaseEnabled, 0);
}

// The objects go without any shut-down frames. The second call finds nothing left to delete but
// must still clear the pad input hold, hence the hold is set again before it.
TEST_F(HmclRootTest, StopDeletesEverythingAtOnceAndTwiceIsHarmless) {
  HmclRootBase* root = SetUpRoot();
  PadInputHold = 2;
  StopHmclRoot(root);
  EXPECT_EQ(GetHmclTask(), nullptr);
  EXPECT_EQ(gRequestHub, nullptr);
  EXPECT_EQ(gDisplaySlotHub, nullptr);
  EXPECT_EQ(gOverlayAnim, nullptr);
  EXPECT_EQ(gResourceSlotLoader, nullptr);
  EXPECT_EQ(root->pairHolderA, nullptr);
  EXPECT_EQ(PadInputHold.load(), 0);
  PadInputHold = 2;
  StopHmclRoot(root);
  EXPECT_EQ(PadInputHold.load(), 0);
}

// The first word is joined from two halves with the first one on top: 0x1234 shifted up 16 bits,
// plus 0x5678, gives 0x12345678. The second word is copied as it is.
TEST_F(HmclRootTest, PairIsReadAsTwoWords) {
  HmclRootParams params{int32_t(ManagerHeapIndex()), 0, 1};
  CreateHmclRoot(1, &params);
  gHmclRoot->pairHalves[0] = 0x1234;
  gHmclRoot->pairHalves[1] = 0x5678;
  gHmclRoot->pairWord = 9;
  uint32_t pair[2] = {};
  GetHmclRootPair(pair, gHmclRoot);
  EXPECT_EQ(pair[0], 0x12345678u);
  EXPECT_EQ(pair[1], 9u);
}

}  // namespace

namespace {

TEST_F(HmclRootTest, TheRootsTextResourceIsItsTextBoxSetAndGoesWithIt) {
  const uint32_t heap = uint32_t(ManagerHeapIndex());
  // Measured before the root exists, so the comparison at the end covers the root itself as well
  // as its text resource on this heap.
  HeapInfo before{};
  ASSERT_NE(GetHeapInfo(heap, &before), 0u);
  EnsureHmclRoot(1);
  HmclRootBase* root = gHmclRoot;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(GetHmclTextBox(0), nullptr);  // no text resource yet
  root->LoadText(int32_t(heap));
  ASSERT_NE(root->textResource, nullptr);
  EXPECT_EQ(GetHmclTextBox(0), nullptr);  // its file not delivered yet
  Deliver(root->textResource, text_box_test::TestFontPack());
  // The requested assets (0, 1, 2) each have their own drawer, set in the font.
  TextDrawer* box = GetHmclTextBox(0);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box, root->textResource->assets[0].textDrawer);
  EXPECT_EQ(box->font, &root->textResource->assets[0].font);
  EXPECT_NE(GetHmclTextBox(2), nullptr);
  EXPECT_EQ(GetHmclTextBox(3), nullptr);  // not requested: no drawer
  EXPECT_EQ(GetHmclTextBox(-1), nullptr);
  EXPECT_EQ(GetHmclTextBox(int32_t(md::kRootTextAssetCount)), nullptr);
  // Deleting the root releases its text resource with everything it loaded.
  DestroyHmclRoot();
  EXPECT_EQ(GetHmclTextBox(0), nullptr);
  HeapInfo after{};
  ASSERT_NE(GetHeapInfo(heap, &after), 0u);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}

}  // namespace

namespace {

// The dispatcher's teardown deletes a root it still holds without the
// facade: the global names no deleted root afterwards.
TEST_F(HmclRootTest, ARootDeletedByItsHolderLeavesTheGlobalEmpty) {
  HmclRootBase* root = SetUpRoot();
  // If the global kept the old address, the EnsureHmclRoot below would take the deleted root for a
  // living one and make nothing.
  DeleteHeapObject(root, 1);
  EXPECT_EQ(gHmclRoot, nullptr);
  EnsureHmclRoot(1);  // a new root can be made again
  EXPECT_NE(gHmclRoot, nullptr);
  DestroyHmclRoot();
  EXPECT_EQ(gHmclRoot, nullptr);
}

}  // namespace
