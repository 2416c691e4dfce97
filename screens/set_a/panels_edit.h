// The part and colour panels of screen set A: the edit mode panel
// (PanelKind 15, `EditModePanel`, the screens' `EditModePanel`), the
// edit part panel (PanelKind 16, `EditPartPanel`, `EditPartPanel`)
// and the colour edit panel (PanelKind 17, `ColourEditPanel`,
// `ColourEditPanel`). The first two keep the turn value of their
// parameter table (key 1) running and carry it in ItemSelection word 8;
// their row objects follow the part under the cursor.
#pragma once

#include <cstdint>

#include "engine/records/state_records.h"
#include "screens/set_a/panel_base.h"

class EditModePanel final : public ScreenSetAPanel {
 public:
  explicit EditModePanel(const PanelRequest* request);  // ConstructEditModePanel
  ~EditModePanel() override;                            // DestroyEditModePanel

  void RefreshDisplay() override;    // RefreshModeLook, UpdateEditModeHighlight
  void Confirm() override;           // ConfirmEditMode
  void Back() override;              // opens the previous panel
  void SelectionChanged() override;  // EditModeMoved

  void BindEditModeDisplay();      // FillEditModeInfo
  void RefreshModeLook();          // RefreshEditModeDisplay
  void UpdateEditModeHighlight();  // UpdateModeRows

  PanelItemFlags modeEntries[2];
  char positionText[8] = {};
  char countText[8] = {};
  char levelText[8] = {};
};

// {enabled, selected, value}: a part 0..3 or the further target 4; 5 unset.
struct PartEntry {
  int32_t enabled = 1;
  int32_t selected = 0;
  int32_t value = 5;
};

class EditPartPanel final : public ScreenSetAPanel {
 public:
  explicit EditPartPanel(const PanelRequest* request);  // ConstructEditPartPanel
  ~EditPartPanel() override;                            // DestroyEditPartPanel

  void RefreshDisplay() override;    // RefreshPartLook: RefreshEditPartRows, UpdatePartRows
  void Confirm() override;           // ConfirmEditPart
  void Back() override;              // CancelEditPartMenu
  void SelectionChanged() override;  // UpdateEditPartSelection

  void BindEditPartDisplay();  // FillEditPartInfo
  void RefreshEditPartRows();
  void UpdatePartRows();  // UpdateEditPartHighlight

  PartEntry rows[5];
  int32_t rowCount = 0;  // entry count
  int32_t layoutVariant = 4;
  char positionText[8] = {};
  char countText[8] = {};
  char valueText[8] = {};
};

// {choice A, choice B, red, green, blue, level} (`FlagByteEditValues`).
struct ColourWorkValues {
  int32_t choiceA = 0;
  int32_t choiceB = 0;
  float colour[3] = {};
  float level = 0.0f;
};

class ColourEditPanel final : public ScreenSetAPanel {
 public:
  explicit ColourEditPanel(const PanelRequest* request);  // ColourEditPanelInit
  ~ColourEditPanel() override;                            // DestroyColourEditPanel

  void RefreshDisplay() override;    // RefreshEntryLook, RefreshColourLook
  void UpdateLive() override;        // ColourEditPanelFrame
  void Confirm() override;           // ColourEditConfirm
  int32_t CanConfirm() override;     // IsColourEditReady
  void Back() override;              // CancelColourEdit
  void SelectionChanged() override;  // UpdateColourEditSelection

  void SetColourEditListMode(int32_t mode);
  void ResetColourEditValues();
  void LoadColourFromEntry(const uint8_t* entry);
  void LoadColourEditState();
  int32_t ComputeDefaultLevel() const;
  int32_t CommitColourEdit();
  int32_t ChooseColourEditReturnKind(int32_t flag) const;
  void RefreshEntryLook();
  void RefreshColourLook();
  void FillColourEditInfo();

  PanelItemFlags entryStates[9];  // `itemFlags`
  int32_t listMode = 0;           // `editMode`
  ColourWorkValues workValues;    // `editState`
  ColourWorkValues savedValues;   // `savedState`
  ItemRecord slotRecordCopy;      // `partSet`
  int32_t applyDelay = 0;
  int32_t applyPending = 0;
  char rangeTexts[4][8] = {};
  char infoTexts[3][8] = {};
};

// The value row of a menu entry: entry 2..5 give 0..3, any other 4.
int32_t ValueRowForCursor(int32_t cursor);
// The position of the selected item's part byte that names part p (0..3):
// the first i whose part byte minus 1 (modulo 256) is p; -1 for p of 4 or
// more or without the item's part record.
int32_t FindItemPartSlot(int32_t part);
// A colour component or level as a colour byte (times K_out, saturating,
// the low byte).
uint8_t ColourComponentByte(float value);
