/*
 * Turns a finished bout into stored results: the fighters' result blocks in the game statics, win
 * and loss counters, a summary in the slot-record holder and grown character parameters.
 * SettleFighterResults scores the counted events and fills the blocks; StoreMatchSummary reads
 * those blocks back, so it shows this bout's points only when called afterwards.
 * RecordMatchOutcome and ApplyParameterGrowth take the bout result directly, act on the local
 * fighter alone and run only for sequences 12 and 0.
 */
#include "match/arena/bout/settlement.h"

#include <cmath>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/math/saturating_truncate.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/slot_record_holder.h"
#include "engine/records/unlock_store.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_table.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_jdgp.h"
#include "match/arena/arena_data.h"
#include "match/arena/bout/bout_result.h"
#include "match/arena/bout/event_statistics.h"
#include "online/per_user_online_table.h"
#include "runtime/xapi/xtest_state.h"

namespace {

// Gives a byte offset: word 2 of fighter 1 lies one whole block plus 8 bytes past kFighterResults.
// The range check is left to the callers, as in FighterResultWord.
size_t WordOffset(int32_t fighter, size_t word) {
  return GameStaticsLayout::kFighterResults + size_t(fighter) * GameStaticsLayout::kFighterResultBytes +
         word * 4;
}

void SetWord(int32_t fighter, size_t word, int32_t value) {
  GetGameStatics()->SetS32(WordOffset(fighter, word), value);
}
int32_t Word(int32_t fighter, size_t word) { return GetGameStatics()->S32(WordOffset(fighter, word)); }
void AddWord(int32_t fighter, size_t word, int32_t value) {
  // Adds as unsigned so that an overflow wraps instead of being undefined.
  SetWord(fighter, word, int32_t(uint32_t(Word(fighter, word)) + uint32_t(value)));
}

}  // namespace

int32_t FighterResultWord(int32_t fighter, int32_t word) {
  if (fighter < 0 || fighter > 1 || word < 0 || word >= int32_t(GameStaticsLayout::kFighterResultWords))
    return 0;
  return Word(fighter, size_t(word));
}

float GrowthBaseValue(const GrowthRecord* record, int32_t parameter, int32_t outcome) {
  // The first index of each parameter's three outcome values; parameters 3 and 4 share one triple,
  // 5 and 6 another. Parameter 1 with outcome 2 gives 12 + 2 = 14, the last index allowed below.
  static constexpr int32_t kBase[7] = {3, 12, 0, 6, 6, 9, 9};
  int32_t b = parameter >= 0 && parameter < 7 ? kBase[parameter] : 0;
  int32_t index = b + outcome;
  // An outcome outside 0..2 would read past the record: 0.
  if (record == nullptr || outcome < 0 || index >= 15) return 0.0f;
  return record->baseValues[index];
}

