/*
 * Runs the system page, where item 0 saves, item 1 loads and item 2 switches one option on or off.
 * The page edits a working copy of the options; a confirmed close writes it to the shared record,
 * while back leaves that record alone. Save and load start a flow, switch the pads off and leave a
 * phase behind, and SystemPanelStep, called on each active frame, moves that phase on when the
 * flow has settled. A load with a non-zero result goes further: it covers the screen, clears both
 * fighters, waits, resets the actor slots and then closes the page as confirmed.
 */
#include "screens/manager/states/hmcl_system_panel.h"

#include <cstring>
#include <new>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/match_settings.h"
#include "engine/records/player_record_store.h"
#include "engine/records/root_parts.h"
#include "match/actor_system.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/stage/task_gstg.h"
#include "match/steps/front_end_services.h"
#include "runtime/xapi/xtest_events.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/save_image.h"
#include "screens/manager/service_operations.h"
#include "screens/manager/states/detail/panel_scene.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/system_flow_requests.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/input/input_focus.h"
#include "ui/input/listener_input.h"

namespace hd = hmcl_data;
namespace ps = panel_scene;

namespace {

// Sets the length of each compare and copy between the working, saved and shared options, so the
// three buffers must all hold at least this many bytes.
constexpr size_t kOptionsBytes = MatchSettingsLayout::kSize;

// The key is a part and a state within it. A scene or record that is missing leaves nothing to
// restart.
void RestartAnimation(Object2D* object, const int32_t (&key)[2]) {
  if (object == nullptr) return;
  if (Ag2dInstance* instance = LookupPartStateRecord(object, key[0], key[1])) Ag2dResetInstance(instance);
}

// Elements 0..7 of a sub-scene part hidden, then the two given shown.
void ShowTwo(Object2D* object, int32_t part, int32_t a, int32_t b) {
  // Hiding comes first, so whichever pair was visible before, only a and b remain.
  for (int32_t k = 0; k < hd::kSystemTableElements; ++k) ps::SetHidden(ps::PartRecord(object, part, k), 1);
  ps::SetHidden(ps::PartRecord(object, part, a), 0);
  ps::SetHidden(ps::PartRecord(object, part, b), 0);
}

// False as well when there is no record store, so a page without one closes as unchanged.
bool DiffersFromStatics(const HmclSystemPanel* panel) {
  const uint8_t* statics = SystemPanelStaticsOptions();
  return statics != nullptr && std::memcmp(panel->workingOptions, statics, kOptionsBytes) != 0;
}

void StoreIntoStatics(const HmclSystemPanel* panel) {
  if (uint8_t* statics = SystemPanelStaticsOptions())
    std::memcpy(statics, panel->workingOptions, kOptionsBytes);
}

// Clears the two words and the body mark of one status record; the reset calls it for the live and
// the saved record of each fighter.
void ClearFighterRecord(ActorStatusRecord* record) {
  StoreWordAt(record, 0);
  SetBodyPresent(record, 0);
  StoreWordAtG(record, 0);
}

}  // namespace

// A pointer into the shared statics, the same record the settings panel stores to, so writes
// through it take effect at once. Each caller tests for null, which means there is no record
// store.
uint8_t* SystemPanelStaticsOptions() {
  uint8_t* statics = GetRecordStoreStatics();
  return statics != nullptr ? statics + RecordStaticsLayout::kDefaultSettings : nullptr;
}

// The cursor row is set up first because CurrentItem, which the highlight, the target and the
// pulse use, reads it. The working copy must be filled before the value axis and the option text
// are taken from it.
HmclSystemPanel::HmclSystemPanel(HandlerGroup group, int32_t controller, int32_t item)
    : HmclPanelState(group, controller) {
  for (SystemPanelItem& record : items) {
    std::memset(record.text, 0, sizeof(record.text));
    record.textId = -1;
    record.word = 0;
    record.flags[0] = 1;
    record.flags[1] = 1;
  }
  ConfigureCursorRows(this, hd::kSystemItems, item);
  std::memset(workingOptions, 0, sizeof(workingOptions));
  if (const uint8_t* statics = SystemPanelStaticsOptions())
    std::memcpy(workingOptions, statics, kOptionsBytes);
  // Both copies start equal; savedOptions is taken again from the shared record after a save that
  // ends with result 0.
  std::memcpy(savedOptions, workingOptions, kOptionsBytes);
  // Two values, off and on, starting at the current option byte and wrapping, so either direction
  // toggles.
  ConfigureRowValues(2, workingOptions[hd::kSystemOptionByte], 1);
  RefreshSystemPanelOptionText(this);
  SystemPanelItemHighlight(this);
  RequestHmclState(hd::kSystemHmclState);
  SetHmclTargetById(hd::kSystemTargetBase + CurrentItem(), 1);
  SystemPanelPulse(this);
  EngineLog().debug(LOGLINE_SYSTEM_PAGE_OPENED_ON({}, {}) "{}", CurrentItem(),
                    workingOptions[hd::kSystemOptionByte], ScriptFrameNote());
}

