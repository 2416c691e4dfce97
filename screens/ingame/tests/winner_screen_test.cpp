// The winner screen on a scene of the test's own elements: side variants,
// names from the profile or the player slot, the intro, the fade and the
// steps.
#include "screens/ingame/winner_screen.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/records/actor_records.h"
#include "engine/records/record_layouts.h"
#include "render/display_timing.h"
#include "screens/ingame/tests/flow_test_support.h"
#include "screens/scene_elements.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/tests/draw2d_call_log.h"

namespace {

// Stands in for all that the screen reads: the actor record table, the player slots' names and a
// 2D object whose elements are a plain vector. The tests then check the elements that the screen
// wrote, without loading a scene.
class WinnerScreenTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // One zeroed block holds all the records. The global holder points at entryTable_, which
    // points at the block, so both must outlive the screen.
    entries_.assign(ActorRecordEntryLayout::kSize * kActorRecordEntries, 0);
    entryTable_ = entries_.data();
    gActorRecordTableHolder = &entryTable_;
    for (int32_t k = 0; k < 2; ++k) {
      // The screen goes from side to actor to tableIndex to record. With index k on fighter k,
      // side 1 ends at the record holding "First1" and "Second1".
      fighters_[k].tableIndex = k;
      uint8_t* entry = GetEntryC(gActorRecordTableHolder, k);
      std::snprintf(reinterpret_cast<char*>(entry + IdRecordLayout::kName), 16, "First%d", k);
      std::snprintf(reinterpret_cast<char*>(entry + IdRecordLayout::kSecondText), 16, "Second%d", k);
      // With the default name in the slot, the screen falls back on the record's second text
      // unless a test sets another name.
      SetSlotName(k, kDefaultSlotName);
    }
    // The object keeps a raw pointer to this storage, so the vector must not be resized after
    // this. The size has to cover the highest element number the tests pass to E, which checks no
    // range.
    elements_.resize(220);
    object_ = std::make_unique<Object2D>(0);
    object_->elementTable = elements_.data();
    object_->elementCount = static_cast<int32_t>(elements_.size());
    // The screen treats an object without this flag as not ready, and neither refills nor draws
    // it.
    object_->builtFlag = 1;
  }
  void TearDown() override {
    // The screen goes first because it points at the object. The element table is then detached,
    // since its storage belongs to elements_ and not to the object.
    screen_.reset();
    object_->elementTable = nullptr;
    object_->elementCount = 0;
    object_.reset();
    gActorRecordTableHolder = nullptr;
    FlowTest::TearDown();
  }
  // Clearing the whole field first removes the tail of a longer earlier name and leaves a
  // terminator. The name must be shorter than kTextSize, as its length is not checked here.
  void SetSlotName(int32_t k, const char* name) {
    uint8_t* field = GetRootSlot(k)->data() + SlotDataLayout::kName;
    std::memset(field, 0, SlotDataLayout::kTextSize);
    std::memcpy(field, name, std::strlen(name));
  }
  // Built without a hub; the test's scene is given and the intro shown as
  // the construction shows it.
  WinnerScreen* Screen(uint32_t winner) {
    // Replacing the screen destroys the one before it, so a pointer from an earlier call must not
    // be used after this.
    screen_ = std::make_unique<WinnerScreen>(0u, winner);
    screen_->sceneObject = object_.get();
    StartWinnerIntro(screen_.get());
    return screen_.get();
  }
  Scene2DElement& E(int32_t n) { return elements_[size_t(n)]; }

  std::vector<uint8_t> entries_;
  uint8_t* entryTable_ = nullptr;
  std::vector<Scene2DElement> elements_;
  std::unique_ptr<Object2D> object_;
  std::unique_ptr<WinnerScreen> screen_;
};

