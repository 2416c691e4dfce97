/*
 * Builds the top-level sequences and hands control from one to the next. Most paths choose a heap,
 * allocate a block and construct the sequence in it; when the allocation fails, nothing is built.
 * NextSequenceSwitch chooses by the code in the game statics, while the SwitchTo functions and
 * StartAutomaticMatch first delete the screen-table sequence and answer 1 once they have done so.
 * The automatic match keeps its state in globals from StartAutomaticMatch, through
 * WatchAutomaticMatchPress, until code 8 leads to EndAutomaticMatch and a new screen table.
 */
#include "title/sequence_switch.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/frame_note.h"
#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/sequence.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_system.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/routine_table.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "engine/records/match_setup.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/root_parts.h"
#include "engine/slots/category_ids.h"
#include "match/actor_system.h"
#include "match/arena/stage/stage_builder.h"
#include "match/cue_service.h"
#include "match/events/task_fade.h"
#include "match/match_sequence.h"
#include "online/front_end_state.h"
#include "screens/flow_request/system_flow_steps.h"
#include "screens/frontend/flow_sequences.h"
#include "screens/frontend/front_end_sequence.h"
#include "screens/match_control/match_globals.h"
#include "screens/match_control/match_menu_control.h"
#include "screens/match_control/match_session.h"
#include "screens/match_control/modesetup/online_sequences.h"
#include "screens/services/heap_setup.h"
#include "screens/services/service_data.h"
#include "screens/services/system_sequence.h"
#include "screens/set_a/screen_set_a_sequence.h"
#include "screens/set_b/screen_set_b_sequence.h"
#include "title/screen_table_sequence.h"
#include "title/title_data.h"
#include "ui/input/pad_input_boot.h"

int32_t TransitionHandOverValue = 0;

namespace {

template <typename T>
void* AllocSequence() {
  return AllocHeapBlock(static_cast<uint32_t>(sizeof(T)), kAllocObject);
}

void CueStep() {
  // CueServiceCallC runs only on a 0 answer, but state 16 is set either way if the service exists.
  if (CueServiceCallA() == 0) CueServiceCallC();
  if (CueStateService* s = GetCueService()) SetCueState(s, 16);
}

void BuildFrontEnd(int32_t a, int32_t b) {
  if (void* memory = AllocSequence<FrontEndSequence>()) ConstructFrontEndSequence(memory, a, b);
}

void RestartPath() {
  // The statics' second word tells the front end a restart is under way.
  if (uint8_t* statics = GetRecordStoreStatics()) StoreBE32(statics + RecordStaticsLayout::kChangedWord, 1);
  // This has to follow the store above, because the transition runs its factory, and so builds the
  // next sequence, inside this call.
  CreateRestartSequence();
}

void FrontEndSwitch(int32_t a, int32_t b) {
  SetThreadHeap(0);
  if (GetGameRootPart()->onlineSessionWord != 0) {
    RestartPath();
    return;
  }
  EnterFrontEndMemoryLayout(0);
  BuildFrontEnd(a, b);
  // The code is read after the front end is built, so a change made by its constructor counts
  // here; NextSequenceSwitch reads it beforehand.
  if (GetGameStatics()->U32(GameStaticsLayout::kNextSequenceCode) != 8) CueStep();
}

}  // namespace

TransitionSequence::TransitionSequence(int32_t handOverValue, void (*factory)())
    : Sequence(kTransitionSequenceId, kTransitionSequenceName),
      handOverValue(handOverValue),
      factory(factory) {
  // The global copy outlives the transition object, which is deleted as soon as its factory
  // returns.
  TransitionHandOverValue = handOverValue;
}

// The transition exists only for the length of this call: it is constructed, its factory builds
// the real next sequence, and it is deleted again. The memory must therefore be a fresh heap
// block, and the caller must not use it afterwards.
void ConstructTransitionSequence(void* memory, int32_t handOverValue, void (*factory)()) {
  auto* sequence = new (memory) TransitionSequence(handOverValue, factory);
  if (sequence->factory != nullptr) sequence->factory();
  DeleteHeapObject(sequence, 1);
}

void CreateScreenTableSequence() { CreateHeapSingleton(gScreenTableSequence, &ConstructScreenTableSequence); }

void CreateFightSceneSequenceOnDefaultHeap() {
  SetThreadHeap(0);
  if (void* memory = AllocSequence<FightSceneSequence>()) CreateFightSceneSequence(memory);
}

