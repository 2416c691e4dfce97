// Binding: one channel record per descriptor of the asset, each linked to
// its descriptor; the magic layout's records also take the bind pose from
// their channel's start key (the kind-1 evaluator's whole animation, the
// other kinds' state until the first update). Legacy records keep identity
// matrices until the first update.
#include <cstring>

#include "ui/ag2d/ag2d_player.h"
#include "ui/ag2d/detail/ag2d_evaluate.h"

using namespace ag2d_layout;
using draw2d_data::kAngleFactor;
using draw2d_data::kPairDefault;

namespace {

// The old records go; n new ones come (none for n = 0, which needs no
// block). False when the block for n records cannot be had: no records
// then, channelCount 0.
bool MakeRecords(Ag2dInstance* instance, int32_t n) {
  // A count of zero or less ends as success with no records, so callers can loop up to
  // channelCount whatever the outcome.
  Ag2dFreeChannelRecords(instance);
  instance->channelCount = n;
  if (n <= 0) {
    instance->channelCount = 0;
    return true;
  }
  instance->channels = Ag2dAllocChannelRecords(instance, n);
  if (!instance->channels) {
    instance->channelCount = 0;
    return false;
  }
  return true;
}

void ReadPair(const Ag2dImage& image, uint32_t at, float out[2]) {
  out[0] = image.Float(at);
  out[1] = image.Float(at + 4);
}

// Read byte by byte, so the order in the image is kept and the layout's byte order plays no part.
void ReadColourBytes(const Ag2dImage& image, uint32_t at, uint8_t out[4]) {
  for (uint32_t b = 0; b < 4; ++b) out[b] = image.U8(at + b);
}

// Fills one record from the key at offset key, which must be a start key of the form longKey
// names. The two forms agree up to the first corner colour and differ after it, so a wrong longKey
// would read the later fields from the wrong offsets.
void BindPose(Ag2dInstance* instance, Ag2dChannelRecord* record, const Ag2dImage& image, uint32_t d,
              uint32_t key, bool longKey) {
  Matrix4 base;
  // The cast restores the sign: a stored 0xFFFF becomes -1, the one index outside the channel
  // range that the validation lets through.
  ag2d_detail::BaseMatrix(instance, int16_t(image.BE16(d + kParentIndex)), &base);
  const float x = image.Float(key + kKeyPosition), y = image.Float(key + kKeyPosition + 4);
  const float rotation = image.Float(key + kKeyRotation);
  const float sx = image.Float(key + kKeyScale), sy = image.Float(key + kKeyScale + 4);

  // Rotated, then scaled (z collapsed in every case), then moved.
  Matrix4 s, t, local;
  // Scaling comes before the move, so the offset itself is not scaled: with x = 100 and sx = 2 the
  // channel still lands at 100.
  MatrixScaling(&s, Vector3{sx, sy, 0.0f});
  MatrixIdentity(&t);
  t.m[12] = x;
  t.m[13] = y;
  SdkMatrixMultiply(&local, s, t);
  if (rotation != 0.0f) {
    Matrix4 r;
    MatrixRotationZ(&r, -(rotation * kAngleFactor));
    SdkMatrixMultiply(&local, r, local);
  }
  record->localMatrix = local;
  // The local matrix is applied first and the base second, which places the channel in its
  // parent's space.
  SdkMatrixMultiply(&record->worldMatrix, local, base);

  record->position[0] = x;
  record->position[1] = y;
  record->rotation = rotation;
  record->scale[0] = sx;
  record->scale[1] = sy;
  if (!longKey) {
    // A short key holds a single colour and signed pair, so every corner gets the same copy.
    for (Ag2dColourBlock& block : record->cornerColours) {
      ReadColourBytes(image, key + kKeyColour, block.bytes);
      // The bytes are signed: 0xFF is read as -1, not 255.
      block.signedPair[0] = int8_t(image.U8(key + kShortSignedPair));
      block.signedPair[1] = int8_t(image.U8(key + kShortSignedPair + 1));
    }
    ReadColourBytes(image, key + kShortExtraBytes, record->extraBlock.bytes);
    record->extraBlock.value = image.Float(key + kShortExtraFloat);
    ReadPair(image, key + kShortPairA, record->valuePairA);
    ReadPair(image, key + kShortPairB, record->valuePairB);
    // The short form stores neither key flags nor a third pair, so they get fixed values here.
    record->keyFlags[0] = record->keyFlags[1] = 0;
    record->valuePairC[0] = record->valuePairC[1] = kPairDefault;
  } else {
    // The four corner colours lie 4 bytes apart, at key offsets 24, 28, 32 and 36. The signed pair
    // is stored once, and only corner 0 receives it.
    for (uint32_t c = 0; c < 4; ++c)
      ReadColourBytes(image, key + kKeyColour + 4 * c, record->cornerColours[c].bytes);
    record->cornerColours[0].signedPair[0] = int8_t(image.U8(key + kLongSignedPair));
    record->cornerColours[0].signedPair[1] = int8_t(image.U8(key + kLongSignedPair + 1));
    ReadColourBytes(image, key + kLongExtraBytes, record->extraBlock.bytes);
    record->extraBlock.value = image.Float(key + kLongExtraFloat);
    ReadPair(image, key + kLongPairA, record->valuePairA);
    ReadPair(image, key + kLongPairB, record->valuePairB);
    ReadPair(image, key + kLongPairC, record->valuePairC);
    record->keyFlags[0] = image.Word(key + kLongKeyFlags);
    record->keyFlags[1] = image.Word(key + kLongKeyWord);
  }
  // Kept as an offset into the image, not an address, so it has meaning only together with the
  // bound holder's image.
  record->channelData = image.Word(d + kChannelData);
}

}  // namespace

