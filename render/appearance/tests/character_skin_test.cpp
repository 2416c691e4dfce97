// The character skin on the recording device: its load step (render items
// and textures per kind), the composition (single-layer and layered
// components, alpha ranges, passes 2 to 4, components larger than their
// textures or without images), the uploads (32-bit levels and DXT blocks)
// and the binding and buffer flips; the palette images' file form.
#include "render/appearance/character_skin.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/slots/tests/catalogue_test_support.h"
#include "render/appearance/palette_ops.h"
#include "render/appearance/tests/appearance_test_support.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/texture_object.h"
#include "sdk/d3d/recording_device.h"
#include "sdk/d3dx/surface_compression.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/palette_image_writer.h"
#include "tools/fixtures/texture_writer.h"

namespace {

// Four bytes alpha, red, green, blue of a 0xAARRGGBB word.
std::array<uint8_t, 4> Bytes(uint32_t argb) {
  return {uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
}

class CharacterSkinTest : public AppearanceWorld {
 protected:
  void SetUp() override {
    AppearanceWorld::SetUp();
    owner.heapA = 0;
    owner.heapB = 0;
    owner.workHeap = -1;
  }
  void TearDown() override {
    for (CharacterSkin* s : skins) DeleteCharacterSkin(s, 1);
    for (TgaFileHolder& h : holders) ReleaseHeldBlocks(&h);
    AppearanceWorld::TearDown();
  }
  // A skin of the kind with its pack loaded (entry 40: a 4 x 4 image).
  CharacterSkin* Skin(uint32_t kind, uint32_t levels = 1, bool withItem = true) {
    CharacterSkin* skin =
        ConstructCharacterSkin(AllocHeapBlock(sizeof(CharacterSkin), kAllocObject), &owner, kind, 0, levels);
    skins.push_back(skin);
    if (kind >= kSkinKindCount) return skin;  // its load is never started
    std::vector<fixtures::PackEntrySpec> entries;
    if (withItem)
      entries.push_back({kSkinItemEntryKey, fixtures::PackEntryKind::Plain,
                         fixtures::WritePng(4, 4, std::vector<uint32_t>(16, 0xFF336699u))});
    entries.push_back({7, fixtures::PackEntryKind::Plain, {1, 2, 3}});
    const std::vector<uint8_t> pack = fixtures::WritePack(entries);
    auto* blob = static_cast<uint8_t*>(AllocHeapBlock(uint32_t(pack.size()), kAllocPlain));
    std::memcpy(blob, pack.data(), pack.size());
    skin->ownsLoadedBuffer = 1;  // the load step's pack frees it
    EXPECT_EQ(skin->OnData(blob, uint32_t(pack.size())), 0u);
    return skin;
  }
  // A holder of the file as an item entry's holders hold theirs: loaded
  // from a pack entry.
  TgaFileHolder* Held(const std::vector<uint8_t>& file) {
    const std::vector<uint8_t> pack = fixtures::WritePack({{1, fixtures::PackEntryKind::Plain, file}});
    PachHandle view;
    PachOpen(&view, pack.data(), uint32_t(pack.size()), 0);
    holders.emplace_back();
    LoadTgaFileHolder(&holders.back(), &view, PachFindEntry(&view, 1));
    PachRelease(&view);
    EXPECT_NE(GetHeldImage(&holders.back()), nullptr);
    return &holders.back();
  }
  TgaFileHolder* Indexed(uint32_t w, uint32_t h, const std::vector<uint8_t>& indices,
                         const std::vector<uint32_t>& palette) {
    return Held(fixtures::WriteColourMappedImage(w, h, indices, palette));
  }
  TgaFileHolder* TrueColour(uint32_t w, uint32_t h, const std::vector<uint32_t>& texels) {
    return Held(fixtures::WriteTrueColourImage(w, h, texels));
  }
  // The work texture's texel (x, y) as a 0xAARRGGBB word.
  uint32_t WorkTexel(CharacterSkin* skin, uint32_t index, uint32_t x, uint32_t y) {
    TextureObject* t = GetSkinTexture(skin, 1, index, 0);
    auto* texels = static_cast<uint8_t*>(t->LockTextureBits());
    const uint8_t* p = texels + 4 * (size_t(y) * t->textureWidth + x);
    const uint32_t word = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    t->UnlockTexture();
    return word;
  }
  // A descriptor whose base palette is recoloured to itself: one range over
  // every index, colour white, method 2.
  AppearanceDescriptor PlainDescriptor(uint8_t mode) {
    AppearanceDescriptor d{};
    d.bytes[2] = mode;
    d.bytes[5] = 255;
    d.bytes[6] = 255;  // the recolouring's alpha: opaque stays opaque
    d.bytes[60] = 255;
    for (int c = 0; c < 4; ++c) d.bytes[24 + c] = 255;
    return d;
  }
  std::vector<uint32_t> Palette() {
    std::vector<uint32_t> p(256);
    for (uint32_t i = 0; i < 256; ++i) p[i] = 0xFF000000u | i << 16 | (255 - i) << 8 | i / 2;
    return p;
  }

  CharacterStateObject owner;
  std::vector<CharacterSkin*> skins;
  std::deque<TgaFileHolder> holders;
};

TEST_F(CharacterSkinTest, EachKindMakesItsRenderItemsAndTextures) {
  // Eight tables a group; the device textures of kind 2 (twelve records,
  // two a texture) and its six work textures leave textures 6 and 7 out.
  struct Row {
    uint32_t kind, items, tables, buffers, deviceTextures, workTextures;
  } rows[] = {
      {0, 1, 8, 1, 8, 8},
      {1, 2, 8, 2, 8, 8},
      {2, 2, 8, 2, 6, 6},
      {3, 0, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    CharacterSkin* skin = Skin(r.kind, 2);
    const uint32_t items = (skin->renderItems[0] != nullptr) + (skin->renderItems[1] != nullptr);
    EXPECT_EQ(items, r.items) << r.kind;
    if (skin->renderItems[0]) {
      EXPECT_STREQ(skin->renderItems[0]->name, kSkinItemName);
      EXPECT_EQ(skin->renderItems[0]->textureWidth, 4u);  // made from pack entry 40
    }
    EXPECT_EQ(skin->textureSet.tableCount[0], int32_t(r.tables)) << r.kind;
    EXPECT_EQ(skin->textureSet.slotsPerTable[0], int32_t(r.buffers)) << r.kind;
    EXPECT_EQ(skin->textureSet.tableCount[1], int32_t(r.tables)) << r.kind;
    EXPECT_EQ(skin->textureSet.slotsPerTable[1], r.kind == 3 ? 0 : 1) << r.kind;
    for (uint32_t i = 0; i < kSkinTextureCount; ++i) {
      for (uint32_t b = 0; b < r.buffers; ++b)
        EXPECT_EQ(GetSkinTexture(skin, 0, i, b) != nullptr, i < r.deviceTextures) << r.kind << " " << i;
      EXPECT_EQ(GetSkinTexture(skin, 1, i, 0) != nullptr, i < r.workTextures) << r.kind << " " << i;
    }
    EXPECT_EQ(skin->bufferIndexB, r.kind == 0 ? 0u : 1u);
    if (r.kind == 3) {
      EXPECT_EQ(skin->name.text[0], 0);  // no load was requested
      continue;
    }
    TextureObject* work = GetSkinTexture(skin, 1, 0, 0);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->textureWidth, kSkinSizes[0]);
    EXPECT_EQ(static_cast<d3d::Texture*>(work->GetTexture())->format, kSkinFormatArgbLinear);
    const uint32_t deviceFormat = uint32_t(GetItemSlotTableFormat(&skin->textureSet, 0, 0));
    EXPECT_EQ(deviceFormat, r.kind == 0 ? kSkinFormatArgbTiled : kSkinFormatDxt5);
    // Both buffers of a texture have its table's format and size.
    if (r.buffers == 2) {
      auto* second = static_cast<d3d::Texture*>(GetSkinTexture(skin, 0, 1, 1)->GetTexture());
      EXPECT_EQ(second->format, kSkinFormatDxt5);
      EXPECT_EQ(second->width, kSkinSizes[1]);
    }
    // Kind 1 writes its level count into its table; kind 2 keeps the table's.
    auto* device = static_cast<d3d::Texture*>(GetSkinTexture(skin, 0, 2, 0)->GetTexture());
    EXPECT_EQ(device->levels, r.kind == 2 ? kSkinDefaultLevels : 2u) << r.kind;
  }
}

TEST_F(CharacterSkinTest, AMissingPackEntryGivesItemsWithoutData) {
  CharacterSkin* skin = Skin(0, 1, false);
  ASSERT_NE(skin->renderItems[0], nullptr);
  EXPECT_EQ(skin->renderItems[0]->GetTexture(), nullptr);
  EXPECT_EQ(skin->renderItems[0]->textureWidth, 0u);
}

TEST_F(CharacterSkinTest, ASingleLayerComponentTakesTheRecolouredPalette) {
  CharacterSkin* skin = Skin(0);
  std::vector<uint8_t> indices(32 * 16);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i * 7);
  const std::vector<uint32_t> palette = Palette();
  AppearanceDescriptor d = PlainDescriptor(1);
  AppearanceRecord record;
  record.descriptor = &d;
  record.components[0] = SkinComponentEntry{
      32, 16, 16, 8, 0, {}, Indexed(32, 16, indices, palette), nullptr, nullptr, nullptr, {}};
  ComposeSkin(skin, &record, 2);
  EXPECT_EQ(skin->appearanceRecord, &record);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 32; ++x)
      ASSERT_EQ(WorkTexel(skin, 0, 16 + x, 8 + y), palette[indices[y * 32 + x]]);
  EXPECT_EQ(WorkTexel(skin, 0, 15, 8), 0u);  // outside the component: untouched
  EXPECT_EQ(WorkTexel(skin, 0, 48, 8), 0u);
  // A colour of (r 128, g 255, b 0) halves red and clears blue (method 2).
  d.bytes[25] = 128;
  d.bytes[27] = 0;
  ComposeSkin(skin, &record, 2);
  const uint32_t p = palette[indices[0]];
  const uint32_t expect = (p & 0xFF000000u) | ((p >> 16 & 0xFF) * 128 / 255) << 16 | (p & 0xFF00);
  EXPECT_EQ(WorkTexel(skin, 0, 16, 8), expect);
}

