// Sample game data of the display slot hub's base scene (slot 0, the hub's
// own pack "FE/FEBASE"): the front end's shared layout, laid out for the
// 1280 x 720 frame. It holds what the game manager's screens draw of it:
// the three dialog panels of the request hub, the caption, the state row's
// backdrop, the paired-host display, the main menu (the 'HMCl' item menu)
// and the fight menu (the eight-row category menu) over the menu panels,
// and the on-screen keyboard. Every element index, part and layer is the
// one those screens address.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "screens/ingame_screens/screens_data.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/match_control/match_control_data.h"
#include "screens/services/service_data.h"
#include "screens/textentry/text_entry_data.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/scene_composer.h"
#include "tools/sample_data/front_end_looks.h"
#include "tools/sample_data/sample_canvas.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

using namespace looks;

namespace md = manager_data;
namespace hd = hmcl_data;
namespace td = text_entry_data;

constexpr SceneColour kKey{0.22f, 0.26f, 0.42f, 1.0f};
constexpr SceneColour kKeyLit{0.95f, 0.75f, 0.20f, 1.0f};

// A request hub dialog: variant v's panel (its first two elements, the
// dimmer and the panel), its fourteen message lines (the first one's width
// is the lines' width) and the text box part the lines are measured with.
void HubDialog(SceneComposer& scene, int32_t v) {
  const md::ServicePanelLayout& layout = md::kServicePanelLayouts[v];
  scene.Set(uint32_t(layout.firstElement), QuadItem(0, 0, 1280, 720, kDimmer));
  scene.Set(uint32_t(layout.firstElement + 1),
            QuadItem(kSampleDialogLeft, kSampleDialogTop, kSampleDialogWidth, kSampleDialogHeight, kPanel));
  for (int32_t i = 0; i < layout.lineElementCount; ++i)
    scene.Set(uint32_t(layout.firstLineElement + i),
              TextItem(640, 250 + 28 * float(i), kSampleDialogLineWidth, kLine, SceneAnchor::kCentre));
  scene.SetState(uint32_t(md::kServiceTextBoxPart[v]), uint32_t(md::kServiceTextBoxState),
                 TextItem(0, 0, kSampleDialogLineWidth, kLine));
}

// A menu of rows: row k's layout record of run A places the row's
// highlight part, its record of run B is the row's label. The menus move
// both records of a row to one height (hiding rows closes the gaps), so
// both stand at the label's top and the highlight reaches above it.
void HubMenuRows(SceneComposer& scene, uint32_t firstA, uint32_t firstB, uint32_t firstHighlight,
                 uint32_t firstLabelText, uint32_t rows) {
  constexpr float kAbove = (kSampleMenuRowHeight - 4 - kLine) / 2;
  for (uint32_t k = 0; k < rows; ++k) {
    const float y = kSampleMenuTop + kSampleMenuRowHeight * float(k) + kAbove;
    scene.Set(firstA + k, PlaceItem(firstHighlight + k, 0, y));
    scene.SetState(
        firstHighlight + k, 0,
        QuadItem(kSampleMenuLeft, -kAbove, kSampleMenuWidth, kSampleMenuRowHeight - 4, kHighlight));
    scene.Part(firstHighlight + k, 4);
    scene.Set(firstB + k, LabelItem(firstLabelText + k, kSampleMenuLeft + 24, y, 0, kLine));
  }
}

// The keyboard's keys: each key's cells of the grid give its box; its
// highlighted and normal quads (the normal one over the highlighted, so a
// key shows lit while its normal quad is hidden), its label and the flash
// bar under it.
void HubKeyboard(SceneComposer& scene) {
  for (const td::KeyRecord& key : td::kKeyTable.records) {
    int32_t first = -1, last = -1, row = -1;
    for (int32_t cell = 0; cell < td::kGridRows * td::kGridColumns; ++cell) {
      if (td::kKeyGrid[cell] != key.keyId) continue;
      if (first < 0) first = cell % td::kGridColumns;
      last = cell % td::kGridColumns;
      row = cell / td::kGridColumns;
    }
    if (row < 0) continue;
    const float x = kSampleKeyboardLeft + kSampleKeyWidth * float(first) + 2;
    const float y = kSampleKeyboardTop + kSampleKeyHeight * float(row) + 2;
    const float w = kSampleKeyWidth * float(last - first + 1) - 4, h = kSampleKeyHeight - 4;
    scene.Set(uint32_t(key.highlightedElement), QuadItem(x, y, w, h, kKeyLit));
    scene.Set(uint32_t(key.normalElement), QuadItem(x, y, w, h, kKey));
    scene.Set(uint32_t(key.labelElement), TextItem(x + w / 2, y + h / 2, 0, kLine, SceneAnchor::kCentre));
    if (key.flashElement >= 0)
      scene.Set(uint32_t(key.flashElement), QuadItem(x + 6, y + h - 6, w - 12, 3, {1.0f, 1.0f, 1.0f, 0.6f}));
  }
}

