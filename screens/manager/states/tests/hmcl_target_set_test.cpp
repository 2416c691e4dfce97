/*
 * Exercises the caption of the target set, a backdrop and a text that fade in and out under one
 * draw entry. Tests hand it texts through SetTargetText, SetTargetTextById and HideTargetText,
 * step it with Frames and Settle, and read back its state words, its buffers and the scene
 * records. The tests of fading and text handling need no scene. Those of scrolling and drawing
 * call MakeScene first, since layout and JobRun work on the records of display slot 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/hmcl_state_base.h"
#include "screens/manager/states/tests/scene_probe_support.h"
#include "screens/manager/states/tests/text_box_support.h"
#include "screens/manager/tests/manager_test_support.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/tests/scene_tables.h"

namespace {

namespace hd = hmcl_data;

// The text style that keeps a text's case.
constexpr uint8_t kTextAsWritten = 4;

class HmclTargetSetTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    set_ = NewHeapObject<HmclTargetSet>(0, 0);
    ASSERT_NE(set_, nullptr);
  }
  void TearDown() override {
    // A failed assertion in SetUp returns early and TearDown still runs, so set_ may be null here.
    if (set_ != nullptr) DeleteHeapObject(set_, 1);
    // The scene holds raw pointers into this fixture's vectors, so it lets go of them before the
    // base fixture takes the manager down.
    draw2d_test::ReleaseTables(Scene());
    // A test's render context is a local and is gone by now, so the globals must not go on
    // referring to it.
    gRenderInterface = nullptr;
    SetThreadRenderContext(nullptr, nullptr);
    ManagerFixture::TearDown();
  }
  static Object2D* Scene() { return manager_test::SlotZeroScene(); }
  // The root with text box 0, and display slot 0 holding a built scene:
  // layout record 58 a picture drawing through the backdrop probe, record
  // 59 a text element of text slot 0 (text box 0), both under the caption's
  // entry, node 366.
  void MakeScene() {
    text_box_test::InstallTextBox(&box_);
    CreateDisplaySlotHub(ManagerHeapIndex());
    Object2D* scene = Scene();
    ASSERT_NE(scene, nullptr);
    // The tables reach just far enough for the highest index used: 60 elements for record 59 and
    // 367 nodes for node 366. The scene keeps the vectors' data pointers, so neither may be
    // resized after this.
    elements_.resize(size_t(hd::kTargetTextRecord) + 1);
    nodes_.resize(size_t(hd::kTargetDrawElement) + 1);
    Scene2DElement& backdrop = elements_[size_t(hd::kTargetBackdropRecord)];
    backdrop.node = &backdrop_.node;
    backdrop.attachedView = &backdrop_.view;
    Scene2DElement& text = Text();
    textNode_.kind = 1;
    text.node = &textNode_;
    text.slotIndex = 0;
    text.textStyle = kTextAsWritten;
    for (Scene2DElement* e : {&backdrop, &text}) {
      // With unit scale and colour, the expected widths and alphas in the tests come from the
      // layout and the override alone.
      e->scaleX = e->scaleY = 1.0f;
      for (float& c : e->colour) c = 1.0f;
    }
    Scene2DNode& entry = nodes_[size_t(hd::kTargetDrawElement)];
    entry.kind = kScene2DNodeLayer;
    // The two children are read as a run starting at the backdrop, which works because record 59
    // directly follows record 58 in the vector.
    entry.children = &backdrop;
    entry.childCount = 2;
    scene->elementTable = elements_.data();
    scene->elementCount = int32_t(elements_.size());
    scene->nodeTable = nodes_.data();
    scene->nodeCount = int32_t(nodes_.size());
    scene->builtFlag = 1;
    Set2DTextSlot(scene, GetHmclRootText(), 0, 0, 0);
    // The hub's delivery is over, as when its pack has been read.
    gDisplaySlotHub->ready = 1;
  }
  // Valid only after MakeScene, as the element table is empty until then.
  Scene2DElement& Text() { return elements_[size_t(hd::kTargetTextRecord)]; }
  // Frames of the fades, then the set's own update.
  void Frames(int count) {
    for (int f = 0; f < count; ++f) {
      // The fades advance before FrameRun, so the set's update sees this frame's values and can
      // act on a fade that has just ended.
      for (HmclTargetEntry& e : set_->entries) e.param.Run();
      set_->FrameRun();
    }
  }
  void Settle() {
    // The longer fade rounded up, plus one frame: durations of 6 and 7.5 would give 9 frames. That
    // is enough for either fade to end and its state to change.
    Frames(int(std::ceil(std::max(hd::kTargetBackdropDuration, hd::kTargetTextDuration))) + 1);
  }
  int State(int i) const { return set_->entries[i].state; }

  HmclTargetSet* set_ = nullptr;
  text_box_test::RecordingTextBox box_;
  text_box_test::PairedHostScope pairedHost_;
  std::vector<Scene2DElement> elements_;
  std::vector<Scene2DNode> nodes_;
  scene_probe::PictureProbe backdrop_;
  Scene2DNode textNode_;
};

TEST_F(HmclTargetSetTest, ConstructionGivesEachEntryItsRecordAndDuration) {
  EXPECT_EQ(set_->paramCount, hd::kTargetSetParamCount);
  EXPECT_EQ(set_->entries[0].recordId, hd::kTargetBackdropRecord);
  EXPECT_EQ(set_->entries[1].recordId, hd::kTargetTextRecord);
  EXPECT_EQ(set_->entries[0].duration, hd::kTargetBackdropDuration);
  EXPECT_EQ(set_->entries[1].duration, hd::kTargetTextDuration);
  EXPECT_EQ(State(0), HmclTargetEntry::kHidden);
  EXPECT_EQ(State(1), HmclTargetEntry::kHidden);
  EXPECT_EQ(set_->currentText[0], 0);
}

// The last argument 0 asks for a fade. While an old text is shown, the new one waits in
// pendingText and replaces it only when the old one has faded out, so currentText stays "One"
// until then.
TEST_F(HmclTargetSetTest, ANewTextCrossFadesThroughThePendingText) {
  SetTargetText(set_, "One", 0);
  EXPECT_EQ(State(0), HmclTargetEntry::kFadingIn);
  EXPECT_EQ(State(1), HmclTargetEntry::kFadingIn);
  EXPECT_STREQ(set_->currentText, "One");
  Settle();
  EXPECT_EQ(State(0), HmclTargetEntry::kShown);
  EXPECT_EQ(State(1), HmclTargetEntry::kShown);
  SetTargetText(set_, "Two", 0);
  EXPECT_EQ(State(1), HmclTargetEntry::kFadingOut);
  EXPECT_EQ(State(0), HmclTargetEntry::kShown);  // the backdrop stays
  EXPECT_STREQ(set_->currentText, "One");
  EXPECT_STREQ(set_->pendingText, "Two");
  // Fading out ends: the pending text becomes current and fades in.
  for (int guard = 0; guard < 100 && State(1) == HmclTargetEntry::kFadingOut; ++guard) Frames(1);
  EXPECT_EQ(State(1), HmclTargetEntry::kFadingIn);
  EXPECT_STREQ(set_->currentText, "Two");
  EXPECT_EQ(set_->pendingText[0], 0);
  Settle();
  EXPECT_EQ(State(1), HmclTargetEntry::kShown);
}

TEST_F(HmclTargetSetTest, TheOldTextAgainDropsThePendingOne) {
  SetTargetText(set_, "One", 0);
  Settle();
  SetTargetText(set_, "Two", 0);
  // Asking for the text that is already leaving clears the pending one but does not turn the fade
  // round, so the text still ends hidden.
  SetTargetText(set_, "One", 0);
  EXPECT_EQ(set_->pendingText[0], 0);
  EXPECT_EQ(State(1), HmclTargetEntry::kFadingOut);
  Settle();
  EXPECT_EQ(State(1), HmclTargetEntry::kHidden);
  EXPECT_EQ(set_->currentText[0], 0);  // the caption ends empty
}

TEST_F(HmclTargetSetTest, ImmediateShowsAtOnceAndKeepsTheDurations) {
  SetTargetTextById(set_, -1, 1);  // -1 is no text: nothing to hide
  EXPECT_EQ(State(1), HmclTargetEntry::kHidden);
  texts_.texts[321] = "Now";
  SetTargetTextById(set_, 321, 1);
  EXPECT_EQ(set_->targetTextId, 321);
  EXPECT_EQ(State(0), HmclTargetEntry::kShown);
  EXPECT_EQ(State(1), HmclTargetEntry::kShown);
  EXPECT_STREQ(set_->currentText, "Now");
  // Showing at once must leave the durations as they were, because later fades of the same entries
  // use them.
  EXPECT_EQ(set_->entries[0].duration, hd::kTargetBackdropDuration);
  EXPECT_EQ(set_->entries[1].duration, hd::kTargetTextDuration);
  // A null text hides the text, never the backdrop.
  HideTargetText(set_, 0);
  EXPECT_EQ(State(1), HmclTargetEntry::kFadingOut);
  EXPECT_EQ(State(0), HmclTargetEntry::kShown);
  Settle();
  EXPECT_EQ(State(1), HmclTargetEntry::kHidden);
  HideTargetText(set_, 0);
  EXPECT_EQ(State(1), HmclTargetEntry::kHidden);
}

TEST_F(HmclTargetSetTest, ResetHidesEverythingOnlyWhileAvailable) {
  SetTargetText(set_, "One", 1);
  set_->availableWord = 0;
  ResetTargetSet(set_);
  EXPECT_EQ(State(0), HmclTargetEntry::kShown);
  EXPECT_EQ(State(1), HmclTargetEntry::kShown);
  EXPECT_EQ(set_->resets, 0u);
  set_->availableWord = 1;
  // Put in by hand to see the reset clear it. A pending text left here would fade in once the
  // fade-out ended, as in the cross-fade test.
  set_->pendingText[0] = 'x';
  ResetTargetSet(set_);
  EXPECT_EQ(set_->pendingText[0], 0);
  EXPECT_EQ(State(0), HmclTargetEntry::kFadingOut);
  EXPECT_EQ(State(1), HmclTargetEntry::kFadingOut);
  Settle();
  EXPECT_EQ(State(0), HmclTargetEntry::kHidden);
  EXPECT_EQ(State(1), HmclTargetEntry::kHidden);
}

TEST_F(HmclTargetSetTest, ALongTextIsCutAtAWholeCharacterAndStillShows) {
  // The loop stops at exactly 300 bytes, 150 characters. An odd number of kept bytes would mean
  // that a character was split, and the kept part must be a prefix of the source.
  std::string text;
  while (text.size() < 300) text += "\xC3\xA9";  // two-byte characters
  SetTargetText(set_, text.c_str(), 0);
  EXPECT_EQ(State(1), HmclTargetEntry::kFadingIn);
  const size_t kept = std::strlen(set_->currentText);
  EXPECT_LT(kept, size_t(hd::kTargetTextBytes));
  EXPECT_EQ(kept % 2, 0u);
  EXPECT_EQ(text.compare(0, kept, set_->currentText), 0);
}

// The wide text has as many letters as fit the visible width, plus four: a width of 300 and
// letters 10 wide would give 34 letters, 340 wide. In scrollState, 0 is no scrolling, 1 the hold
// at the start and 2 the movement.
TEST_F(HmclTargetSetTest, AWideTextHoldsThenScrollsAndReturns) {
  // Without the hub's slot-0 object nothing scrolls.
  const std::string wide(size_t(hd::kTargetVisibleWidth / text_box_test::WidthOf("w")) + 4, 'w');
  SetTargetText(set_, wide.c_str(), 1);
  EXPECT_EQ(set_->scrollState, 0);
  HideTargetText(set_, 0);
  Settle();
  MakeScene();
  SetTargetText(set_, "ab", 1);
  EXPECT_EQ(set_->scrollState, 0);
  EXPECT_EQ(Text().content, set_->currentText);
  EXPECT_FLOAT_EQ(set_->textWidth, text_box_test::WidthOf("ab"));
  // The width is the one record 59's text layout gives the text.
  SetTargetText(set_, wide.c_str(), 1);
  ASSERT_EQ(set_->scrollState, 1);
  EXPECT_EQ(Text().content, set_->currentText);
  EXPECT_EQ(Text().numberShown, 0u);
  EXPECT_FLOAT_EQ(set_->textWidth, text_box_test::WidthOf(wide));
  EXPECT_FLOAT_EQ(Text().positionX, hd::kTargetTextStartX);
  // The hold lasts exactly kTargetScrollHold frames: one frame short of it the state is still 1.
  // The frame that changes it to 2 is followed by the first checked step of movement.
  Frames(int(hd::kTargetScrollHold) - 1);
  EXPECT_EQ(set_->scrollState, 1);
  Frames(1);
  EXPECT_EQ(set_->scrollState, 2);
  Frames(1);
  EXPECT_FLOAT_EQ(Text().positionX, hd::kTargetTextStartX + hd::kTargetScrollSpeed);
  // The speed is negative, so the text moves left until its whole width has passed position 0.
  // With width 100, start 20 and speed -2 that is 120 / 2 = 60 frames, and 2 more as margin. The
  // bound keeps the loop finite if the state never changes.
  const int travel = int(std::ceil((set_->textWidth + hd::kTargetTextStartX) / -hd::kTargetScrollSpeed)) + 2;
  for (int f = 0; f < travel && set_->scrollState == 2; ++f) Frames(1);
  EXPECT_EQ(set_->scrollState, 1);
  EXPECT_FLOAT_EQ(Text().positionX, hd::kTargetTextStartX);
}

TEST_F(HmclTargetSetTest, TheJobRunDrawsTheCaptionEntryWithTheRecordsAlphas) {
  MakeScene();
  manager_test::TestRenderContext render;
  // Two different marker values, so the checks after JobRun show that each one is back in its own
  // place.
  SetDepthWrite(gRenderInterface, 7);
  SetDepthEnable(gRenderInterface, 9);
  // Shown at once: both records at the full alpha.
  SetTargetText(set_, "abc", 1);
  set_->JobRun();
  EXPECT_FLOAT_EQ(elements_[size_t(hd::kTargetBackdropRecord)].alphaOverride, hd::kTargetFullAlpha);
  EXPECT_FLOAT_EQ(Text().alphaOverride, hd::kTargetFullAlpha);
  ASSERT_EQ(backdrop_.view.alphas.size(), 1u);
  // The cast cuts the fraction: an alpha of 0.5 would give 127, not 128.
  EXPECT_EQ(backdrop_.view.alphas[0], int32_t(255 * hd::kTargetFullAlpha));
  ASSERT_EQ(box_.draws.size(), 1u);
  EXPECT_EQ(box_.draws[0].text, "abc");
  EXPECT_EQ(box_.draws[0].glyphs, (std::vector<uint32_t>{'a', 'b', 'c'}));
  EXPECT_EQ(box_.draws[0].colour[3], int32_t(255 * hd::kTargetFullAlpha));
  EXPECT_EQ(box_.draws[0].renderStates[0], 0u);
  EXPECT_EQ(box_.draws[0].renderStates[1], 0u);
  EXPECT_EQ(DepthWrite(gRenderInterface), 7u);
  EXPECT_EQ(DepthEnable(gRenderInterface), 9u);
  // Fading out, the text's alpha follows its parameter.
  HideTargetText(set_, 0);
  // Two frames leave the fade part way. The assertions below make sure of it, as a finished fade
  // would not show the alpha following the parameter.
  Frames(2);
  ASSERT_EQ(State(1), HmclTargetEntry::kFadingOut);
  const float value = set_->entries[1].param.Current();
  ASSERT_GT(value, hd::kTargetHidden);
  ASSERT_LT(value, hd::kTargetShown);
  box_.draws.clear();
  set_->JobRun();
  EXPECT_FLOAT_EQ(Text().alphaOverride, value * hd::kTargetAlphaScale);
  ASSERT_EQ(box_.draws.size(), 1u);
  EXPECT_EQ(box_.draws[0].colour[3], int32_t(255 * value * hd::kTargetAlphaScale));
  // Hidden: the record's alpha is the low constant and its text is not drawn.
  Settle();
  ASSERT_EQ(State(1), HmclTargetEntry::kHidden);
  box_.draws.clear();
  set_->JobRun();
  EXPECT_FLOAT_EQ(Text().alphaOverride, hd::kFadeLow);
  EXPECT_TRUE(box_.draws.empty());
  // One alpha for each of the three JobRun calls, as this list, unlike the text's draws, is not
  // cleared in between.
  EXPECT_EQ(backdrop_.view.alphas.size(), 3u);  // the backdrop stays shown
}

TEST_F(HmclTargetSetTest, NothingIsDrawnWithoutThePairedHostOrTheRootText) {
  MakeScene();
  // Set while the host and the root text are both present, so the entries are shown and only
  // JobRun's own conditions can stop the drawing.
  SetTargetText(set_, "abc", 1);
  gPairedHandlerHost = nullptr;
  set_->JobRun();
  EXPECT_TRUE(box_.draws.empty());
  EXPECT_TRUE(backdrop_.view.alphas.empty());
  // The override starts out negative in these records, so a value below zero shows that JobRun
  // left it alone.
  EXPECT_LT(Text().alphaOverride, 0.0f);  // not written
  // With a host present again, the released root text is the only reason left for not drawing.
  text_box_test::PairedHostScope host;
  ReleaseHmclRootText(gHmclRoot);
  set_->JobRun();
  EXPECT_TRUE(backdrop_.view.alphas.empty());
  EXPECT_LT(Text().alphaOverride, 0.0f);
}

// Slot 0 is still being filled by the hub's delivery on the I/O thread
// while the hub is not ready: neither the text's set-up nor the job's draw
// touches its records until the delivery is over.
TEST_F(HmclTargetSetTest, NothingReadsOrWritesTheCaptionUntilTheHubsDeliveryIsOver) {
  MakeScene();
  manager_test::TestRenderContext render;
  gDisplaySlotHub->ready = 0;
  // A marker that the text's set-up would replace with the start position.
  Text().positionX = -1.0f;
  SetTargetText(set_, "abc", 1);
  set_->JobRun();
  EXPECT_LT(Text().alphaOverride, 0.0f);  // not written
  EXPECT_EQ(Text().content, nullptr);
  EXPECT_FLOAT_EQ(Text().positionX, -1.0f);
  EXPECT_TRUE(box_.draws.empty());
  EXPECT_TRUE(backdrop_.view.alphas.empty());
  // Delivered: the shown text reaches its record and is drawn.
  gDisplaySlotHub->ready = 1;
  // The first text never reached its record, so a new one is set to run the set-up again now that
  // the hub is ready.
  SetTargetText(set_, "xyz", 1);
  set_->JobRun();
  EXPECT_FLOAT_EQ(Text().alphaOverride, hd::kTargetFullAlpha);
  ASSERT_EQ(box_.draws.size(), 1u);
  EXPECT_EQ(box_.draws[0].text, "xyz");
}

}  // namespace
