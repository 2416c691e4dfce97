/*
 * Plays the overlay animation against a fixture scene in display slot 3 and checks its walk
 * through idle, loading, loaded, intro, covering, outro, grace and back to idle. BeginOverlay
 * opens the slot, a frame notices that the scene has arrived, StartOverlay picks the kind and
 * FinishOverlay ends it. No animation time passes: a test marks an element's animation finished,
 * and the next FrameRun reacts. The overlay reaches its scene through the global display hub, so
 * the hub has to exist before BeginOverlay.
 */
#include "screens/manager/overlay_anim.h"

#include <gtest/gtest.h>

#include "engine/core/heap_indices.h"
#include "render/context/render_interface.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/tests/manager_test_support.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/draw2d/tests/scene_tables.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"

namespace {

namespace md = manager_data;
using manager_test::Deliver;

class OverlayAnimTest : public manager_test::ManagerFixture {
 protected:
  // The base fixture goes first because it makes the dispatcher that the overlay's frame and job
  // groups belong to. The draw log is shared between tests and is emptied so that earlier draws
  // are not counted.
  void SetUp() override {
    ManagerFixture::SetUp();
    CreateDisplaySlotHub(ManagerHeapIndex());
    CreateOverlayAnim(md::kOverlayFrameGroup, md::kOverlayJobGroup, ManagerHeapIndex());
    overlay_ = gOverlayAnim;
    gRenderInterface = &renderInterface_;
    ClearDraw2DObjectCalls();
  }
  // The render interface is a member of this fixture, so the global must let go of it before the
  // member is destroyed.
  void TearDown() override {
    gRenderInterface = nullptr;
    ManagerFixture::TearDown();
  }
  // Looked up on each call and not kept, since closing the slot takes the object away.
  Object2D* Scene() { return GetDisplaySlotObject(gDisplaySlotHub, 3); }
  // Slot 3's table and scene data arrive; its elements find their
  // animation in the image list.
  void LoadSlot3() {
    // The image list has to be in place before the scene data is delivered, because that is when
    // the elements look up their animation.
    Deliver(&gDisplaySlotHub->slotTable[3]->file, fixtures::WriteSceneTablePack());
    Scene()->imageList = &animation_.list;
    Deliver(Scene(), fixtures::WriteScenePack(16, 0));
  }
  std::vector<Draw2DCall> SceneDraws() {
    std::vector<Draw2DCall> calls;
    for (const Draw2DCall& c : Draw2DObjectCalls())
      if (c.object == Scene()) calls.push_back(c);
    return calls;
  }
  // Stands in for the animation reaching its end; the overlay notices in its next frame.
  void Finish(int32_t element) { LookupKeyedRecord(Scene(), element)->finished = 1; }

  OverlayAnim* overlay_ = nullptr;
  RenderInterface renderInterface_{nullptr};
  draw2d_test::LoopAnimationList animation_;
};

// A fresh overlay is idle and its draw job is disabled. A second create call keeps the existing
// object.
TEST_F(OverlayAnimTest, ConstructionValuesAndOneObject) {
  EXPECT_EQ(overlay_->kind, md::kOverlayNoKind);
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayIdle);
  EXPECT_EQ(overlay_->phase, md::kOverlayInitialPhase);
  EXPECT_EQ(overlay_->cueEnabled, 1);
  EXPECT_EQ(static_cast<JobHandler*>(overlay_)->enabled.load(), 0u);
  CreateOverlayAnim(md::kOverlayFrameGroup, md::kOverlayJobGroup, ManagerHeapIndex());
  EXPECT_EQ(gOverlayAnim, overlay_);
}

