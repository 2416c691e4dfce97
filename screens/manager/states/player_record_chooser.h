// The player record chooser: the front-end state in which the player picks
// one of the seven player records (or an eighth, extra item), or one of
// three actions on the selected record. It owns the scene object of the
// screen set its mode belongs to and the statistics panel of the selected
// record, issues the record requests about it through the request hub and
// applies their answers to the records and the store.
#pragma once

#include <cstdint>

#include "screens/manager/handler_parts.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/screen_set_scene.h"
#include "screens/manager/states/state_class_frame.h"

class RecordStatsPanel;

class PlayerRecordChooser final : public HmclStateClass, public NamedParamBlock, public ManagerJobPart {
 public:
  // PlayerRecordChooserInit (object, heap, mode, player): the members, the
  // button mask, then SetupRecordChooser, which leaves it idle.
  PlayerRecordChooser(int32_t heapIndex, int32_t mode, int32_t player);
  // Deletes the scene object and the panel.
  ~PlayerRecordChooser() override;

  void EnterIdle() override;
  void EnterOpening() override;
  void EnterActive() override;
  void EnterClosingConfirmed() override;
  void EnterClosingDismissed() override;
  void EnterClosed() override;
  void OnIdle() override;
  void OnActive() override;
  void OnClosingConfirmed() override;
  // The block's cursor handler (ChooserCursorMoved), for the first axis's
  // two directions (1 up, 2 down); the buttons' codes move no cursor.
  void OnInputAccepted(int32_t direction) override;
  // A confirm refused (a row not open to the record) is only logged.
  void OnInputRefused(int32_t code) override;
  // Each frame: the pads, the confirm and back buttons, then the cursor.
  void ListenerFrame() override;
  // The block's confirm button (ChooserConfirm, asked ChooserItemEnabled
  // first) and its back button (ChooserBack).
  int32_t AcceptsConfirm() override;
  void OnConfirmPressed() override;
  int32_t AcceptsCancel() override { return 1; }
  void OnCancelPressed() override;
  // DrawRecordChooser.
  void JobRun() override;
  void DrawState() override;
  // The block's confirm and back buttons and its two queries.
  virtual void Confirm();
  virtual void Back();
  virtual uint32_t ItemEnabled();
  virtual uint32_t NotDetailMode();

  int32_t heapIndex;
  int32_t mode = 0;
  int32_t tableSelect = 0;
  // The hand-off of a chosen record to the scene object's select flow
  // (`sceneHandoff`).
  static constexpr int32_t kHandoffNone = 0;
  static constexpr int32_t kHandoffChoose = 1;      // the choice, once the flow waits for it
  static constexpr int32_t kHandoffAwaitEnd = 2;    // until the flow has ended
  static constexpr int32_t kHandoffPrepareUse = 3;  // a new record made ready for use
  // The hub requests the chooser asks (`pendingRequest`): the choice of
  // paying or stepping, the payment, the steps, the notice of raised values
  // and the record's release.
  static constexpr int32_t kRequestNone = 0;
  static constexpr int32_t kRequestPayOrStep = 1;
  static constexpr int32_t kRequestPay = 2;
  static constexpr int32_t kRequestStep = 3;
  static constexpr int32_t kRequestRaisedNotice = 4;
  static constexpr int32_t kRequestRelease = 5;
  int32_t sceneHandoff = kHandoffNone;
  int32_t pendingRequest = kRequestNone;
  int32_t outcome = 0;
  int32_t playerArgument;
  int32_t selectedRecord = 0;
  FloatParam fade;
  ParamTable params;
  PlayerDataFlow* sceneObject = nullptr;
  int32_t recordFlags[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  int32_t actionFlags[3] = {1, 1, 1};
  RecordStatsPanel* statsPanel = nullptr;
  int32_t panelCloseMode = 2;
  char textBuffers[4][hmcl_data::kChooserTextBytes] = {};
  const char* textPointers[4];
  const char* optionLabels[2] = {};
  int32_t optionEnabled[2] = {1, 1};
  int32_t requestTotal = 0;
  int32_t stepValues[8] = {};
  int32_t stepCount = 0;
  int32_t stepsLeft = 0;
  int32_t recordTotal = 0;
  // Whether the chooser took presses on the frame before (a pad script
  // waits for the first frame it takes them).
  bool tookPresses = false;
};

PlayerRecordChooser* PlayerRecordChooserInit(void* memory, int32_t heapIndex, int32_t mode, int32_t player);
void SetupRecordChooser(PlayerRecordChooser* chooser, int32_t mode, int32_t player);
void RefreshChooserLists(PlayerRecordChooser* chooser);
void RefreshRecordList(PlayerRecordChooser* chooser);
void RefreshActionList(PlayerRecordChooser* chooser);
void ChooserConfirm(NamedParamBlock* block);
void ChooserBack(NamedParamBlock* block);
uint32_t ChooserItemEnabled(NamedParamBlock* block);
uint32_t ChooserNotDetailMode(NamedParamBlock* block);
void ChooserCursorMoved(NamedParamBlock* block);
void PrepareRecordRequest(PlayerRecordChooser* chooser, int32_t kind);
void SelectChooserTable(PlayerRecordChooser* chooser, int32_t list);
void DrawRecordChooser(PlayerRecordChooser* chooser);