void EnterFrontEnd(int32_t a, int32_t b) {
  SetThreadHeap(0);
  EnterFrontEndMemoryLayout(0);
  BuildFrontEnd(a, b);
  CueStep();
}

void EnterFrontEndA() { EnterFrontEnd(1, 1); }
void EnterFrontEndB() { EnterFrontEnd(2, 6); }
void EnterFrontEndC() { EnterFrontEnd(1, 3); }

void InstallFightSceneHandOvers() {
  gFightSceneHandOvers.createScreenTableSequence = &CreateScreenTableSequence;
  gFightSceneHandOvers.nextSequenceSwitch = &NextSequenceSwitch;
  gFightSceneHandOvers.enterFrontEndA = &EnterFrontEndA;
  gFightSceneHandOvers.enterFrontEndB = &EnterFrontEndB;
  gFightSceneHandOvers.enterFrontEndC = &EnterFrontEndC;
  // The front end's mode switch creates the next top-level sequences
  // through these; it has switched the thread to heap 0.
  FrontEndSequenceCreators creators;
  creators.screenTable = &CreateScreenTableSequence;
  creators.fightScene = &CreateFightSceneSequenceOnDefaultHeap;
  creators.onlineMenuTransition = &CreateOnlineMenuTransitionOnDefaultHeap;
  // This creator and the two below select no heap themselves and depend on the caller's heap 0,
  // unlike the fight scene's, which sets it.
  creators.screenSetA = [](int32_t flag, int32_t playerIndex, int32_t argument) {
    if (void* memory = AllocSequence<ScreenSetAScene>()) ScreenSetAEnter(memory, flag, playerIndex, argument);
  };
  creators.screenSetB = [](int32_t playerIndex, int32_t a, int32_t b) {
    if (void* memory = AllocSequence<ScreenSetBSequence>()) ScreenSetBEnter(memory, playerIndex, a, b);
  };
  creators.sequenceSelectMenu = [] {
    if (void* memory = AllocSequence<SequenceSelectMenu>()) ConstructSequenceSelectMenu(memory);
  };
  SetFrontEndSequenceCreators(creators);
}

void MakeMatchSessionSequence() {
  EnterFrontEndMemoryLayout(0);
  ScopedThreadHeap onHeapZero(0);
  if (void* memory = AllocSequence<MatchSessionSequence>()) CreateMatchSessionSequence(memory);
}

void MakeOnlineSceneSequence() {
  EnterFrontEndMemoryLayout(0);
  ScopedThreadHeap onHeapZero(0);
  if (void* memory = AllocSequence<OnlineSceneSequence>()) CreateOnlineSceneSequence(memory);
}

void MakeOnlineMenuSequence() {
  GetGameRootPart()->sharedFrameMode = 1;
  ScopedThreadHeap onHeapZero(0);
  CueServiceCallC();
  if (CueStateService* s = GetCueService()) SetCueState(s, 16);
  // Mode 2 needs both no online session and a non-zero front-end state word A. With a session word
  // of 1 the mode is 0, whatever word A holds.
  const int32_t mode = (GetGameRootPart()->onlineSessionWord == 0 && GetFrontEndStateWordA() != 0) ? 2 : 0;
  if (void* memory = AllocSequence<OnlineMenuSequence>()) CreateOnlineMenuSequence(memory, mode);
}

void EnterFrontEndMemoryLayout(uint32_t ignored) { EnsureGameStaticsReady(ignored); }

void ApplyFrontEndHeapLayout() { SetUpFrontEndHeap(); }

void NextSequenceSwitch() {
  SetThreadHeap(0);
  if (GetGameRootPart()->onlineSessionWord != 0) {
    RestartPath();
    return;
  }
  // The code is read once, before anything is built, so the cue test at the end judges the same
  // value the switch used.
  const uint32_t code = GetGameStatics()->U32(GameStaticsLayout::kNextSequenceCode);
  switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
      CreateFrontEndSequence();
      break;
    case 8:
      // The automatic match's words are cleared before the new table's constructor enters its
      // first screen.
      EndAutomaticMatch();
      CreateScreenTableSequence();
      break;
    case 10:
      SnapshotGameStatics();
      if (void* memory = AllocSequence<SequenceSelectMenu>()) ConstructSequenceSelectMenu(memory);
      break;
    case 12:
    case 13:
      EnterFrontEndMemoryLayout(1);
      BuildFrontEnd(1, 0);
      break;
    default:
      break;  // 4-7, 9, 11 and unknown codes build nothing
  }
  // Codes that build nothing still get the cue step; only 8 goes without it.
  if (code != 8) CueStep();
}

