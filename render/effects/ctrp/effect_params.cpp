/*
 * Supplies the element operations with parameter values and random numbers. The getters answer
 * zero for a missing parameter, so callers need no range check of their own. Draws advance either
 * a word passed by the caller or one shared word, and both routes go through the same linear step.
 * The result depends on the order of draws, so adding, dropping or reordering one changes the
 * numbers that follow.
 */
#include "render/effects/ctrp/effect_params.h"

#include <atomic>
#include <cmath>

#include "engine/math/matrix.h"
#include "render/effects/ctrp/ctrp_data.h"
#include "render/effects/ctrp/ctrp_records.h"
#include "render/effects/ctrp/effect_arith.h"

namespace {

// The loader's shared random word. The element resets on the loading
// thread and the pass on the loader thread both draw it, so each draw is
// one atomic read-modify-write.
std::atomic<uint32_t> gCtrpGlobalRandom{kCtrpGlobalRandomSeed};

constexpr uint32_t kLinearMultiplier = 765;
constexpr uint32_t kLinearIncrement = 893;
constexpr uint32_t kStepDivisor = 100;
constexpr uint32_t kStepMask = 0xFFFE;
constexpr uint32_t kUnitMask = 0xFFFFFF;
// The middle of the 24-bit range, which makes the seeded draw signed.
constexpr int32_t kCentredOffset = 8388607;
constexpr int32_t kSeedMultiplierBase = 300;
constexpr int32_t kSeedAddendBase = 750;

float UnitFromWord(uint32_t word) { return float(double(word & kUnitMask) * kCtrpUnitScale); }
float SignedFromUnit(float r) { return float(std::fma(double(r), double(kCtrpSignedStretch), -1.0)); }

// Applies f (old word -> new word) to the shared word atomically; answers
// the new word.
template <typename F>
uint32_t UpdateGlobalWord(F f) {
  // A failed exchange reloads old, and f then runs again on the fresh value, so f must have no
  // side effects. Relaxed order is enough because the word guards no other data.
  uint32_t old = gCtrpGlobalRandom.load(std::memory_order_relaxed);
  uint32_t next = f(old);
  while (!gCtrpGlobalRandom.compare_exchange_weak(old, next, std::memory_order_relaxed)) next = f(old);
  return next;
}

}  // namespace

void ResetEffectGlobalRandom(uint32_t value) { gCtrpGlobalRandom.store(value, std::memory_order_relaxed); }
uint32_t EffectGlobalRandomWord() { return gCtrpGlobalRandom.load(std::memory_order_relaxed); }

float GetParamFloat(const EffectElement* e, uint32_t k) {
  if (k >= e->paramCount || e->values == nullptr) return 0.0f;
  return e->values[k];
}

int32_t GetParamInt32(const EffectElement* e, uint32_t k) {
  if (k >= e->paramCount || e->values == nullptr) return 0;
  return TruncateSaturating(e->values[k]);
}

uint32_t GetParamInt64(const EffectElement* e, uint32_t k) {
  if (k >= e->paramCount || e->values == nullptr) return 0;
  return SaturateToLow32(e->values[k]);
}

uint32_t EffectLinearStep(uint32_t word) { return word * kLinearMultiplier + kLinearIncrement; }

float RandomUnit(uint32_t* word) {
  *word = EffectLinearStep(*word);
  return UnitFromWord(*word);
}

float RandomSigned(uint32_t* word) { return SignedFromUnit(RandomUnit(word)); }

float RandomSignedGlobal() { return SignedFromUnit(UnitFromWord(UpdateGlobalWord(&EffectLinearStep))); }

uint32_t RandomStepWord(uint32_t* word) {
  *word = EffectLinearStep(*word) / kStepDivisor;
  // The word keeps the unmasked quotient and only the answer is masked. From 0 the step gives 893,
  // so 8 is stored and answered; the next gives 7013, so 70.
  return *word & kStepMask;
}

uint32_t RandomStepGlobal() {
  return UpdateGlobalWord([](uint32_t w) { return EffectLinearStep(w) / kStepDivisor; }) & kStepMask;
}

float RandomSeeded(uint32_t* word, int32_t multiplier, int32_t addend) {
  const int32_t t = WrapAddSigned(WrapMulSigned(int32_t(*word), multiplier), addend);
  // Signed division rounds toward zero, and the mask then maps a negative quotient into the 24-bit
  // range. Word 0 with addend 750 leaves 7.
  const int32_t q = t / int32_t(kStepDivisor);
  const uint32_t u = uint32_t(q) & kUnitMask;
  *word = u;
  if (u == kUnitMask) return 1.0f;
  return float(double(int32_t(u) - kCentredOffset) * kCtrpCentredScale);
}

float RandomForItem(EffectElement* e) {
  return RandomSeeded(&e->randomWord, int32_t(e->seedA) + kSeedMultiplierBase,
                      int32_t(e->seedB) + kSeedAddendBase);
}

void StoreHomogeneousA(EffectItem* item, const Vector4& v) { item->position = {v.x, v.y, v.z, 1.0f}; }
void StoreHomogeneousB(EffectItem* item, const Vector4& v) { item->velocity = {v.x, v.y, v.z, 1.0f}; }

// The same matrix is passed as destination and left factor, so this relies on the product allowing
// that overlap.
void MatrixMultiplyInPlace(Matrix4* a, const Matrix4& b) { SdkMatrixMultiply(a, *a, b); }