// The pause menu over the fight: its panel and title, each row's highlight
// (shown for the selected row) and its text. The menu draws the layer of
// its row count (381 + rows) over the panel's; every row count's layer here
// draws the six rows, whose texts only the available rows get.
void HubPauseMenu(SceneComposer& scene) {
  namespace sd = screens_data;
  const float height = kSampleMenuRowHeight * 6 + 96;
  scene.Set(kSamplePausePanel,
            QuadItem(kSamplePauseLeft, kSamplePauseTop, kSamplePauseWidth, height, kPanel));
  scene.Set(kSamplePauseTitle, LabelItem(kSamplePauseTitleText, kSamplePauseLeft + kSamplePauseWidth / 2,
                                         kSamplePauseTop + 40, 0, 2 * kLine, SceneAnchor::kCentre));
  const uint32_t highlight = uint32_t(sd::kPauseHighlightElement);
  const uint32_t text = uint32_t(sd::kPauseRowTextElements[0][0]);
  for (uint32_t k = 0; k < 6; ++k) {
    const float y = kSamplePauseTop + 80 + kSampleMenuRowHeight * float(k);
    scene.Set(highlight + k, QuadItem(kSamplePauseLeft + 16, y, kSamplePauseWidth - 32,
                                      kSampleMenuRowHeight - 4, kHighlight));
    scene.Set(text + k, TextItem(kSamplePauseLeft + kSamplePauseWidth / 2, y + (kSampleMenuRowHeight - 4) / 2,
                                 0, kLine, SceneAnchor::kCentre));
  }
  for (uint32_t rows = 0; rows <= 6; ++rows)
    scene.Layer(uint32_t(sd::kPausePanelA) + rows,
                {{kSamplePausePanel, kSamplePauseTitle}, {highlight, highlight + 5}, {text, text + 5}});
}

// The pause's settings page: the sub-panel menu in the pause panel's place
// with its three items (each a label part and a second part), and the
// current item's highlight (a state of the help part per item); it draws
// the layer of a three-row pause panel and the pause menu's second panel,
// which the sample leaves empty.
void HubSubPanelMenu(SceneComposer& scene) {
  const float height = kSampleMenuRowHeight * 3 + 96;
  scene.Set(kSampleSubPanelPanel,
            QuadItem(kSamplePauseLeft, kSamplePauseTop, kSamplePauseWidth, height, kPanel));
  scene.Set(kSampleSubPanelTitle,
            LabelItem(kSampleSubPanelTitleText, kSamplePauseLeft + kSamplePauseWidth / 2,
                      kSamplePauseTop + 40, 0, 2 * kLine, SceneAnchor::kCentre));
  const uint32_t help = U(md::kSubPanelHelpPart);
  scene.Set(kSampleSubPanelPlacings, PlaceItem(help));
  scene.Part(help, 20);
  for (uint32_t k = 0; k < 3; ++k) {
    const float y = kSamplePauseTop + 80 + kSampleMenuRowHeight * float(k);
    scene.SetState(
        help, U(md::kSubPanelHelpState) + k,
        QuadItem(kSamplePauseLeft + 16, y, kSamplePauseWidth - 32, kSampleMenuRowHeight - 4, kHighlight));
    const uint32_t label = U(md::kSubPanelFirstPart) + k, second = U(md::kSubPanelSecondPart) + k;
    scene.Set(kSampleSubPanelPlacings + 1 + k, PlaceItem(label));
    scene.Set(kSampleSubPanelPlacings + 4 + k, PlaceItem(second));
    scene.Part(label, 3);
    scene.SetState(label, 1,
                   TextItem(kSamplePauseLeft + kSamplePauseWidth / 2, y + (kSampleMenuRowHeight - 4) / 2, 0,
                            kLine, SceneAnchor::kCentre));
    scene.Part(second, 4);
  }
  scene.Layer(U(screens_data::kPausePanelA) + 3, {{kSampleSubPanelPanel, kSampleSubPanelTitle},
                                                  {kSampleSubPanelPlacings, kSampleSubPanelPlacings + 6}});
}