// Returns 0 only for a null holder, and then leaves the instance untouched. A result of 1 does not
// promise channels: an unprepared image or a failed block also ends in 1 with channelCount 0.
int32_t Ag2dBindAsset(Ag2dInstance* instance, Ag2dAssetHolder* holder) {
  if (!holder) return 0;
  if (Ag2dImage(holder).Magic())
    Ag2dBindChannels(instance, holder);
  else
    Ag2dBindLegacyAsset(instance, holder);
  return 1;
}

void Ag2dBindChannels(Ag2dInstance* instance, Ag2dAssetHolder* holder) {
  // An image that failed its validation binds without channels.
  const Ag2dImage image = Ag2dHolderEmpty(holder) ? Ag2dImage() : Ag2dImage(holder);
  const int32_t n = image.Empty() ? 0 : image.ChannelCount();
  // When the block cannot be had, the time, holder and end frame keep their previous values.
  if (!MakeRecords(instance, n)) return;
  const uint16_t version = image.Version();
  for (int32_t k = 0; k < instance->channelCount; ++k) {
    Ag2dChannelRecord* record = &instance->channels[k];
    const uint32_t d = Ag2dGetChannelDescriptor(image, k);
    record->descriptor = d;
    // Versions above 1 get no descriptor, so their records stay without a pose.
    if (d == 0) continue;
    if (version == 0) {
      // Version 0 keeps its start key inside the descriptor, always in the short form: for d = 256
      // the key is at 272 and its position at 276.
      BindPose(instance, record, image, d, d + kInlineStartKey, false);
    } else {
      const uint8_t form = image.U8(d + kKeyForm);
      // The validation lets other key forms pass, so they are skipped here; the record keeps its
      // descriptor but takes no pose.
      if (form != kKeyFormShort && form != kKeyFormLong) continue;
      BindPose(instance, record, image, d, image.Word(d + kKeyPairRef), form == kKeyFormLong);
    }
  }
  instance->time = 0.0f;
  // Only the pointer is stored, and the records' offsets refer to this holder's image, so the
  // holder must outlive the binding.
  instance->holder = holder;
  instance->finished = 0;
  instance->endFrame = image.Empty() ? 0 : image.EndFrame();
}

void Ag2dBindLegacyAsset(Ag2dInstance* instance, Ag2dAssetHolder* holder) {
  const Ag2dImage image = Ag2dHolderEmpty(holder) ? Ag2dImage() : Ag2dImage(holder);
  const int32_t n = image.Empty() ? 0 : image.ChannelCount();
  if (MakeRecords(instance, n)) {
    const uint32_t table = image.DescriptorTable();
    for (int32_t k = 0; k < instance->channelCount; ++k)
      instance->channels[k].descriptor = table + uint32_t(k) * kLegacyDescriptorBytes;
  }
  instance->holder = holder;
  instance->time = 0.0f;
  instance->endFrame = image.Empty() ? 0 : image.EndFrame();
  instance->finished = 0;
}
