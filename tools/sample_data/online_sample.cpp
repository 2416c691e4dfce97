// Sample game data of the online screens: the 2D scene of display slot 12
// (loader 6), which the online menu waits for before its first screen, in
// the disc's scene directory with its object-table file. The entry search
// draws its online entry list and summary card from it: every element,
// group and node is the one those screens address.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "screens/frontend/frontend_data.h"
#include "screens/manager/manager_data.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/scene_composer.h"
#include "tools/sample_data/front_end_looks.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

using namespace looks;

namespace fd = frontend_data;

// The card's figure captions and texts stand between its icons and its
// number; the list's panel follows the card's elements.
constexpr uint32_t kCardPanel = 0, kCardBand = 1, kCardOptionFrames = 2, kCardOptionLabels = 4;
constexpr uint32_t kCardCaptions = 23;  // ranking, then the three counts and the ratio
constexpr uint32_t kCardLast = 39;
constexpr uint32_t kListPanel = 40, kListBand = 41, kListTitle = 42;
// The column captions, each a run of its own: name (both lists), ranking
// and record (the tall rows), level (the short rows); two plain elements
// close the runs before the rows.
constexpr uint32_t kListCaptions = 58;
constexpr uint32_t kFirstRowElement = 64;
// A row's group holds the elements the list addresses, 0 to its triple.
constexpr uint32_t kRowElements = uint32_t(fd::kEntryListTripleElement) + 1;
// The rows' group nodes, plain nodes below the layers the screens draw.
constexpr uint32_t kRowGroupFirstNode = 100;
// The names' column, after the level marks' (and the level caption).
constexpr float kNameColumn = 112;

SceneColour Colour(uint32_t argb) {
  auto channel = [argb](int shift) { return float((argb >> shift) & 0xFFu) / 255.0f; };
  return {channel(16), channel(8), channel(0), channel(24)};
}

// Row `row` of the list whose rows start at element `first`: its backdrop,
// highlight, name, the five level marks and (the tall rows) the number and
// the three counts; the row's elements are one group, `group` of the
// scene's group table.
void EntryRow(SceneComposer& scene, uint32_t first, uint32_t row, float pitch, float height, bool tall) {
  const uint32_t e = first + row * kRowElements;
  const float x = kSampleEntryRowLeft, y = kSampleEntryRowsTop + pitch * float(row);
  const float w = kSampleEntryRowWidth, textY = y + (height - kLine) / 2;
  scene.Set(e, QuadItem(x, y, w, height, Colour(kSampleEntryRowFill)));
  // The highlight: a bar along the row's left end, over the backdrop.
  scene.Set(e + U(fd::kEntryListHighlightElement), QuadItem(x - 14, y, 8, height, kRowSelected));
  scene.Set(e + U(fd::kEntryListNameElement), TextItem(x + kNameColumn, textY, 0, kLine));
  const float mark = height < 28 ? height - 8 : 24;
  for (uint32_t k = 0; k < U(fd::kEntryListLevelIcons); ++k)
    scene.Set(e + U(fd::kEntryListFirstLevelIcon) + k,
              QuadItem(x + 16, y + (height - mark) / 2, mark, mark, Colour(kSampleGradeFills[k])));
  if (tall) {
    scene.Set(e + U(fd::kEntryListNumberElement), TextItem(x + w - 300, textY, 0, kLine));
    scene.Set(e + U(fd::kEntryListTripleElement),
              TextItem(x + w - 16, textY, 0, kLine, SceneAnchor::kTopRight));
  }
}

