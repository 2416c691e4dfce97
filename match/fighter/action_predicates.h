// The action-id predicates: the one family of small questions that the game
// asks about an actor's current action id (`actionId`) and its second state
// word (`actionSubState`), and a few other words of the actor.
//
// Every member answers 1 (true) or 0 (false), or the word it reads, as a
// 32-bit integer; writes nothing, allocates nothing, takes no lock. Ranges are
// inclusive at both ends and compared as signed 32-bit values, so a negative
// id lies in no range. Members read each field once; they are also called
// from the computer-control thread, which is why the words they read are
// relaxed atomics. The actor must not be null. Callers ask a range through
// its member and never restate it.
//
// Known meanings: 2100..2139 are the four hit-reaction classes (2100s,
// 2110s, 2120s, 2130s) that score judge points for the opponent; 2150..2157
// are guard actions in three groups, each paired with a state word (22, 20,
// 21); 2300..2799 are five blocks of a hundred that the computer control
// asks about most.
#pragma once

#include <cstdint>

#include "match/fighter/fighter_data.h"

class Actor;

// --- the action id -----------------------------------------------------------
// The id is `id` / lies in first..last (the ids are in fighter_data.h).
int32_t IsActionId(const Actor* actor, int32_t id);
int32_t IsActionInRange(const Actor* actor, int32_t first, int32_t last);
// A throw of the side: kFirst 2000, 2002, 2004; kSecond 2001, 2003, 2005.
enum class ThrowSide : int32_t { kFirst = 0, kSecond = 1 };
int32_t IsThrowAction(const Actor* actor, ThrowSide side);
int32_t IsKnockDownAction(const Actor* actor);  // 2050, 2051 or 2089
// A hit reaction of class `hitClass` (1 to 4): 2100..2109 .. 2130..2139.
int32_t IsHitReactionOfClass(const Actor* actor, int32_t hitClass);
// One of the four hit-reaction classes, or the hit from behind (2160).
int32_t IsHitReactionOrFromBehind(const Actor* actor);
// The combo step's action (2020) or a listed move (2500..2599 or 2600..2699).
int32_t IsComboOrListedMove(const Actor* actor);
int32_t IsActionIn2300Or2500Block(const Actor* actor);  // 2300..2399 or 2500..2599
int32_t IsActionIn2400Or2600Block(const Actor* actor);  // 2400..2499 or 2600..2699
// 2300..2799, tested as the five blocks 2300s to 2700s in that order.
int32_t IsActionInRanges(const Actor* actor);
// 2300..2399, 2400..2499 or 2700..2799 (2500..2699 are outside): the
// attacks the navigator's cancel and hold states react to.
int32_t IsActionIn2300To2499Or27xx(const Actor* actor);
int32_t IsActionId27xx(const Actor* actor);  // 2700..2799
int32_t IsBreakPlacementAction(const Actor* actor);
// False for every actor: the low 16 bits of the id, sign-extended, go to the
// action-flag lookup, which answers 0 for every id.
int32_t IsActionFlagged(const Actor* actor);
// The low 16 bits of the id, sign-extended, in 20500..21499: 1. Otherwise
// the band hook decides (6 when it answers non-zero); it answers 0 in this
// game. The first argument is not read.
int32_t IsActionIn20500Band(const void* ignored, const Actor* actor);

// 2150..2153 with state word 22, 2154 or 2155 with 20, 2156 or 2157 with 20
// or 21.
int32_t IsActionInGuardBlock(const Actor* actor);

// --- plain values -----------------------------------------------------------
int32_t IsActionIdValueInRange(int32_t value, int32_t first, int32_t last);
// 2700..2799 and the packed record set (CurrentPackedRecordSet) holds the key
// (value, kind 20, sub-key 0) or, failing that, (value, kind 22, sub-key 0).
// Outside the range no look-up is made.
int32_t IsActionIdValueIn2700To2799WithEntry(int32_t value);

// --- the action id with the second state word ------------------------------
// IsComboOrListedMove and the state word is `state` (the game tests 0
// to 3; the state word is read only when the id test held).
int32_t IsComboOrListedMoveWithState(const Actor* actor, int32_t state);
// 2050 with any state word, or 2051 with a state word other than the held
// one (7).
int32_t IsKnockDownNotHeld(const Actor* actor);
// 2080, or 2050 or 2051 with state word 7.
int32_t IsRepeatOrCountedKnockDown(const Actor* actor);
// The guard groups: kFirst 2150..2153 or state word 22, kSecond 2154..2155
// or 20, kThird 2156..2157 or 21. The state word alone, or the id alone,
// suffices (the state word is read first).
enum class GuardGroup : int32_t { kFirst = 0, kSecond = 1, kThird = 2 };
int32_t IsInGuardGroupOrSubState(const Actor* actor, GuardGroup group);
// State word 20, 21 or 22, or 2150..2157 (the guard block).
int32_t IsInGuardBlockOrSubState(const Actor* actor);

// --- other words of the actor -----------------------------------------------
int32_t GetActorWordA(const Actor* actor);  // `controlRecord` word 17 (`wordA`)
int32_t GetActorWordB(const Actor* actor);  // `controlRecord` word 40 (`wordB`)
// `wordB` non-zero, or `wordA` non-zero (tested in that order / the other
// order; the same answer).
int32_t HasActorWordBOrA(const Actor* actor);
int32_t HasActorWordAOrB(const Actor* actor);
// `frameBlock.wordC`: its value / non-zero / equal to 1 / equal to 2.
int32_t TestActorWordA(const Actor* actor);
int32_t TestActorWordC(const Actor* actor);
int32_t IsActorWordCOne(const Actor* actor);
int32_t IsActorWordCTwo(const Actor* actor);
// `frameBlock.wordD`: its value / non-zero.
int32_t TestActorWordB(const Actor* actor);
int32_t TestActorWordD(const Actor* actor);
// `markHalf` of the pair block is 1, or the id is one of 2305, 2405, 2502,
// 2602, 2505, 2605.
int32_t IsActionMarkedOrInSpecialSet(const Actor* actor);
// `wordB` non-zero and the 'lMoG' component in `taskLinks` entry 7 has
// `kindFirst` or `kindSecond` equal to `kind` (the game tests 11, 13, 15 and
// 17). With `wordB` 0 the component is not read; without a component the
// answer is 0.
int32_t HasLinkedKind(const Actor* actor, uint8_t kind);