// The recolouring is the palette operations' tint in mode 0: the alpha of
// every entry is scaled by the colour's first byte and the descriptor's
// parameter (byte 6), red, green and blue by the colour's.
TEST_F(CharacterSkinTest, TheParameterAndTheColourScaleTheAlpha) {
  CharacterSkin* skin = Skin(0);
  const std::vector<uint32_t> palette(256, 0xFF8040C0u);
  AppearanceDescriptor d = PlainDescriptor(1);
  AppearanceRecord record;
  record.descriptor = &d;
  record.components[0] =
      SkinComponentEntry{4, 4, 0, 0, 0, {}, Indexed(4, 4, {}, palette), nullptr, nullptr, nullptr, {}};
  struct Row {
    uint8_t parameter, colourAlpha, red;
  } rows[] = {{255, 255, 255}, {128, 255, 255}, {255, 64, 255}, {128, 128, 100}, {0, 255, 255}};
  for (const Row& r : rows) {
    d.bytes[6] = r.parameter;
    d.bytes[24] = r.colourAlpha;
    d.bytes[25] = r.red;
    ComposeSkin(skin, &record, 2);
    uint8_t expect[4];
    const uint8_t source[4] = {0xFF, 0x80, 0x40, 0xC0};
    TintPaletteRange(expect, source, 0, 0, &d.bytes[24], 0, r.parameter);
    const uint32_t word =
        uint32_t(expect[0]) << 24 | uint32_t(expect[1]) << 16 | uint32_t(expect[2]) << 8 | expect[3];
    EXPECT_EQ(WorkTexel(skin, 0, 1, 1), word) << int(r.parameter) << " " << int(r.colourAlpha);
    EXPECT_EQ(expect[0], uint8_t(255u * r.colourAlpha * r.parameter / 65025u));
  }
}