HmclSystemPanel::~HmclSystemPanel() = default;

// Builds in memory that the caller supplies, and which must be large enough for the page; null
// memory gives null.
HmclSystemPanel* ConstructHmclSystemPanel(void* memory, HandlerGroup group, int32_t controller,
                                          int32_t item) {
  return memory != nullptr ? new (memory) HmclSystemPanel(group, controller, item) : nullptr;
}

void DeleteHmclSystemPanel(HmclSystemPanel* panel, uint32_t flags) { DeleteHeapObject(panel, flags); }

void HmclSystemPanel::OnActive() {
  // The frame's pads first: A and B reach the block's handlers, the cursor
  // buttons move the two axes (SystemPanelMoved follows a move).
  UpdateListenerInput(this);
  // Listening from this frame on (as it opens, and again when a save or a
  // load it started gives it back), the page reads the pads from the next.
  const bool takesPresses = state == kStateActive && listenState == 2 && IsSystemUiShowing() == 0 &&
                            inputLevel >= InputFocusLevel.load();
  // Notes the event only on the frame where the page begins to take presses, by comparing with the
  // answer of the frame before.
  if (takesPresses && !tookPresses) zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kSystemPage);
  tookPresses = takesPresses;
  NamedParamBlockUpdate(this);
  // A press handled above may have begun to close the page, so the state is tested again before
  // the phases run.
  if (state == kStateActive) SystemPanelStep(this);
}
void HmclSystemPanel::OnConfirmPressed() { SystemPanelChoose(this); }
void HmclSystemPanel::OnCancelPressed() { SystemPanelBack(this); }
// Choosing item 2 and the end of a load both close through this override, so each of them stores
// the working options.
void HmclSystemPanel::EnterClosingConfirmed() { SystemPanelCommit(this); }
void HmclSystemPanel::DrawState() { DrawHmclSystemPanel(this); }
int32_t HmclSystemPanel::CurrentItem() { return axisA.cursor; }
// The leading :: picks the free function. Without it the lookup would stop at this three-argument
// member and the call would not compile.
void HmclSystemPanel::ConfigureRowValues(int32_t count, int32_t cursorValue, int32_t wrap) {
  ::ConfigureRowValues(this, count, cursorValue, wrap);
}
void HmclSystemPanel::OnMovedThisFrame() { SystemPanelMoved(this); }
void HmclSystemPanel::InputReaction() { SystemPanelPulse(this); }

// Has to follow every change of the option byte, as the draw shows the text id and not the byte.
// Any non-zero byte reads as on.
void RefreshSystemPanelOptionText(HmclSystemPanel* panel) {
  if (panel == nullptr) return;
  panel->items[2].textId =
      panel->workingOptions[hd::kSystemOptionByte] != 0 ? hd::kSystemOptionOnText : hd::kSystemOptionOffText;
}

// Closes without storing, so an option changed since the last store is dropped with the working
// copy.
void SystemPanelBack(HmclSystemPanel* panel) {
  if (panel == nullptr) return;
  EngineLog().debug(LOGLINE_SYSTEM_PAGE_LEFT "{}", ScriptFrameNote());
  panel->EnterClosingDismissed();
}

// Builds a full default record but takes only the option byte from it; the other working options
// keep their values. Nothing reaches the shared record until a confirmed close or a save.
void SystemPanelDefaults(HmclSystemPanel* panel) {
  if (panel == nullptr) return;
  uint8_t defaults[kOptionsBytes] = {};
  FillDefaultRecord(defaults, 1);
  const uint8_t value = defaults[hd::kSystemOptionByte];
  // The value axis must follow the byte, or the next left or right step would start from the old
  // value.
  panel->axisB.cursor = value;
  panel->workingOptions[hd::kSystemOptionByte] = value;
  RefreshSystemPanelOptionText(panel);
  SystemPanelItemHighlight(panel);
}