TEST_F(WinnerScreenTest, TheWinnersSideVariantAndNames) {
  struct Case {
    uint32_t winner;
    uint32_t first;
    uint32_t second;
    const char* name;
  };
  // The columns after the winner are the hidden words of the two side elements. Winner 255 hides
  // and shows the same elements as winner 1, because the screen only asks whether the winner is 0,
  // but no name is filled for it.
  const Case cases[] = {{0, 0, 1, "First0"}, {1, 1, 0, "First1"}, {255, 1, 0, nullptr}};
  for (const Case& c : cases) {
    // Texts left by the previous case would hide a missing write, and would break the last case,
    // which expects no text at all.
    for (Scene2DElement& e : elements_) e = Scene2DElement{};
    Screen(c.winner);
    EXPECT_EQ(E(kWinnerSideElements[0]).hidden, c.first) << c.winner;
    EXPECT_EQ(E(kWinnerSideElements[1]).hidden, c.second) << c.winner;
    if (c.name == nullptr) {
      EXPECT_EQ(E(kWinnerNameElement).content, nullptr);
      continue;
    }
    EXPECT_STREQ(E(kWinnerNameElement).content, c.name);
    EXPECT_EQ(E(kWinnerNameElement).numberShown, 0u);
    // The slot keeps the default name: the profile's second text.
    EXPECT_STREQ(E(kWinnerSecondElement).content, c.winner == 0 ? "Second0" : "Second1");
    for (int i = 0; i < 4; ++i)
      EXPECT_FLOAT_EQ(E(kWinnerSecondElement).tint[i], kWinnerNameColour[i] * kFlowColourScale);
  }
}

TEST_F(WinnerScreenTest, ASlotWithANameOfItsOwnShowsThatName) {
  SetSlotName(1, "Rowan");
  Screen(1);
  EXPECT_STREQ(E(kWinnerSecondElement).content, "Rowan");
  // A name filling its whole field without a terminator is not shown.
  uint8_t* field = GetRootSlot(1)->data() + SlotDataLayout::kName;
  // With no zero byte inside the field, the screen rejects the slot's name and takes the record's
  // second text again.
  std::memset(field, 'x', SlotDataLayout::kTextSize);
  Screen(1);
  EXPECT_STREQ(E(kWinnerSecondElement).content, "Second1");
}

TEST_F(WinnerScreenTest, IntroAndRestartSetTheirElements) {
  WinnerScreen* screen = Screen(0);
  EXPECT_EQ(E(kWinnerIntroElement).hidden, 0u);
  EXPECT_EQ(E(kWinnerReplayElement).hidden, 1u);
  EXPECT_EQ(E(kWinnerStillElement).hidden, 1u);
  RestartWinnerIntro(screen);
  EXPECT_EQ(E(kWinnerIntroElement).hidden, 1u);
  EXPECT_EQ(E(kWinnerReplayElement).hidden, 1u);
  EXPECT_EQ(E(kWinnerStillElement).hidden, 0u);
  EXPECT_EQ(screen->introRestarts, 1u);
}

TEST_F(WinnerScreenTest, StepZeroRefillsWhileReadyAndLaterStepsCountOnceTheFadeIsDone) {
  WinnerScreen* screen = Screen(0);
  // With the text cleared, it can only come back if Update fills the elements again. The same
  // trick below shows that an object not built is left alone.
  E(kWinnerNameElement).content = nullptr;
  screen->Update();
  EXPECT_STREQ(E(kWinnerNameElement).content, "First0");
  object_->builtFlag = 0;
  E(kWinnerNameElement).content = nullptr;
  screen->Update();
  EXPECT_EQ(E(kWinnerNameElement).content, nullptr);
  EXPECT_EQ(screen->step, WinnerScreen::kStepShown);  // still in its shown time

  // Sets the step by hand to skip the shown time. The fade is not finished, so the update must
  // change neither the step nor the draw flag.
  screen->step = WinnerScreen::kStepFadingOut;
  screen->fade.finished = 0;
  screen->Update();
  EXPECT_EQ(screen->step, WinnerScreen::kStepFadingOut);
  EXPECT_EQ(screen->drawFlag, 1u);
  screen->fade.finished = 1;
  // The finished word stays set, so each update adds one step: 1 becomes 2, 3, then 4. Only a step
  // above 3 counts as done.
  for (int32_t expected : {2, 3, 4}) {
    screen->Update();
    EXPECT_EQ(screen->step, expected);
    EXPECT_EQ(IsWinnerScreenDone(screen), expected > 3 ? 1u : 0u);
  }
  EXPECT_EQ(screen->drawFlag, 0u);
  // A negative step is also not done, so the test for the end must compare signed values.
  screen->step = -2;
  EXPECT_EQ(IsWinnerScreenDone(screen), 0u);
}

