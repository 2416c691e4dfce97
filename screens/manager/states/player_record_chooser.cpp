/*
 * Runs a screen with two lists, seven player records plus an eighth row, and three actions for the
 * selected record, and turns the choice into an outcome code, a select flow of the scene object or
 * a question to the request hub. Control passes from idle through opening and active to a closing,
 * which either ends the chooser or reopens it with the table named by panelCloseMode. While active
 * it polls the scene flow and the hub; pendingRequest remembers which question was put. Flags,
 * cursor and selectedRecord must be set before a refresh, which writes them into the shared
 * front-end scene.
 */
#include "screens/manager/states/player_record_chooser.h"

#include <new>

#include "base/blob.h"
#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/resource_handle.h"
#include "engine/game_root.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/slots/category_ids.h"
#include "engine/text/string_utils.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/fighter/facade_cues.h"
#include "runtime/xapi/xtest_events.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/states/detail/state_words.h"
#include "screens/manager/states/record_stats_panel.h"
#include "screens/manager/states/screen_set_scene.h"
#include "screens/object_element_writes.h"
#include "screens/service_request.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/input/input_data.h"
#include "ui/input/input_focus.h"
#include "ui/input/listener_input.h"
#include "ui/object2d/object2d_services.h"

namespace hd = hmcl_data;

namespace {

using state_words::ActiveController;

// Records are numbered 0 to 6, so the eighth row of the list, row 7, fails this test.
bool ValidRecord(int32_t n) { return n >= 0 && n <= 6; }

// Gives an empty string in place of null, so callers can use the result as text without a check.
// Otherwise the pointer leads into the record itself, not to a copy.
const char* RecordName(int32_t n) {
  const uint8_t* record = GetPlayerRecord(n);
  return record != nullptr ? reinterpret_cast<const char*>(record + IdRecordLayout::kName) : "";
}

// The components are big-endian 32-bit integers at bytes 0, 4 and 8. Just the first three tint
// values are written, and a missing element or colour leaves the tint as it was.
void SetColour(Scene2DElement* e, const ResourceRecord* record) {
  if (e == nullptr || record == nullptr) return;
  for (int32_t c = 0; c < 3; ++c)
    e->tint[c] = float(int32_t(LoadBE32(record->bytes + 4 * c))) * hd::kStatsColourScale;
}

void SetGrey(Scene2DElement* e, float value) {
  if (e == nullptr) return;
  for (int32_t c = 0; c < 3; ++c) e->tint[c] = value;
}

void ShowText(Scene2DElement* e, const char* text) {
  if (e == nullptr) return;
  e->content = text;
  e->numberShown = 0;
}

// Takes 64 bits so that the sum or difference of two 32-bit amounts cannot overflow before it is
// held to the range 0 to kChooserPoolMax.
int32_t ClampPool(int64_t value) {
  if (value < 0) return 0;
  if (value > hd::kChooserPoolMax) return hd::kChooserPoolMax;
  return int32_t(value);
}

uint16_t StepAllowance() { return WordEntryValue(FindWordEntry(GetRecordStoreBase(), 0)); }

// Writes back the values PrepareRecordRequest worked out, so that must have run for the same
// record first. Entry 0 is left alone. After a payment in full the values are still zero, which
// sets entries 1 to 7 to 0.
void ApplyStepValues(PlayerRecordChooser* c) {
  uint8_t* record = GetPlayerRecord(c->selectedRecord);
  for (int32_t i = 1; i <= 7; ++i) SetSlotEntryValue(record, 1, i, c->stepValues[i]);
  FacadePlayCue(hd::kChooserApplyCue);
  SetRecordStoreFlag(0);
}

// The first i from 1 whose step value is above 0, or 0 when none is.
int32_t FirstPositive(const PlayerRecordChooser* c) {
  for (int32_t i = 1; i <= 7; ++i)
    if (c->stepValues[i] > 0) return i;
  // 0 can stand for "none" because the search starts at 1.
  return 0;
}

void FormatInteger(char* buffer, int32_t value) {
  FormatString(buffer, hd::kChooserTextBytes, hd::kPanelNumberFormatA, value);
}

}  // namespace

PlayerRecordChooser::PlayerRecordChooser(int32_t heapIndex, int32_t mode, int32_t player)
    : HmclStateClass(hd::kChooserGroup),
      NamedParamBlock(hd::kChooserGroup, -1),
      ManagerJobPart(hd::kChooserJobGroup),
      heapIndex(heapIndex),
      playerArgument(player),
      fade(hd::kChooserFadeGroup),
      params(hd::kChooserParamsGroup, 1) {
  inputPart = this;
  drawPart = this;
  fadePart = &fade;
  // The pointers are fixed once to the object's own buffers. A request can therefore be given the
  // pointer array before the texts are formatted into the buffers.
  for (int32_t i = 0; i < 4; ++i) textPointers[i] = textBuffers[i];
  SetListenerController(this, ActiveController());
  // Setup reads heapIndex, writes params and ends by entering the idle state, so it comes after
  // the members and parts are in place.
  SetupRecordChooser(this, mode, player);
}

