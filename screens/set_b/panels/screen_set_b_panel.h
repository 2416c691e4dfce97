// The base of every panel of screen set B (`ScreenSetBPanel`, the panels'
// `ScreenSetBPanelCore`), the host panel included: a state object (its
// per-state operations, group from the descriptor), an input part (the
// shared menu input block: the list input and the buttons) and a job part
// that draws the panel's scene entry of display slot 9; then the slot table
// of registered elements, its own and its hand-over descriptors, the
// display, the fade and parameter keys, its own flow host, the ten text
// buffers and the list window.
//
// States: 0 opens, 1 fades in, 2 is live, 3 and 4 leave (forward with a
// result, backward without), 5 is finished; the phase word says which entry
// ran last (4 after 0, 1 after 1, 3 after 2, 2 after 3 and 4).
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/manager/handler_parts.h"
#include "screens/set_b/panels/panel_desc.h"
#include "screens/set_b/screen_set_b_sequence.h"
#include "screens/set_b/set_b_data.h"
#include "screens/set_common/list_state.h"
#include "screens/set_common/panel_input.h"
#include "screens/set_common/panel_states.h"

class Object2D;
class ScreenSetBPanel;

// The input part (`namedParams`): it forwards its operations to the panel.
class ScreenSetBPanelInput : public ScreenSetPanelInput {
 public:
  ScreenSetBPanelInput(ScreenSetBPanel* panel, int32_t group, int32_t key)
      : ScreenSetPanelInput(group, key), panel(panel) {}
  void InputUpdate() override;
  void InputConfirm() override;
  void InputBack() override;
  void InputSort() override;
  void InputSecondary() override;
  int32_t CanConfirm() override;
  void OnInputAccepted(int32_t code) override;
  void OnInputRefused(int32_t code) override;
  void OnMovedThisFrame() override;
  ScreenSetBPanel* panel;
  // The word the press counter clears (`holdWord` of the press counter;
  // the input's `inputMode` is the block's holdState).
  int32_t holdWord = 0;
};

class ListStateObject;

class ScreenSetBPanel : public StateObject, public ManagerJobPart {
 public:
  // ScreenSetBPanelInit (panel, desc).
  explicit ScreenSetBPanel(const PanelDesc* desc);
  // ScreenSetBPanelDestroy.
  ~ScreenSetBPanel() override;

  // The state handlers: 0 opens (state 1), 1 waits for the fade (then
  // state 2), 2 runs LiveStep, 3 and 4 wait for the fade out and finish.
  void OnIdleState() override;
  void OnOpeningState() override;
  void OnActiveState() override { LiveStep(); }
  void OnClosingConfirmedState() override { LeaveStep(); }
  void OnClosingDismissedState() override { LeaveStep(); }
  void OnClosedState() override {}
  // The panel drawing (the job part).
  void JobRun() override;

  // The class's operations (the primary table's, in table order).
  virtual void ContentReady() {}
  virtual void ArmedStep() {}          // `Resume`
  virtual void FinishWithResult();     // `LeaveForward`: state 3, result 1
  virtual void FinishWithoutResult();  // `LeaveBackward`: state 4, result 0
  virtual void PressLimitReached() {}  // `OnAttemptsExhausted`
  virtual int32_t IsFinished() { return finished; }
  virtual int32_t Result() { return result; }
  virtual int32_t HostFinished() { return result; }
  virtual void AfterEnterLeaving();  // the leave fade
  virtual void AfterEnterOpening();  // the fade in
  // `OnItemEquipped`: the column's record key handed to the game state
  // (CommitStateSelection); `last` marks the last of a series.
  virtual void ApplyColumnRecord(int32_t a, int32_t column, int32_t key, int32_t last);
  // `HeldItemId`: the item id of the owned entry the current player holds
  // in the category's slot; -1 when it holds none.
  virtual int32_t ColumnRecordKey(int32_t category);
  virtual void PrepareColumnRecord(int32_t) {}      // `BeforeEquipHook`
  virtual void RefreshContext(int32_t, int32_t) {}  // `ParticipantHook`
  // `HeldEntryIndex`: the owned-entry index held there; -1 for none.
  virtual int32_t SelectedIdIndex(int32_t category);
  virtual void CountedPress() {}             // `OnAttempt`
  virtual void SelectionChanged(int32_t) {}  // `TargetItem`
  virtual void LayoutFilled() {}             // `RefreshPanel`
  // The live frame (state 2); the default gates the input by the fade.
  virtual void LiveStep();
  // States 3 and 4: once the leave fade ended, a few frames undrawn, then
  // finished (state 5).
  virtual void LeaveStep();

  // The input part's operations.
  virtual void IdleStep();   // the input off
  virtual void InputStep();  // the input on
  virtual void InputUpdate();
  virtual void Confirm() {}
  virtual void Back() {}
  virtual void Sort() {}
  virtual void Secondary() {}
  virtual int32_t CanConfirm() { return 1; }
  virtual void CursorMoved(int32_t) {}
  virtual void CursorAtEnd(int32_t) {}
  virtual void CursorFrameMoved() {}
  // `PanelFlowHostIdle`: 0 without a ready game state; else 1 while the
  // panel's flow host runs no flow.
  virtual int32_t FlowHostIdle();

  ScreenSetBPanelInput namedParams;
  int32_t slotTable[set_b_data::kSlotTableEntries];
  PanelDesc ownDesc;
  PanelDesc handoverDesc;
  Object2D* displayObject = nullptr;
  void* displayObjectB = nullptr;
  FloatParam fade;
  ParamTable paramKeys;
  uint32_t backPressCount = 0;
  int32_t kindAtConstruction;
  int32_t phase = kPanelPhaseIdle;
  ScreenSetBFlowHost flowHost;
  uint32_t pendingRequest = set_b_data::kNoPendingRequest;  // `dialogTag`
  char textBuffers[set_b_data::kTextBuffers][set_b_data::kTextBufferBytes] = {};
  const char* textBufferList[set_b_data::kTextBuffers] = {};
  ListState listState;
  int32_t closeCount = 0;
  int32_t finished = 0;
  int32_t result = 0;
};

ScreenSetBPanel* ScreenSetBPanelDelete(ScreenSetBPanel* panel, uint32_t flags);

void PanelEnterIdle(ScreenSetBPanel* panel);
void PanelBeginFadeIn(ScreenSetBPanel* panel);
void PanelEnterLive(ScreenSetBPanel* panel);
// The set opens: the next panel to go live is the first to take presses.
void NoteScreenSetBOpened();
void PanelLeaveForward(ScreenSetBPanel* panel);
void PanelLeaveBackward(ScreenSetBPanel* panel);
// The fade restarts: A fades in, B fades out (and takes the input off, the
// HMCl targets stepped); the timed forms over n + 1 frames, run once.
void PanelFadeStartA(ScreenSetBPanel* panel);
void PanelFadeStartB(ScreenSetBPanel* panel);
void PanelFadeStartTimedA(ScreenSetBPanel* panel, int32_t n);
void PanelFadeStartTimedB(ScreenSetBPanel* panel, int32_t n);
// The panel's picture at its fade's level; nothing at fade zero, while
// finished or while the motion cue suppresses drawing.
// With a status item (the catalogue lists' list object) it is drawn over
// the picture.
void DrawScreenSetBPanel(ScreenSetBPanel* panel, ListStateObject* statusItem = nullptr);
// Stores the id into the first free (-1) word of the slot table; nothing
// when the table is full.
void AddToSlotTable(ScreenSetBPanel* panel, int32_t id);
