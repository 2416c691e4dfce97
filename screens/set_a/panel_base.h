// The base of every panel of screen set A (`ScreenSetAPanel`), the panel host
// included: a state object (the per-state frame operations), an input part
// (the two menu cursors and the pad words) and a render job that draws the
// panel's scene entry, then the shared members: the registered elements,
// the two requests, the display, the fade and parameter table, the panel's
// own player-data flow, the text buffers, the scrolling list, the state-name
// buffers and the row objects.
//
// The state operations: state 0 opens the panel (state 1, fading in),
// state 1 waits for the fade (then slot 5: state 2, live), state 2 runs the
// class's update, states 3 and 4 leave forward and backward (fading out,
// then the close step's count), state 5 keeps the panel alive undrawn.
// The operations keep their slot numbers in the comments.
#pragma once

#include <cstdint>

#include "match/state/actor_model_params.h"
#include "screens/float_param.h"
#include "screens/manager/handler_parts.h"
#include "screens/service_request.h"
#include "screens/set_a/panel_request.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_common/list_state.h"
#include "screens/set_common/panel_input.h"
#include "screens/set_common/panel_states.h"
#include "screens/set_common/player_data_flow.h"

class Object2D;
class ScreenSetAPanel;
struct PanelIdRecord;

// {enabled, selected} of one option or row (`ModeEntry`, `rowPairs`).
struct PanelItemFlags {
  int32_t enabled = 1;
  int32_t selected = 0;
};

// One row object of the edit panels (`CreateRowObjects`): a named holder
// of four floats (its words 5..8, kept big-endian as the actor's parameter
// values are) that a parameter of the game state's actor reads while the
// object is bound to it.
struct PanelRowObject {
  char name[16] = {};
  int32_t rowWord = 0;
  uint8_t values[16] = {};
  ParamBuffer holder{values, 16};
};

// The input part of a panel: it forwards its operations to the panel.
class ScreenSetAPanelInput : public ScreenSetPanelInput {
 public:
  ScreenSetAPanelInput(ScreenSetAPanel* panel, int32_t group, int32_t key)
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
  ScreenSetAPanel* panel;
};

class ScreenSetAPanel : public StateObject, public ManagerJobPart {
 public:
  // ConstructScreenSetAPanel (panel, request).
  explicit ScreenSetAPanel(const PanelRequest* request);
  // DestroyScreenSetAPanel: the state names released, the row objects freed.
  ~ScreenSetAPanel() override;

  // The state object's operations (slots 14..19).
  void OnIdleState() override { OpenStep(); }
  void OnOpeningState() override;
  void OnActiveState() override { UpdateLive(); }
  void OnClosingConfirmedState() override;
  void OnClosingDismissedState() override;
  void OnClosedState() override {}
  // The render job: DrawScreenSetAPanel.
  void JobRun() override;