PlayerRecordChooser::~PlayerRecordChooser() {
  ScreenSetScenes().Delete(sceneObject);
  sceneObject = nullptr;
  DeleteHeapObject(statsPanel, 1);
  statsPanel = nullptr;
}

void PlayerRecordChooser::EnterIdle() { SetObjectIdle(this); }

// Reached from OnIdle, and again from OnClosingConfirmed when the chooser comes back with another
// table, so the fade in starts over each time.
void PlayerRecordChooser::EnterOpening() {
  SetObjectOpening(this);
  SetHmclDrawSwitch(this, 1);
  FloatParamInitA(&fade);
  // Without a panel (its allocation failed) there is nothing to open.
  if (IsPlayerRecordActive(selectedRecord) != 0 && statsPanel != nullptr) statsPanel->EnterOpening();
}

void PlayerRecordChooser::EnterActive() {
  SetObjectActive(this);
  SetHmclDrawSwitch(this, 1);
  EnablePadInput(this);
  // Makes ListenerFrame treat the next frame that takes presses as a new start and note its test
  // event again.
  tookPresses = false;
}

namespace {

// Either closing: drawn, no presses, the fade going out; the panel closes
// confirmed with a dismissed chooser too.
void StartClosing(PlayerRecordChooser* chooser) {
  SetHmclDrawSwitch(chooser, 1);
  DisablePadInput(chooser);
  FloatParamInitB(&chooser->fade);
  // 2 names no table to come back to, so the panel closes along with the chooser. With 0 or 1
  // OnClosingConfirmed reopens the chooser on that table, and the panel is not closed here.
  if (chooser->panelCloseMode == 2 && chooser->statsPanel != nullptr)
    chooser->statsPanel->EnterClosingConfirmed();
}

// The choice goes to the scene object's select flow; no presses until the
// active state has seen it through.
void HandOffToScene(PlayerRecordChooser* chooser) {
  chooser->sceneHandoff = PlayerRecordChooser::kHandoffChoose;
  if (chooser->sceneObject != nullptr) ScreenSetScenes().StartSelectFlow(chooser->sceneObject);
  // The chooser stays active so that OnActive can poll the flow. A cursor move in the meantime
  // would change selectedRecord before ChooseRecord reads it.
  DisablePadInput(chooser);
}

}  // namespace

void PlayerRecordChooser::EnterClosingConfirmed() {
  SetObjectClosingConfirmed(this);
  StartClosing(this);
}

void PlayerRecordChooser::EnterClosingDismissed() {
  SetObjectClosingDismissed(this);
  StartClosing(this);
}

void PlayerRecordChooser::EnterClosed() {
  SetObjectClosed(this);
  SetHmclDrawSwitch(this, 0);
  DisablePadInput(this);
}

void PlayerRecordChooser::OnIdle() {
  // In modes 3 to 7, opened with an active record, a changed profile goes through the save flow
  // before the chooser opens. One pass starts the flow and returns, later passes return until it
  // has finished. In the other cases the chooser opens on the first idle pass.
  if (mode >= 3 && mode <= 7 && IsPlayerRecordActive(playerArgument) != 0 && sceneObject != nullptr) {
    ScreenSetScenePort& scenes = ScreenSetScenes();
    if (scenes.GetProfileChanged(sceneObject) != 0) {
      if (scenes.IsFlowIdle(sceneObject) != 0) {
        scenes.StartSaveFlow(sceneObject, 0);
        return;
      }
      if (scenes.IsSaveFlowFinished(sceneObject) == 0) return;
    }
  }
  EnterOpening();
}

void PlayerRecordChooser::OnClosingConfirmed() {
  // The table is switched after the fade out has ended, so the change of lists is not seen.
  if (fade.finished == 0) return;
  if (panelCloseMode == 2) {
    EnterClosed();
    return;
  }
  SelectChooserTable(this, panelCloseMode);
  // Must be put back to 2 here. With the old value left in place the next confirmed closing would
  // open the same table again instead of ending the chooser.
  panelCloseMode = 2;
  EnterOpening();
}

