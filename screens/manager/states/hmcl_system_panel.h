// The settings page of the four-item menu (its item 3): three items over a
// working copy of the player's options record. Item 0 stores the edited
// options and runs the first system flow (the saved data written); item 1
// runs the second (the saved data read) and, when it brings data, applies
// the stored options to the running game and rebuilds the fighters' state
// before the page closes; item 2 carries the two-valued option (byte 71) on
// the cursor's second axis and closes the page, storing the options when
// they changed. The menu reads the completion word once the page finished.
//
// Phases: 0 idle, 1 and 2 a flow runs, 3 overlay started, 4 waiting for its
// end then the rebuild, 5 a short wait, 6 the slot reset, 7 waiting for the
// fighters' slots to be released, then closed confirmed.
#pragma once

#include <cstdint>

#include "engine/records/record_layouts.h"
#include "screens/manager/states/hmcl_panel_state.h"
#include "screens/manager/system_flow_controller.h"

struct SystemPanelItem {
  char text[64];
  int32_t textId;  // -1: the buffer
  int32_t word;
  int32_t flags[2];
};

class HmclSystemPanel final : public HmclPanelState {
 public:
  // ConstructHmclSystemPanel (this, group, controller, item).
  HmclSystemPanel(HandlerGroup group, int32_t controller, int32_t item);
  // DeleteHmclSystemPanel's destruction: the flow controller, then the base.
  ~HmclSystemPanel() override;

  // State 2's frame handler: SystemPanelStep.
  void OnActive() override;
  // SystemPanelCommit.
  void EnterClosingConfirmed() override;
  // DrawHmclSystemPanel.
  void DrawState() override;
  // Operation 11: the current item (the first axis's cursor).
  virtual int32_t CurrentItem();
  // Operation 25: the second axis {cursor, count, wrap, enabled 1}.
  virtual void ConfigureRowValues(int32_t count, int32_t cursor, int32_t wrap);
  // The block's moved-word handler: SystemPanelMoved.
  void OnMovedThisFrame() override;
  // A: SystemPanelChoose; B: SystemPanelBack.
  int32_t AcceptsConfirm() override { return 1; }
  void OnConfirmPressed() override;
  int32_t AcceptsCancel() override { return 1; }
  void OnCancelPressed() override;
  // While the block is busy (its state word 2): SystemPanelPulse.
  void InputReaction() override;

  SystemPanelItem items[3];
  uint8_t workingOptions[MatchSettingsLayout::kSize];
  uint8_t savedOptions[MatchSettingsLayout::kSize];
  // The page's phases (`phase`): a save or a load in progress; a load that
  // took covers the screen, resets the fighters and their slots, then the
  // page closes.
  enum Phase : int32_t {
    kSystemIdle = 0,
    kSystemAwaitSave = 1,
    kSystemAwaitLoad = 2,
    kSystemCoverForLoad = 3,
    kSystemResetFighters = 4,  // once the overlay covers the screen
    kSystemWaitAfterReset = 5,
    kSystemResetSlots = 6,
    kSystemAwaitSlots = 7,
  };
  int32_t phase = kSystemIdle;
  SystemFlowController flowController;
  int32_t waitCounter = 0;
  uint32_t completionWord = 0;
  // Whether the page took presses at its last active frame (a pad script's
  // wait for it ends the frame after it first does).
  bool tookPresses = false;
};

// The options record of the record store's statics (null without a store).
uint8_t* SystemPanelStaticsOptions();

// ConstructHmclSystemPanel (memory, group, controller, item): the page in
// place; null memory gives null. DeleteHmclSystemPanel: destroyed, its block
// freed when bit 0 of flags is set.
HmclSystemPanel* ConstructHmclSystemPanel(void* memory, HandlerGroup group, int32_t controller, int32_t item);
void DeleteHmclSystemPanel(HmclSystemPanel* panel, uint32_t flags);

void SystemPanelBack(HmclSystemPanel* panel);
void SystemPanelDefaults(HmclSystemPanel* panel);
void SystemPanelMoved(HmclSystemPanel* panel);
void SystemPanelItemHighlight(HmclSystemPanel* panel);
void SystemPanelPulse(HmclSystemPanel* panel);
void DrawHmclSystemPanel(HmclSystemPanel* panel);
// The item-2 text id from the working option byte.
void RefreshSystemPanelOptionText(HmclSystemPanel* panel);

// The settings flow.
void SystemPanelChoose(HmclSystemPanel* panel);
void StartSystemFlowA(SystemFlowController* controller);
void StartSystemFlowB(SystemFlowController* controller);
void SystemPanelCommit(HmclSystemPanel* panel);
void SystemPanelStep(HmclSystemPanel* panel);
void SystemPanelResetFighters(HmclSystemPanel* panel);
