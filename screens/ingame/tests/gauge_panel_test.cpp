/*
 * Covers the panel's binding to a fighter, its queue of notices and the notice's fade, mostly on a
 * panel built inside each test. Posting adds an entry to a ring queue or merges it into the head.
 * Stepping takes the head out when the notice is idle, copies it into the panel and runs it
 * through fading in, shown and fading out. Binding a fighter resets all of this, so tests bind
 * before they post.
 */
#include <gtest/gtest.h>

#include "screens/ingame/fighter_gauge_panel.h"
#include "screens/ingame/gauge_layout.h"
#include "screens/ingame/tests/flow_test_support.h"

namespace {

using GaugePanel = FlowTest;

// Returns a copy of the entry, counted from the head at 0, so a later merge does not change what a
// test already holds. Tests check the count before asking for entries further back.
GaugeNotice NoticeAt(FighterGaugePanel& panel, uint32_t i) {
  return *static_cast<const GaugeNotice*>(RingQueueAt(&panel.notices.queue, i));
}

TEST_F(GaugePanel, BindingNeedsTheConditionAndProfileTasks) {
  FighterGaugePanel panel(GetGameStatics());
  Actor* actor = actors_[0].get();
  BindGaugePanel(&panel, actor);
  EXPECT_EQ(panel.fighter, actor);
  EXPECT_NE(panel.chp, nullptr);
  EXPECT_NE(panel.cpro, nullptr);
  EXPECT_EQ(panel.pad, nullptr);  // no 'gPAD' task: kept bound
  EXPECT_EQ(panel.displayIndex, 0);

  // Without its 'CPRO' task the fighter counts as none.
  Actor bare;
  // This actor has a condition task but no profile task. Binding must then clear all three
  // pointers, including the condition task that it could find.
  bare.auxTaskList = NewHeapObject<TaskBase>(kTagCHP);
  BindGaugePanel(&panel, &bare);
  EXPECT_EQ(panel.fighter, nullptr);
  EXPECT_EQ(panel.chp, nullptr);
  EXPECT_EQ(panel.cpro, nullptr);
}

TEST_F(GaugePanel, DisplayIndexOfComputerAndRootSlotFighters) {
  FighterGaugePanel panel(GetGameStatics());
  Actor* actor = actors_[1].get();
  actor->computerControlled = 1;
  BindGaugePanel(&panel, actor);
  EXPECT_EQ(panel.displayIndex, kComputerDisplayIndex);
  // Local-only: the controller byte of the root slot replaces it; a slot
  // number outside the table reads the nearest entry.
  root_->lastPart.onlineSessionWord = 1;
  // Slot 40 is outside the table and falls back to entry 32, whose controller byte is 3. That byte
  // wins although the fighter is still computer-controlled.
  root_->slotTable.slots[0][32].SetU8(FlowRootSlotLayout::kControllerByte, 3);
  actor->rootSlotIndex = 40;
  BindGaugePanel(&panel, actor);
  EXPECT_EQ(panel.displayIndex, 3);
}

TEST_F(GaugePanel, BindingAPresentFighterEmptiesTheQueueButUnbindingKeepsIt) {
  FighterGaugePanel panel(GetGameStatics());
  Actor* actor = actors_[0].get();
  BindGaugePanel(&panel, actor);
  PostGaugeNotice(&panel, 1, 10);
  PostGaugeNotice(&panel, 2, 10);
  panel.noticeState = kNoticeShown;
  panel.bannerState = kBannerFalling;
  // Binding null drops the fighter only: both queued notices and the states set by hand stay as
  // they were.
  BindGaugePanel(&panel, nullptr);
  EXPECT_EQ(panel.notices.queue.count, 2u);
  EXPECT_EQ(panel.noticeState, kNoticeShown);
  BindGaugePanel(&panel, actor);
  BindGaugePanel(&panel, actor);  // the same fighter again
  EXPECT_EQ(panel.notices.queue.count, 0u);
  EXPECT_EQ(panel.noticeState, kNoticeIdle);
  EXPECT_EQ(panel.bannerState, kBannerHidden);
  EXPECT_EQ(panel.noticeFade, kGaugeHiddenLevel);
}

TEST_F(GaugePanel, NoticesMergeWithTheHeadOnly) {
  FighterGaugePanel panel(GetGameStatics());
  PostGaugeNotice(&panel, 5, 1);
  PostGaugeNotice(&panel, 5, 2);
  PostGaugeNotice(&panel, 5, 3);
  ASSERT_EQ(panel.notices.queue.count, 1u);
  // The head collects 1 + 2 + 3 = 6 under one entry.
  EXPECT_EQ(NoticeAt(panel, 0).amount, 6);
  PostGaugeNotice(&panel, 7, 1);
  PostGaugeNotice(&panel, 7, 1);  // the newest, not the head: a new entry
  EXPECT_EQ(panel.notices.queue.count, 3u);
  EXPECT_EQ(NoticeAt(panel, 2).key, 7u);
}

TEST_F(GaugePanel, AMergedAmountWrapsAtThirtyTwoBits) {
  FighterGaugePanel panel(GetGameStatics());
  PostGaugeNotice(&panel, 5, 0x7FFFFFFF);
  PostGaugeNotice(&panel, 5, 0x7FFFFFFF);
  // 0x7FFFFFFF twice gives 0xFFFFFFFE, which reads as -2, and adding 3 wraps on to 1. The sum
  // needs wrapping arithmetic, because signed overflow is undefined in C++.
  EXPECT_EQ(NoticeAt(panel, 0).amount, -2);
  PostGaugeNotice(&panel, 5, 3);
  EXPECT_EQ(NoticeAt(panel, 0).amount, 1);
}

TEST_F(GaugePanel, AFullQueueDropsAllButTheHeadKey) {
  FighterGaugePanel panel(GetGameStatics());
  for (uint32_t i = 0; i < kGaugeNoticeCapacity; ++i) PostGaugeNotice(&panel, i, 1);
  ASSERT_EQ(panel.notices.queue.count, kGaugeNoticeCapacity);
  PostGaugeNotice(&panel, 999, 1);
  EXPECT_EQ(panel.notices.queue.count, kGaugeNoticeCapacity);
  // Merging needs no free slot, so the head's key is still accepted: 1 + 4 = 5.
  PostGaugeNotice(&panel, 0, 4);
  EXPECT_EQ(NoticeAt(panel, 0).amount, 5);
  EXPECT_EQ(NoticeAt(panel, kGaugeNoticeCapacity - 1).key, kGaugeNoticeCapacity - 1);
}

TEST_F(GaugePanel, ANoticeFadesInStaysNinetyStepsAndFadesOut) {
  FighterGaugePanel panel(GetGameStatics());
  gDisplayTiming.frameRate = 60;
  PostGaugeNotice(&panel, 3, 40);
  StepGaugeNotice(&panel);
  EXPECT_EQ(panel.noticeState, kNoticeFadingIn);
  EXPECT_EQ(panel.noticeKey, 3u);
  EXPECT_EQ(panel.noticeAmount, 40);
  EXPECT_EQ(panel.notices.queue.count, 0u);
  // A later event of the same key queues anew.
  PostGaugeNotice(&panel, 3, 1);
  EXPECT_EQ(panel.notices.queue.count, 1u);
  int fadeIn = 0;
  while (panel.noticeState == kNoticeFadingIn) {
    StepGaugeNotice(&panel);
    ++fadeIn;
  }
  const float perStep = kGaugeNoticeFadeRate / 60.0f;
  // The fade is a sum of rounded float steps, so the count may differ by one from the exact
  // quotient.
  EXPECT_NEAR(fadeIn, (kGaugeFullLevel - kGaugeHiddenLevel) / perStep, 1.0);
  EXPECT_EQ(panel.noticeState, kNoticeShown);
  int shown = 0;
  while (panel.noticeState == kNoticeShown) {
    StepGaugeNotice(&panel);
    ++shown;
  }
  EXPECT_EQ(shown, kGaugeNoticeShownSteps);
  EXPECT_EQ(panel.noticeFade, kGaugeFullLevel);
  while (panel.noticeState == kNoticeFadingOut) StepGaugeNotice(&panel);
  EXPECT_EQ(panel.noticeState, kNoticeIdle);
  // The step that ends a fade leaves the notice idle; the next one takes the waiting entry.
  StepGaugeNotice(&panel);
  EXPECT_EQ(panel.noticeState, kNoticeFadingIn);
  EXPECT_EQ(panel.noticeAmount, 1);
}

TEST_F(GaugePanel, ALargeStepEndsAFadeInOneStepWithoutClamping) {
  FighterGaugePanel panel(GetGameStatics());
  gDisplayTiming.frameRate = 1;  // a step of four times the full level
  PostGaugeNotice(&panel, 1, 1);
  StepGaugeNotice(&panel);
  // The first step only takes the notice; this one adds the whole fade step and passes the full
  // level.
  StepGaugeNotice(&panel);
  EXPECT_EQ(panel.noticeState, kNoticeShown);
  EXPECT_GT(panel.noticeFade, kGaugeFullLevel);
  // Leaves a single shown step, so the step after it is already the fade-out, which passes the
  // hidden level in one go.
  panel.noticeTimer = 1;
  StepGaugeNotice(&panel);
  StepGaugeNotice(&panel);
  EXPECT_EQ(panel.noticeState, kNoticeIdle);
  EXPECT_LT(panel.noticeFade, kGaugeHiddenLevel);
  // The timing block is global, so the rate is put back for whatever runs next.
  gDisplayTiming.frameRate = 60;
}

TEST_F(GaugePanel, TheStepTakesTheSideAndRunsThePrepareFirst) {
  FighterGaugePanel panel(GetGameStatics());
  // Started before the step on purpose: the reset inside the step is visible only if there is a
  // pop-up to clear.
  StartGaugePopup(&panel, 1);
  StepGaugePanel(&panel, 1);
  EXPECT_EQ(panel.side, 1);
  EXPECT_EQ(panel.popupState, kPopupHidden);  // the prepare reset the pop-up
  EXPECT_FLOAT_EQ(panel.popupOrigin.x, kGaugeLayoutTable.popupOrigin[1].x);
  EXPECT_EQ(panel.startGuard, 1u);
}

}  // namespace

