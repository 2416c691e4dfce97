// The record screen's side panel on a 2D object with the panel's element
// groups: what construction shows and hides, the caption's alternation, the
// name line's placeholder rule, the values of a record, the ratio texts, the
// fades and which nodes the drawing reaches.
#include "screens/record_screen/record_side_panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/files/resource_handle.h"
#include "engine/game_root.h"
#include "engine/records/id_queries.h"
#include "engine/records/player_record_data.h"
#include "engine/text/string_utils.h"
#include "render/display_timing.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/draw2d/tests/scene_tables.h"

namespace {

constexpr int kPanelTestMainElements = 150;
constexpr int kPanelTestGroupElements = 16;
constexpr int kPanelTestGroups = 32;
// The drawing test looks up node indexes as high as 66, so this table must hold at least 67 nodes.
constexpr int kPanelTestNodes = 70;

// The 2D object the panel is built on, with still elements rather than animated ones. Its tables
// belong to the fixture, so when a test builds several panels in turn, each one starts from the
// element state the last one left behind.
struct PanelScene : draw2d_test::SceneTables {
  PanelScene()
      : SceneTables({.mainElements = kPanelTestMainElements,
                     .nodes = kPanelTestNodes,
                     .groups = kPanelTestGroups,
                     .groupElements = kPanelTestGroupElements,
                     .animated = false}) {}
  Scene2DElement* main = elements.data();
  // Returns a copy of an element's text. A null content pointer comes back as "(null)", because
  // building a std::string from a null pointer is undefined, and a failed comparison then prints
  // something readable.
  std::string Text(int32_t group, int32_t k) {
    const char* t = At(group, k).content;
    return t != nullptr ? std::string(t) : std::string("(null)");
  }
};

// The game root with its last part's first word.
struct RootMode {
  // The new root is already built when this body runs, because its member initializer comes first.
  // The global is switched before GetGameRootPart is called, so the mode word is written with the
  // temporary root in place.
  explicit RootMode(uint32_t online) {
    saved = gGameRoot;
    gGameRoot = root.get();
    GetGameRootPart()->sharedFrameMode = online;
  }
  // The global is put back before the members are destroyed, so it does not point at the temporary
  // root once that is freed.
  ~RootMode() { gGameRoot = saved; }
  std::unique_ptr<GameRoot> root = std::make_unique<GameRoot>(GameRoot{});
  GameRoot* saved;
};

class RecordSidePanelTest : public ::testing::Test {
 protected:
  // The call log and the frame step are global, so each test clears the one and pins the other to
  // 1. Otherwise the loops that run a fade for a fixed number of frames would depend on what an
  // earlier test left.
  void SetUp() override {
    ClearDraw2DObjectCalls();
    savedStep_ = gDisplayTiming.frameStep;
    gDisplayTiming.frameStep = 1.0f;
  }
  void TearDown() override { gDisplayTiming.frameStep = savedStep_; }
  PanelScene scene_;
  float savedStep_ = 0.0f;
};

TEST_F(RecordSidePanelTest, ConstructionShowsFirstCaptionAndHidesPromptsMarkersAndSpare) {
  // Both name elements start hidden, so finding them shown afterwards proves that the constructor
  // wrote them and did not merely leave them alone.
  for (int s = 0; s < 2; ++s) {
    scene_.At(kSideHeaderGroup + s, kSideChoiceNameElement).hidden = 1;
    scene_.At(kSideHeaderGroup + s, kSideNameLineElement).hidden = 1;
  }
  RecordSidePanel panel(&scene_.object);
  for (int s = 0; s < 2; ++s) {
    EXPECT_EQ(scene_.At(kSideHeaderGroup + s, kSidePromptElement).hidden, 1u);
    EXPECT_EQ(scene_.At(kSideHeaderGroup + s, kSideSpareElement).hidden, 1u);
    EXPECT_EQ(scene_.At(kSideHeaderGroup + s, kSideChoiceNameElement).hidden, 0u);
    EXPECT_EQ(scene_.At(kSideHeaderGroup + s, kSideNameLineElement).hidden, 0u);
    EXPECT_EQ(panel.pulseFlag[s], 0);
  }
  EXPECT_EQ(scene_.main[kPanelMarkerElements[0]].hidden, 1u);
  EXPECT_EQ(scene_.main[kPanelMarkerElements[1]].hidden, 1u);
  EXPECT_EQ(scene_.main[kPanelCaptionElement].contentId, kCaptionChooseFighter);
  EXPECT_EQ(panel.fadeDirection, 0);
  EXPECT_EQ(panel.captionState, 0);
  EXPECT_EQ(panel.promptPulse.group, kSidePanelFrameGroup);
  EXPECT_EQ(panel.panelFade.group, kSidePanelFrameGroup);
}

TEST_F(RecordSidePanelTest, CaptionAlternatesFromEachState) {
  struct Case {
    int32_t from, text, to;
  };
  // State 0 is only a starting point: it leads to 1, and from there the caption swings between 1
  // and 2. The text belongs to the state being left, so leaving 1 shows the record caption and
  // leaving 0 or 2 shows the fighter caption.
  const Case cases[] = {
      {0, kCaptionChooseFighter, 1}, {1, kCaptionSeeRecord, 2}, {2, kCaptionChooseFighter, 1}};
  for (const Case& c : cases) {
    RecordSidePanel panel(&scene_.object);
    panel.captionState = c.from;
    ToggleSidePanelCaption(&panel);
    EXPECT_EQ(scene_.main[kPanelCaptionElement].contentId, c.text) << c.from;
    EXPECT_EQ(panel.captionState, c.to) << c.from;
  }
}

TEST_F(RecordSidePanelTest, OnlineStartsInCaptionStateOne) {
  // The mode has to be in place before the panel is built, because it is construction that picks
  // state 1 here instead of the 0 seen offline.
  RootMode online(1);
  RecordSidePanel panel(&scene_.object);
  EXPECT_EQ(panel.captionState, 1);
}

TEST_F(RecordSidePanelTest, NameLineUsesOwnNameOrPlaceholderRule) {
  const char fallback[] = "fallback";
  {
    RecordSidePanel panel(&scene_.object);
    SetSideName(&panel, 0, "Rook");
    ShowSideNameLine(&panel, 0, fallback);
    EXPECT_EQ(scene_.Text(kSideHeaderGroup, kSideNameLineElement), "Rook");
    // A stored name equal to the placeholder counts as having no name, so offline the line shows
    // the caller's fallback instead.
    SetSideName(&panel, 1, record_data::kNamePlaceholder);
    ShowSideNameLine(&panel, 1, fallback);
    EXPECT_EQ(scene_.Text(kSideHeaderGroup + 1, kSideNameLineElement), "fallback");
    // The own name as the fallback: the placeholder whatever the mode.
    scene_.At(kSideHeaderGroup + 1, kSideNameLineElement).hidden = 1;
    ShowSideOwnName(&panel, 1);
    EXPECT_EQ(scene_.Text(kSideHeaderGroup + 1, kSideNameLineElement), record_data::kNamePlaceholder);
    EXPECT_EQ(scene_.At(kSideHeaderGroup + 1, kSideNameLineElement).hidden, 0u);
  }
  // The same name and fallback as in the block above, with only the mode changed: online the
  // placeholder stays on the line and the fallback is not used.
  RootMode online(1);
  RecordSidePanel panel(&scene_.object);
  SetSideName(&panel, 1, record_data::kNamePlaceholder);
  ShowSideNameLine(&panel, 1, fallback);
  EXPECT_EQ(scene_.Text(kSideHeaderGroup + 1, kSideNameLineElement), record_data::kNamePlaceholder);
}

TEST_F(RecordSidePanelTest, SideNameIsBoundedAndTooLongIsRefused) {
  RecordSidePanel panel(&scene_.object);
  SetSideName(&panel, 0, "Ivo");
  // This many characters plus the terminator come to kSideNameBytes + 1 bytes, one more than the
  // bound.
  std::string longName(kSideNameBytes, 'x');
  SetSideName(&panel, 0, longName.c_str());
  EXPECT_STREQ(GetSideName(&panel, 0), "Ivo");  // refused: the name before stays
  // The sides are 0 and 1, so index 2 is the first one refused, and the answer is null rather than
  // an empty name.
  EXPECT_EQ(GetSideName(&panel, 2), nullptr);
}

TEST_F(RecordSidePanelTest, StatsHiddenLeavesResultsAloneOffline) {
  RecordSidePanel panel(&scene_.object);
  SetSideStatsHidden(&panel, 1, 1);
  // Elements 0 and 9 are the first and last of the ten value elements, so checking these two
  // covers both ends of the range.
  EXPECT_EQ(scene_.At(kSideValuesGroup + 1, 0).hidden, 1u);
  EXPECT_EQ(scene_.At(kSideValuesGroup + 1, 9).hidden, 1u);
  EXPECT_EQ(scene_.At(kSideValue10Group + 1, 0).hidden, 1u);
  EXPECT_EQ(scene_.At(kSideHeaderGroup + 1, kSideValueTextAElement).hidden, 1u);
  EXPECT_EQ(scene_.At(kSideHeaderGroup + 1, kSideValueTextBElement).hidden, 1u);
  EXPECT_EQ(scene_.At(kSideResultsGroup + 1, 0).hidden, 0u);
  EXPECT_EQ(scene_.At(kSideValuesGroup, 0).hidden, 0u);  // the other side
  // The panel was built before this switch, yet the repeated call now hides the results too. The
  // mode is therefore read on each call and not remembered from construction.
  RootMode online(1);
  SetSideStatsHidden(&panel, 1, 1);
  EXPECT_EQ(scene_.At(kSideResultsGroup + 1, 0).hidden, 1u);
}

TEST_F(RecordSidePanelTest, PromptPulsesOnlyWhileShown) {
  RecordSidePanel panel(&scene_.object);
  SetSidePromptHidden(&panel, 0, 0);
  EXPECT_EQ(panel.pulseFlag[0], 1);
  EXPECT_EQ(scene_.At(kSideHeaderGroup, kSidePromptElement).hidden, 0u);
  // Ten frames move the pulse away from its start. The later check that the expected value is
  // above zero keeps the alpha comparison from passing on two zeros.
  for (int f = 0; f < 10; ++f) panel.promptPulse.Run();
  // This prompt is still hidden from construction. The odd alpha is a sentinel: a pulse that wrote
  // to both sides would replace it.
  scene_.At(kSideHeaderGroup + 1, kSidePromptElement).tint[3] = 0.5f;
  PulseSidePrompts(&panel);
  const float expected =
      record_data::kRecordComponentScale * float(GetFloatParamKeyInt(&panel.promptPulse, 0));
  EXPECT_FLOAT_EQ(scene_.At(kSideHeaderGroup, kSidePromptElement).tint[3], expected);
  EXPECT_GT(expected, 0.0f);
  EXPECT_FLOAT_EQ(scene_.At(kSideHeaderGroup + 1, kSidePromptElement).tint[3], 0.5f);  // hidden: untouched
  SetSidePromptHidden(&panel, 0, 1);
  EXPECT_EQ(panel.pulseFlag[0], 0);
}

TEST_F(RecordSidePanelTest, NameColourFromResourceRecords) {
  ResourceRecord records[3] = {};
  // Record 0 holds 255 in all three channels and record 2 holds 0, 51 and 102, stored as
  // big-endian words. A last argument of 1 gives 255 / 255 = 1.0, so it picks record 0. An
  // argument of 0 gives 51 / 255 = 0.2 in the second channel, so it picks record 2.
  for (int c = 0; c < 3; ++c) {
    StoreBE32(records[0].bytes + 4 * c, uint32_t(255));
    StoreBE32(records[2].bytes + 4 * c, uint32_t(51 * c));
  }
  SetResourceTable(records, 3);
  RecordSidePanel panel(&scene_.object);
  SetSideNameColour(&panel, 1, 1);
  EXPECT_FLOAT_EQ(scene_.At(kSideHeaderGroup + 1, kSideChoiceNameElement).tint[0], 1.0f);
  EXPECT_FLOAT_EQ(scene_.At(kSideHeaderGroup + 1, kSideNameLineElement).tint[2], 1.0f);
  scene_.At(kSideHeaderGroup + 1, kSideNameLineElement).tint[3] = 0.25f;
  SetSideNameColour(&panel, 1, 0);
  EXPECT_FLOAT_EQ(scene_.At(kSideHeaderGroup + 1, kSideNameLineElement).tint[1], 51.0f / 255.0f);
  EXPECT_FLOAT_EQ(scene_.At(kSideHeaderGroup + 1, kSideNameLineElement).tint[3], 0.25f);  // alpha kept
  // The records are local to this test, so the table is emptied before they go out of scope.
  SetResourceTable(nullptr, 0);
}

TEST_F(RecordSidePanelTest, RatioTexts) {
  char text[kSideRatioTextBytes];
  char expected[kSideRatioTextBytes];
  struct Case {
    int32_t a, b;
    float value;
  };
  // The ratio is a out of a + b: 3 and 1 give 3 / 4 = 0.75 of the scale, and 7 and 0 give the full
  // scale. With 0 and 0 there is nothing to divide by, and the draw threshold is shown instead.
  const Case cases[] = {{0, 0, record_data::kRecordDrawThreshold},
                        {3, 1, record_data::kRatioScale * 0.75f},
                        {0, 5, 0.0f},
                        {7, 0, record_data::kRatioScale}};
  for (const Case& c : cases) {
    FormatSideRatio(text, c.a, c.b);
    FormatString(expected, sizeof expected, record_data::kRatioFormat, double(c.value));
    EXPECT_STREQ(text, expected) << c.a << " " << c.b;
  }
}

TEST_F(RecordSidePanelTest, ResultsFillTheResultGroup) {
  RecordSidePanel panel(&scene_.object);
  BindSideTexts(&panel, 0);
  // The first three numbers go to elements 0 to 2 and the last three to elements 4 to 6. Elements
  // 3 and 7 hold the ratio of the first two numbers in each triple, here 3 to 1 and 0 to 0, so the
  // 2 and the 9 do not enter a ratio.
  const int32_t v[6] = {3, 1, 2, 0, 0, 9};
  ShowSideResults(&panel, 0, v);
  const int32_t group = kSideResultsGroup;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(scene_.At(group, k).numberShown, 1u);
    EXPECT_EQ(scene_.At(group, k).numberValue, v[k]);
    EXPECT_EQ(scene_.At(group, 4 + k).numberValue, v[3 + k]);
  }
  char a[kSideRatioTextBytes], b[kSideRatioTextBytes];
  FormatSideRatio(a, 3, 1);
  FormatSideRatio(b, 0, 0);
  EXPECT_EQ(scene_.Text(group, 3), a);
  EXPECT_EQ(scene_.Text(group, 7), b);
  EXPECT_EQ(scene_.At(group, 3).numberShown, 0u);
}