TEST_F(OverlayAnimTest, FullRunWithGraceFrames) {
  BeginOverlay(overlay_);
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayLoading);
  EXPECT_EQ(IsOverlayActive(overlay_), 1u);
  overlay_->FrameRun();
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayLoading);  // slot 3 not ready
  LoadSlot3();
  overlay_->FrameRun();
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayLoaded);
  ASSERT_EQ(Scene()->builtFlag, 1u);
  // Set before StartOverlay, which copies the text into the scene element; otherwise the fake
  // registry would supply its generated "T" text.
  texts_.texts[md::kOverlayTextRecords[0].textId] = "Loading";
  StartOverlay(overlay_, 89, 1);
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayIntro);
  EXPECT_EQ(overlay_->kind, 1);
  EXPECT_EQ(static_cast<JobHandler*>(overlay_)->group, 89);
  EXPECT_EQ(static_cast<JobHandler*>(overlay_)->enabled.load(), 1u);
  EXPECT_STREQ(Object2DElement(Scene(), md::kOverlayTextRecords[0].element)->content, "Loading");
  // The table is indexed by kind and then phase: 0 is the intro, 1 the outro and 2 the hold.
  // Starting kind 1 shows its intro element and keeps its outro element hidden.
  EXPECT_EQ(Object2DElement(Scene(), md::kOverlayKindEntries[1][0])->hidden, 0u);
  EXPECT_EQ(Object2DElement(Scene(), md::kOverlayKindEntries[1][1])->hidden, 1u);
  EXPECT_EQ(RecordedFacadeCues().back(), md::kOverlayStartCue);
  overlay_->FrameRun();
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayIntro);
  Finish(md::kOverlayKindEntries[1][0]);
  overlay_->FrameRun();
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayCovering);
  EXPECT_EQ(IsOverlayEnded(overlay_), 1u);
  StartOverlay(overlay_, 90, 0);  // ignored while holding
  EXPECT_EQ(overlay_->kind, 1);
  FinishOverlay(overlay_);
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayOutro);
  EXPECT_EQ(RecordedFacadeCues().back(), md::kOverlayFinishCue);
  EXPECT_EQ(Object2DElement(Scene(), md::kOverlayKindEntries[1][1])->hidden, 0u);
  Finish(md::kOverlayKindEntries[1][1]);
  overlay_->FrameRun();
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayGrace);
  // Drawing stops as soon as grace begins, although the overlay still reports itself active.
  EXPECT_EQ(static_cast<JobHandler*>(overlay_)->enabled.load(), 0u);
  // Three frames count 1, 2 and 3, and the fourth returns to idle, so grace lasts four frames in
  // all.
  for (int32_t grace = 1; grace <= 3; ++grace) {
    overlay_->FrameRun();
    EXPECT_EQ(overlay_->graceCount, grace);
    EXPECT_EQ(IsOverlayActive(overlay_), 1u);
  }
  overlay_->FrameRun();
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayIdle);
  EXPECT_EQ(overlay_->kind, md::kOverlayNoKind);
  EXPECT_EQ(IsOverlayActive(overlay_), 0u);
}

// An intro that is cut short goes straight to grace and skips covering and outro. The cues are
// cleared after the start because StartOverlay records one of its own.
TEST_F(OverlayAnimTest, FinishDuringTheIntroCutsItShort) {
  BeginOverlay(overlay_);
  LoadSlot3();
  overlay_->FrameRun();
  StartOverlay(overlay_, 89, 0);
  ASSERT_EQ(overlay_->state, OverlayAnim::kOverlayIntro);
  ClearFacadeRecords();
  FinishOverlay(overlay_);
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayGrace);
  EXPECT_EQ(static_cast<JobHandler*>(overlay_)->enabled.load(), 0u);
  EXPECT_TRUE(RecordedFacadeCues().empty());  // no outro, no cue
  FinishOverlay(overlay_);
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayGrace);
}

TEST_F(OverlayAnimTest, EntryWithNoElementsOnlyRecordsThePhase) {
  BeginOverlay(overlay_);
  LoadSlot3();
  overlay_->FrameRun();
  // The kind is written directly, so ApplyOverlayEntry runs without the rest of StartOverlay.
  overlay_->kind = 2;  // all three indices negative
  ASSERT_GT(Scene()->animationCount, 0);
  // Elements are all shown and animations all finished beforehand, so hiding one or restarting one
  // would be visible as a change.
  for (int32_t i = 0; i < Scene()->elementCount; ++i) Scene()->elementTable[i].hidden = 0;
  for (int32_t i = 0; i < Scene()->animationCount; ++i) Scene()->animationInstances[i].finished = 1;
  ApplyOverlayEntry(overlay_, 1);
  EXPECT_EQ(overlay_->phase, 1);
  for (int32_t i = 0; i < Scene()->elementCount; ++i) EXPECT_EQ(Scene()->elementTable[i].hidden, 0u);
  // No animation was restarted.
  for (int32_t i = 0; i < Scene()->animationCount; ++i) EXPECT_EQ(Scene()->animationInstances[i].finished, 1);
  // Without slot 3's 2D object nothing changes, not even the phase.
  DisplaySlotClose(gDisplaySlotHub, 3);
  // Phase 0 is asked for while 1 is recorded, so a write would show.
  ApplyOverlayEntry(overlay_, 0);
  EXPECT_EQ(overlay_->phase, 1);
}