// The paged text panels: a panel with the header, the page's title and its
// seventeen lines.
void HubPagedPanel(SceneComposer& scene) {
  constexpr float kLeft = 200, kTop = 60, kWidth = 880;
  const float lineStep = kLine + 2;
  const float height = 120 + lineStep * float(hd::kPanelLines) + 16;
  scene.Set(kSamplePagedPanel, QuadItem(kLeft, kTop, kWidth, height, kPage));
  scene.Set(U(hd::kPanelHeaderRecords[0]), TextItem(640, kTop + 32, 0, 2 * kLine, SceneAnchor::kCentre));
  scene.Set(U(hd::kPanelTitleRecord), TextItem(640, kTop + 80, 0, kLine, SceneAnchor::kCentre, kRowSelected));
  for (int32_t i = 0; i < hd::kPanelLines; ++i)
    scene.Set(U(hd::kPanelFirstLineRecord + i),
              TextItem(kLeft + 32, kTop + 112 + lineStep * float(i), 0, kLine));
  const uint32_t lastLine = U(hd::kPanelFirstLineRecord + hd::kPanelLines - 1);
  scene.Layer(U(hd::kPanelDrawElement), {{kSamplePagedPanel, kSamplePagedPanel},
                                         {U(hd::kPanelHeaderRecords[0]), U(hd::kPanelTitleRecord)},
                                         {U(hd::kPanelFirstLineRecord), lastLine}});
}

// The settings panel: six rows, each a name (plain, or lit on the current
// row), its value and a bar under the current row; the two value arrows
// (at rest and pressed) beside the values.
void HubSettingsPanel(SceneComposer& scene) {
  constexpr float kLeft = kSampleSettingsLeft, kTop = kSampleSettingsTop, kWidth = kSampleSettingsWidth;
  const float rowStep = kSampleMenuRowHeight;
  const float height = 104 + rowStep * float(hd::kSettingsRows);
  scene.Set(kSampleSettingsPanel, QuadItem(kLeft, kTop, kWidth, height, kPanel));
  scene.Set(kSampleSettingsTitle,
            LabelItem(kSampleSettingsTitleText, 640, kTop + 40, 0, 2 * kLine, SceneAnchor::kCentre));
  const uint32_t rows = U(hd::kSettingsRowPart), arrows = U(hd::kSettingsArrowPart);
  scene.Set(kSampleSettingsRowPlacing, PlaceItem(rows));
  scene.Set(kSampleSettingsArrowPlacing, PlaceItem(arrows));
  scene.Part(rows, 35);
  for (uint32_t i = 0; i < uint32_t(hd::kSettingsRows); ++i) {
    const float y = kSampleSettingsFirstRow + rowStep * float(i);
    scene.SetState(rows, 5 + i, LabelItem(kSampleSettingsRowTexts + i, kLeft + 40, y, 0, kLine));
    scene.SetState(
        rows, 11 + i,
        LabelItem(kSampleSettingsRowTexts + i, kLeft + 40, y, 0, kLine, SceneAnchor::kTopLeft, kRowSelected));
    scene.SetState(rows, 23 + i,
                   TextItem(kSampleSettingsValueX, y + kLine / 2, 0, kLine, SceneAnchor::kCentre));
    scene.SetState(rows, 29 + i, QuadItem(kLeft + 32, y + kLine + 4, kWidth - 64, 4, kRowSelected));
  }
  scene.Part(arrows, 8);
  const float arrowY = kSampleSettingsFirstRow + rowStep * float(hd::kSettingsRows) - 8;
  const SceneColour lit{1.0f, 1.0f, 1.0f, 1.0f};
  scene.SetState(arrows, 2, QuadItem(kLeft + 480, arrowY, 24, 8, kHighlight));
  scene.SetState(arrows, 3, QuadItem(kLeft + 480, arrowY, 24, 8, lit));
  scene.SetState(arrows, 6, QuadItem(kLeft + 616, arrowY, 24, 8, kHighlight));
  scene.SetState(arrows, 7, QuadItem(kLeft + 616, arrowY, 24, 8, lit));
  scene.Layer(U(hd::kSettingsElement), {{kSampleSettingsPanel, kSampleSettingsTitle}});
}

