// Sample game data of the end-of-match screens: the 2D scene of display
// slot 11, laid out for the 1280 x 720 frame. Its elements keep the numbers
// the screens address them by: group 0 (drawn by layer 37) the judging and
// statistics screens' (a panel, the result marks, the names, the rounds'
// and statistics' cells and the totals), group 1 (layer 38) the results
// screen's (a panel, the name, the points, the level rows with their
// gauges, the record rows with their markers, the prizes and the choices),
// group 2 (layer 39) the winner screen's (its banner, the corner and the
// names). Layers 28 and 29, the flag records the judging and statistics
// screens write, own a filler each. The captions the screens do not fill
// (the game's texts are not part of the sample) are drawn into the panels'
// pictures; the result marks and the winner's banner are animations of the
// scene's image list whose pictures say what they mark.
#include <cstdint>
#include <string>
#include <vector>

#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame_screens/screens_data.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/scene2d_writer.h"
#include "tools/sample_data/sample_canvas.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/screen_scene.h"

namespace sample_data {

// Named rather than anonymous: the unity build puts the sample's files in
// one unit.
namespace end_of_match_scene {

namespace sd = screens_data;

using namespace screen_scene;

constexpr int32_t kNodeCount = 40;

// The groups' first elements: the results screen's from 107, the winner
// screen's from 213; 220 elements in all.
constexpr int32_t kResultsFirst = 107, kWinnerFirst = 213, kElementCount = 220;

// The panels of the judging and results screens: 880 x 560 from (200, 80).
constexpr int32_t kPanelX = 200, kPanelY = 80, kPanelW = 880, kPanelH = 560;
// The judging screen's columns and rows.
constexpr float kLabelX = 330.0f, kColumnX[2] = {560.0f, 840.0f};
constexpr float kNameY = 178.0f, kPlayerY = 212.0f, kFirstRowY = 264.0f, kRowStep = 26.0f;
constexpr float kTotalY = 540.0f, kMarkY = 596.0f;

float RowY(int32_t i) { return kFirstRowY + kRowStep * float(i); }

// Group 0: the judging and statistics screens.
std::vector<fixtures::Scene2DElementSpec> JudgingElements() {
  std::vector<fixtures::Scene2DElementSpec> g(kResultsFirst, Blank());
  g[0] = Picture("judging", kPanelX, kPanelY, kPanelW, kPanelH);
  // The marks: per side its winner's entry, exit and hold, then its
  // loser's, under the side's column.
  for (int32_t side = 0; side < 2; ++side)
    for (int32_t k = 0; k < sd::kMarksPerSide; ++k)
      g[size_t(sd::kFighter0MarkFirst + side * sd::kMarksPerSide + k)] =
          Animation(k < 3 ? "winmark" : "losemark", kColumnX[side], kMarkY);
  for (int32_t side = 0; side < 2; ++side) {
    g[size_t(sd::kFighterNameElement + side)] = Text(kColumnX[side], kNameY, 4.0f);
    // The player's own name under the fighter's, in title case.
    g[size_t(sd::kPlayerNameElement + side)] = Text(kColumnX[side], kPlayerY, 3.0f);
    g[size_t(sd::kPlayerNameElement + side)].extensionBytes[kTextStyleByte] = kTitleCaseStyle;
  }
  for (int32_t i = 0; i < sd::kJudgingRows; ++i) {
    g[size_t(sd::kRoundLabelElement + i)] = Text(kLabelX, RowY(i), 4.0f);
    g[size_t(sd::kRoundCellElementA + i)] = Text(kColumnX[0], RowY(i), 4.0f);
    g[size_t(sd::kRoundCellElementB + i)] = Text(kColumnX[1], RowY(i), 4.0f);
  }
  for (int32_t i = 0; i < sd::kStatsRows; ++i) {
    g[size_t(sd::kStatCellElementA + i)] = Text(kColumnX[0], RowY(i), 4.0f);
    g[size_t(sd::kStatCellElementB + i)] = Text(kColumnX[1], RowY(i), 4.0f);
  }
  for (int32_t side = 0; side < 2; ++side) {
    g[size_t(sd::kJudgingTotalElement + side)] = Text(kColumnX[side], kTotalY, 6.0f);
    g[size_t(sd::kStatsTotalElement + side)] = Text(kColumnX[side], kTotalY, 6.0f);
  }
  return g;
}

// The results screen's rows.
constexpr float kResultsNameY = 150.0f, kPointsY = 214.0f, kFirstLevelY = 290.0f, kLevelStep = 36.0f;
constexpr float kLevelX = 420.0f, kLevelGainX = 500.0f, kGaugeX = 560.0f;
constexpr float kGaugeW = 240.0f, kGaugeH = 14.0f;
constexpr float kMarkerX = 900.0f, kStatX = 990.0f, kFirstStatY = 290.0f, kStatStep = 32.0f;
constexpr float kChoiceY = kSampleResultsChoiceY;
constexpr const float (&kChoiceX)[3] = kSampleResultsChoiceX;
constexpr float kChoiceW = kSampleResultsChoiceSize[0], kChoiceH = kSampleResultsChoiceSize[1];

// Group 1: the results screen.
std::vector<fixtures::Scene2DElementSpec> ResultsElements() {
  std::vector<fixtures::Scene2DElementSpec> g(size_t(kWinnerFirst - kResultsFirst), Blank());
  auto at = [&g](int32_t element) -> fixtures::Scene2DElementSpec& {
    return g[size_t(element - kResultsFirst)];
  };
  at(kResultsFirst) = Picture("results", kPanelX, kPanelY, kPanelW, kPanelH);
  at(kResultsHelpElement) = Text(640.0f, 540.0f, 3.0f);
  at(kResultsSideElements[0]) = Picture("sidetag1", 232.0f, 100.0f, 64.0f, 32.0f);
  at(kResultsSideElements[1]) = Picture("sidetag0", 232.0f, 100.0f, 64.0f, 32.0f);
  at(kResultsNameElement) = Text(640.0f, kResultsNameY, 5.0f);
  at(kResultsPointsElement) = Text(700.0f, kPointsY, 4.0f, 0);
  at(kResultsPointsGainElement) = Text(730.0f, kPointsY, 4.0f, kCorner);
  for (int32_t k = 0; k < 5; ++k) {
    const float y = kFirstLevelY + kLevelStep * float(k);
    at(kResultsLevelElement + k) = Text(kLevelX, y, 4.0f);
    at(kResultsLevelGainElement + k) = Text(kLevelGainX, y, 4.0f);
    const int32_t gauge = kResultsLevelGaugeElement + kResultsLevelGaugeStride * k;
    at(gauge - 1) =
        Picture("gaugeback", kGaugeX - 2.0f, y - kGaugeH / 2.0f - 2.0f, kGaugeW + 4.0f, kGaugeH + 4.0f);
    at(gauge) = Picture("gauge", kGaugeX, y - kGaugeH / 2.0f, kGaugeW, kGaugeH);
  }
  for (int32_t m = 0; m < kResultsStatRowCount; ++m) {
    const float y = kFirstStatY + kStatStep * float(m);
    at(kResultsStatMarkers[m]) = Picture("marker", kMarkerX, y - 8.0f, 16.0f, 16.0f);
    at(kResultsStatElement + m) = Text(kStatX, y, 4.0f);
  }
  for (int32_t k = 0; k < kResultsPrizeCount; ++k) {
    const float x = 360.0f + 120.0f * float(k);
    at(kResultsPrizeElement + k + kPrizeViewOffset) = Picture("prize", x, 500.0f, 48.0f, 48.0f);
    at(kResultsPrizeElement + k + kPrizeLabelOffset) = Text(x + 24.0f, 560.0f, 3.0f);
  }
  for (int32_t c = 0; c < kResultsChoiceCount; ++c) {
    const float x = kChoiceX[c] - kChoiceW / 2.0f, y = kChoiceY - kChoiceH / 2.0f;
    static const char* const kChoicePictures[3] = {"choice0", "choice1", "choice2"};
    at(kResultsChoiceElements[2 * c]) = Picture(kChoicePictures[c], x, y, kChoiceW, kChoiceH);
    at(kResultsHighlightElement + c) = Picture("choicehi", x, y, kChoiceW, kChoiceH);
  }
  for (int32_t c = 0; c < 2; ++c) at(kResultsChoiceTextElements[c]) = Text(kChoiceX[c], kChoiceY, 3.0f);
  return g;
}

// Group 2: the winner screen.
std::vector<fixtures::Scene2DElementSpec> WinnerElements() {
  std::vector<fixtures::Scene2DElementSpec> g(size_t(kElementCount - kWinnerFirst), Blank());
  auto at = [&g](int32_t element) -> fixtures::Scene2DElementSpec& {
    return g[size_t(element - kWinnerFirst)];
  };
  at(kWinnerIntroElement) = Animation("winintro", 640.0f, 260.0f);
  at(kWinnerReplayElement) = Animation("winintro", 640.0f, 260.0f);
  at(kWinnerStillElement) = Picture("winner", 640.0f, 260.0f, 640.0f, 120.0f, kCentred);
  at(kWinnerSideElements[0]) = Picture("corner0", 640.0f, 356.0f, 240.0f, 40.0f, kCentred);
  at(kWinnerSideElements[1]) = Picture("corner1", 640.0f, 356.0f, 240.0f, 40.0f, kCentred);
  at(kWinnerNameElement) = Text(640.0f, 430.0f, 8.0f);
  at(kWinnerSecondElement) = Text(640.0f, 490.0f, 4.0f);
  return g;
}

fixtures::Scene2DSpec Scene() {
  fixtures::Scene2DSpec scene;
  scene.nodes = SceneNodes(kNodeCount);
  auto layer = [&scene](int32_t n, uint32_t group, const char* name) {
    scene.nodes[size_t(n)] = {uint32_t(n), kLayerKind, group, name};
  };
  layer(sd::kResultDrawNode, 0, "judging");
  layer(kResultsDrawNode, 1, "results");
  layer(kWinnerDrawNode, 2, "winner");
  layer(sd::kStatsDrawRecord, 3, "stats flag");
  layer(sd::kJudgingDrawRecord, 4, "judging flag");
  scene.groups = {JudgingElements(), ResultsElements(), WinnerElements(), {Blank()}, {Blank()}};
  return scene;
}

// The panels: a dark plate with a light edge, its title at the top and
// the captions of the rows the screen fills.
std::vector<uint8_t> JudgingPanel() {
  SampleCanvas c(kPanelW, kPanelH, kPanel);
  c.Frame(0, 0, kPanelW, kPanelH, 3, kEdge);
  c.CentredText(kPanelW / 2, 40, 5, kCaption, "JUDGES' SCORECARDS");
  c.Fill(40, int32_t(kNameY - 12.0f) - kPanelY - 14, kPanelW - 80, 2, kDim);
  for (int32_t i = 0; i < sd::kJudgingRows; ++i)
    c.CentredText(int32_t(kLabelX) - kPanelX, int32_t(RowY(i)) - kPanelY, 3, kDim,
                  "R" + std::to_string(i + 1));
  c.Fill(40, int32_t(kTotalY) - kPanelY - 26, kPanelW - 80, 2, kDim);
  c.CentredText(int32_t(kLabelX) - kPanelX, int32_t(kTotalY) - kPanelY, 4, kCaption, "TOTAL");
  return c.Png();
}

std::vector<uint8_t> ResultsPanel() {
  SampleCanvas c(kPanelW, kPanelH, kPanel);
  c.Frame(0, 0, kPanelW, kPanelH, 3, kEdge);
  c.CentredText(kPanelW / 2, 36, 5, kCaption, "RESULTS");
  c.Text(60, int32_t(kPointsY) - kPanelY - 10, 4, kCaption, "POINTS");
  c.Text(60, int32_t(kFirstLevelY) - kPanelY - 50, 4, kCaption, "LEVELS");
  for (int32_t k = 0; k < 5; ++k)
    c.Text(60, int32_t(kFirstLevelY + kLevelStep * float(k)) - kPanelY - 7, 3, kDim,
           "LV " + std::to_string(k + 1));
  c.Text(int32_t(kMarkerX) - kPanelX, int32_t(kFirstStatY) - kPanelY - 50, 4, kCaption, "RECORD");
  return c.Png();
}

std::vector<uint8_t> Solid(int32_t w, int32_t h, uint32_t argb) {
  return SampleCanvas(uint32_t(w), uint32_t(h), argb).Png();
}

std::vector<uint8_t> ScenePack(int32_t markFrames) {
  const std::vector<fixtures::ResourceSetEntrySpec> pictures = {
      {"judging", JudgingPanel()},
      {"results", ResultsPanel()},
      {"winmark", Plate(200, 48, 0xFFC89828u, kWhite, 5, kWhite, "WINNER")},
      {"losemark", Plate(200, 48, 0xFF404858u, kDim, 5, kDim, "LOSER")},
      {"winner", Plate(640, 120, kPanel, kCaption, 14, kCaption, "WINNER")},
      {"corner0", Plate(240, 40, 0xFFB02828u, kWhite, 4, kWhite, "1P SIDE")},
      {"corner1", Plate(240, 40, 0xFF2848B0u, kWhite, 4, kWhite, "2P SIDE")},
      {"sidetag0", Plate(64, 32, 0xFFB02828u, kWhite, 4, kWhite, "1P")},
      {"sidetag1", Plate(64, 32, 0xFF2848B0u, kWhite, 4, kWhite, "2P")},
      {"gaugeback", Solid(8, 8, 0xFF303848u)},
      {"gauge", Solid(8, 8, 0xFF48C060u)},
      {"marker", Solid(8, 8, kWhite)},
      // The first two choices' captions are the screen's texts, drawn over them.
      {"choice0", Plate(176, 40, 0xFF202838u, kEdge, 3, kWhite, nullptr)},
      {"choice1", Plate(176, 40, 0xFF202838u, kEdge, 3, kWhite, nullptr)},
      {"choice2", Plate(176, 40, 0xFF202838u, kEdge, 3, kWhite, "QUIT")},
      {"choicehi", Plate(176, 40, 0x40F0C040u, kCaption, 3, kCaption, nullptr)},
  };
  const std::vector<fixtures::ResourceSetEntrySpec> animations = {
      {"winmark", ZoomAnimation("winmark", markFrames)},
      {"losemark", ZoomAnimation("losemark", markFrames)},
      {"winintro", ZoomAnimation("winner", markFrames)},
  };
  return screen_scene::ScenePack(Scene(), pictures, animations);
}

}  // namespace end_of_match_scene

std::vector<uint8_t> SampleEndOfMatchScenePack(int32_t markFrames) {
  return end_of_match_scene::ScenePack(markFrames);
}

}  // namespace sample_data
