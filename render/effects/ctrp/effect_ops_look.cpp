// Operations on how items look: the scale ramp (kind 13) and interpolation
// (27), the binding cycle (15) and frame sequence (22), and the colour and
// opacity operations (19, 24, 25).
#include <cmath>
#include <cstring>

#include "render/effects/ctrp/detail/element_access.h"
#include "sdk/crt/crt.h"

using namespace ctrp_detail;

namespace {

// Kind 19's rates per colour channel.
struct ColourRates {
  // Change in colour units per unit of age, worked out by SetUpColourRamp and read back by
  // RampItemColour.
  float rate[3];
  float spare;
};
// Kind 22's frame sequence.
struct FrameSequence {
  uint8_t name[16];
  uint32_t spareWords[4];
  // Entry 0 doubles as the on/off mark: while it holds kNoSequence, AnimateItemFrame returns
  // without touching an item.
  int32_t frames[16];
};
static_assert(sizeof(FrameSequence) == 96);
constexpr int32_t kNoSequence = -1;
constexpr uint32_t kSequenceFrames = 16;
constexpr uint32_t kBindingListEnd = 100;

int32_t ClampColour(int32_t c) {
  if (c < 0) return 0;
  // Negatives have already left, so the unsigned comparison only sees 0 and above.
  if (uint32_t(c) > 255u) return 255;
  return c;
}

// A colour kept in 0..255: clamped, or brought round modulo 256.
int32_t ColourInRange(int32_t c, bool wrap) {
  if (!wrap) return ClampColour(c);
  // Going through unsigned makes the wrap well defined for negatives: -1 becomes 255 and 300
  // becomes 44.
  return int32_t(uint32_t(c) & 0xFFu);
}

}  // namespace

// Each item heads for its own target, kept in a per-slot channel between passes. The scale runs in
// a straight line from parameter 0 at the age in parameter 3 to that target at the age in
// parameter 4. With start 1, target 3 and a span of 4, an item one age in gets 1 + (2 / 4) * 1 =
// 1.5.
void RampItemScale(EffectElement* e) {
  EffectGroupRecord* d = Record(e);
  const uint32_t n = d->header.itemCapacity;
  const float start = GetParamFloat(e, 0);
  const int32_t elapsed = int32_t(Frame(e) - e->wordA);
  const int32_t period = int32_t(GetParamInt64(e, 6));
  // Period 0 means one renewal, at elapsed 0; testing for it first also keeps 0 out of the
  // remainder.
  const bool renew = period == 0 ? elapsed == 0 : SignedRemainder(elapsed, period) == 0;
  if (renew) e->randomWord = RandomStepGlobal();
  const uint32_t last = GetParamInt64(e, 4);
  const float base = GetParamFloat(e, 1);
  float* targets = ItemScaleTargetChannel(Store(e));
  EffectItem* items = Items(e);
  for (uint32_t i = 0; i < n; ++i) {
    EffectItem& item = items[i];
    if (!Live(item)) continue;
    const uint32_t a = item.age;
    const int32_t k = WrapSubSigned(int32_t(a), int32_t(GetParamInt64(e, 3)));
    if (k < 0) continue;
    // The target is drawn only at the first age of the ramp and read from the channel afterwards,
    // so the channel must keep its contents between passes.
    if (k == 0) targets[i] = std::fma(GetParamFloat(e, 2), RandomSignedGlobal(), base);
    // Past the last age the item keeps whatever scale it has.
    if (a > last) continue;
    float v = targets[i];
    const int32_t span = WrapSubSigned(int32_t(GetParamInt64(e, 4)), int32_t(GetParamInt64(e, 3)));
    // A span below 2 leaves no room for a ramp, so v stays at the target; this also keeps the
    // divisor away from 0.
    if (span >= 2) v = std::fma((v - start) / float(span), float(k), start);
    if (v < 0.0f) v = 0.0f;
    item.scaleY = v;
    if (d->header.drawMode == 2) {
      const float stretch = GetParamFloat(e, 5);
      // In this draw mode a positive parameter 5 makes x a multiple of y; otherwise both axes stay
      // equal.
      item.scaleX = stretch > 0.0f ? stretch * v : v;
    } else {
      item.scaleX = v;
    }
  }
}

