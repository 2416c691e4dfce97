#include "tools/fuzz_seeds/fuzz_seeds.h"

#include <cstring>
#include <string>

#include "base/blob.h"
#include "engine/records/records_data.h"
#include "engine/slots/slot_data.h"
#include "sdk/d3d/d3d_types.h"
#include "sdk/d3dx/texture_container.h"
#include "sdk/fx/effect_builder.h"
#include "tools/fixtures/catalogue_writer.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/effect_set_writer.h"
#include "tools/fixtures/item_pack_writer.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/records_writer.h"
#include "tools/fixtures/resource_package_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/slot_writer.h"
#include "tools/fixtures/stfs_writer.h"
#include "tools/fixtures/table_a_writer.h"
#include "tools/fixtures/texture_writer.h"

namespace fuzz_seeds {

namespace {

using fixtures::PackEntryKind;

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> Repeated(const char* phrase, size_t length) {
  std::vector<uint8_t> out;
  const size_t n = std::strlen(phrase);
  for (size_t i = 0; i < length; ++i) out.push_back(uint8_t(phrase[i % n]));
  return out;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> head, const std::vector<uint8_t>& tail, size_t from = 0) {
  head.insert(head.end(), tail.begin() + std::ptrdiff_t(from), tail.end());
  return head;
}

std::vector<uint8_t> LE16Bytes(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }

// The entry header of a 'BPE ' or 'ZLIB' entry; the fuzz targets build
// their own from a two-byte size in front of the body.
constexpr size_t kPackedEntryHeader = 16;

void Files(std::vector<Seed>& seeds) {
  const auto repeated = Repeated("gorvane sample ", 3000);
  const auto nested = fixtures::WritePack({{1, PackEntryKind::Plain, Text("nested entry")}});
  seeds.push_back({"fuzz_pach", "all_kinds.pak",
                   fixtures::WritePack({{0, PackEntryKind::Plain, Text("plain entry\n")},
                                        {1, PackEntryKind::Bpe, repeated},
                                        {2, PackEntryKind::Zlib, repeated},
                                        {3, PackEntryKind::Plain, nested},
                                        {4, PackEntryKind::Zlib, nested}})});
  seeds.push_back(
      {"fuzz_bpe", "text.bpe",
       Concat(LE16Bytes(uint32_t(repeated.size())), fixtures::EncodeBpeEntry(repeated), kPackedEntryHeader)});
  // The target's capacity is four times the two-byte word.
  seeds.push_back({"fuzz_zlib_entry", "text.zlib",
                   Concat(LE16Bytes(uint32_t((repeated.size() + 3) / 4)), fixtures::EncodeZlibEntry(repeated),
                          kPackedEntryHeader)});
  // First byte: 0 binary form, 1 text form.
  const std::vector<fixtures::PackageItemSpec> items = {{1, 0, 0, Text("one")}, {3, 2, 3, Text("seven")}};
  seeds.push_back(
      {"fuzz_resource_package", "binary.pkg", Concat({0}, fixtures::WriteBinaryPackage(items, "sdb\x01"))});
  seeds.push_back({"fuzz_resource_package", "text.pkg", Concat({1}, fixtures::WriteTextPackage(items))});
  seeds.push_back({"fuzz_text_reader", "package.txt", fixtures::WriteTextPackage(items)});

  // A disc whose paths are those the index targets look up.
  using fixtures::DiscDirectorySpec;
  DiscDirectorySpec named{"ABCD", 0, false, 0, {{"EFGH", 0, Text("efgh data")}, {"IJKL", 0, Text("ijkl")}}};
  DiscDirectorySpec numeric{"NUMS", 0, true, 0, {{"", 0x0001, Text("one")}, {"", 0x00ab, Text("ab")}}};
  DiscDirectorySpec longNames{"DIRN", 0, false, 1, {{"FILENAME", 0, Text("long name")}}};
  auto disc = fixtures::BuildDisc({{"fuzz0.arc", {named, numeric}}, {"fuzz1.arc", {longNames}}});
  // The index-file target reads the first seven sectors.
  auto indexFile = disc.files[0].second;
  indexFile.resize(std::min<size_t>(indexFile.size(), 7 * 2048));
  seeds.push_back({"fuzz_index_file", "index.arc", indexFile});
  seeds.push_back({"fuzz_index_image", "index.img", disc.prebuiltImage});
  seeds.push_back({"fuzz_name_list", "names.lst", Text(disc.nameList)});

  // Slot content: name length, name, a 40-byte display name, then the data.
  std::vector<uint8_t> content = {2, '0', '7'};
  auto display = Text("Ring (x).desc");
  display.resize(40, 0);
  content = Concat(content, display);
  content = Concat(content, fixtures::PatternBytes(64, 7));
  seeds.push_back({"fuzz_slot_content", "slot.bin", content});
}

void Foundation(std::vector<Seed>& seeds) {
  // Ids below 32 with keyA equal to the id, as the target looks them up.
  fixtures::ActionBankSpec first;
  first.records = {{3, 3, 0, 1, 2, 0, 4, {{0x0044, 3}, {0x0133, 3}, {0x0010, 9}}},
                   {5, 5, 0, 0, 0, 0, 0, {{0x0001, 5}}},
                   {5, 6, 0, 0, 0, 0, 0, {}},
                   {9, 9, 0, 0, 0, 0, 0, {{0x0200, 9}}}};
  fixtures::ActionBankSpec second;
  second.records = {{5, 5, 0, 7, 7, 0, 7, {{0x0002, 5}}}, {17, 17, 0, 0, 0, 0, 0, {}}};
  seeds.push_back({"fuzz_action_banks", "banks.pak", fixtures::WriteActionBankPack({first, second})});
  seeds.push_back({"fuzz_action_banks", "one_bank.bin", fixtures::WriteActionBank(first)});

  // Category 1, as the target lists it, with the id 10 it looks for.
  seeds.push_back({"fuzz_table_a", "table_a.pak",
                   fixtures::WriteTableAFile({{10, 0, 0, 1, 5, 100, 7},
                                              {10, 1, 0, 1, 6},
                                              {11, 0, 0, 2, 0, 0, 0, 1},
                                              {12, 0, 0, 1, 8, 103, 9, 2},
                                              {13, 0, 0, 1, 0, 104, 0, 0, 1}})});

  // Two items per cell, numbered as the target's catalogue names them.
  std::vector<fixtures::SlotCellSpec> cells;
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t slot = 1; slot <= 10; ++slot) {
      fixtures::SlotCellSpec cell{row, slot, {}};
      for (int32_t k = 0; k < 2; ++k) {
        fixtures::SlotItemSpec item;
        item.fields[0] = 10 * slot + k;
        item.fields[2] = 4;
        item.fields[3] = 100;
        item.fields[4] = 20 + k;
        item.fields[6] = slot % 3;
        item.fields[12] = 5;
        item.fields[14] = 30;
        item.fields[16] = 40;
        item.fields[17] = 7;
        item.fields[18] = 10;
        item.fields[19] = 1000;
        item.fields[21] = 60;
        item.tailPattern = uint8_t(slot);
        cell.items.push_back(item);
      }
      cells.push_back(cell);
    }
  seeds.push_back({"fuzz_slot_pack", "slots.pak", fixtures::WriteSlotPack(cells, kSlotPackKeyStride)});
}

void Records(std::vector<Seed>& seeds) {
  std::vector<fixtures::UnlockIdSpec> ids(20);
  for (size_t i = 0; i < ids.size(); ++i) ids[i].messageId = uint16_t(30000 + i);
  ids[0].defaultFlags = 1;
  ids[4].defaultFlags = 0x08;
  seeds.push_back({"fuzz_unlock_tables", "unlock_ids.bin", fixtures::WriteUnlockIdTable(ids)});
  fixtures::UnlockLinkSpec a, b;
  a.id = 3;
  a.linked[0] = uint16_t(records_data::kLockedStageUnlockId);
  a.linked[1] = 5;
  b.id = 5;
  b.linked[0] = 6;
  seeds.push_back({"fuzz_unlock_tables", "unlock_links.bin", fixtures::WriteUnlockLinkTable({a, b})});

  seeds.push_back({"fuzz_stage_table", "stages.bin",
                   fixtures::WriteStageTable({{0, 1, 0, 10, 1, 11, 12},
                                              {0, uint8_t(records_data::kLockedStageCode), 1, 20, 1, 21, 22},
                                              {0, 3, 2, 30, 0, 31, 32}})});

  std::vector<fixtures::ModeSpec> modes(4);
  for (size_t k = 0; k < modes.size(); ++k) {
    modes[k].words = {uint32_t(k), 1, 2, 3};
    modes[k].word16 = int16_t(-1 - int(k));
    modes[k].stageRule = uint32_t(k);
    modes[k].fixedStage = 1;
    modes[k].sides = {0, 1, 0, 1, 0, 1};
    modes[k].slotWords = {1, 2, 3, 4, 5, 6};
    for (size_t r = 0; r < modes[k].rules.size(); ++r) modes[k].rules[r] = uint8_t(r + k);
  }
  seeds.push_back({"fuzz_mode_table", "modes.bin", fixtures::WriteModeEntries(modes)});
  seeds.push_back({"fuzz_mode_table", "mode_rules.bin", fixtures::WriteModeRules(modes)});
}

std::vector<uint8_t> LitEffect() {
  fx::EffectBuilder b;
  int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, 1);
  int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, 2);
  b.AddVector("diffuseColour", fx::RegisterFile::PixelFloat, 4);
  b.AddVector("viewProj", fx::RegisterFile::VertexFloat, 0, 4, true);
  fx::ParameterSpec ref;
  ref.name = "alphaRef";
  ref.initialWords = {0x3F000000u};
  uint32_t refIndex = b.AddParameter(ref);
  fx::ParameterSpec cull;
  cull.name = "cullMode";
  cull.initialWords = {6};
  uint32_t cullIndex = b.AddParameter(cull);
  fx::PassSpec pass{vs,
                    ps,
                    {{fx::StateKind::FloatParameter, 0, d3d::rs::kAlphaRef, refIndex},
                     {fx::StateKind::IntegerParameter, 0, d3d::rs::kCullMode, cullIndex},
                     {fx::StateKind::Literal, 0, d3d::rs::kZEnable, 1}},
                    {{fx::StateKind::Literal, 2, d3d::ss::kMagFilter, 1}}};
  b.AddTechnique(fx::TechniqueSpec{"opaque", {pass}});
  b.AddTechnique(fx::TechniqueSpec{"glow", {pass, pass}});
  return b.Build();
}

