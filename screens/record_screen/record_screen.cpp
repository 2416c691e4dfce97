/*
 * Runs the record screen from creation to closing. Construction prepares the record block and slot
 * scene and leaves the object idle; OnIdleState builds the parts once its conditions hold and
 * starts the screen, and the opening state then steps through the phases. RecordScreenBackOut or
 * RecordScreenAccept moves it to a closing state, where both share the overlay phases and then
 * finish separately. The scene words and the scene job's group are changed only for the screen's
 * lifetime: the finish gives the group back, the destructor the words.
 */
#include "screens/record_screen/record_screen.h"

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "match/actor_system.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_slot_manager.h"
#include "match/arena/stage/task_gstg.h"
#include "render/context/render_interface.h"
#include "render/views/draw_manager.h"
#include "render/views/scene_job_holder.h"
#include "screens/fighters/fighter_placement.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/overlay_anim.h"
#include "screens/record_screen/record_banner.h"
#include "screens/record_screen/record_entry.h"
#include "screens/record_screen/record_option_list.h"
#include "screens/record_screen/record_screen_terms.h"
#include "screens/record_screen/record_side_panel.h"
#include "screens/record_screen/side_selection_marker.h"
#include "screens/records/persistent_records.h"
#include "screens/services/system_services.h"

RecordScreenParams DefaultRecordScreenParams() {
  return RecordScreenParams{{2, -1, -1, kRecordScreenNoValue, kRecordScreenNoValue, 20, 135,
                             kRecordScreenNoId, kRecordScreenNoId, -1, -1, -1, -1, -1}};
}

int32_t RecordScreenEntryCount(const RecordScreen* screen) {
  if (screen == nullptr || screen->entries == nullptr) return 0;
  const int32_t n = screen->params.participantCount();
  const int32_t made = RecordEntryArrayCount(screen->entries);
  // Loops over the entries use this count: with 2 participants but 1 entry made it is 1, and a
  // negative participant count gives 0.
  return n < 0 ? 0 : (n < made ? n : made);
}

namespace {

// The closing's tests of the parts; a part that could not be made has
// nothing to wait for.
bool BannerDone(const RecordScreen* screen) {
  return screen->banner == nullptr || IsRecordBannerDone(screen->banner) != 0;
}
bool PanelFaded(const RecordScreen* screen) {
  return screen->panel == nullptr || GetPanelFadeFlag(screen->panel) != 0;
}
bool OptionReady(const RecordScreen* screen) {
  return screen->optionList == nullptr || IsCurrentOptionReady(screen->optionList) != 0;
}

// The actor-table slot's status record and its saved copy get value in their three
// flag words.
void SetActorDisplayWords(int32_t slot, uint32_t value) {
  Actor* actor = GetActorTableEntry(slot);
  if (actor == nullptr) return;
  // Both records are written so that the live one and its saved copy agree on these flags.
  for (ActorStatusRecord* record : {&actor->statusRecord, &actor->savedStatusRecord}) {
    StoreWordAt(record, value);
    SetBodyPresent(record, value);
    StoreWordAtG(record, value);
  }
}

// The scene's drawing job back in the group it had before the screen.
void GiveSceneJobBack(RecordScreen* screen) {
  if (gSceneJobHolder != nullptr && gSceneJobHolder->jobHandler != nullptr)
    SetJobGroup(gSceneJobHolder->jobHandler, HandlerGroup(screen->savedJobGroup));
}

// The arena's parts and the actor slots switched as the screen opens and
// closes.
void SwitchSceneForScreen() {
  SetArenaUpdateEnabled(0, 0);
  SetArenaDrawEnabled(0, 0);
  SlotManagerCallAA(0, 0);
  SlotManagerCallAC(0);
}

}  // namespace

