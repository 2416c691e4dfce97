/*
 * Keeps a points card per fighter and settles a bout from two of them. A hit reaction found on one
 * fighter becomes a class number, and AddJudgeClassCount books it with its points in the other
 * fighter's record for `CurrentRoundIndex`. JudgeScoreTotal later sums the records up to the round
 * held by SettledResult, and DecideWinnerOnPoints compares two such totals and stores the winner
 * and loser slots there. SetCurrentRoundIndex has to run at a change of round, since it moves both
 * round values together.
 */
#include "match/actors/task_jdgp.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/records/settled_result.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/fighter/action_predicates.h"
#include "match/ik/task_ikte.h"
#include "match/task_tags.h"
#include "runtime/xapi/xtest_state.h"

int32_t CurrentRoundIndex = 0;

void SetCurrentRoundIndex(int32_t index) {
  // Credits are written under the first value and totals are read up to the second; if only one
  // moved, a total could stop short of the credited round.
  CurrentRoundIndex = index;
  SettledResult::SetRound(index);
}

namespace {

TaskJdgP* CardOf(Actor* actor) { return actor != nullptr ? GetTaskJdgP(actor->auxTaskList) : nullptr; }

// The sum goes through unsigned because signed overflow is undefined in C++; 2147483647 plus 1
// gives -2147483648.
int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t WrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

}  // namespace

TaskJdgP::TaskJdgP(Actor* actor) : TaskBase(kTagJdgP), actor(actor) {
  payload = this;
  std::memset(rounds, 0, sizeof(rounds));
}

TaskJdgP::~TaskJdgP() = default;

void TaskJdgP::ResetJudgeRounds() { std::memset(rounds, 0, sizeof(rounds)); }

void TaskJdgP::Reset() { ResetJudgeRounds(); }

TaskJdgP* ConstructTaskJdgP(void* storage, Actor* actor) {
  return storage != nullptr ? new (storage) TaskJdgP(actor) : nullptr;
}

TaskJdgP* DestroyTaskJdgP(TaskJdgP* card, uint32_t flags) { return DeleteHeapObject(card, flags); }

TaskJdgP* GetTaskJdgP(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagJdgP);
  // The cast relies on the constructor having stored the card itself in `payload`.
  return found != nullptr ? static_cast<TaskJdgP*>(found->payload) : nullptr;
}

void AddJudgeClassCount(TaskJdgP* card, int32_t classIndex, int32_t count) {
  if (card == nullptr || classIndex < 0 || classIndex >= int32_t(kJudgeClassCount)) return;
  // A round index beyond the card names no record: the credit is dropped
  // rather than written past the 32 records.
  const int32_t r = CurrentRoundIndex;
  if (r < 0 || r >= int32_t(kJudgeRoundCount)) return;
  JudgeRoundRecord& record = card->rounds[r];
  record.classCount[classIndex] = WrapAdd(record.classCount[classIndex], count);
  record.roundPoints = WrapAdd(record.roundPoints, WrapMul(JudgePointsTable[classIndex], count));
}

void AwardJudgePoints(Actor* hitActor, Actor* opponent) {
  if (hitActor == nullptr || opponent == nullptr) return;
  TaskJdgP* hitCard = CardOf(hitActor);
  TaskJdgP* opponentCard = CardOf(opponent);
  if (hitCard == nullptr || opponentCard == nullptr) return;
  int32_t classIndex;
  // The classes are tried in ascending order and the first match wins, so one call credits at most
  // one event.
  if (IsHitReactionOfClass(hitActor, 1) != 0) {
    classIndex = 1;
  } else if (IsHitReactionOfClass(hitActor, 2) != 0) {
    classIndex = 2;
  } else if (IsHitReactionOfClass(hitActor, 3) != 0) {
    classIndex = 3;
  } else if (IsHitReactionOfClass(hitActor, 4) != 0) {
    classIndex = 4;
  } else {
    return;
  }
  AddJudgeClassCount(opponentCard, classIndex, 1);
}

int32_t JudgeScoreTotal(const TaskJdgP* card) {
  if (card == nullptr) return 0;
  // At most the card's 32 records are summed, whatever the round byte says.
  uint32_t last = SettledResult::Round();
  if (last >= kJudgeRoundCount) last = kJudgeRoundCount - 1;
  int32_t total = 0;
  // The last round is included: a round of 2 adds records 0, 1 and 2.
  for (uint32_t r = 0; r <= last; ++r) total = WrapAdd(total, card->rounds[r].roundPoints);
  return total;
}

void DecideWinnerOnPoints() {
  Actor* first = GetActorTableEntry(kFirstFighter);
  Actor* second = GetActorTableEntry(kSecondFighter);
  if (first == nullptr || second == nullptr) return;
  TaskJdgP* firstCard = CardOf(first);
  TaskJdgP* secondCard = CardOf(second);
  if (firstCard == nullptr || secondCard == nullptr) return;
  const int32_t firstTotal = JudgeScoreTotal(firstCard);
  const int32_t secondTotal = JudgeScoreTotal(secondCard);
  // Only a strictly higher first total gives slot 0; 12 against 12 yields 1.
  const int32_t winner = firstTotal > secondTotal ? 0 : 1;
  // A level score goes to slot 1 with one class-0 event in this round: the
  // card then shows the point that settled it.
  if (firstTotal == secondTotal) AddJudgeClassCount(secondCard, 0, 1);
  SettledResult::SetSlots(uint8_t(winner), uint8_t(1 - winner));
  // Both totals were taken before a level score's extra credit, so the log line and the state
  // record below show them equal.
  EngineLog().info(LOGLINE_DECISION({}, {}, {}) "{}", firstTotal, secondTotal, winner,
                   firstTotal == secondTotal ? LOGLINE_DECISION_LEVEL : "");
  zorn::xapi::StateRecord(zorn::xapi::state_record::kDecision)
      .Add("first", firstTotal)
      .Add("second", secondTotal)
      .Add("winner", winner)
      .Add("level", firstTotal == secondTotal ? 1 : 0);
}