void SettleFighterResults() {
  MatchEventStats* stats = gMatchEventStats;
  if (stats == nullptr) return;
  GameStatics* statics = GetGameStatics();
  statics->SetS32(GameStaticsLayout::kMatchWordCopy, matchWord);
  const BoutResult result = GetBoutResult();
  const int32_t winner = result.winner;
  const RoundEnd how = result.how;
  const bool online = gGameRoot != nullptr && GetGameRootPart()->onlineSessionWord != 0;
  for (int32_t i = 0; i < 2; ++i) {
    Actor* actor = GetActorTableEntry(i);
    if (actor == nullptr) continue;
    // AddWord adds to what is already there, so these words are zeroed first; a second settlement
    // would otherwise pile onto the earlier one.
    for (size_t w = GameStaticsLayout::kFighterResultSums; w <= GameStaticsLayout::kFighterGrandTotal; ++w)
      SetWord(i, w, 0);
    // The winner's event is recorded before the scoring loop below, which reads the event counts,
    // so it can earn points in this same settlement. With winner -1 neither slot matches.
    if (i == winner) {
      if (how == RoundEnd::kCounted) RecordActorEvent(25, actor);
      if (how == RoundEnd::kEarlyFinish) RecordActorEvent(26, actor);
      if (how == RoundEnd::kDecision) RecordActorEvent(27, actor);
    }
    // Turns the zero-based round index into a count: index 2 stores 3.
    StoreActorEventCount(28, actor, uint16_t(CurrentRoundIndex + 1));
    if (const Actor::CountersBlock* counters = actor->countersBlock) {
      float ratio = counters->ratioNumerator / counters->ratioDenominator;
      StoreActorEventCount(30, actor, uint16_t(TruncateSaturating64(ratio * kSettlementRatioFactor)));
    }
    if (actor->opponent != nullptr && actor->compareFloat < actor->opponent->compareFloat)
      RecordActorEvent(29, actor);
    if (gSlotDataTables != nullptr) {
      for (const ResultScoringEntry& entry : gSlotDataTables->resultScoring) {
        if (entry.eventCode < 0 || entry.eventCode >= kMatchEventCodeCount) continue;
        if (entry.winnerOnly == 1 && i != winner) continue;
        // A category outside the five sums has nowhere to go: skipped.
        if (entry.category < 0 || entry.category >= kResultCategoryCount) continue;
        uint32_t count = uint32_t(GetActorEventCount(entry.eventCode, actor));
        // The cap limits the count, not the points: a count of 12 with a cap of 10 and 50 points
        // each gives 500.
        if (count > entry.countCap) count = entry.countCap;
        int32_t product = int32_t(count * uint32_t(entry.pointsPerCount));
        // Event 30 holds a ratio already multiplied by kSettlementRatioFactor, so its product gets
        // a scale of its own.
        if (entry.eventCode == 30)
          product = TruncateSaturating(float(uint32_t(product)) * kSettlementCode30Scale);
        AddWord(i, GameStaticsLayout::kFighterResultSums + size_t(entry.category), product);
        AddWord(i, GameStaticsLayout::kFighterResultTotal, product);
      }
    }
    // The online integer enters the grand total alone; the category sums and the plain total stay
    // as scored.
    int32_t grand = Word(i, GameStaticsLayout::kFighterResultTotal);
    if (online && gOnlineUserFirstInteger != nullptr)
      grand = int32_t(uint32_t(grand) + uint32_t(gOnlineUserFirstInteger(i)));
    SetWord(i, GameStaticsLayout::kFighterGrandTotal, grand);
    // The statistics are read by the actor's own table index rather than by the loop's slot; an
    // index outside the columns copies zeros.
    int32_t column = actor->tableIndex;
    for (int32_t c = 0; c < kMatchStatCategories; ++c)
      SetWord(i, GameStaticsLayout::kFighterCategoryCopy + size_t(c),
              column >= 0 && column < kMatchStatColumns ? stats->categoryTotals[c][column] : 0);
  }
  stats->recording = 0;
}

OutcomeRecordPorts gOutcomeRecordPorts;

namespace {

int32_t SequenceCode() { return GetGameStatics()->S32(GameStaticsLayout::kNextSequenceCode); }

// Entry 0 of the actor table, or the local user's entry online.
Actor* LocalFighter() {
  if (gGameRoot != nullptr && GetGameRootPart()->onlineSessionWord != 0) {
    const OnlineLobby* users = GetGlobalContextEntry();
    // The slot comes from the online table: outside the actor table there is no fighter.
    return users != nullptr ? GetActorTableEntry(int32_t(users->localUserSlot)) : nullptr;
  }
  return GetActorTableEntry(0);
}

// The counters of a player record (0 wins, 1 losses, 2 special wins) and of
// the record store count up to the saturation value and stay there.
void SaturatePlayerCounter(int32_t record, int32_t which) {
  uint8_t* player = GetPlayerRecord(record);
  const int32_t count = GetRecordCounter(player, which);
  if (count < kCounterSaturation) SetRecordCounter(player, which, count + 1);
}
void SaturateStoreCounter(int32_t which) {
  uint8_t* store = GetRecordStoreBase();
  if (store == nullptr) return;
  const int32_t count = GetResultCounter(store, which);
  if (count < kCounterSaturation) SetResultCounter(store, which, count + 1);
}

}  // namespace

