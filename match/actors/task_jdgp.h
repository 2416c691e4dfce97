// The judges' scorecard 'JdgP' of a fighter: for every round (32 records,
// index 0 first) how many scoring events of each class (0..4) the fighter was
// credited with and the points they are worth. A hit reaction of one fighter
// (action ids 2100..2139, classes 1..4 by block of ten) credits the other
// fighter's card; other game code credits a class directly. At the end of a
// bout that goes the distance the two totals decide the winner on points, a
// level score going to the fighter in table slot 1.
//
// The credited round is `CurrentRoundIndex`; a round index outside 0..31
// credits nothing, and the total sums at most the 32 records.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "match/match_scene_data.h"

class Actor;

inline constexpr uint32_t kJudgeRoundCount = 32;

struct JudgeRoundRecord {
  int32_t classCount[kJudgeClassCount];  // credits per class
  int32_t roundPoints;                   // the points of every credit of the round
};
static_assert(sizeof(JudgeRoundRecord) == 24);

// The zero-based index of the round being fought, kept by the match control;
// the scorecard only reads it.
extern int32_t CurrentRoundIndex;
// The match control's move to a round: `CurrentRoundIndex`, and with it the
// game statics' `roundByte` (the current round index, 0..255), which the
// total reads as the last round that counts. So a decision at the end of
// the last round fought adds up every round fought.
void SetCurrentRoundIndex(int32_t index);
// (Frames into the round being fought: the flow clock's `MatchClockFrames`,
// match/flow_statics.h.)

class TaskJdgP : public TaskBase {
 public:
  // ConstructTaskJdgP: tag 'JdgP', payload the card; every round zero.
  explicit TaskJdgP(Actor* actor);
  ~TaskJdgP() override;
  // Every counter of the 32 records back to zero; nothing else.
  virtual void ResetJudgeRounds();
  // The task's reset when its fighter is set up for a match: a new match
  // starts with clean cards.
  void Reset() override;

  Actor* actor;  // the fighter that owns the card
  JudgeRoundRecord rounds[kJudgeRoundCount];
};

TaskJdgP* ConstructTaskJdgP(void* storage, Actor* actor);
// Deleting destructor: bit 0 of flags frees the card.
TaskJdgP* DestroyTaskJdgP(TaskJdgP* card, uint32_t flags);
// The 'JdgP' payload found from the list node, or null.
TaskJdgP* GetTaskJdgP(TaskBase* list);

// Adds count to class classIndex of the current round and its points times
// count to the round's points (32-bit wrap-around). Nothing for a null card,
// a class outside 0..4 or a round index outside 0..31.
void AddJudgeClassCount(TaskJdgP* card, int32_t classIndex, int32_t count);
// Credits opponent's card with one event of the class of hitActor's action
// (2100..2109 class 1, 2110..2119 class 2, 2120..2129 class 3, 2130..2139
// class 4; any other action nothing). Both actors and both cards (found on
// their second task lists) must exist; hitActor's card is not written.
void AwardJudgePoints(Actor* hitActor, Actor* opponent);
// The points of rounds 0 through the game statics' `roundByte`, both
// included; a `roundByte` of 32 or more sums the 32 records.
int32_t JudgeScoreTotal(const TaskJdgP* card);
// Decides the bout between actor table entries 0 and 1 on points: the
// winner and loser slot bytes name the slots of the higher and the lower
// total; equal totals go to slot 1, whose card is credited one
// class-0 event in the current round after both totals were taken. Nothing
// without both fighters and both cards.
void DecideWinnerOnPoints();
