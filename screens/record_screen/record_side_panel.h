// The record screen's two-side panel: per side the name of the chosen
// record, the side's own name line, a pulsing join prompt, eleven values and
// two value texts of the record and two result triples with their ratios;
// for the whole screen a caption of two alternating texts, two markers and a
// title, faded in and out as one piece. The panel writes into the elements
// of the screen's 2D object and draws four of its nodes.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "ui/draw2d/object2d.h"

inline constexpr HandlerGroup kSidePanelFrameGroup = 3;
inline constexpr int32_t kSideNameBytes = 97;
inline constexpr int32_t kSideValueTextBytes = 31;
inline constexpr int32_t kSideRatioTextBytes = 8;
// Element groups of side s: header 30 + s, values 21 + s, value 10 at 28 + s,
// results 25 + s.
inline constexpr int32_t kSideHeaderGroup = 30;
inline constexpr int32_t kSideValuesGroup = 21;
inline constexpr int32_t kSideValue10Group = 28;
inline constexpr int32_t kSideResultsGroup = 25;
// Header elements.
inline constexpr int32_t kSideChoiceNameElement = 1;
inline constexpr int32_t kSideNameLineElement = 2;
inline constexpr int32_t kSidePromptElement = 3;
inline constexpr int32_t kSideValueTextAElement = 13;
inline constexpr int32_t kSideValueTextBElement = 14;
inline constexpr int32_t kSideSpareElement = 15;
// Main elements: title, markers, caption; the caption's two texts.
inline constexpr int32_t kPanelTitleElement = 15;
inline constexpr int32_t kPanelMarkerElements[2] = {141, 142};
inline constexpr int32_t kPanelCaptionElement = 143;
inline constexpr int32_t kCaptionChooseFighter = 16100;
inline constexpr int32_t kCaptionSeeRecord = 16101;
// Resource records of a highlighted and of a plain side name.
inline constexpr int32_t kSideNameHighlightRecord = 0;
inline constexpr int32_t kSideNamePlainRecord = 2;

class RecordSidePanel {
 public:
  // ConstructRecordSidePanel.
  explicit RecordSidePanel(Object2D* layout);
  // DeleteRecordSidePanel's destructor part.
  virtual ~RecordSidePanel() = default;

  Object2D* sidePanelLayout;  // the record screen's 2D object, not owned
  char sideName[2][kSideNameBytes] = {};
  char valueTextA[2][kSideValueTextBytes] = {};
  char valueTextB[2][kSideValueTextBytes] = {};
  char ratioTextA[2][kSideRatioTextBytes] = {};
  char ratioTextB[2][kSideRatioTextBytes] = {};
  FloatParam panelFade{kSidePanelFrameGroup};
  ParamTable promptPulse{kSidePanelFrameGroup, 2};
  int32_t fadeDirection = 0;  // 0 none yet, 1 fading in, 2 fading out
  int32_t captionState = 0;
  int32_t pulseFlag[2] = {0, 0};
};

RecordSidePanel* ConstructRecordSidePanel(void* memory, Object2D* layout);
// Virtual slot 0: bit 0 of flags frees the block.
RecordSidePanel* DeleteRecordSidePanel(RecordSidePanel* panel, uint32_t flags);

// Every operation below ignores a null panel and a side other than 0 or 1.
void SetSideNameColour(RecordSidePanel* panel, int32_t side, int32_t highlighted);
void SetSideStatsHidden(RecordSidePanel* panel, int32_t side, uint32_t hidden);
void SetSidePromptHidden(RecordSidePanel* panel, int32_t side, uint32_t hidden);
void SetSideNameHidden(RecordSidePanel* panel, int32_t side, uint32_t hidden);
void PulseSidePrompts(RecordSidePanel* panel);
void ToggleSidePanelCaption(RecordSidePanel* panel);
void SetPanelMarkersHidden(RecordSidePanel* panel, uint32_t hidden);
// The side's own name, or for the placeholder name the placeholder (online)
// or the fallback.
void ShowSideNameLine(RecordSidePanel* panel, int32_t side, const char* fallback);
void BindSideTexts(RecordSidePanel* panel, int32_t side);
void ShowSideFromId(RecordSidePanel* panel, int32_t side, int32_t id);
// record: a player-record image; context: the id its values are read for.
void ShowSideFromRecord(RecordSidePanel* panel, int32_t side, int32_t context, const uint8_t* record);
void ShowSideOwnName(RecordSidePanel* panel, int32_t side);
void ShowSideResults(RecordSidePanel* panel, int32_t side, const int32_t* values);
void StartPanelFade(RecordSidePanel* panel, int32_t in);
int32_t GetPanelFadeFlag(const RecordSidePanel* panel);
void SetSideName(RecordSidePanel* panel, int32_t side, const char* text);
// Null for a null panel or a side other than 0 or 1.
const char* GetSideName(const RecordSidePanel* panel, int32_t side);
// The ratio a / (a + b) scaled, or the threshold value for a + b = 0, into an
// 8-byte text.
void FormatSideRatio(char* destination, int32_t a, int32_t b);
void ShowPanelTitle(RecordSidePanel* panel, const char* text);
void DrawRecordSidePanel(RecordSidePanel* panel);