TEST_F(CharacterSkinTest, ModesChooseTheComponentsAndAModeByteOfZeroComposesNothing) {
  CharacterSkin* skin = Skin(0);
  AppearanceDescriptor d = PlainDescriptor(1);
  AppearanceRecord record;
  record.descriptor = &d;
  const std::vector<uint32_t> palette(256, 0xFF112233u);
  for (uint16_t i = 0; i < kSkinComponentCount; ++i)
    record.components[i] = SkinComponentEntry{
        4, 4, uint16_t(8 * i), 0, 0, {}, Indexed(4, 4, {}, palette), nullptr, nullptr, nullptr, {}};
  struct Row {
    uint32_t mode;
    std::vector<int> painted;
  } rows[] = {{0, {0, 2, 5, 6}}, {1, {1, 3, 4}}, {2, {0, 1, 2, 3, 4, 5, 6}}, {3, {}}};
  for (const Row& r : rows) {
    for (uint32_t i = 0; i < kSkinComponentCount; ++i) {  // clear the texture's first row
      TextureObject* t = GetSkinTexture(skin, 1, 0, 0);
      std::memset(t->LockTextureBits(), 0, 4 * t->textureWidth);
      t->UnlockTexture();
    }
    ComposeSkin(skin, &record, r.mode);
    EXPECT_EQ(skin->compositionMode, r.mode);
    for (uint32_t i = 0; i < kSkinComponentCount; ++i) {
      const bool painted = std::count(r.painted.begin(), r.painted.end(), int(i)) > 0;
      EXPECT_EQ(WorkTexel(skin, 0, 8 * i, 0), painted ? 0xFF112233u : 0u) << r.mode << " " << i;
    }
  }
  EXPECT_EQ(skin->componentFlags[0], 1u);  // mode 3 sets every flag and paints nothing
  d.bytes[2] = 0;
  skin->compositionMode = 9;
  ComposeSkin(skin, &record, 2);
  EXPECT_EQ(skin->compositionMode, 9u);
}

// The catalogue's row-1 cell of a mode: items of the ids, the extra record
// of each naming its combine rule; `records` extra records of the first
// ones (none: the cell has no extra entry).
fixtures::CatalogueCellSpec RuleCell(int32_t slot, const std::vector<std::pair<uint16_t, uint8_t>>& items,
                                     size_t records) {
  fixtures::CatalogueCellSpec cell;
  cell.row = kSkinLayerRuleRow;
  cell.slot = slot;
  for (size_t i = 0; i < items.size(); ++i) {
    fixtures::CatalogueItemSpec item;
    item.id = items[i].first;
    cell.items.push_back(item);
    if (i >= records) continue;
    std::array<uint8_t, 40> extra{};
    extra[CatalogueExtraLayout::kLayerRule] = items[i].second;
    cell.extras.push_back(extra);
  }
  return cell;
}

// A cell of row 0 whose one item has a replace rule in its extra record.
fixtures::CatalogueCellSpec RowZeroRuleCell(int32_t slot, uint16_t id) {
  fixtures::CatalogueCellSpec cell = RuleCell(slot, {{id, CatalogueExtraLayout::kLayerRuleReplace}}, 1);
  cell.row = 0;
  return cell;
}

TEST_F(CharacterSkinTest, LayersMultiplyOrReplaceInsideTheirRanges) {
  CharacterSkin* skin = Skin(0);
  // Base indices: the left half below 128 (range 0), the right half from 128.
  std::vector<uint8_t> indices(8 * 4);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 8; ++x) indices[y * 8 + x] = uint8_t(x < 4 ? 10 + x : 200 + x);
  std::vector<uint32_t> basePalette = Palette();
  basePalette[11] = 0x40C8FA64u;  // alpha 0x40: made opaque in P1 by the alpha range
  AppearanceDescriptor d = PlainDescriptor(1);
  d.bytes[60] = 127;                                  // base range 0: 0..127
  d.bytes[61] = 255;                                  // base range 1: 128..255
  for (int c = 0; c < 4; ++c) d.bytes[28 + c] = 255;  // colour of range 1: white
  d.bytes[64] = 255;                                  // alpha range 0 over every index, made opaque
  d.bytes[95] = 1;
  // The rules of mode 1's layer items: item 1 multiplies, 2 replaces, 5
  // names neither; layer 3's id 0 is no item and takes the first record.
  catalogue_test::InstalledCatalogue catalogue({RuleCell(
      1,
      {{1, CatalogueExtraLayout::kLayerRuleMultiply}, {2, CatalogueExtraLayout::kLayerRuleReplace}, {5, 0}},
      3)});
  d.bytes[80] = 0, d.bytes[81] = 1;  // layer 0: multiply
  d.bytes[82] = 0, d.bytes[83] = 2;  // layer 1: replace
  d.bytes[84] = 0, d.bytes[85] = 5;  // layer 2: skipped
  const std::vector<uint32_t> grey(256, 0xFF808080u), paint(256, 0xFF0A141Eu), faint(256, 0x02FFFFFFu);
  AppearanceRecord record;
  record.descriptor = &d;
  record.components[0] = SkinComponentEntry{8,
                                            4,
                                            0,
                                            0,
                                            0,
                                            {},
                                            Indexed(8, 4, indices, basePalette),
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            {Indexed(8, 4, {}, grey), Indexed(8, 4, {}, paint),
                                             Indexed(8, 4, {}, paint), Indexed(8, 4, {}, faint)}};
  ComposeSkin(skin, &record, 2);
  // Left: multiplied by grey from the opaque base colour, keeping the
  // recoloured colour's alpha; layer 1 leaves it, layer 3's faint alpha too.
  const auto b = Bytes(basePalette[11]);
  const uint32_t multiplied = uint32_t(b[0]) << 24 | uint32_t(b[1] * 0x80 / 255) << 16 |
                              uint32_t(b[2] * 0x80 / 255) << 8 | uint32_t(b[3] * 0x80 / 255);
  EXPECT_EQ(WorkTexel(skin, 0, 1, 0), multiplied);
  // Right: replaced by layer 1's colour under the base's alpha.
  EXPECT_EQ(WorkTexel(skin, 0, 6, 2), (basePalette[206] & 0xFF000000u) | 0x0A141Eu);
}

