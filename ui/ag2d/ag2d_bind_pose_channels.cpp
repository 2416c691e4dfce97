// Kind-1 channels (kind 1 or less): the bind pose is the animation. Each
// update carries the stored local matrix by the root or parent transform
// again and, for version 1, derives the colours from the start key and the
// parent's colour; nothing is interpolated.
#include "ui/ag2d/ag2d_player.h"
#include "ui/ag2d/detail/ag2d_evaluate.h"

using namespace ag2d_layout;
using namespace ag2d_detail;
namespace Fl = ag2d_flags;
using draw2d_data::kColourFactor;

namespace {

// The byte scaled by the factor, truncated through 64 bits, low 8 bits.
uint8_t Modulate(uint8_t b, float factor) {
  return uint8_t(uint64_t(TruncateSaturating64(float(b) * factor)));
}

}  // namespace

void Ag2dEvaluateKind1Channel(Ag2dInstance* instance, int32_t channel) {
  const Ag2dImage image(instance->holder);
  const auto [record, d, parent, base] = StartChannel(instance, channel, image);
  if (!record) return;
  SdkMatrixMultiply(&record->worldMatrix, record->localMatrix, base);
  if (image.Version() != 1) return;

  float factor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  if (parent != -1 && parent >= 0 && parent < instance->channelCount)
    for (uint32_t i = 0; i < 4; ++i)
      factor[i] = float(instance->channels[parent].cornerColours[0].bytes[i]) * kColourFactor;

  const uint8_t form = image.U8(d + kKeyForm);
  if (form != kKeyFormShort && form != kKeyFormLong) return;
  const bool isLong = form == kKeyFormLong;
  const uint32_t key = image.Word(d + kKeyPairRef);
  Ag2dColourBlock* blocks = record->cornerColours;
  const uint32_t signedPair = isLong ? kLongSignedPair : kShortSignedPair;
  const uint32_t extraBytes = isLong ? kLongExtraBytes : kShortExtraBytes;
  const uint32_t extraFloat = isLong ? kLongExtraFloat : kShortExtraFloat;
  for (uint32_t i = 0; i < 4; ++i) blocks[0].bytes[i] = Modulate(image.U8(key + kKeyColour + i), factor[i]);
  blocks[0].signedPair[0] = int8_t(image.U8(key + signedPair));
  blocks[0].signedPair[1] = int8_t(image.U8(key + signedPair + 1));
  for (uint32_t i = 0; i < 4; ++i) record->extraBlock.bytes[i] = image.U8(key + extraBytes + i);
  record->extraBlock.value = image.Float(key + extraFloat);
  if (!isLong || !(image.Word(key + kLongKeyFlags) & Fl::kPerCornerColours)) {
    for (int c = 1; c < 4; ++c) blocks[c] = blocks[0];
    return;
  }
  const uint32_t cornerBits[4] = {0, Fl::kSecondCornerColour, Fl::kThirdCornerColour,
                                  Fl::kFourthCornerColour};
  const uint32_t flags = image.Word(d + kAnimFlags);
  for (uint32_t c = 1; c < 4; ++c) {
    if (!(flags & cornerBits[c])) continue;
    for (uint32_t i = 0; i < 4; ++i)
      blocks[c].bytes[i] = Modulate(image.U8(key + kKeyColour + 4 * c + i), factor[i]);
  }
}
