// The three pages the sub-panel menu and the four-item menu open for their
// items 0..2: the two paged text panels and the settings panel, each an
// HmclPanelState page whose finished and confirmed answers its owner reads.
#pragma once

#include <cstdint>

#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/hmcl_panel_state.h"

class Object2D;

// The paged text panels: one page of a header, a title and seventeen lines
// at a time, turned forward and back with wrap-around.
// The page's scene, shown flag, fade and selection word are the base's
// (displayObject, visible, fade, the input block's selection).
class HmclPagedPanel : public HmclPanelState {
 public:
  struct Texts {
    int32_t headerId;
    int32_t titleBase;
    int32_t lineBase;
    int32_t pages;
  };
  HmclPagedPanel(const Texts& texts, HandlerGroup group, int32_t controller);
  ~HmclPagedPanel() override;
  // Operation 21: DrawPagedPanel.
  void DrawState() override;
  // Active: the pad, read at the end of the frame.
  void OnActive() override;
  // The page turns: ten pages wrap for the first panel, seventeen for the
  // second (its own turns).
  virtual void NextPage();
  virtual void PreviousPage();
  // The pad: the shoulders turn the page back and forward (as the record
  // statistics panel's pages turn), accept and back close the panel.
  int32_t AcceptsLeftShoulder() override { return 1; }
  void OnLeftShoulderPressed() override { PreviousPage(); }
  int32_t AcceptsRightShoulder() override { return 1; }
  void OnRightShoulderPressed() override { NextPage(); }
  int32_t AcceptsConfirm() override { return 1; }
  void OnConfirmPressed() override;
  int32_t AcceptsCancel() override { return 1; }
  void OnCancelPressed() override;

  Texts texts;
  int32_t page = 0;
  char lineTexts[hmcl_data::kPanelLines][hmcl_data::kPanelLineBytes] = {};
  uint32_t drawnFrames = 0;  // the frames the object was drawn
  int32_t loggedPage = -1;   // the last page whose texts the log names
};

class HmclStateClassA final : public HmclPagedPanel {
 public:
  // ConstructHmclStateClassA (this, group, controller, row).
  HmclStateClassA(HandlerGroup group, int32_t controller, int32_t row);
};

class HmclStateClassB final : public HmclPagedPanel {
 public:
  // ConstructHmclStateClassB (this, group, controller, row).
  HmclStateClassB(HandlerGroup group, int32_t controller, int32_t row);
  void NextPage() override;
  void PreviousPage() override;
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
//
// The scene, shown flag and fade are the base's; key 0 of the base's key
// table drives the row highlight.
class HmclStateClassC final : public HmclPanelState {
 public:
  // ConstructHmclStateClassC (this, group, controller, row).
  HmclStateClassC(HandlerGroup group, int32_t controller, int32_t row);
  // DestroyHmclStateClassC: the stored record applied again.
  ~HmclStateClassC() override;

  // Opening waits for the fade-in (the base's); active takes the pad; the
  // two closings wait for the fade-out (the frame's), then the panel is
  // closed: finished, confirmed when it was accepted.
  void OnActive() override;
  // A step of the running fade (PollSettingsFade calls it).
  virtual void FadeStep();
  // Operation 11: the current row.
  virtual int32_t CurrentRow();
  // Operation 25 (the row-value set-up of the current row): axis 1, and the
  // value count, value and wrap of the row the cursor is on.
  void ConfigureRowValues(int32_t count, int32_t value, int32_t wrap) override;
  // Operation 21: DrawSettingsPanel.
  void DrawState() override;

  int32_t wrapWord = 0;
  uint32_t fadeSteps = 0;
  SettingsRow rows[hmcl_data::kSettingsRows];
  // The value text each row was last drawn with, for the log.
  char loggedTexts[hmcl_data::kSettingsRows][hmcl_data::kSettingsTextBytes] = {};
  uint8_t loggedRows[hmcl_data::kSettingsRows] = {};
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

// The deleting destructors: bit 0 of flags frees the block.
HmclStateClassA* DestroyHmclStateClassA(HmclStateClassA* panel, uint32_t flags);
HmclStateClassB* DestroyHmclStateClassB(HmclStateClassB* panel, uint32_t flags);

void RefreshPanelPage(HmclPagedPanel* panel);
void DrawPagedPanel(HmclPagedPanel* panel);
void NextPanelPage(HmclPagedPanel* panel);
void PreviousPanelPage(HmclPagedPanel* panel);
// The second panel's turns: its seventeen pages wrap.
void NextPanelBPage(HmclPagedPanel* panel);
void PreviousPanelBPage(HmclPagedPanel* panel);
void SetPanelSelection(HmclPagedPanel* panel, int32_t value);
int32_t GetPanelSelection(const HmclPagedPanel* panel);
// The input off, the fade restarted toward hidden, the state 3; the frame
// closes the page confirmed once the fade has run.
void AcceptPanel(HmclPagedPanel* panel);

// The bytes the page of code 0, 1 or 2 takes.
uint32_t HmclPanelPageBytes(int32_t code);

// Codes 0, 1, 2: the first and second paged text panels and the settings
// panel; null memory gives null.
HmclPanelState* ConstructHmclStateClassA(void* memory, HandlerGroup group, int32_t controller, int32_t row);
HmclPanelState* ConstructHmclStateClassB(void* memory, HandlerGroup group, int32_t controller, int32_t row);
HmclPanelState* ConstructHmclStateClassC(void* memory, HandlerGroup group, int32_t controller, int32_t row);
