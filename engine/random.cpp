/*
 * Supplies random numbers from two Mersenne Twister generators and a separate byte sequence read
 * from a table. Draws from either generator go through the one lock that ActiveLock picks, while
 * the byte sequence takes none. RandomSystemInit installs the lock and then seeds both generators;
 * after RandomShutdown, draws continue under the fallback record.
 */
#include "engine/random.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/random_data.h"

MersenneTwister MainRandom;
MersenneTwister SecondaryRandom;
uint64_t RandomOwnerThreadId = 0;
uint32_t RandomInitialised = 0;
MutexRecord* RandomLock = nullptr;
MutexRecord* SecondaryRandomMutex = nullptr;
std::atomic<uint8_t> RandomByteIndex{0};

namespace {

constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr int kShift = 397;

// Draws must never run unlocked: when the main lock could not be allocated
// (or is gone after the shutdown) this record serialises them instead.
MutexRecord gFallbackLock;
std::atomic<bool> gFallbackReady{false};

// Locking and unlocking each call this anew, so RandomLock must not change between the two, or a
// different record would be unlocked than was locked.
MutexRecord* ActiveLock() {
  if (RandomLock != nullptr) return RandomLock;
  // exchange returns the previous value, so only the first caller initialises the record.
  if (!gFallbackReady.exchange(true)) MutexInit(&gFallbackLock);
  return &gFallbackLock;
}

MutexRecord* NewMutexRecord() {
  auto* mutex = NewHeapObject<MutexRecord>();
  if (mutex == nullptr) return nullptr;
  MutexInit(mutex);
  return mutex;
}

// Joins the top bit of one word to the low 31 bits of the next. For upper 0x80000000 and lower 1,
// y is 0x80000001; being odd, it turns far into far ^ 0x40000000 ^ 0x9908B0DF.
uint32_t TwistWord(uint32_t upper, uint32_t lower, uint32_t far) {
  const uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
  return far ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrixA : 0u);
}

// A float keeps 24 significant bits, so the highest draws round up: 0xFFFFFFFF becomes 4294967296
// before scaling.
float ToScaledFloat(uint32_t y) {
  // Rounded to single precision before the multiply, as the game does.
  const float f = static_cast<float>(static_cast<double>(y));
  return f * kRandomFloatScale;
}

}  // namespace

void SeedGenerator(MersenneTwister* mt, uint32_t seed) {
  mt->state[0] = seed + static_cast<uint32_t>(kMtStateWords);
  for (int i = 1; i < kMtStateWords; ++i) mt->state[i] = 69069u * mt->state[i - 1];
  // Marks the block as used up, so the first draw twists the state before returning anything.
  mt->index = kMtStateWords;
}

uint32_t DrawGenerator(MersenneTwister* mt) {
  if (mt->index >= kMtStateWords) {
    // This is reached only because kMtUnseeded is not below kMtStateWords; the seeding then
    // replaces the index and the fresh state is twisted at once.
    if (mt->index == kMtUnseeded) SeedGenerator(mt, kRandomDefaultSeed);
    uint32_t* s = mt->state;
    int i = 0;
    for (; i < kMtStateWords - kShift; ++i) s[i] = TwistWord(s[i], s[i + 1], s[i + kShift]);
    // The words must be renewed in ascending order: from here on the far word is one already
    // renewed in this pass, and the last word pairs with the new s[0].
    for (; i < kMtStateWords - 1; ++i) s[i] = TwistWord(s[i], s[i + 1], s[i + kShift - kMtStateWords]);
    s[kMtStateWords - 1] = TwistWord(s[kMtStateWords - 1], s[0], s[kShift - 1]);
    mt->index = 0;
  }
  uint32_t y = mt->state[mt->index++];
  // The mixing from here on changes only the returned value; the stored word stays as the next
  // twist needs it.
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

void LockRandom() { MutexLock(ActiveLock()); }

void UnlockRandom() { MutexUnlock(ActiveLock()); }

void InitSecondaryRandom(MutexRecord* mutex, uint32_t seed) {
  // Cleared by hand first, so MutexInit does not meet old contents of the record.
  mutex->held = 0;
  mutex->initialised = 0;
  MutexInit(mutex);
  SecondaryRandomMutex = mutex;
  SeedGenerator(&SecondaryRandom, seed);
}

void RandomSystemInit(uint32_t seed, uint64_t ownerThreadId) {
  // Must come before LockRandom, so that lock and unlock below use the same record. If the
  // allocation fails, RandomLock is null and the fallback serves.
  RandomLock = NewMutexRecord();
  // The secondary generator's record is only initialised here; nothing locks it.
  if (auto* mutex = NewHeapObject<MutexRecord>()) InitSecondaryRandom(mutex, seed);
  LockRandom();
  SeedGenerator(&MainRandom, seed);
  RandomOwnerThreadId = ownerThreadId;
  RandomInitialised = 1;
  UnlockRandom();
}

void SeedRandom(uint32_t seed) {
  LockRandom();
  SeedGenerator(&MainRandom, seed);
  UnlockRandom();
}

uint32_t NextRandom() {
  LockRandom();
  const uint32_t y = DrawGenerator(&MainRandom);
  UnlockRandom();
  return y;
}

float RandomFloatScaled() { return ToScaledFloat(NextRandom()); }

uint32_t NextRandomSecondary() {
  LockRandom();
  const uint32_t y = DrawGenerator(&SecondaryRandom);
  UnlockRandom();
  return y;
}

float RandomFloatSecondary() { return ToScaledFloat(NextRandomSecondary()); }

void RandomShutdown() {
  if (RandomLock == nullptr) return;
  MutexRecord* lock = RandomLock;
  // Cleared before the record is released, so later calls pick the fallback and a second shutdown
  // returns early.
  RandomLock = nullptr;
  MutexRelease(lock);
  HeapFree(lock, kAllocObject);
}

uint8_t NextRandomByte() {
  // Unlocked on purpose: two threads may read the same byte.
  const uint8_t i = RandomByteIndex.load(std::memory_order_relaxed);
  // The cast wraps 255 to 0, so the sequence repeats after 256 bytes.
  RandomByteIndex.store(static_cast<uint8_t>(i + 1), std::memory_order_relaxed);
  return kRandomByteTable[i];
}

void ResetRandomForTests() {
  RandomShutdown();
  MainRandom = MersenneTwister{};
  SecondaryRandom = MersenneTwister{};
  RandomOwnerThreadId = 0;
  RandomInitialised = 0;
  SecondaryRandomMutex = nullptr;
  RandomByteIndex = 0;
}
