/*
 * Builds and resets the menu control, moves its selection through a tree of records, and starts
 * the sequence that follows the match. A selection is a group key and a sub key; ids of 1000 and
 * more have no group. A commit resolves the pair in the table of resource slot 0, writes the sub
 * key to the current level's history and enters the hand-off state; a step back reads that history
 * in reverse. Depth -1 means no open level, so one must be pushed before a commit. The Return
 * words carry one level to the next menu.
 */
#include "screens/match_control/match_menu_control.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/sequence.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/button_state.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/records/gated_word.h"
#include "engine/records/root_parts.h"
#include "match/cue_service.h"
#include "match/motion/scene_resync.h"
#include "match/ring/front_end_link.h"
#include "match/steps/front_end_services.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "render/render_passes.h"
#include "render/services/view_block.h"
#include "render/views/display_mode_object.h"
#include "render/views/material.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/match_hub.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/resource_slot_loader.h"
#include "screens/match_control/banner_panel.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/match_globals.h"
#include "screens/match_control/match_menu_parts.h"
#include "screens/match_control/match_session.h"
#include "screens/match_control/menu_panels.h"
#include "screens/match_control/menu_presenter.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/service_phase_handler.h"
#include "screens/services/service_scratch.h"
#include "ui/draw2d/object2d.h"
#include "ui/input/feedback_table.h"

namespace mt = match_data;

namespace {

// Each element is cleared before its fields are filled. current takes the start value too, so a
// row reads its start before its first update.
void LoadRows(FloatParamArray* array, const mt::MenuParamRow rows[4]) {
  for (int32_t i = 0; i < 4; ++i) {
    ClearFloatParamElement(array, i, 0);
    FloatParam& e = array->elements[i];
    e.start = rows[i].start;
    e.current = rows[i].start;
    e.target = rows[i].target;
    e.duration = rows[i].frames;
    e.delay = rows[i].delay;
    e.active = 1;
  }
}

// The entry that stands for no record: the record's own defaults (no key,
// no tag, no flag, kind 255, limits open).
void FillDefaultEntry(PackRecord* record) { *record = PackRecord{}; }

// Guards the two-element level arrays: depth is -1 while no level is open, and that must not be
// used as an index.
bool ValidLevel(int32_t depth) { return depth == 0 || depth == 1; }

// Empties only the step history. savedSelection and savedRecord stay as they are; a commit on the
// level overwrites both, and a full reset zeroes them itself.
void ClearLevel(MatchMenuControl* control, int32_t level) {
  control->cursor[level] = 0;
  for (int32_t& id : control->entryIds[level]) id = 0;
}

}  // namespace

// --- parts ------------------------------------------------------------------

MatchMenuControl* MatchMenuStatePart::Control() { return static_cast<MatchMenuControl*>(this); }

void MatchMenuStatePart::ObjectFrameRun() {
  DispatchObjectState(this);
  // The pads of the next frame.
  Control()->NamedParamBlock::Update();
}

void MatchMenuStatePart::OnIdleState() { MatchControlOpenStep(Control()); }
void MatchMenuStatePart::OnOpeningState() { MenuStateUpdate(Control()); }
void MatchMenuStatePart::OnActiveState() { MatchControlSelectStep(Control()); }
void MatchMenuStatePart::OnClosingConfirmedState() { ApplyMatchHmclHandoff(Control()); }

// Listening stops before the state goes idle, so the idle state starts with listenState 0.
void MatchMenuStatePart::NotifyMatchEnd() {
  Control()->StopListening();
  SetObjectIdle(this);
}

// Closing-confirmed is the state whose handler calls ApplyMatchHmclHandoff, so a commit or a step
// back only requests the hand-off here and the state dispatch carries it out.
void MatchMenuStatePart::EnterHandoffState() { SetObjectClosingConfirmed(this); }
void MatchMenuStatePart::EnterListeningState() { SetObjectActive(this); }
void MatchMenuStatePart::LeaveOpeningState() { SetObjectOpening(this); }