TEST_F(RecordSidePanelTest, BindSideTextsPointsElementsAtThePanel) {
  RecordSidePanel panel(&scene_.object);
  BindSideTexts(&panel, 1);
  EXPECT_EQ(scene_.Text(kSideHeaderGroup + 1, kSideChoiceNameElement), record_data::kNamePlaceholder);
  // These checks compare addresses, not text: the element must point into the panel's own buffer.
  // A later rewrite of that buffer then shows without binding again, and the panel has to live as
  // long as the elements are drawn.
  EXPECT_EQ(scene_.At(kSideHeaderGroup + 1, kSideNameLineElement).content, panel.sideName[1]);
  EXPECT_EQ(scene_.At(kSideHeaderGroup + 1, kSideValueTextAElement).content, panel.valueTextA[1]);
  EXPECT_EQ(scene_.At(kSideHeaderGroup + 1, kSideValueTextBElement).content, panel.valueTextB[1]);
  EXPECT_EQ(scene_.At(kSideResultsGroup + 1, 3).content, panel.ratioTextA[1]);
  EXPECT_EQ(scene_.At(kSideResultsGroup + 1, 7).content, panel.ratioTextB[1]);
}

TEST_F(RecordSidePanelTest, ShowSideFromIdWithoutRecordShowsQueriedValues) {
  RecordSidePanel panel(&scene_.object);
  // The statistics are hidden first, so finding them shown below proves that ShowSideFromId brings
  // them back.
  SetSideStatsHidden(&panel, 0, 1);
  const int32_t id = 150;  // no table records loaded: no name, the queries' own answers
  ShowSideFromId(&panel, 0, id);
  EXPECT_EQ(scene_.At(kSideValuesGroup, 0).hidden, 0u);
  EXPECT_EQ(scene_.At(kSideHeaderGroup, kSideValueTextAElement).hidden, 0u);
  // Queries 0 to 9 fill the ten value elements in order, query 10 goes to a group of its own, and
  // query 11 is delivered as text into the panel's buffer.
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(scene_.At(kSideValuesGroup, k).numberShown, 1u);
    EXPECT_EQ(scene_.At(kSideValuesGroup, k).numberValue, QueryIdValueAsInt(id, k));
  }
  EXPECT_EQ(scene_.At(kSideValue10Group, 0).numberValue, QueryIdValueAsInt(id, 10));
  char text[kSideValueTextBytes] = {};
  QueryIdValueText(id, 11, text, sizeof text);
  EXPECT_STREQ(panel.valueTextA[0], text);
  EXPECT_EQ(scene_.At(kSideHeaderGroup, kSideValueTextAElement).content, panel.valueTextA[0]);
  EXPECT_EQ(scene_.At(kSideHeaderGroup, kSideChoiceNameElement).content, nullptr);
}

