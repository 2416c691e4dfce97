// The three sub-panels the sub-panel menu opens: the two paged text panels
// and the settings panel; state objects whose finished and accepted answers
// their owner reads.
#pragma once

#include <cstdint>

#include "flow/manager/states/hmcl_data.h"
#include "ui/float_param.h"
#include "ui/named_param_block.h"

class HmclSubPanel : public StateObject {
 public:
  HmclSubPanel(int32_t kind, HandlerGroup group, int32_t controller, int32_t row);
  ~HmclSubPanel() override;

  // Operation 9: non-zero once the panel has finished.
  virtual uint32_t Finished();
  // Operation 12: non-zero when it ended accepted.
  virtual uint32_t Accepted();
  // Operation 13: called when it did not.
  virtual void NotAccepted();
  // Operation 21: draws the panel.
  virtual void Draw();

  int32_t kind;
  int32_t controller;
  int32_t row;
  uint32_t finishedWord = 0;
  uint32_t acceptedWord = 0;
  uint32_t notAcceptedCalls = 0;
  uint32_t draws = 0;
};

class Object2D;

// The paged text panels: one page of a header, a title and seventeen lines
// at a time, turned forward and back with wrap-around.
class HmclPagedPanel : public HmclSubPanel {
 public:
  struct Texts {
    int32_t headerId;
    int32_t titleBase;
    int32_t lineBase;
    int32_t pages;
  };
  HmclPagedPanel(int32_t kind, const Texts& texts, HandlerGroup group, int32_t controller, int32_t row);
  ~HmclPagedPanel() override;
  // DrawPagedPanel.
  void Draw() override;
  void NextPage();
  void PreviousPage();

  Texts texts;
  Object2D* object = nullptr;  // the display slot hub's first 2D object at construction
  uint32_t shownFlag = 1;
  FloatParam fade;
  int32_t cursorOptionFlags = 0;
  int32_t selection = 0;
  int32_t page = 0;
  char lineTexts[hmcl_data::kPanelLines][hmcl_data::kPanelLineBytes] = {};
  uint32_t drawnFrames = 0;  // the frames the object was drawn
};

class HmclStateClassA final : public HmclPagedPanel {
 public:
  HmclStateClassA(HandlerGroup group, int32_t controller, int32_t row);
};

class HmclStateClassB final : public HmclPagedPanel {
 public:
  HmclStateClassB(HandlerGroup group, int32_t controller, int32_t row);
};

// One row of the settings panel: its value as text (rows 2..5), the text id
// shown instead (-1: the text), the value, whether 0 shows as "off" and
// whether the row can be edited.
struct SettingsRow {
  char text[hmcl_data::kSettingsTextBytes];
  int32_t textId;
  int32_t value;
  int32_t zeroShowsOff;
  int32_t enabled;
};

// The settings panel: six rows, each editing one byte of a private copy of
// the settings record. Every stepped value is applied to the running game at
// once as a preview; the copy is written back only on accept, and the stored
// record is applied again when the panel goes, so leaving without accepting
// undoes the preview. Rows 0 and 1 switch between two texts, rows 2..5 show
// a number.
//
// Its cursor part takes the pad: the previous and next buttons move the row
// (event bits 1, 2), the value buttons step the row's value (4 down, 8 up)
// within its count, wrapping when the row wraps; accept and back close it.
class HmclStateClassC final : public HmclSubPanel, public NamedParamBlock {
 public:
  // ConstructHmclStateClassC (this, group, controller, row).
  HmclStateClassC(HandlerGroup group, int32_t controller, int32_t row);
  // DestroyHmclStateClassC: the stored record applied again.
  ~HmclStateClassC() override;

  // State 1 waits for the fade-in; state 2 takes the pad; states 3 and 4
  // wait for the fade-out, then the panel has finished.
  void State1() override;
  void State2() override;
  void State3() override;
  void State4() override;
  // Operation 8: a step of the running fade (PollSettingsFade calls it).
  virtual void FadeStep();
  // Operation 11: the current row.
  virtual int32_t CurrentRow();
  // Operation 25 (the row-value set-up of the current row): value count,
  // value and wrap of the row the cursor is on.
  virtual void SetCursorAxis1(int32_t count, int32_t value, int32_t wrap);
  // DrawSettingsPanel.
  void Draw() override;

  Object2D* object = nullptr;  // the display slot hub's first 2D object at construction
  uint32_t shownFlag = 1;
  FloatParam fade;
  ParamTable params;
  int32_t wrapWord = 0;
  uint32_t fadeSteps = 0;
  SettingsRow rows[hmcl_data::kSettingsRows];
  uint8_t settings[76];
};

void FillRowTexts(HmclStateClassC* panel);
void SetupRowValue(HmclStateClassC* panel);
void PointTargetAtRow(HmclStateClassC* panel, int32_t argument);
void RefreshRowVisuals(HmclStateClassC* panel);
void HighlightCurrentRow(HmclStateClassC* panel);
void ShowValueArrows(HmclStateClassC* panel, uint32_t bit);
void OnSettingsCursorEvent(HmclStateClassC* panel);
void AcceptSettings(HmclStateClassC* panel);
void CancelSettings(HmclStateClassC* panel);
void RestoreDefaultSettings(HmclStateClassC* panel);
uint32_t IsCurrentRowEnabled(HmclStateClassC* panel);
// 1 while the game root's shared part leaves the settings editable (its
// second word is 0).
uint32_t AreSettingsEditable(const HmclStateClassC* panel);
void PollSettingsFade(HmclStateClassC* panel);
void DrawSettingsPanel(HmclStateClassC* panel);
// The panel's pad: row moves, value steps, accept and back.
void RunSettingsCursor(HmclStateClassC* panel);
HmclStateClassC* DestroyHmclStateClassC(HmclStateClassC* panel, uint32_t flags);
// The options routine the panel previews with.
void ApplySettingsRecord(const HmclStateClassC* panel, const uint8_t* record);

void RefreshPanelPage(HmclPagedPanel* panel);
void DrawPagedPanel(HmclPagedPanel* panel);
void NextPanelPage(HmclPagedPanel* panel);
void PreviousPanelPage(HmclPagedPanel* panel);
inline void NextPanelPageOf17(HmclPagedPanel* panel) { NextPanelPage(panel); }
inline void PreviousPanelPageOf17(HmclPagedPanel* panel) { PreviousPanelPage(panel); }
void SetPanelSelection(HmclPagedPanel* panel, int32_t value);
int32_t GetPanelSelection(const HmclPagedPanel* panel);
// The fade restarted toward hidden, the state 3.
void AcceptPanel(HmclPagedPanel* panel);
// The text after a leading "(c)" group (the whole text without one) and the
// resource record of its colour: the marked one for "(y)", else the plain one.
const char* ParseTextStyle(const char* text, int32_t* styleRecord);
inline const char* PickPrefixedTextResource(const char* text, int32_t* styleRecord) {
  return ParseTextStyle(text, styleRecord);
}

// The bytes a sub-panel of code 0, 1 or 2 takes.
uint32_t HmclSubPanelBytes(int32_t code);

// Codes 0, 1, 2: the first and second paged text panels and the settings panel.
HmclSubPanel* ConstructHmclStateClassA(void* memory, HandlerGroup group, int32_t controller, int32_t row);
HmclSubPanel* ConstructHmclStateClassB(void* memory, HandlerGroup group, int32_t controller, int32_t row);
HmclSubPanel* ConstructHmclStateClassC(void* memory, HandlerGroup group, int32_t controller, int32_t row);