MatchMenuControl::MatchMenuControl()
    : ManagerJobPart(82),
      NamedParamBlock(3, -1),
      itemAnimsA(4, 0),
      itemAnimsB(4, 0),
      cursorAnim(0),
      menuParams(0, 1),
      leadFloat(mt::kMenuLeadFloat),
      stepFactor(mt::kZero),
      transitionLevel(mt::kZero),
      layoutBase(mt::kLayoutBase),
      layoutValue(mt::kLayoutValue),
      layoutBaseValue(mt::kLayoutBaseValue),
      layoutSpare(mt::kLayoutSpare),
      clampHigh(mt::kClampHigh),
      clampLow(mt::kClampLow) {
  for (int32_t i = 0; i < 6; ++i) layoutWords[i] = mt::kMenuLayoutWords[i];
  inputLevel = mt::kMenuInputLevel;
  presenter = NewHeapObject<MatchMenuPresenter>();
  FillDefaultEntry(&defaultEntry);
  // The second record starts with every word 0.
  secondRecord = PackRecord{.key = 0,
                            .tag = 0,
                            .sequence = 0,
                            .kind = 0,
                            .level = 0,
                            .flagId = 0,
                            .valueA = 0,
                            .limitLow = 0,
                            .limitHigh = 0};
  // Set only inside the match session and for a stored id without a group: with ReturnValid 1, id
  // 1000 gives 1 and id 999 gives 0.
  returnFlag = (InMatchSequence() && ReturnValid == 1 && ReturnSelectedId >= 1000) ? 1 : 0;
  gMatchMenuControl = this;
  MatchControlActiveWord = 1;
  // Comes last because the reset copies clampHigh and layoutBaseValue into the working layout, so
  // both must already hold their values.
  ResetMatchMenuControl(this);
}

MatchMenuControl::~MatchMenuControl() {
  if (presenter != nullptr) DeleteHeapObject(presenter, 1);
  presenter = nullptr;
  // Slot 0 holds the record table behind MenuEntryTable, so no record pointer taken from it may be
  // used after this.
  if (gResourceSlotLoader != nullptr) ReleaseResourceSlot(gResourceSlotLoader, 0);
  // Only the menu that created the banner moves the variant on; one that reused a banner leaves
  // the counter alone. The banner itself is not deleted here.
  if (createdBanner == 1) {
    AdvanceBannerVariant(GetBannerVariantCounter());
  }
  // Cleared only while it still names this menu, so a newer menu that has already published itself
  // keeps the pointer.
  if (gMatchMenuControl == this) gMatchMenuControl = nullptr;
  MatchControlActiveWord = 0;
}

void MatchMenuControl::OnFrameStart() { MenuFrameStep(this); }
void MatchMenuControl::OnAfterFrameGroups() { MenuCommitCheck(this); }
void MatchMenuControl::OnFrameEnd() { MenuExitCheck(this); }
void MatchMenuControl::JobRun() { MatchControlJobRun(this); }
void MatchMenuControl::StopListening() { listenState = 0; }
void MatchMenuControl::StartListening() { listenState = 1; }
void MatchMenuControl::OnInputAccepted(int32_t code) { EmitPadButtonFeedback(this, uint32_t(code), 0); }
void MatchMenuControl::OnInputRefused(int32_t code) { EmitPadButtonFeedback(this, uint32_t(code), 1); }

void CreateMatchMenuControl() {
  // The constructor publishes itself; a failed allocation leaves the
  // pointer null.
  if (NewHeapObject<MatchMenuControl>() == nullptr) gMatchMenuControl = nullptr;
}

MatchMenuControl* MatchMenuControlDelete(MatchMenuControl* control, uint32_t flags) {
  return DeleteHeapObject(control, flags);
}

// --- reset, animations, transition -------------------------------------------

void ResetMenuExit() {
  MatchExitCode = 0;
  MatchExitValue = -1;
}

// Returns the control to its start values with no level open and nothing selected. The Return
// words are not touched, so a stored selection can still be restored afterwards.
void ResetMatchMenuControl(MatchMenuControl* c) {
  if (c == nullptr) return;
  ResetMenuExit();
  c->selectedSubKey = 0;
  c->wordBeforeInput = 1;
  // No level is open after a reset, so CommitSelection and GoBackLevel refuse until PushMenuLevel
  // or PushFirstMenuPage has run, or a restore has set a depth.
  c->depth = -1;
  c->subEntryCount = 0;
  c->wordAfterCount = 0;
  c->selectedId = 0;
  c->confirmedId = 0;
  for (int32_t level = 0; level < 2; ++level) {
    c->savedSelection[level] = 0;
    c->savedRecord[level] = 0;
    ClearLevel(c, level);
  }
  LoadMatchControlParamTables(c);
  SetFloatParamKey(&c->menuParams, 0, mt::kZero, mt::kFadeTop, mt::kMenuParamKeyFrames);
  ClearFloatParam(&c->cursorAnim, 0);
  c->phase = 0;
  c->transitionLevel = mt::kZero;
  c->selectedSlot = -1;
  c->stepFactor = mt::kZero;
  c->closeHmclState = 0;
  // The start layout fits without a shift: base 200, extra 32 and height 160 make 392, below the
  // limit of 448.
  c->layoutShiftB = c->clampHigh;
  c->closeHmclMode = 0;
  c->layoutHeight = c->clampHigh;
  c->layoutExtra = c->layoutBaseValue;
  c->layoutShiftA = c->layoutBaseValue;
  c->savedHmclStateId = GetHmclStateId();
  c->openingValue = GetHmclModeId();
  // CanStartMenu answers 0 for as long as this word is 0.
  c->startGate = 1;
  c->buttonMask = 0;
  FillDefaultEntry(&c->defaultEntry);
}

