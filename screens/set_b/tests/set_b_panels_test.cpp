// Screen set B's panel base and host panel: what a new panel holds, the
// descriptor copy, the fade starts (the same blocks as set A's), and the
// host's chain over panels the tests give the factory: successors by the
// hand-over kind, the end of the chain with and without a result, kinds
// outside the factory and the record chooser's interlude with its return
// codes.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/manager/states/player_record_chooser.h"
#include "screens/set_a/panel_base.h"
#include "screens/set_b/panels/screen_set_b_host_panel.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/scene/set_b_accessors.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_b/tests/set_b_world.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"

namespace {

namespace sbd = set_b_data;
namespace scd = screen_set_common_data;

// A panel the tests finish: it leaves for `next` with or without a result.
class ScriptedPanel final : public ScreenSetBPanel {
 public:
  explicit ScriptedPanel(const PanelDesc* desc) : ScreenSetBPanel(desc) {}
  // The next kind goes into handoverDesc before the finish call, so the hand-over is filled in
  // whichever way the panel finishes. A next of -1 names no successor and ends the host's chain.
  void Leave(int32_t next, bool withResult) {
    handoverDesc.kind = next;
    if (withResult)
      FinishWithResult();
    else
      FinishWithoutResult();
  }
};

// One maker serves all the scripted kinds: a panel's kind comes from the desc, so the tests
// compare ownDesc.kind and not the class.
ScreenSetBPanel* MakeScripted(const PanelDesc* desc) { return NewHeapObject<ScriptedPanel>(desc); }

class SetBPanelsTest : public set_b_test::SetBWorld {
 protected:
  void SetUp() override {
    SetBWorld::SetUp();
    // An ASSERT that fails in the base set-up only returns from that function, so it has to be
    // asked about here before anything is built on top of it.
    if (HasFatalFailure()) return;
    MakePanelWorld();
    // The maker table is a global that outlives the test. The whole table is saved here and put
    // back in TearDown, or later tests in the same process would build scripted panels.
    std::memcpy(savedMakers_, gSetBPanelMakers, sizeof(savedMakers_));
    // Emptying the table first keeps real panel classes out of the chain. A kind that the next
    // line does not fill in, such as 12, has no maker at all.
    for (SetBPanelMaker& m : gSetBPanelMakers) m = nullptr;
    for (const int32_t k : {0, 2, 3, 16, 27, 30, 40}) gSetBPanelMakers[k] = &MakeScripted;
  }
  void TearDown() override {
    // The host goes first, while the overlay root and the controller it was made beside still
    // exist.
    DeleteHeapObject(host_, 1);
    host_ = nullptr;
    std::memcpy(gSetBPanelMakers, savedMakers_, sizeof(savedMakers_));
    TakeDownPanelWorld();
    SetBWorld::TearDown();
  }
  // host_ is overwritten without deleting what it held, so a test that makes a second host must
  // delete the first one itself.
  ScreenSetBHostPanel* MakeHost(int32_t firstKind) {
    host_ = MakeHostPanel(firstKind);
    return host_;
  }
  // The cast holds because SetUp leaves only MakeScripted in the factory. A null child stays null
  // through it, but host_ must be set. Ask again after running frames: the host may have replaced
  // the panel.
  ScriptedPanel* Child() const { return static_cast<ScriptedPanel*>(host_->child); }
  // Frames until the child has finished its leave and the host moved on.
  void RunFrames(int32_t n) {
    for (int32_t f = 0; f < n; ++f) Frame();
  }

