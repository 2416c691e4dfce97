// Random numbers: two Mersenne Twister generators (main and secondary)
// behind one lock, and a byte table walked by a rolling index for cheap
// draws. The boot seeds everything once from the clock.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/mutex_record.h"

inline constexpr int32_t kMtStateWords = 624;
// Index of a generator that was never seeded.
inline constexpr int32_t kMtUnseeded = 625;

struct MersenneTwister {
  uint32_t state[kMtStateWords] = {};
  int32_t index = kMtUnseeded;
};

// The generator's own steps, without any lock. Seeding stores seed + 624
// in word 0 (the reference seeding plus 624), the rest by the factor 69069.
void SeedGenerator(MersenneTwister* mt, uint32_t seed);
uint32_t DrawGenerator(MersenneTwister* mt);

// Global generators and their words.
extern MersenneTwister MainRandom;
extern MersenneTwister SecondaryRandom;
extern uint64_t RandomOwnerThreadId;
extern uint32_t RandomInitialised;
extern MutexRecord* RandomLock;
extern MutexRecord* SecondaryRandomMutex;
extern std::atomic<uint8_t> RandomByteIndex;

void RandomSystemInit(uint32_t seed, uint64_t ownerThreadId);
void InitSecondaryRandom(MutexRecord* mutex, uint32_t seed);
void SeedRandom(uint32_t seed);
uint32_t NextRandom();
float RandomFloatScaled();
uint32_t NextRandomSecondary();
float RandomFloatSecondary();
void LockRandom();
void UnlockRandom();
void RandomShutdown();
uint8_t NextRandomByte();

// Both generators unseeded, no locks, byte index 0 (tests).
void ResetRandomForTests();