// The forward set, loaded by a commit: A runs from 0 to 1 and B from 1 to 0. Each row takes 8
// frames and starts 2 frames after the one before, so the last, with delay 6, ends at frame 14.
void LoadMatchControlParamTables(MatchMenuControl* c) {
  if (c == nullptr) return;
  LoadRows(&c->itemAnimsA, mt::kItemAnimRowsA);
  LoadRows(&c->itemAnimsB, mt::kItemAnimRowsB);
}

// The backward set, loaded by GoBackLevel: A runs from 0 to -1 and B from -1 to 0, with the same
// frames and delays as the forward set.
void LoadMatchControlParamTablesB(MatchMenuControl* c) {
  if (c == nullptr) return;
  LoadRows(&c->itemAnimsA, mt::kItemAnimRowsC);
  LoadRows(&c->itemAnimsB, mt::kItemAnimRowsD);
}

// The four floats must come in the order start, target, frames, delay, the field order of
// MenuParamRow. A null row leaves the running tween untouched.
void LoadMatchControlSingleParam(MatchMenuControl* c, const float row[4]) {
  if (c == nullptr || row == nullptr) return;
  ClearFloatParam(&c->cursorAnim, 0);
  c->cursorAnim.start = row[0];
  c->cursorAnim.current = row[0];
  c->cursorAnim.target = row[1];
  c->cursorAnim.duration = row[2];
  c->cursorAnim.delay = row[3];
  c->cursorAnim.active = 1;
}

void ResetMenuAnimations(MatchMenuControl* c, const float row[4]) {
  LoadMatchControlParamTables(c);
  LoadMatchControlSingleParam(c, row);
}

// Sets only the signed step; the level is not moved here. With a frame step of 1 the step is
// -0.0625, which takes a level of 1 to 0 in 16 frames.
void StartMenuTransition(MatchMenuControl* c) {
  if (c != nullptr) c->stepFactor = match_menu::FrameStepOfMenu() * mt::kTransitionCloseSpeed;
}

void StartMenuTransitionAlt(MatchMenuControl* c) {
  if (c != nullptr) c->stepFactor = match_menu::FrameStepOfMenu() * mt::kTransitionOpenSpeed;
}

// True while the fade is opening or anything of it is left. A closing step with level 0.5 counts
// as active, and with level 0 it does not.
int32_t IsMatchFadeActive(const MatchMenuControl* c) {
  if (c == nullptr) return 0;
  const float step = c->stepFactor;
  const float level = c->transitionLevel;
  return (step > mt::kZero || !(level == mt::kZero)) ? 1 : 0;
}

int32_t IsMenuPhaseDone(const MatchMenuControl* c) { return c != nullptr && c->phase > 2 ? 1 : 0; }

// True only while the level still climbs. At level 1 this gives 0 although IsMatchFadeActive still
// gives 1, so the two are not interchangeable.
int32_t IsMenuTransitionRunning(const MatchMenuControl* c) {
  if (c == nullptr) return 0;
  return (c->stepFactor > mt::kZero && c->transitionLevel < mt::kOne) ? 1 : 0;
}

int32_t MenuExitValue(const MatchMenuControl* c) { return c != nullptr ? c->selectedSlot : -1; }

// Any code, 0 included, also clears the banner's visible flag, so the shared panel is hidden along
// with the menu's exit.
void SetMenuExitCode(int32_t code) {
  MatchExitCode = code;
  if (gBannerPanel != nullptr) gBannerPanel->needsRefresh = 0;
}

int32_t IsExitCodeSet() { return MatchExitCode != 0 ? 1 : 0; }

