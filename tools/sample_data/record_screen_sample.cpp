// Sample game data of the record screen (display slot 1, loader 0): its
// scene, laid out for the 1280 x 720 frame. The record screen addresses
// its scene by element numbers (the banner's, the option cells, the side
// markers, the panel's caption), by element groups (the carousels, the
// sides' values, results and headers: group 17 + side and so on) and by
// layer nodes (61 to 72), and the slot loads it with expansion, so the
// scene is laid out group by group: each group is placed once, by its
// layer, and the groups before group 31 have the sizes that put the
// numbered elements where the screen looks.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/records/player_record_data.h"
#include "screens/frontend/frontend_data.h"
#include "screens/record_screen/record_banner.h"
#include "screens/record_screen/record_entry.h"
#include "screens/record_screen/record_option_list.h"
#include "screens/record_screen/record_side_panel.h"
#include "screens/record_screen/side_selection_marker.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/scene2d_writer.h"
#include "tools/sample_data/front_end_looks.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

using namespace looks;
using fixtures::Scene2DElementSpec;

// Nodes: the layers at their numbers, the element kinds' nodes, and the
// groups' nodes (group g placed by node kRecordGroupFirstNode + g).
constexpr uint32_t kRecordTextNode = 80, kRecordQuadNode = 81, kRecordPlainNode = 82,
                   kRecordAnimationNode = 83;
constexpr uint32_t kRecordGroupFirstNode = 100;
constexpr uint32_t kRecordNodes = 140;
constexpr uint32_t kNoGroup = 0xFFFF;

std::string RecordNumbered(const char* format, uint32_t n) {
  char text[40];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

class RecordSceneBuilder {
 public:
  RecordSceneBuilder() {
    recipe_.version = "2";
    for (uint32_t n = 0; n < kRecordNodes; ++n)
      recipe_.nodes.push_back({n, 0, kNoGroup, RecordNumbered("node %u", n)});
    recipe_.nodes[kRecordTextNode] = {1100, 1, kNoGroup, "text"};
    recipe_.nodes[kRecordQuadNode] = {2100, 2, kNoGroup, "quad"};
    recipe_.nodes[kRecordAnimationNode] = {5100, 5, kNoGroup, "animation"};
  }
  // A group of `count` plain elements; answers its number.
  uint32_t AddGroup(uint32_t count) {
    const uint32_t g = uint32_t(recipe_.groups.size());
    std::vector<Scene2DElementSpec> elements(count);
    for (uint32_t k = 0; k < count; ++k) {
      Scene2DElementSpec& e = elements[k];
      e.nodeIndex = int32_t(kRecordPlainNode);
      e.shortName = e.longName = RecordNumbered("r%u", next_ + k);
    }
    first_.push_back(next_);
    next_ += count;
    recipe_.groups.push_back(std::move(elements));
    recipe_.nodes[kRecordGroupFirstNode + g] = {kRecordGroupFirstNode + g, 9, g,
                                                RecordNumbered("group %u", g)};
    return g;
  }
  uint32_t Next() const { return next_; }
  Scene2DElementSpec& Element(uint32_t global) {
    for (size_t g = recipe_.groups.size(); g-- > 0;)
      if (global >= first_[g]) return recipe_.groups[g][global - first_[g]];
    return recipe_.groups[0][0];
  }
  Scene2DElementSpec& InGroup(uint32_t g, uint32_t k) { return recipe_.groups[g][k]; }
  void Text(Scene2DElementSpec& e, float x, float y, float h, fixtures::SceneAnchor anchor) {
    e.id = 1000;
    e.nodeIndex = int32_t(kRecordTextNode);
    e.position[0] = x;
    e.position[1] = y;
    e.size[1] = h;
    e.scale[0] = h / kLine;
    e.anchorMode = int32_t(anchor);
    e.extensionBytes[3] = 8;
  }
  void Label(Scene2DElementSpec& e, uint32_t textId, float x, float y, float h,
             fixtures::SceneAnchor anchor = fixtures::SceneAnchor::kTopLeft) {
    Text(e, x, y, h, anchor);
    e.contentFlag = 1;
    e.contentWord = uint32_t(recipe_.words.size());
    recipe_.words.push_back(textId);
  }
  void Quad(Scene2DElementSpec& e, float x, float y, float w, float h, SceneColour c) {
    e.id = 2000;
    e.nodeIndex = int32_t(kRecordQuadNode);
    e.position[0] = x;
    e.position[1] = y;
    e.size[0] = w;
    e.size[1] = h;
    e.anchorMode = int32_t(fixtures::SceneAnchor::kTopLeft);
    e.colour[0] = c.r;
    e.colour[1] = c.g;
    e.colour[2] = c.b;
    e.colour[3] = c.a;
  }
  // An animation the scene's image list holds, by name: it draws nothing
  // of its own but times what waits for its end.
  void Animation(Scene2DElementSpec& e, const char* name) {
    e.id = 5000;
    e.nodeIndex = int32_t(kRecordAnimationNode);
    e.shortName = e.longName = name;
  }
  // Layer `node` places the groups, in order.
  void Layer(uint32_t node, const std::vector<uint32_t>& groups) { layers_.push_back({node, groups}); }
  std::vector<uint8_t> Write() {
    for (const auto& [node, groups] : layers_) {
      std::vector<Scene2DElementSpec> placing;
      for (uint32_t g : groups) {
        Scene2DElementSpec p;
        p.id = 9000;
        p.nodeIndex = int32_t(kRecordGroupFirstNode + g);
        p.shortName = p.longName = RecordNumbered("group %u", g);
        placing.push_back(p);
      }
      recipe_.nodes[node] = {node, 11, uint32_t(recipe_.groups.size()), RecordNumbered("layer %u", node)};
      recipe_.groups.push_back(std::move(placing));
    }
    return fixtures::WriteScene2D(recipe_);
  }

 private:
  fixtures::Scene2DSpec recipe_;
  std::vector<uint32_t> first_;
  uint32_t next_ = 0;
  std::vector<std::pair<uint32_t, std::vector<uint32_t>>> layers_;
};

// Plain groups of one element up to group `g` (exclusive).
void FillGroupsUpTo(RecordSceneBuilder& scene, uint32_t* groups, uint32_t g) {
  while (*groups < g) {
    scene.AddGroup(1);
    ++*groups;
  }
}

}  // namespace