RecordScreen::RecordScreen(const RecordScreenParams& params)
    : StateObject(kRecordScreenFrameGroup), ManagerJobPart(kRecordScreenJobGroup), params(params) {
  FighterSlotController* controller = GetFighterSlotController();
  // OnIdleState holds the screen back until the controller reports ready.
  if (controller != nullptr && IsControllerReady(controller) == 0) MarkControllerRestart(controller);
  PersistentRecordBlock* block = gWorkingRecordBlock;
  if (block != nullptr) {
    PersistentRecordOp(block, params.definitionId(), 0, 1);
    SetRecordOptionId(block, 1, 0);
  }
  DisplaySlotHub* hub = gDisplaySlotHub;
  if (hub != nullptr && DisplaySlotIsOpen(hub, 1) == 0) {
    // The heap is switched for this scope only, so the scene load allocates from the manager heap
    // and later allocations do not.
    ScopedThreadHeap onOverlayHeap{uint32_t(ManagerHeapIndex())};
    LoadFrontEndSlotScene(hub);
  }
  if (RecordScreenLocalSingle(this)) {
    // The second side is the computer, locked in with its preset id.
    if (block != nullptr) {
      SetSubRecordLink(block, 1, -1);
      SetSubRecordValue(block, 1, params.presetSide(1));
      MarkSubRecordTaken(block, 1);
    }
    phase = kRecordScreenRequest;
  }
  // Idle, not opening: the parts do not exist yet, and OnIdleState decides when to build them.
  SetObjectIdle(this);
}

RecordScreen::~RecordScreen() {
  // The flag is set only after OnIdleState has stored the words, so a screen destroyed before that
  // does not overwrite them.
  if (sceneWordsSaved != 0 && gSceneStateObject != nullptr) {
    for (int32_t k = 0; k < 3; ++k)
      gSceneStateObject->words[kRecordScreenSceneWords[k]] = uint32_t(savedSceneWords[k]);
  }
  if (optionList != nullptr) DeleteRecordOptionList(optionList, 1);
  optionList = nullptr;
  if (confirmFlags != nullptr) HeapFree(confirmFlags, kAllocArray);
  confirmFlags = nullptr;
  if (marker != nullptr) DeleteSideSelectionMarker(marker, 1);
  marker = nullptr;
  if (panel != nullptr) DeleteRecordSidePanel(panel, 1);
  panel = nullptr;
  if (banner != nullptr) DeleteRecordBanner(banner, 1);
  banner = nullptr;
  if (entries != nullptr) DeleteRecordEntry(entries, 3);
  entries = nullptr;
}

RecordScreen* RecordScreenDelete(RecordScreen* screen, uint32_t flags) {
  if (screen == nullptr) return nullptr;
  return DeleteHeapObject(screen, flags & 1);
}

RecordScreen* RecordScreenJobDelete(ManagerJobPart* job, uint32_t flags) {
  // The job is one base of the screen, and the cast finds the whole object from it. A job that is
  // not part of a RecordScreen casts to null, and the delete then returns null.
  return RecordScreenDelete(dynamic_cast<RecordScreen*>(job), flags);
}

void RecordScreen::Start() { RecordScreenStart(this); }

// Once its closing work has run on enough frames for its creator to see it
// (RecordScreenEntry), the screen is closed: state 5, whose handler does
// nothing, so the closing work stops.
void RecordScreen::Closed() {
  // The count rises with each call. The finish functions run again until the limit is reached, so
  // their steps are repeated and must give the same result each time.
  if (RecordScreenTick(this) >= kRecordScreenClosedTicks) state = kRecordScreenClosedState;
}

int32_t RecordScreen::IsClosing() {
  return state == 3 || state == 4 || state == kRecordScreenClosedState ? 1 : 0;
}

int32_t RecordScreen::HolderQuery() { return state == 1 || state == 2 ? 1 : 0; }

void RecordScreen::HolderNotice() {
  // A screen already closing ignores the notice, which would otherwise set its phase back to the
  // start of the overlay.
  if (HolderQuery() != 0) RecordScreenBackOut(this);
}

int32_t RecordScreen::LeavesBack() { return GetStateFlag(this); }