// Acts on codes 1 to 4; 0 and 5 fall to the default and start nothing. The code is not cleared
// here, so a second call would start the sequence again.
void SwitchSequenceOnExit() {
  const MatchSequenceCreators& make = gMatchSequenceCreators;
  EngineLog().debug(LOGLINE_MATCH_MENU_ENDS({}) "{}", MatchExitCode, ScriptFrameNote());
  switch (MatchExitCode) {
    case 1:
      // The cue call is made even when no creator is installed.
      CueServiceCallB();
      if (make.createIntroTransition != nullptr) make.createIntroTransition();
      break;
    case 2:
      if (make.createOnlineMenuTransitionOnSequenceHeap != nullptr)
        make.createOnlineMenuTransitionOnSequenceHeap();
      break;
    case 3: {
      // Heap 0 is chosen for the whole case, so the new sequence does not land on the heap the
      // thread had selected. The host mode is set even when the creator is null.
      ScopedThreadHeap onHeapZero(0);
      if (make.createScreenTableSequence != nullptr) make.createScreenTableSequence();
      SetPairedHostMode(1);
      break;
    }
    case 4: {
      ScopedThreadHeap onHeapZero(0);
      // When heap 0 has no room for the block, no new session is created and the switch ends
      // quietly.
      if (void* memory = AllocHeapBlock(uint32_t(sizeof(MatchSessionSequence)), kAllocObject))
        CreateMatchSessionSequence(memory);
      break;
    }
    default:
      break;
  }
}

// The control and its presenter each keep a copy of the pointer, so a handler is attached or, with
// null, detached through here to keep the two equal.
void AttachSceneHandler(MatchMenuControl* c, MatchSceneHandler* handler) {
  if (c == nullptr) return;
  c->sceneHandler = handler;
  if (c->presenter != nullptr) c->presenter->sceneHandler = handler;
}

// --- levels and the return selection -----------------------------------------

void PushMenuLevel(MatchMenuControl* c) {
  if (c == nullptr) return;
  // The stack has two levels; menu data that would open a third is refused.
  if (c->depth >= 1) {
    EngineLog().warn("match menu: a third menu level refused");
    return;
  }
  // Depth goes from -1 to 0 to 1. It is raised first because ClearLevel has to empty the level
  // being opened, not the one below it.
  c->depth = c->depth + 1;
  ClearLevel(c, c->depth);
}

void PopMenuLevel(MatchMenuControl* c) {
  if (c == nullptr) return;
  if (!ValidLevel(c->depth)) {
    EngineLog().warn("match menu: a pop without an open level refused");
    return;
  }
  // Cleared while depth still names the level: after the decrement a pop from level 0 would leave
  // the index at -1.
  ClearLevel(c, c->depth);
  c->depth = c->depth - 1;
}

int32_t IsMenuDepthOne(const MatchMenuControl* c) { return c != nullptr && c->depth == 1 ? 1 : 0; }

// Removes level 0 from under level 1: the upper level's data moves down, its old place is zeroed
// and depth becomes 0. The current selection stays, but a step back can no longer reach the
// dropped level.
void DropBottomMenuLevel(MatchMenuControl* c) {
  if (c == nullptr) return;
  if (c->depth != 1) {
    EngineLog().warn("match menu: a level drop without a second level refused");
    return;
  }
  c->savedSelection[0] = c->savedSelection[1];
  c->cursor[0] = c->cursor[1];
  c->savedRecord[0] = c->savedRecord[1];
  for (int32_t i = 0; i < 8; ++i) c->entryIds[0][i] = c->entryIds[1][i];
  c->savedSelection[1] = 0;
  c->cursor[1] = 0;
  c->savedRecord[1] = 0;
  for (int32_t& id : c->entryIds[1]) id = 0;
  c->depth = c->depth - 1;
}

// Forcing depth to -1 first makes the push open level 0 whatever was open before. Level 1 may keep
// old steps, which the next push clears.
void PushFirstMenuPage(MatchMenuControl* c) {
  if (c == nullptr) return;
  c->depth = -1;
  PushMenuLevel(c);
}

// Stores the current level only; from depth 1 nothing of level 0 is kept. Without an open level
// the words keep their earlier contents.
void SaveReturnSelection(const MatchMenuControl* c) {
  if (c == nullptr) return;
  const int32_t level = c->depth;
  if (!ValidLevel(level)) {
    EngineLog().warn("match menu: no open level to save the return selection from");
    return;
  }
  ReturnValid = 1;
  ReturnSelectedId = c->selectedId;
  ReturnCursor = c->cursor[level];
  ReturnDepth = level;
  std::memcpy(ReturnEntryIds, c->entryIds[level], sizeof ReturnEntryIds);
  ReturnSavedSelection = c->savedSelection[level];
  ReturnSavedRecord = c->savedRecord[level];
}