// The sign-in prompt: a band across the middle of the frame and its line.
void HubSignInPrompt(SceneComposer& scene) {
  constexpr float kWidth = 880, kHeight = 96, kLeft = 640 - kWidth / 2, kTop = 360 - kHeight / 2;
  scene.Set(kSampleSignInPanel, QuadItem(kLeft, kTop, kWidth, kHeight, kPanel));
  scene.Set(kSampleSignInLine, LabelItem(kSampleSignInText, 640, 360, 0, 2 * kLine, SceneAnchor::kCentre));
  scene.Layer(U(hd::kSignInDrawEntry), {{kSampleSignInPanel, kSampleSignInLine}});
}

// The leaderboard over the pause menu (its record list page): the panel
// and a page of rows, each row's position, name and win ratio, then the
// active user's own row a row's height under them; the layer the screen
// draws holds them.
void HubLeaderboard(SceneComposer& scene) {
  namespace mt = match_data;
  const float left = kSampleLeaderboardLeft, width = kSampleLeaderboardWidth;
  const float rowHeight = kSampleLeaderboardRowHeight;
  const int32_t rows = mt::kRowsPerPage + 1;  // the own row last
  scene.Set(kSampleLeaderboardPanel,
            QuadItem(left, kSampleLeaderboardTop, width, rowHeight * float(rows + 1) + 32, kPanel));
  for (int32_t r = 0; r < rows; ++r) {
    const float gap = r == mt::kRowsPerPage ? rowHeight : 0.0f;
    const float y = kSampleLeaderboardTop + 16 + rowHeight * float(r) + gap;
    scene.Set(uint32_t(mt::kRowElementBase[1] + r), TextItem(left + 24, y, 0, kLine));
    scene.Set(uint32_t(mt::kRowElementBase[0] + r), TextItem(left + 120, y, 0, kLine));
    scene.Set(uint32_t(mt::kRowElementBase[2] + r), TextItem(left + width - 120, y, 0, kLine));
  }
  std::vector<SceneRange> ranges = {{kSampleLeaderboardPanel, kSampleLeaderboardPanel}};
  for (int32_t column : mt::kRowElementBase)
    ranges.push_back({uint32_t(column), uint32_t(column + mt::kRowsPerPage)});
  scene.Layer(uint32_t(mt::kLeaderboardListNode), ranges);
}

// The player record chooser: its record list (seven records and the extra
// row, each row's normal and cursor frames, name, mark and number) and its
// action list (the chosen record's name over the three actions' frames and
// texts), each on its panel.
void HubRecordChooser(SceneComposer& scene) {
  const float rowHeight = kSampleMenuRowHeight;
  scene.Set(kSampleChooserPanel, QuadItem(kSampleMenuLeft - 16, kSampleMenuTop - 72, kSampleMenuWidth + 32,
                                          rowHeight * 8 + 96, kPanel));
  scene.Set(kSampleChooserTitle,
            LabelItem(kSampleChooserTitleText, kSampleMenuLeft, kSampleMenuTop - 56, 0, 2 * kLine));
  uint32_t first = U(hd::kChooserRowTable[0].normalFrame), last = first;
  for (uint32_t d = 0; d < std::size(hd::kChooserRowTable); ++d) {
    const hd::ChooserRow& row = hd::kChooserRowTable[d];
    const float y = kSampleMenuTop + rowHeight * float(d);
    const float textY = y + (rowHeight - 4 - kLine) / 2;
    scene.Set(U(row.normalFrame), QuadItem(kSampleMenuLeft, y, kSampleMenuWidth, rowHeight - 4, kRow));
    scene.Set(U(row.cursorFrame), QuadItem(kSampleMenuLeft, y, kSampleMenuWidth, rowHeight - 4, kHighlight));
    scene.Set(U(row.nameElement), TextItem(kSampleMenuLeft + 64, textY, 0, kLine));
    if (row.markElement >= 0)
      scene.Set(U(row.markElement), QuadItem(kSampleMenuLeft + kSampleMenuWidth - 32, y + 14, 16, 16, kBand));
    scene.Set(U(row.labelElement), TextItem(kSampleMenuLeft + 20, textY, 0, kLine));
    last = std::max({last, U(row.normalFrame), U(row.cursorFrame), U(row.nameElement), U(row.labelElement)});
  }
  scene.Layer(U(hd::kChooserRecordListEntry), {{kSampleChooserPanel, kSampleChooserTitle}, {first, last}});
  // The action list takes the record list's place; the statistics panel
  // stays beside it.
  const float left = kSampleMenuLeft;
  scene.Set(kSampleChooserActionPanel,
            QuadItem(left - 16, kSampleMenuTop - 72, kSampleMenuWidth + 32, rowHeight * 4 + 96, kPanel));
  scene.Set(U(hd::kActionNameElement), TextItem(left, kSampleMenuTop - 56, 0, 2 * kLine));
  for (uint32_t k = 0; k < 3; ++k) {
    const float y = kSampleMenuTop + rowHeight * float(k + 1);
    scene.Set(U(hd::kActionNormalFrames) + k, QuadItem(left, y, kSampleMenuWidth, rowHeight - 4, kRow));
    scene.Set(U(hd::kActionCursorFrames) + k, QuadItem(left, y, kSampleMenuWidth, rowHeight - 4, kHighlight));
    scene.Set(U(hd::kActionTexts) + k,
              LabelItem(kSampleChooserActionTexts + k, left + 24, y + (rowHeight - 4 - kLine) / 2, 0, kLine));
  }
  scene.Layer(U(hd::kChooserActionListEntry), {{kSampleChooserActionPanel, kSampleChooserActionPanel},
                                               {U(hd::kActionNameElement), U(hd::kActionTexts) + 2}});
}