void RecordScreen::OnIdleState() {
  FighterSlotController* controller = GetFighterSlotController();
  // Nothing has been changed before this test, so it can be repeated on later calls until all the
  // conditions hold together.
  if (IsOverlayEnded(gOverlayAnim) == 0 || GetDisplaySlotObject(gDisplaySlotHub, 1) == nullptr ||
      controller == nullptr || IsControllerReady(controller) == 0)
    return;
  PersistentRecordBlock* block = gWorkingRecordBlock;
  PrepareControlMasks(block);
  if (const PersistentRecord* record = block != nullptr ? GetCurrentPersistentRecord(block) : nullptr)
    SelectControllerPlacement(controller, record->definitionWord);
  // The parts have to exist before the name colours are set and before Start, which addresses the
  // banner, panel and option list.
  RecordScreenBuildParts(this);
  ServiceHubEnterScreen(gSystemServiceHub);
  if (gSceneStateObject != nullptr) {
    for (int32_t k = 0; k < 3; ++k) {
      uint32_t& word = gSceneStateObject->words[kRecordScreenSceneWords[k]];
      // Each word is saved before it is cleared; the flag set after the loop tells the destructor
      // that the three copies are valid.
      savedSceneWords[k] = int32_t(word);
      word = 0;
    }
    sceneWordsSaved = 1;
  }
  if (gSceneJobHolder != nullptr && gSceneJobHolder->jobHandler != nullptr) {
    // The group is read before the job is moved, because GiveSceneJobBack returns it from this
    // copy.
    savedJobGroup = int32_t(gSceneJobHolder->jobHandler->group);
    SetJobGroup(gSceneJobHolder->jobHandler, kRecordScreenSceneJobGroup);
  }
  SwitchSceneForScreen();
  SetActorDisplayWords(0, 0);
  SetActorDisplayWords(1, 0);
  for (int32_t side = 0; side < 2; ++side) RecordScreenApplyPreset(this, side, params.presetSide(side));
  for (int32_t side = 0; side < 2; ++side) SetSideNameColour(panel, side, 1);
  Start();
}

// Starts the parts' opening, then takes one of three routes: online adds only the local
// participant, a local single screen adds the first user and requests state 13, and the remaining
// case also decides whether the option list takes input.
void RecordScreenStart(RecordScreen* screen) {
  if (screen == nullptr) return;
  SetObjectOpening(screen);
  FinishOverlay(gOverlayAnim);
  SetRecordBannerMode(screen->banner, 0);
  StartPanelFade(screen->panel, 1);
  SelectOptionColumn(screen->optionList, 0);
  if (RecordScreenOnline()) {
    // Online the screen holds this console's own player only, on the side
    // its creator gave it; the other console's player chooses on its own
    // screen.
    RecordScreenAddFirstParticipant(screen);
    return;
  }
  RecordScreenAddParticipant(screen, screen->params.firstUser(), screen->params.firstSide(), 0, 0);
  if (RecordScreenLocalSingle(screen)) {
    RequestHmclState(13);
    return;
  }
  int32_t choosable = 0;
  if (const RecordOptionList* list = screen->optionList) {
    // Counts flagged options with the same threshold as HasSeveralOptions. Flags 1, 0, 1 give 2,
    // so state 11 is requested and the list listens; one flagged option, or no list, gives state 9
    // and no list input.
    for (int32_t i = 0; i < list->choices.count && i < kChoiceIdCapacity; ++i)
      choosable += list->choices.flags[i] != 0 ? 1 : 0;
  }
  RequestHmclState(choosable >= 2 ? 11 : 9);
  // With a choice to make the list takes input from the start, as the
  // screen's resume shows it: nothing else in the screen's run sets that
  // state, and the option the screen commits is the list's.
  if (choosable >= 2) {
    ShowRecordOptionList(screen->optionList);
    // Clears bit 7 alone, so the first entry gives up the button that the list now uses to change
    // rows.
    if (screen->entries != nullptr) screen->entries[0].buttonMask &= ~0x80u;
  }
  SetSidePromptHidden(screen->panel, 1, 0);
  SetSideNameHidden(screen->panel, 1, 1);
}

void RecordScreen::OnOpeningState() {
  if (FighterSlotController* controller = GetFighterSlotController()) {
    ApplySideEntry(controller, 0);
    ApplySideEntry(controller, 1);
  }
  switch (phase) {
    case kRecordScreenRequest:
      RecordScreenPhaseRequest(this);
      break;
    case kRecordScreenAwaitRequest:
      RecordScreenPhaseWaitRequest(this);
      break;
    case kRecordScreenChoosing:
      if (panel != nullptr) PulseSidePrompts(panel);
      RecordScreenPollJoin(this);
      RecordScreenSelectStep(this);
      break;
    case kRecordScreenAwaitReady:
      RecordScreenPhaseWaitReady(this);
      break;
    case kRecordScreenCountingDown:
      RecordScreenPhaseCountdown(this);
      break;
    default:
      break;  // the endings: until the creator accepts or backs out
  }
}

