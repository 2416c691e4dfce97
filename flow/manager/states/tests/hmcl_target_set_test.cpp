/*
 * Drives a target set, a caption over a backdrop, frame by frame through its fades, text changes
 * and scrolling. Entry 0 is the backdrop and entry 1 the text. As the tests show, an entry is in
 * state 0 when hidden, 4 while fading in, 3 when shown and 5 while fading out. Scrolling has its
 * own state: 0 for none, 1 for holding at the start and 2 for moving.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "flow/manager/display_slot_hub.h"
#include "flow/manager/states/hmcl_data.h"
#include "flow/manager/states/hmcl_state_base.h"
#include "flow/manager/tests/manager_test_support.h"

namespace {

namespace hd = hmcl_data;

class HmclTargetSetTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    set_ = NewHeapObject<HmclTargetSet>(0, 0);
    ASSERT_NE(set_, nullptr);
  }
  void TearDown() override {
    // The check matters when the assertion in SetUp fails, because TearDown still runs then.
    if (set_ != nullptr) DeleteHeapObject(set_, 1);
    ManagerFixture::TearDown();
  }
  // Frames of the fades, then the set's own update.
  void Frames(int count) {
    for (int f = 0; f < count; ++f) {
      // The fades step before the set's update, so FrameRun sees this frame's fade progress.
      for (HmclTargetEntry& e : set_->entries) e.param.Run();
      set_->FrameRun();
    }
  }
  void Settle() {
    // Runs long enough for the slower fade, with one frame to spare: durations of 10 and 15.5 give
    // 16 + 1 = 17 frames.
    Frames(int(std::ceil(std::max(hd::kTargetBackdropDuration, hd::kTargetTextDuration))) + 1);
  }
  int State(int i) const { return set_->entries[i].state; }

  HmclTargetSet* set_ = nullptr;
};

TEST_F(HmclTargetSetTest, ConstructionGivesEachEntryItsRecordAndDuration) {
  EXPECT_EQ(set_->paramCount, hd::kTargetSetParamCount);
  EXPECT_EQ(set_->entries[0].recordId, hd::kTargetBackdropRecord);
  EXPECT_EQ(set_->entries[1].recordId, hd::kTargetTextRecord);
  EXPECT_EQ(set_->entries[0].duration, hd::kTargetBackdropDuration);
  EXPECT_EQ(set_->entries[1].duration, hd::kTargetTextDuration);
  EXPECT_EQ(State(0), 0);
  EXPECT_EQ(State(1), 0);
  EXPECT_EQ(set_->currentText[0], 0);
}

TEST_F(HmclTargetSetTest, ANewTextCrossFadesThroughThePendingText) {
  SetTargetText(set_, "One", 0);
  EXPECT_EQ(State(0), 4);
  EXPECT_EQ(State(1), 4);
  EXPECT_STREQ(set_->currentText, "One");
  Settle();
  EXPECT_EQ(State(0), 3);
  EXPECT_EQ(State(1), 3);
  SetTargetText(set_, "Two", 0);
  // A text already on show must fade out first, so the new one waits in pendingText and
  // currentText stays "One".
  EXPECT_EQ(State(1), 5);
  EXPECT_EQ(State(0), 3);  // the backdrop stays
  EXPECT_STREQ(set_->currentText, "One");
  EXPECT_STREQ(set_->pendingText, "Two");
  // Fading out ends: the pending text becomes current and fades in.
  for (int guard = 0; guard < 100 && State(1) == 5; ++guard) Frames(1);
  // The loop stops on the frame the text leaves state 5, so the swap is seen while "Two" is still
  // fading in.
  EXPECT_EQ(State(1), 4);
  EXPECT_STREQ(set_->currentText, "Two");
  EXPECT_EQ(set_->pendingText[0], 0);
  Settle();
  EXPECT_EQ(State(1), 3);
}

TEST_F(HmclTargetSetTest, TheOldTextAgainDropsThePendingOne) {
  SetTargetText(set_, "One", 0);
  Settle();
  SetTargetText(set_, "Two", 0);
  // Asking for "One" during its own fade-out drops "Two" but does not turn the fade around, so the
  // text still ends hidden.
  SetTargetText(set_, "One", 0);
  EXPECT_EQ(set_->pendingText[0], 0);
  EXPECT_EQ(State(1), 5);
  Settle();
  EXPECT_EQ(State(1), 0);
  EXPECT_EQ(set_->currentText[0], 0);  // the caption ends empty
}

TEST_F(HmclTargetSetTest, ImmediateShowsAtOnceAndKeepsTheDurations) {
  SetTargetTextById(set_, -1, 1);  // -1 is no text: nothing to hide
  EXPECT_EQ(State(1), 0);
  texts_.texts[321] = "Now";
  SetTargetTextById(set_, 321, 1);
  EXPECT_EQ(set_->targetTextId, 321);
  EXPECT_EQ(State(0), 3);
  EXPECT_EQ(State(1), 3);
  EXPECT_STREQ(set_->currentText, "Now");
  // Showing at once must not leave changed durations behind, or later fades would run at the wrong
  // speed.
  EXPECT_EQ(set_->entries[0].duration, hd::kTargetBackdropDuration);
  EXPECT_EQ(set_->entries[1].duration, hd::kTargetTextDuration);
  // A null text hides the text, never the backdrop.
  HideTargetText(set_, 0);
  EXPECT_EQ(State(1), 5);
  EXPECT_EQ(State(0), 3);
  Settle();
  EXPECT_EQ(State(1), 0);
  // Hiding a text that is already hidden must not start another fade-out.
  HideTargetText(set_, 0);
  EXPECT_EQ(State(1), 0);
}

TEST_F(HmclTargetSetTest, ResetHidesEverythingOnlyWhileAvailable) {
  SetTargetText(set_, "One", 1);
  // With availableWord at 0 the reset must do nothing: both entries stay shown and the reset count
  // stays 0.
  set_->availableWord = 0;
  ResetTargetSet(set_);
  EXPECT_EQ(State(0), 3);
  EXPECT_EQ(State(1), 3);
  EXPECT_EQ(set_->resets, 0u);
  set_->availableWord = 1;
  // Planted by hand, so that the reset has a pending text to clear.
  set_->pendingText[0] = 'x';
  ResetTargetSet(set_);
  EXPECT_EQ(set_->pendingText[0], 0);
  EXPECT_EQ(State(0), 5);
  EXPECT_EQ(State(1), 5);
  Settle();
  EXPECT_EQ(State(0), 0);
  EXPECT_EQ(State(1), 0);
}

TEST_F(HmclTargetSetTest, ALongTextIsCutAtAWholeCharacterAndStillShows) {
  std::string text;
  while (text.size() < 300) text += "\xC3\xA9";  // two-byte characters
  SetTargetText(set_, text.c_str(), 0);
  EXPECT_EQ(State(1), 4);
  const size_t kept = std::strlen(set_->currentText);
  // Strictly less than the buffer size, because the terminator needs a byte.
  EXPECT_LT(kept, size_t(hd::kTargetTextBytes));
  // Each character takes two bytes, so an odd length would mean one was cut in half.
  EXPECT_EQ(kept % 2, 0u);
  EXPECT_EQ(text.compare(0, kept, set_->currentText), 0);
}

TEST_F(HmclTargetSetTest, AWideTextHoldsThenScrollsAndReturns) {
  // Without the hub's slot-0 object nothing scrolls.
  const int wide = int(hd::kTargetVisibleWidth / hd::kTargetGlyphWidth) + 4;
  // The text is four characters longer than the whole number that fits, so it is too wide whatever
  // the rounding: if 10 fit, it has 14.
  SetTargetText(set_, std::string(size_t(wide), 'w').c_str(), 1);
  EXPECT_EQ(set_->scrollState, 0);
  HideTargetText(set_, 0);
  Settle();
  // Created only now, so the same wide text is tried both without the hub and with it.
  CreateDisplaySlotHub(HeapIndex44());
  ASSERT_NE(gDisplaySlotHub, nullptr);
  SetTargetText(set_, "fits", 1);
  EXPECT_EQ(set_->scrollState, 0);
  EXPECT_EQ(set_->records[1].text, set_->currentText);
  SetTargetText(set_, std::string(size_t(wide), 'w').c_str(), 1);
  ASSERT_EQ(set_->scrollState, 1);
  EXPECT_FLOAT_EQ(set_->textWidth, wide * hd::kTargetGlyphWidth);
  // One frame short of the hold the text must still rest. With a hold of 30, frame 29 is still in
  // state 1 and frame 30 enters state 2.
  Frames(int(hd::kTargetScrollHold) - 1);
  EXPECT_EQ(set_->scrollState, 1);
  Frames(1);
  EXPECT_EQ(set_->scrollState, 2);
  Frames(1);
  // The speed is negative, so adding it moves the text left.
  EXPECT_FLOAT_EQ(set_->records[1].x, hd::kTargetTextStartX + hd::kTargetScrollSpeed);
  // Frames until the text's right end passes x = 0, plus two spare. A start of 100, a width of 300
  // and a speed of -2 give 400 / 2 + 2 = 202.
  const int travel = int(std::ceil((set_->textWidth + hd::kTargetTextStartX) / -hd::kTargetScrollSpeed)) + 2;
  for (int f = 0; f < travel && set_->scrollState == 2; ++f) Frames(1);
  // After leaving on the left the text returns to its start and holds again, so the scroll
  // repeats.
  EXPECT_EQ(set_->scrollState, 1);
  EXPECT_FLOAT_EQ(set_->records[1].x, hd::kTargetTextStartX);
  // Drawing writes the alphas: shown entries fully.
  set_->JobRun();
  EXPECT_FLOAT_EQ(set_->records[0].alpha, hd::kTargetFullAlpha);
  EXPECT_FLOAT_EQ(set_->records[1].alpha, hd::kTargetFullAlpha);
}

}  // namespace