// A layer's combine rule is found in the catalogue: the extra record of the
// item of its id in row 1, in the cell of the descriptor's mode. An id the
// cell does not list takes the cell's first record; no record (no
// catalogue, a cell without extra records, an item past the end of its
// cell's extra list) and a rule of neither kind leave the layer out.
TEST_F(CharacterSkinTest, TheLayerRuleIsTheExtraRecordOfTheLayersCatalogueItem) {
  const std::vector<uint32_t> grey(256, 0xFF808080u), colour(256, 0xFF336699u);
  const uint32_t multiplied =
      0xFF000000u | (0x80 * 0x33 / 255) << 16 | (0x80 * 0x66 / 255) << 8 | 0x80 * 0x99 / 255;
  const uint32_t replaced = 0xFF336699u, unwritten = 0;
  // The layer's colour over a grey base, painted under the descriptor's
  // mode with the layer id.
  auto paint = [&](uint8_t mode, uint16_t id) {
    CharacterSkin* skin = Skin(0);
    AppearanceDescriptor d = PlainDescriptor(mode);
    d.bytes[80] = uint8_t(id >> 8), d.bytes[81] = uint8_t(id);
    AppearanceRecord record;
    record.descriptor = &d;
    record.components[0] = SkinComponentEntry{
        4, 4, 0, 0, 0, {}, Indexed(4, 4, {}, grey), nullptr, nullptr, nullptr, {Indexed(4, 4, {}, colour)}};
    ComposeSkin(skin, &record, 2);
    return WorkTexel(skin, 0, 2, 3);
  };
  {
    catalogue_test::InstalledCatalogue catalogue({
        RuleCell(1,
                 {{7, CatalogueExtraLayout::kLayerRuleMultiply},
                  {8, CatalogueExtraLayout::kLayerRuleReplace},
                  {9, 3}},
                 3),
        RuleCell(2, {{8, CatalogueExtraLayout::kLayerRuleReplace}}, 0),
        RuleCell(
            3, {{7, CatalogueExtraLayout::kLayerRuleMultiply}, {8, CatalogueExtraLayout::kLayerRuleReplace}},
            1),
        RowZeroRuleCell(4, 8),
    });
    struct Case {
      const char* what;
      uint8_t mode;
      uint16_t id;
      uint32_t texel;
    } cases[] = {
        {"multiply", 1, 7, multiplied},
        {"replace", 1, 8, replaced},
        {"a rule of neither kind", 1, 9, unwritten},
        {"an id the cell does not list: its first record", 1, 99, multiplied},
        {"a cell without extra records", 2, 8, unwritten},
        {"an item past its cell's extra list", 3, 8, unwritten},
        {"a mode whose row-1 cell is empty (row 0's is not read)", 4, 8, unwritten},
    };
    for (const Case& c : cases) EXPECT_EQ(paint(c.mode, c.id), c.texel) << c.what;
  }
  EXPECT_EQ(paint(1, 8), unwritten) << "no catalogue";
}

TEST_F(CharacterSkinTest, TheTexelRulesKeepTheUnderColourBelowAlphaThree) {
  const uint8_t base[4] = {255, 200, 100, 50}, under[4] = {7, 1, 2, 3};
  struct Row {
    uint8_t layerAlpha;
    uint32_t apply;
    bool applied;
  } rows[] = {{3, 1, true}, {2, 1, false}, {255, 0, false}, {0, 1, false}};
  for (const Row& r : rows) {
    const uint8_t layer[4] = {r.layerAlpha, 255, 51, 0};
    uint8_t out[4];
    MultiplyLayerTexel(out, base, under, layer, r.apply);
    if (r.applied) {
      EXPECT_EQ(out[0], 7);
      EXPECT_EQ(out[1], 200);
      EXPECT_EQ(out[2], 100 * 51 / 255);
      EXPECT_EQ(out[3], 0);
    } else {
      EXPECT_EQ(std::memcmp(out, under, 4), 0);
    }
    ReplaceLayerTexel(out, base, under, layer, r.apply);
    EXPECT_EQ(out[1], r.applied ? 255 : 1);
  }
}

// A palette range recoloured by one of the two methods: method 1 flattens
// over the colours given, method 2 tints; both in mode 0 with the
// descriptor's parameter as their alpha.
struct Recolouring {
  uint32_t first, last;
  int method;
  std::array<uint8_t, 4> colour;
  const uint8_t* colours;  // method 1's background
};

std::vector<uint8_t> Recoloured(const std::vector<uint8_t>& source, const std::vector<Recolouring>& steps,
                                uint32_t parameter) {
  std::vector<uint8_t> out = source;
  for (const Recolouring& r : steps) {
    if (r.method == 1)
      FlattenPaletteRange(out.data(), source.data(), r.first, r.last, r.colour.data(), 0, r.colours,
                          parameter);
    else
      TintPaletteRange(out.data(), source.data(), r.first, r.last, r.colour.data(), 0, parameter);
  }
  return out;
}

std::vector<uint8_t> RainbowPalette() {
  std::vector<uint8_t> p(kPaletteBytes);
  for (uint32_t i = 0; i < kPaletteEntries; ++i) {
    p[4 * i] = uint8_t(255 - i / 3);
    p[4 * i + 1] = uint8_t(i);
    p[4 * i + 2] = uint8_t(i * 7);
    p[4 * i + 3] = uint8_t(255 - i);
  }
  return p;
}

// The base ranges run from 0 (or the end before + 1) to their ends up to the
// first end of 0; the tail after the last range takes {byte 5, 255, 255,
// 255} by method 2, or white by method 1 when bit 4 is set.
TEST_F(CharacterSkinTest, TheBasePaletteIsRecolouredRangeByRange) {
  AppearanceDescriptor d{};
  d.bytes[5] = 200;
  d.bytes[6] = 230;
  const std::array<uint8_t, 4> c0 = {255, 128, 64, 32}, c1 = {200, 10, 250, 90}, c2 = {255, 255, 0, 255},
                               white = {255, 255, 255, 255}, tail = {200, 255, 255, 255};
  for (int k = 0; k < 4; ++k) {
    const std::array<uint8_t, 4> colour = k == 0 ? c0 : k == 1 ? c1 : c2;
    std::memcpy(&d.bytes[24 + 4 * k], colour.data(), 4);
  }
  const uint8_t* colours = &d.bytes[24];
  struct Row {
    const char* name;
    std::array<uint8_t, 4> ends;
    uint8_t bits;
    std::vector<Recolouring> steps;
  } rows[] = {
      {"no ranges: the tail from 0", {0, 9, 9, 9}, 0x00, {{0, 255, 2, tail, nullptr}}},
      {"no ranges, flattened tail", {0, 0, 0, 0}, 0x10, {{0, 255, 1, white, colours}}},
      {"two ranges and the tail",
       {40, 100, 0, 0},
       0x02,
       {{0, 40, 2, c0, nullptr}, {41, 100, 1, c1, colours}, {101, 255, 2, tail, nullptr}}},
      {"a last range ending at 255 leaves no tail",
       {100, 255, 0, 0},
       0x11,
       {{0, 100, 1, c0, colours}, {101, 255, 2, c1, nullptr}}},
      {"ends after 255 recolour nothing, but the tail starts after the last of them",
       {100, 255, 7, 7},
       0x11,
       {{0, 100, 1, c0, colours}, {101, 255, 2, c1, nullptr}, {8, 255, 1, white, colours}}},
      {"a range below its start recolours nothing and moves the start",
       {100, 50, 0, 0},
       0x00,
       {{0, 100, 2, c0, nullptr}, {51, 255, 2, tail, nullptr}}},
  };
  const std::vector<uint8_t> source = RainbowPalette();
  for (const Row& r : rows) {
    std::memcpy(&d.bytes[60], r.ends.data(), 4);
    d.bytes[94] = r.bits;
    std::vector<uint8_t> out = source;
    RecolourBasePalette(out.data(), source.data(), d);
    EXPECT_EQ(out, Recoloured(source, r.steps, d.bytes[6])) << r.name;
  }
}

