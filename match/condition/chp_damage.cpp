// The condition's damage: the damage terms and factors, the intake of a hit,
// the action costs, the damage preview and the two chance checks.
#include <cmath>
#include <cstring>

#include "engine/random.h"
#include "match/actor_table.h"
#include "match/condition/detail/condition_support.h"
#include "match/condition/task_chp.h"
#include "match/condition/task_cpro.h"
#include "match/fighter/action_predicates.h"
#include "match/task_tags.h"
#include "match/tasks/task_pdst.h"

using namespace chp_detail;

namespace {

// Gives null for a null actor, and callers must also expect null when the actor's link is empty.
const TaskCHP* ChpOfActor(const Actor* actor) {
  return actor != nullptr ? static_cast<const TaskCHP*>(actor->taskLinks[kTaskLinkCHP]) : nullptr;
}

// A part keeps its full value until its current amount falls to kChpFloor, and from then on counts
// only by kDamagedFactor.
float Adjusted(const ChpPart& part, float x) { return part.current > kChpFloor ? x : x * kDamagedFactor; }

// ((levelFactor x d) x opponentFactor) x attackerFactor, raised to the
// floor share of d (which wins over the cap), else cut to the cap.
float BoundedAmount(float levelFactor, float d, float opponentFactor, float attackerFactor) {
  float amount = levelFactor * d;
  amount = amount * opponentFactor;
  amount = amount * attackerFactor;
  // ChpComputeDamage can return a negative factor when defence outweighs attack; this lower bound
  // turns such a product back into a share of d.
  const float low = d * kDamageFloorRatio;
  if (low > amount) {
    amount = low;
  } else if (amount > kDamageCap) {
    amount = kDamageCap;
  }
  return amount;
}

// Grades run from 0, the best, to 3, the worst. The maximum is checked before the division, and
// the limits are tried from the worst grade upwards, so a ratio equal to a limit takes the worse
// grade. The negated comparisons also send a NaN to grade 3.
int32_t GradeOf(float a, float b) {
  if (!(b > kChpGradeMinMaximum)) return 3;
  const float ratio = a / b;
  if (!(ratio > kChpFloor)) return 3;
  if (!(ratio > ChpGradeLimit(2))) return 2;
  if (!(ratio > ChpGradeLimit(1))) return 1;
  return 0;
}

}  // namespace

// --- damage terms and factors ------------------------------------------------------

float ChpComputeDamage(TaskCHP* chp, const Actor* attacker, uint32_t partMask) {
  // Without an attacker or its condition there is nothing to attack with.
  const TaskCHP* a = ChpOfActor(attacker);
  // An action outside the three groups below leaves the attack at this value, which then has to
  // pass the threshold test like any other.
  float attack = kChpFloor;
  if (a != nullptr) {
    const ChpPart* p = a->parts;
    // The action decides which of the attacker's parts count: 3 and 5, or 4 and 6, or all four
    // scaled down by kDamagedFactor. The sums use the adjusted values, so a spent part weakens its
    // own attacks.
    if (IsActionId27xx(attacker) != 0) {
      attack = Adjusted(p[3], p[3].valueA) + Adjusted(p[5], p[5].valueA);
      attack = attack + Adjusted(p[4], p[4].valueA);
      attack = attack + Adjusted(p[6], p[6].valueA);
      attack = attack * kDamagedFactor;
    } else if (IsActionIn2300Or2500Block(attacker) != 0) {
      attack = Adjusted(p[3], p[3].valueA) + Adjusted(p[5], p[5].valueA);
    } else if (IsActionIn2400Or2600Block(attacker) != 0) {
      attack = Adjusted(p[4], p[4].valueA) + Adjusted(p[6], p[6].valueA);
    }
  }
  // Bit n of the mask selects part kMaskParts[n]. A mask of 0x5 has bits 0 and 2 set and so picks
  // parts 2 and 3, whose adjusted valueB are averaged. Higher mask bits play no role in the
  // defence.
  static constexpr int32_t kMaskParts[4] = {2, 0, 3, 4};
  float defence = kChpFloor;
  int32_t selected = 0;
  for (int32_t bit = 0; bit < 4; ++bit) {
    if ((partMask & (1u << bit)) == 0) continue;
    const ChpPart& part = chp->parts[kMaskParts[bit]];
    defence = defence + Adjusted(part, part.valueB);
    ++selected;
  }
  // With no part selected the defence stays at kChpFloor, and the test avoids a division by zero.
  if (selected != 0) defence = defence / float(selected);
  // The null test has to come before the reads of a and attacker below; a is non-null only when
  // attacker is too.
  if (a == nullptr || kDamageThreshold > attack) return kChpFloor;
  float m = a->scaleA;
  // The grades are the attacker's, but the cue is raised on the condition that is being hit.
  if (attacker->gradeWordA == 3 || attacker->gradeWordB == 3) {
    m = m * (kChpUnitRate + ActorStyleFactor(attacker, 19));
    ChpCueOnce(chp, 5);
  }
  // Attack is weighted by the attacker's scaleA and defence by the target's scaleB, the two scales
  // that ChpRecover resets. The result may be negative and is not bounded here.
  const float inner = m * attack - chp->scaleB * defence;
  return kDamageScale * inner;
}