void PlayerRecordChooser::OnActive() {
  RefreshChooserLists(this);
  switch (sceneHandoff) {
    case kHandoffChoose:
      // The flow has to reach the point where it waits for a record; until then the question is
      // repeated on each active pass. Moving on to kHandoffAwaitEnd keeps the record from being
      // handed over twice.
      if (sceneObject != nullptr && ScreenSetScenes().IsSelectFlowWaiting(sceneObject) != 0) {
        ScreenSetScenes().ChooseRecord(sceneObject, selectedRecord);
        sceneHandoff = kHandoffAwaitEnd;
      }
      break;
    case kHandoffAwaitEnd:
      if (sceneObject != nullptr && ScreenSetScenes().IsSelectFlowEnded(sceneObject) != 0)
        EnterClosingConfirmed();
      break;
    case kHandoffPrepareUse:
      // This handoff has no flow to wait for: the record is prepared and the closing starts in the
      // same pass.
      if (sceneObject != nullptr) ScreenSetScenes().PrepareRecordUse(sceneObject, selectedRecord);
      EnterClosingConfirmed();
      break;
    default:
      break;
  }
  RequestHub* hub = gRequestHub;
  if (hub == nullptr || hub->Done() == 0) return;
  // The request is taken before its answer is read: each answer is applied once.
  const int32_t k = pendingRequest;
  // Clearing has to come before the switch as well, because some answers put a follow-up question
  // through PrepareRecordRequest, which sets pendingRequest anew. Clearing it afterwards would
  // lose that question.
  pendingRequest = kRequestNone;
  // A stateFlag of 0 means the request ended without an answer. For the questions a result word of
  // 1 is yes; the choice between paying and steps reads 0 as paying and other values as steps.
  const bool answered = hub->stateFlag != 0;
  const bool yes = GetServiceResultWord(hub) == 1;
  if (k != kRequestNone)
    EngineLog().debug(LOGLINE_RECORD_CHOOSER_ANSWERED({}, {}) "{}{}", k, selectedRecord,
                      !answered ? "not at all"
                      : k == kRequestPayOrStep
                          ? (GetServiceResultWord(hub) == 0 ? "with option 1" : "with option 2")
                      : yes ? "yes"
                            : "no",
                      ScriptFrameNote());
  uint8_t* record = GetPlayerRecord(selectedRecord);
  switch (k) {
    case kRequestPayOrStep:
      if (!answered) break;
      // The hub's answer word (the option taken), not its set-up argument.
      PrepareRecordRequest(this, GetServiceResultWord(hub) == 0 ? kRequestPay : kRequestStep);
      // The mark is off while the pay or step question is up and goes back on once that question
      // is answered, whether with yes or no.
      hub->flagsWord &= ~hd::kHubAmountMark;
      break;
    case kRequestPay:
    case kRequestStep:
      if (!answered || !yes) {
        // A no, or no answer, leads back to the choice between the two ways and leaves the record
        // and the store unchanged.
        PrepareRecordRequest(this, kRequestPayOrStep);
        if (answered) hub->flagsWord |= hd::kHubAmountMark;
        break;
      }
      if (k == kRequestPay) {
        // requestTotal is the amount worked out for the question, so the player pays what was
        // shown. A balance of 500 less a total of 320 goes into ClampPool as 180.
        SetRecordStoreBalance(ClampPool(int64_t(GetRecordStoreBalance()) - requestTotal));
        ApplyStepValues(this);
      } else {
        // With no step used the allowance entry is not rewritten. Otherwise the rest is capped
        // before it is narrowed to 16 bits.
        if (stepCount != 0) {
          const int32_t left = stepsLeft > hd::kChooserAllowanceMax ? hd::kChooserAllowanceMax : stepsLeft;
          SetWordEntryValue(FindWordEntry(GetRecordStoreBase(), 0), uint16_t(left));
        }
        ApplyStepValues(this);
        // The step loop stops when the allowance or the values run out. A value still above 0
        // therefore means the allowance ended first, and the notice is put up as a further
        // request.
        bool raised = false;
        for (int32_t i = 1; i <= 7; ++i) raised = raised || stepValues[i] > 0;
        if (raised) PrepareRecordRequest(this, kRequestRaisedNotice);
      }
      hub->flagsWord |= hd::kHubAmountMark;
      break;
    case kRequestRelease:
      if (!answered || !yes) break;
      FacadePlayCue(hd::kChooserReleaseCue);
      // A fighter still playing the released record loses its link to it.
      if (Actor* actor = GetActorTableEntry(0);
          actor != nullptr && CategoryOfId(uint32_t(actor->characterCode)) == selectedRecord) {
        StoreWordAt(&actor->statusRecord, 0);
        SetBodyPresent(&actor->statusRecord, 0);
      }
      // recordTotal was summed when the question was prepared, while the record still existed, so
      // the credit does not depend on the record being readable here.
      SetRecordStoreBalance(ClampPool(int64_t(GetRecordStoreBalance()) + recordTotal));
      DeletePlayerRecord(record);
      SetRecordStoreFlag(0);
      // Set before EnterClosingConfirmed because StartClosing reads it. 0 brings back the record
      // list, and the panel is faded out separately since its record is gone.
      panelCloseMode = 0;
      EnterClosingConfirmed();
      StartPanelFadeOut(statsPanel);
      break;
    default:
      break;
  }
}

void PlayerRecordChooser::OnInputAccepted(int32_t direction) {
  if (direction == 1 || direction == 2) ChooserCursorMoved(this);
}

void PlayerRecordChooser::OnInputRefused(int32_t code) {
  if (uint32_t(code) != ListenerButtonCode(10)) return;
  EngineLog().debug("record chooser: {} {} is not open to record {}{}",
                    tableSelect == 0 ? "record" : "action", CursorOf(this), selectedRecord,
                    ScriptFrameNote());
}

