// Sample game data of the fighters' data files: the slot catalogue (the
// items a player's appearance is made of), read at boot with the game data
// tables.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iterator>

#include "engine/slots/fighter_data_table.h"
#include "engine/slots/fighter_own_items.h"
#include "engine/slots/game_data_files.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_tuning_data.h"
#include "match/condition_data.h"
#include "match/shapes/actor_shape_set_base.h"
#include "match/state/state_data.h"
#include "screens/set_b/set_b_data.h"
#include "tools/fixtures/catalogue_writer.h"
#include "tools/fixtures/item_pack_writer.h"
#include "tools/fixtures/model_pack_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/palette_image_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/slot_writer.h"
#include "tools/fixtures/tga_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

uint32_t SampleItemNameText(int32_t slot, int32_t k) {
  if (slot == kSampleLockedSlot && k >= kSampleCatalogueItemsPerCell)
    return kSampleLockedItemNameTexts + uint32_t(k - kSampleCatalogueItemsPerCell);
  return kSampleItemNameTexts + uint32_t(kSampleCatalogueItemsPerCell * (slot - 1) + k);
}

int32_t SampleItemPrice(int32_t slot, int32_t k) {
  if (k == 0 || (slot == kSampleLockedSlot && k == kSampleCatalogueItemsPerCell)) return 0;
  return kSampleItemPriceStep * slot;
}

namespace {

// The skinned item's packs and appearance: its base-asset pack and its
// first layer's pack (the layer id), one base range (the extra record's
// first range end) in the base colour, stored x, y, z, w (red, green,
// blue, alpha), the tail's recolour method, and an opaque recolouring (the
// extra's level B, the recolouring's alpha).
void SkinItem(fixtures::CatalogueItemSpec* item, std::array<uint8_t, 40>* extra) {
  item->words[1] = kSampleSkinBasePack;
  item->words[3] = kSampleSkinLayerId;
  (*extra)[2] = uint8_t(kSampleSkinRangeEnd);
  (*extra)[CatalogueExtraLayout::kRecolourMethods] = kSampleSkinRecolourMethods;
  for (uint32_t c = 0; c < 3; ++c) (*extra)[13 + c] = uint8_t(kSampleSkinBaseColour >> (16 - 8 * c));
  (*extra)[16] = uint8_t(kSampleSkinBaseColour >> 24);
  (*extra)[29] = 255;
}

// Pack `pack` of the skinned item's place, in the directory of its kind.
void AddSkinPack(fixtures::DiscDirectorySpec* directory, const char* format, uint16_t pack,
                 std::vector<uint8_t> bytes) {
  char name[state_data::kPackNameSize];
  std::snprintf(name, sizeof name, format, unsigned(kSampleSkinCategory), unsigned(pack));
  directory->files.push_back({std::string(name).substr(directory->name.size() + 1), 0, std::move(bytes)});
}

}  // namespace

std::vector<uint8_t> SampleSkinBasePack() {
  std::vector<uint8_t> indices(kSampleSkinSize * kSampleSkinSize);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i % kSampleSkinSize);
  std::vector<uint32_t> palette(256);
  for (uint32_t i = 0; i < 256; ++i) palette[i] = SampleSkinBaseEntry(i);
  fixtures::ItemBaseAssetSpec record;
  record.k = int32_t(kSampleSkinComponent);
  record.holders[0] = fixtures::WriteColourMappedImage(kSampleSkinSize, kSampleSkinSize, indices, palette);
  return fixtures::WriteItemBaseAssetPack({record});
}

std::vector<uint8_t> SampleSkinLayerPack() {
  std::vector<uint8_t> indices(kSampleSkinSize * kSampleSkinSize, 0);
  std::fill(indices.begin(), indices.begin() + indices.size() / 2, uint8_t(1));
  std::vector<uint32_t> palette(256, 0);
  palette[1] = kSampleSkinLayerColour;
  return fixtures::WriteItemVariantPack(
      {{int32_t(kSampleSkinComponent),
        fixtures::WriteColourMappedImage(kSampleSkinSize, kSampleSkinSize, indices, palette)}});
}