float ChpLevelFactor(const TaskCHP* chp) {
  float f = kChpUnitRate;
  const Actor* actor = chp->actor;
  if (actor == nullptr) return f;
  const SlotDataTable<LevelRateRow>* levels = LevelTable();
  if (actor->levelRecord != nullptr && actor->levelRecord->levelWord > 0 && levels != nullptr) {
    // Levels count from 1 and rows from 0, and levels past the table use its last row. With 5
    // rows, level 1 reads row 0 and level 9 reads row 4. A level of 0 or less skips the table and
    // keeps kChpUnitRate.
    int32_t number = actor->levelRecord->levelWord - 1;
    if (number > levels->count - 1) number = levels->count - 1;
    if (const LevelRateRow* row = GetActorWordAEntry(gSlotDataTables, number)) f = row->levelFactor;
  }
  if (actor->gradeWordC == 3) {
    f = f * GradeLevelFactor(3);
  } else if (actor->gradeWordC == 2) {
    f = f * GradeLevelFactor(2);
  }
  return f;
}

// Finds the factor for the actor's reach by trying bands A, B and C in turn, so the first match
// wins where bands overlap. A hit in band A also sets inBandA on the actor, which makes this more
// than a read; the flag is not cleared here.
float ActorReachFactor(const TaskCHP* /*context*/, Actor* actor) {
  if (actor == nullptr) return kChpFloor;
  if (IsActionId27xx(actor) != 0 && actor->actionSubState != 0) return kChpUnitRate;
  // The bands compare whole numbers with both ends included, so a reach of 100.9 still fits a band
  // that ends at 100.
  const int32_t v = TruncateSaturating(actor->reachValue);
  if (int32_t(actor->bandAMin) <= v && v <= int32_t(actor->bandAMax)) {
    actor->inBandA = 1;
    return kChpUnitRate;
  }
  if (int32_t(actor->bandBMin) <= v && v <= int32_t(actor->bandBMax)) return kBandBFactor;
  if (int32_t(actor->bandCMin) <= v && v <= int32_t(actor->bandCMax)) return kDamagedFactor;
  return kChpFloor;
}