void ClearReturnSelection() {
  ReturnValid = 0;
  ReturnSelectedId = 0;
  ReturnCursor = 0;
  std::memset(ReturnEntryIds, 0, sizeof ReturnEntryIds);
  ReturnSavedSelection = 0;
  ReturnDepth = 0;
  ReturnSavedRecord = 0;
}

// Uses up the stored selection: both paths past the null check clear the words, so a second call
// returns false. Levels above the stored depth are emptied, and levels below it keep what the
// control already had.
bool RestoreMatchSelection(MatchMenuControl* c) {
  if (c == nullptr) return false;
  if (ReturnValid == 0) {
    ClearReturnSelection();
    return false;
  }
  const int32_t g = ReturnDepth;
  for (int32_t level = 1; level >= 0; --level) {
    if (level <= g) continue;
    c->cursor[level] = 0;
    c->savedRecord[level] = 0;
    c->savedSelection[level] = 0;
    for (int32_t& id : c->entryIds[level]) id = 0;
  }
  if (ValidLevel(g)) {
    c->savedSelection[g] = ReturnSavedSelection;
    c->cursor[g] = ReturnCursor;
    c->savedRecord[g] = ReturnSavedRecord;
    std::memcpy(c->entryIds[g], ReturnEntryIds, sizeof ReturnEntryIds);
  }
  c->selectedId = ReturnSelectedId;
  // A stored depth outside 0 and 1 leaves no level open, although the selected id is still taken
  // over.
  c->depth = ValidLevel(g) ? g : -1;
  ClearReturnSelection();
  return true;
}

// --- entries ----------------------------------------------------------------

const PackRecordSet* MenuEntrySet() {
  const ResourceSlotLoader* holder = gResourceSlotLoader;
  if (holder == nullptr || GetResourceSlotState(holder, 0) != ResourceSlotEntry::kLoaded) return nullptr;
  const ResourceSlotObject* object = GetResourceSlotObject(holder, 0);
  return object != nullptr ? &object->entries : nullptr;
}

const PackRecordTable* MenuEntryTable() {
  const PackRecordSet* set = MenuEntrySet();
  return set != nullptr ? &set->table : nullptr;
}

// With key -1 or no table the answer is the control's default entry, whose key is -1, so callers
// test the key for a miss. Null comes back only when the control is null as well.
const PackRecord* LookupMenuEntry(const MatchMenuControl* c, int32_t groupKey, int32_t sequence) {
  const PackRecordTable* table = MenuEntryTable();
  if (groupKey != -1 && table != nullptr) return FindPackRecordInGroup(table, groupKey, uint16_t(sequence));
  return c != nullptr ? &c->defaultEntry : nullptr;
}

// The way up: takes the tag of the group's first record, finds the record it names and returns the
// group that record lies in. Result 0 is a real answer that GoBackLevel treats apart; -1 means no
// link.
int32_t LookupLinkedEntryValue(int32_t groupKey) {
  const PackRecordTable* table = MenuEntryTable();
  if (groupKey == -1 || table == nullptr) return -1;
  const PackRecord* e = FindPackRecordInGroup(table, groupKey, 0);
  if (e->key == -1 || e->tag == -1) return -1;
  const PackRecord* f = FindPackRecord(table, e->tag);
  return f->key != -1 ? f->groupKey : -1;
}

// The way down: what a record leads to. With flag 0x10 the value is computed, so params[2] of 1000
// and params[0] of 5 give 1005; otherwise it is the group found through the tag one kind above. -1
// means it leads nowhere.
int32_t GetEntryValue(const MatchMenuControl* c, int32_t key, int32_t subKey) {
  const PackRecordTable* table = MenuEntryTable();
  if (key == -1 || table == nullptr) return -1;
  const PackRecord* record = FindPackRecordInGroup(table, key, uint16_t(subKey));
  (void)c;
  if (record->key == -1 || record->tag == -1) return -1;
  if ((record->flags & 0x10) != 0) return record->params[2] + record->params[0];
  // The linked entry: the first group of the kind above with the record's
  // link tag.
  const PackRecord* linked = FindPackRecordByTag(MenuEntrySet(), uint8_t(record->kind + 1), 0, record->tag);
  return linked->key != -1 ? linked->groupKey : -1;
}

