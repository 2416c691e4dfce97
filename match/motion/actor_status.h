// An actor's status flag words (`ActorStatusFlags`: `statusFlags` and
// `companionStatusFlags`): facts that other code tests with a single bit mask. Only
// these two refreshes write them; bits they do not name keep their value.
#pragma once

#include <cstdint>

class Actor;

// Bits of `statusFlags` after a refresh.
inline constexpr uint32_t kStatusWordA = 1u << 31;        // GetActorWordA non-zero
inline constexpr uint32_t kStatusWordB = 1u << 30;        // GetActorWordB non-zero
inline constexpr uint32_t kStatusRepeat = 1u << 28;       // action 2080
inline constexpr uint32_t kStatusRanges = 1u << 18;       // action in 2300..2799 (full refresh)
inline constexpr uint32_t kStatusHitReaction = 1u << 11;  // 2100..2139 or 2160 (full refresh)
inline constexpr uint32_t kStatusRequestWord = 1u << 7;   // bit 0 of the control record's request word
inline constexpr uint32_t kStatusTurn = 1u << 6;          // action in 2800..2850 (full refresh)

// `RefreshActorStateFlags`: bits 31, 30, 28 and 7 from the actor; bits 29,
// 27, 26, 20, 15, 8 and 5 and bits 31, 30 of the companion word cleared.
void RefreshActorStatusBits(Actor* actor);
// `UpdateActorActionFlags`: the base refresh, then bits 18, 11 and 6 from
// the action groups; bits 25..19, 17, 16, 15..12, 10, 9, 4..0 and bits
// 29..27 of the companion word cleared.
void RefreshActorStatusBitsFull(Actor* actor);