void PlayerRecordChooser::ListenerFrame() {
  UpdateListenerInput(this);
  // Listening from this frame on, the chooser reads the pads from the next.
  const bool takesPresses = state == kStateActive && listenState == 2 && IsSystemUiShowing() == 0;
  if (takesPresses && !tookPresses) zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kRecordChooser);
  // Keeping the last frame's value limits the test event to the change from not taking presses to
  // taking them. It is noted again when presses resume, for instance after the system UI has gone.
  tookPresses = takesPresses;
  // A button that closed the chooser this frame moves no cursor.
  if (listenState != 2 || axisA.enabled == 0 || axisA.count <= 0) return;
  // cursorSet is an index into the table of button sets; a value outside the table moves nothing.
  if (cursorSet < 0 || cursorSet >= input_data::kCursorButtonSetCount) return;
  const uint32_t* masks = input_data::kCursorButtonSets[cursorSet];
  int32_t direction = 0;
  // If both buttons are pressed in the same frame, the step back wins.
  if ((pressed & masks[0]) != 0) {
    direction = 1;
  } else if ((pressed & masks[2]) != 0) {
    direction = 2;
  }
  if (direction == 0) return;
  const int32_t count = axisA.count;
  const int32_t next = direction == 1 ? cursor - 1 : cursor + 1;
  if (axisA.wrap == 0 && (next < 0 || next >= count)) return;
  // Adding count before the second remainder takes care of the negative step. With 8 rows, going
  // back from row 0 gives -1, -1 % 8 is -1, and (-1 + 8) % 8 is row 7; going on from row 7 gives
  // 8, which becomes row 0.
  cursor = (next % count + count) % count;
  // Both copies of the cursor are brought up to date before OnInputAccepted, which acts on the new
  // position.
  axisA.cursor = cursor;
  OnInputAccepted(direction);
}

int32_t PlayerRecordChooser::AcceptsConfirm() { return int32_t(ChooserItemEnabled(this)); }
void PlayerRecordChooser::OnConfirmPressed() { ChooserConfirm(this); }
void PlayerRecordChooser::OnCancelPressed() { ChooserBack(this); }

void PlayerRecordChooser::JobRun() { DrawRecordChooser(this); }

void PlayerRecordChooser::DrawState() { DrawRecordChooser(this); }

// The outcome codes set here and in Back are 1 for an empty record taken, 2 for an active one, 3
// for the eighth row, 4 for leaving the record list in modes 1 and 2, and 5 for leaving the detail
// mode.
void PlayerRecordChooser::Confirm() {
  const int32_t c = CursorOf(this);
  EngineLog().debug(LOGLINE_RECORD_CHOOSER_TAKEN({}, {}) "{}", tableSelect == 0 ? "record" : "action", c,
                    ScriptFrameNote());
  if (tableSelect == 0) {
    if (mode == 1 || mode == 2) {
      if (c == 7) {
        outcome = 3;
      } else if (IsPlayerRecordActive(selectedRecord) != 0) {
        outcome = 2;
        // An active record does not end the chooser yet: after the fade out it reopens on table 1,
        // the action list, for that record.
        panelCloseMode = 1;
      } else {
        outcome = 1;
      }
      EnterClosingConfirmed();
    } else if (mode >= 3 && mode <= 7) {
      // The test uses the cursor while OnActive later passes on selectedRecord. The two agree
      // because the cursor starts on selectedRecord and ChooserCursorMoved follows it for rows 0
      // to 6.
      if (IsPlayerRecordActive(c) != 0) HandOffToScene(this);
    }
  } else if (tableSelect == 1) {
    if (mode == hd::kChooserDetailMode) {
      outcome = 5;
      EnterClosingDismissed();
      return;
    }
    switch (c) {
      case 0:
        outcome = IsPlayerRecordActive(selectedRecord) != 0 ? 2 : 1;
        EnterClosingConfirmed();
        break;
      case 1:
        // The two requests leave the chooser active; OnActive picks up the answer when the hub is
        // done.
        PrepareRecordRequest(this, kRequestPayOrStep);
        break;
      case 2:
        PrepareRecordRequest(this, kRequestRelease);
        break;
      default:
        break;
    }
  }
}

void PlayerRecordChooser::Back() {
  EngineLog().debug(LOGLINE_RECORD_CHOOSER_BACK({}) "{}", tableSelect == 0 ? "record" : "action",
                    ScriptFrameNote());
  if (tableSelect == 0) {
    if (mode == 1 || mode == 2) {
      outcome = 4;
      EnterClosingDismissed();
    } else if (mode >= 3 && mode <= 7) {
      // Going back is also a choice in these modes: the record given at the start is selected
      // again and runs through the same select flow.
      selectedRecord = playerArgument;
      HandOffToScene(this);
    }
  } else if (tableSelect == 1) {
    if (mode == hd::kChooserDetailMode) {
      outcome = 5;
      EnterClosingDismissed();
    } else {
      // Leads to the record list, in mode 2 too, although that mode starts on the action list.
      panelCloseMode = 0;
      EnterClosingConfirmed();
    }
  }
}