// Takes the record's words for parts 3 and 4 off unscaled, without the attack, level and reach
// factors that ChpDistributeDamage applies. A null record changes nothing, not even the stored
// last record.
void ChpApplyHitRecord(TaskCHP* chp, const HitRecord* record) {
  if (record == nullptr) return;
  const Actor* actor = chp->actor;
  struct Entry {
    int32_t part;
    uint32_t offset;
    int32_t grade;
  };
  const Entry entries[2] = {{3, HitPartDamage(3), actor != nullptr ? actor->gradeWordA : 0},
                            {4, HitPartDamage(4), actor != nullptr ? actor->gradeWordB : 0}};
  for (const Entry& e : entries) {
    const float d = float(HitRecordWord(record, e.offset));
    // This test comes before the grade test, so a part without damage in the record is not emptied
    // merely because its grade is 3.
    if (!(d > kChpFloor)) continue;
    ChpPart& part = chp->parts[e.part];
    // Only grade 3 takes the part down to kChpFloor; at other grades the lower bound is
    // kChpUnitRate.
    if (e.grade == 3) {
      part.current = kChpFloor;
      continue;
    }
    float current = part.current - d;
    current = HeldBetween(current, kChpUnitRate, part.maximum);
    part.current = current;
  }
  std::memcpy(&chp->lastHitRecord, record, sizeof chp->lastHitRecord);
}

// --- damage intake ------------------------------------------------------------------

int32_t ChpPartGrade(const TaskCHP* chp, int32_t part) {
  // An index outside the table reads as the worst grade instead of touching memory past the parts.
  if (part < 0 || part >= kChpPartCount) return 3;
  return GradeOf(chp->parts[part].current, chp->parts[part].maximum);
}

// Runs a whole hit: notes the part grades, works out the attacker's factor, spreads the damage,
// refreshes the PDST task and then looks for a part whose grade got worse. Returns the damage to
// the total, not that to the parts.
int32_t ChpApplyDamage(TaskCHP* chp, const HitRecord* hit, uint32_t mask, int32_t attackerIndex) {
  // A hit without a record carries no damage.
  if (chp == nullptr || hit == nullptr) return 0;
  int32_t before[kChpPartCount];
  // The grades must be taken now, because ChpDistributeDamage overwrites the parts' current
  // values.
  for (int32_t i = 0; i < kChpPartCount; ++i) before[i] = ChpPartGrade(chp, i);
  // The factor is worked out before any part is lowered, so the hit meets the defence the parts
  // had when it landed.
  const float attackerFactor = ChpComputeDamage(chp, GetActorTableEntry(attackerIndex), mask);
  const int32_t result = ChpDistributeDamage(chp, hit, mask, attackerFactor);
  Actor* actor = chp->actor;
  if (actor != nullptr) {
    TaskBase* member = FindTaskByTag(&actor->taskRoot, kTagPDST);
    if (member != nullptr && member->payload != nullptr) PdstRefresh(static_cast<TaskPDST*>(member->payload));
  }
  for (int32_t i = 0; i < kChpPartCount; ++i) {
    const int32_t grade = ChpPartGrade(chp, i);
    // The loop ends at the first part that got worse, so one hit raises at most one cue here. A
    // part 2 going from grade 0 to 1 raises cue 4, and parts 3 and 4 raise cue 3; a jump from 0 to
    // 2 sets gradeWorsened without a cue.
    if (grade <= before[i]) continue;
    if (grade == 1 && (i == 2 || i == 3 || i == 4)) ChpCueOnce(chp, i == 2 ? 4 : 3);
    if (actor != nullptr) actor->gradeWorsened = 1;
    break;
  }
  return result;
}