  ScreenSetBHostPanel* host_ = nullptr;
  SetBPanelMaker savedMakers_[sbd::kPanelKinds] = {};
};

TEST_F(SetBPanelsTest, ANewPanelHoldsItsStartWords) {
  PanelDesc desc;
  PanelDescInit(&desc);
  // The creator's 7 here and the argB of 5 below must not arrive: the panel's own desc is expected
  // to show 3 and 0, while kind 30 and panel id 9 do come through.
  desc.frameGroup = 7;  // the panel keeps its own groups
  desc.kind = 30;
  desc.paramArgB = 1234;
  desc.panelId = 9;
  desc.argB = 5;
  // The record is shown first, so that the hidden word of 1 checked at the end can only come from
  // the panel's constructor.
  panel_elements::SetHidden(SetBScene(), sbd::kPanelHiddenRecord, 0);
  ScriptedPanel panel(&desc);
  EXPECT_EQ(panel.phase, 4);
  EXPECT_EQ(panel.pendingRequest, sbd::kNoPendingRequest);
  for (const int32_t w : panel.slotTable) EXPECT_EQ(w, -1);
  // The list holds pointers into the panel's own buffers, so a bytewise copy of a panel would
  // still point into the first one.
  for (int32_t k = 0; k < sbd::kTextBuffers; ++k) EXPECT_EQ(panel.textBufferList[k], panel.textBuffers[k]);
  EXPECT_EQ(panel.ownDesc.frameGroup, 3);
  EXPECT_EQ(panel.ownDesc.argB, 0);
  EXPECT_EQ(panel.ownDesc.kind, 30);
  EXPECT_EQ(panel.ownDesc.panelId, 9);
  EXPECT_EQ(panel.kindAtConstruction, 30);
  // Descriptor B: the defaults, paramArgB the creator's.
  PanelDesc defaults;
  PanelDescInit(&defaults);
  defaults.paramArgB = 1234;
  // Comparing all the bytes also shows that kind 30 and panel id 9 did not leak into the hand-over
  // desc; paramArgB is the one word that differs from the defaults.
  EXPECT_EQ(std::memcmp(&panel.handoverDesc, &defaults, sizeof(PanelDesc)), 0);
  EXPECT_EQ(panel.listState.enabled, 1);
  EXPECT_EQ(panel.listState.wrap, 1);
  EXPECT_EQ(panel.listState.itemCount, 0);
  EXPECT_EQ(panel_elements::Element(SetBScene(), sbd::kPanelHiddenRecord)->hidden, 1u);
}

TEST_F(SetBPanelsTest, SlotTableTakesFiftyIdsAndThenNoMore) {
  PanelDesc desc;
  PanelDescInit(&desc);
  ScriptedPanel panel(&desc);
  // Three more ids are offered than the table has entries. The entries must still read 100 + i
  // afterwards, so the surplus ids neither wrap round to the start nor replace the last entry.
  for (int32_t i = 0; i < sbd::kSlotTableEntries + 3; ++i) AddToSlotTable(&panel, 100 + i);
  for (int32_t i = 0; i < sbd::kSlotTableEntries; ++i) EXPECT_EQ(panel.slotTable[i], 100 + i);
}

TEST_F(SetBPanelsTest, TheDescriptorDefaultsAndCopyAreSetAsRequest) {
  // Both sets' descriptors: the same 45 words after init and after a copy.
  PanelDesc b;
  PanelRequest a;
  PanelDescInit(&b);
  InitPanelRequest(&a);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof(PanelDesc)), 0);
  PanelDesc src;
  PanelRequest srcA;
  // Each word gets its own number, so a copied value tells which word it came from: kind reads
  // 1005 and is word 5, panelId reads 1044 and is word 44, the last.
  for (int32_t w = 0; w < 45; ++w) {
    reinterpret_cast<int32_t*>(&src)[w] = 1000 + w;
    reinterpret_cast<int32_t*>(&srcA)[w] = 1000 + w;
  }
  CopyPanelDesc(&b, &src);
  CopyPanelRequest(&a, &srcA);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof(PanelDesc)), 0);
  // These four words come out as 3, 2, 51 and 0 and not as numbers from 1000 up: the copy does not
  // take them from the source.
  EXPECT_EQ(b.frameGroup, 3);
  EXPECT_EQ(b.paramArgA, 2);
  EXPECT_EQ(b.jobGroup, 51);
  EXPECT_EQ(b.argB, 0);
  EXPECT_EQ(b.kind, 1005);
  EXPECT_EQ(b.panelId, 1044);
}

TEST_F(SetBPanelsTest, FadeStartsRunBetweenZeroAndFull) {
  PanelDesc desc;
  PanelDescInit(&desc);
  ScriptedPanel panel(&desc);
  struct Case {
    // A plain function pointer is enough, since the lambdas below capture nothing. They fix the
    // frame argument so that the timed starts fit the same signature.
    void (*start)(ScreenSetBPanel*);
    float from, to, frames;
    uint32_t ranOnce;
  };
  // The timed starts are given 4 frames and are expected to hold a duration of 5, one more than
  // asked for.
  const Case cases[] = {
      {&PanelFadeStartA, scd::kFadeZero, scd::kFadeFull, scd::kFadeDefaultLength, 0},
      {&PanelFadeStartB, scd::kFadeFull, scd::kFadeZero, scd::kFadeDefaultLength, 0},
      {[](ScreenSetBPanel* p) { PanelFadeStartTimedA(p, 4); }, scd::kFadeZero, scd::kFadeFull, 5.0f, 1},
      {[](ScreenSetBPanel* p) { PanelFadeStartTimedB(p, 4); }, scd::kFadeFull, scd::kFadeZero, 5.0f, 1},
  };
  // All four starts use the same panel, so each must overwrite what the one before left, the
  // direction and the length included.
  for (const Case& c : cases) {
    c.start(&panel);
    EXPECT_EQ(panel.fade.start, c.from);
    EXPECT_EQ(panel.fade.target, c.to);
    EXPECT_EQ(panel.fade.duration, c.frames);
    EXPECT_EQ(panel.fade.finished, 0u);
    // The timed starts ran once: a step of the way already.
    if (c.ranOnce != 0)
      EXPECT_NE(panel.fade.Current(), c.from);
    else
      EXPECT_EQ(panel.fade.Current(), c.from);
  }
}

