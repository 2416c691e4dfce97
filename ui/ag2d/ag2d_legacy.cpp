// The legacy layout's update: each channel's descriptor owns typed key
// tracks; every update asks each type that drives the channel for its value
// at the current time (found by a forward and a backward search of the
// keys), composes the world matrix from scale, rotation and translation on
// the root or parent transform, and combines the channel's alpha with its
// parent's. Every field is written anew from the tracks on every update.
//
// A track value is handed over in the form the channel record keeps it:
// two floats, a colour block, an extra block or two words.
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/math/angle_wrap.h"
#include "engine/math/matrix_product.h"
#include "ui/ag2d/ag2d_player.h"
#include "ui/ag2d/detail/ag2d_evaluate.h"

using namespace ag2d_layout;
using namespace ag2d_detail;
namespace Fl = ag2d_flags;
using draw2d_data::kAngleFactor;
using draw2d_data::kByteScale;
using draw2d_data::kColourFactor;
using draw2d_data::kCurveWeight;
using draw2d_data::kLegacyAngleWrapLimit;
using draw2d_data::kPairDefault;

namespace {

enum class Rule { kLinear, kColour, kExtra, kStep, kCurve, kNone };

Rule RuleOf(uint32_t type) {
  switch (type) {
    case 0:
    case 1:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      return Rule::kLinear;
    case 2:
    case 10:
    case 11:
    case 12:
      return Rule::kColour;
    case 4:
      return Rule::kExtra;
    case 13:
      return Rule::kCurve;
    case 14:
    case 15:
    case 16:
      return Rule::kStep;
    default:
      return Rule::kNone;
  }
}

float FrameOf(const Ag2dImage& image, uint32_t key) { return float(image.SWord(key + kLegacyKeyFrame)); }

// Reads of a key's bytes. The checked reader serves every image; the direct
// one serves the keys of a validated little-endian image, which the
// validation found whole inside it, so they are read straight.
struct CheckedKeys {
  const Ag2dImage& image;
  uint32_t Word(uint32_t offset) const { return image.Word(offset); }
  int32_t SWord(uint32_t offset) const { return image.SWord(offset); }
  float Float(uint32_t offset) const { return image.Float(offset); }
  uint8_t U8(uint32_t offset) const { return image.U8(offset); }
  uint16_t BE16(uint32_t offset) const { return image.BE16(offset); }
};

struct DirectKeys {
  const uint8_t* base;
  uint32_t Word(uint32_t offset) const { return LoadLE32(base + offset); }
  int32_t SWord(uint32_t offset) const { return int32_t(LoadLE32(base + offset)); }
  float Float(uint32_t offset) const { return LoadLEFloat(base + offset); }
  uint8_t U8(uint32_t offset) const { return base[offset]; }
  uint16_t BE16(uint32_t offset) const { return LoadBE16(base + offset); }
};

// A descriptor's tracks (type, first key, end), read from the image once per
// channel and update: every value of the channel searches them several
// times. Descriptors with more tracks than the inline room are searched
// in the image itself.
class Tracks {
 public:
  Tracks(const Ag2dImage& image, uint32_t descriptor) : image_(image) {
    Read(CheckedKeys{image}, descriptor);
  }
  // Calls visit(first, end) for each track of the type, in array order,
  // until it answers a key (non-zero); answers that key or 0.
  template <class Visit>
  uint32_t Find(uint32_t type, Visit visit) const {
    uint32_t key = 0;
    Walk(type, [&](uint32_t first, uint32_t end) { return (key = visit(first, end)) != 0; });
    return key;
  }
  // Calls visit(first, end) for each track of the type, in array order,
  // until it answers true.
  template <class Visit>
  void Each(uint32_t type, Visit visit) const {
    Walk(type, visit);
  }

 private:
  static constexpr int32_t kInlineTracks = 32;
  static constexpr uint32_t kTypes = kLastTrackType + 1;
  struct Track {
    uint32_t type, first, end;
  };

  template <class Keys>
  void Read(const Keys& keys, uint32_t descriptor) {
    count_ = keys.SWord(descriptor + kLegacyTrackCount);
    array_ = keys.Word(descriptor + kLegacyTrackArray);
    inline_ = count_ >= 0 && count_ <= kInlineTracks;
    if (!inline_) return;
    for (int8_t& h : head_) h = -1;
    // Chained per type, back to front, so each chain runs in array order.
    for (int32_t t = count_ - 1; t >= 0; --t) {
      const uint32_t track = array_ + uint32_t(t) * kTrackBytes;
      const uint32_t type = keys.Word(track + kTrackType);
      items_[t] = {type, keys.Word(track + kTrackFirstKey), keys.Word(track + kTrackEnd)};
      if (type < kTypes) {
        next_[t] = head_[type];
        head_[type] = int8_t(t);
      }
    }
  }