  // The class's operations; the defaults are the base's.
  virtual void OpenStep();                                  // state 0: PanelBeginFadeIn
  virtual void RefreshDisplay() {}                          // the class's refresh, run before the base steps
  virtual void UpdateLive();                                // state 2: RefreshDisplay, then CallPanelRedraw
  virtual void Redraw();                                    // 4: CallPanelRedraw runs it; PanelDrawStepA
  virtual void FadeInDone();                                // 5: PanelEnterLive
  virtual void MoveForward();                               // 6: PanelLeaveForward
  virtual void MoveBackward();                              // 7: PanelLeaveBackward
  virtual void ClosePanel();                                // 8: the panel is finished
  virtual uint32_t IsFinished() { return finished; }        // 9
  virtual uint32_t MovedForward() { return movedForward; }  // 12
  virtual void OnLeaveStart();                              // 21: StartPanelLeave
  virtual void OnState1Start();                             // 23: StartPanelFadeInDefault
  virtual void SetPanelMarker(int32_t marker, int32_t on);  // 27
  virtual int32_t ApplyToListSlot(int32_t slot, int32_t itemKey);  // 28: ApplyStateSlotA
  virtual int32_t ApplySlotRecord(int32_t slot, const uint8_t* record, int32_t argument);  // 29
  virtual int32_t ListSlotItemKey(int32_t slot);          // 30: GetStateArrayEntryId
  virtual int32_t SnapshotParticipant(int32_t id);        // 31: QueryStateModuleTrue
  virtual void RefreshContext(int32_t id, int32_t slot);  // 32: SelectStateSlot
  virtual int32_t SelectedIdIndex(int32_t slot);          // 33: GetCurrentPlayerSlotId
  // The base's two empty operations are the screen sets' shared empty one.
  virtual void OnCloseStep();                                                         // 35: ScreenSetNoOp
  virtual uint32_t SubmitPanelRequest(const ServiceRequest* request, uint32_t tag);   // 37
  virtual uint32_t ShowPanelMessage(int32_t textId, uint32_t context, int32_t kind);  // 38
  virtual void HubReadyHook();          // 39: ClearPendingServiceRequest
  virtual int32_t FlowValue();          // 40: the current player
  virtual void AfterMotionListBuilt();  // 41: ScreenSetNoOp

  // The input part's operations (the class's confirm, back, ...).
  virtual void InputUpdate();  // the part's cursor update (lists: ListInputStep)
  virtual void Confirm() {}
  virtual void Back() {}
  virtual void Sort() {}
  virtual void Secondary() {}
  virtual int32_t CanConfirm() { return 1; }
  // Slots 6 and 7 of the input block: a cursor move or an accepted button
  // (its listener code), a move blocked at an end or a refused button.
  virtual void OnInputAccepted(int32_t) {}
  virtual void OnInputRefused(int32_t) {}
  virtual void SelectionChanged();  // slot 20 (the block's OnMovedThisFrame): PanelHighlightStep

  ScreenSetAPanelInput input;
  int32_t slotTable[set_a_data::kSlotTableEntries];  // `displayRecordTable`
  PanelRequest ownRequest;                           // `ownDesc`
  PanelRequest nextRequest;
  Object2D* display = nullptr;  // `displayObject`
  void* displayAux = nullptr;
  FloatParam fade;
  ParamTable params;       // `paramTable`
  int32_t closeCount = 0;  // `frameCounter`
  int32_t kind;
  int32_t displayPhase = kPanelPhaseIdle;  // `phase`
  PlayerDataFlow flowMember;
  uint32_t dialogContext = set_a_data::kNoDialog;  // `pendingDialog`
  char textBuffers[set_a_data::kTextBuffers][set_a_data::kTextBufferBytes] = {};
  const char* textBufferPtrs[set_a_data::kTextBuffers + 1] = {};  // `textBufferList`, null-terminated
  ListState list;                                                 // `listState`
  char* stateNames[8] = {};
  PanelRowObject* highlightObjects[8] = {};  // `rowObjects`: two per part 0..3
  uint32_t finished = 0;
  uint32_t movedForward = 0;
};

ScreenSetAPanel* DeleteScreenSetAPanel(ScreenSetAPanel* panel, uint32_t flags);

