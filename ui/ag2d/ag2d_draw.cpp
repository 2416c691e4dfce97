// The draw step: renders nothing itself; it carries the state the last
// update left in the channel records into the objects attached to the
// asset's entries, tinted by the instance's colour.
#include "engine/math/saturating_truncate.h"
#include "ui/ag2d/ag2d_player.h"
#include "ui/draw2d/draw2d_data.h"

using namespace ag2d_layout;
using draw2d_data::kColourFactor;
using draw2d_data::kExtraFloatCeiling;
using draw2d_data::kExtraFloatLimit;

namespace {

// The object's copy-in limits of the signed pair and the extra bytes.
constexpr int32_t kSignedPairLimit = 100;
constexpr uint8_t kExtraByte0Below = 3;
constexpr uint8_t kExtraByteMiddleMax = 100;
constexpr uint8_t kExtraByte3Below = 180;

// A colour byte times the instance's multiplier (a 32-bit product), scaled.
int32_t Tint(uint8_t v, int32_t m) {
  const int32_t product = int32_t(uint32_t(v) * uint32_t(m));
  return TruncateSaturating(float(product) * kColourFactor);
}

void Tinted(const Ag2dColourBlock& block, const int32_t colour[4], int32_t out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = Tint(block.bytes[i], colour[i]);
}

}  // namespace

void Ag2dDraw(Ag2dInstance* instance) {
  // The holder's image is checked too: one that is gone or failed its
  // validation has no entries to hand over.
  if (Ag2dHolderEmpty(instance->holder)) return;
  const Ag2dImage image(instance->holder);
  const uint32_t table = image.EntryTable();
  if (instance->entryCount <= 0 || !instance->entryObjects) return;
  const int32_t assetEntries = image.EntryCount();
  static const int32_t kWhite[4] = {255, 255, 255, 255};
  for (int32_t i = 0; i < instance->entryCount; ++i) {
    Ag2dEntryObject* object = instance->entryObjects[i];
    if (!object) continue;
    // Entries the asset does not have, and channels the instance has no
    // record for (a failed bind leaves none), are skipped.
    if (i >= assetEntries) continue;
    const uint32_t entry = table + uint32_t(i) * kEntryBytes;
    const int32_t channel = image.SWord(entry + kEntryChannelIndex);
    if (!instance->channels || channel < 0 || channel >= instance->channelCount) continue;
    const Ag2dChannelRecord& record = instance->channels[channel];
    const int32_t paramA = image.SWord(entry + kEntryParamA);
    const int32_t paramB = image.SWord(entry + kEntryParamB);

    int32_t tinted[4];
    if (!(record.keyFlags[0] & ag2d_flags::kPerCornerColours)) {
      Tinted(record.cornerColours[0], instance->colour, object->colour);
      object->SetVertexColour(0, kWhite);
      object->SetVertexColour(2, kWhite);
      object->SetVertexColour(3, kWhite);
      object->SetVertexColour(1, kWhite);
    } else {
      for (int k = 0; k < 4; ++k) object->colour[k] = 255;
      // Blocks 0 to 3 go to vertices 0, 2, 3, 1.
      const uint32_t vertex[4] = {0, 2, 3, 1};
      for (uint32_t b = 0; b < 4; ++b) {
        Tinted(record.cornerColours[b], instance->colour, tinted);
        object->SetVertexColour(vertex[b], tinted);
      }
    }

    const int8_t* pair = record.cornerColours[0].signedPair;
    for (int k = 0; k < 2; ++k)
      if (pair[k] >= -kSignedPairLimit && pair[k] <= kSignedPairLimit) object->signedPair[k] = pair[k];
    const uint8_t* extra = record.extraBlock.bytes;
    if (extra[0] < kExtraByte0Below) object->extraBytes[0] = extra[0];
    if (extra[1] <= kExtraByteMiddleMax) object->extraBytes[1] = extra[1];
    if (extra[2] <= kExtraByteMiddleMax) object->extraBytes[2] = extra[2];
    if (extra[3] < kExtraByte3Below) object->extraBytes[3] = extra[3];
    object->extraFloat =
        record.extraBlock.value > kExtraFloatLimit ? kExtraFloatCeiling : record.extraBlock.value;
    object->pairC[0] = record.valuePairC[0];
    object->pairC[1] = record.valuePairC[1];
    object->parameters[0] = float(paramA);
    object->parameters[1] = float(paramB);
    object->SetPosition(paramB, record.position[0], record.position[1], instance->rootPosition.z);
    object->matrix = record.worldMatrix;
    object->pairsAB[0] = record.valuePairA[0];
    object->pairsAB[1] = record.valuePairA[1];
    object->pairsAB[2] = record.valuePairB[0];
    object->pairsAB[3] = record.valuePairB[1];
  }
}