void Render(std::vector<Seed>& seeds) {
  const auto textures = fixtures::WriteResourceSet(
      {{"FaceTex", fixtures::PatternBytes(40, 1)}, {"body", fixtures::PatternBytes(5, 2)}, {"empty", {}}});
  seeds.push_back({"fuzz_resource_set", "textures.set", textures});

  fx::EffectBuilder bare;
  bare.AddVector("v", fx::RegisterFile::PixelFloat, 0);
  const auto effects = fixtures::WriteResourceSet({{"Skin", LitEffect()}, {"bare", bare.Build()}});
  seeds.push_back(
      {"fuzz_effect_archive", "effects.pak", fixtures::WritePack({{0, PackEntryKind::Zlib, effects}})});
  seeds.push_back({"fuzz_effect_archive", "effects.set", effects});

  // Items with definitions (one an endless key frame) and graphics, item 2
  // sharing item 0's graphics through the index entry.
  seeds.push_back(
      {"fuzz_effect_set", "linked.pak",
       fixtures::WriteEffectSet({{{1, 2, 3}, textures}, {{0xFF, 1}, textures}, {{4, 5}, {}}}, {{2, 0}})});
  seeds.push_back(
      {"fuzz_effect_set", "plain.pak", fixtures::WriteEffectSet({{{1, 2}, {}}, {{3}, textures}})});
}