uint32_t PlayerRecordChooser::ItemEnabled() {
  const int32_t c = CursorOf(this);
  // The range check comes before the flag is read, since there are flags for 8 rows here and for 3
  // actions below.
  if (tableSelect == 0) return c >= 0 && c < 8 && recordFlags[c] != 0 ? 1 : 0;
  if (tableSelect == 1) return c >= 0 && c < 3 && actionFlags[c] != 0 ? 1 : 0;
  return 1;
}

uint32_t PlayerRecordChooser::NotDetailMode() { return mode != hd::kChooserDetailMode ? 1 : 0; }

PlayerRecordChooser* PlayerRecordChooserInit(void* memory, int32_t heapIndex, int32_t mode, int32_t player) {
  return memory != nullptr ? new (memory) PlayerRecordChooser(heapIndex, mode, player) : nullptr;
}

void SetupRecordChooser(PlayerRecordChooser* c, int32_t mode, int32_t player) {
  if (c == nullptr) return;
  c->playerArgument = player;
  // An argument outside 0 to 6 leaves selectedRecord as it was, while playerArgument keeps the
  // number as given.
  if (ValidRecord(player)) c->selectedRecord = player;
  c->mode = mode;
  RequestHmclState(8);
  RequestHmclMode(0, 1);
  ResetHmclTargets();
  {
    ScopedThreadHeap onHeap{uint32_t(c->heapIndex)};
    // An earlier scene object is deleted before the new one is made, so setup can run again
    // without leaving one behind. The detail mode gets none, which is one reason the other methods
    // test for null.
    ScreenSetScenes().Delete(c->sceneObject);
    c->sceneObject = nullptr;
    if (mode != hd::kChooserDetailMode) c->sceneObject = ScreenSetScenes().Make(mode >= 4 && mode <= 7);
  }
  {
    ScopedThreadHeap onHeap{uint32_t(c->heapIndex)};
    DeleteHeapObject(c->statsPanel, 1);
    c->statsPanel = nullptr;
    const HandlerGroup group =
        mode == hd::kChooserDetailMode ? hd::kChooserDetailModeJobGroup : hd::kChooserJobGroup;
    c->statsPanel = NewHeapObject<RecordStatsPanel>(group);
    if (c->statsPanel != nullptr) c->statsPanel->recordIndex = c->selectedRecord;
  }
  auto actionList = [c]() {
    SetCursorRecord(c, 0, 3, 1, 1);
    c->tableSelect = 1;
    c->actionFlags[0] = 1;
    // A first value: RefreshChooserLists works it out anew unless a request is pending.
    c->actionFlags[1] = 1;
    // Releasing needs at least two active records, so the last one cannot be given up.
    c->actionFlags[2] =
        CountActivePlayerRecords() >= 2 && IsPlayerRecordActive(c->selectedRecord) != 0 ? 1 : 0;
  };
  auto refresh = [c]() {
    // Goes first because it computes actionFlags[1], which RefreshActionList then turns into a
    // text colour.
    RefreshChooserLists(c);
    RefreshRecordList(c);
    RefreshActionList(c);
  };
  if (mode == hd::kChooserDetailMode) {
    RequestHmclState(6);
    actionList();
    refresh();
  } else if (mode == 2) {
    // The store's current record is taken only when it names a player record.
    const int32_t current = GetCurrentRecordWord();
    if (ValidRecord(current)) c->selectedRecord = current;
    c->outcome = 2;
    actionList();
    SetHmclTargetById(hd::kChooserOptionTargetIds[0], 0);
    refresh();
    // The panel was made before the store's current record could replace selectedRecord, so its
    // index is set once more.
    if (c->statsPanel != nullptr) c->statsPanel->recordIndex = c->selectedRecord;
  } else {
    c->tableSelect = 0;
    SetCursorRecord(c, c->selectedRecord, 8, 1, 1);
    // Mode 1 opens all eight rows, empty records included. Modes 3 to 7 open the active records
    // and keep row 7 shut.
    if (mode == 1) {
      for (int32_t& f : c->recordFlags) f = 1;
    } else if (mode >= 3 && mode <= 7) {
      for (int32_t i = 0; i < 7; ++i) c->recordFlags[i] = IsPlayerRecordActive(i);
      c->recordFlags[7] = 0;
    }
    SetHmclTargetById(hd::kChooserRecordTargetIds[c->selectedRecord], 0);
    refresh();
  }
  SetFloatParamKey(&c->params, 0, hd::kChooserKeyStart, hd::kChooserKeyEnd, hd::kChooserKeySteps);
  c->EnterIdle();
}

void RefreshChooserLists(PlayerRecordChooser* c) {
  // While a question is pending the flags and lists stay as they were when it was put.
  if (c == nullptr || c->pendingRequest != PlayerRecordChooser::kRequestNone) return;
  // Action 1 needs an active record whose item values do not sum to 0. The same sum is the full
  // price in the pay question.
  c->actionFlags[1] = IsPlayerRecordActive(c->selectedRecord) != 0 &&
                              SumSlotItemValues(GetPlayerRecord(c->selectedRecord), 1, 0) != 0
                          ? 1
                          : 0;
  if (c->tableSelect == 0) {
    RefreshRecordList(c);
  } else if (c->tableSelect == 1) {
    RefreshActionList(c);
  }
}

