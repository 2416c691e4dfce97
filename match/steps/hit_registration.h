// Hit registration: what a landed hit does to the two fighters. The
// defender takes the attacker's slot in its last-hit words and counts the
// hit; the hit effect is played (a random spark of the common effect set at
// the defender's point that byte 2 of the hit record names), the defender's
// 'CHP ' task takes the damage of the attacker's hit data (its current
// action's move-table entry when the table holds one,
// match/condition/hit_data.h), the attacker's own 'CHP ' task takes the
// same record's damages to its parts 3 and 4, the attacker counts the hit
// dealt and both
// pads vibrate (the attacker's with pattern 12, the defender's with 0). A
// replay (both actors null) takes the hit from the pending record and
// leaves the defender's words alone.
#pragma once

#include <cstdint>

class Actor;

// The static record of the hit being registered.
struct PendingHitRecord {
  uint8_t head[4] = {};     // byte 2: the hit point index
  uint32_t registered = 0;  // 1 after every RegisterHit
  Actor* attacker = nullptr;
  Actor* defender = nullptr;
  uint32_t flags = 0;
};
extern PendingHitRecord gPendingHitRecord;

// What each registered hit handed its hit effect (`PlayHitEffect`), call by
// call: the contact code's tests read which blows were registered.
struct RegisteredHitTrace {
  uint32_t count = 0;
  Actor* attacker = nullptr;
  Actor* defender = nullptr;
  uint32_t flags = 0;
  uint32_t recordWord = 0;  // the word at the hit record, 0 without one
};
extern RegisteredHitTrace gRegisteredHitTrace;

// The damage class of the hit flags: 128 is class 1, 256 class 2, any other
// value stays as it is.
uint32_t HitDamageClass(uint32_t flags);

// attacker's blow reaches defender with the hit flags (a part mask) and the
// hit record (the contact input word). Callers pass both actors or neither;
// a replay of a pending record without both actors, or a call with only one
// actor, is refused (logged) and changes nothing.
void RegisterHit(Actor* attacker, Actor* defender, uint32_t flags, const uint32_t* record);
// Signals an event on the actor: its flag set, the source's index as the
// source (the computer control sees it in one pass, then it is spent).
void SignalActorEvent(Actor* actor, const Actor* source);

// The class of slot damage: every part.
inline constexpr uint32_t kSlotDamageClass = 255;
// The scorecard class that slot damage credits to its source.
inline constexpr int32_t kSlotDamageJudgeClass = 3;

// The actor takes the damage of its own damage record on its 'CHP ' task,
// credited to its source slot; without a given source the actor in that
// table slot (0..8) is the source, and none (or one without a 'CHP ' task)
// ends the step there; a source found so takes the record's part-3 and
// part-4 damages on its own 'CHP ' task (a given source does not). The
// source's scorecard ('JdgP', second task list)
// gets one event of class 3. Nothing at all without a 'CHP ' or 'CPRO' task.
void RegisterSlotDamage(Actor* source, Actor* actor);

// The hit-level step: the level the damage amount reaches against the
// attacker's opponent picks an entry of the rule set's level table, whose
// effect (value B non-zero) the stage's 'CMVB' task runs. Nothing without
// the level table or an opponent; a level past the table's entries is
// refused with a log line.
void TriggerHitLevelEffect(Actor* attacker, int32_t amount);