// Image files of the graphics helper library: a PNG and texture containers
// of each kind, one of a block format.
void Images(std::vector<Seed>& seeds) {
  std::vector<uint32_t> argb;
  for (uint32_t i = 0; i < 12; ++i) argb.push_back(0xFF000000u | (i * 0x151515u));
  seeds.push_back({"fuzz_image_loader", "gradient.png", fixtures::WritePng(4, 3, argb)});
  auto container = [](uint16_t kind, uint32_t w, uint32_t h, uint32_t d, uint32_t levels, uint32_t format) {
    fixtures::TextureContainerSpec spec;
    spec.kind = kind;
    spec.width = w;
    spec.height = h;
    spec.depth = d;
    spec.levels = levels;
    spec.format = format;
    return fixtures::WriteTextureContainer(spec);
  };
  seeds.push_back({"fuzz_image_loader", "flat.gtex",
                   container(d3dx::container::kKind2D, 4, 4, 1, 3, d3d::kFormatA8R8G8B8)});
  seeds.push_back({"fuzz_image_loader", "cube.gtex",
                   container(d3dx::container::kKindCube, 2, 2, 1, 2, d3d::kFormatA8R8G8B8)});
  seeds.push_back({"fuzz_image_loader", "volume.gtex",
                   container(d3dx::container::kKindVolume, 2, 2, 4, 1, d3d::kFormatA8R8G8B8)});
  seeds.push_back({"fuzz_image_loader", "blocks.gtex", container(d3dx::container::kKind2D, 8, 4, 1, 1, 18)});
}