// The record statistics panel beside the chooser's lists: the portrait,
// the name, rating and ratio, the three counters, the page (its title on a
// band with the name, six labelled figures and the summary line) and the
// seven statistics' grade marks and values in two columns, each with its
// caption.
void HubRecordStatsPanel(SceneComposer& scene) {
  const float left = kSampleStatsLeft, top = kSampleStatsTop, width = kSampleStatsWidth;
  const float portrait = float(kSamplePortraitSize), mark = float(kSampleGradeMarkSize);
  scene.Set(kSampleStatsPanel, QuadItem(left - 16, top - 12, width + 32, 536, kPanel));
  scene.Set(U(hd::kStatsPortraitElement), PictureItem(hd::kRecordStatsImageNames[hd::kStatsPanelGradeImages],
                                                      left, top, portrait, portrait));
  scene.Set(U(hd::kStatsNameElements[0]), TextItem(left + portrait + 16, top, 0, 2 * kLine));
  // Captions: rating, ratio, then the three counters, each before its value.
  const float ratingY = top + 58, countY = top + 106;
  const struct {
    float x, y, valueX;
    int32_t value;
  } figures[5] = {{left + portrait + 16, ratingY, left + portrait + 128, hd::kStatsRatingElement},
                  {left + 368, ratingY, left + 464, hd::kStatsRatioElement},
                  {left, countY, left + 64, hd::kStatsCounterElements[0]},
                  {left + 176, countY, left + 256, hd::kStatsCounterElements[1]},
                  {left + 352, countY, left + 448, hd::kStatsCounterElements[2]}};
  for (uint32_t k = 0; k < 5; ++k) {
    scene.Set(kSampleStatsCaptions + k,
              LabelItem(kSampleStatsCaptionTexts + k, figures[k].x, figures[k].y, 0, kLine));
    scene.Set(U(figures[k].value), TextItem(figures[k].valueX, figures[k].y, 0, kLine));
  }
  // The page: the title and the name on the band, the rows' labels and
  // right-aligned values, the summary under them.
  const float bandY = top + 142;
  scene.Set(kSampleStatsPageBand, QuadItem(left, bandY, width, 32, kBand));
  scene.Set(U(hd::kStatsPageTitleElement), TextItem(left + 8, bandY + 4, 0, kLine));
  scene.Set(U(hd::kStatsNameElements[1]),
            TextItem(left + width - 8, bandY + 4, 0, kLine, SceneAnchor::kTopRight));
  for (uint32_t i = 0; i < 6; ++i) {
    const float y = bandY + 40 + 26 * float(i);
    scene.Set(U(hd::kStatsPageLabels) + i, TextItem(left + 8, y, 0, kLine));
    scene.Set(U(hd::kStatsPageValues) + i, TextItem(left + width - 8, y, 0, kLine, SceneAnchor::kTopRight));
  }
  scene.Set(U(hd::kStatsSummaryElement), TextItem(left + 8, bandY + 40 + 26 * 6, 0, kLine));
  // The statistics: four in the first column, three in the second.
  const float statY = bandY + 230, column = width / 2 + 4;
  for (uint32_t k = 0; k < std::size(hd::kStatRowTable); ++k) {
    const float x = left + column * float(k / 4), y = statY + 36 * float(k % 4);
    const int32_t* row = hd::kStatRowTable[k];
    scene.Set(U(row[0]), PictureItem(hd::kRecordStatsImageNames[5 * k], x, y, mark, mark));
    scene.Set(kSampleStatsCaptions + 5 + k,
              LabelItem(kSampleStatsCaptionTexts + 5 + k, x + mark + 8, y + 4, 0, kLine));
    scene.Set(U(row[1]), TextItem(x + column - 24, y + 4, 0, kLine, SceneAnchor::kTopRight));
  }
  scene.Layer(U(hd::kStatsPanelDrawEntry),
              {{kSampleStatsPanel, kSampleStatsCaptions + kSampleStatsCaptionCount - 1},
               {U(hd::kStatsHiddenElement), U(hd::kStatRowTable[6][1])}});
}