std::vector<uint8_t> SampleCatalogueBlob() {
  std::vector<fixtures::CatalogueCellSpec> cells;
  for (int32_t row = 0; row < kSampleCatalogueRows; ++row)
    for (int32_t slot = kSampleCatalogueFirstSlot; slot <= kSampleCatalogueLastSlot; ++slot) {
      fixtures::CatalogueCellSpec cell;
      cell.row = row;
      cell.slot = slot;
      const int32_t items = row == 0 ? SampleSlotItemCount(slot) : kSampleCatalogueItemsPerCell;
      for (int32_t k = 0; k < items; ++k) {
        fixtures::CatalogueItemSpec item;
        item.id = SampleCatalogueItemId(row, slot, k);
        item.words.fill(kSampleCatalogueNoPack);
        // The fighters' own place names their part packs: item k wears
        // fighter k's colours.
        if (row == 0 && uint32_t(slot) == kSampleFighterCategory &&
            size_t(k) < std::size(kSampleFighterPacks))
          item.words[0] = uint16_t(kSampleFighterPacks[k]);
        item.groupFlag = 1;
        if (row == 0) item.nameTextId = SampleItemNameText(slot, k);
        std::array<uint8_t, 40> extra{};
        if (row == 0 && uint32_t(slot) == kSampleSkinCategory && k == 0) SkinItem(&item, &extra);
        for (const SampleItemColour& c : kSampleItemColours)
          if (row == 0 && c.slot == slot && c.k == k) {
            for (size_t b = 0; b < 4; ++b) extra[13 + b] = c.colour[b];
            if (c.shift)
              extra[CatalogueExtraLayout::kRecolourMethods] |= CatalogueExtraLayout::kRecolourShiftBit;
          }
        if (row == 0 && slot == kSamplePartsItemSlot && k == 0)
          for (int32_t part = 0; part < kSamplePartsItemParts; ++part)
            extra[CatalogueExtraLayout::kPartNumbers + size_t(part)] = uint8_t(part + 1);
        // The skin's layer items: the sample's layer replaces, the other multiplies.
        if (row == 1 && uint32_t(slot) == kSampleSkinCategory)
          extra[CatalogueExtraLayout::kLayerRule] = k == kSampleSkinLayerItem
                                                        ? CatalogueExtraLayout::kLayerRuleReplace
                                                        : CatalogueExtraLayout::kLayerRuleMultiply;
        cell.items.push_back(item);
        cell.extras.push_back(extra);
      }
      cells.push_back(cell);
    }
  // The colour editor's presets: ten colours per edit mode (opaque; the
  // mode's row sets the blue, the column the red and green), in the file's
  // order, where word 6c + 2r is column c of row r; the writer stores words
  // low byte first and the block is read byte by byte, alpha first.
  std::vector<uint32_t> block(kCatalogueBlockWords, 0);
  for (uint32_t r = 0; r < kSamplePresetRows; ++r)
    for (uint32_t c = 0; c < kSamplePresetColumns; ++c)
      block[6 * c + 2 * r] = __builtin_bswap32(SamplePresetColour(r, c));
  return fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack(cells, &block)});
}

namespace {

int16_t ShapeUnits(float value) { return int16_t(std::lround(value / kShapeUnitScale)); }

std::array<int16_t, 6> SphereValues(const ShapeParamData& sphere, int32_t growth) {
  return {int16_t(sphere.joint),        ShapeUnits(sphere.radius * float(growth) / 16.0f),
          ShapeUnits(sphere.offset[0]), ShapeUnits(sphere.offset[1]),
          ShapeUnits(sphere.offset[2]), 0};
}

// The kick's attack sphere (the second leg's, which its window opens): on
// the kicking foot.
ShapeParamData KickSphere() {
  return {kSampleKickSphereJoint,
          kSampleKickSphereRadius,
          {0, 0},
          {0.0f, -SampleHeight(kSampleKickSphereDrop), 0.0f, 1.0f}};
}

// Item k's hit spheres in `slot`: each sub-entry the shape set reads takes
// the template sphere it replaces, the kick's its own.
void FillHitSpheres(fixtures::SlotItemSpec* item, int32_t slot, int32_t k) {
  item->hasSpheres = true;
  for (int32_t i = 0; i < kShapeItemSources; ++i) {
    const ShapeItemSource& source = kShapeItemSourceTable[i];
    const size_t sphere = size_t(kFirstItemSphere + i);
    if (source.probeSlot == slot)
      item->spheres[size_t(source.probeEntry)] =
          SphereValues(int32_t(sphere) == kSampleKickSphere ? KickSphere() : kProbeShapeTemplate[sphere],
                       kSampleHitSphereGrowth[k]);
    if (source.targetSlot == slot)
      item->spheres[size_t(source.targetEntry)] =
          SphereValues(kTargetShapeTemplate[sphere], kSampleHitSphereGrowth[k]);
  }
}

}  // namespace