// A layer's range covers indices 0 to its end in the layer's colour (method
// 1 with that colour as background when bit 0 of byte 94 is set); its id
// 0xFFFF or an end of 0 leaves the whole palette to the tail.
TEST_F(CharacterSkinTest, TheLayerPaletteIsRecolouredInItsRangeAndTail) {
  AppearanceDescriptor d{};
  d.bytes[5] = 90;
  d.bytes[6] = 255;
  const std::array<uint8_t, 4> colour = {255, 30, 160, 220}, tail = {90, 255, 255, 255};
  const int k = 2;
  std::memcpy(&d.bytes[44 + 4 * k], colour.data(), 4);
  const uint8_t* own = &d.bytes[44 + 4 * k];
  struct Row {
    const char* name;
    uint8_t end;
    uint16_t id;
    uint8_t bits;
    std::vector<Recolouring> steps;
  } rows[] = {
      {"its range, then the tail", 80, 1, 0x00, {{0, 80, 2, colour, nullptr}, {81, 255, 2, tail, nullptr}}},
      {"method 1 over its own colour", 80, 1, 0x01, {{0, 80, 1, colour, own}, {81, 255, 2, tail, nullptr}}},
      {"a range to 255 leaves no tail", 255, 4, 0x00, {{0, 255, 2, colour, nullptr}}},
      {"no range: the tail from 0", 0, 1, 0x01, {{0, 255, 2, tail, nullptr}}},
      {"id 0xFFFF: the tail from 0", 80, 0xFFFF, 0x01, {{0, 255, 2, tail, nullptr}}},
  };
  const std::vector<uint8_t> source = RainbowPalette();
  for (const Row& r : rows) {
    d.bytes[68 + k] = r.end;
    d.bytes[80 + 2 * k] = uint8_t(r.id >> 8);
    d.bytes[81 + 2 * k] = uint8_t(r.id);
    d.bytes[94] = r.bits;
    std::vector<uint8_t> out = source;
    RecolourLayerPalette(out.data(), source.data(), d, k);
    EXPECT_EQ(out, Recoloured(source, r.steps, d.bytes[6])) << r.name;
  }
}

TEST_F(CharacterSkinTest, AlphaRangesMakeTheirEntriesOpaque) {
  struct Row {
    uint8_t ends[4];
    uint8_t bits;
    std::vector<std::pair<int, int>> opaque;  // inclusive index ranges
  } rows[] = {
      {{10, 20, 0, 0}, 0x01, {{0, 10}}},
      {{10, 20, 0, 0}, 0x02, {{11, 20}}},
      {{10, 20, 0, 0}, 0x10, {{21, 255}}},
      {{10, 5, 30, 0}, 0x06, {{6, 30}}},  // range 1 ends below its start: nothing, the start still moves (to
                                          // 6)
      {{0, 20, 0, 0}, 0x1F, {{0, 255}}},  // the first 0 ends the list
      {{255, 0, 0, 0}, 0x11, {{0, 255}}},
  };
  for (const Row& r : rows) {
    AppearanceDescriptor d{};
    for (int k = 0; k < 4; ++k) d.bytes[64 + k] = r.ends[k];
    d.bytes[95] = r.bits;
    uint8_t palette[1024] = {};
    SetPaletteRangeAlpha(palette, d);
    for (int i = 0; i < 256; ++i) {
      bool opaque = false;
      for (auto [a, b] : r.opaque) opaque = opaque || (i >= a && i <= b);
      ASSERT_EQ(palette[4 * i], opaque ? 255 : 0) << int(r.bits) << " " << i;
    }
  }
}

TEST_F(CharacterSkinTest, TheCopyPassesPlaceTheirImagesInTheSmallerTextures) {
  CharacterSkin* skin = Skin(0);
  AppearanceDescriptor d = PlainDescriptor(1);
  AppearanceRecord record;
  record.descriptor = &d;
  std::vector<uint32_t> palette(256, 0xFF000000u);
  palette[1] = 0x02ABCDEFu;  // alpha 2: the keyed copy keeps the texture's texel
  palette[2] = 0x04123456u;
  const uint32_t detail = 0x11223344u, fourth = 0x55667788u;
  const std::vector<uint8_t> third = {1, 2, 2, 1};
  for (uint16_t i : {0, 2}) {
    record.components[i] = SkinComponentEntry{8,
                                              8,
                                              uint16_t(16 + 32 * i),
                                              24,
                                              1,
                                              {},
                                              Indexed(8, 8, {}, palette),
                                              TrueColour(4, 4, std::vector<uint32_t>(16, detail)),
                                              Indexed(2, 2, third, palette),
                                              TrueColour(4, 4, std::vector<uint32_t>(16, fourth)),
                                              {}};
  }
  ComposeSkin(skin, &record, 2);
  // Pass 2 (index 1 + 2) at (x / 2, y / 2); pass 4 (index 1 + 6) likewise.
  EXPECT_EQ(WorkTexel(skin, 3, 8, 12), detail);
  EXPECT_EQ(WorkTexel(skin, 3, 11, 15), detail);
  EXPECT_EQ(WorkTexel(skin, 3, 12, 12), 0u);
  EXPECT_EQ(WorkTexel(skin, 7, 8, 12), fourth);
  // Pass 3 (index 1 + 4) at (x / 4, y / 4): component 0 copies every texel,
  // component 2 only the entries whose alpha is above 3.
  EXPECT_EQ(WorkTexel(skin, 5, 4, 6), palette[1]);
  EXPECT_EQ(WorkTexel(skin, 5, 5, 6), palette[2]);
  EXPECT_EQ(WorkTexel(skin, 5, 20, 6), 0u);  // component 2 (x 80): alpha 2 kept out
  EXPECT_EQ(WorkTexel(skin, 5, 21, 6), palette[2]);
  // A mode byte above 7: pass 1 paints nothing and pass 2 masks the detail
  // with the base palette's alpha (above 5 writes).
  CharacterSkin* masked = Skin(0);
  d.bytes[2] = 9;
  std::vector<uint32_t> mask(256, 0x05000000u);
  mask[3] = 0x06000000u;
  std::vector<uint8_t> maskIndices(8 * 8, 0);
  for (int i = 0; i < 8; ++i) maskIndices[i * 8 + 0] = 3;  // column 0 of every row opaque enough
  record.components[0].baseImage = Indexed(8, 8, maskIndices, mask);
  record.components[2] = SkinComponentEntry{};
  ComposeSkin(masked, &record, 2);
  EXPECT_EQ(WorkTexel(masked, 1, 16, 24), 0u);     // pass 1 painted nothing
  EXPECT_EQ(WorkTexel(masked, 3, 8, 12), detail);  // base (0, 0): alpha 6
  EXPECT_EQ(WorkTexel(masked, 3, 9, 12), 0u);      // base (2, 0): alpha 5
}