// The panel's pictures: the grade marks (a letter from E up to A on the
// grade's fill) and the portraits (a bust over the portrait fill, the
// record's number under it).
std::vector<fixtures::ResourceSetEntrySpec> StatsPanelPictures() {
  std::vector<fixtures::ResourceSetEntrySpec> pictures;
  const int32_t ms = int32_t(kSampleGradeMarkSize), ps = int32_t(kSamplePortraitSize);
  for (int32_t k = 0; k < hd::kStatsPanelImages; ++k) {
    if (k < hd::kStatsPanelGradeImages) {
      const int32_t grade = k % 5;
      SampleCanvas c{uint32_t(ms), uint32_t(ms), kSampleGradeFills[grade]};
      c.Frame(0, 0, ms, ms, 2, 0xFFE6E6E6u);
      c.CentredText(ms / 2, ms / 2, 4, 0xFFFFFFFFu, std::string(1, char('E' - grade)));
      pictures.push_back({hd::kRecordStatsImageNames[k], c.Png()});
    } else {
      SampleCanvas c{uint32_t(ps), uint32_t(ps), kSamplePortraitFill};
      c.Frame(0, 0, ps, ps, 3, 0xFFE6E6E6u);
      c.Fill(ps / 2 - 14, 14, 28, 32, 0xFF1E2A3Cu);
      c.Fill(ps / 2 - 30, 50, 60, 30, 0xFF1E2A3Cu);
      c.CentredText(ps / 2, ps - 8, 2, 0xFFFFFFFFu, std::to_string(k - hd::kStatsPanelGradeImages + 1));
      pictures.push_back({hd::kRecordStatsImageNames[k], c.Png()});
    }
  }
  return pictures;
}

}  // namespace