namespace {

TEST_F(GaugePanel, AQueueMadeOnItsOwnIsFreedByItsDeletingDestructor) {
  // Makes the screen heap the thread's current one, so the queue is allocated from the heap
  // measured before and after.
  const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
  HeapInfo before{};
  ASSERT_EQ(GetHeapInfo(static_cast<uint32_t>(ScreenHeapIndex()), &before), 1u);
  GaugeNoticeQueue* queue = NewHeapObject<GaugeNoticeQueue>();
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(DeleteGaugeNoticeQueue(queue, 0), queue);  // destroyed, not freed
  // A block size above zero shows that flag 0 left the memory allocated; flag 1 below gives it
  // back.
  EXPECT_GT(HeapBlockSize(queue), 0u);
  EXPECT_EQ(DeleteGaugeNoticeQueue(queue, 1), queue);
  HeapInfo after{};
  ASSERT_EQ(GetHeapInfo(static_cast<uint32_t>(ScreenHeapIndex()), &after), 1u);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
  // An equal largest block shows that the memory also joined its free neighbours again, which the
  // total alone would not prove.
  EXPECT_EQ(after.largestFreeBytes, before.largestFreeBytes);
  EXPECT_EQ(DeleteGaugeNoticeQueue(nullptr, 1), nullptr);
}

}  // namespace