void RecordScreen::OnActiveState() {
  if (RecordScreenNeedsRequest(this) != 0) RecordScreenStopSideListening(this, params.firstSide());
  // The overlay has to be inactive and the panel's fade finished before the banner mode and the
  // input switches below are touched.
  if (IsOverlayActive(gOverlayAnim) != 0) return;
  if (!PanelFaded(this)) return;
  SetRecordBannerMode(banner, 2);
  PartsShown();
  if (!RecordScreenLocalSingle(this)) {
    ShowRecordOptionList(optionList);
    if (entries != nullptr) entries[0].buttonMask &= ~0x80u;
  } else {
    HideRecordOptionList(optionList);
  }
}

namespace {

// The closing phases the back-out and accept states share.
void RecordScreenClosingPhases(RecordScreen* screen) {
  // One step per call: start the overlay, wait for its end, then close the display, so the parts
  // begin to leave only after the overlay has ended. The finish phases fall to the default here
  // because each closing state tests for its own before calling.
  switch (screen->phase) {
    case kRecordScreenStartOverlay:
      StartOverlay(gOverlayAnim, kRecordScreenOverlayJobGroup, kRecordScreenOverlayKind);
      screen->phase = kRecordScreenAwaitOverlay;
      break;
    case kRecordScreenAwaitOverlay:
      if (IsOverlayEnded(gOverlayAnim) != 0) screen->phase = kRecordScreenClosingDisplay;
      break;
    case kRecordScreenClosingDisplay:
      RecordScreenCloseDisplay(screen);
      break;
    default:
      break;
  }
}

}  // namespace

void RecordScreen::OnClosingConfirmedState() {
  // Tested before the shared phases, so the finish begins on the call after
  // RecordScreenCloseDisplay has set it.
  if (phase == kRecordScreenFinishBack) {
    RecordScreenFinishBack(this);
    return;
  }
  RecordScreenClosingPhases(this);
}

void RecordScreen::OnClosingDismissedState() {
  if (phase == kRecordScreenFinishAccept) {
    RecordScreenFinishAccept(this);
    return;
  }
  RecordScreenClosingPhases(this);
}

void RecordScreenBackOut(RecordScreen* screen) {
  if (screen == nullptr) return;
  // The list loses its input first, so the option cannot be changed by a press while the closing
  // runs.
  HideRecordOptionList(screen->optionList);
  RequestHmclState(0);
  ResetHmclTargets();
  screen->phase = kRecordScreenStartOverlay;
  SetObjectClosingConfirmed(screen);
}

void RecordScreenAccept(RecordScreen* screen) {
  if (screen == nullptr) return;
  HideRecordOptionList(screen->optionList);
  // Phase and state are set together, because the closing handlers have to begin at the overlay
  // phase.
  screen->phase = kRecordScreenStartOverlay;
  SetObjectClosingDismissed(screen);
  // The chosen ids are copied into the screen for the first two entries at most; without entries
  // the count is 0 and selection keeps its values.
  for (int32_t i = 0; i < RecordScreenEntryCount(screen) && i < 2; ++i)
    screen->selection[i] = GetRecordEntryChoiceId(&screen->entries[i]);
}

int32_t RecordScreenTick(RecordScreen* screen) {
  if (screen == nullptr) return 0;
  return ++screen->tickCount;
}

void RecordScreen::JobRun() { RecordScreenDrawJob(this); }