std::vector<uint8_t> SampleRecordScreenScene() {
  namespace rd = record_data;
  RecordSceneBuilder scene;
  uint32_t groups = 0;
  // Group 0 (elements 0..21): the banner's three texts and the panel title.
  scene.AddGroup(22);
  ++groups;
  for (int32_t m = 0; m < 3; ++m)
    scene.Label(scene.Element(U(rd::kBannerElements[m])), kSampleRecordBannerTexts + U(m), 640, 128,
                2 * kLine, SceneAnchor::kCentre);
  scene.Text(scene.Element(U(kPanelTitleElement)), 640, 72, 2 * kLine, SceneAnchor::kCentre);
  // Group 1: the option cells, five rows of three in the middle column.
  scene.AddGroup(U(kOptionCellLast - kOptionCellFirst + 1));
  ++groups;
  for (int32_t r = 0; r < kOptionListRows; ++r)
    for (int32_t c = 0; c < kOptionListColumns; ++c)
      scene.Quad(scene.Element(U(rd::kOptionCells[kOptionListColumns * r + c])), 500 + 96 * float(c),
                 250 + 56 * float(r), 88, 48, kRowSelected);
  // Group 2 up to the side markers: plain.
  scene.AddGroup(U(rd::kSideMarkerElements[0][0]) - scene.Next());
  ++groups;
  // Groups 3 and 4: each side's markers (choosing, ready, locked).
  for (int32_t s = 0; s < 2; ++s) {
    scene.AddGroup(3);
    ++groups;
    for (int32_t k = 0; k < 3; ++k)
      scene.Label(scene.Element(U(rd::kSideMarkerElements[s][k])), kSampleRecordMarkerTexts + U(k),
                  s == 0 ? 240.0f : 1040.0f, 176, kLine, SceneAnchor::kCentre);
  }
  // The carousels' groups (17 + side): their thumbnails and portrait are
  // pictures the screen attaches; the sample has none to show.
  FillGroupsUpTo(scene, &groups, U(kCarouselGroupBase));
  for (int32_t s = 0; s < 2; ++s) {
    scene.AddGroup(U(kCarouselPortraitElement) + 1);
    ++groups;
  }
  // The sides' values (21 + side), their online results (25 + side), their
  // eleventh value (28 + side) and their headers (30 + side).
  const float sideX[2] = {80, 880};
  FillGroupsUpTo(scene, &groups, U(kSideValuesGroup));
  for (int32_t s = 0; s < 2; ++s) {
    const uint32_t g = scene.AddGroup(10);
    ++groups;
    for (uint32_t k = 0; k < 10; ++k)
      scene.Text(scene.InGroup(g, k), sideX[s] + 300, 300 + 28 * float(k), kLine, SceneAnchor::kTopRight);
  }
  FillGroupsUpTo(scene, &groups, U(kSideResultsGroup));
  for (int32_t s = 0; s < 2; ++s) {
    scene.AddGroup(1);
    ++groups;
  }
  FillGroupsUpTo(scene, &groups, U(kSideValue10Group));
  for (int32_t s = 0; s < 2; ++s) {
    const uint32_t g = scene.AddGroup(1);
    ++groups;
    scene.Text(scene.InGroup(g, 0), sideX[s] + 300, 300 + 28 * 10, kLine, SceneAnchor::kTopRight);
  }
  FillGroupsUpTo(scene, &groups, U(kSideHeaderGroup));
  for (int32_t s = 0; s < 2; ++s) {
    const uint32_t g = scene.AddGroup(16);
    ++groups;
    scene.Text(scene.InGroup(g, U(kSideChoiceNameElement)), sideX[s], 210, kLine, SceneAnchor::kTopLeft);
    scene.Text(scene.InGroup(g, U(kSideNameLineElement)), sideX[s], 240, kLine, SceneAnchor::kTopLeft);
    scene.Label(scene.InGroup(g, U(kSidePromptElement)), kSampleRecordPromptText, sideX[s], 270, kLine);
    scene.Text(scene.InGroup(g, U(kSideValueTextAElement)), sideX[s], 612, kLine, SceneAnchor::kTopLeft);
    scene.Text(scene.InGroup(g, U(kSideValueTextBElement)), sideX[s] + 300, 612, kLine,
               SceneAnchor::kTopRight);
  }
  // The panel's caption (and its two markers) fall in side 0's header.
  scene.Text(scene.Element(U(kPanelCaptionElement)), 640, 640, kLine, SceneAnchor::kCentre);
  const uint32_t firstSideHeader = U(kSideHeaderGroup), secondSideHeader = firstSideHeader + 1;
  // Decoration groups: the backdrop and each side's box with its labels.
  const uint32_t backdrop = scene.AddGroup(2);
  scene.Quad(scene.InGroup(backdrop, 0), 0, 0, 1280, 720, {0.06f, 0.06f, 0.10f, 1.0f});
  scene.Quad(scene.InGroup(backdrop, 1), 0, 40, 1280, 64, kBand);
  uint32_t boxes[2] = {};
  for (int32_t s = 0; s < 2; ++s) {
    boxes[s] = scene.AddGroup(12);
    scene.Quad(scene.InGroup(boxes[s], 0), sideX[s] - 20, 150, 360, 500, kPanel);
    for (uint32_t k = 0; k < 11; ++k)
      scene.Label(scene.InGroup(boxes[s], 1 + k), kSampleFigureTexts + k, sideX[s], 300 + 28 * float(k),
                  kLine);
  }
  // The online screens' overlay on this scene: the banner's message, the
  // caption's text and the countdown's three animated phases and number,
  // each group the layer of its node; the elements before them are plain.
  namespace fd = frontend_data;
  scene.AddGroup(U(fd::kTimedBannerElement) - scene.Next());
  const uint32_t banner = scene.AddGroup(U(fd::kFadeElementText) - U(fd::kTimedBannerElement));
  scene.Text(scene.Element(U(fd::kTimedBannerElement)), 640, 600, kLine, SceneAnchor::kCentre);
  const uint32_t caption = scene.AddGroup(1);
  scene.Text(scene.Element(U(fd::kFadeElementText)), 640, kSampleOverlayCaptionY, kLine,
             SceneAnchor::kCentre);
  const uint32_t countdown =
      scene.AddGroup(U(fd::kCountdownNumberElement) - U(fd::kCountdownPhaseElements[0]) + 1);
  for (int32_t k : fd::kCountdownPhaseElements)
    scene.Animation(scene.Element(U(k)), fixtures::kSceneAnimationName);
  scene.Text(scene.Element(U(fd::kCountdownNumberElement)), 640, 660, 2 * kLine, SceneAnchor::kCentre);
  scene.Layer(U(fd::kTimedBannerNode), {banner});
  scene.Layer(U(fd::kFadeElementNodeA), {caption});
  scene.Layer(U(fd::kFadeElementNodeB), {caption});
  scene.Layer(U(fd::kCountdownNode), {countdown});
  scene.Layer(U(kBannerFadeNode), {backdrop});
  scene.Layer(U(kBannerNode), {0});
  scene.Layer(U(kOptionListNode), {1});
  for (int32_t s = 0; s < 2; ++s) {
    scene.Layer(U(kSideMarkerDrawNodes[s]), {3 + U(s)});
    scene.Layer(U(kRecordEntryNodeBase + s), {U(kCarouselGroupBase + s)});
  }
  scene.Layer(64, {boxes[0], firstSideHeader, U(kSideValuesGroup), U(kSideValue10Group)});
  scene.Layer(66, {boxes[1], secondSideHeader, U(kSideValuesGroup) + 1, U(kSideValue10Group) + 1});
  return scene.Write();
}

std::vector<fixtures::DiscFileSpec> SampleRecordScreenSceneFiles() {
  const std::vector<uint8_t> pack = fixtures::WritePack(
      {{0, fixtures::PackEntryKind::Zlib, SampleRecordScreenScene()},
       {fixtures::kHubTableEntryA, fixtures::PackEntryKind::Plain, fixtures::WriteResourceSet({})},
       {fixtures::kHubTableEntryB, fixtures::PackEntryKind::Plain,
        fixtures::WriteResourceSet({{fixtures::kSceneAnimationName, SampleOverlayAnimation()}})}});
  return SampleSceneFiles(kRecordScreenSceneLoader, pack);
}

}  // namespace sample_data