  template <class Visit>
  void Walk(uint32_t type, Visit visit) const {
    if (inline_ && type < kTypes) {
      for (int32_t t = head_[type]; t >= 0; t = next_[t])
        if (visit(items_[t].first, items_[t].end)) return;
      return;
    }
    for (int32_t t = 0; t < count_; ++t) {
      if (inline_) {
        if (items_[t].type != type) continue;
        if (visit(items_[t].first, items_[t].end)) return;
      } else {
        const uint32_t track = array_ + uint32_t(t) * kTrackBytes;
        if (image_.Word(track + kTrackType) != type) continue;
        if (visit(image_.Word(track + kTrackFirstKey), image_.Word(track + kTrackEnd))) return;
      }
    }
  }

  const Ag2dImage& image_;
  int32_t count_ = 0;
  uint32_t array_ = 0;
  bool inline_ = false;
  int8_t head_[kTypes];         // first inline track of each type, -1: none
  int8_t next_[kInlineTracks];  // the next inline track of the same type
  Track items_[kInlineTracks];
};

// The first key at or after the time, and the last key before it.
uint32_t NextKey(const Ag2dImage& image, const Tracks& tracks, uint32_t type, float time) {
  return tracks.Find(type, [&](uint32_t first, uint32_t end) -> uint32_t {
    for (uint32_t key = first; key < end; key += kLegacyKeyBytes)
      if (!(FrameOf(image, key) < time)) return key;
    return 0;
  });
}

uint32_t PreviousKey(const Ag2dImage& image, const Tracks& tracks, uint32_t type, float time) {
  return tracks.Find(type, [&](uint32_t first, uint32_t end) -> uint32_t {
    if (first >= end) return 0;
    const uint32_t keys = (end - first + kLegacyKeyBytes - 1) / kLegacyKeyBytes;
    for (uint32_t k = keys; k > 0; --k) {
      const uint32_t key = first + (k - 1) * kLegacyKeyBytes;
      if (FrameOf(image, key) < time) return key;
    }
    return 0;
  });
}

// Both searches at once, for every type of a mask, over the track array of
// a validated descriptor whose keys are in order (the array and its keys lie
// whole inside the image and are read straight). With keys in order, the
// last key before the time is the one before the first key at or after it
// (the last key when there is none), so one forward scan per track answers
// both; a type's tracks are taken in array order until both are found.
//
// The tracks of a channel (and of its neighbours) mostly share their key
// frames, so the place found in one track is tried first in the next: it is
// the answer when the key before it is before the time and the key at it is
// not (the frames never decrease, so only one place passes), and the scan
// runs only when that check fails.
// Only the entries of the types scanned for are set.
struct OrderedPairs {
  uint32_t next[kLastTrackType + 1];
  uint32_t prev[kLastTrackType + 1];
};

void ScanOrdered(const uint8_t* base, uint32_t descriptor, uint32_t mask, float time, uint32_t* hint,
                 OrderedPairs* out) {
  const int32_t count = int32_t(LoadLE32(base + descriptor + kLegacyTrackCount));
  const uint32_t array = LoadLE32(base + descriptor + kLegacyTrackArray);
  for (uint32_t m = mask; m != 0; m &= m - 1) {
    const int type = std::countr_zero(m);
    out->next[type] = 0;
    out->prev[type] = 0;
  }
  for (int32_t i = 0; i < count && mask != 0; ++i) {
    const uint8_t* track = base + array + uint32_t(i) * kTrackBytes;
    const uint32_t type = LoadLE32(track + kTrackType);  // validated: at most kLastTrackType
    if (!((mask >> type) & 1u)) continue;
    const uint32_t first = LoadLE32(track + kTrackFirstKey), end = LoadLE32(track + kTrackEnd);
    if (first >= end) continue;
    const uint32_t keys = (end - first + kLegacyKeyBytes - 1) / kLegacyKeyBytes;
    auto before = [&](uint32_t k) {
      return float(int32_t(LoadLE32(base + first + k * kLegacyKeyBytes + kLegacyKeyFrame))) < time;
    };
    // k: the index of the first key at or after the time (keys: none).
    uint32_t k = *hint;
    if (!(k <= keys && (k == 0 || before(k - 1)) && (k == keys || !before(k)))) {
      for (k = 0; k < keys && before(k);) ++k;
      *hint = k;
    }
    const uint32_t n = k == keys ? 0 : first + k * kLegacyKeyBytes;
    const uint32_t p = k == 0 ? 0 : first + (k - 1) * kLegacyKeyBytes;
    uint32_t& next = out->next[type];
    uint32_t& prev = out->prev[type];
    if (next == 0) next = n;
    if (prev == 0) prev = p;
    if (next != 0 && prev != 0) mask &= ~(1u << type);
  }
}

// A key's value in its native form.
struct Value {
  uint8_t bytes[8] = {};
  void Floats(float a, float b) {
    std::memcpy(bytes, &a, 4);
    std::memcpy(bytes + 4, &b, 4);
  }
  float F(int i) const {
    float v;
    std::memcpy(&v, bytes + 4 * i, 4);
    return v;
  }
};

template <class Keys>
[[gnu::always_inline]] inline Value ReadValue(const Keys& image, uint32_t key, Rule rule) {
  Value v;
  switch (rule) {
    case Rule::kColour: {
      // Eight bytes of colour, stored as they are; the 16-bit field reads
      // big-endian as in the magic layout.
      Ag2dColourBlock block{};
      for (uint32_t b = 0; b < 4; ++b) block.bytes[b] = image.U8(key + b);
      block.field = image.BE16(key + 4);
      block.signedPair[0] = int8_t(image.U8(key + 6));
      block.signedPair[1] = int8_t(image.U8(key + 7));
      std::memcpy(v.bytes, &block, 8);
      break;
    }
    case Rule::kExtra: {
      Ag2dExtraBlock extra{};
      for (uint32_t b = 0; b < 4; ++b) extra.bytes[b] = image.U8(key + b);
      extra.value = image.Float(key + 4);
      std::memcpy(v.bytes, &extra, 8);
      break;
    }
    case Rule::kStep: {
      // Flag pairs are words, the handles floats: the same eight bytes.
      const uint32_t w[2] = {image.Word(key), image.Word(key + 4)};
      std::memcpy(v.bytes, w, 8);
      break;
    }
    default:
      v.Floats(image.Float(key), image.Float(key + 4));
      break;
  }
  return v;
}

// t between the previous and the next key; the divisor is the frames'
// integer difference (wrapping as 32-bit arithmetic does).
inline float FrameFactor(int32_t prevFrame, int32_t nextFrame, float time) {
  if (float(nextFrame) < time) return 1.0f;
  if (float(prevFrame) > time) return 0.0f;
  const float numerator = time - float(prevFrame);
  return numerator / float(int32_t(uint32_t(nextFrame) - uint32_t(prevFrame)));
}

template <class Keys>
[[gnu::always_inline]] inline float LegacyFactor(const Keys& image, uint32_t prev, uint32_t next,
                                                 float time) {
  return FrameFactor(image.SWord(prev + kLegacyKeyFrame), image.SWord(next + kLegacyKeyFrame), time);
}

Value DefaultValue(uint32_t type) {
  Value v;
  if (type == 9) v.Floats(kPairDefault, kPairDefault);
  return v;
}

float CurveAxis(float p0, float p1, float p2, float p3, float t, float u) {
  const float u2 = u * u, t2 = t * t, t3 = t2 * t, u3 = u * u2;
  const float a = kCurveWeight * ((p2 * u) * t2);
  const float b = (p1 * u2) * t;
  float s = std::fma(b, kCurveWeight, a);
  s = std::fma(p0, u3, s);
  return std::fma(p3, t3, s);
}

// The curved position from its two end keys (p0, p3) and their handles.
template <class Keys>
Value CurveValue(const Keys& keys, uint32_t p0, uint32_t p3, uint32_t h0, uint32_t h1, float time) {
  const float t = LegacyFactor(keys, p0, p3, time);
  const float u = 1.0f - t;
  float out[2];
  for (uint32_t a = 0; a < 2; ++a) {
    const float s0 = keys.Float(p0 + 4 * a), s3 = keys.Float(p3 + 4 * a);
    const float s1 = s0 + keys.Float(h0 + 4 * a);
    const float s2 = s3 + keys.Float(h1 + 4 * a);
    out[a] = CurveAxis(s0, s1, s2, s3, t, u);
  }
  Value v;
  v.Floats(out[0], out[1]);
  return v;
}

// A type's value from its next and previous keys (0: none).
// factor(prev, next) gives LegacyFactor of the two keys.
template <class Keys, class Factor>
Value PairValue(const Keys& keys, uint32_t type, Rule rule, uint32_t next, uint32_t prev, float time,
                const Factor& factor) {
  const bool nextAtTime = next && float(keys.SWord(next + kLegacyKeyFrame)) == time;
  if (!next && !prev) return DefaultValue(type);
  if (!next) return ReadValue(keys, prev, rule);
  if (!prev) {
    if (rule == Rule::kLinear || rule == Rule::kColour || nextAtTime) return ReadValue(keys, next, rule);
    return rule == Rule::kStep ? DefaultValue(type) : Value{};
  }

  const Value a = ReadValue(keys, prev, rule), b = ReadValue(keys, next, rule);
  switch (rule) {
    case Rule::kLinear: {
      const float t = factor(prev, next);
      Value v;
      v.Floats(Lerp(a.F(0), b.F(0), t), Lerp(a.F(1), b.F(1), t));
      return v;
    }
    case Rule::kColour: {
      const float t = factor(prev, next);
      Ag2dColourBlock ca, cb, out{};
      std::memcpy(&ca, a.bytes, 8);
      std::memcpy(&cb, b.bytes, 8);
      for (int i = 0; i < 4; ++i) out.bytes[i] = ByteLerp(ca.bytes[i], cb.bytes[i], t);
      out.field = uint16_t(uint32_t(TruncateSaturating(Lerp(float(ca.field), float(cb.field), t))));
      out.signedPair[0] = SignedByteLerp(ca.signedPair[0], cb.signedPair[0], t);
      out.signedPair[1] = SignedByteLerp(ca.signedPair[1], cb.signedPair[1], t);
      Value v;
      std::memcpy(v.bytes, &out, 8);
      return v;
    }
    case Rule::kExtra: {
      if (nextAtTime) return b;
      Ag2dExtraBlock ea, eb;
      std::memcpy(&ea, a.bytes, 8);
      std::memcpy(&eb, b.bytes, 8);
      // Byte 0 is never interpolated: a change of it holds the earlier key.
      if (ea.bytes[0] != eb.bytes[0]) return a;
      const float t = factor(prev, next);
      Ag2dExtraBlock out = ea;
      for (int i = 1; i < 4; ++i) out.bytes[i] = ByteLerp(ea.bytes[i], eb.bytes[i], t);
      out.value = Lerp(ea.value, eb.value, t);
      Value v;
      std::memcpy(v.bytes, &out, 8);
      return v;
    }
    case Rule::kStep:
      return nextAtTime ? b : a;
    default:
      return Value{};
  }
}

template <class Keys>
Value EvaluateTrack(const Ag2dImage& image, const Keys& keys, const Tracks& d, uint32_t type, float time) {
  const Rule rule = RuleOf(type);
  if (rule == Rule::kNone) return Value{};
  if (rule == Rule::kCurve) {
    const uint32_t p0 = PreviousKey(image, d, 13, time);
    const uint32_t p3 = NextKey(image, d, 13, time);
    const uint32_t h0 = PreviousKey(image, d, 14, time);
    const uint32_t h1 = NextKey(image, d, 15, time);
    if (!p0 || !p3 || !h0 || !h1) return EvaluateTrack(image, keys, d, 0, time);
    return CurveValue(keys, p0, p3, h0, h1, time);
  }
  return PairValue(keys, type, rule, NextKey(image, d, type, time), PreviousKey(image, d, type, time), time,
                   [&](uint32_t prev, uint32_t next) { return LegacyFactor(keys, prev, next, time); });
}

// The values a channel takes from its tracks.
struct ChannelValues {
  uint32_t flags[2];
  Value position, scale, rotation, extra, pairA, pairB, pairC;
  Ag2dColourBlock colours[4];
};

// Asks evaluate(type) for each value the channel uses: first the flags,
// which tell which other types are asked for (before(type) comes first and
// flagsRead(flags) after them, for the searches ahead).
template <class Evaluate, class Before, class FlagsRead>
[[gnu::always_inline]] inline void ReadChannel(Evaluate evaluate, Before before, FlagsRead flagsRead,
                                               ChannelValues* v) {
  before(16);
  std::memcpy(v->flags, evaluate(16).bytes, 8);
  flagsRead(v->flags[0]);
  v->position = evaluate((v->flags[0] & Fl::kCurvedPosition) ? 13 : 0);
  v->scale = evaluate(1);
  v->rotation = evaluate(3);
  v->extra = evaluate(4);
  std::memcpy(&v->colours[0], evaluate(2).bytes, 8);
  if (v->flags[0] & Fl::kPerCornerColours)
    for (uint32_t c = 1; c < 4; ++c) std::memcpy(&v->colours[c], evaluate(9 + c).bytes, 8);
  v->pairA = evaluate(5);
  v->pairB = evaluate(6);
  v->pairC = evaluate(9);
}

}  // namespace

