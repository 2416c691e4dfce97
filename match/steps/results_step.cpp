#include "match/steps/results_step.h"

#include "base/blob.h"
#include "engine/game_root.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/slot_data.h"
#include "engine/records/slot_record_host.h"
#include "engine/records/unlock_store.h"
#include "engine/slots/category_ids.h"
#include "match/actors/actor.h"
#include "match/arena/bout/bout_result.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/flow_statics.h"
#include "match/match_sequence.h"
#include "match/steps/flow_step_support.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/match_step_data.h"
#include "match/steps/screen_services_port.h"
#include "online/per_user_online_table.h"

// The record store base's first words are the ladder's counter block: the
// category, the index, then one win counter per index (the unlock
// requirements' condition words). The statics' changed word is the
// progress mark (`progressDirty`); a root slot's word 240 its
// `unlockThreshold` (-1 off).

namespace {

int32_t NextSequence() { return GetGameStatics()->S32(GameStaticsLayout::kNextSequenceCode); }

int32_t LoadWord(const uint8_t* base, size_t word) { return int32_t(LoadBE32(base + 4 * word)); }
void StoreWord(uint8_t* base, size_t word, int32_t value) { StoreBE32(base + 4 * word, uint32_t(value)); }

}  // namespace

void CountDownUnlock() {
  const int32_t winner = GetBoutResult().winner;
  if (NextSequence() != kUnlockSequence || winner == -1) return;
  Actor* fighter = ActorAt(0);
  uint8_t* base = GetRecordStoreBase();
  if (fighter == nullptr || base == nullptr) return;
  StoreWord(base, 0, CategoryOfId(uint32_t(fighter->characterCode)));
  if (winner != fighter->tableIndex) return;
  const int32_t index = LoadWord(base, 1);
  // A saved ladder index outside the five counters counts nothing.
  if (index < 0 || index >= int32_t(kLadderCounters)) return;
  const size_t counterWord = 2 + size_t(index);
  int32_t counter = LoadWord(base, counterWord);
  // GetRootSlot answers null outside the table's 33 entries.
  const SlotData* slot = GetRootSlot(ResolveRecordSlot(1));
  if (slot == nullptr) return;
  const int32_t threshold = slot->S32(SlotDataLayout::kUnlockThreshold);
  if (threshold == -1 || counter < threshold) return;
  if (counter != 0) {
    --counter;
    StoreWord(base, counterWord, counter);
  }
  if (counter != 0) return;
  for (int32_t id : kLadderUnlockIds[index]) {
    if (id >= 0) SetIdFlagBits(id, 1);
  }
}

void ResultsBookkeeping() {
  if (NextSequence() != kUnlockSequence || ActorAt(0) == nullptr) return;
  CountDownUnlock();
  if (uint8_t* statics = GetRecordStoreStatics()) StoreBE32(statics + RecordStaticsLayout::kChangedWord, 1);
}

void ResultsStep::Enter() { EnterResultsStep(this); }
void ResultsStep::Update() { UpdateResultsStep(this); }

void EnterResultsStep(ResultsStep* step) {
  ResultsBookkeeping();
  PlayerRecordTableRun();
  UserTableRun();
  InGameFlowTask* flow = InGameFlow().Current();
  const OnlineLobby* online = GetGlobalContextEntry();
  // `onlineResultsWord`: the lobby's identity gate (its session mode word).
  if (NetworkMatchWord() != 0 && online != nullptr && online->identityGate == 1) {
    if (flow != nullptr) InGameFlow().SwitchToInterimScreen(flow);
    step->phase = ResultsStep::kResultsAwaitInterim;
  } else {
    if (flow != nullptr) InGameFlow().SwitchToResultsScreen(flow);
    step->phase = ResultsStep::kResultsAwaitChoice;
  }
}

int32_t ResultsWaitReady(ResultsStep* /*step*/) {
  InGameFlowTask* flow = InGameFlow().Current();
  // Without a flow there is no interim screen to wait for.
  if (flow == nullptr) return 1;
  if (InGameFlow().ResultWord(flow, 1) != 1) return 0;  // `resultsReady`
  InGameFlow().SwitchToResultsScreen(flow);
  return 1;
}

int32_t ResultsTakeChoice(ResultsStep* step) {
  const InGameFlowTask* flow = InGameFlow().Current();
  if (flow == nullptr) return 0;
  GameStatics* statics = GetGameStatics();
  switch (InGameFlow().ResultWord(flow, 2)) {  // `resultsChoice`
    case 1:
      statics->SetU8(GameStaticsLayout::kResultCode, 1);
      step->nextKind = 15;
      return 1;
    case 2:
      // The retry: the match sequence plays the same match again once this
      // one has ended (its repeat flag, taken once).
      statics->SetU8(GameStaticsLayout::kResultCode, 2);
      statics->SetU8(kStaticsRepeatFlag, 1);
      step->nextKind = 15;
      // Mended: the retry went straight into the replay, past the front
      // end's records step that saves a match, so a close during the
      // replay lost this match's result; its records are saved first.
      if (ScreenServices().BeginRecordsSave()) step->phase = ResultsStep::kResultsSaving;
      return 1;
    case 3:
      statics->SetU8(GameStaticsLayout::kResultCode, 0);
      step->nextKind = 15;
      return 1;
    case 4:
      SlotHostNotify();
      statics->SetU8(GameStaticsLayout::kResultExtra, 1);
      step->nextKind = 13;
      return 1;
    case 5:
      statics->SetU8(GameStaticsLayout::kResultCode, 4);
      step->nextKind = 15;
      return 1;
    default:
      return 0;
  }
}

void UpdateResultsStep(ResultsStep* step) {
  switch (step->phase) {
    case ResultsStep::kResultsAwaitInterim:
      if (ResultsWaitReady(step) == 1) step->phase = ResultsStep::kResultsAwaitChoice;
      break;
    case ResultsStep::kResultsAwaitChoice:
      // A choice that began a save waits for it.
      if (ResultsTakeChoice(step) == 1 && step->phase == ResultsStep::kResultsAwaitChoice)
        step->phase = ResultsStep::kResultsDone;
      break;
    case ResultsStep::kResultsSaving:
      if (ScreenServices().RecordsSaveDone()) step->phase = ResultsStep::kResultsDone;
      break;
    default:
      break;
  }
}