// The game state's data: a catalogue of two rows of ten cells (items,
// extra records, one cell announcing more items than it holds), the item
// packs of every phase and saved item sets with and without their checksum.
void GameState(std::vector<Seed>& seeds) {
  std::vector<fixtures::CatalogueCellSpec> cells;
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t slot = 1; slot <= 10; ++slot) {
      fixtures::CatalogueCellSpec cell;
      cell.row = row;
      cell.slot = slot;
      for (int32_t k = 0; k < 2; ++k) {
        fixtures::CatalogueItemSpec item;
        item.id = uint16_t(100 * slot + k + 5000 * row);
        item.words = {
            uint16_t(10 * slot + k), uint16_t(20 * slot + k), 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        item.lead = {uint8_t(slot), uint8_t(k), 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
        item.groupFlag = uint8_t(k);
        item.nameTextId = uint32_t(30000 + item.id);
        cell.items.push_back(item);
        std::array<uint8_t, 40> extra{};
        for (size_t i = 0; i < extra.size(); ++i) extra[i] = uint8_t(slot * 16 + k + i);
        cell.extras.push_back(extra);
      }
      if (row == 1 && slot == 10) {
        cell.overrideCount = true;
        cell.headerCount = 9;
      }
      cells.push_back(cell);
    }
  seeds.push_back({"fuzz_slot_catalogue", "catalogue.bin",
                   fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack(cells)})});

  fixtures::ModelDataSpec model;
  model.firstValue = 0x1234;
  fixtures::MaterialSpec material;
  material.materialId = 2;
  material.params.push_back(fixtures::MaterialParamSpec{"g_Level", fixtures::FloatValue(0.5f)});
  material.params.push_back(std::nullopt);
  model.materials.push_back(material);
  fixtures::ItemPartSpec part0, part1;
  part0.k = 0;
  part0.model = model;
  part0.member = Repeated("member ", 48);
  part1.k = 1;
  part1.unpacked = Repeated("unpacked part ", 300);
  seeds.push_back({"fuzz_item_pack", "parts.pak", fixtures::WriteItemPartPack({part0, part1})});
  fixtures::ItemBaseAssetSpec base;
  base.k = 0;
  base.holders[0] = Repeated("base ", 64);
  base.holders[3] = Repeated("last ", 32);
  seeds.push_back({"fuzz_item_pack", "base_assets.pak", fixtures::WriteItemBaseAssetPack({base})});
  seeds.push_back(
      {"fuzz_item_pack", "variants.pak",
       fixtures::WriteItemVariantPack({{0, Repeated("variant ", 40)}, {6, Repeated("six ", 16)}})});

  fixtures::SavedStateRecordSpec saved;
  saved.mode = 3;
  saved.extra = {9, 901, 1, 0xFFFF};
  for (uint8_t k = 0; k < 10; ++k)
    saved.items[k] = {uint8_t(k + 1), uint16_t(100 * (k + 1)), uint8_t(k & 1), k};
  saved.tableNumber = 42;
  seeds.push_back({"fuzz_state_record", "saved.bin", fixtures::WriteSavedStateRecord21(saved)});
  saved.checksum = false;
  seeds.push_back({"fuzz_state_record", "unchecked.bin", fixtures::WriteSavedStateRecord21(saved)});
}

}  // namespace

std::vector<Seed> AllSeeds() {
  std::vector<Seed> seeds;
  Files(seeds);
  Foundation(seeds);
  Records(seeds);
  Render(seeds);
  Images(seeds);
  GameState(seeds);
  return seeds;
}

}  // namespace fuzz_seeds