std::vector<uint8_t> SampleSlotItemsBlob() {
  static_assert(kSampleBodyItems <= kSampleCatalogueItemsPerCell);
  std::vector<fixtures::SlotCellSpec> cells;
  for (int32_t slot = kSampleCatalogueFirstSlot; slot <= kSampleCatalogueLastSlot; ++slot) {
    const int32_t* body = std::find(std::begin(kSampleBodySlots), std::end(kSampleBodySlots), slot);
    const bool hasBody = body != std::end(kSampleBodySlots);
    fixtures::SlotCellSpec cell{0, slot, {}};
    for (int32_t k = 0; k < SampleSlotItemCount(slot); ++k) {
      fixtures::SlotItemSpec item;
      item.zeroTail = true;
      item.fields[set_b_data::kPriceField] = SampleItemPrice(slot, k);
      if (k < kSampleCatalogueItemsPerCell)
        item.alwaysAvailable = 1;
      else
        item.requirements = kSampleLockedRequirements[k - kSampleCatalogueItemsPerCell];
      // Every place's items carry the hit spheres they stand for, so a
      // fighter wearing one is hit where the template says.
      if (k < kSampleBodyItems) FillHitSpheres(&item, slot, k);
      if (hasBody && k < kSampleBodyItems) {
        const size_t s = size_t(body - std::begin(kSampleBodySlots));
        item.hasBodyShapes = true;
        for (size_t j = 0; j < 4; ++j) {
          const SampleBodyShape& b = kSampleBodyShapes[k][s][j];
          item.bodyShapes[j] = {b.joint, b.size, b.x, b.y, b.z, 0};
        }
      }
      cell.items.push_back(item);
    }
    cells.push_back(cell);
  }
  return fixtures::WritePack(
      {{0, fixtures::PackEntryKind::Plain, fixtures::WriteSlotPack(cells, kSlotPackKeyStride)}});
}

std::vector<fixtures::DiscDirectorySpec> SampleDefaultItemDirectories() {
  const char* formats[] = {state_data::kPackNameFormatA, state_data::kPackNameFormatB,
                           state_data::kPackNameFormatC};
  std::vector<fixtures::DiscDirectorySpec> directories;
  for (const char* format : formats) {
    fixtures::DiscDirectorySpec directory{"", 0, false, 1, {}};
    for (uint32_t category = kSampleCatalogueFirstSlot; category <= uint32_t(kSampleCatalogueLastSlot);
         ++category) {
      char name[state_data::kPackNameSize];
      std::snprintf(name, sizeof name, format, unsigned(category), unsigned(kSampleDefaultItemPack));
      const std::string path = name;
      const size_t slash = path.find('/');
      directory.name = path.substr(0, slash);
      std::vector<uint8_t> pack;
      if (format == state_data::kPackNameFormatA)
        pack =
            category == kSampleFighterCategory ? SampleFighterPartPack(0) : fixtures::WriteItemPartPack({});
      else if (format == state_data::kPackNameFormatB)
        pack = fixtures::WriteItemBaseAssetPack({});
      else
        pack = fixtures::WriteItemVariantPack({});
      directory.files.push_back({path.substr(slash + 1), 0, pack});
    }
    // The skinned item's own packs.
    if (format == state_data::kPackNameFormatB)
      AddSkinPack(&directory, format, kSampleSkinBasePack, SampleSkinBasePack());
    else if (format == state_data::kPackNameFormatC) {
      AddSkinPack(&directory, format, kSampleSkinLayerId, SampleSkinLayerPack());
      // The place's other row-1 item (the multiplying one) has a variant
      // pack too, with no layer: an edit that takes it loads nothing.
      AddSkinPack(&directory, format, SampleCatalogueItemId(1, int32_t(kSampleSkinCategory), 0),
                  fixtures::WriteItemVariantPack({}));
    }
    directories.push_back(directory);
  }
  return directories;
}