uint32_t Ag2dFindNextKey(const Ag2dImage& image, uint32_t descriptor, uint32_t type, float time) {
  return NextKey(image, Tracks(image, descriptor), type, time);
}

uint32_t Ag2dFindPreviousKey(const Ag2dImage& image, uint32_t descriptor, uint32_t type, float time) {
  return PreviousKey(image, Tracks(image, descriptor), type, time);
}

void Ag2dEvaluateLegacyTrack(const Ag2dImage& image, uint32_t descriptor, uint8_t out[8], uint32_t type,
                             float time) {
  const Value v = EvaluateTrack(image, CheckedKeys{image}, Tracks(image, descriptor), type, time);
  std::memcpy(out, v.bytes, 8);
}

namespace {

// A channel's values stored on its record: its world matrix (its scale,
// rotation and translation on its parent's), its key flags, its corner
// colours with the alpha scaled by the parent's and its values as read.
void StoreChannelRecord(Ag2dInstance* instance, Ag2dChannelRecord* record, int32_t p,
                        const ChannelValues& values, const Matrix4& identity) {
  const uint32_t* flags = values.flags;
  const Value& position = values.position;
  const Value& scale = values.scale;
  const Value& rotation = values.rotation;
  const Value& extra = values.extra;
  const Value& pairA = values.pairA;
  const Value& pairB = values.pairB;
  const Value& pairC = values.pairC;
  const Ag2dColourBlock* colours = values.colours;
  const bool perCorner = (flags[0] & Fl::kPerCornerColours) != 0;

  Matrix4 base;
  BaseMatrix(instance, p, &base);
  // Scale (z always collapsed), rotation and translation: no shortcuts.
  Matrix4 s, r, t, local;
  MatrixScaling(&s, Vector3{scale.F(0), scale.F(1), 0.0f});
  float angle = -(rotation.F(0) * kAngleFactor);
  // Only a finite angle can be wrapped turn by turn; one far outside the
  // range is first brought near it, so that the wrap always ends.
  if (std::isfinite(angle)) {
    if (std::fabs(angle) > kLegacyAngleWrapLimit)
      angle = float(std::remainder(double(angle), double(kAnglePeriod)));
    angle = WrapAngle(angle);
  }
  MatrixRotationZ(&r, angle);
  t = identity;
  t.m[12] = position.F(0);
  t.m[13] = position.F(1);
  MatrixProductFused(&local, r, t);
  MatrixProductFused(&local, s, local);
  MatrixProductFused(&record->worldMatrix, local, base);

  record->keyFlags[0] = flags[0];
  record->keyFlags[1] = flags[1];

  uint32_t parentAlpha = 255;
  if (p != -1 && p >= 0 && p < instance->channelCount)
    parentAlpha = instance->channels[p].cornerColours[0].bytes[3];
  auto alphaOf = [&](const Ag2dColourBlock& c) {
    const float product = (float(parentAlpha) * kColourFactor) * (float(c.bytes[3]) * kColourFactor);
    return LowByte(product * kByteScale);
  };
  for (uint32_t c = 0; c < 4; ++c) {
    const Ag2dColourBlock& source = perCorner ? colours[c] : colours[0];
    Ag2dColourBlock& block = record->cornerColours[c];
    for (int b = 0; b < 3; ++b) block.bytes[b] = source.bytes[b];
    block.bytes[3] = alphaOf(source);
    block.field = 0;  // not carried into the stored blocks
    block.signedPair[0] = source.signedPair[0];
    block.signedPair[1] = source.signedPair[1];
  }

  record->position[0] = position.F(0);
  record->position[1] = position.F(1);
  record->rotation = rotation.F(0);
  std::memcpy(&record->rotationWord, rotation.bytes + 4, 4);
  record->scale[0] = scale.F(0);
  record->scale[1] = scale.F(1);
  record->valuePairA[0] = pairA.F(0);
  record->valuePairA[1] = pairA.F(1);
  record->valuePairB[0] = pairB.F(0);
  record->valuePairB[1] = pairB.F(1);
  record->valuePairC[0] = pairC.F(0);
  record->valuePairC[1] = pairC.F(1);
  std::memcpy(&record->extraBlock, extra.bytes, 8);
}

}  // namespace