// Selects no heap itself: NextSequenceSwitch has already chosen heap 0. A caller from elsewhere
// must do the same, as CreateFrontEndSequenceB does for itself.
void CreateFrontEndSequence() {
  EnterFrontEndMemoryLayout(0);
  BuildFrontEnd(1, 0);
}

void CreateFrontEndSequenceB() {
  SetThreadHeap(0);
  EnterFrontEndMemoryLayout(0);
  BuildFrontEnd(1, 1);
}

void CreateFrontEndSequenceC() { FrontEndSwitch(1, 3); }

void CreateFrontEndSequenceD() { FrontEndSwitch(2, 6); }

void CreateFrontEndSequenceE() {
  SetThreadHeap(0);
  ScopedThreadHeap onHeapZero(0);
  // The value is handed over before the front end is built, so it is in place when the constructor
  // runs.
  PassFloatToOnlineLayer(kFrontEndSequenceEValue);
  BuildFrontEnd(3, 0);
}

void CreateRestartSequence() {
  ResetActorSlotsIfReady();
  // The layout is entered twice on this path, here and again in MakeOnlineSceneSequence, so
  // EnterFrontEndMemoryLayout has to tolerate a repeated call.
  EnterFrontEndMemoryLayout(0);
  CueServiceCallC();
  if (CueStateService* s = GetCueService()) SetCueState(s, 16);
  ScopedThreadHeap onHeapZero(0);
  if (void* memory = AllocSequence<TransitionSequence>())
    ConstructTransitionSequence(memory, 6, &MakeOnlineSceneSequence);
}

void CreateOnlineMenuTransitionOnDefaultHeap() {
  ScopedThreadHeap onHeapZero(0);
  if (void* memory = AllocSequence<TransitionSequence>())
    ConstructTransitionSequence(memory, 6, &MakeOnlineMenuSequence);
}

void CreateIntroTransition() {
  SetThreadHeap(0);
  if (void* memory = AllocSequence<TransitionSequence>())
    ConstructTransitionSequence(memory, 3, &TransitionCallbackC);
  // Read after the transition has run its callback, so whatever the callback leaves in
  // sharedFrameMode decides whether state 17 is set.
  if (GetGameRootPart()->sharedFrameMode == 0) {
    if (CueStateService* s = GetCueService()) SetCueState(s, 17);
  }
}

namespace {

// The switchable-sequence global is the id-2 sequence's.
void DropSwitchableSequence() {
  if (ScreenTableSequence* held = gScreenTableSequence) DeleteScreenTableSequence(held, 1);
  gScreenTableSequence = nullptr;
}

void MakeMatchSessionSequenceHere() {
  if (void* memory = AllocSequence<MatchSessionSequence>()) CreateMatchSessionSequence(memory);
}

}  // namespace

uint32_t SwitchToFrontEnd() {
  DropSwitchableSequence();
  ScopedThreadHeap onHeapZero(0);
  if (void* memory = AllocSequence<FrontEndSequence>()) ConstructFrontEndSequence(memory, 0, 0);
  // The answer is 1 even if the allocation failed, because the old sequence is already gone.
  return 1;
}

uint32_t SwitchToMatchSession() {
  DropSwitchableSequence();
  // A new match session starts without the last one's return selection.
  ClearReturnSelection();
  SetThreadHeap(0);
  MakeMatchSessionSequenceHere();
  return 1;
}

uint32_t SwitchToOnlineMenuTransition() {
  // The refusal comes before the drop: the screen-table sequence is still alive, so an answer of 0
  // lets its step carry on to the next entry.
  if (StartupSkipFlag != 0) return 0;
  DropSwitchableSequence();
  CreateOnlineMenuTransitionOnDefaultHeap();
  return 1;
}

uint32_t SwitchToMatchSessionTransition() {
  DropSwitchableSequence();
  EnterFrontEndMemoryLayout(1);
  // The transition's block comes from whichever heap the thread is using; the match session itself
  // goes to heap 0, which its factory selects.
  if (void* memory = AllocSequence<TransitionSequence>())
    ConstructTransitionSequence(memory, 1, &MakeMatchSessionSequence);
  return 1;
}