TEST_F(RecordSidePanelTest, FadeRestartsOnlyOnADirectionChange) {
  RecordSidePanel panel(&scene_.object);
  StartPanelFade(&panel, 1);
  EXPECT_EQ(panel.fadeDirection, 1);
  for (int f = 0; f < 5; ++f) panel.panelFade.Run();
  const float midway = panel.panelFade.Current();
  // Asking again for the direction already running must leave the fade where it is. A caller may
  // then repeat the request every frame without holding the fade at its start.
  StartPanelFade(&panel, 1);
  EXPECT_FLOAT_EQ(panel.panelFade.Current(), midway);
  for (int f = 0; f < 100; ++f) panel.panelFade.Run();
  EXPECT_EQ(GetPanelFadeFlag(&panel), 1);
  StartPanelFade(&panel, 0);
  // The direction is stored as 1 for in and 2 for out, leaving 0 for a panel that has not faded
  // yet. The argument 0 therefore becomes 2.
  EXPECT_EQ(panel.fadeDirection, 2);
  EXPECT_EQ(GetPanelFadeFlag(&panel), 0);
}

TEST_F(RecordSidePanelTest, DrawReachesTheCaptionStatesNodes) {
  struct Case {
    int32_t captionState;
    std::vector<int32_t> nodes;
  };
  // Node 66 is drawn in every state, and an unknown state such as 7 draws nothing else. The lists
  // are compared as whole vectors, so the drawing order counts as well.
  const Case cases[] = {{0, {64, 66}}, {1, {63, 64, 66}}, {2, {63, 65, 66}}, {7, {66}}};
  for (const Case& c : cases) {
    RecordSidePanel panel(&scene_.object);
    StartPanelFade(&panel, 1);
    // The fade has to run first, because a panel that is still faded out draws nothing.
    for (int f = 0; f < 100; ++f) panel.panelFade.Run();
    panel.captionState = c.captionState;
    ClearDraw2DObjectCalls();
    DrawRecordSidePanel(&panel);
    std::vector<int32_t> drawn;
    for (const Draw2DCall& call : Draw2DObjectCalls()) drawn.push_back(call.nodeIndex);
    EXPECT_EQ(drawn, c.nodes) << c.captionState;
    const float alpha = record_data::kRecordColourScale * panel.panelFade.Current();
    for (int32_t n : c.nodes) EXPECT_FLOAT_EQ(scene_.nodes[n].colourFactors[3], alpha);
  }
}

TEST_F(RecordSidePanelTest, NothingDrawnWhileFadedOut) {
  RecordSidePanel panel(&scene_.object);
  // State 1 would draw three nodes on a visible panel, so an empty log can only come from the fade
  // value.
  panel.captionState = 1;
  DrawRecordSidePanel(&panel);  // never faded in: the value is 0
  EXPECT_TRUE(Draw2DObjectCalls().empty());
  RecordSidePanel unbound(nullptr);
  DrawRecordSidePanel(&unbound);
  EXPECT_TRUE(Draw2DObjectCalls().empty());
}

}  // namespace
