#include "match/arena/bout/flow_step_services.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/bout/bout_result.h"
#include "match/arena/bout/settlement.h"
#include "match/navigation/placement_set.h"
#include "match/steps/match_intro.h"
#include "online/frontend/online_match_session.h"

FlowStepServiceCalls gFlowStepServiceCalls;
StageRenderFlagsObject StageRenderFlags;
MatchIntro* CurrentMatchIntro = nullptr;
ActorStatisticsTable* gActorStatisticsTable = nullptr;

uint16_t ReadActorCounter(int32_t number, const Actor* actor) {
  const ActorStatisticsTable* table = gActorStatisticsTable;
  if (table == nullptr || actor == nullptr) return 0;
  const int32_t row = actor->tableIndex;
  if (row < 0 || row >= 9 || number < 0 || number >= kActorCounterCount) return 0;
  return table->counters[row][number];
}

void CopyFightTicks() { ++gFlowStepServiceCalls.copyFightTicks; }
void PlayerRecordTableRun() {
  ++gFlowStepServiceCalls.playerRecordTableRuns;
  ApplyParameterGrowth();
}
void UserTableRun() {
  ++gFlowStepServiceCalls.userTableRuns;
  // The online session's result list is made from the holder's summary
  // now, while the match's outcome is in the statics: the statistics of
  // the session are written from it after the match.
  StoreMatchSummary();
  if (IsOnlineSessionObjectPresent() != 0) RefreshSessionSummary(gOnlineMatchSession);
}
void CopyRootSlotBytes() { ++gFlowStepServiceCalls.copyRootSlotBytes; }
void ArenaManagerStep(int32_t recordIndex, int32_t) {
  ApplyPlacementRecord(gPlacementSet, recordIndex);
  // The body turns to the facing the placement gave, so the skeleton and
  // the root motion's steps (which follow the heading) go the way the
  // navigator's direction sectors count from; the facing the navigator
  // turns toward while walking is that facing too, so the fighters keep
  // facing each other as they close in.
  for (int32_t i = 0; i < 2; ++i) {
    if (Actor* fighter = GetActorTableEntry(i)) {
      fighter->orientation.y = fighter->facingAngle;
      fighter->wantedFacing = fighter->facingAngle;
    }
  }
}
void ApplyDefaultPlacement() {
  ++gFlowStepServiceCalls.defaultPlacements;
  ArenaManagerStep(0, 1);
}

MatchIntro* CreateMatchIntro() {
  if (CurrentMatchIntro != nullptr) return CurrentMatchIntro;
  ScopedThreadHeap heap(LastHeapIndex());
  void* memory = AllocHeapBlock(uint32_t(sizeof(MatchIntro)), kAllocObject);
  if (memory == nullptr) return nullptr;
  auto* record = new (memory) MatchIntro;
  ConstructMatchIntro(record);
  CurrentMatchIntro = record;
  return record;
}

void DestroyMatchIntro() {
  if (CurrentMatchIntro == nullptr) return;
  ReleaseIntroDisplays(CurrentMatchIntro);
  DeleteHeapObject(CurrentMatchIntro, 1);
  CurrentMatchIntro = nullptr;
}
void RecordFightStatistics() {
  ++gFlowStepServiceCalls.fightStatistics;
  LogBoutResult();
  RecordMatchOutcome();
  SettleFighterResults();
}
int32_t ReadSceneAttribute() { return 0; }