namespace {

uint32_t RunRoutine(int32_t code) {
  switch (code) {
    case kRoutineSwitchToFrontEnd:
      return SwitchToFrontEnd();
    case kRoutineSwitchToMatchSession:
      return SwitchToMatchSession();
    case kRoutineSwitchToOnlineMenuTransition:
      return SwitchToOnlineMenuTransition();
    case kRoutineSwitchToMatchSessionTransition:
      return SwitchToMatchSessionTransition();
    case kRoutineStartAutomaticMatch:
      return StartAutomaticMatch();
    default:
      return 0;
  }
}

bool KnownRoutine(int32_t code) {
  // The range test counts on the routine codes being consecutive. A code added inside the range
  // also needs a case in RunRoutine, or it passes here and then does nothing but answer 0.
  return code >= kRoutineSwitchToFrontEnd && code <= kRoutineStartAutomaticMatch;
}

}  // namespace

uint32_t RunLaunchRoutine() {
  LaunchRecord* launch = GetLaunchRecord();
  const uint32_t kind = launch->kind;
  const int32_t code = RoutineTableCode(kind);
  if (!KnownRoutine(code)) {
    // A game data without the routine still lets the player on: the front
    // end. The damage that emptied the table was named where it was read.
    if (code == -1) {
      EngineLog().warn("routine table: no routine for launch kind {} ({} read); on to the front end", kind,
                       RoutineTableCount());
    } else {
      EngineLog().warn(LOGLINE_ROUTINE_TABLE_UNKNOWN({}, {}) "; on to the front end", kind, code);
    }
    return SwitchToFrontEnd();
  }
  EngineLog().info(LOGLINE_ROUTINE_TABLE_RUNS({}, {}), kind, code);
  // A relaunch's own routine runs once: the title's next pass goes on to
  // the front end.
  if (code != kRoutineSwitchToFrontEnd) launch->kind = kLaunchKindNone;
  // The launch kind is cleared before the routine runs, so a routine that answers 0, such as an
  // automatic match that finds no stage file, is not tried again on the next pass.
  return RunRoutine(code);
}

// The counters hold the last choice, not the next one: each search steps before it tests, so a
// start value is itself reached only after a full cycle.
AutomaticMatchCounters gAutomaticMatchCounters = {
    {automatic_match_data::kFighterStart[0], automatic_match_data::kFighterStart[1]},
    automatic_match_data::kStageStart};

namespace {

namespace amd = automatic_match_data;

// With first 1 and last 3, 2 gives 3 and 3 gives 1. A value below first is only stepped by one,
// not lifted to first, so the counters should start no lower than one below it.
int32_t NextInCycle(int32_t value, int32_t first, int32_t last) {
  return value + 1 > last ? first : value + 1;
}

// The next stage whose file exists, within one cycle of the counter.
bool NextAutomaticStage() {
  // The number of tries equals the number of stages, so the current stage is tested last and can
  // repeat if it is the only one with a file. With stages 1 to 3 and the counter at 2, the order
  // is 3, 1, 2.
  for (int32_t tries = 0; tries <= amd::kLastStage - amd::kFirstStage; ++tries) {
    int32_t& stage = gAutomaticMatchCounters.stage;
    stage = NextInCycle(stage, amd::kFirstStage, amd::kLastStage);
    char name[64];
    FormatStageFileName(name, sizeof name, stage);
    if (LookupFileByName(name, nullptr) == 1) return true;
  }
  return false;
}

// The next fighter for counter k, other than the other counter's, whose data
// file exists, within one cycle of the counter.
bool NextAutomaticFighter(int32_t k) {
  int32_t& fighter = gAutomaticMatchCounters.fighter[k];
  const int32_t other = gAutomaticMatchCounters.fighter[1 - k];
  for (int32_t tries = 0; tries <= amd::kLastFighter - amd::kFirstFighter; ++tries) {
    fighter = NextInCycle(fighter, amd::kFirstFighter, amd::kLastFighter);
    if (fighter == other) continue;
    char name[64];
    RecurseCategoryScore(&FighterDataTable, CategoryEntryOffset(fighter, 0, 1), name, sizeof name);
    // An empty name counts as no data file and is not looked up.
    if (name[0] != 0 && LookupFileByName(name, nullptr) == 1) return true;
  }
  return false;
}

}  // namespace