void SystemPanelMoved(HmclSystemPanel* panel) {
  if (panel == nullptr) return;
  const uint32_t moved = panel->moved;
  // Bits 1 and 2 mean that the item changed, bits 4 and 8 a step left or right. An item change
  // returns early, so a step reported together with it is not applied.
  if ((moved & 3u) != 0) {
    if (panel->CurrentItem() == 2) {
      // On arrival at item 2 the value axis is loaded again from the working copy.
      panel->ConfigureRowValues(2, panel->workingOptions[hd::kSystemOptionByte], 1);
      RefreshSystemPanelOptionText(panel);
    }
    SystemPanelItemHighlight(panel);
    SetHmclTargetById(hd::kSystemTargetBase + panel->CurrentItem(), 1);
    EvalFloatParamKey(&panel->keys, 0);
    EngineLog().debug(LOGLINE_SYSTEM_PAGE_MOVE({}, {}, {}) "{}){}", moved, panel->CurrentItem(),
                      panel->workingOptions[hd::kSystemOptionByte], panel->items[2].textId,
                      ScriptFrameNote());
    return;
  }
  if ((moved & 4u) != 0) {
    // A left step shows elements 3 and 6, a right step 7 and 2, where the highlight shows 2 and 6.
    // So each step swaps one element of the resting pair.
    ShowTwo(panel->displayObject, hd::kSystemTableB, 3, 6);
    for (const auto& key : hd::kSystemLeftAnims) RestartAnimation(panel->displayObject, key);
  } else if ((moved & 8u) != 0) {
    ShowTwo(panel->displayObject, hd::kSystemTableB, 7, 2);
    for (const auto& key : hd::kSystemRightAnims) RestartAnimation(panel->displayObject, key);
  }
  // Only item 2 has a value, so steps on the other items change no option.
  if ((moved & 12u) != 0 && panel->CurrentItem() == 2) {
    panel->workingOptions[hd::kSystemOptionByte] = uint8_t(panel->axisB.cursor);
    RefreshSystemPanelOptionText(panel);
  }
  EngineLog().debug(LOGLINE_SYSTEM_PAGE_MOVE({}, {}, {}) "{}){}", moved, panel->CurrentItem(),
                    panel->workingOptions[hd::kSystemOptionByte], panel->items[2].textId, ScriptFrameNote());
}

void SystemPanelItemHighlight(HmclSystemPanel* panel) {
  if (panel == nullptr) return;
  const int32_t item = panel->CurrentItem();
  if (item < 0 || item >= hd::kSystemItems) return;
  ShowTwo(panel->displayObject, hd::kSystemTableA, 2, 6);
  for (const auto& key : hd::kSystemHighlightAnims) RestartAnimation(panel->displayObject, key);
}

// Turns key 0 of the key table into one grey level for the current item's element. It runs on
// opening and then at each input reaction.
void SystemPanelPulse(HmclSystemPanel* panel) {
  if (panel == nullptr) return;
  const float v = float(GetFloatParamKeyInt(&panel->keys, 0)) * hd::kColourScale;
  const float colour[3] = {v, v, v};
  ps::SetColour(ps::Element(panel->displayObject, hd::kSystemHighlightElement + panel->CurrentItem()),
                colour);
}

void DrawHmclSystemPanel(HmclSystemPanel* panel) {
  if (panel == nullptr) return;
  if (panel->visible != 0 && gRenderInterface != nullptr) {
    Object2D* object = panel->displayObject;
    const int32_t current = panel->CurrentItem();
    // Each row has a plain and a selected record, and exactly one of the two is visible.
    for (int32_t i = 0; i < hd::kSystemItems; ++i) {
      ps::SetHidden(ps::PartRecord(object, hd::kSystemTableC, hd::kSystemRowPlain + i), i == current ? 1 : 0);
      ps::SetHidden(ps::PartRecord(object, hd::kSystemTableC, hd::kSystemRowSelected + i),
                    i != current ? 1 : 0);
    }
    const SystemPanelItem& option = panel->items[2];
    const char* text;
    // A text id comes first; without one, a word of 0 shows the empty-option text while flags[0]
    // is set, and otherwise the item's own text is used.
    if (option.textId >= 0) {
      text = LookupText(option.textId);
    } else if (option.word == 0 && option.flags[0] != 0) {
      text = LookupText(hd::kSystemEmptyOptionText);
    } else {
      text = option.text;
    }
    ps::SetText(ps::PartRecord(object, hd::kSystemTableC, hd::kSystemOptionLine), text);
    ps::SetHidden(ps::PartRecord(object, hd::kSystemTableC, hd::kSystemOptionArrow), current == 2 ? 0 : 1);
  }
  if (panel->visible != 0 && gRenderInterface != nullptr)
    DrawHmclStateEntry(panel->displayObject, hd::kSystemDrawEntry, panel->fade.Current(),
                       OpacityTest::kGreater);
}