void RefreshRecordList(PlayerRecordChooser* c) {
  Object2D* scene = CurrentFrontEndScene();
  // No scene loaded: nothing to write into.
  if (c == nullptr || scene == nullptr) return;
  const float pulse = float(GetFloatParamKeyInt(&c->params, 0)) * hd::kStatsColourScale;
  const ResourceRecord* normal = GetResourceRecord(0);
  const ResourceRecord* disabled = GetResourceRecord(2);
  const int32_t cursor = CursorOf(c);
  for (int32_t d = 0; d < 8; ++d) {
    const hd::ChooserRow& row = hd::kChooserRowTable[d];
    const bool onCursor = d == cursor;
    // The normal and the cursor frame get opposite hidden flags, so a row shows one in place of
    // the other.
    SetObjectElementHidden(scene, row.normalFrame, onCursor ? 1 : 0);
    SetObjectElementHidden(scene, row.cursorFrame, onCursor ? 0 : 1);
    Scene2DElement* name = Object2DElement(scene, row.nameElement);
    // Row 7 stands for no record, so its name text is left alone and its colour follows its flag.
    if (d == 7) {
      SetColour(name, c->recordFlags[7] != 0 ? normal : disabled);
    } else {
      // A row without a cursor frame gets no pulse.
      if (row.cursorFrame >= 0) SetGrey(Object2DElement(scene, row.cursorFrame), pulse);
      if (IsPlayerRecordActive(d) == 0) {
        FillRecordSlot(scene, row.nameElement, hd::kChooserEmptyNameText);
        SetColour(name, disabled);
      } else {
        ShowText(name, RecordName(d));
        SetColour(name, normal);
      }
    }
    // Mark and label follow the row's flag, not whether a record is there. In mode 1 an empty
    // record keeps its mark although its name has the disabled colour.
    SetObjectElementHidden(scene, row.markElement, c->recordFlags[d] == 0 ? 1 : 0);
    SetObjectElementHidden(scene, row.labelElement, c->recordFlags[d] == 0 ? 1 : 0);
    // A row without a label element shows no label.
    if (row.labelElement >= 0) ShowText(Object2DElement(scene, row.labelElement), row.label);
  }
}

void RefreshActionList(PlayerRecordChooser* c) {
  Object2D* scene = CurrentFrontEndScene();
  if (c == nullptr || scene == nullptr) return;
  const float pulse = float(GetFloatParamKeyInt(&c->params, 0)) * hd::kStatsColourScale;
  const ResourceRecord* normal = GetResourceRecord(0);
  const ResourceRecord* disabled = GetResourceRecord(2);
  Scene2DElement* name = Object2DElement(scene, hd::kActionNameElement);
  if (IsPlayerRecordActive(c->selectedRecord) == 0) {
    SetGrey(name, hd::kChooserEmptyGrey);
    FillRecordSlot(scene, hd::kActionNameElement, hd::kChooserEmptyNameText);
  } else {
    SetColour(name, normal);
    ShowText(name, RecordName(c->selectedRecord));
  }
  const int32_t cursor = CursorOf(c);
  for (int32_t k = 0; k < 3; ++k) {
    const bool onCursor = k == cursor;
    // The three constants each name the first of three consecutive elements, one per action.
    SetObjectElementHidden(scene, hd::kActionNormalFrames + k, onCursor ? 1 : 0);
    SetObjectElementHidden(scene, hd::kActionCursorFrames + k, onCursor ? 0 : 1);
    SetGrey(Object2DElement(scene, hd::kActionCursorFrames + k), pulse);
    SetColour(Object2DElement(scene, hd::kActionTexts + k), c->actionFlags[k] != 0 ? normal : disabled);
  }
}

void ChooserConfirm(NamedParamBlock* block) {
  // The handlers receive the base block. The cast makes them do nothing for a block that is not a
  // chooser, and the two queries below answer 0 for it.
  if (auto* c = dynamic_cast<PlayerRecordChooser*>(block)) c->Confirm();
}

void ChooserBack(NamedParamBlock* block) {
  if (auto* c = dynamic_cast<PlayerRecordChooser*>(block)) c->Back();
}

uint32_t ChooserItemEnabled(NamedParamBlock* block) {
  auto* c = dynamic_cast<PlayerRecordChooser*>(block);
  return c != nullptr ? c->ItemEnabled() : 0;
}

uint32_t ChooserNotDetailMode(NamedParamBlock* block) {
  auto* c = dynamic_cast<PlayerRecordChooser*>(block);
  return c != nullptr ? c->NotDetailMode() : 0;
}