// The state operations (Algorithms 3 of the base).
void PanelEnterIdle(ScreenSetAPanel* panel);
void PanelBeginFadeIn(ScreenSetAPanel* panel);
void PanelEnterLive(ScreenSetAPanel* panel);
// The set opens: the next panel to go live is the first to take presses.
void NoteScreenSetAOpened();
void PanelLeaveForward(ScreenSetAPanel* panel);
void PanelLeaveBackward(ScreenSetAPanel* panel);
void PanelEnterFinished(ScreenSetAPanel* panel);
// Input off while the fade runs; on once it ended (not while the hold word
// is 2 or the pad is held).
void PanelDrawStepA(ScreenSetAPanel* panel);
// Slot 5 once the fade ended.
void PanelDrawStepB(ScreenSetAPanel* panel);
// Once the fade ended: slot 35, the count up, the drawing off, slot 8 from
// the third count on.
void PanelCloseStep(ScreenSetAPanel* panel);
// The highlight pulse restarted when the cursor moved this frame.
void PanelHighlightStep(ScreenSetAPanel* panel);
void DrawScreenSetAPanel(ScreenSetAPanel* panel);
// Slot 4 of the panel (its draw step A unless the class changes it).
void CallPanelRedraw(ScreenSetAPanel* panel);
uint32_t SubmitPanelServiceRequest(ScreenSetAPanel* panel, const ServiceRequest* request, uint32_t tag);
void RequestPanelService(ScreenSetAPanel* panel, int32_t value, uint32_t argument, int32_t kind);
void ClearPendingServiceRequest(ScreenSetAPanel* panel);
uint32_t IsPanelParamArmed(const ScreenSetAPanel* panel);
void EmitPanelButtonFeedback(ScreenSetAPanel* panel, uint32_t mask, int32_t third);
void AddToSlotTable(ScreenSetAPanel* panel, int32_t id);
// The slot images of a panel showing the item info block (the edit panels,
// the owned item menu): its heading, then the info item's picture and its
// grade's.
void AddInfoImagesToSlotTable(ScreenSetAPanel* panel, int32_t heading);
void ClearSlotElementImages(ScreenSetAPanel* panel);
void SetElementValue(ScreenSetAPanel* panel, int32_t element, int32_t value);
void StartPanelFadeIn(ScreenSetAPanel* panel, int32_t n);
void StartPanelFadeOut(ScreenSetAPanel* panel, int32_t n);
void StartPanelFadeInDefault(ScreenSetAPanel* panel);
void StartPanelLeave(ScreenSetAPanel* panel);
void AllocateStateNames(ScreenSetAPanel* panel);
void ReleaseStateNames(ScreenSetAPanel* panel);
// The eight row objects (four parts of two), named from the image table on
// the panel's heap; the base's destructor frees them.
void CreateRowObjects(ScreenSetAPanel* panel);
void ReleaseRowObjects(ScreenSetAPanel* panel);
// The message answer protocol: once the request hub has an answer, the
// pending context is noted and cleared (slot 39) and answered: 1 when the
// hub accepted (its second state word and its phase word 1), 0 otherwise;
// -1 when no answer came this frame. `context` receives the noted value.
int32_t TakePanelAnswer(ScreenSetAPanel* panel, uint32_t* context);
// The selected entry of a list of `capacity` entries: cursor row + scroll
// offset, entry 0 outside 0..capacity-1.
int32_t SelectedListIndex(const ScreenSetAPanel* panel, int32_t capacity);
// Key 0 of the parameter table as the integer grey the highlights take.
float PanelFadeGrey(const ScreenSetAPanel* panel);
// The fade grey as a tint (grey times TintScale).
float PanelFadeTint(const ScreenSetAPanel* panel);
// One option row of a menu: the normal element hidden while selected, the
// highlight shown while selected and tinted with the grey, the tint element
// shown in the normal colour when enabled, else the dimmed one (negative
// numbers: no such element).
void RefreshOptionRow(ScreenSetAPanel* panel, int32_t normalElement, int32_t highlightElement,
                      int32_t tintElement, int32_t selected, int32_t enabled, float grey);
// A list slot's picture and its name in both name elements.
void BindSlotTitle(ScreenSetAPanel* panel, int32_t slot, int32_t imageElement, int32_t nameElementA,
                   int32_t nameElementB);
// An entry's count and its 1-based place in the list (selection word 4),
// each in its 8-byte text.
void BindCountAndPosition(ScreenSetAPanel* panel, int32_t count, int32_t countElement, char* countText,
                          int32_t positionElement, char* positionText);
// The panel's request words for leaving: kind and direction, then slot 6
// (forward) or 7 (back).
void LeavePanel(ScreenSetAPanel* panel, int32_t kind, int32_t direction);
