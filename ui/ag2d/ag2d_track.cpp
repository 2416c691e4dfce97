// Key-track channels (kind 3 or more): a chain of keys in frame order, each
// holding only the values its channel animates, packed into big-endian
// words. The record's cursor names the current key; each evaluation moves it
// on by at most one key, interpolates between it and the key after it and
// stores the results. Binding and every rewind put the cursor back on the
// track's first key.
#include "ui/ag2d/ag2d_player.h"
#include "ui/ag2d/detail/ag2d_evaluate.h"

using namespace ag2d_layout;
using namespace ag2d_detail;
namespace Fl = ag2d_flags;
using draw2d_data::kColourFactor;
using draw2d_data::kCurveWeight;
using draw2d_data::kWhiteLevel;

namespace {

// The value words of the current and the next key, read with one index.
struct KeyPair {
  const Ag2dImage& image;
  // Both keys share one layout, so the same word index finds the same value in each. On the last
  // key of a chain the two offsets are equal.
  uint32_t cur, next;  // offsets of the first value word of each key

  float CurF(uint32_t i) const { return image.Float(cur + 4 * i); }
  float NextF(uint32_t i) const { return image.Float(next + 4 * i); }
  uint32_t CurW(uint32_t i) const { return image.Word(cur + 4 * i); }
  uint32_t NextW(uint32_t i) const { return image.Word(next + 4 * i); }
  uint8_t CurB(uint32_t i, uint32_t k) const { return image.U8(cur + 4 * i + k); }
  uint8_t NextB(uint32_t i, uint32_t k) const { return image.U8(next + 4 * i + k); }
  // Qualified because this member hides the namespace's Lerp inside the struct.
  float Lerp(uint32_t i, float t) const { return ag2d_detail::Lerp(CurF(i), NextF(i), t); }
};

// Takes two words: four bytes at i, then a float at i + 1. Byte 0 is copied from the current key
// and not blended, so it changes only when the cursor moves.
void ExtraBlock(const KeyPair& k, uint32_t i, float t, Ag2dExtraBlock* extra) {
  extra->bytes[0] = k.CurB(i, 0);
  for (uint32_t b = 1; b < 4; ++b) extra->bytes[b] = ByteLerp(k.CurB(i, b), k.NextB(i, b), t);
  extra->value = k.Lerp(i + 1, t);
}

// Version 0 layout. The descriptor's flags say which values a key holds, and i walks over them in
// a fixed order, so each block must advance i by exactly the words it owns. With position, scale
// and colour set, position is words 0-1, scale 2-3 and colour 4-5. Where the rotation or scale
// flag is clear, the output keeps the caller's default and the record's own value isn't consulted.
void EvaluateLinearTrack(Ag2dChannelRecord* record, const Ag2dImage& image, uint32_t d, uint32_t flags,
                         const KeyPair& k, float t, float* x, float* y, float* rotation, float* scaleX,
                         float* scaleY) {
  uint32_t i = 0;
  if (flags & Fl::kPosition) {
    *x = record->position[0] = k.Lerp(i, t);
    *y = record->position[1] = k.Lerp(i + 1, t);
    i += 2;
  } else {
    *x = image.Float(d + kInlinePosition);
    *y = image.Float(d + kInlinePosition + 4);
  }
  if (flags & Fl::kRotation) {
    *rotation = record->rotation = k.Lerp(i, t);
    i += 1;
  }
  if (flags & Fl::kScale) {
    *scaleX = record->scale[0] = k.Lerp(i, t);
    *scaleY = record->scale[1] = k.Lerp(i + 1, t);
    i += 2;
  }
  if (flags & Fl::kColour) {
    Ag2dColourBlock* blocks = record->cornerColours;
    for (uint32_t b = 0; b < 4; ++b) blocks[0].bytes[b] = ByteLerp(k.CurB(i, b), k.NextB(i, b), t);
    // The signed pair sits in the last two bytes of the word after the colour, hence the step of
    // two words below.
    blocks[0].signedPair[0] = SignedByteLerp(int8_t(k.CurB(i + 1, 2)), int8_t(k.NextB(i + 1, 2)), t);
    blocks[0].signedPair[1] = SignedByteLerp(int8_t(k.CurB(i + 1, 3)), int8_t(k.NextB(i + 1, 3)), t);
    for (int c = 1; c < 4; ++c) blocks[c] = blocks[0];
    i += 2;
  }
  if (flags & Fl::kExtra) {
    ExtraBlock(k, i, t, &record->extraBlock);
    i += 2;
  }
  // Either flag means that both pairs are stored, four words in all.
  if (flags & (Fl::kPairA | Fl::kPairB)) {
    record->valuePairA[0] = k.Lerp(i, t);
    record->valuePairA[1] = k.Lerp(i + 1, t);
    record->valuePairB[0] = k.Lerp(i + 2, t);
    record->valuePairB[1] = k.Lerp(i + 3, t);
  }
}

// Colour byte 3 of a lerped alpha l under the alpha factor a.
uint8_t ScaledAlpha(float l, float a) { return LowByte(l * a); }

// Version 1 layout: the same walk over packed words, with optional flag words in front, a curved
// position and per-corner colours. Unlike the linear form, a clear rotation or scale flag yields
// the record's stored value.
void EvaluateCurvedTrack(Ag2dInstance* instance, Ag2dChannelRecord* record, const Ag2dImage& image,
                         uint32_t d, uint32_t flags, int32_t parent, const KeyPair& k, float t, float* x,
                         float* y, float* rotation, float* scaleX, float* scaleY) {
  uint32_t i = 0;
  uint32_t curFlags, nextFlags;
  // Keys may carry two flag words of their own ahead of the values. Without them, the flags
  // already on the record serve for both keys.
  if (flags & Fl::kKeyFlagWords) {
    record->keyFlags[0] = k.CurW(0);
    record->keyFlags[1] = k.CurW(1);
    curFlags = k.CurW(0);
    nextFlags = k.NextW(0);
    i = 2;
  } else {
    curFlags = nextFlags = record->keyFlags[0];
  }

  const uint8_t form = image.U8(d + kKeyForm);
  const uint32_t startKey = image.Word(d + kKeyPairRef);
  if (curFlags & Fl::kCurvedPosition) {
    // A curved key may still store a straight position; its two words are stepped over so the
    // anchor is read from the right place.
    if (flags & Fl::kPosition) i += 2;
    float p0[2], p3[2], out[2], in[2];
    for (uint32_t a = 0; a < 2; ++a) {
      // The referenced start key supplies whatever the track doesn't animate. Both ends begin at
      // its one anchor, so they differ only when the track brings anchors of its own.
      p0[a] = p3[a] = image.Float(startKey + kLongAnchor + 4 * a);
      out[a] = image.Float(startKey + kLongOutHandle + 4 * a);
      in[a] = image.Float(startKey + kLongInHandle + 4 * a);
    }
    if (flags & Fl::kCurveEnd) {
      for (uint32_t a = 0; a < 2; ++a) {
        p0[a] = k.CurF(i + a);
        p3[a] = k.NextF(i + a);
      }
      i += 2;
    }
    if (flags & Fl::kOutHandle) {
      // The outgoing handle belongs to the key being left and the incoming one to the key being
      // approached, so they are read from different keys at their own indices.
      out[0] = k.CurF(i);
      out[1] = k.CurF(i + 1);
      i += 2;
    }
    if (flags & Fl::kInHandle) {
      in[0] = k.NextF(i);
      in[1] = k.NextF(i + 1);
      i += 2;
    }
    // Handles are offsets from their anchors: an anchor at 100 with a handle of 20 puts the
    // control point at 120.
    const float p1[2] = {p0[0] + out[0], p0[1] + out[1]};
    const float p2[2] = {p3[0] + in[0], p3[1] + in[1]};
    const float u = 1.0f - t;
    const float u2 = u * u, t2 = t * t, u3 = u * u2, t3 = t2 * t;
    float middle[2];
    for (uint32_t a = 0; a < 2; ++a) {
      const float ta = (p2[a] * u) * t2;
      const float tb = kCurveWeight * ((p1[a] * u2) * t);
      middle[a] = std::fma(ta, kCurveWeight, tb);
    }
    // x adds the start term first, y the end term first.
    *x = std::fma(t3, p3[0], std::fma(u3, p0[0], middle[0]));
    *y = std::fma(u3, p0[1], std::fma(t3, p3[1], middle[1]));
  } else if (flags & Fl::kPosition) {
    *x = k.Lerp(i, t);
    *y = k.Lerp(i + 1, t);
    i += 2;
    // Curve words are present whenever their flags are set, even if this key moves straight.
    // Skipping them keeps rotation and what follows aligned.
    for (uint32_t curve : {Fl::kCurveEnd, Fl::kOutHandle, Fl::kInHandle})
      if (flags & curve) i += 2;
  } else if (form == kKeyFormShort || form == kKeyFormLong) {
    *x = image.Float(startKey + kKeyPosition);
    *y = image.Float(startKey + kKeyPosition + 4);
  }
  // With no position from the track and no short or long start key, the caller's 0, 0 is what gets
  // stored.
  record->position[0] = *x;
  record->position[1] = *y;

  if (flags & Fl::kRotation) {
    record->rotation = k.Lerp(i, t);
    i += 1;
  }
  *rotation = record->rotation;
  if (flags & Fl::kScale) {
    record->scale[0] = k.Lerp(i, t);
    record->scale[1] = k.Lerp(i + 1, t);
    i += 2;
  }
  *scaleX = record->scale[0];
  *scaleY = record->scale[1];

  // Only the parent's corner-0 alpha carries over to this channel; its red, green and blue do not.
  // Without a valid parent the factor stays 1.
  float alpha = 1.0f;
  if (parent != -1 && parent >= 0 && parent < instance->channelCount)
    alpha = float(instance->channels[parent].cornerColours[0].bytes[3]) * kColourFactor;
  Ag2dColourBlock* blocks = record->cornerColours;
  if (flags & Fl::kColour) {
    // j stays on the corner-0 colour while i moves on through the corner words.
    const uint32_t j = i;
    for (uint32_t b = 0; b < 3; ++b) blocks[0].bytes[b] = ByteLerp(k.CurB(j, b), k.NextB(j, b), t);
    blocks[0].bytes[3] = ScaledAlpha(Lerp(float(k.CurB(j, 3)), float(k.NextB(j, 3)), t), alpha);
    blocks[0].signedPair[0] = SignedByteLerp(int8_t(k.CurB(j + 1, 2)), int8_t(k.NextB(j + 1, 2)), t);
    blocks[0].signedPair[1] = SignedByteLerp(int8_t(k.CurB(j + 1, 3)), int8_t(k.NextB(j + 1, 3)), t);
    i += 2;
    if (!(curFlags & Fl::kPerCornerColours)) {
      for (int c = 1; c < 4; ++c) blocks[c] = blocks[0];
    } else {
      // A next key without per-corner colours is headed for by its corner-0 colour.
      const uint32_t cornerBits[4] = {0, Fl::kSecondCornerColour, Fl::kThirdCornerColour,
                                      Fl::kFourthCornerColour};
      for (uint32_t c = 1; c < 4; ++c) {
        // A corner whose flag is clear has no word in the key: its colour bytes stay as they are
        // and i doesn't move. With corner 0 at word 4 and only the second and fourth corners
        // flagged, those two read words 6 and 7.
        if (!(flags & cornerBits[c])) continue;
        const uint32_t e = (nextFlags & Fl::kPerCornerColours) ? i : j;
        for (uint32_t b = 0; b < 3; ++b) blocks[c].bytes[b] = ByteLerp(k.CurB(i, b), k.NextB(e, b), t);
        blocks[c].bytes[3] = ScaledAlpha(Lerp(float(k.CurB(i, 3)), float(k.NextB(e, 3)), t), alpha);
        i += 1;
      }
    }
  } else {
    // An unanimated colour is reset to white at each evaluation, so a change in the parent's alpha
    // still shows.
    blocks[0].bytes[0] = blocks[0].bytes[1] = blocks[0].bytes[2] = 255;
    blocks[0].bytes[3] = ScaledAlpha(kWhiteLevel, alpha);
    for (int c = 1; c < 4; ++c) blocks[c] = blocks[0];
  }

  if (flags & Fl::kExtra) {
    ExtraBlock(k, i, t, &record->extraBlock);
    i += 2;
  }
  // Here each pair has its own flag and its own two words, unlike the linear layout, which stores
  // A and B together.
  if (flags & Fl::kPairA) {
    record->valuePairA[0] = k.Lerp(i, t);
    record->valuePairA[1] = k.Lerp(i + 1, t);
    i += 2;
  }
  if (flags & Fl::kPairB) {
    record->valuePairB[0] = k.Lerp(i, t);
    record->valuePairB[1] = k.Lerp(i + 1, t);
    i += 2;
  }
  if (flags & Fl::kPairC) {
    record->valuePairC[0] = k.Lerp(i, t);
    record->valuePairC[1] = k.Lerp(i + 1, t);
  }
}

}  // namespace