// Stores the position of the first of parameters 1 to 4 that is at least kBindingListEnd, or 0
// when none is. CycleItemBinding reads this value as its modulus, so this must run before it.
void SetUpBindingCycle(EffectElement* e) {
  uint32_t* length = State<uint32_t>(e);
  *length = 0;
  for (uint32_t k = 1; k <= 4; ++k) {
    if (GetParamInt64(e, k) >= kBindingListEnd) {
      *length = k;
      break;
    }
  }
}

void CycleItemBinding(EffectElement* e) {
  const int32_t m = int32_t(*State<uint32_t>(e));
  const int32_t p = int32_t(GetParamInt64(e, 0));
  for (EffectItem& item : LiveItems(e)) {
    // Both values are divisors below; when either is 0, the item simply takes parameter 1.
    if (p == 0 || m == 0) {
      item.resourceIndex = uint8_t(GetParamInt64(e, 1));
      continue;
    }
    const int32_t q = SignedQuotient(int32_t(item.age), p);
    const int32_t r = SignedRemainder(q, m);
    // Parameter 0 is the number of ages each entry is held, so entries start at 1. With a hold of
    // 3 and a length of 2, age 7 gives q = 2 and r = 0, which picks parameter 1 again.
    item.resourceIndex = uint8_t(GetParamInt64(e, uint32_t(r + 1)));
  }
}

// Each rate is (end - start) / (last age - first age). From 255 at age 10 to 55 at age 30 this
// gives -200 / 20 = -10. The subtraction is done unsigned and read back as signed, so falling
// channels get negative rates; a zero span gives rate 0.
void SetUpColourRamp(EffectElement* e) {
  ColourRates* s = State<ColourRates>(e);
  *s = ColourRates{{0.0f, 0.0f, 0.0f}, 0.0f};
  int32_t starts[3];
  uint32_t ends[3];
  for (uint32_t k = 0; k < 3; ++k) starts[k] = GetParamInt32(e, 2 + k);
  for (uint32_t k = 0; k < 3; ++k) ends[k] = GetParamInt64(e, 5 + k);
  const uint32_t a0 = GetParamInt64(e, 0);
  const uint32_t a1 = GetParamInt64(e, 1);
  const float span = float(a1 - a0);
  for (uint32_t k = 0; k < 3; ++k)
    s->rate[k] = span == 0.0f ? 0.0f : float(int32_t(ends[k] - uint32_t(starts[k]))) / span;
}

// Works by increments on the stored bytes, so changes made to them by other operations are carried
// along instead of being overwritten.
void RampItemColour(EffectElement* e) {
  const ColourRates* s = State<ColourRates>(e);
  const uint32_t a0 = GetParamInt64(e, 0);
  const uint32_t a1 = GetParamInt64(e, 1);
  if (a0 > a1) return;
  uint8_t* colours = ItemColourChannel(Store(e));
  const LiveItems live(e);
  for (EffectItem& item : live) {
    const uint32_t i = live.IndexOf(item);
    const uint32_t a = item.age;
    if (a0 > a) continue;
    // The first age is included and the last is not; when the two are equal, that single age still
    // counts.
    if (!((a0 < a1 && a < a1) || (a0 == a1 && a == a0))) continue;
    const uint32_t d = a - a0;
    uint8_t* entry = colours + size_t(i) * 4;
    int32_t c[3] = {entry[0], entry[1], entry[2]};
    // The start colour is used only if the entry is still pure white at the first age; an item
    // already coloured ramps from its own colour.
    if (d == 0 && c[0] == 255 && c[1] == 255 && c[2] == 255)
      for (uint32_t k = 0; k < 3; ++k) c[k] = int32_t(GetParamInt64(e, 2 + k));
    for (uint32_t k = 0; k < 3; ++k) {
      const float x = float(d) * s->rate[k];
      const float y = float(WrapSubSigned(int32_t(d), 1)) * s->rate[k];
      // Adding the difference of two truncated totals keeps rounding losses from piling up. At d =
      // 0 it already applies one step, so the ramp completes on the last included age: rate -10
      // from 255 over ages 10 to 29 takes 20 steps and ends at 55.
      c[k] = WrapSubSigned(WrapAddSigned(c[k], TruncateSaturating(x)), TruncateSaturating(y));
      entry[k] = uint8_t(ClampColour(c[k]));
    }
  }
}