TEST_F(OverlayAnimTest, KindTwoIsNeverDrawn) {
  BeginOverlay(overlay_);
  LoadSlot3();
  overlay_->FrameRun();
  StartOverlay(overlay_, 89, 2);
  overlay_->JobRun();
  EXPECT_TRUE(SceneDraws().empty());
  // No frame has run since the first start, so the overlay is not holding yet and accepts another
  // kind. The log was empty until now, so the single draw found below comes from kind 0.
  StartOverlay(overlay_, 89, 0);
  overlay_->JobRun();
  ASSERT_EQ(SceneDraws().size(), 1u);
  EXPECT_EQ(SceneDraws()[0].nodeIndex, md::kOverlayTitleDrawNode);
}

// A kind outside the table, a phase without an element (kind 1 has no hold
// element) and a kind whose elements the scene lacks play nothing: the
// overlay does not wait for them, so a flow that waits for the intro's end
// goes on.
TEST_F(OverlayAnimTest, APhaseWithNothingToPlayIsNotWaitedFor) {
  BeginOverlay(overlay_);
  LoadSlot3();
  overlay_->FrameRun();
  ASSERT_EQ(overlay_->state, OverlayAnim::kOverlayLoaded);
  // The kind is 89, outside the table; 84 is the job group. One frame is enough to pass the intro,
  // and after FinishOverlay one frame passes the outro.
  StartOverlay(overlay_, 84, 89);  // no such kind
  overlay_->FrameRun();
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayCovering);
  EXPECT_EQ(IsOverlayEnded(overlay_), 1u);
  FinishOverlay(overlay_);
  overlay_->FrameRun();
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayGrace);
  for (int i = 0; i < 4; ++i) overlay_->FrameRun();
  ASSERT_EQ(overlay_->state, OverlayAnim::kOverlayIdle);
  // Kind 1's intro plays until its animation finishes, then it holds:
  // its hold phase has no element and asks for nothing more.
  BeginOverlay(overlay_);
  // Slot 3 still has its scene from the first run, so a single frame reaches loaded with no new
  // delivery.
  overlay_->FrameRun();
  StartOverlay(overlay_, 89, 1);
  overlay_->FrameRun();
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayIntro);
  Finish(md::kOverlayKindEntries[1][0]);
  overlay_->FrameRun();
  EXPECT_EQ(overlay_->state, OverlayAnim::kOverlayCovering);
  EXPECT_EQ(overlay_->phase, 2);
  EXPECT_EQ(IsOverlayPhaseDone(overlay_), 1u);
  // Without slot 3's 2D object there is nothing to decide yet.
  DisplaySlotClose(gDisplaySlotHub, 3);
  // The answer differs from a phase with nothing to play: that counts as done, while a missing
  // scene keeps a caller waiting.
  EXPECT_EQ(IsOverlayPhaseDone(overlay_), 0u);
}

// This poll concerns the hub's base slot, not slot 3. Delivering the hub's file is not enough; the
// slot must also have been built.
TEST_F(OverlayAnimTest, BaseSlotPollWaitsUntilItIsBuilt) {
  EXPECT_EQ(OverlayPollA(), 0u);
  Deliver(gDisplaySlotHub, fixtures::WriteHubPack({}));
  EXPECT_EQ(OverlayPollA(), 0u);  // loaded, not built
  BuildBaseSlotWhenReady(gDisplaySlotHub);
  EXPECT_EQ(OverlayPollA(), 1u);
}

// The hub is kept alive here so the slot can be queried afterwards. In the fixture's TearDown the
// hub goes first, so the overlay's destruction must also work without one.
TEST_F(OverlayAnimTest, DestructionClosesSlotThree) {
  BeginOverlay(overlay_);
  EXPECT_EQ(DisplaySlotIsOpen(gDisplaySlotHub, 3), 1);
  DestroyOverlayAnim();
  EXPECT_EQ(gOverlayAnim, nullptr);
  EXPECT_EQ(DisplaySlotIsOpen(gDisplaySlotHub, 3), 0);
}

}  // namespace