TEST_F(SetBPanelsTest, TheHostChainsPanelsByTheHandOverKind) {
  ASSERT_NE(MakeHost(0), nullptr);
  EXPECT_EQ(host_->state, 2);
  EXPECT_EQ(host_->phase, 3);
  ASSERT_NE(Child(), nullptr);
  EXPECT_EQ(Child()->ownDesc.kind, 0);
  RunFrames(30);
  // The host must take the successor from the child's hand-over desc: kind 30 is built next, with
  // 0, the kind that left, as its previousKind. A living successor also keeps IsFinished at 0.
  Child()->Leave(30, false);
  RunFrames(30);
  ASSERT_NE(Child(), nullptr);
  EXPECT_EQ(Child()->ownDesc.kind, 30);
  EXPECT_EQ(Child()->ownDesc.previousKind, 0);
  EXPECT_EQ(Child()->ownDesc.childKind, -1);
  EXPECT_EQ(host_->IsFinished(), 0);
}

TEST_F(SetBPanelsTest, TheChainEndsWithTheLastChildsResult) {
  for (const bool withResult : {true, false}) {
    SCOPED_TRACE(withResult);
    ASSERT_NE(MakeHost(27), nullptr);
    RunFrames(30);
    Child()->Leave(-1, withResult);
    RunFrames(60);
    EXPECT_EQ(host_->child, nullptr);
    EXPECT_EQ(host_->IsFinished(), 1);
    // IsFinished is 1 in both rounds and only says that the chain is over; HostFinished tells
    // whether the last child left with a result.
    EXPECT_EQ(host_->HostFinished(), withResult ? 1 : 0);
    DeleteHeapObject(host_, 1);
    host_ = nullptr;
  }
}

TEST_F(SetBPanelsTest, KindsOutsideTheFactoryBuildNothing) {
  ASSERT_NE(MakeHost(3), nullptr);
  ScreenSetBPanel* before = host_->child;
  PanelDesc child;
  PanelDescInit(&child);
  child.kind = 41;
  // BuildPanel is called directly, with a host that already has a child. For 41 and for -1 that
  // child must stay in place, neither deleted nor set to null.
  BuildPanel(host_, &host_->ownDesc, &child);
  EXPECT_EQ(host_->child, before);
  child.kind = -1;
  BuildPanel(host_, &host_->ownDesc, &child);
  EXPECT_EQ(host_->child, before);
  // A first kind without a class leaves the host with nothing: its chain
  // has ended, without a result.
  DeleteHeapObject(host_, 1);
  ASSERT_NE(MakeHost(12), nullptr);
  EXPECT_EQ(host_->child, nullptr);
  RunFrames(60);
  EXPECT_EQ(host_->IsFinished(), 1);
  EXPECT_EQ(host_->HostFinished(), 0);
}

TEST_F(SetBPanelsTest, TheInterludesReturnCodeByAskingKind) {
  struct Case {
    int32_t asking, code;
  };
  // Kinds 16, 27 and 2 have codes of their own; 0 and 40 share code 4.
  for (const Case c : {Case{16, 6}, Case{27, 7}, Case{2, 5}, Case{0, 4}, Case{40, 4}})
    EXPECT_EQ(InterludeReturnCode(c.asking), c.code) << c.asking;
}

TEST_F(SetBPanelsTest, AfterTheInterludeTheReturnCodesPanelIsBuilt) {
  struct Case {
    int32_t outcome, kind;
  };
  // The outcomes undo the codes of the test above: 6 leads back to kind 16, 7 to 27, 5 to 2 and 4
  // to 0. Outcome 3 leads to no panel, which the -1 stands for.
  for (const Case c : {Case{4, 0}, Case{5, 2}, Case{6, 16}, Case{7, 27}, Case{3, -1}}) {
    SCOPED_TRACE(c.outcome);
    ASSERT_NE(MakeHost(27), nullptr);
    // A word other than 0 is planted in the kind table, so that the 0 read during the interlude
    // shows a reset.
    SetKindTableWord(gScreenSetBController, 5, 0, 9);
    RunFrames(30);
    Child()->Leave(sbd::kInterludeKind, false);
    RunFrames(30);
    EXPECT_EQ(host_->child, nullptr);
    ASSERT_NE(host_->interlude, nullptr);
    EXPECT_EQ(host_->interlude->mode, InterludeReturnCode(27));
    EXPECT_EQ(GetKindTableWord(gScreenSetBController, 5, 0), 0);  // the kind table starts again
    // The chooser is not played through: its outcome is written by hand and it is put into its
    // closed state. One frame is then enough for the host to drop it and build the next panel.
    host_->interlude->outcome = c.outcome;
    host_->interlude->EnterClosed();
    Frame();
    EXPECT_EQ(host_->interlude, nullptr);
    if (c.kind >= 0) {
      ASSERT_NE(host_->child, nullptr);
      EXPECT_EQ(host_->child->ownDesc.kind, c.kind);
    } else {
      EXPECT_EQ(host_->child, nullptr);
    }
    // The param holder must be enabled after each of the outcomes, the one that builds no panel
    // included.
    EXPECT_EQ(static_cast<JobHandler*>(GetScreenSetBParamHolder())->enabled, 1u);
    DeleteHeapObject(host_, 1);
    host_ = nullptr;
  }
}

}  // namespace