int32_t ChpDistributeDamage(TaskCHP* chp, const HitRecord* hit, uint32_t mask, float attackerFactor) {
  // The read-outs are cleared first so that entries the mask skips do not show values from an
  // earlier hit.
  chp->lastTotalHit = chp->lastTotalHitRatio = chp->lastCeilingHit = chp->lastCeilingHitRatio = kChpFloor;
  std::memset(chp->lastPartHit, 0, sizeof chp->lastPartHit);
  std::memset(chp->lastPartHitRatio, 0, sizeof chp->lastPartHitRatio);
  struct Entry {
    float* current;
    float ceiling;
    uint32_t offset;
  };
  // The entry order is shared with kChpEntryMaskBytes, kChpEntryPartCodes and the lastPartHit
  // arrays, so all must change together. Index 0 is part 2 and index 1 is part 0.
  const Entry entries[kChpHitEntries] = {
      {&chp->parts[2].current, chp->parts[2].maximum, HitPartDamage(2)},
      {&chp->parts[0].current, chp->parts[0].maximum, HitPartDamage(0)},
      {&chp->parts[3].current, chp->parts[3].maximum, HitPartDamage(3)},
      {&chp->parts[4].current, chp->parts[4].maximum, HitPartDamage(4)},
  };
  Actor* actor = chp->actor;
  Actor* opponent = actor != nullptr ? actor->opponent : nullptr;
  // The reach comes from the actor's current opponent, not from the attacker index given to
  // ChpApplyDamage. The call can also mark that opponent as in band A.
  const float opponentFactor = ActorReachFactor(chp, opponent);
  const float levelFactor = ChpLevelFactor(chp);
  uint32_t lastHitPart = kChpNoPart;
  for (int32_t e = 0; e < kChpHitEntries; ++e) {
    chp->lastPartHit[e] = chp->lastPartHitRatio[e] = kChpFloor;
    if ((kChpEntryMaskBytes[e] & mask) == 0) continue;
    // Noted before the damage word is read, so a masked part with zero damage still counts as hit,
    // and the last matching entry wins.
    lastHitPart = kChpEntryPartCodes[e];
    const uint16_t raw = HitRecordWord(hit, entries[e].offset);
    // Skipping zero also protects the division by d below.
    if (raw == 0) continue;
    const float d = float(raw);
    const float amount = BoundedAmount(levelFactor, d, opponentFactor, attackerFactor);
    chp->lastPartHitRatio[e] = amount / d;
    chp->lastPartHit[e] = amount;
    float current = *entries[e].current - amount;
    // Damage spread here leaves a part at kChpUnitRate at the lowest, unlike the grade 3 case in
    // ChpApplyHitRecord.
    if (current < kChpUnitRate) {
      current = kChpUnitRate;
    } else if (current > entries[e].ceiling) {
      current = entries[e].ceiling;
    }
    *entries[e].current = current;
  }
  float totalAmount = kChpFloor;
  // At gradeWordC 4 the total and its ceiling are spared, although the parts above have already
  // taken their damage.
  if (actor == nullptr || actor->gradeWordC != 4) {
    const uint16_t totalDamageWord = HitRecordWord(hit, kHitTotalDamage);
    if (totalDamageWord != 0) {
      totalAmount = BoundedAmount(levelFactor, float(totalDamageWord), opponentFactor, attackerFactor);
      chp->lastTotalHit = totalAmount;
      float total = chp->totalCurrent - totalAmount;
      chp->lastTotalHitRatio = totalAmount / float(totalDamageWord);
      // The upper bound is the ceiling as it stood before this hit, since the ceiling's own damage
      // is taken off further down.
      total = HeldBetween(total, kChpFloor, chp->totalCeiling);
      chp->totalCurrent = total;
      // The flag stays set until FloatKernelN or ChpRecover clears it.
      if (!(total > kChpFloor)) chp->spentByHit = 1;
    }
    const uint16_t ceilingDamageWord = HitRecordWord(hit, kHitCeilingDamage);
    if (ceilingDamageWord != 0) {
      const float ceilingAmount =
          BoundedAmount(levelFactor, float(ceilingDamageWord), opponentFactor, attackerFactor);
      chp->lastCeilingHit = ceilingAmount;
      float ceiling = chp->totalCeiling - ceilingAmount;
      chp->lastCeilingHitRatio = ceilingAmount / float(ceilingDamageWord);
      // However many hits land, the ceiling keeps at least this share of the total maximum.
      const float floor = kCeilingFloorRatio * chp->totalMaximum;
      ceiling = HeldBetween(ceiling, floor, chp->totalMaximum);
      chp->totalCeiling = ceiling;
    }
  }
  if (chp->exhausted != 0) SetLayerSteps(actor, TimingScale());
  std::memcpy(&chp->lastHitRecord, hit, sizeof chp->lastHitRecord);
  chp->lastHitPart = lastHitPart;
  chp->lastOpponentValue = opponent != nullptr ? TruncateSaturating(opponent->reachValue) : 0;
  chp->lastOpponentFactor = opponentFactor;
  chp->countdownA = 5 * TimingFrames();
  return TruncateSaturating(totalAmount);
}

