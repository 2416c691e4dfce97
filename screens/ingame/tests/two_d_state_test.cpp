// The 2D drawing state saved around the banner's and the overlay's draws:
// the display mode comes back as it was and the overlays' view parameters
// are set to the save's mode.
#include "screens/ingame_screens/elements/two_d_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "render/views/display_mode_object.h"
#include "screens/ingame/fighter_gauge_panel.h"
#include "screens/ingame/flow_status_banner.h"
#include "screens/ingame/tests/flow_test_support.h"
#include "screens/services/service_scratch.h"

namespace {

// Each test gets its own display mode and scratch view block, so what a save copies and which view
// mode it sets can be read straight from mode_ and scratch_.
class TwoDState : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    DisplayModeInit(&mode_);
    // These values differ from the 9 and 1 that the first test writes between save and restore, so
    // a restore that did nothing would show.
    mode_.scale[0] = 2.0f;
    mode_.offset[1] = 5.0f;
    mode_.displayParameter = 7;
    // The scratch pointer is global, so the old one is kept and put back in TearDown, before
    // scratch_ goes away with the fixture.
    savedScratch_ = gServiceScratch;
    gServiceScratch = &scratch_;
  }
  void TearDown() override {
    gServiceScratch = savedScratch_;
    DisplayModeDestroy(&mode_);
    FlowTest::TearDown();
  }
  DisplayMode mode_{};
  ViewBlock scratch_{};
  ViewBlock* savedScratch_ = nullptr;
};

TEST_F(TwoDState, SavesAndRestoresTheDisplayModeWithTheirViewModes) {
  struct Case {
    const char* name;
    void (*save)(TwoDStateRecord*);
    void (*restore)(const TwoDStateRecord*);
    uint32_t viewMode;
  };
  const Case cases[] = {
      {"mode 1", Save2DState, Restore2DState, kTwoDStateViewMode},
      {"mode 3", BeginViewBlock, EndViewBlock, kTwoDStateViewModeOverlay},
  };
  for (const Case& c : cases) {
    // Taken afresh in each pass, before the save, so that both pairs are measured against the mode
    // they really started from.
    const DisplayMode original = mode_;
    TwoDStateRecord record;
    c.save(&record);
    EXPECT_EQ(scratch_.kind, c.viewMode) << c.name;
    EXPECT_EQ(std::memcmp(record.words, &original, sizeof(record.words)), 0) << c.name;
    mode_.scale[0] = 9.0f;
    mode_.displayParameter = 1;
    c.restore(&record);
    EXPECT_EQ(std::memcmp(&mode_, &original, sizeof(DisplayMode)), 0) << c.name;
  }
}

TEST_F(TwoDState, WithoutADisplayModeNothingIsCopied) {
  DisplayModeDestroy(&mode_);
  ASSERT_EQ(gDisplayModeObject, nullptr);
  TwoDStateRecord record;
  // A marker value: if the save copied anything with no display mode present, this word would be
  // overwritten.
  record.words[0] = 0x1234;
  BeginViewBlock(&record);
  EXPECT_EQ(record.words[0], 0x1234u);
  EndViewBlock(&record);
  gServiceScratch = nullptr;
  Save2DState(&record);  // no scratch object: only the copy
  // TearDown destroys mode_ whatever the test did, so it is initialised again here to keep the two
  // calls paired.
  DisplayModeInit(&mode_);
}

TEST_F(TwoDState, TheBannerDrawLeavesTheDisplayModeAsItFoundIt) {
  FlowStatusBanner banner;
  const DisplayMode original = mode_;
  // Not hidden and with no countdown left, the banner's draw gets as far as its save, which the
  // scratch block's kind then shows.
  banner.hidden = 0;
  banner.countdown = 0;
  DrawStatusBanner(&banner);
  EXPECT_EQ(scratch_.kind, kTwoDStateViewModeOverlay);
  EXPECT_EQ(std::memcmp(&mode_, &original, sizeof(DisplayMode)), 0);
  // A hidden banner saves nothing.
  scratch_.kind = 0;
  banner.hidden = 1;
  DrawStatusBanner(&banner);
  EXPECT_EQ(scratch_.kind, 0u);
}

TEST_F(TwoDState, TheGaugePanelsStepsLeaveTheDisplayModeAsTheyFoundIt) {
  FighterGaugePanel panel(GetGameStatics());
  BindGaugePanel(&panel, actors_[0].get());
  const DisplayMode original = mode_;
  struct Step {
    const char* name;
    void (*run)(FighterGaugePanel*);
  };
  const Step steps[] = {
      {"layout", [](FighterGaugePanel* p) { LayoutGaugeBlockA(p, GetGaugeOriginA(0), 0); }},
      {"update", [](FighterGaugePanel* p) { p->Update(); }},
      {"draw", [](FighterGaugePanel* p) { DrawGaugeElements(p); }},
  };
  for (const Step& step : steps) {
    // All three steps expect the same view mode, so without this reset the value left by one step
    // would let the next pass without saving.
    scratch_.kind = 0;
    step.run(&panel);
    EXPECT_EQ(scratch_.kind, kTwoDStateViewMode) << step.name;
    EXPECT_EQ(std::memcmp(&mode_, &original, sizeof(DisplayMode)), 0) << step.name;
  }
}

}  // namespace