namespace {

// A small true-colour texture whose texels tell the fighter and the
// texture's place in the holder apart.
std::vector<uint8_t> ModelTexture(uint32_t fighter, uint32_t place) {
  fixtures::TgaSpec tga;
  tga.width = 4;
  tga.height = 4;
  tga.pixels.assign(4 * 4 * 4, uint8_t(0x40 + 0x10 * fighter + place));
  return fixtures::WriteTga(tga);
}

std::vector<uint8_t> ModelTextureSet(uint32_t fighter, std::initializer_list<uint32_t> places) {
  std::vector<fixtures::ResourceSetEntrySpec> entries;
  for (uint32_t place : places)
    entries.push_back({kSampleModelTextures[place], ModelTexture(fighter, place)});
  return fixtures::WriteResourceSet(entries);
}

}  // namespace

std::vector<uint8_t> SampleFighterDataFile(uint32_t fighter) {
  const uint32_t bytes = kSampleFighterDataEntryBytes[fighter];
  std::vector<fixtures::PackEntrySpec> entries;
  for (uint32_t key : fixtures::FullModelPackSpec().keys) {
    fixtures::PackEntrySpec entry{uint16_t(key), fixtures::PackEntryKind::Plain, {}};
    if (key == 0) {
      // The model's own data: the fighter's figure (its bones and body).
      entry.kind = fixtures::PackEntryKind::Zlib;
      entry.bytes = SampleFighterFigure();
    } else if (key == 10) {
      entry.kind = fixtures::PackEntryKind::Zlib;
      entry.bytes = ModelTextureSet(fighter, {0, 1});
    } else if (key == 12) {
      entry.bytes = ModelTextureSet(fighter, {2});
    } else if (key == 20) {
      entry.kind = fixtures::PackEntryKind::Bpe;
      entry.bytes = ModelTextureSet(fighter, {3});
    } else {
      entry.bytes = fixtures::ModelPackEntryBytes(key, key == 80 ? kSampleModelHeldBytes : bytes);
    }
    entries.push_back(std::move(entry));
  }
  // The fighter's own items.
  static_assert(kSampleOwnItemFighters == kSampleFighterCount);
  std::vector<uint8_t> items{uint8_t(kSampleOwnItemCount)};
  for (const SampleOwnItem& own : kSampleOwnItems[fighter]) {
    const uint16_t id = SampleCatalogueItemId(0, own.place, own.k);
    items.insert(items.end(), {own.place, own.mode, uint8_t(id >> 8), uint8_t(id)});
    items.insert(items.end(), own.colour, own.colour + 4);
  }
  entries.push_back({uint16_t(kFighterItemsEntry), fixtures::PackEntryKind::Plain, items});
  return fixtures::WritePack(std::move(entries));
}

fixtures::DiscDirectorySpec SampleFighterDataDirectory() {
  fixtures::DiscDirectorySpec directory{fighter_data::kFighterDataDirectory, 0, false, 1, {}};
  for (uint32_t f = 0; f < kSampleFighterCount; ++f) {
    const std::string path = fighter_data::kFighterDataRows[f].path;
    directory.files.push_back({path.substr(path.find('/') + 1), 0, SampleFighterDataFile(f)});
  }
  return directory;
}

bool WriteFighterDataSample(const std::filesystem::path& folder, std::string& error) {
  return WriteSampleFile(folder / game_data_files::kSlotCatalogueFile, SampleCatalogueBlob(), error) &&
         WriteSampleFile(folder / game_data_files::kSlotItemsFile, SampleSlotItemsBlob(), error);
}

}  // namespace sample_data