// Picks the current key, works out the factor towards the next one, and lets the version's
// evaluator unpack the values before the world matrix is composed.
void Ag2dEvaluateTrackChannel(Ag2dInstance* instance, int32_t channel) {
  const Ag2dImage image(instance->holder);
  const auto [record, d, parent, base] = StartChannel(instance, channel, image);
  if (!record) return;

  float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;

  // A record bound without a start key has no cursor until its first
  // rewind: it keeps its values and takes the defaults.
  uint32_t cursor = record->channelData;
  if (cursor != 0) {
    const float now = instance->time;
    const uint32_t track = image.Word(d + kChannelData);
    const int32_t nextIndex = image.SWord(cursor + kTrackKeyNext);
    // Links count words from the start of the track, so a link of 12 is 48 bytes in; zero or less
    // ends the chain.
    if (nextIndex > 0) {
      const uint32_t nextKey = track + uint32_t(nextIndex) * 4;
      // Time is truncated first, so 9.9 hasn't reached a key at frame 10. With keys at 0, 10 and
      // 20 and the cursor on the first, a jump to time 25 reaches the key at 10 now and the one at
      // 20 on the next evaluation.
      if (TruncateSaturating(now) >= image.SWord(nextKey + kTrackKeyFrame)) cursor = nextKey;
    }
    record->channelData = cursor;

    // On the last key both ends are the same key, so its values are held. The link is read again
    // below because the cursor may just have moved.
    uint32_t next = cursor;
    float t = 1.0f;
    const int32_t n = image.SWord(cursor + kTrackKeyNext);
    if (n > 0) {
      next = track + uint32_t(n) * 4;
      t = KeyFactor(now, image.SWord(cursor + kTrackKeyFrame), image.SWord(next + kTrackKeyFrame));
    }
    const KeyPair keys{image, cursor + kTrackKeyValues, next + kTrackKeyValues};
    // These flags belong to the channel, not to a key, which is why both keys can be read with one
    // index.
    const uint32_t flags = image.Word(d + kAnimFlags);
    const uint16_t version = image.Version();
    if (version == 0)
      EvaluateLinearTrack(record, image, d, flags, keys, t, &x, &y, &rotation, &scaleX, &scaleY);
    else if (version == 1)
      EvaluateCurvedTrack(instance, record, image, d, flags, parent, keys, t, &x, &y, &rotation, &scaleX,
                          &scaleY);
  }

  // Runs even without a cursor, so the matrix is still rebuilt from base using the defaults.
  ComposeWorld(x, y, rotation, scaleX, scaleY, base, &record->worldMatrix);
}
