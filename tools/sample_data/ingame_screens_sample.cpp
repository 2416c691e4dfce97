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

#include "flow/ingame/flow_data.h"
#include "flow/screens/screens_data.h"
#include "tools/fixtures/ag2d_writer.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/scene2d_writer.h"
#include "tools/sample_data/sample_canvas.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

// Named rather than anonymous: the unity build puts the sample's files in
// one unit.
namespace end_of_match_scene {

namespace sd = screens_data;

// Nodes: 0 plain, 1 text (text slot 0), 2 animation, 3 image; the layers.
constexpr uint32_t kPlainKind = 0, kTextKind = 1, kAnimationKind = 5, kImageKind = 3, kLayerKind = 11;
constexpr int32_t kTextNode = 1, kAnimationNode = 2, kImageNode = 3;
constexpr uint32_t kNoGroup = 0xFFFF;
constexpr int32_t kNodeCount = 40;
// The element anchors of the 2D layer: 1 from the element's top-left
// corner, 4 centred on its position.
constexpr int32_t kCorner = 1, kCentred = 4;

// The groups' first elements: the results screen's from 107, the winner
// screen's from 213; 220 elements in all.
constexpr int32_t kResultsFirst = 107, kWinnerFirst = 213, kElementCount = 220;

constexpr uint32_t kPanel = 0xD8101826u;
constexpr uint32_t kEdge = 0xFFD8E0F0u;
constexpr uint32_t kCaption = 0xFFF0C040u;
constexpr uint32_t kDim = 0xFF8890A8u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The panels of the judging and results screens: 880 x 560 from (200, 80).
constexpr int32_t kPanelX = 200, kPanelY = 80, kPanelW = 880, kPanelH = 560;
// The judging screen's columns and rows.
constexpr float kLabelX = 330.0f, kColumnX[2] = {560.0f, 840.0f};
constexpr float kNameY = 178.0f, kPlayerY = 212.0f, kFirstRowY = 264.0f, kRowStep = 26.0f;
constexpr float kTotalY = 540.0f, kMarkY = 596.0f;

fixtures::Scene2DElementSpec Blank() {
  fixtures::Scene2DElementSpec e;
  e.id = 1000;  // a text element of text slot 0 with no text of its own
  e.nodeIndex = kTextNode;
  return e;
}

// A text's scale is given for the font drawn at the in-game flow's size;
// the scene's texts take the front end's font, drawn larger.
constexpr float kFontGrowth = float(kSampleFontScale) / float(kSampleHudFontScale);

fixtures::Scene2DElementSpec Text(float x, float y, float scale, int32_t anchor = kCentred) {
  fixtures::Scene2DElementSpec e = Blank();
  e.position[0] = x;
  e.position[1] = y;
  e.scale[0] = scale / kFontGrowth;
  e.scale[1] = scale / kFontGrowth;
  e.anchorMode = anchor;
  return e;
}

fixtures::Scene2DElementSpec Picture(const char* name, float x, float y, float w, float h,
                                     int32_t anchor = kCorner) {
  fixtures::Scene2DElementSpec e;
  e.id = 3000;
  e.nodeIndex = kImageNode;
  e.shortName = name;
  e.longName = name;
  e.position[0] = x;
  e.position[1] = y;
  e.size[0] = w;
  e.size[1] = h;
  e.anchorMode = anchor;
  return e;
}

fixtures::Scene2DElementSpec Animation(const char* name, float x, float y) {
  fixtures::Scene2DElementSpec e;
  e.id = 5000;
  e.nodeIndex = kAnimationNode;
  e.shortName = name;
  e.longName = name;
  e.position[0] = x;
  e.position[1] = y;
  e.anchorMode = kCentred;
  return e;
}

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
    g[size_t(sd::kPlayerNameElement + side)] = Text(kColumnX[side], kPlayerY, 3.0f);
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
constexpr float kChoiceY = 590.0f, kChoiceX[3] = {440.0f, 640.0f, 840.0f};
constexpr float kChoiceW = 176.0f, kChoiceH = 40.0f;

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

std::vector<uint8_t> SceneData() {
  fixtures::Scene2DSpec scene;
  for (int32_t n = 0; n < kNodeCount; ++n) {
    fixtures::Scene2DNodeSpec node{uint32_t(n), kPlainKind, kNoGroup, "node" + std::to_string(n)};
    if (n == kTextNode) node = {uint32_t(n), kTextKind, 0, "text"};
    if (n == kAnimationNode) node = {uint32_t(n), kAnimationKind, 0, "anim"};
    if (n == kImageNode) node = {uint32_t(n), kImageKind, 0, "image"};
    if (n == sd::kResultDrawNode) node = {uint32_t(n), kLayerKind, 0, "judging"};
    if (n == kResultsDrawNode) node = {uint32_t(n), kLayerKind, 1, "results"};
    if (n == kWinnerDrawNode) node = {uint32_t(n), kLayerKind, 2, "winner"};
    if (n == sd::kStatsDrawRecord) node = {uint32_t(n), kLayerKind, 3, "stats flag"};
    if (n == sd::kJudgingDrawRecord) node = {uint32_t(n), kLayerKind, 4, "judging flag"};
    scene.nodes.push_back(node);
  }
  scene.groups = {JudgingElements(), ResultsElements(), WinnerElements(), {Blank()}, {Blank()}};
  return fixtures::WriteScene2D(scene);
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

std::vector<uint8_t> CaptionPlate(int32_t w, int32_t h, uint32_t fill, uint32_t edge, int32_t scale,
                                  uint32_t ink, const char* text) {
  SampleCanvas c(uint32_t(w), uint32_t(h), fill);
  c.Frame(0, 0, w, h, 2, edge);
  if (text != nullptr) c.CentredText(w / 2, h / 2, scale, ink, text);
  return c.Png();
}

std::vector<uint8_t> Solid(int32_t w, int32_t h, uint32_t argb) {
  return SampleCanvas(uint32_t(w), uint32_t(h), argb).Png();
}

// A mark's or banner's animation: its picture grows from twice its size
// down to its own over the given frames, and stays.
std::vector<uint8_t> ZoomAnimation(const char* picture, int32_t frames) {
  fixtures::Ag2dAssetSpec asset;
  asset.version = 1;
  asset.endFrame = frames;
  asset.names = {picture};
  asset.entries = {{0, 0, 0, 0}};
  fixtures::Ag2dChannelSpec channel;
  channel.kind = 2;
  channel.keyForm = 0;
  channel.start.scale[0] = 2.0f;
  channel.start.scale[1] = 2.0f;
  channel.end.frame = frames;
  asset.channels = {channel};
  return fixtures::WriteAg2dAsset(asset);
}

std::vector<uint8_t> ScenePack(int32_t markFrames) {
  const std::vector<fixtures::ResourceSetEntrySpec> pictures = {
      {"judging", JudgingPanel()},
      {"results", ResultsPanel()},
      {"winmark", CaptionPlate(200, 48, 0xFFC89828u, kWhite, 5, kWhite, "WINNER")},
      {"losemark", CaptionPlate(200, 48, 0xFF404858u, kDim, 5, kDim, "LOSER")},
      {"winner", CaptionPlate(640, 120, kPanel, kCaption, 14, kCaption, "WINNER")},
      {"corner0", CaptionPlate(240, 40, 0xFFB02828u, kWhite, 4, kWhite, "1P SIDE")},
      {"corner1", CaptionPlate(240, 40, 0xFF2848B0u, kWhite, 4, kWhite, "2P SIDE")},
      {"sidetag0", CaptionPlate(64, 32, 0xFFB02828u, kWhite, 4, kWhite, "1P")},
      {"sidetag1", CaptionPlate(64, 32, 0xFF2848B0u, kWhite, 4, kWhite, "2P")},
      {"gaugeback", Solid(8, 8, 0xFF303848u)},
      {"gauge", Solid(8, 8, 0xFF48C060u)},
      {"marker", Solid(8, 8, kWhite)},
      // The first two choices' captions are the screen's texts, drawn over them.
      {"choice0", CaptionPlate(176, 40, 0xFF202838u, kEdge, 3, kWhite, nullptr)},
      {"choice1", CaptionPlate(176, 40, 0xFF202838u, kEdge, 3, kWhite, nullptr)},
      {"choice2", CaptionPlate(176, 40, 0xFF202838u, kEdge, 3, kWhite, "QUIT")},
      {"choicehi", CaptionPlate(176, 40, 0x40F0C040u, kCaption, 3, kCaption, nullptr)},
  };
  const std::vector<fixtures::ResourceSetEntrySpec> animations = {
      {"winmark", ZoomAnimation("winmark", markFrames)},
      {"losemark", ZoomAnimation("losemark", markFrames)},
      {"winintro", ZoomAnimation("winner", markFrames)},
  };
  return fixtures::WritePack(
      {{0, fixtures::PackEntryKind::Zlib, SceneData()},
       {fixtures::kHubTableEntryA, fixtures::PackEntryKind::Plain, fixtures::WriteResourceSet(pictures)},
       {fixtures::kHubTableEntryB, fixtures::PackEntryKind::Plain, fixtures::WriteResourceSet(animations)}});
}

}  // namespace end_of_match_scene

std::vector<uint8_t> SampleEndOfMatchScenePack(int32_t markFrames) {
  return end_of_match_scene::ScenePack(markFrames);
}

}  // namespace sample_data
