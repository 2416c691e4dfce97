// The skin composition's painter and copy routines over images read from
// the input (palette image files, checked by their loader) and a component
// of any size: every write stays inside the destination, every read inside
// its image.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "fuzz/fuzz_heaps.h"
#include "render/appearance/character_skin.h"

namespace {

// The next holder of the input: a 16-bit little-endian length, then a file
// (no holder for length 0; a holder without an image for a file that is
// none, as a pack entry that is no image gives).
AssetHolder* NextImage(ByteView in, size_t* at, AssetHolder* holder) {
  const uint16_t length = in.LE16(*at).value_or(0);
  *at += 2;
  auto file = in.Sub(*at, length);
  *at += length;
  if (!file || length == 0) return nullptr;
  std::vector<uint8_t> copy(file->data(), file->data() + file->size());
  holder->graphics = LoadPaletteImage(copy.data(), uint32_t(copy.size()));
  return holder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  SetThreadHeap(LastHeapIndex());
  ByteView in(data, size);
  if (in.size() < 108) return 0;
  static CharacterSkin* skin = new CharacterSkin(nullptr, kSkinKindCount, 0, 1);  // no load, no textures
  AppearanceDescriptor descriptor{};
  for (size_t i = 0; i < sizeof descriptor.bytes; ++i) descriptor.bytes[i] = in.U8(i).value_or(0);
  AppearanceRecord record;
  record.descriptor = &descriptor;
  skin->appearanceRecord = &record;
  SkinComponentEntry entry{};
  entry.width = in.LE16(100).value_or(0);
  entry.height = in.LE16(102).value_or(0);
  // The destination: pitch x rows texels, at most 256 square.
  const uint32_t pitch = 1 + in.U8(104).value_or(0), rows = 1 + in.U8(105).value_or(0);
  size_t at = 108;
  AssetHolder holders[8] = {};
  entry.baseImage = NextImage(in, &at, &holders[0]);
  entry.detailImage = NextImage(in, &at, &holders[1]);
  entry.thirdImage = NextImage(in, &at, &holders[2]);
  entry.fourthImage = NextImage(in, &at, &holders[3]);
  for (uint32_t k = 0; k < kSkinLayerCount; ++k) entry.layerImages[k] = NextImage(in, &at, &holders[4 + k]);
  std::vector<uint8_t> destination(size_t(pitch) * rows * 4);
  char message[kSkinMessageBytes] = {};
  // Clipped as the composition clips: to the destination and the base image.
  SkinComponentEntry clipped = entry;
  clipped.width = uint16_t(std::min<uint32_t>({entry.width, pitch, GetHeldImageWidth(entry.baseImage)}));
  clipped.height = uint16_t(std::min<uint32_t>({entry.height, rows, GetHeldImageHeight(entry.baseImage)}));
  PaintPaletteComponent(skin, clipped, destination.data(), message, pitch);
  CopyMaskedDetailImage(skin, destination.data(), pitch, pitch, rows, entry, message);
  CopyDetailImage(skin, destination.data(), pitch, pitch, rows, entry, message);
  CopyKeyedPaletteImage(skin, destination.data(), pitch, pitch, rows, entry, message);
  CopyPaletteImage(skin, destination.data(), pitch, pitch, rows, entry, message);
  CopyFourthImage(skin, destination.data(), pitch, pitch, rows, entry, message);
  for (AssetHolder& holder : holders) {
    if (holder.graphics && holder.graphics->locks != 0) __builtin_trap();  // every lock was given back
    ReleaseHeldBlocks(&holder);
  }
  skin->appearanceRecord = nullptr;
  return 0;
}