std::vector<uint8_t> SampleHubBaseScene() {
  SceneComposer scene(kSampleHubElements, kSampleHubNodes, kSampleFontLineHeight);
  // The request hub's dialogs: a message (variant 0), a question with its
  // two options (variant 1) and a special panel (variant 2).
  for (int32_t v = 0; v < 3; ++v) HubDialog(scene, v);
  HubSignInPrompt(scene);
  scene.Set(
      uint32_t(md::kServicePanelLayouts[1].shown[2]),
      QuadItem(kSampleDialogLeft, kSampleDialogTop, kSampleDialogWidth, kSampleQuestionBandHeight, kBand));
  // The special panel's prompt: both buttons close it.
  scene.Set(uint32_t(md::kServicePanelLayouts[2].shown[2]),
            LabelItem(kSampleSpecialPanelPromptText, 640, 470, 0, kLine, SceneAnchor::kCentre, kRowSelected));
  for (int32_t k = 0; k < 2; ++k) {
    const float x = 540 + 200 * float(k);
    scene.Set(uint32_t(md::kServiceOptionElement + k),
              QuadItem(x, 470, 160, 36, kHighlight, SceneAnchor::kCentre));
    scene.Set(uint32_t(md::kServiceLegendElements[k]), TextItem(x, 470, 0, kLine, SceneAnchor::kCentre));
  }
  // Each panel is drawn while it opens and while it shows; it has no close
  // animation, so a panel that closes (its answer taken, or a notice that
  // has faded out ended by its issuer) is drawn no more.
  for (int32_t v = 0; v < 3; ++v) {
    const md::ServicePanelLayout& layout = md::kServicePanelLayouts[v];
    std::vector<SceneRange> panel = {
        {uint32_t(layout.firstElement), uint32_t(layout.firstElement + 1)},
        {uint32_t(layout.firstLineElement), uint32_t(layout.firstLineElement + layout.lineElementCount - 1)}};
    if (layout.shown[2] >= 0) panel.push_back({uint32_t(layout.shown[2]), uint32_t(layout.shown[2])});
    if (v == 1)
      panel.push_back({uint32_t(md::kServiceOptionElement), uint32_t(md::kServiceLegendElements[1])});
    std::vector<SceneRange> ranges;
    for (int32_t draw : {md::kServiceDrawOpen, md::kServiceDrawShown})
      for (SceneRange range : panel) {
        range.layer = uint8_t(draw);
        ranges.push_back(range);
      }
    scene.Layer(uint32_t(md::kServiceDrawElement[v]), ranges);
  }
  // The caption: a band along the bottom and its text, which scrolls from
  // the band's left end when it is wider than the band shows.
  scene.Set(uint32_t(hd::kTargetBackdropRecord), QuadItem(0, 664, 1280, 40, {0.0f, 0.0f, 0.0f, 0.6f}));
  scene.Set(uint32_t(hd::kTargetTextRecord), TextItem(0, 672, 0, kLine));
  scene.Layer(uint32_t(hd::kTargetDrawElement),
              {{uint32_t(hd::kTargetBackdropRecord), uint32_t(hd::kTargetBackdropRecord)},
               {uint32_t(hd::kTargetTextRecord), uint32_t(hd::kTargetTextRecord), 40, 0}});
  // The state row's backdrop, under the row's texts along the top.
  scene.Set(kSampleRowBackdrop, QuadItem(0, 44, 1280, 56, {0.0f, 0.0f, 0.0f, 0.5f}));
  scene.Layer(uint32_t(hd::kRowBackdropElement), {{kSampleRowBackdrop, kSampleRowBackdrop}});
  // The paired-host display: a box at the bottom right with its three
  // records (shown in turn) and its text.
  namespace phd = paired_host_display_data;
  scene.Set(kSampleHostBox, QuadItem(1000, 600, 250, 48, kPanel));
  const SceneColour marks[3] = {{0.3f, 0.8f, 0.3f, 1}, {0.9f, 0.3f, 0.2f, 1}, {0.95f, 0.75f, 0.2f, 1}};
  for (int32_t k = 0; k < 3; ++k)
    scene.Set(uint32_t(phd::kFirstRecord + k), QuadItem(1014, 614, 20, 20, marks[k]));
  scene.Set(uint32_t(phd::kTextRecord), TextItem(1046, 612, 0, kLine));
  scene.Layer(uint32_t(phd::kDrawNode),
              {{kSampleHostBox, kSampleHostBox}, {uint32_t(phd::kFirstRecord), uint32_t(phd::kTextRecord)}});
  // The menu panels by the number of rows they hold, under the menus'
  // titles and rows.
  for (uint32_t rows = 1; rows < std::size(hd::kItemPanelIds); ++rows) {
    const uint32_t e = kSampleMenuPanels + rows;
    scene.Set(e, QuadItem(kSampleMenuLeft - 16, kSampleMenuTop - 72, kSampleMenuWidth + 32,
                          kSampleMenuRowHeight * float(rows) + 96, kPanel));
    scene.Layer(uint32_t(hd::kCategoryPanelIds[rows]), {{e, e}});
  }
  const uint32_t itemRows = uint32_t(hd::kItemCount);
  HubMenuRows(scene, uint32_t(hd::kItemLayoutRunA), uint32_t(hd::kItemLayoutRunB),
              uint32_t(hd::kItemHighlightParts), kSampleMainMenuTexts, itemRows);
  scene.Set(kSampleMainMenuTitle,
            LabelItem(kSampleMainMenuTitleText, kSampleMenuLeft, kSampleMenuTop - 56, 0, 2 * kLine));
  scene.Layer(uint32_t(hd::kItemTitleElement),
              {{kSampleMainMenuTitle, kSampleMainMenuTitle},
               {uint32_t(hd::kItemLayoutRunA), uint32_t(hd::kItemLayoutRunA) + itemRows - 1},
               {uint32_t(hd::kItemLayoutRunB), uint32_t(hd::kItemLayoutRunB) + itemRows - 1}});
  const uint32_t fightRows = uint32_t(md::kSecondMenuRows);
  const int32_t* fight = md::kSecondMenuBlockBase;
  HubMenuRows(scene, uint32_t(fight[0]), uint32_t(fight[1]), uint32_t(fight[2]), kSampleFightMenuTexts,
              fightRows);
  scene.Set(kSampleFightMenuTitle,
            LabelItem(kSampleFightMenuTitleText, kSampleMenuLeft, kSampleMenuTop - 56, 0, 2 * kLine));
  scene.Layer(uint32_t(md::kSecondMenuTitle), {{kSampleFightMenuTitle, kSampleFightMenuTitle},
                                               {uint32_t(fight[0]), uint32_t(fight[0]) + fightRows - 1},
                                               {uint32_t(fight[1]), uint32_t(fight[1]) + fightRows - 1}});
  // The ladder (the category menu's entry list) beside the menu: each
  // place's highlight, number and name.
  scene.Set(kSampleLadderBox, QuadItem(kSampleLadderLeft - 16, kSampleMenuTop - 72, kSampleMenuWidth + 32,
                                       kSampleMenuRowHeight * float(hd::kEntryListShownRows) + 96, kPanel));
  scene.Set(kSampleLadderTitle,
            LabelItem(kSampleLadderText, kSampleLadderLeft, kSampleMenuTop - 56, 0, 2 * kLine));
  for (int32_t row = 0; row < hd::kEntryListShownRows; ++row) {
    const uint32_t first = U(hd::kEntryListRowElements + 3 * row);
    const float y = kSampleMenuTop + kSampleMenuRowHeight * float(row);
    scene.Set(first, QuadItem(kSampleLadderLeft, y, kSampleMenuWidth, kSampleMenuRowHeight - 4, kHighlight));
    const float textY = y + (kSampleMenuRowHeight - 4 - kLine) / 2;
    scene.Set(first + 1, TextItem(kSampleLadderLeft + 24, textY, 0, kLine));
    scene.Set(first + 2, TextItem(kSampleLadderLeft + 80, textY, 0, kLine));
  }
  const uint32_t lastRow = U(hd::kEntryListRowElements + 3 * hd::kEntryListShownRows - 1);
  scene.Layer(U(hd::kEntryListDrawNode),
              {{kSampleLadderBox, kSampleLadderTitle}, {U(hd::kEntryListRowElements), lastRow}});
  // The keyboard: its panel, the text field with its line and caret, the keys.
  scene.Set(kSampleKeyboardPanel, QuadItem(kSampleKeyboardLeft - 24, 180, kSampleKeyWidth * 14 + 48,
                                           kSampleKeyboardTop - 180 + kSampleKeyHeight * 4 + 24, kPanel));
  scene.Set(kSampleKeyboardField, QuadItem(340, 216, 600, 56, {0.02f, 0.03f, 0.08f, 1.0f}));
  scene.Set(uint32_t(td::kTextElement), TextItem(640, 244, 0, kLine, SceneAnchor::kCentre, kInk));
  scene.Set(uint32_t(td::kCaretElement), QuadItem(640, 244, 2, 28, kKeyLit, SceneAnchor::kCentre));
  HubKeyboard(scene);
  HubPauseMenu(scene);
  HubLeaderboard(scene);
  HubSubPanelMenu(scene);
  HubPagedPanel(scene);
  HubSettingsPanel(scene);
  HubRecordChooser(scene);
  HubRecordStatsPanel(scene);
  const auto key = [](int32_t base) {
    return SceneRange{uint32_t(base + 1), uint32_t(base + td::kKeyCount)};
  };
  scene.Layer(uint32_t(td::kKeyboardDrawNode), {{kSampleKeyboardPanel, kSampleKeyboardField},
                                                key(td::kHighlightedElementBase),
                                                key(td::kNormalElementBase),
                                                key(td::kFlashElementBase),
                                                key(td::kLabelElementBase),
                                                {uint32_t(td::kTextElement), uint32_t(td::kCaretElement)}});
  return scene.Write();
}

std::vector<uint8_t> SampleHubBasePack() {
  return fixtures::WritePack(
      {{fixtures::kHubSceneEntry, fixtures::PackEntryKind::Zlib, SampleHubBaseScene()},
       {fixtures::kHubTableEntryA, fixtures::PackEntryKind::Plain,
        fixtures::WriteResourceSet(StatsPanelPictures())},
       {fixtures::kHubTableEntryB, fixtures::PackEntryKind::Plain, fixtures::WriteResourceSet({})}});
}

}  // namespace sample_data