void EntryList(SceneComposer& scene) {
  const float left = kSampleEntryListLeft, top = kSampleEntryListTop;
  scene.Set(kListPanel, QuadItem(left, top, kSampleEntryListWidth, kSampleEntryListHeight, kPanel));
  scene.Set(kListBand, QuadItem(left, top, kSampleEntryListWidth, 48, kBand));
  scene.Set(kListTitle, LabelItem(kSampleEntryListTitleText, left + kSampleEntryListWidth / 2, top + 24, 0,
                                  kLine, SceneAnchor::kCentre));
  // The arrows beside the rows, above (up) and below (down): rest,
  // pressed-in, idle and moved, one shown at a time.
  const SceneColour arrow[4] = {kRow, kHighlight, kRow, kRowSelected};
  const float arrowX = left + kSampleEntryListWidth - 44;
  const float arrowY[2] = {kSampleEntryRowsTop, kSampleEntryRowsTop + 5 * kSampleEntryRowPitch - 22};
  for (uint32_t r = 0; r < 2; ++r)
    for (uint32_t k = 0; k < 4; ++k)
      scene.Set(U(fd::kEntryListIndicators[r][k]), QuadItem(arrowX, arrowY[r], 24, 16, arrow[k]));
  const float captionY = kSampleEntryRowsTop - 34;
  const float captionX[4] = {kSampleEntryRowLeft + kNameColumn,
                             kSampleEntryRowLeft + kSampleEntryRowWidth - 300,
                             kSampleEntryRowLeft + kSampleEntryRowWidth - 16, kSampleEntryRowLeft + 8};
  const SceneAnchor captionAnchor[4] = {SceneAnchor::kTopLeft, SceneAnchor::kTopLeft, SceneAnchor::kTopRight,
                                        SceneAnchor::kTopLeft};
  for (uint32_t k = 0; k < 4; ++k)
    scene.Set(kListCaptions + k,
              LabelItem(kSampleEntryColumnTexts + k, captionX[k], captionY, 0, kLine, captionAnchor[k]));
  const uint32_t tallFirst = kFirstRowElement;
  const uint32_t shortFirst = tallFirst + U(fd::kEntryListRows) * kRowElements;
  for (uint32_t row = 0; row < U(fd::kEntryListRows); ++row) {
    EntryRow(scene, tallFirst, row, kSampleEntryRowPitch, kSampleEntryRowHeight, true);
    scene.Group(kRowGroupFirstNode + row, tallFirst + row * kRowElements,
                tallFirst + (row + 1) * kRowElements - 1);
  }
  for (uint32_t row = 0; row < U(fd::kEntryListShortRows); ++row) {
    EntryRow(scene, shortFirst, row, kSampleEntryShortPitch, kSampleEntryShortHeight, false);
    const uint32_t node = kRowGroupFirstNode + U(fd::kEntryListRows) + row;
    scene.Group(node, shortFirst + row * kRowElements, shortFirst + (row + 1) * kRowElements - 1);
  }
  const uint32_t shortLast = shortFirst + U(fd::kEntryListShortRows) * kRowElements - 1;
  scene.Layer(U(fd::kEntryListFrameNode),
              {{kListPanel, U(fd::kEntryListIndicators[1][3])}, {kListCaptions, kListCaptions}});
  scene.Layer(U(fd::kEntryListKind1Node), {{kListCaptions + 1, kListCaptions + 1},
                                           {kListCaptions + 2, kListCaptions + 2},
                                           {tallFirst, shortFirst - 1}});
  // The short rows are the list of kind 2, the one the online menu's
  // session searches show besides the tall one.
  scene.Layer(U(fd::kEntryListKind23Node), {{kListCaptions + 3, kListCaptions + 3}, {shortFirst, shortLast}});
}