void RecordScreenDrawJob(RecordScreen* screen) {
  if (screen == nullptr) return;
  DisplaySlotHub* hub = gDisplaySlotHub;
  // Drawing needs an object in display slot 1 and the draw manager; while either is absent the job
  // does nothing.
  if (hub == nullptr || GetDisplaySlotObject(hub, 1) == nullptr || hub->slotObject[1] == nullptr ||
      gDrawManager == nullptr)
    return;
  // Depth stays off until the function returns, so the drawing order decides what covers what:
  // entries first, then marker, panel and the option list on top.
  ScopedDepthOff depthOff;
  for (int32_t i = 0; i < RecordScreenEntryCount(screen); ++i) {
    if (IsRecordEntryActive(&screen->entries[i]) != 0) DrawRecordEntry(&screen->entries[i]);
  }
  if (screen->marker != nullptr) DrawSideSelectionMarker(screen->marker);
  if (screen->panel != nullptr) DrawRecordSidePanel(screen->panel);
  if (screen->optionList != nullptr) DrawRecordOptionList(screen->optionList);
}

int32_t RecordScreenIsSingleLocal(const RecordScreen* screen) {
  return screen != nullptr && RecordScreenLocalSingle(screen) ? 1 : 0;
}

void RecordScreenCloseDisplay(RecordScreen* screen) {
  // Starts the leaving animations that the finish functions wait for. Column 1 restarts the
  // current row's second cell, and IsCurrentOptionReady then follows that cell.
  SetRecordBannerMode(screen->banner, 1);
  StartPanelFade(screen->panel, 0);
  SelectOptionColumn(screen->optionList, 1);
  // The phase has to match the closing state: each state handles one ending, and the other one's
  // phase would match no case, leaving the closing where it is.
  screen->phase = screen->LeavesBack() != 0 ? kRecordScreenFinishBack : kRecordScreenFinishAccept;
}

void RecordScreenFinishBack(RecordScreen* screen) {
  // The waits come before the first change, so the scene is handed back only after the parts have
  // left and the slots are loaded.
  if (!BannerDone(screen) || !PanelFaded(screen) || !OptionReady(screen) ||
      RecordScreenSlotsLoaded(screen) == 0)
    return;
  SlotManagerCallAA(0, 0);
  SlotManagerCallAC(0);
  SetArenaUpdateEnabled(0, 0);
  SetArenaDrawEnabled(0, 0);
  RestoreBothFighters(GetFighterSlotController());
  GiveSceneJobBack(screen);
  ServiceHubLeaveScreen(gSystemServiceHub);
  screen->Closed();
}

void RecordScreenFinishAccept(RecordScreen* screen) {
  if (!BannerDone(screen) || !PanelFaded(screen) || !OptionReady(screen)) return;
  const GameStatics* statics = GetGameStatics();
  // One sequence code goes on without waiting for the actor slots; without statics the normal wait
  // applies.
  const bool noSlotWait =
      statics != nullptr && statics->U32(GameStaticsLayout::kNextSequenceCode) == kRecordScreenNoSlotWaitCode;
  if (!noSlotWait && RecordScreenSlotsLoaded(screen) == 0) return;
  FighterSlotController* controller = GetFighterSlotController();
  // Restoring applies to both fighters and comes first; showing the first one is an offline
  // addition.
  RestoreBothFighters(controller);
  if (!RecordScreenOnline()) ShowFirstFighter(controller);
  GiveSceneJobBack(screen);
  ServiceHubLeaveScreen(gSystemServiceHub);
  screen->Closed();
}

int32_t RecordScreenSlotsLoaded(const RecordScreen* /*screen*/) {
  // Here 1 means there is nothing to wait for, which callers treat the same as loaded.
  if (GetFighterSlotController() == nullptr) return 1;
  // The fighters are loaded through the side host: without one (or with a
  // host that cannot load them) no actor slot ever loads, and the closing
  // would wait for ever.
  FighterSideHost* host = GetFighterSideHost();
  if (host == nullptr || host->LoadsFighters() == 0) return 1;
  for (int32_t side = 0; side < 2; ++side) {
    // Each side has to pass both tests: its boot slot is settled and the slot manager holds a
    // state entry for it. With side 0 done and side 1 still loading the answer is 0. Without a
    // slot manager only the first test counts.
    if (host->IsBootSlotSettled(side) == 0) return 0;
    if (gActorSlotManager != nullptr && GetSlotStateEntry(gActorSlotManager, uint32_t(side)) == nullptr)
      return 0;
  }
  return 1;
}