void SystemPanelChoose(HmclSystemPanel* panel) {
  if (panel == nullptr) return;
  switch (panel->CurrentItem()) {
    case 0:
      // The working options go into the shared record before the save begins. From then on, back
      // no longer undoes them.
      if (DiffersFromStatics(panel)) StoreIntoStatics(panel);
      panel->phase = HmclSystemPanel::kSystemAwaitSave;
      // The phase makes SystemPanelStep watch this flow, and the pads stay off until it settles,
      // so no second flow can be started from the page meanwhile.
      StartSystemFlowA(&panel->flowController);
      DisablePadInput(panel);
      break;
    case 1:
      panel->phase = HmclSystemPanel::kSystemAwaitLoad;
      StartSystemFlowB(&panel->flowController);
      DisablePadInput(panel);
      break;
    case 2:
      // The virtual call leads to SystemPanelCommit, which stores the options before closing.
      panel->EnterClosingConfirmed();
      break;
    default:
      break;
  }
}

namespace {

// Before a new flow: the owner's posted message and its request are cleared,
// so that no answer of an earlier flow is taken for the new one.
void ClearOwnerMessage(SystemFlowController* controller) {
  controller->messagePosted = 0;
  InitServiceRequest(&controller->ownerRequest);
}

}  // namespace

void StartSystemFlowA(SystemFlowController* controller) {
  if (controller == nullptr) return;
  ClearOwnerMessage(controller);
  controller->deviceLost = 0;
  if (AreSystemServicesUsable(GetGameRoot()) != 0) {
    // The marks of the earlier flow go before the new request starts; left set, they could pass
    // for the end of the new one.
    controller->settled = controller->result = controller->declined = 0;
    // Flow A is the save with its question, started by the controller's own
    // start operation for it (through the request hub).
    StartSaveFlowViaHub(controller);
  } else {
    BeginServiceOperation(controller);
    controller->result = 0;
  }
}

// The page takes a load result of 0 as nothing loaded, so when the services are not usable, the 0
// set here keeps it open instead of starting the reset.
void StartSystemFlowB(SystemFlowController* controller) {
  if (controller == nullptr) return;
  controller->deviceLost = 0;
  if (AreSystemServicesUsable(GetGameRoot()) != 0) {
    controller->settled = controller->result = controller->declined = 0;
    // Flow B is the load with its question, through its request operation.
    RequestAskedLoad(controller);
  } else {
    BeginServiceOperation(controller);
    controller->result = controller->declined = 0;
  }
}

// The base's version is called by its qualified name on purpose: a plain virtual call would come
// back to this function without end.
void SystemPanelCommit(HmclSystemPanel* panel) {
  if (panel == nullptr) return;
  const bool changed = DiffersFromStatics(panel);
  if (changed) StoreIntoStatics(panel);
  EngineLog().debug(LOGLINE_SYSTEM_PAGE_CLOSED_WITH({}) " ({}){}",
                    panel->workingOptions[hd::kSystemOptionByte],
                    changed ? LOGLINE_SYSTEM_PAGE_STORED : "unchanged", ScriptFrameNote());
  // The frame's confirmed close: pad input off, the fade out, state 3.
  panel->HmclPanelState::EnterClosingConfirmed();
}