// --- action costs, preview and chances ------------------------------------------------

int32_t ChpChanceDraw(float chance) {
  // The draw is 0 to 99 and an equal value succeeds, so a chance of 30.7 truncates to 30 and wins
  // for 31 of the 100 values. A chance of 0 would still win on a draw of 0, which is why the
  // callers reject small chances first.
  const uint32_t d = NextRandom() % 100u;
  return TruncateSaturating(chance) >= int32_t(d) ? 1 : 0;
}

// Works out what an action costs and takes it from the gauge. Actions in the ranges get level,
// style and state factors, kActionCombo gets only the style factors 10 to 12, and the rest pay the
// plain cost.
void ChpActionCost(TaskCHP* chp, int32_t cost) {
  Actor* actor = chp->actor;
  const float c = float(cost);
  float total = c;
  if (actor != nullptr && IsActionInRanges(actor) != 0) {
    const int32_t level = actor->levelRecord != nullptr ? actor->levelRecord->levelWord : 0;
    float costScale = kChpUnitRate;
    if (const SlotDataTable<LevelRateRow>* levels = LevelTable()) {
      int32_t index = level;
      // A level outside the table on either side, negative ones included, uses the last row.
      if (index > levels->count - 1 || index < 0) index = levels->count - 1;
      if (const LevelRateRow* row = GetActorWordAEntry(gSlotDataTables, index)) costScale = row->costScale;
    }
    const float scaled = costScale * c;
    // Style factor 13 applies from level 2 upwards, and the next line withdraws it again for 27xx
    // actions.
    float styleFactor = level < 2 ? kChpUnitRate : kChpUnitRate - ActorStyleFactor(actor, 13);
    if (IsActionId27xx(actor) != 0) styleFactor = kChpUnitRate;
    const float actionFactor = kChpUnitRate - ActorStyleFactorInRange(actor, 10, 12);
    float stateFactor = kChpUnitRate;
    if (actor->gradeWordA == 3 || actor->gradeWordB == 3) {
      stateFactor = kChpUnitRate - ActorStyleFactor(actor, 21);
      ChpCueOnce(chp, 7);
    }
    total = styleFactor * scaled;
    total = total * actionFactor;
    total = total * stateFactor;
    if (total > kChpFloor && chp->exhausted != 0) total = total * ChpGradeLimit(1);
  } else if (actor != nullptr && IsActionId(actor, kActionCombo) != 0) {
    total = c * (kChpUnitRate - ActorStyleFactorInRange(actor, 10, 12));
  }
  // A zero cost leaves the last cost and the countdown alone and avoids dividing by zero. A cost
  // of 20 that ends at 15 stores a ratio of 0.75.
  if (cost != 0) {
    chp->lastCostRatio = total / c;
    chp->lastCost = total;
    chp->countdownB = 3 * TimingFrames();
  }
  ChpAddGauge(chp, -total);
  ChpApplyMotionSpeed(chp);
}

// Uses the same factors and bounds as ChpDistributeDamage but leaves parts and totals alone. It
// still has side effects: it can raise cue 5 and set the attacker's inBandA.
uint32_t ChpPreviewDamage(TaskCHP* chp, const Actor* attacker, uint32_t mask, int32_t damage) {
  const float attackerFactor = ChpComputeDamage(chp, attacker, mask);
  const float opponentFactor = ActorReachFactor(chp, const_cast<Actor*>(attacker));
  const float d = float(damage);
  const float levelFactor = ChpLevelFactor(chp);
  const float amount = BoundedAmount(levelFactor, d, opponentFactor, attackerFactor);
  // Only the low 16 bits are returned, so 65541 would come back as 5.
  return uint32_t(uint64_t(TruncateSaturating64(amount))) & 0xFFFFu;
}