// Acts once per item, at the age in parameter 0. Each channel is its base (parameters 1 to 3) plus
// a signed draw times its spread (4 to 6), and each draws from a different word: a local copy, the
// shared word and the element's own.
void RandomiseItemColour(EffectElement* e) {
  if (Frame(e) == 0) e->randomWord = uint32_t(crt::rand());
  uint32_t local = e->randomWord;
  int32_t p[8];
  for (uint32_t k = 0; k < 8; ++k) p[k] = GetParamInt32(e, k);
  const bool wrap = p[7] != 0;
  uint8_t* colours = ItemColourChannel(Store(e));
  const LiveItems live(e);
  for (EffectItem& item : live) {
    const uint32_t i = live.IndexOf(item);
    const int32_t a = item.age;
    if (p[0] > a || WrapSubSigned(a, p[0]) != 0) continue;
    local = local * local;
    const int32_t c0 = TruncateSaturating(std::fma(RandomSigned(&local), float(p[4]), float(p[1])));
    const int32_t c1 = TruncateSaturating(std::fma(RandomSignedGlobal(), float(p[5]), float(p[2])));
    const int32_t c2 = TruncateSaturating(std::fma(RandomSigned(&e->randomWord), float(p[6]), float(p[3])));
    uint8_t* entry = colours + size_t(i) * 4;
    // With a base of 200, a spread of 100 and a draw of 0.8, the value 280 is stored as 255 when
    // clamped and as 24 when wrapped.
    entry[0] = uint8_t(ColourInRange(c0, wrap));
    entry[1] = uint8_t(ColourInRange(c1, wrap));
    entry[2] = uint8_t(ColourInRange(c2, wrap));
  }
}

void ApproachItemOpacity(EffectElement* e) {
  // The copy is not written back, so this operation leaves the element's word as it found it.
  uint32_t local = e->randomWord;
  const int32_t a0 = GetParamInt32(e, 0);
  const int32_t w = GetParamInt32(e, 3);
  const float b = GetParamFloat(e, 1);
  const float s = GetParamFloat(e, 2);
  const float spread = kCtrpOpacityCeiling * s;
  for (EffectItem& item : LiveItems(e)) {
    const int32_t a = item.age;
    if (a0 > a) continue;
    const int32_t d = WrapSubSigned(a, a0);
    if (d > w) continue;
    const float r = RandomSigned(&local);
    const float target = std::fma(r, spread, b * kCtrpOpacityCeiling);
    const float current = float(item.opacity);
    // Closes an equal share of the remaining distance each pass. With w = 3, opacity 0 and a
    // steady target of 100, the steps are 100/4, 75/3 and 50/2, giving 25, 50 and 75, and d == w
    // then lands on 100 exactly. Below w the divisor is at least 2.
    float v = d == w ? target : current + (target - current) / float(WrapAddSigned(WrapSubSigned(w, d), 1));
    if (v > kCtrpOpacityCeiling)
      v = kCtrpOpacityCeiling;
    else if (v < 0.0f)
      v = 0.0f;
    item.opacity = LowByteOf(v);
  }
}

void SetUpFrameSequence(EffectElement* e) {
  FrameSequence* s = State<FrameSequence>(e);
  std::memset(static_cast<void*>(s), 0, sizeof *s);
  // Set before the early return, so an empty name leaves the operation switched off.
  s->frames[0] = kNoSequence;
  // The name bytes in the order the file stored them: parameters 0 to 3
  // hold them as little-endian words.
  for (uint32_t g = 0; g < 4; ++g) {
    uint32_t bits;
    // The float's bit pattern carries the name, not its numeric value, hence the copy instead of a
    // conversion.
    std::memcpy(&bits, &e->values[g], sizeof bits);
    for (uint32_t j = 0; j < 4; ++j) s->name[4 * g + j] = uint8_t(bits >> (8 * j));
  }
  if (s->name[0] == 0) return;
  s->frames[0] = GetParamInt32(e, 7);
  // Fewer than two steps: the single frame from parameter 7 stays in entry 0.
  if (GetParamInt64(e, 4) < 2) return;
  for (uint32_t j = 0; j < 4; ++j) {
    // Here the numeric value is what counts, with the first frame in the highest byte: 66051
    // (0x00010203) unpacks to 0, 1, 2, 3.
    const uint32_t v = SaturateToLow32(e->values[8 + j]);
    s->frames[4 * j] = int32_t(v >> 24);
    s->frames[4 * j + 1] = int32_t((v >> 16) & 0xFF);
    s->frames[4 * j + 2] = int32_t((v >> 8) & 0xFF);
    s->frames[4 * j + 3] = int32_t(v & 0xFF);
  }
}