void RecordMatchOutcome() {
  const int32_t sequence = SequenceCode();
  if (sequence != 12 && sequence != 0) return;
  Actor* fighter = LocalFighter();
  if (fighter == nullptr) return;
  // The hundreds of the character code pick the player record, so codes 300 to 399 share record 3.
  const int32_t record = fighter->characterCode / 100;
  if (record < 0 || record >= kPlayerRecordCount) return;
  // A ladder bout given up (ended locally) is the other side's: the
  // result says so.
  const BoutResult result = GetBoutResult();
  const int32_t w = result.winner;
  const RoundEnd how = result.how;
  // Set before the test for a winner, so a bout without one still marks a change although no
  // counter moves.
  if (sequence == 12) {
    // The statics' changed word: the front end saves the records it marks.
    if (uint8_t* changed = GetRecordStoreStatics()) StoreBE32(changed + RecordStaticsLayout::kChangedWord, 1);
  }
  if (w == -1) return;
  if (fighter->tableIndex == w) {
    SaturatePlayerCounter(record, 0);
    if (sequence == 12) SaturateStoreCounter(0);
    // An early finish adds to counter 2 on top of the plain win, so each special win is counted in
    // counter 0 as well.
    if (how == RoundEnd::kEarlyFinish) {
      SaturatePlayerCounter(record, 2);
      if (sequence == 12) SaturateStoreCounter(2);
    }
  } else {
    SaturatePlayerCounter(record, 1);
    if (sequence == 12) SaturateStoreCounter(1);
  }
  // A scripted run's log shows what the records will save.
  const uint8_t* counted = GetPlayerRecord(record);
  EngineLog().info(LOGLINE_RECORD_COUNTS({}, {}, {}, {}, {}), record,
                   fighter->tableIndex == w ? "win" : "loss", GetRecordCounter(counted, 0),
                   GetRecordCounter(counted, 1), GetRecordCounter(counted, 2));
  zorn::xapi::StateRecord(zorn::xapi::state_record::kRecord)
      .Add("record", record)
      .Add("outcome", fighter->tableIndex == w ? "win" : "loss")
      .Add("wins", GetRecordCounter(counted, 0))
      .Add("losses", GetRecordCounter(counted, 1))
      .Add("special", GetRecordCounter(counted, 2));
  int32_t wins = 0, losses = 0;
  for (int32_t i = 0; i < kPlayerRecordCount; ++i) {
    if (IsPlayerRecordActive(i) == 0) continue;
    wins = GetRecordCounter(GetPlayerRecord(i), 0);
    losses = GetRecordCounter(GetPlayerRecord(i), 1);
  }
  // Each award whose threshold is at or below the number is set, not just the one newly reached.
  for (const OutcomeAward& award : kWinAwards)
    if (wins >= award.threshold) SetIdFlagBits(award.id, 1);
  for (const OutcomeAward& award : kLossAwards)
    if (losses >= award.threshold) SetIdFlagBits(award.id, 1);
}