// Decides whether a hit on part 2, 3 or 4 brings on a reaction. The mask must equal one of the
// listed values, so a combination of bits gives 0. outCode is written as soon as the mask matches,
// so it means something only when the result is 1.
int32_t FloatKernelK(TaskCHP* chp, const Actor* attacker, uint32_t mask, int32_t* outCode) {
  const Actor* actor = chp->actor;
  const TaskCPRO* cpro = ActorCpro(actor);
  // Without the character parameters there is no part reaction.
  if (cpro == nullptr || CproSpecialFlag(cpro) != 0) return 0;
  int32_t part;
  int32_t code;
  if (mask == 0x80 || mask == 0x1) {
    part = 2;
    code = 22;
  } else if (mask == 0x200 || mask == 0x4) {
    part = 3;
    code = 20;
  } else if (mask == 0x400 || mask == 0x8) {
    part = 4;
    code = 21;
  } else {
    return 0;
  }
  *outCode = code;
  const float ratio = chp->parts[part].current / chp->parts[part].maximum;
  const uint32_t protect = part == 2 ? 18 : 17;
  // With the stat at 1 the reaction is blocked unless the style factor exceeds the part's
  // remaining share.
  if (ActorActionStat(actor, protect) == 1 && !(ActorStyleFactor(actor, protect) > ratio)) return 0;
  if (attacker != nullptr && IsActionId27xx(attacker) != 0) {
    if (ratio > ChpGradeLimit(2)) return 0;
  } else if (chp->parts[part].current > kChpUnitRate && ratio > ChpGradeLimit(2)) {
    return 0;
  }
  const int32_t totalDamage = attacker != nullptr && attacker->hitRecord != nullptr
                                  ? HitRecordWord(attacker->hitRecord, kHitTotalDamage)
                                  : 0;
  const uint32_t dmg = ChpPreviewDamage(chp, attacker, mask, totalDamage);
  // The counter grows on each check that gets this far, even if the draw fails, so later checks
  // have a better chance.
  chp->chanceCounter += 1;
  const float share = chp->totalCurrent / chp->totalMaximum;
  // This is kFatigueScale x (1 - share): with a quarter of the total left it gives 0.75 x
  // kFatigueScale, and with a full total 0.
  const float first = std::fma(-share, kFatigueScale, kFatigueScale);
  const float counter = ChpGradeLimit(1) * float(chp->chanceCounter);
  float chance = first * counter;
  chance = chance * float(dmg);
  // Returning here also means that no random number is used up for a small chance.
  if (!(chance > kChpUnitRate)) return 0;
  return ChpChanceDraw(chance);
}

int32_t ChpRandomReactionCheck(TaskCHP* chp, Actor* opponent, uint32_t mask) {
  if (opponent == nullptr || opponent->chanceGate == 0) return 0;
  if (kReachThreshold > ActorReachFactor(chp, opponent)) return 0;
  // Bits 0x1, 0x2, 0x80 and 0x100 qualify by themselves; 0x4 and 0x8 qualify only when the special
  // flag is set.
  if ((mask & 0x1) == 0 && (mask & 0x80) == 0 && (mask & 0x2) == 0 && (mask & 0x100) == 0) {
    const TaskCPRO* cpro = ActorCpro(chp->actor);
    if (cpro == nullptr || CproSpecialFlag(cpro) == 0) return 0;
    if ((mask & 0x4) == 0 && (mask & 0x8) == 0) return 0;
  }
  const float x = (chp->totalCurrent / chp->totalMaximum) * chp->rate[5];
  const float p1 = std::fma(-x, kFatigueScale, kFatigueScale);
  // Equals p1 x (1 - ChpGradeLimit(2)). With half the total left and a rate of 1, x is 0.5 and p1
  // is half of kFatigueScale before this cut.
  const float chance = std::fma(-p1, ChpGradeLimit(2), p1);
  if (!(chance > kChpUnitRate)) return 0;
  return ChpChanceDraw(chance);
}