uint32_t StartAutomaticMatch() {
  // The choices come first: a search that finds nothing leaves the current
  // sequence running.
  if (!NextAutomaticStage()) {
    EngineLog().error("automatic match: no stage file was found");
    return 0;
  }
  // Counter 0 must be settled first, because the search for counter 1 avoids its new value. If
  // this fails, the stage counter has already moved on, so the next attempt begins from a later
  // stage.
  if (!NextAutomaticFighter(0) || !NextAutomaticFighter(1)) {
    EngineLog().error("automatic match: no two fighters with data files were found");
    return 0;
  }
  // From here on the function must answer 1, since the sequence whose step may have called it no
  // longer exists.
  DropSwitchableSequence();
  // A local copy, so the bytes changed below do not alter the stored defaults. Without a record
  // store the settings start as zeros.
  uint8_t settings[MatchSettingsLayout::kSize] = {};
  if (const uint8_t* statics = GetRecordStoreStatics())
    std::memcpy(settings, statics + RecordStaticsLayout::kDefaultSettings, sizeof settings);
  settings[amd::kSettingsRulesByte] = 1;
  settings[amd::kSettingsSetByte] = 1;
  settings[amd::kSettingsClearedByte] = 0;
  std::memset(settings + amd::kSettingsClearFirst, 0, amd::kSettingsClearCount);
  // Without a match setup this block is skipped, yet the fight scene is still created.
  if (MatchSetup* setup = gMatchSetup) {
    setup->SetU32(MatchSetupLayout::kModeNumber, amd::kSetupMode);
    RebuildSlot(setup, amd::kSetupSlotRecord, settings);
    UpdateSlotFromEntry(setup, uint32_t(gAutomaticMatchCounters.stage));
    for (int32_t k = 0; k < amd::kSlotCount; ++k) {
      // Slots 0 and 1 take the two chosen fighters; the rest are written with the empty id, so
      // nothing from an earlier match stays in them.
      const int32_t id = k < 2 ? gAutomaticMatchCounters.fighter[k] : amd::kEmptySlotId;
      AssignSlotId(setup, k, id, -1, 0, 2, 1);
      SetSlotSide(setup, k, uint8_t(k));
      SetSlotWord8(setup, k, 0);
      SetSlotByte(setup, k, 0);
      SetSlotByteA(setup, k, 2);
    }
    ClearSlotA(setup);
    ClearSlotB(setup);
    CommitSlotChanges(setup);
  }
  GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, amd::kMemoryWord);
  // Marks the match as automatic: WatchAutomaticMatchPress acts only while this is 1, and
  // EndAutomaticMatch clears it.
  AutomaticMatchWord = 1;
  EngineLog().info(LOGLINE_AUTOMATIC_MATCH_START "{}, fighters {} and {}", gAutomaticMatchCounters.stage,
                   gAutomaticMatchCounters.fighter[0], gAutomaticMatchCounters.fighter[1]);
  ScopedThreadHeap onHeapZero(0);
  if (void* memory = AllocSequence<FightSceneSequence>()) CreateFightSceneSequence(memory);
  return 1;
}

namespace {

// Set by START during the automatic match, until the title is back.
bool gAutomaticMatchEndRequested = false;

// The controller whose START went down this frame, or -1.
int32_t StartPressedPad() {
  // If two controllers press in the same frame, the lower index is reported; null entries are
  // skipped.
  for (uint32_t pad = 0; pad < kPadHolderCount; ++pad) {
    const ButtonState* controller = GetFeedbackTableWord(pad);
    if (controller != nullptr && controller->PauseQuery() != 0) return int32_t(pad);
  }
  return -1;
}

}  // namespace

// Meant to be called repeatedly during the fight. The first press sets the request flag, logs and
// starts the fade; later calls skip the controller scan, so neither happens twice, and only renew
// the forced end.
void WatchAutomaticMatchPress() {
  if (AutomaticMatchWord != 1 || CurrentSequenceId() != kFightSceneSequenceId ||
      GetGameStatics()->U32(GameStaticsLayout::kNextSequenceCode) != amd::kSetupMode) {
    return;
  }
  if (!gAutomaticMatchEndRequested) {
    const int32_t pad = StartPressedPad();
    if (pad < 0) return;
    gAutomaticMatchEndRequested = true;
    EngineLog().info(LOGLINE_AUTOMATIC_MATCH_ENDED({}) "{}", pad, ScriptFrameNote());
    if (TaskFADE* fade = GetTaskFADE(GlobalTaskListFirst())) EnableFade(fade);
  }
  // The scene's start clears the word with the match globals: it is set
  // again until the fight has seen it.
  ForcedFightEndWord = 1;
}

void EndAutomaticMatch() {
  if (AutomaticMatchWord == 0) return;
  AutomaticMatchWord = 0;
  // The forced end is withdrawn only if a START press here asked for it, so a value set elsewhere
  // survives. The flag must be tested before the next line resets it.
  if (gAutomaticMatchEndRequested) ForcedFightEndWord = 0;
  gAutomaticMatchEndRequested = false;
}