void Ag2dEvaluateLegacyChannels(Ag2dInstance* instance) {
  if (instance->channelCount <= 0 || !instance->channels) return;
  const Ag2dImage image(instance->holder);
  const float time = instance->time;
  // The order was noted by the validation of this very image.
  const bool ordered = !Ag2dHolderEmpty(instance->holder) && instance->holder->keysInOrder != 0 &&
                       !image.Magic() && !image.Empty();
  const CheckedKeys checked{image};
  const DirectKeys keys{ordered ? image.View().data() : nullptr};
  Matrix4 identity;
  MatrixIdentity(&identity);
  const uint32_t table = ordered ? image.DescriptorTable() : 0;
  const uint32_t tableCount = ordered ? uint32_t(image.ChannelCount()) : 0;
  uint32_t hint = 0;  // see ScanOrdered
  // The factor between two keys depends only on their frames and the time,
  // and the tracks of a channel (and its neighbours) mostly share their
  // frames: the last one worked out is kept.
  int32_t memoPrev = 0, memoNext = 0;
  float memoT = 0.0f;
  bool memoValid = false;
  for (int32_t i = 0; i < instance->channelCount; ++i) {
    Ag2dChannelRecord* record = &instance->channels[i];
    const uint32_t d = record->descriptor;
    if (d == 0) continue;
    const int32_t p = image.SWord(d + kLegacyParentIndex);
    // Only a descriptor of the image's own table has a validated track array.
    const bool direct = ordered && d >= table && (d - table) % kLegacyDescriptorBytes == 0 &&
                        (d - table) / kLegacyDescriptorBytes < tableCount;
    ChannelValues values;
    if (direct) {
      OrderedPairs pairs;
      auto memoFactor = [&](uint32_t prev, uint32_t next) {
        const int32_t prevFrame = keys.SWord(prev + kLegacyKeyFrame);
        const int32_t nextFrame = keys.SWord(next + kLegacyKeyFrame);
        if (!memoValid || prevFrame != memoPrev || nextFrame != memoNext) {
          memoT = FrameFactor(prevFrame, nextFrame, time);
          memoPrev = prevFrame;
          memoNext = nextFrame;
          memoValid = true;
        }
        return memoT;
      };
      ReadChannel(
          [&](uint32_t type) -> Value {
            if (type == 13) {
              const uint32_t p0 = pairs.prev[13], p3 = pairs.next[13], h0 = pairs.prev[14],
                             h1 = pairs.next[15];
              if (p0 && p3 && h0 && h1) return CurveValue(keys, p0, p3, h0, h1, time);
              type = 0;
            }
            return PairValue(keys, type, RuleOf(type), pairs.next[type], pairs.prev[type], time, memoFactor);
          },
          // The types every channel asks for in one pass with the flags; those
          // the flags ask for in a second.
          [&](uint32_t type) {
            const uint32_t always =
                1u << 0 | 1u << 1 | 1u << 2 | 1u << 3 | 1u << 4 | 1u << 5 | 1u << 6 | 1u << 9;
            ScanOrdered(keys.base, d, always | 1u << type, time, &hint, &pairs);
          },
          [&](uint32_t flags) {
            uint32_t mask = 0;
            if (flags & Fl::kCurvedPosition) mask |= 1u << 13 | 1u << 14 | 1u << 15;
            if (flags & Fl::kPerCornerColours) mask |= 1u << 10 | 1u << 11 | 1u << 12;
            if (mask != 0) ScanOrdered(keys.base, d, mask, time, &hint, &pairs);
          },
          &values);
    } else {
      const Tracks tracks(image, d);
      ReadChannel([&](uint32_t type) { return EvaluateTrack(image, checked, tracks, type, time); },
                  [](uint32_t) {}, [](uint32_t) {}, &values);
    }
    StoreChannelRecord(instance, record, p, values, identity);
  }
}