void ChooserCursorMoved(NamedParamBlock* block) {
  auto* c = dynamic_cast<PlayerRecordChooser*>(block);
  if (c == nullptr || c->mode == hd::kChooserDetailMode) return;
  EvalFloatParamKey(&c->params, 0);
  const int32_t cursor = CursorOf(c);
  if (c->tableSelect == 0) {
    if (cursor < 0 || cursor > 7) return;
    SetHmclTargetById(hd::kChooserRecordTargetIds[cursor], 1);
    if (cursor < 7) {
      if (IsPlayerRecordActive(cursor) != 0) {
        // The index is set before the fade in starts, so the panel comes up with the new record.
        if (c->statsPanel != nullptr) c->statsPanel->recordIndex = cursor;
        StartPanelFadeIn(c->statsPanel);
      } else {
        StartPanelFadeOut(c->statsPanel);
      }
      // Empty records are selected too, while row 7 is not: going from row 6 to row 7 leaves
      // selectedRecord at 6.
      c->selectedRecord = cursor;
    } else {
      StartPanelFadeOut(c->statsPanel);
    }
  } else if (c->tableSelect == 1) {
    if (cursor >= 0 && cursor < 3) SetHmclTargetById(hd::kChooserOptionTargetIds[cursor], 1);
  }
}

// The row and action flags follow the same rules as in SetupRecordChooser, so a change to those
// rules has to be made in both places.
void SelectChooserTable(PlayerRecordChooser* c, int32_t list) {
  if (c == nullptr) return;
  c->tableSelect = list;
  if (list == 0) {
    SetCursorRecord(c, c->selectedRecord, 8, 1, 1);
    if (c->mode == 1 || c->mode == 2) {
      for (int32_t& f : c->recordFlags) f = 1;
    } else if (c->mode >= 3 && c->mode <= 7) {
      for (int32_t i = 0; i < 7; ++i) c->recordFlags[i] = IsPlayerRecordActive(i);
      c->recordFlags[7] = 0;
    }
    // The cursor is checked before it is used as an index, with the first target as the fallback.
    SetHmclTargetById(hd::kChooserRecordTargetIds[ValidRecord(CursorOf(c)) ? CursorOf(c) : 0], 0);
  } else if (list == 1) {
    SetCursorRecord(c, 0, 3, 1, 1);
    c->actionFlags[0] = 1;
    c->actionFlags[1] = 1;
    c->actionFlags[2] =
        CountActivePlayerRecords() >= 2 && IsPlayerRecordActive(c->selectedRecord) != 0 ? 1 : 0;
    if (c->mode != hd::kChooserDetailMode) SetHmclTargetById(hd::kChooserOptionTargetIds[0], 0);
  } else {
    // An empty table has 0 rows, which leaves ListenerFrame no cursor to move.
    SetCursorRecord(c, 0, 0, 1, 1);
  }
  RefreshChooserLists(c);
  RefreshRecordList(c);
  RefreshActionList(c);
  EngineLog().debug(LOGLINE_RECORD_CHOOSER_SHOWS_LIST({}, {}) "{}{}{}){}",
                    list == 0   ? "record"
                    : list == 1 ? "action"
                                : "empty",
                    c->selectedRecord, c->actionFlags[0], c->actionFlags[1], c->actionFlags[2],
                    ScriptFrameNote());
}