TEST_F(CharacterSkinTest, OversizedAndEmptyComponentsStayInsideTheirTextures) {
  CharacterSkin* skin = Skin(0);
  AppearanceDescriptor d = PlainDescriptor(1);
  AppearanceRecord record;
  record.descriptor = &d;
  const std::vector<uint32_t> palette(256, 0xFF445566u);
  TgaFileHolder* small = Indexed(8, 8, {}, palette);
  TgaFileHolder* big = Indexed(64, 64, {}, palette);
  const uint16_t edge = uint16_t(kSkinSizes[0] - 4);
  // Larger than its image, reaching past the texture's edge, outside it,
  // empty, layered with a layer larger than the component.
  record.components[0] = SkinComponentEntry{600,
                                            600,
                                            edge,
                                            edge,
                                            0,
                                            {},
                                            small,
                                            TrueColour(2, 2, {}),
                                            Indexed(1, 1, {}, palette),
                                            TrueColour(2, 2, {}),
                                            {}};
  record.components[1] = SkinComponentEntry{8, 8, 60000, 3, 0, {}, small, nullptr, nullptr, nullptr, {}};
  record.components[2] = SkinComponentEntry{0, 0, 4, 4, 1, {}, small, nullptr, nullptr, nullptr, {big}};
  record.components[3] = SkinComponentEntry{40, 40, edge, 0, 1, {}, big, big, big, big, {big, small}};
  // Texture index 7: its passes 2 to 4 would need textures 9, 11 and 13.
  record.components[4] = SkinComponentEntry{8, 8, 0, 0, 7, {}, small, small, small, small, {}};
  std::ostringstream lines;
  EngineLog().sinks().push_back(std::make_shared<spdlog::sinks::ostream_sink_mt>(lines));
  ComposeSkin(skin, &record, 2);
  EngineLog().sinks().pop_back();
  // Each component whose size the data gets wrong is named.
  const std::string log = lines.str();
  EXPECT_NE(log.find("skin: component 0 of 600 x 600 texels is clipped to 4 x 4 by its base image (8 x 8)"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("skin: component 1 at (60000, 3) lies outside its work texture 0"), std::string::npos)
      << log;
  EXPECT_NE(log.find("skin: component 3 of 40 x 40 texels is clipped to 4 x 40"), std::string::npos) << log;
  EXPECT_EQ(log.find("skin: component 2"), std::string::npos) << log;
  EXPECT_EQ(log.find("skin: component 4"), std::string::npos) << log;
  // The clipped corner of component 0 is painted; nothing else crashed or
  // wrote past a texture (checked by the sanitizer builds).
  EXPECT_EQ(WorkTexel(skin, 0, kSkinSizes[0] - 1, kSkinSizes[0] - 1), 0xFF445566u);
  EXPECT_EQ(WorkTexel(skin, 0, kSkinSizes[0] - 5, kSkinSizes[0] - 1), 0u);
}

// A holder whose pack entry was no image holds no graphics object: it counts
// as missing, so no pass reads it, and a component whose layer holders hold
// no image is painted single-layer.
TEST_F(CharacterSkinTest, HoldersWithoutAnImageCountAsMissing) {
  CharacterSkin* skin = Skin(0);
  AppearanceDescriptor d = PlainDescriptor(1);
  AppearanceRecord record;
  record.descriptor = &d;
  const std::vector<uint32_t> palette(256, 0xFF123456u);
  holders.push_back(TgaFileHolder{});
  TgaFileHolder* none = &holders.back();
  EXPECT_EQ(GetHeldImage(none), nullptr);
  EXPECT_EQ(GetHeldImageWidth(none), 0u);
  EXPECT_EQ(GetHeldImageHeight(nullptr), 0u);
  record.components[0] = SkinComponentEntry{4,
                                            4,
                                            0,
                                            0,
                                            0,
                                            {},
                                            none,
                                            TrueColour(2, 2, std::vector<uint32_t>(4, 0xFF0000FFu)),
                                            Indexed(1, 1, {}, palette),
                                            TrueColour(2, 2, std::vector<uint32_t>(4, 0xFF0000FFu)),
                                            {}};
  record.components[1] = SkinComponentEntry{
      4, 4, 8, 0, 0, {}, Indexed(4, 4, {}, palette), none, none, none, {none, none, none, none}};
  ComposeSkin(skin, &record, 2);
  EXPECT_EQ(WorkTexel(skin, 0, 0, 0), 0u);  // no base image: nothing painted
  EXPECT_EQ(WorkTexel(skin, 2, 0, 0), 0u);  // nor copied in the passes
  EXPECT_EQ(WorkTexel(skin, 4, 0, 0), 0u);
  EXPECT_EQ(WorkTexel(skin, 6, 0, 0), 0u);
  EXPECT_EQ(WorkTexel(skin, 0, 8, 0), 0xFF123456u);  // layers without images: single-layer
  EXPECT_EQ(WorkTexel(skin, 0, 11, 3), 0xFF123456u);
  EXPECT_EQ(WorkTexel(skin, 2, 4, 0), 0u);  // a detail holder without an image: no copy
}

// A holder loaded from a pack keeps the entry unpacked and the image over
// it, its palette turned into alpha, red, green, blue; loading again
// replaces both; a release empties it.
TEST_F(CharacterSkinTest, HoldersKeepTheEntryAndTheImageOverIt) {
  const std::vector<uint8_t> image = fixtures::WriteColourMappedImage(3, 2, {1, 2, 3, 4, 5, 6}, Palette());
  const std::vector<uint8_t> pack = fixtures::WritePack(
      {{10, fixtures::PackEntryKind::Zlib, image}, {11, fixtures::PackEntryKind::Plain, {1, 2, 3}}});
  PachHandle view;
  PachOpen(&view, pack.data(), uint32_t(pack.size()), 0);
  struct Row {
    uint32_t key;
    uint32_t width;
  } rows[] = {
      {10, 3},  // an image (stored packed)
      {11, 0},  // no image: the data without an image the skin reads
      {12, 0},  // no such entry
  };
  TgaFileHolder holder;
  for (const Row& r : rows) {
    LoadTgaFileHolder(&holder, &view, PachFindEntry(&view, r.key));
    EXPECT_EQ(GetHeldImageWidth(&holder), r.width) << r.key;
    EXPECT_EQ(GetHeldImage(&holder) != nullptr, r.width != 0) << r.key;
    if (r.key == 11) {
      EXPECT_EQ(holder.fileSize, 3u);
      ASSERT_NE(holder.fileBuffer, nullptr);
    }
    if (r.width) {
      EXPECT_EQ(holder.fileSize, image.size());
      EXPECT_EQ(GetHeldImageHeight(&holder), 2u);
      TgaImage* held = GetHeldImage(&holder);
      EXPECT_EQ(HeldImageTexelBytes(held), 1u);
      EXPECT_EQ(LockTgaPixels(held)[5], 6);
      EXPECT_EQ(LockTgaPalette(held)[4 * 3 + 1], 3);  // entry 3's red
    }
  }
  LoadTgaFileHolder(&holder, &view, PachFindEntry(&view, 10));
  ReleaseHeldBlocks(&holder);
  EXPECT_EQ(holder.image, nullptr);
  EXPECT_EQ(holder.fileBuffer, nullptr);
  EXPECT_EQ(GetHeldImage(&holder), nullptr);
  LoadTgaFileHolder(nullptr, &view, 0);
  ReleaseHeldBlocks(static_cast<TgaFileHolder*>(nullptr));
  PachRelease(&view);
}

TEST_F(CharacterSkinTest, ThirtyTwoBitUploadsWriteEveryLevelHalved) {
  CharacterSkin* skin = Skin(0, 3);
  TextureObject* work = GetSkinTexture(skin, 1, 4, 0);  // 128 x 128
  auto* texels = static_cast<uint8_t*>(work->LockTextureBits());
  const uint32_t w = work->textureWidth;
  for (uint32_t y = 0; y < w; ++y)
    for (uint32_t x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) texels[4 * (y * w + x) + c] = uint8_t((x * 3 + y * 5 + c * 40) & 0xFF);
  std::vector<uint8_t> copy(texels, texels + 4 * w * w);
  work->UnlockTexture();
  UploadSkinTextures(skin);
  auto* device = static_cast<d3d::Texture*>(GetSkinTexture(skin, 0, 4, 0)->GetTexture());
  d3d::LockedRect level0, level1, level2;
  ASSERT_EQ(renderer->device->LockRect(device, 0, &level0, nullptr, 0), d3d::kOk);
  EXPECT_EQ(std::memcmp(level0.bits, copy.data(), copy.size()), 0);
  renderer->device->UnlockRect(device, 0);
  ASSERT_EQ(renderer->device->LockRect(device, 1, &level1, nullptr, 0), d3d::kOk);
  const auto* l1 = static_cast<const uint8_t*>(level1.bits);
  for (uint32_t y : {0u, 17u, 63u})
    for (uint32_t x : {0u, 5u, 63u})
      for (int c = 0; c < 4; ++c) {
        const uint32_t sum = copy[4 * ((2 * y) * w + 2 * x) + c] + copy[4 * ((2 * y) * w + 2 * x + 1) + c] +
                             copy[4 * ((2 * y + 1) * w + 2 * x) + c] +
                             copy[4 * ((2 * y + 1) * w + 2 * x + 1) + c];
        EXPECT_EQ(l1[level1.pitch * y + 4 * x + c], (sum + 2) / 4) << x << "," << y;
      }
  renderer->device->UnlockRect(device, 1);
  EXPECT_EQ(renderer->device->LockRect(device, 2, &level2, nullptr, 0), d3d::kOk);
  renderer->device->UnlockRect(device, 2);
}

TEST_F(CharacterSkinTest, CompressedUploadsDecodeCloseToTheWorkTexture) {
  CharacterSkin* skin = Skin(1, 1);
  for (uint32_t index : {0u, 2u}) {  // DXT5, then DXT1
    TextureObject* work = GetSkinTexture(skin, 1, index, 0);
    auto* texels = static_cast<uint8_t*>(work->LockTextureBits());
    const uint32_t w = work->textureWidth;
    for (uint32_t y = 0; y < w; ++y)
      for (uint32_t x = 0; x < w; ++x) {
        uint8_t* t = texels + 4 * (y * w + x);
        t[0] = 255;
        t[1] = uint8_t(x * 255 / w);
        t[2] = uint8_t(y * 255 / w);
        t[3] = uint8_t(128);
      }
    work->UnlockTexture();
  }
  UploadSkinTextures(skin);
  for (uint32_t index : {0u, 2u}) {
    TextureObject* work = GetSkinTexture(skin, 1, index, 0);
    auto* device = static_cast<d3d::Texture*>(GetSkinTexture(skin, 0, index, 1)->GetTexture());
    ASSERT_EQ(device->format, index == 0 ? kSkinFormatDxt5 : kSkinFormatDxt1);
    d3d::LockedRect blocks;
    ASSERT_EQ(renderer->device->LockRect(device, 0, &blocks, nullptr, 0), d3d::kOk);
    const auto* texels = static_cast<const uint8_t*>(work->LockTextureBits());
    const uint32_t w = work->textureWidth;
    int worst = 0;
    for (uint32_t by = 0; by < w / 4; by += 7)
      for (uint32_t bx = 0; bx < w / 4; bx += 5) {
        uint32_t decoded[16];
        const uint8_t* block = static_cast<const uint8_t*>(blocks.bits) + size_t(by) * blocks.pitch +
                               size_t(bx) * (index == 0 ? 16 : 8);
        if (index == 0)
          d3dx::DecodeDxt5Block(block, decoded);
        else
          d3dx::DecodeDxt1Block(block, decoded);
        for (uint32_t i = 0; i < 16; ++i) {
          const uint8_t* t = texels + 4 * ((by * 4 + i / 4) * w + bx * 4 + i % 4);
          for (int c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(t[c]) - int(Bytes(decoded[i])[c])));
        }
      }
    EXPECT_LE(worst, 12) << index;  // within the blocks' quantisation of a smooth gradient
    work->UnlockTexture();
    renderer->device->UnlockRect(device, 0);
  }
}