void AnimateItemFrame(EffectElement* e) {
  const FrameSequence* s = State<FrameSequence>(e);
  if (s->frames[0] == kNoSequence) return;
  const uint32_t r = GetParamInt64(e, 5);
  int32_t c = GetParamInt32(e, 4);
  const uint32_t loop = GetParamInt64(e, 6);
  if (c < 1) c = 1;
  // The table holds 16 steps.
  if (c > int32_t(kSequenceFrames)) c = int32_t(kSequenceFrames);
  const uint32_t n = Capacity(e);
  EffectItem* items = Items(e);
  for (uint32_t i = 0; i < n; ++i) {
    EffectItem& item = items[i];
    // Written before the live test, so empty slots also carry the first frame.
    item.resourceIndex = uint8_t(s->frames[0]);
    if (!Live(item)) continue;
    // Parameter 5 is the number of ages per step and the divisor below; 0 means the item stays on
    // the first frame.
    if (r == 0) {
      if (item.age == 0 && s->frames[0] >= 0) item.resourceIndex = uint8_t(s->frames[0]);
      continue;
    }
    int32_t q = int32_t(uint32_t(item.age) / r);
    // With 2 ages per step and 4 steps, age 11 gives q = 5: without looping it holds step 3, with
    // looping it shows step 1. Either way q stays below c and so inside the table.
    if (q >= c) q = loop == 0 ? c - 1 : q % c;
    if (s->frames[0] < 0) continue;
    item.resourceIndex = uint8_t(s->frames[q]);
  }
}

void ReseedElement(EffectElement* e) { e->randomWord = uint32_t(crt::rand()); }

// Stores a target pair for one slot, which InterpolateItemScale reads on this and later passes.
// One draw supplies both axes, a byte each.
void PickItemScaleTarget(EffectElement* e, uint32_t index) {
  const float baseX = GetParamFloat(e, 1);
  const float baseY = GetParamFloat(e, 2);
  const float spreadX = GetParamFloat(e, 3);
  const float spreadY = GetParamFloat(e, 4);
  const float offset = GetParamFloat(e, 6);
  const uint32_t w = RandomStepWord(&e->randomWord);
  const uint32_t hx = (w >> 8) & 0xFF;
  // Target y takes the draw's low byte: the byte above bits 8 to 15 is
  // always 0 in a step's draw, which would leave y without a spread.
  const uint32_t hy = w & 0xFF;
  const float ux = std::fma(float(hx), kCtrpByteScale, -kCtrpCentring);
  const float uy = std::fma(float(hy), kCtrpByteScale, -kCtrpCentring);
  float tx = std::fma(ux * kCtrpSignedStretch, spreadX, baseX);
  float ty = std::fma(uy * kCtrpSignedStretch, spreadY, baseY);
  // The same offset goes to both axes. The extra draw happens only for a non-zero offset, so
  // changing that parameter from or to 0 also shifts the element's later draws.
  if (!(offset == 0.0f)) {
    const float q = RandomForItem(e) * offset;
    tx = tx + q;
    ty = q + ty;
  }
  if (ty == 0.0f) ty = kCtrpZeroSubstitute;
  float* pairs = ItemScalePairChannel(Store(e));
  pairs[2 * index] = tx;
  pairs[2 * index + 1] = ty;
}

void InterpolateItemScale(EffectElement* e) {
  const int32_t a0 = GetParamInt32(e, 0);
  const int32_t n = GetParamInt32(e, 5);
  const uint32_t capacity = Capacity(e);
  for (uint32_t i = 0; i < capacity; ++i) {
    EffectItem& item = Items(e)[i];
    if (!Live(item)) continue;
    const int32_t d = WrapSubSigned(int32_t(item.age), a0);
    if (n < d) continue;
    // Must come before the pair is read below, since this is where the slot's target is written.
    if (d == 0) PickItemScaleTarget(e, i);
    const float* pair = ItemScalePairChannel(Store(e)) + 2 * size_t(i);
    if (n != 0) {
      // The fraction grows to 1 as d reaches n. From scale 1 to target 4 with n = 2, the fractions
      // 1/3, 1/2 and 1 give 2, 3 and 4.
      const float f = 1.0f / float(WrapAddSigned(WrapSubSigned(n, d), 1));
      item.scaleX = std::fma(pair[0] - item.scaleX, f, item.scaleX);
      item.scaleY = std::fma(pair[1] - item.scaleY, f, item.scaleY);
    } else if (d == 0) {
      // With no duration the target is taken over whole, at the starting age only.
      item.scaleX = pair[0];
      item.scaleY = pair[1];
    }
  }
}