// Adds the availability checks to GetEntryValue, and a failed check turns the value into -1. A
// record with flag 0x200 that leads to 1003, for example, gives 1003 in the match session and -1
// elsewhere.
int32_t ResolveEntryValue(const MatchMenuControl* c, int32_t key, int32_t subKey) {
  const int32_t value = GetEntryValue(c, key, subKey);
  // Value 1 returns before the record is looked at, so no flag can block it.
  if (value == 1) return 1;
  const PackRecord* r = LookupMenuEntry(c, key, subKey);
  if (r == nullptr || r->key == -1 || r->limitLow == 99999999) return -1;
  // Either of these flags blocks the entry outright; the flags tested further down block it only
  // while their condition is not met.
  if ((r->flags & 0x1) != 0 || (r->flags & 0x400) != 0) return -1;
  if (TestPackRecordFlag(r) == 0) return -1;
  if ((r->flags & 0x80) != 0 && AreSystemServicesUsable(GetGameRoot()) == 0) return -1;
  if ((r->flags & 0x20) != 0 && IsProfileUserSignedIn(gProfileManager, match_menu::ActiveUser()) == 0)
    return -1;
  if ((r->flags & 0x100) != 0 && IsProfileSlotReady() == 0) return -1;
  if ((r->flags & 0x200) != 0 && !InMatchSequence()) return -1;
  return value;
}

// Id 12 gives 12, while -1 and ids from 1000 up give -1, which the lookups answer with the default
// entry or -1. The control must not be null; the callers check it first.
int32_t CurrentSelectionKey(const MatchMenuControl* c) {
  const int32_t id = c->selectedId;
  return (id == -1 || id >= 1000) ? -1 : id;
}

int32_t IsSelectionUnavailable(const MatchMenuControl* c) {
  if (c == nullptr) return 1;
  return ResolveEntryValue(c, CurrentSelectionKey(c), c->selectedSubKey) == -1 ? 1 : 0;
}

// Needs the close button pressed in the match session with nothing selected yet. The intro and the
// text panel hold the menu back only when a scene handler is attached.
int32_t CanStartMenu(const MatchMenuControl* c) {
  if (c == nullptr || c->startGate == 0 || !InMatchSequence()) return 0;
  if (c->sceneHandler != nullptr && (IsTextPanelReady(c->sceneHandler) != 0 || MatchIntroActive.load() != 0))
    return 0;
  if (c->selectedId != 0) return 0;
  return (c->pressed & mt::kCloseButton) != 0 ? 1 : 0;
}

void CommitSelection(MatchMenuControl* c, int32_t withPrompts) {
  if (c == nullptr) return;
  const int32_t key = CurrentSelectionKey(c);
  const int32_t value = ResolveEntryValue(c, key, c->selectedSubKey);
  // The prompts come before the -1 test, so an unavailable entry can still raise one. When a
  // prompt takes over, the commit returns before it has changed the selection or the history.
  if (withPrompts != 0) {
    if (RequestEntryPrompt(c, key, c->selectedSubKey) == 1) return;
    if (RequestConfirmPrompt(c, value) == 1) return;
  }
  if (value == -1) return;
  const int32_t level = c->depth;
  // Each level keeps eight steps of history; a level that has no room, or
  // no open level, refuses the commit.
  if (!ValidLevel(level) || c->cursor[level] < 0 || c->cursor[level] >= 8) {
    EngineLog().warn("match menu: a commit past the level's eight steps refused");
    return;
  }
  c->savedRecord[level] = 0;
  // The step is written at the cursor before the cursor moves, and the old id is saved before it
  // is replaced. With id 10, sub key 2 and cursor 0, entryIds[level][0] becomes 2, the cursor 1
  // and savedSelection 10.
  c->entryIds[level][c->cursor[level]] = c->selectedSubKey;
  c->cursor[level] = c->cursor[level] + 1;
  LoadMatchControlParamTables(c);
  c->savedSelection[level] = c->selectedId;
  c->selectedId = value;
  c->selectedSubKey = 0;
  // Looks one step ahead: where the first entry of the new page leads. An id of 1000 or more has
  // no page, so it gets -1.
  c->confirmedId = value >= 1000 ? -1 : GetEntryValue(c, value, 0);
  EngineLog().debug(LOGLINE_MATCH_MENU_SELECTION_TAKEN({}, {}) "{}", value, level, ScriptFrameNote());
  CountMatchPageItems(c);
  c->EnterHandoffState();
}