TEST_F(CharacterSkinTest, BindingHandsTheTargetItsTexturesAndTheRenderItem) {
  CharacterSkin* skin = Skin(1);
  TextureObject* item = skin->renderItems[0];
  auto* target = NewHeapObject<GraphicsResource>();
  BindSkinToTarget(skin, target);
  ASSERT_EQ(target->refCount, int32_t(kSkinTargetEntries));
  for (uint32_t i = 0; i < kSkinTextureCount; ++i) {
    auto* bound = static_cast<TextureObject*>(GraphicsResourceResolveEntry(target, int32_t(i)));
    ASSERT_NE(bound, nullptr) << i;
    EXPECT_STREQ(bound->name, kSkinBindingNames[i]);
    // The target's object shares the skin's texture; the skin keeps its own.
    TextureObject* own = GetSkinTexture(skin, 0, i, skin->bufferIndexB);
    EXPECT_NE(bound, own);
    EXPECT_EQ(bound->GetTexture(), own->GetTexture());
  }
  EXPECT_EQ(GraphicsResourceResolveEntry(target, 8), item);
  EXPECT_EQ(skin->renderItems[0], nullptr);  // the target owns it now
  EXPECT_EQ(skin->targets[1], target);
  // A target whose table exists is left alone.
  TextureObject* second = skin->renderItems[1];
  BindSkinToTarget(skin, target);
  EXPECT_EQ(skin->renderItems[1], second);
  // Flipping twice restores both indices.
  FlipSkinBuffers(skin);
  EXPECT_EQ(skin->bufferIndexA, 1u);
  EXPECT_EQ(skin->bufferIndexB, 0u);
  FlipSkinBuffers(skin);
  EXPECT_EQ(skin->bufferIndexA, 0u);
  EXPECT_EQ(skin->bufferIndexB, 1u);
  // The work textures are numbered from the base index.
  TextureObject* workOne = GetSkinTexture(skin, 1, 1, 0);
  SetSkinTextureBase(skin, 3);
  EXPECT_EQ(skin->textureSet.groupOneBase, 3);
  EXPECT_EQ(GetSkinTexture(skin, 1, 4, 0), workOne);
  EXPECT_EQ(GetSkinTexture(skin, 1, 2, 0), nullptr);
  SetSkinTextureBase(skin, 0);
  GraphicsResourceRelease(target);  // the target gives up its own references
  GraphicsResourceDelete(target, 1);
  // The skin's textures live on: a second target is bound to them too.
  auto* again = NewHeapObject<GraphicsResource>();
  BindSkinToTarget(skin, again);
  auto* rebound = static_cast<TextureObject*>(GraphicsResourceResolveEntry(again, 0));
  ASSERT_NE(rebound, nullptr);
  EXPECT_EQ(rebound->GetTexture(), GetSkinTexture(skin, 0, 0, skin->bufferIndexB)->GetTexture());
  GraphicsResourceRelease(again);
  GraphicsResourceDelete(again, 1);
}