// Does at most one phase per call, so each phase that is set here begins its work on the next
// active frame at the earliest.
void SystemPanelStep(HmclSystemPanel* panel) {
  if (panel == nullptr) return;
  PanelInputStateHook(panel);
  if (panel->CurrentItem() == 2) {
    // 12 is 4 + 8, the step bits that SystemPanelMoved reads. They are set only while the cursor
    // is on item 2, the one item with a value.
    panel->buttonBits |= 12u;
  } else {
    panel->buttonBits &= ~12u;
  }
  SystemFlowController* flow = &panel->flowController;
  switch (panel->phase) {
    case HmclSystemPanel::kSystemAwaitSave:
      if (IsFlowSettled(flow) != 0) {
        EngineLog().debug(LOGLINE_SYSTEM_PAGE_SAVE_ENDED({}) "{}", GetFlowResult(flow), ScriptFrameNote());
        // After a result of 0, savedOptions takes over the shared record. Whatever the result, the
        // pads come back and the page returns to idle.
        if (GetFlowResult(flow) == 0) {
          if (const uint8_t* statics = SystemPanelStaticsOptions())
            std::memcpy(panel->savedOptions, statics, kOptionsBytes);
        }
        EnablePadInput(panel);
        panel->phase = HmclSystemPanel::kSystemIdle;
      }
      break;
    case HmclSystemPanel::kSystemAwaitLoad:
      if (IsFlowSettled(flow) != 0) {
        EngineLog().debug(LOGLINE_SYSTEM_PAGE_LOAD_ENDED({}) "{}", GetFlowResult(flow), ScriptFrameNote());
        // The reverse of the save's test: here 0 sends the page back to idle, and any other result
        // starts the reset.
        if (GetFlowResult(flow) == 0) {
          EnablePadInput(panel);
          panel->phase = HmclSystemPanel::kSystemIdle;
        } else {
          panel->phase = HmclSystemPanel::kSystemCoverForLoad;
          const uint8_t* statics = SystemPanelStaticsOptions();
          if (statics != nullptr) {
            ApplyOptionsRecord(panel, statics);
            // The working copy must take the loaded options, because the confirmed close that ends
            // this sequence writes the working copy back and would otherwise overwrite them with
            // the old ones.
            std::memcpy(panel->workingOptions, statics, kOptionsBytes);
          }
          RefreshSystemPanelOptionText(panel);
          DisablePadInput(panel);
          panel->completionWord = 1;
        }
      }
      break;
    case HmclSystemPanel::kSystemCoverForLoad:
      // Without an overlay there is nothing to wait for: the reset goes on.
      if (gOverlayAnim != nullptr)
        StartOverlay(gOverlayAnim, hd::kSystemOverlayJobGroup, hd::kSystemOverlayKind);
      // Moves on at once; the wait for the overlay is in SystemPanelResetFighters, which leaves
      // the phase unchanged until it has ended.
      panel->phase = HmclSystemPanel::kSystemResetFighters;
      break;
    case HmclSystemPanel::kSystemResetFighters:
      SystemPanelResetFighters(panel);
      break;
    case HmclSystemPanel::kSystemWaitAfterReset:
      // Counts active frames. If kSystemWaitSteps were 3, three frames would raise the counter to
      // 3 and the fourth would clear it and move on.
      if (panel->waitCounter < hd::kSystemWaitSteps) {
        ++panel->waitCounter;
      } else {
        panel->waitCounter = 0;
        panel->phase = HmclSystemPanel::kSystemResetSlots;
      }
      break;
    case HmclSystemPanel::kSystemResetSlots:
      ResetActorSlotsIfReady();
      panel->phase = HmclSystemPanel::kSystemAwaitSlots;
      break;
    case HmclSystemPanel::kSystemAwaitSlots: {
      const ActorSlotManager* slots = gActorSlotManager;
      // Closes only when neither of the two slots has a release pending. Without a slot manager
      // there is nothing to wait for.
      if (slots == nullptr || (slots->releasedPending[0] == 0 && slots->releasedPending[1] == 0))
        panel->EnterClosingConfirmed();
      break;
    }
    default:
      break;
  }
}

// Called again on each step until the overlay has ended, and does its work once, since it then
// sets the next phase.
void SystemPanelResetFighters(HmclSystemPanel* panel) {
  if (panel == nullptr) return;
  // A missing overlay counts as ended.
  if (gOverlayAnim != nullptr && IsOverlayEnded(gOverlayAnim) == 0) return;
  // The arena's update and draw are switched off before the fighters' records are cleared.
  SetArenaUpdateEnabled(0, 0);
  SetArenaDrawEnabled(0, 0);
  SlotManagerCallAA(0, 0);
  SlotManagerCallAC(0);
  for (int32_t slot = 0; slot < 2; ++slot) {
    // An empty slot in the actor table is skipped, so the reset also works with one fighter or
    // none.
    if (Actor* actor = GetActorTableEntry(slot)) {
      ClearFighterRecord(&actor->statusRecord);
      ClearFighterRecord(&actor->savedStatusRecord);
    }
  }
  panel->phase = HmclSystemPanel::kSystemWaitAfterReset;
  panel->waitCounter = 0;
}