void StoreMatchSummary() {
  SlotRecordHolder* holder = gSlotRecordHolder;
  if (holder == nullptr) return;
  SlotSummaryBlock& block = holder->summary;
  // Clears the previous summary, so a field not written below keeps no old value.
  block = SlotSummaryBlock{};
  const BoutResult result = GetBoutResult();
  block.statusWord = result.how;
  const int32_t winner = result.winner;
  const int32_t loser = result.loser;
  const bool decided = winner != -1;
  for (int32_t i = 0; i < 2; ++i) {
    SlotSummaryEntry& entry = block.entries[i];
    entry.kind = !decided      ? SlotSummaryKind::kNone
                 : i == winner ? SlotSummaryKind::kWinner
                 : i == loser  ? SlotSummaryKind::kLoser
                               : SlotSummaryKind::kNone;
    entry.active = decided ? 1 : 0;
    entry.value = uint32_t(FighterResultWord(i, int32_t(GameStaticsLayout::kFighterResultTotal)));
    entry.grandTotal = uint32_t(FighterResultWord(i, int32_t(GameStaticsLayout::kFighterGrandTotal)));
  }
  EngineLog().debug(LOGLINE_MATCH_SUMMARY_BOUT_END "{}, slot 0 kind {} points {}, slot 1 kind {} points {}",
                    RoundEndCode(block.statusWord), uint32_t(block.entries[0].kind),
                    int32_t(block.entries[0].grandTotal), uint32_t(block.entries[1].kind),
                    int32_t(block.entries[1].grandTotal));
}

void ApplyParameterGrowth() {
  const int32_t sequence = SequenceCode();
  if (sequence != 12 && sequence != 0) return;
  Actor* fighter = LocalFighter();
  if (fighter == nullptr || fighter->countersBlock == nullptr) return;
  const int32_t record = fighter->characterCode / 100;
  if (record < 0 || record >= kPlayerRecordCount) return;
  const int32_t winner = GetBoutResult().winner;
  // No winner is outcome 2, a local win 0 and another fighter's win 1; the number selects the
  // value within the base triple.
  const int32_t outcome = winner == -1 ? 2 : fighter->tableIndex == winner ? 0 : 1;
  // Slot entries count parameters from 1, while the parameter array and GrowthBaseValue count from
  // 0, hence p - 1 in both.
  for (int32_t p = 1; p <= kGrowthParameterCount; ++p) {
    const Actor::ParameterEntry& e = fighter->countersBlock->parameters[p - 1];
    // A denominator at or below the guard is not divided by; the default stands in for the ratio.
    float ratio = e.denominator > kGrowthRatioGuard ? e.numerator / e.denominator : kGrowthDefaultValue;
    const GrowthRecord* g = GetGrowthRecord(gSlotDataTables, e.growthRecordId);
    float bonus = kGrowthDefaultValue;
    if (g != nullptr && IsValidSlotFieldValue(p, 0) != 0) {
      // The thresholds are tried in order and the first match wins. Each test is strict, so a
      // ratio equal to kGrowthThresholds[1] moves on to the test for grade 2. Grade 5 is left for
      // a ratio that passes none of them.
      int32_t grade = 5;
      if (ratio > kGrowthThresholds[0])
        grade = 0;
      else if (ratio > kGrowthThresholds[1])
        grade = 1;
      else if (ratio > kGrowthThresholds[2])
        grade = 2;
      else if (ratio > kGrowthThresholds[3])
        grade = 3;
      else if (ratio > kGrowthDefaultValue)
        grade = 4;
      bonus = g->gradeBonus[grade];
    }
    // For p = 2 after a loss the base value is element 12 + 1 = 13; without a growth record the
    // base value is 0.
    float delta = GrowthBaseValue(g, p - 1, outcome) + bonus;
    const OutcomeRecordPorts& ports = gOutcomeRecordPorts;
    uint32_t value = ports.matchSlotValue != nullptr ? ports.matchSlotValue(fighter->tableIndex, p) : 0;
    // The sum is truncated, so a fractional gain is lost: 10 with a delta of 0.9 stays 10.
    int32_t updated = TruncateSaturating(float(value) + delta);
    if (ports.setMatchSlotValue != nullptr)
      ports.setMatchSlotValue(fighter->tableIndex, p, uint32_t(updated));
    // The player record gets the same number as the match slot: its own earlier entry is replaced,
    // not added to.
    SetSlotEntryValue(GetPlayerRecord(record), 1, p, updated);
  }
}