// Builds the request on the stack and passes it to the hub. The texts, option labels and enabled
// flags it points at are members of the chooser, so they are still there after this call returns;
// locals would not be.
void PrepareRecordRequest(PlayerRecordChooser* c, int32_t kind) {
  if (c == nullptr) return;
  c->pendingRequest = kind;
  ServiceRequest request;
  InitServiceRequest(&request);
  if (kind < 1 || kind > 5) return;
  uint8_t* record = GetPlayerRecord(c->selectedRecord);
  auto copyName = [c]() {
    CopyStringSafe(c->textBuffers[0], hd::kChooserTextBytes, RecordName(c->selectedRecord));
  };
  auto questionWords = [c, &request](int32_t textId) {
    request.kind = kServiceQuestion;
    request.textId = textId;
    request.choice = 1;
    request.argTexts = c->textPointers;
  };
  auto clearWork = [c]() {
    c->requestTotal = 0;
    for (int32_t& v : c->stepValues) v = 0;
    c->stepCount = 0;
    c->stepsLeft = 0;
  };
  switch (kind) {
    case PlayerRecordChooser::kRequestPayOrStep:
      request.kind = kServiceChoice;
      request.textId = hd::kChooserChoiceText;
      request.choice = 1;
      request.optionCount = 2;
      c->optionLabels[0] = LookupText(hd::kChooserOptionTexts[0]);
      c->optionLabels[1] = LookupText(hd::kChooserOptionTexts[1]);
      request.optionTexts = c->optionLabels;
      request.argTexts = c->textPointers;
      copyName();
      // The two options are opened separately: paying needs a balance above 0, steps need an
      // allowance other than 0.
      c->optionEnabled[0] = GetRecordStoreBalance() > 0 ? 1 : 0;
      c->optionEnabled[1] = StepAllowance() != 0 ? 1 : 0;
      request.optionValues = c->optionEnabled;
      break;
    case PlayerRecordChooser::kRequestPay: {
      questionWords(hd::kChooserPayText);
      clearWork();
      copyName();
      c->requestTotal = SumSlotItemValues(record, 1, 0);
      const int32_t storedPool = GetRecordStoreBalance();
      int32_t pool = storedPool;
      // When the balance covers the sum this block is skipped. The step values then stay at the
      // zeros set by clearWork, which is what a full payment writes to the record.
      if (pool < c->requestTotal) {
        for (int32_t i = 1; i <= 7; ++i) c->stepValues[i] = int32_t(GetSlotEntryValue(record, 1, i));
        c->requestTotal = 0;
        int32_t i = 1;
        // Pays one unit per entry and round. Take a balance of 100, a full sum of 110, two units
        // at 40 in entry 1 and one at 30 in entry 3. Entry 1 takes 40, entry 3 takes 30, then
        // entry 1 costs 40 with 30 left and the loop ends: total 70, one unit still open in entry
        // 1.
        while (pool >= 1) {
          if (c->stepValues[i] > 0) {
            const int32_t cost = GetSlotItemValueAt(record, 1, i, 1);
            // The first step that costs more than what is left ends the payment.
            if (cost > pool) break;
            pool -= cost;
            c->requestTotal += cost;
            c->stepValues[i] -= 1;
          }
          i += 1;
          if (i > 7) {
            // A new round starts at the first entry with something left. 0 ends the loop, which
            // would otherwise go on without paying while the balance stays above 0.
            i = FirstPositive(c);
            if (i == 0) break;
          }
        }
      }
      FormatInteger(c->textBuffers[1], c->requestTotal);
      FormatInteger(c->textBuffers[2], int32_t(uint32_t(storedPool) - uint32_t(c->requestTotal)));
      break;
    }
    case PlayerRecordChooser::kRequestStep: {
      questionWords(hd::kChooserStepText);
      clearWork();
      for (int32_t i = 1; i <= 7; ++i) c->stepValues[i] = int32_t(GetSlotEntryValue(record, 1, i));
      int32_t steps = StepAllowance();
      c->stepCount = 0;
      int32_t i = 1;
      bool exhausted = false;
      // Each step lowers one value and uses one of the allowance. With 25 in entry 2 alone, a rate
      // of 10 and an allowance of 5, and no cap reached, the value goes 25, 15, 5, 0: three steps
      // counted and two left over.
      while (steps != 0) {
        if (c->stepValues[i] > 0) {
          // The rate comes from the record, which is not changed before a yes, so asking again
          // starts from the same numbers.
          int32_t d = c->stepValues[i] - GetSlotItemRateValue(record, 1, i, 0, 1);
          if (d < 0) d = 0;
          if (d > hd::kChooserStepMax) d = hd::kChooserStepMax;
          c->stepValues[i] = d;
          if (c->stepCount < hd::kChooserAllowanceMax) c->stepCount += 1;
          steps -= 1;
        }
        i += 1;
        if (i > 7) {
          i = FirstPositive(c);
          if (i == 0) {
            exhausted = true;
            break;
          }
        }
      }
      // Steps are left over just when no value above 0 remains; in the other case the allowance
      // has been used up.
      c->stepsLeft = exhausted ? steps : 0;
      copyName();
      const char* idText = LookupText(hd::kRequestGameDataTextId);
      FormatString(c->textBuffers[1], hd::kChooserTextBytes, hd::kRequestTextFormat, idText);
      FormatString(c->textBuffers[2], hd::kChooserTextBytes, hd::kPanelNumberFormatA, c->stepCount);
      FormatString(c->textBuffers[3], hd::kChooserTextBytes, hd::kPanelNumberFormatA, c->stepsLeft);
      break;
    }
    case PlayerRecordChooser::kRequestRaisedNotice:
      // The notice takes no texts, and OnActive does nothing with its answer beyond clearing the
      // pending request.
      request.kind = kServiceSpecialPanel;
      request.textId = hd::kChooserNoticeText;
      break;
    case PlayerRecordChooser::kRequestRelease:
      questionWords(hd::kChooserSummaryText);
      c->recordTotal = 0;
      copyName();
      c->recordTotal = SumSlotItemIdValues(record);
      FormatInteger(c->textBuffers[1], c->recordTotal);
      FormatInteger(c->textBuffers[2], int32_t(uint32_t(c->recordTotal) + uint32_t(GetRecordStoreBalance())));
      break;
    default:
      break;
  }
  EngineLog().debug(LOGLINE_RECORD_CHOOSER_ASKS({}) "(text {}) about record {}{}", kind, request.textId,
                    c->selectedRecord, ScriptFrameNote());
  if (gRequestHub != nullptr) gRequestHub->Accept(&request);
}

void DrawRecordChooser(PlayerRecordChooser* c) {
  if (c == nullptr) return;
  int32_t entry = -1;
  if (c->tableSelect == 0) entry = hd::kChooserRecordListEntry;
  if (c->tableSelect == 1 && c->mode != hd::kChooserDetailMode) entry = hd::kChooserActionListEntry;
  // The entry stays -1 for an empty table and for the action list in detail mode, whose elements
  // are kept up to date but not drawn from here.
  if (entry < 0) return;
  DrawHmclStateEntry(CurrentFrontEndScene(), entry, c->fade.Current(), OpacityTest::kNotEqual);
}