// Works out the target first, then checks the history, and only then changes the control, so a
// refused step leaves everything as it was.
void GoBackLevel(MatchMenuControl* c) {
  if (c == nullptr) return;
  const int32_t key = CurrentSelectionKey(c);
  int32_t upLevel = 0;
  const int32_t level = c->depth;
  if (!ValidLevel(level)) {
    EngineLog().warn("match menu: a step back without an open level refused");
    return;
  }
  int32_t target;
  bool check = true;
  if (key == -1) {
    // An id without a group has no link to follow upwards, so the id saved by the level's last
    // commit is the way back.
    target = c->savedSelection[level];
  } else {
    target = LookupLinkedEntryValue(key);
    if (target == 0) {
      // Link 0 on the second level means its first page is being left, so the target is the last
      // selection of the level below.
      if (level >= 1) {
        target = c->savedSelection[level - 1];
        upLevel = 1;
      } else {
        check = false;
      }
    }
  }
  if (check && target == -1) return;
  // The step back takes the last step of the history; a history without
  // one refuses it.
  const int32_t from = upLevel == 1 ? level - 1 : level;
  // On the way to the lower level its cursor is not moved, because the step that led here still
  // counts there; within a level the last step is taken off. With cursor 2 and ids {1, 3} the
  // cursor becomes 1 and the sub key 3.
  const int32_t steps = c->cursor[from] - (upLevel == 1 ? 0 : 1);
  if (c->cursor[level] < 1 || steps < 0 || (upLevel == 1 && c->cursor[from] < 1)) {
    EngineLog().warn("match menu: a step back from an empty history refused");
    return;
  }
  c->cursor[level] = c->cursor[level] - 1;
  c->selectedSubKey =
      upLevel == 1 ? c->entryIds[level - 1][c->cursor[level - 1] - 1] : c->entryIds[level][c->cursor[level]];
  LoadMatchControlParamTablesB(c);
  c->selectedId = target;
  c->confirmedId = GetEntryValue(c, (target == -1 || target >= 1000) ? -1 : target, c->selectedSubKey);
  // Target 0 closes the level, which from level 0 leaves depth at -1. The pop has to come after
  // the sub key was read, since it wipes the level's ids.
  if (c->selectedId == 0) {
    PopMenuLevel(c);
    c->confirmedId = -1;
  } else if (upLevel == 1) {
    // The lower level's last step is resolved again to find the page it opened. If group 10 with
    // sub key 2 leads to 12, the selection becomes 12 rather than 10.
    c->selectedId = c->confirmedId;
    PopMenuLevel(c);
  }
  EngineLog().debug(LOGLINE_MATCH_MENU_BACK({}, {}) "{}", c->selectedId, c->depth, ScriptFrameNote());
  CountMatchPageItems(c);
  c->EnterHandoffState();
}

// Counts the entries of the confirmed group, up to 14, stopping at the first gap. If the selection
// is unavailable or leads to no group, the panel stays collapsed at height 0.
void UpdateSubEntryLayout(MatchMenuControl* c) {
  if (c == nullptr) return;
  c->subEntryCount = 0;
  c->layoutHeight = mt::kCollapsedHeight;
  c->layoutShiftB = mt::kCollapsedHeight;
  const int32_t confirmed = c->confirmedId;
  if (confirmed == -1 || confirmed >= 1000) return;
  if (ResolveEntryValue(c, CurrentSelectionKey(c), c->selectedSubKey) == -1) return;
  for (int32_t n = 0; n < 14; ++n) {
    const PackRecord* r = LookupMenuEntry(c, confirmed, n);
    if (r->key == -1 || r->limitLow == 99999999 || r->limitLow == -1) break;
    ++c->subEntryCount;
  }
  // The height does not follow the count: 128 lies between the bounds 16 and 160, so it stays 128
  // whenever this point is reached.
  float h = mt::kSubEntryHeight;
  if (h > c->clampHigh) {
    h = c->clampHigh;
  } else if (c->clampLow > h) {
    h = c->clampLow;
  }
  c->layoutHeight = h;
  c->layoutShiftB = h;
}

// With the usual 200 + 32 + 128 = 360 nothing moves. A total of 468 is 20 over the limit, so both
// shifts drop by 10. The total is not built from the shifts, so each further call takes the same
// amount off again.
void FitMenuLayout(MatchMenuControl* c) {
  if (c == nullptr) return;
  const float total = c->layoutBase + (c->layoutExtra + c->layoutHeight);
  if (total >= mt::kLayoutLimit) {
    const float excess = total - mt::kLayoutLimit;
    c->layoutShiftA = std::fma(-excess, mt::kLayoutFitFactor, c->layoutShiftA);
    c->layoutShiftB = std::fma(-excess, mt::kLayoutFitFactor, c->layoutShiftB);
  }
}