// A screen no camera event moves on leaves step 0 by itself after its shown
// time, with or without its scene, starts its fade out and ends once the
// fade is done.
TEST_F(WinnerScreenTest, AfterItsShownTimeTheScreenMovesOnEvenWithoutItsScene) {
  for (bool scene : {true, false}) {
    SCOPED_TRACE(scene);
    WinnerScreen* screen = Screen(0);
    if (!scene) screen->sceneObject = nullptr;  // display slot 11 empty
    const int32_t shown = kWinnerShownSeconds * int32_t(gDisplayTiming.frameRate);
    ASSERT_GT(shown, 1);
    // This makes one update fewer than the shown time, so the screen must still be at its first
    // step. The single update after it reaches the limit and starts the fade.
    for (int32_t i = 1; i < shown; ++i) screen->Update();
    EXPECT_EQ(screen->step, WinnerScreen::kStepShown);
    screen->Update();
    EXPECT_EQ(screen->step, WinnerScreen::kStepFadingOut);
    EXPECT_EQ(screen->fade.active, 1u);
    EXPECT_EQ(screen->fade.target, 0.0f);
    screen->fade.finished = 1;
    // Three updates with the fade finished take the step from 1 to 4, the first value that counts
    // as done.
    for (int i = 0; i < 3; ++i) screen->Update();
    EXPECT_EQ(IsWinnerScreenDone(screen), 1u);
  }
}

// In C++ a float that is NaN or outside the range of int32_t has no defined conversion, so those
// inputs have fixed results of their own. The others drop their fraction towards zero: -3.5 gives
// -3, not -4.
TEST_F(WinnerScreenTest, FadeLevelTruncatesAndSaturates) {
  struct Case {
    float value;
    int32_t level;
  };
  const Case cases[] = {{0.0f, 0},
                        {0.9f, 0},
                        {-0.9f, 0},
                        {254.7f, 254},
                        {-3.5f, -3},
                        {3.0e9f, std::numeric_limits<int32_t>::max()},
                        {-3.0e9f, std::numeric_limits<int32_t>::min()},
                        {std::nanf(""), std::numeric_limits<int32_t>::min()},
                        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()}};
  for (const Case& c : cases) EXPECT_EQ(WinnerFadeLevel(c.value), c.level) << c.value;
}

TEST_F(WinnerScreenTest, AFadeOfZeroOrNoDrawFlagDrawsNothing) {
  WinnerScreen* screen = Screen(0);
  ClearDraw2DObjectCalls();
  screen->fade.current = 0.5f;  // truncates to 0
  screen->Draw();
  screen->fade.current = 128.0f;
  // The fade alone would now draw at 128, so an empty call list shows that the flag by itself
  // stops the draw.
  screen->drawFlag = 0;
  screen->Draw();
  EXPECT_TRUE(Draw2DObjectCalls().empty());
  screen->drawFlag = 1;
  screen->fade.current = 0.0f;
  screen->Draw();
  EXPECT_TRUE(Draw2DObjectCalls().empty());
  // A level of 0 returns before drawLevel is written, so it still holds its starting value.
  EXPECT_EQ(screen->drawLevel, 0.0f);
  screen->fade.current = 128.0f;
  screen->Draw();
  EXPECT_FLOAT_EQ(screen->drawLevel, 128.0f * kFlowColourScale);
  const std::vector<Draw2DCall> calls = Draw2DObjectCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].object, object_.get());
  EXPECT_EQ(calls[0].nodeIndex, kWinnerDrawNode);
  // An object not built draws nothing.
  object_->builtFlag = 0;
  // The successful draw above left one call in the log, which has to go before the list can be
  // expected empty.
  ClearDraw2DObjectCalls();
  screen->Draw();
  EXPECT_TRUE(Draw2DObjectCalls().empty());
}

}  // namespace
