// Kind-2 channels: one segment between a start key and an end key, held
// before the start frame and after the end frame. Version 0 keeps a short
// key pair inline in the descriptor; version 1 references a pair of short
// keys or of long keys (a curved position path, per-corner colours and a
// third value pair).
#include "ui/ag2d/ag2d_player.h"
#include "ui/ag2d/detail/ag2d_evaluate.h"

using namespace ag2d_layout;
using namespace ag2d_detail;
namespace Fl = ag2d_flags;
using draw2d_data::kColourFactor;
using draw2d_data::kCurveWeight;

namespace {

// Fields of a short or long key at an offset of the image.
struct Key {
  const Ag2dImage& image;
  uint32_t at;
  bool isLong;

  int32_t Frame() const { return image.SWord(at + kKeyFrame); }
  float F(uint32_t field) const { return image.Float(at + field); }
  uint8_t Byte(uint32_t field) const { return image.U8(at + field); }
  uint32_t SignedPairAt() const { return isLong ? kLongSignedPair : kShortSignedPair; }
  uint32_t ExtraBytesAt() const { return isLong ? kLongExtraBytes : kShortExtraBytes; }
  uint32_t ExtraFloatAt() const { return isLong ? kLongExtraFloat : kShortExtraFloat; }
  uint32_t PairAAt() const { return isLong ? kLongPairA : kShortPairA; }
  uint32_t PairBAt() const { return isLong ? kLongPairB : kShortPairB; }
  uint32_t KeyFlags() const { return image.Word(at + kLongKeyFlags); }
};

// One axis of the cubic curve P0 (start anchor), P1, P2, P3 (end) at t:
// the middle terms weighted K3, each step rounded as it is formed.
float CurveAxis(float p0, float p1, float p2, float p3, float t) {
  const float u = 1.0f - t;
  const float u2 = u * u, t2 = t * t, u3 = u * u2, t3 = t2 * t;
  const float a = (p2 * u) * t2;
  const float b = kCurveWeight * ((p1 * u2) * t);
  float s = std::fma(a, kCurveWeight, b);
  s = std::fma(u3, p0, s);
  return std::fma(t3, p3, s);
}

void LerpPair(const Key& start, const Key& end, uint32_t field, float t, float out[2]) {
  out[0] = Lerp(start.F(field), end.F(field), t);
  out[1] = Lerp(start.F(field + 4), end.F(field + 4), t);
}

// Where a channel's key pair stands: inline in the descriptor (version 0),
// or referenced, short or long (version 1); `start` 0 when there is none.
struct KeyPairPlace {
  uint32_t start = 0;
  uint32_t end = 0;
  bool isLong = false;
};

KeyPairPlace FindKeyPair(const Ag2dImage& image, uint32_t d, uint16_t version) {
  KeyPairPlace place;
  if (version == 0) {
    place.start = d + kInlineStartKey;
    place.end = d + kInlineEndKey;
  } else if (version == 1) {
    const uint8_t form = image.U8(d + kKeyForm);
    if (form == kKeyFormShort || form == kKeyFormLong) {
      place.isLong = form == kKeyFormLong;
      place.start = image.Word(d + kKeyPairRef);
      place.end = place.start + (place.isLong ? kLongKeyBytes : kShortKeyBytes);
    }
  }
  return place;
}

// The position at t: a short key's kept on the record only when its flag
// is set; a long key's along its curve when the start key says so, always
// kept on the record.
void EvaluatePosition(Ag2dChannelRecord* record, const Key& start, const Key& end, uint32_t flags, float t,
                      float* x, float* y) {
  if (!start.isLong) {
    if (flags & Fl::kPosition) {
      *x = Lerp(start.F(kKeyPosition), end.F(kKeyPosition), t);
      *y = Lerp(start.F(kKeyPosition + 4), end.F(kKeyPosition + 4), t);
      record->position[0] = *x;
      record->position[1] = *y;
    } else {
      *x = start.F(kKeyPosition);
      *y = start.F(kKeyPosition + 4);
    }
    return;
  }
  record->keyFlags[0] = start.KeyFlags();
  record->keyFlags[1] = start.image.Word(start.at + kLongKeyWord);
  if (start.KeyFlags() & Fl::kCurvedPosition) {
    const Key& last = (flags & Fl::kCurveEnd) ? end : start;
    float p[4][2];
    for (int axis = 0; axis < 2; ++axis) {
      const uint32_t o = uint32_t(axis) * 4;
      p[0][axis] = start.F(kLongAnchor + o);
      p[1][axis] = p[0][axis] + start.F(kLongOutHandle + o);
      p[3][axis] = last.F(kLongAnchor + o);
      p[2][axis] = p[3][axis] + end.F(kLongInHandle + o);
    }
    *x = CurveAxis(p[0][0], p[1][0], p[2][0], p[3][0], t);
    *y = CurveAxis(p[0][1], p[1][1], p[2][1], p[3][1], t);
  } else if (flags & Fl::kPosition) {
    *x = Lerp(start.F(kKeyPosition), end.F(kKeyPosition), t);
    *y = Lerp(start.F(kKeyPosition + 4), end.F(kKeyPosition + 4), t);
  } else {
    *x = start.F(kKeyPosition);
    *y = start.F(kKeyPosition + 4);
  }
  record->position[0] = *x;
  record->position[1] = *y;
}

// The corner colours at t, scaled by the parent's first corner's where
// there is a parent (short keys: only in version 1). Long keys may give
// each corner its own colour.
void EvaluateColours(Ag2dChannelRecord* record, const Ag2dChannelRecord* parentRecord, int32_t parent,
                     uint16_t version, const Key& start, const Key& end, uint32_t flags, float t) {
  Ag2dColourBlock* blocks = record->cornerColours;
  const uint32_t sp = start.SignedPairAt();
  blocks[0].signedPair[0] = SignedByteLerp(int8_t(start.Byte(sp)), int8_t(end.Byte(sp)), t);
  blocks[0].signedPair[1] = SignedByteLerp(int8_t(start.Byte(sp + 1)), int8_t(end.Byte(sp + 1)), t);
  if (!start.isLong) {
    for (uint32_t i = 0; i < 4; ++i)
      blocks[0].bytes[i] = ByteLerp(start.Byte(kKeyColour + i), end.Byte(kKeyColour + i), t);
    // Short keys under a parent: the stored bytes scaled by the parent's.
    if (version == 1 && parent != -1 && parentRecord) {
      for (uint32_t i = 0; i < 4; ++i) {
        const float factor = float(parentRecord->cornerColours[0].bytes[i]) * kColourFactor;
        blocks[0].bytes[i] = LowByte(factor * float(blocks[0].bytes[i]));
      }
    }
    for (int c = 1; c < 4; ++c) blocks[c] = blocks[0];
    return;
  }
  float factor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  if (parent != -1 && parentRecord)
    for (uint32_t i = 0; i < 4; ++i)
      factor[i] = float(parentRecord->cornerColours[0].bytes[i]) * kColourFactor;
  for (uint32_t i = 0; i < 4; ++i)
    blocks[0].bytes[i] =
        LowByte(Lerp(float(start.Byte(kKeyColour + i)), float(end.Byte(kKeyColour + i)), t) * factor[i]);
  if (!(start.KeyFlags() & Fl::kPerCornerColours)) {
    for (int c = 1; c < 4; ++c) blocks[c] = blocks[0];
    return;
  }
  // Without per-corner colours in the end key every corner heads for
  // its corner-0 colour.
  const bool endCorners = (end.KeyFlags() & Fl::kPerCornerColours) != 0;
  const uint32_t cornerBits[4] = {0, Fl::kSecondCornerColour, Fl::kThirdCornerColour,
                                  Fl::kFourthCornerColour};
  for (uint32_t c = 1; c < 4; ++c) {
    if (!(flags & cornerBits[c])) continue;
    const uint32_t e = endCorners ? c : 0;
    for (uint32_t i = 0; i < 4; ++i)
      blocks[c].bytes[i] = LowByte(
          Lerp(float(start.Byte(kKeyColour + 4 * c + i)), float(end.Byte(kKeyColour + 4 * e + i)), t) *
          factor[i]);
  }
}

// The extra block (byte 0 from the start key) and the value pairs; version
// 0 takes pairs A and B together, long keys have a third.
void EvaluateExtraAndPairs(Ag2dChannelRecord* record, uint16_t version, const Key& start, const Key& end,
                           uint32_t flags, float t) {
  if (flags & Fl::kExtra) {
    const uint32_t eb = start.ExtraBytesAt();
    record->extraBlock.bytes[0] = start.Byte(eb);
    for (uint32_t i = 1; i < 4; ++i)
      record->extraBlock.bytes[i] = ByteLerp(start.Byte(eb + i), end.Byte(eb + i), t);
    record->extraBlock.value = Lerp(start.F(start.ExtraFloatAt()), end.F(start.ExtraFloatAt()), t);
  }
  if (version == 0) {
    if (flags & (Fl::kPairA | Fl::kPairB)) {
      LerpPair(start, end, start.PairAAt(), t, record->valuePairA);
      LerpPair(start, end, start.PairBAt(), t, record->valuePairB);
    }
  } else {
    if (flags & Fl::kPairA) LerpPair(start, end, start.PairAAt(), t, record->valuePairA);
    if (flags & Fl::kPairB) LerpPair(start, end, start.PairBAt(), t, record->valuePairB);
    if (start.isLong && (flags & Fl::kPairC)) LerpPair(start, end, kLongPairC, t, record->valuePairC);
  }
}

}  // namespace