// The skin takes only its two forms of image, whole: a held file that is
// another form, is cut short or has no size gives no image.
TEST_F(CharacterSkinTest, HeldImagesAreOnlyTheSkinsTwoFormsWhole) {
  const std::vector<uint8_t> good =
      fixtures::WriteColourMappedImage(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, Palette());
  TgaImage* image = GetHeldImage(Held(good));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->header.width, 4u);
  EXPECT_NE(GetHeldImage(Held(fixtures::WriteTrueColourImage(2, 3, std::vector<uint32_t>(6, 1)))), nullptr);
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
  } rows[] = {
      {"empty", {}},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
      {"texels cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"16-bit texels",
       [&] {
         auto b = good;
         b[16] = 16;
         return b;
       }()},
      {"a palette of 200",
       [&] {
         auto b = good;
         b[5] = 200;
         return b;
       }()},
      {"no size", fixtures::WriteTrueColourImage(0, 3, {})},
  };
  for (const Row& r : rows) {
    const std::vector<uint8_t> pack = fixtures::WritePack({{1, fixtures::PackEntryKind::Plain, r.bytes}});
    PachHandle view;
    PachOpen(&view, pack.data(), uint32_t(pack.size()), 0);
    holders.emplace_back();
    LoadTgaFileHolder(&holders.back(), &view, PachFindEntry(&view, 1));
    PachRelease(&view);
    EXPECT_EQ(GetHeldImage(&holders.back()), nullptr) << r.name;
  }
}

// Random components and images: the composition stays inside its textures
// and images (the sanitizer builds check every access).
TEST_F(CharacterSkinTest, RandomComponentsComposeWithinTheirData) {
  CharacterSkin* skin = Skin(2);
  std::mt19937 random(5);
  const std::vector<uint32_t> palette = Palette();
  for (int round = 0; round < 30; ++round) {
    AppearanceDescriptor d{};
    for (uint8_t& b : d.bytes) b = uint8_t(random());
    d.bytes[2] = uint8_t(1 + random() % 9);
    AppearanceRecord record;
    record.descriptor = &d;
    const auto image = [&](bool indexed) -> TgaFileHolder* {
      if (random() % 4 == 0) return nullptr;
      const uint32_t w = 1 + random() % 70, h = 1 + random() % 70;
      return indexed ? Indexed(w, h, std::vector<uint8_t>(w * h, uint8_t(random())), palette)
                     : TrueColour(w, h, std::vector<uint32_t>(w * h, uint32_t(random())));
    };
    for (SkinComponentEntry& e : record.components) {
      e = SkinComponentEntry{uint16_t(random() % 300),
                             uint16_t(random() % 300),
                             uint16_t(random() % 700),
                             uint16_t(random() % 700),
                             uint16_t(random() % 3),
                             {},
                             image(true),
                             image(false),
                             image(true),
                             image(false),
                             {image(true), image(true), image(true), image(true)}};
    }
    ComposeSkin(skin, &record, random() % 3);
  }
}

}  // namespace
