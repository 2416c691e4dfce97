// The skin composition's painter and copy routines over images read from
// the input (TGA files, checked by the images over them) and a component
// of any size, with layer rules from the input in the catalogue: every
// write stays inside the destination, every read inside its image.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/slots/slot_catalogue.h"
#include "fuzz/fuzz_heaps.h"
#include "render/appearance/character_skin.h"

namespace {

// The next holder of the input: a 16-bit little-endian length, then a file
// (no holder for length 0; a holder without an image the skin reads for a
// file that is none, as a pack entry that is no image gives).
TgaFileHolder* NextImage(ByteView in, size_t* at, TgaFileHolder* holder) {
  const uint16_t length = in.LE16(*at).value_or(0);
  *at += 2;
  auto file = in.Sub(*at, length);
  *at += length;
  if (!file || length == 0) return nullptr;
  holder->fileSize = uint32_t(file->size());
  holder->fileBuffer = static_cast<uint8_t*>(AllocHeapBlock(holder->fileSize, kAllocPlain));
  if (holder->fileBuffer == nullptr) return holder;
  std::memcpy(holder->fileBuffer, file->data(), holder->fileSize);
  holder->image = NewHeapObject<TgaImage>(1u, 1u);
  if (holder->image != nullptr)
    holder->image->AttachTgaFile(0, std::span<uint8_t>(holder->fileBuffer, holder->fileSize), 0);
  return holder;
}

// The layer rules the painter finds: in the catalogue's row-1 cell of the
// descriptor's mode, one item per layer id, with `records` extra records of
// the first items (the rest have none) naming rule (rules >> 2k) & 3.
struct RuleCatalogue {
  SlotCatalogue catalogue{};
  uint8_t items[kSkinLayerCount * CatalogueItemLayout::kSize] = {};
  uint8_t extras[kSkinLayerCount * CatalogueExtraLayout::kSize] = {};

  void Fill(const AppearanceDescriptor& d, uint8_t rules, uint8_t records) {
    catalogue = SlotCatalogue{};
    const int32_t slot = d.Mode();
    if (slot >= kSlotsPerRow) return;
    for (uint32_t k = 0; k < kSkinLayerCount; ++k) {
      StoreBE16(items + k * CatalogueItemLayout::kSize + CatalogueItemLayout::kItemId, d.LayerId(int(k)));
      extras[k * CatalogueExtraLayout::kSize + CatalogueExtraLayout::kLayerRule] =
          uint8_t(rules >> (2 * k) & 3);
    }
    CatalogueCell& cell = catalogue.Cells[kSkinLayerRuleRow * kSlotsPerRow + slot];
    cell.Count = kSkinLayerCount;
    cell.Items = items;
    CatalogueExtraCell& extra = catalogue.ExtraCells[kSkinLayerRuleRow * kSlotsPerRow + slot];
    extra.Count = uint16_t(records % (kSkinLayerCount + 1));
    extra.Records = extra.Count ? extras : nullptr;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  SetThreadHeap(LastHeapIndex());
  ByteView in(data, size);
  if (in.size() < 108) return 0;
  static CharacterSkin* skin = new CharacterSkin(nullptr, kSkinKindCount, 0, 1);  // no load, no textures
  AppearanceDescriptor descriptor{};
  for (size_t i = 0; i < sizeof descriptor.bytes; ++i) descriptor.bytes[i] = in.U8(i).value_or(0);
  static RuleCatalogue* rules = new RuleCatalogue;
  rules->Fill(descriptor, in.U8(106).value_or(0), in.U8(107).value_or(0));
  gSlotCatalogue = &rules->catalogue;
  AppearanceRecord record;
  record.descriptor = &descriptor;
  skin->appearanceRecord = &record;
  SkinComponentEntry entry{};
  entry.width = in.LE16(100).value_or(0);
  entry.height = in.LE16(102).value_or(0);
  // The destination: pitch x rows texels, at most 256 square.
  const uint32_t pitch = 1 + in.U8(104).value_or(0), rows = 1 + in.U8(105).value_or(0);
  size_t at = 108;
  TgaFileHolder holders[8] = {};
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
  for (TgaFileHolder& holder : holders) ReleaseHeldBlocks(&holder);
  skin->appearanceRecord = nullptr;
  gSlotCatalogue = nullptr;
  return 0;
}
