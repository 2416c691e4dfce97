/*
 * Rebuilds an actor's status bits from its current action and control record. The full refresh
 * runs the base one first and then adds the action groups, so both change the words in place and
 * must leave unnamed bits alone.
 */
#include "match/motion/actor_status.h"

#include "match/actors/actor.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/control_record.h"

namespace {

// Mask of bits lo to hi, both included: Bits(15, 12) is 0x10000 - 0x1000 = 0xF000. The 64-bit
// shift lets hi be 31.
uint32_t Bits(uint32_t hi, uint32_t lo) { return uint32_t((uint64_t(1) << (hi + 1)) - (uint64_t(1) << lo)); }

// Here bit is a mask such as 1u << 30, not a bit number.
void SetBit(uint32_t& word, uint32_t bit, bool on) { word = on ? (word | bit) : (word & ~bit); }

}  // namespace

void RefreshActorStatusBits(Actor* actor) {
  if (actor == nullptr) return;
  uint32_t& f = actor->statusFlags;
  SetBit(f, kStatusWordA, GetActorWordA(actor) != 0);
  SetBit(f, kStatusWordB, GetActorWordB(actor) != 0);
  f &= ~(1u << 29);
  SetBit(f, kStatusRepeat, IsActionId(actor, kActionRepeat) != 0);
  f &= ~((1u << 27) | (1u << 26) | (1u << 20) | (1u << 15) | (1u << 8));
  actor->companionStatusFlags &= ~Bits(31, 30);
  SetBit(f, kStatusRequestWord, (actor->controlRecord[kRequestWord] & 1) != 0);
  f &= ~(1u << 5);
}

void RefreshActorStatusBitsFull(Actor* actor) {
  if (actor == nullptr) return;
  RefreshActorStatusBits(actor);
  uint32_t& f = actor->statusFlags;
  SetBit(f, kStatusWordB, GetActorWordB(actor) != 0);
  f &= ~(1u << 29);
  // The range 25 to 17 includes bit 18, so this clear must stay ahead of the line that sets
  // kStatusRanges.
  f &= ~(Bits(25, 17) | Bits(15, 12));
  SetBit(f, kStatusRanges, IsActionInRanges(actor) != 0);
  actor->companionStatusFlags &= ~Bits(29, 27);
  SetBit(f, kStatusHitReaction, IsHitReactionOrFromBehind(actor) != 0);
  f &= ~(1u << 10);
  SetBit(f, kStatusTurn, IsActionInRange(actor, kActionTurnFirst, kActionTurnCountedLast) != 0);
  f &= ~((1u << 16) | (1u << 9) | Bits(4, 0));
}