// The card over the list: its panel and band with the figures (kind 1) or
// the name and level mark alone, then its two options on top.
void SummaryCard(SceneComposer& scene) {
  const float left = kSampleCardLeft, top = kSampleCardTop, w = kSampleCardWidth, h = kSampleCardHeight;
  scene.Set(kCardPanel, QuadItem(left, top, w, h, Colour(kSampleCardFill)));
  scene.Set(kCardBand, QuadItem(left, top, w, 56, kBand));
  scene.Set(U(fd::kSummaryCardNameElement), TextItem(left + 72, top + 28 - kLine / 2, 0, kLine));
  for (uint32_t k = 0; k < U(fd::kSummaryCardIconCount); ++k)
    scene.Set(U(fd::kSummaryCardFirstIcon) + k,
              QuadItem(left + 24, top + 14, 28, 28, Colour(kSampleGradeFills[k])));
  // The figures in two columns: ranking and ratio, then the three counts.
  const float labelX = left + 32, valueX = left + w - 32;
  const uint32_t values[5] = {U(fd::kSummaryCardNumberElement), U(fd::kSummaryCardCountElements[0]),
                              U(fd::kSummaryCardCountElements[1]), U(fd::kSummaryCardCountElements[2]),
                              U(fd::kSummaryCardRatioElement)};
  for (uint32_t k = 0; k < 5; ++k) {
    const float y = top + 76 + 30 * float(k);
    scene.Set(kCardCaptions + k, LabelItem(kSampleCardCaptionTexts + k, labelX, y, 0, kLine));
    scene.Set(values[k], TextItem(valueX, y, 0, kLine, SceneAnchor::kTopRight));
  }
  for (uint32_t k = 0; k < 2; ++k) {
    const float x = left + w / 2 + (k == 0 ? -110.0f : 110.0f), y = top + h - 40;
    scene.Set(kCardOptionFrames + k,
              QuadItem(x, y, 180, 40, k == 0 ? kHighlight : kRow, SceneAnchor::kCentre));
    scene.Set(kCardOptionLabels + k,
              LabelItem(kSampleCardOptionTexts + k, x, y, 0, kLine, SceneAnchor::kCentre));
  }
  const uint32_t name = U(fd::kSummaryCardNameElement);
  const uint32_t lastIcon = U(fd::kSummaryCardFirstIcon + fd::kSummaryCardIconCount - 1);
  scene.Layer(U(fd::kSummaryCardKindNode[0]),
              {{kCardPanel, kCardBand}, {name, lastIcon}, {lastIcon + 1, kCardLast}});
  scene.Layer(U(fd::kSummaryCardKindNode[1]), {{kCardPanel, kCardBand}, {name, lastIcon}});
  scene.Layer(U(fd::kSummaryCardFrameNode), {{kCardOptionFrames, kCardOptionLabels + 2}});
}

}  // namespace

std::vector<uint8_t> SampleOnlineScene() {
  SceneComposer scene(kSampleOnlineElements, kSampleOnlineNodes, kSampleFontLineHeight);
  SummaryCard(scene);
  EntryList(scene);
  // The list finds row r's elements as group firstGroup + r of the
  // scene's group table, and the composer numbers a group by its run: the
  // elements before the rows make exactly as many runs.
  const fixtures::Scene2DSpec composed = scene.Composed();
  size_t before = 0;
  bool rows = composed.groups.size() >= size_t(fd::kEntryListShortFirstGroup + fd::kEntryListShortRows);
  for (int32_t g = 0; rows && g < fd::kEntryListFirstGroup; ++g) before += composed.groups[size_t(g)].size();
  for (int32_t g = fd::kEntryListFirstGroup;
       rows && g < fd::kEntryListShortFirstGroup + fd::kEntryListShortRows; ++g)
    rows = composed.groups[size_t(g)].size() == kRowElements;
  if (!rows || before != kFirstRowElement)
    throw std::logic_error("online scene: the rows are not the list's groups");
  return scene.Write();
}

std::vector<fixtures::DiscFileSpec> SampleOnlineSceneFiles() {
  const std::vector<uint8_t> pack = fixtures::WritePack(
      {{0, fixtures::PackEntryKind::Zlib, SampleOnlineScene()},
       {fixtures::kHubTableEntryA, fixtures::PackEntryKind::Plain, fixtures::WriteResourceSet({})},
       {fixtures::kHubTableEntryB, fixtures::PackEntryKind::Plain, fixtures::WriteResourceSet({})}});
  return SampleSceneFiles(kOnlineSceneLoader, pack);
}

}  // namespace sample_data
