// The sub-panel menu: a three-item menu an in-game screen keeps over the 2D
// scene of display slot 0. Each item opens a sub-panel (two paged text
// panels and the settings panel); the menu labels and colours its items,
// shows the current item's help, points the game manager's caption at the
// current item and runs the open sub-panel until it ends.
//
// Item states: 0 available, 1 shown but confirming does nothing, 2 shown
// but unavailable (confirming explains it through the request hub), 3
// hidden (the cursor skips it).
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "ui/input/named_param_block.h"

class Object2D;
class HmclPanelState;

class HmclSubPanelMenu final : public StateObject, public NamedParamBlock {
 public:
  // ConstructHmclSubPanelMenu (this, heap, group, controller, spare,
  // startItem); heap and spare are not read.
  HmclSubPanelMenu(int32_t heap, HandlerGroup group, int32_t controller, int32_t spare, int32_t startItem);
  // DestroyHmclSubPanelMenu: the stored settings copied to the game statics,
  // the scene's layer rebuilt, the sub-panel deleted.
  ~HmclSubPanelMenu() override;

  // State 1: the fade-in, then the menu is activated (input on, state 2);
  // state 2: RunSubPanelMenu and the cursor; state 4: the fade-out, then
  // state 5.
  void OnOpeningState() override;
  void OnActiveState() override;
  void OnClosingDismissedState() override;
  // The list part's operations: the cursor moved (6) and its event (20).
  void OnInputAccepted(int32_t direction) override;
  void OnMovedThisFrame() override;
  // The pad's confirm opens the current item's sub-panel; an item that is
  // not available shows its message instead.
  int32_t AcceptsConfirm() override;
  void OnConfirmPressed() override;
  // The pad's back leaves the menu.
  int32_t AcceptsCancel() override { return 1; }
  void OnCancelPressed() override;

  // Operation 11: the current item (the list cursor).
  virtual int32_t CurrentItem();
  // Operation 5: active again after a sub-panel or a message ended.
  virtual void Activate();
  // Operation 6: after a sub-panel was opened.
  virtual void SubPanelOpened();
  // The two forwarders gated by the fade's extra word.
  void ForwardA();
  void ForwardB();

  HmclPanelState* subPanel = nullptr;
  Object2D* sceneObject = nullptr;
  FloatParam fade;
  // The gate word the two forwards test (the word after the fade).
  uint32_t fadeGateWord = 0;
  int32_t awaitingHub = 0;
  int32_t controller;
  int32_t itemStates[3] = {};
  int32_t laidOut = 0;
  int32_t confirmed = 0;
  uint32_t forwards = 0;
};

void OpenSubPanelMenu(HmclSubPanelMenu* menu);
void RunSubPanelMenu(HmclSubPanelMenu* menu);
void DrawSubPanelMenu(HmclSubPanelMenu* menu);
void MoveSubPanelMenuCursor(HmclSubPanelMenu* menu);
void OnSubPanelMenuCursorMoved(HmclSubPanelMenu* menu);
void OpenSubPanel(HmclSubPanelMenu* menu);
void ColourSubPanelMenuItems(HmclSubPanelMenu* menu);
void FitSubPanelMenuLabels(HmclSubPanelMenu* menu);
void ShowSubPanelMenuHelp(HmclSubPanelMenu* menu);
// The three-choice layout (`ChoicePanelLayout`): laid out; every choice's
// help element placed at resource record 0's coordinates times the layout
// scale; only the current choice's shown; the items' colours refreshed.
void ChoicePanelLayout(HmclSubPanelMenu* menu);
// `ChoicePanelPlaceChoices`: each choice's help element hidden and placed
// at resource record 2's coordinates, the current choice's at record 0's.
void ChoicePanelPlaceChoices(HmclSubPanelMenu* menu);
void EndSubPanelMenuHubWait(HmclSubPanelMenu* menu);
// The menu's operations on its items: select the first item that is not
// hidden from a start (a start outside 0..2 wraps to 0 first; at most one
// lap, and with every item hidden the start stays); point the caption at
// the current item; post the unavailable item's message; confirm; leave.
void ChoicePanelSelect(HmclSubPanelMenu* menu, int32_t count, int32_t start);
void ChoicePanelTargetCurrent(HmclSubPanelMenu* menu, int32_t argument);
uint32_t ChoicePanelSubmit(HmclSubPanelMenu* menu);
uint32_t ChoicePanelConfirm(HmclSubPanelMenu* menu);
void ChoicePanelLeave(HmclSubPanelMenu* menu);
// The three-choice panel of the in-game screens is this menu.