void RestoreMenuAfterMode(MatchMenuControl* c) {
  if (c == nullptr) return;
  c->restoreWord = 0;
  // Tested before GoBackLevel replaces the id. The forward rows loaded here are in turn replaced
  // by the backward set if the step back goes through; the cursor tween remains.
  if (c->selectedId == 0 || c->selectedId >= 2000) {
    const float row[4] = {mt::kCursorAnimRow.start, mt::kCursorAnimRow.target, mt::kCursorAnimRow.frames,
                          mt::kCursorAnimRow.delay};
    ResetMenuAnimations(c, row);
  }
  GoBackLevel(c);
  // Follows the step back because it reads the new confirmedId. Its count and height replace those
  // CountMatchPageItems has just set for the selected page.
  UpdateSubEntryLayout(c);
  const float total = c->layoutHeight + c->layoutExtra + c->layoutBase;
  if (!(total < mt::kLayoutLimit)) {
    const float excess = total - mt::kLayoutLimit;
    c->layoutShiftA = std::fma(-excess, mt::kLayoutFitFactor, c->layoutShiftA);
    c->layoutShiftB = std::fma(-excess, mt::kLayoutFitFactor, c->layoutShiftB);
  }
}

// Sizes the panel by the group of selectedId, where UpdateSubEntryLayout uses confirmedId, and
// makes no availability check. It must run after the id has changed.
void CountMatchPageItems(MatchMenuControl* c) {
  if (c == nullptr) return;
  c->subEntryCount = 0;
  c->layoutHeight = mt::kZero;
  c->layoutShiftB = mt::kZero;
  const int32_t page = c->selectedId;
  if (page == -1 || page >= 1000) return;
  for (int32_t k = 0; k < 14; ++k) {
    const PackRecordTable* table = MenuEntryTable();
    const PackRecord* r =
        table != nullptr ? FindPackRecordInGroup(table, page, uint16_t(k)) : &c->defaultEntry;
    if (r->key == -1 || r->limitLow == 99999999 || r->limitLow == -1) break;
    ++c->subEntryCount;
  }
  float value = mt::kSubEntryHeight;
  if (value > c->clampHigh) {
    value = c->clampHigh;
  } else if (c->clampLow > value) {
    value = c->clampLow;
  }
  c->layoutHeight = value;
  c->layoutShiftB = value;
}

// Like GetEntryValue but without its test for a missing tag: a record with tag -1 and flag 0x10
// gives its computed value here and -1 there.
int32_t LookupMatchItemValue(const MatchMenuControl* c, int32_t key, int32_t subIndex) {
  if (key == -1) return -1;
  const PackRecordTable* table = MenuEntryTable();
  if (table == nullptr) return -1;
  const PackRecord* r = FindPackRecordInGroup(table, key, uint16_t(subIndex));
  if (r->key == -1) return -1;
  if ((r->flags & 0x10) != 0) return r->params[2] + r->params[0];
  (void)c;
  const PackRecord* linked = FindPackRecordByTag(MenuEntrySet(), uint8_t(r->kind + 1), 0, r->tag);
  return linked->key != -1 ? linked->groupKey : -1;
}

// Keeps the slot unless its entry is missing or has status 0, then stores the first index with
// status 1. With four entries, slot 2 at status 0 and only slot 1 at status 1, the result is 1. If
// none has status 1, or the slot is out of range, it stays unchanged.
int32_t SelectMatchControllerIndex(MatchMenuControl* c) {
  if (c == nullptr) return -1;
  const IndexedRegistry* registry = gIndexedRegistry;
  const int32_t i = c->selectedSlot;
  if (registry == nullptr) return i;
  const int32_t count = int32_t(registry->config.count);
  if (i >= 0 && i < count) {
    const ButtonState* entry = GetRegistryEntry(uint32_t(i));
    if (entry == nullptr || entry->ControllerStatus() == 0) {
      for (int32_t n = 0; n < count; ++n) {
        const ButtonState* other = GetRegistryEntry(uint32_t(n));
        if (other != nullptr && other->ControllerStatus() == 1) {
          c->selectedSlot = n;
          break;
        }
      }
    }
  }
  return c->selectedSlot;
}