void Ag2dEvaluateKind2Channel(Ag2dInstance* instance, int32_t channel) {
  const Ag2dImage image(instance->holder);
  const auto [record, d, parent, base] = StartChannel(instance, channel, image);
  if (!record) return;

  float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
  const Ag2dChannelRecord* parentRecord =
      parent >= 0 && parent < instance->channelCount ? &instance->channels[parent] : nullptr;

  const uint16_t version = image.Version();
  const KeyPairPlace place = FindKeyPair(image, d, version);
  if (place.start != 0) {
    const Key start{image, place.start, place.isLong}, end{image, place.end, place.isLong};
    const uint32_t flags = image.Word(d + kAnimFlags);
    const float t = KeyFactor(instance->time, start.Frame(), end.Frame());
    EvaluatePosition(record, start, end, flags, t, &x, &y);

    // Rotation and scale: the record's own values stand when their flags
    // are clear.
    const float lerpedRotation = Lerp(start.F(kKeyRotation), end.F(kKeyRotation), t);
    if (flags & Fl::kRotation) record->rotation = lerpedRotation;
    rotation = record->rotation;
    const float lerpedScaleX = Lerp(start.F(kKeyScale), end.F(kKeyScale), t);
    const float lerpedScaleY = Lerp(start.F(kKeyScale + 4), end.F(kKeyScale + 4), t);
    if (flags & Fl::kScale) {
      record->scale[0] = lerpedScaleX;
      record->scale[1] = lerpedScaleY;
    }
    scaleX = record->scale[0];
    scaleY = record->scale[1];

    if (flags & Fl::kColour) EvaluateColours(record, parentRecord, parent, version, start, end, flags, t);
    EvaluateExtraAndPairs(record, version, start, end, flags, t);
  }

  ComposeWorld(x, y, rotation, scaleX, scaleY, base, &record->worldMatrix);
}
