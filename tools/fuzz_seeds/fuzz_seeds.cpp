#include "tools/fuzz_seeds/fuzz_seeds.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/blob.h"
#include "engine/records/records_data.h"
#include "engine/slots/slot_data.h"
#include "match/arena/arena_data.h"
#include "match/motion/motion_data.h"
#include "match/scene_data.h"
#include "online/online_data.h"
#include "runtime/host_roots.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xprofile.h"
#include "sdk/d3d/d3d_types.h"
#include "sdk/d3dx/texture_container.h"
#include "sdk/fx/effect_builder.h"
#include "shell/tests/scripted_roads.h"
#include "tools/fixtures/actor_placement_writer.h"
#include "tools/fixtures/ag2d_writer.h"
#include "tools/fixtures/asset_bank_writer.h"
#include "tools/fixtures/catalogue_writer.h"
#include "tools/fixtures/channel_datagram_writer.h"
#include "tools/fixtures/cmif_writer.h"
#include "tools/fixtures/ctrp_writer.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/effect_set_writer.h"
#include "tools/fixtures/fighter_placement_writer.h"
#include "tools/fixtures/font_writer.h"
#include "tools/fixtures/game_data_writer.h"
#include "tools/fixtures/graphics_set_writer.h"
#include "tools/fixtures/hmcl_table_writer.h"
#include "tools/fixtures/item_pack_writer.h"
#include "tools/fixtures/item_registry_writer.h"
#include "tools/fixtures/launch_record_writer.h"
#include "tools/fixtures/lobby_message_writer.h"
#include "tools/fixtures/markup_writer.h"
#include "tools/fixtures/match_data_writer.h"
#include "tools/fixtures/membership_datagram_writer.h"
#include "tools/fixtures/menu_record_writer.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/motion_record_writer.h"
#include "tools/fixtures/node_value_writer.h"
#include "tools/fixtures/online_message_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/palette_image_writer.h"
#include "tools/fixtures/peer_datagram_writer.h"
#include "tools/fixtures/placement_table_writer.h"
#include "tools/fixtures/platform_result_writer.h"
#include "tools/fixtures/preview_pack_writer.h"
#include "tools/fixtures/reaction_pack_writer.h"
#include "tools/fixtures/records_writer.h"
#include "tools/fixtures/relocatable_writer.h"
#include "tools/fixtures/render_node_writer.h"
#include "tools/fixtures/resource_package_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/s4at_event_writer.h"
#include "tools/fixtures/save_image_writer.h"
#include "tools/fixtures/scene2d_writer.h"
#include "tools/fixtures/scene_table_writer.h"
#include "tools/fixtures/slot_writer.h"
#include "tools/fixtures/sound_pack_writer.h"
#include "tools/fixtures/stage_pack_writer.h"
#include "tools/fixtures/stage_table_writer.h"
#include "tools/fixtures/stfs_writer.h"
#include "tools/fixtures/system_service_writer.h"
#include "tools/fixtures/table_a_writer.h"
#include "tools/fixtures/texture_writer.h"
#include "tools/fixtures/tga_writer.h"
#include "tools/fixtures/trip_data_writer.h"
#include "tools/fixtures/vibration_pack_writer.h"
#include "tools/fixtures/xex_writer.h"
#include "ui/front_end_helpers_data.h"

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
  {
    using fixtures::ChunkTagOfKind;
    auto chunks = fixtures::RelocatableBlockChunks(ChunkTagOfKind(2), {64, {{0, 16}, {8, 32}, {60, 4}}});
    chunks.insert(chunks.begin(), {ChunkTagOfKind(-1), Text("pad")});
    auto second = fixtures::RelocatableBlockChunks(ChunkTagOfKind(3), {2048, {{4, 0}, {1024, 2044}}});
    chunks.insert(chunks.end(), second.begin(), second.end());
    seeds.push_back({"fuzz_relocatable_block", "two_blocks.bin", fixtures::WriteChunkContainer(chunks)});
  }
  {
    fixtures::FontFileSpec font;
    font.pages.push_back(
        {256, 128, {{0x20, 0, 0, 4, 12}, {0x41, 4, 0, 8, 12}, {0x56, 12, 0, 8, 12}}, {{0x41, 0x56, 0xFFFE}}});
    font.pages.push_back(
        {512, 512, {{0x3042, 0, 0, 16, 16}, {0xE008, 16, 0, 20, 20}, {0xE013, 36, 0, 20, 20}}, {}});
    seeds.push_back({"fuzz_font_file", "two_pages.fnt", fixtures::WriteFontFile(font)});
  }
  seeds.push_back(
      {"fuzz_asset_bank", "sets_and_data.pak",
       fixtures::WriteAsset2DBankPack(
           {{3, {{0, fixtures::FontPageTexture(4, 4, 1)}, {2, fixtures::FontPageTexture(2, 2, 2)}}},
            {7, {{1, fixtures::FontPageTexture(4, 2, 3)}}, PackEntryKind::Zlib}},
           {{10003, Text("element table")}, {10050, Text("data"), PackEntryKind::Bpe}})});
  {
    fixtures::FrameLayoutSpec frame{};
    for (int j = 0; j < 9; ++j) {
      frame.widths[j] = 8.0f + float(j);
      frame.heights[j] = 6.0f + float(j);
      frame.textureIndices[j] = j == 4 ? -2 : (j == 7 ? -1 : j % 3);
    }
    fixtures::FrameLayoutSpec beyond = frame;
    beyond.textureIndices[0] = 53;
    seeds.push_back(
        {"fuzz_frame_layout", "two_frames.bin", fixtures::WriteFrameLayoutTable({frame, beyond})});
  }
  {
    // 'AG2D' assets: version 0 with inline keys, version 1 with short and
    // long keys and key tracks under a parent, and the legacy layout with
    // every track type.
    fixtures::Ag2dAssetSpec asset;
    asset.version = 0;
    asset.endFrame = 12;
    asset.names = {"frame", "glow"};
    asset.entries = {{1, 2, 0, 0}, {3, 4, 1, 1}};
    fixtures::Ag2dChannelSpec kind2;
    kind2.animFlags = 0x7F;
    kind2.end.frame = 8;
    kind2.end.position[0] = 40.0f;
    fixtures::Ag2dChannelSpec track;
    track.kind = 3;
    track.parent = 0;
    track.animFlags = 0x1 | 0x4;
    track.track = {{0, {fixtures::Ag2dWord(0), fixtures::Ag2dWord(0), 0xFF8040C0u, 0x00000A0Au}},
                   {6, {fixtures::Ag2dWord(9), fixtures::Ag2dWord(3), 0x10203040u, 0x000000F6u}}};
    asset.channels = {kind2, track};
    seeds.push_back({"fuzz_ag2d_asset", "version0.ag2d", fixtures::WriteAg2dAsset(asset)});
    asset.version = 1;
    asset.channels[0].keyForm = 1;
    asset.channels[0].animFlags = 0x7F | 0x200 | 0x1C00 | 0x2000;
    asset.channels[0].start.keyFlags = 0x3;
    asset.channels[0].end.anchor[0] = 20.0f;
    asset.channels[1].animFlags = 0x10000 | 0x1 | 0x4 | 0x8;
    asset.channels[1].track = {{0,
                                {0x1, 7, fixtures::Ag2dWord(0), fixtures::Ag2dWord(0), 0xFF8040C0u, 0x0A0Au,
                                 0x10101010u, 0x20202020u, 0x30303030u, fixtures::Ag2dWord(45.0f)}},
                               {6,
                                {0x0, 9, fixtures::Ag2dWord(9), fixtures::Ag2dWord(3), 0x10203040u, 0xF6u,
                                 fixtures::Ag2dWord(90.0f)}}};
    seeds.push_back({"fuzz_ag2d_asset", "version1.ag2d", fixtures::WriteAg2dAsset(asset)});

    fixtures::Ag2dLegacyAssetSpec legacy;
    legacy.endFrame = 10;
    legacy.names = {"legacy"};
    legacy.entries = {{0, 0, 0, 0}, {0, 0, -1, 1}};
    std::vector<fixtures::Ag2dLegacyTrackSpec> tracks;
    for (uint32_t type = 0; type <= 16; ++type) {
      fixtures::Ag2dLegacyKeySpec a, b;
      a.frame = 0;
      b.frame = 6;
      a.pair[0] = 1.0f;
      b.pair[0] = 30.0f;
      b.colour[3] = 200;
      b.extraFloat = 0.5f;
      a.words[0] = 0x3;
      tracks.push_back({type, {a, b}});
    }
    legacy.channels = {{-1, tracks}, {0, tracks}};
    seeds.push_back({"fuzz_ag2d_asset", "legacy.ag2d", fixtures::WriteAg2dLegacyAsset(legacy)});
  }
  {
    // 2D scenes (a leading mode byte): long records expanded, with a group
    // placed twice and a nested placement; short records as stored.
    fixtures::Scene2DSpec scene;
    scene.nodes = {{0, 11, 0, "layer"}, {1, 9, 1, "outer"}, {2, 10, 2, "inner"}, {3, 1, 0, "plain"}};
    fixtures::Scene2DElementSpec outer, inner, leaf;
    outer.nodeIndex = 1;
    inner.nodeIndex = 2;
    leaf.nodeIndex = 3;
    leaf.shortName = "leaf";
    scene.groups = {{outer, outer, leaf}, {inner}, {leaf, leaf}};
    scene.words = {4001, 4002};
    seeds.push_back({"fuzz_scene2d", "expanded.bin", Concat({1}, fixtures::WriteScene2D(scene))});
    scene.version = "1";
    seeds.push_back({"fuzz_scene2d", "short_records.bin", Concat({0}, fixtures::WriteScene2D(scene))});
  }
  seeds.push_back({"fuzz_text_reader", "package.xml", fixtures::WriteTextPackage(items)});
  seeds.push_back({"fuzz_text_reader", "attributes.xml",
                   fixtures::MarkupWriter(true)
                       .Comment(" font list ")
                       .Start("font", {{"name", "big"}, {"size", "12"}})
                       .Text(" spaced & <escaped>")
                       .End("font")
                       .Take()});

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

  // Two blocks in the slots the target's locator has, with the ids it asks.
  seeds.push_back(
      {"fuzz_record_locator", "locator.pak",
       fixtures::WriteRecordLocatorPack({{2, {{7, 0, 0, {'s', 'e', 'v', 'e', 'n'}}}},
                                         {0, {{7, 0, 0, {'a'}}, {8, 1, 2, {'e', 'i', 'g', 'h', 't'}}}}})});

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
  // The slot data's file form: a pack of slot packs.
  seeds.push_back({"fuzz_slot_pack", "slot_items.pac",
                   fixtures::WritePack({{0, fixtures::PackEntryKind::Plain,
                                         fixtures::WriteSlotPack(cells, kSlotPackKeyStride)}})});

  // The game data pack with rows in every table, and one with counts beyond its bytes.
  seeds.push_back(
      {"fuzz_game_data", "game_data.pak", fixtures::WriteGameDataPack(fixtures::SampleGameDataSpec())});
  fixtures::GameDataPackSpec overCounted = fixtures::SampleGameDataSpec();
  overCounted.countOverrides = {{10, 1000}, {16, 0x7FFFFFFF}, {29, 0xFFFFFFFF}};
  seeds.push_back({"fuzz_game_data", "over_counted.pak", fixtures::WriteGameDataPack(overCounted)});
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

// An effect of every element kind: camera-facing, camera-facing unrotated
// and oriented groups, each kind with values of its own use, a trail, a
// leader group, resource names.
fixtures::CtrpFileSpec AllKindsEffect() {
  using fixtures::CtrpElement;
  fixtures::CtrpFileSpec plan;
  fixtures::CtrpGroupSpec a;
  a.drawMode = 0;
  a.blendMode = 1;
  a.name = "sparks";
  a.itemCapacity = 16;
  a.trailCopyCount = 2;
  a.trailSpacing = 0.5f;
  const float name = std::bit_cast<float>(uint32_t(0x3F800041u));
  a.elements = {
      CtrpElement(0, 0, 40, {2, 1, 20, 4, 0.5f, 0.2f, 15, 0}),
      CtrpElement(1, 0, 60, {0, 0.02f, 0, 0, 0, 30}),
      CtrpElement(2, 0, 60, {4, 6, 5, 255, 128, 20}),
      CtrpElement(3, 0, 60, {2, 0, 1, 0}),
      CtrpElement(5, 0, 60, {10, 5, 1, 0.5f, 0, 0, 0, 20}),
      CtrpElement(6, 0, 60, {3, 1}),
      CtrpElement(7, 0, 60, {30, 1, 2, 3, 10, 20, 30, 0}),
      CtrpElement(8, 0, 60, {5, 10, 98, 98, 98, 0.1f, 0.1f, 0.1f}),
      CtrpElement(9, 0, 60, {40, 10, 2}),
      CtrpElement(10, 0, 60, {0.1f, 0.01f, 0.2f, 12}),
      CtrpElement(11, 0, 60, {8, 1, 0, 0.5f}),
      CtrpElement(13, 0, 60, {0.5f, 1.5f, 0.3f, 0, 10, 2, 5}),
      CtrpElement(15, 0, 60, {3, 0, 1, 150, 0}),
      CtrpElement(17, 2, 60, {0, 0, 0.5f, 0.5f, 1}),
      CtrpElement(18, 0, 60, {0.01f, 0.01f, 0, 0.02f, 0.02f, 0.02f, 10, 0}),
      CtrpElement(19, 0, 60, {0, 20, 255, 128, 0, 0, 64, 255}),
      CtrpElement(20, 0, 60, {0, 0.1f, 0, 0.1f, 0.1f, 0.1f, 0}),
      CtrpElement(22, 0, 60, {name, 0, 0, 0, 4, 3, 1, 0, float(0x00010203)}),
      CtrpElement(24, 0, 60, {5, 0.8f, 0.1f, 10}),
      CtrpElement(25, 0, 60, {0, 255, 200, 100, 50, 50, 50, 1}),
      CtrpElement(26, 0, 60, {0, 10, 5}),
      CtrpElement(29, 5, 60, {1, 1, 1, 0.5f, 0, 0, 0}),
      CtrpElement(30, 0, 60, {4, 2, 3, 2}),
      CtrpElement(31, 0, 60, {0, 40, 15, 0, 90}),
      CtrpElement(32, 10, 60, {2, 0.5f, 4, 1, 1}),
      CtrpElement(33, 0, 60, {0, 30, 100, 50}),
      CtrpElement(34, 15, 60, {3, 1, 0}),
  };
  fixtures::CtrpGroupSpec b;
  b.drawMode = 2;
  b.name = "shards";
  b.itemCapacity = 8;
  b.translationOnly = 1;
  b.elements = {
      CtrpElement(0, 0, 30, {1, 0, 25, 0, 0.3f, 0, 10, 5}),
      CtrpElement(4, 0, 60, {0, 0, 0, 0, 0, 1}),
      CtrpElement(12, 0, 60, {2, 3, 4, -0.01f, 5}),
      CtrpElement(14, 0, 60, {1, 2, 1, 1}),
      CtrpElement(16, 0, 60, {0, 0.5f, 0, 100}),
      CtrpElement(21, 0, 60, {0, 0, 30, 10, 10, 10, 1}),
      CtrpElement(23, 0, 60, {5, 5, 5, 2, 2, 2, 0, 0}),
      CtrpElement(27, 0, 60, {2, 1.5f, 1.5f, 0.5f, 0.5f, 5, 0.1f}),
      CtrpElement(28, 0, 60, {3, 0, 0.1f, 0, 0.05f, 0.05f, 0.05f, 1, 1}),
      CtrpElement(35, 0, 60, {1, 1, 1}),
  };
  fixtures::CtrpGroupSpec c;
  c.drawMode = 1;
  c.name = "smoke";
  c.itemCapacity = 4;
  c.elements = {CtrpElement(0, 0, 20, {1, 0, 10}), CtrpElement(5, 0, 60, {10, 5, 1, 0.5f, 0, 0, 0, 0})};
  plan.groups = {a, b, c};
  plan.resourceNames = {"spark.tga", "shard.dds", "puff"};
  return plan;
}

void Effects(std::vector<Seed>& seeds) {
  using fixtures::CtrpElement;
  seeds.push_back({"fuzz_ctrp", "all_kinds.ctrp", fixtures::WriteCtrp(AllKindsEffect())});
  fixtures::CtrpFileSpec small;
  small.groups.resize(1);
  small.groups[0].itemCapacity = 4;
  small.groups[0].elements = {CtrpElement(0, 0, 10, {1, 0, 5, 0, 1})};
  small.resourceNames = {"dot.tga"};
  seeds.push_back({"fuzz_ctrp", "emitter.ctrp", fixtures::WriteCtrp(small)});
  // Written for other record sizes, with elements stored with other value
  // counts and state sizes.
  fixtures::CtrpFileSpec other = small;
  other.version = kCtrpVersionMax;
  other.writerSizes[1] = 320;
  other.writerSizes[4] = 128;
  fixtures::CtrpElementSpec longer = CtrpElement(7, 0, 10, {3, 1, 1, 1, 10, 10, 10, 0});
  longer.values.push_back(9.0f);
  fixtures::CtrpElementSpec odd = CtrpElement(2, 0, 10, {4, 4});
  odd.stateSize = 5;
  other.groups[0].elements.push_back(longer);
  other.groups[0].elements.push_back(odd);
  seeds.push_back({"fuzz_ctrp", "other_sizes.ctrp", fixtures::WriteCtrp(other)});
  seeds.push_back({"fuzz_ctrp", "no_groups.ctrp", fixtures::WriteCtrp(fixtures::CtrpFileSpec{})});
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
  // Shaders with their GLSL for the GPU plug-in.
  fx::EffectBuilder glsl;
  const int32_t vs =
      glsl.AddShader(d3d::ShaderStage::Vertex, 0x10, "void main() { zornSetPosition(inPosition0); }");
  const int32_t ps =
      glsl.AddShader(d3d::ShaderStage::Pixel, 0x11, "void main() { zornWrite(zornConst(0)); }");
  glsl.AddVector("colour", fx::RegisterFile::PixelFloat, 0);
  glsl.AddTechnique(fx::TechniqueSpec{"plain", {fx::PassSpec{vs, ps, {}, {}}}});
  seeds.push_back(
      {"fuzz_effect_archive", "glsl.set", fixtures::WriteResourceSet({{"viewquad", glsl.Build()}})});

  // Items with definitions (one with an emission that never ends) and
  // graphics, item 2 sharing item 0's graphics through the index entry.
  fixtures::CtrpFileSpec endless = AllKindsEffect();
  endless.groups[0].elements[0].wordB = 0xFFFF;
  const auto definition = fixtures::WriteCtrp(AllKindsEffect());
  seeds.push_back(
      {"fuzz_effect_set", "linked.pak",
       fixtures::WriteEffectSet(
           {{definition, textures}, {fixtures::WriteCtrp(endless), textures}, {definition, {}}}, {{2, 0}})});
  seeds.push_back(
      {"fuzz_effect_set", "plain.pak", fixtures::WriteEffectSet({{{1, 2}, {}}, {{3}, textures}})});

  // Render node data: an entry hierarchy with every array kind, and a node
  // of entries alone.
  {
    auto entries = [](std::initializer_list<std::pair<const char*, int32_t>> list) {
      std::vector<uint8_t> out;
      for (const auto& [name, parent] : list) {
        auto e = fixtures::SpriteEntry(name, parent);
        out.insert(out.end(), e.begin(), e.end());
      }
      return out;
    };
    fixtures::RenderNodeSpec full;
    full.arrayA.bytes = entries({{"root", -1}, {"spine", 0}, {"head", 1}, {"arm", 1}});
    full.arrayB.bytes = fixtures::PatternBytes(64, 3);
    full.arrayC.bytes = fixtures::PatternBytes(48, 4);
    full.arrayD.bytes = fixtures::PatternBytes(16, 5);
    full.arrayE.bytes = fixtures::PatternBytes(180, 6);
    full.arrayF.bytes = fixtures::PatternBytes(104, 7);
    seeds.push_back({"fuzz_render_node", "all_arrays.node", fixtures::WriteRenderNodeFile(full)});
    fixtures::RenderNodeSpec skeleton;
    skeleton.arrayA.bytes = entries({{"pelvis", -1}, {"thigh", 0}, {"shin", 1}, {"second", -1}, {"late", 5}});
    seeds.push_back({"fuzz_render_node", "entries.node", fixtures::WriteRenderNodeFile(skeleton)});
  }

  // Model data: an unskinned model of two batches, and a skinned one with
  // morph streams, blend records, two strips and named parameters.
  {
    fixtures::ModelNodeDataSpec plain;
    plain.batches = {fixtures::SimpleModelBatch(4, "stage"), fixtures::SimpleModelBatch(3, "floor")};
    seeds.push_back({"fuzz_model_node", "unskinned.node", fixtures::WriteModelDataFile(plain)});
    fixtures::ModelNodeDataSpec skinned;
    fixtures::ModelBatchSpec batch = fixtures::SimpleModelBatch(4, "face", 3);
    batch.formatIndex = 3;
    batch.blend.assign(4, {{1, 0.5f}, {2, 0.25f}, {1, 0.25f}});
    batch.strips = {{0, 1, 2}, {2, 1, 3}};
    batch.boneCount = 2;
    batch.boneIndices = {1, 2};
    batch.parameters = {{"materialColour", 0, {1, 2, 3, 4}}, {"baseMap", 15, {0}}};
    skinned.batches = {batch};
    for (int b = 0; b < 2; ++b) {
      fixtures::ModelBoneSpec bone;
      bone.name = b == 0 ? "root" : "head";
      bone.parent = b - 1;
      skinned.bones.push_back(bone);
    }
    skinned.bindingNames = {"facemap"};
    seeds.push_back({"fuzz_model_node", "skinned.node", fixtures::WriteModelDataFile(skinned)});
  }
}

// Image files of the graphics helper library: a PNG and texture containers
// of each kind, one of a block format.
void Images(std::vector<Seed>& seeds) {
  std::vector<uint32_t> argb;
  for (uint32_t i = 0; i < 12; ++i) argb.push_back(0xFF000000u | (i * 0x151515u));
  seeds.push_back({"fuzz_image_loader", "gradient.png", fixtures::WritePng(4, 3, argb)});
  auto container = [](uint16_t kind, uint32_t w, uint32_t h, uint32_t d, uint32_t levels, uint32_t format) {
    fixtures::TextureContainerSpec recipe;
    recipe.kind = kind;
    recipe.width = w;
    recipe.height = h;
    recipe.depth = d;
    recipe.levels = levels;
    recipe.format = format;
    return fixtures::WriteTextureContainer(recipe);
  };
  seeds.push_back({"fuzz_image_loader", "flat.gtex",
                   container(d3dx::container::kKind2D, 4, 4, 1, 3, d3d::kFormatA8R8G8B8)});
  seeds.push_back({"fuzz_image_loader", "cube.gtex",
                   container(d3dx::container::kKindCube, 2, 2, 1, 2, d3d::kFormatA8R8G8B8)});
  seeds.push_back({"fuzz_image_loader", "volume.gtex",
                   container(d3dx::container::kKindVolume, 2, 2, 4, 1, d3d::kFormatA8R8G8B8)});
  seeds.push_back({"fuzz_image_loader", "blocks.gtex", container(d3dx::container::kKind2D, 8, 4, 1, 1, 18)});
}

void Match(std::vector<Seed>& seeds) {
  {
    // Two records whose entries use every selector the run knows.
    fixtures::ActorPlacementRecordSpec first;
    first.entries = {{{1, 10, 0, 20, 512},
                      {2, -30, 0, 40, -512},
                      {6, 300, 5, -300, 1024},
                      {3, 0, 0, 0, 0},
                      {4, 1, 2, 3, 4},
                      {5, 9, 9, 9, 9},
                      {0, 0, 0, 0, 0}}};
    fixtures::ActorPlacementRecordSpec second;
    second.entries[0] = {2, 32767, -32768, 32767, 2048};
    seeds.push_back({"fuzz_placement_set", "placement.bin", fixtures::WriteActorPlacement({first, second})});
  }
  const std::vector<fixtures::ContactSpotSpec> spots = {
      {3, 0, 1.5f, 2.0f, -4.0f}, {33, -1, -0.25f, 0.5f, 8.0f}, {12, 2, 0.0f, 1.0f, 3.0f}};
  seeds.push_back({"fuzz_contact_spots", "spots48.pak",
                   fixtures::WritePack({{80, PackEntryKind::Plain, fixtures::WriteContactSpots(spots)}})});
  seeds.push_back({"fuzz_contact_spots", "spots40.pak",
                   fixtures::WritePack(
                       {{80, PackEntryKind::Zlib, fixtures::WriteContactSpots({spots[0], spots[1]}, 8)}})});
  fixtures::MatchDataPackSpec full;
  full.tables[0] = fixtures::MatchDataTable(4096 + 64, 1);
  full.tables[2] = fixtures::MatchDataTable(4096 + 16, 2);
  full.tableB = fixtures::MatchDataTable(256 + 32, 3);
  seeds.push_back({"fuzz_match_data_pack", "tables.pak", fixtures::WriteMatchDataPack(full)});
  fixtures::MatchDataPackSpec shortTables;
  shortTables.kind = PackEntryKind::Zlib;
  shortTables.tables[1] = fixtures::MatchDataTable(100, 4);
  shortTables.tableB = fixtures::MatchDataTable(255, 5);
  seeds.push_back({"fuzz_match_data_pack", "short.pak", fixtures::WriteMatchDataPack(shortTables)});
  {
    fixtures::TripRegionSpec flat;
    const float triangle[6] = {-10.0f, -10.0f, 10.0f, -10.0f, 0.0f, 10.0f};
    std::copy(std::begin(triangle), std::end(triangle), flat.triangle);
    flat.halfSize = 20.0f;
    flat.kind = 3;
    flat.group = 5;
    fixtures::TripRegionSpec moved = flat;
    moved.kind = 1;
    moved.matrix[12] = -30.0f;
    moved.matrix[3] = 20.0f;
    moved.matrix[7] = 40.0f;
    seeds.push_back({"fuzz_trip_shapes", "two_regions.bin", fixtures::WriteTripShapeData({flat, moved})});
    seeds.push_back({"fuzz_trip_shapes", "count_past_data.bin", fixtures::WriteTripShapeData({flat}, 3u)});
  }
  {
    auto bytes = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
    seeds.push_back({"fuzz_text_lines", "sections.txt",
                     bytes("; stage text\r\nLIGHT 0x1F 0b101\r\n\r\n  pos\t1.5 -2  ; x y\r\nEND")});
    seeds.push_back({"fuzz_text_lines", "double_byte.txt",
                     bytes("a\rXb c\x81\x40"
                           "d\n" +
                           std::string(600, 'r'))});
  }
  {
    // Filter, current layer, the 256 record lengths, then the stream.
    auto atts = [](uint8_t filter, uint8_t layer, const std::vector<uint8_t>& stream) {
      std::vector<uint8_t> out = {filter, layer};
      std::vector<uint8_t> lengths(256, 0);
      lengths[1] = 2;
      lengths[3] = 2;
      lengths[10] = 3;
      lengths[28] = 1;
      lengths[48] = 2;
      lengths[49] = 3;
      out.insert(out.end(), lengths.begin(), lengths.end());
      out.insert(out.end(), stream.begin(), stream.end());
      return out;
    };
    seeds.push_back({"fuzz_atts", "every_code.bin",
                     atts(255, 0, {3, 1, 48, 5, 49, 0x34, 0x12, 1, 0xFF, 10, 0x34, 0x12, 28, 0})});
    seeds.push_back({"fuzz_atts", "filtered_cut.bin", atts(10, 1, {48, 5, 3, 1, 10, 0x34})});
  }
  {
    // Animation 1 for the stage-prop animator (a jump, a pose, moves) and
    // the tracks of group 1 for the channel task (a key, commands).
    fixtures::MotionBankSpec props;
    props.lengthTable.assign(256, 0);
    props.lengthTable[5] = 3;
    fixtures::MotionSpec anim;
    anim.id = 1;
    anim.frameCount = 12;
    const float pos[3] = {10.0f, 20.0f, 30.0f};
    const float angles[3] = {0.5f, 1.0f, -2.0f};
    anim.blocks[0] = fixtures::ObjectFrameWriter().MoveRoot(2, 100, -50, 25).MoveNode(2, 1, 5, 5, 5).Block();
    anim.blocks[1] = fixtures::ObjectFrameWriter().Pose(3, pos, angles).BlockWithHeader({5, 0, 0});
    anim.blocks[3] =
        fixtures::ObjectFrameWriter().MoveRootFloat(1, 1.5f, 2.5f, 3.5f).Retarget(0, 1, 2, 3).Block();
    anim.blocks[5] = fixtures::ObjectFrameWriter().BlockWithHeader(fixtures::ObjectJumpByte(1));
    props.motions.push_back(anim);
    fixtures::MotionSpec track;
    track.id = 1;
    track.b = 10;
    track.frameCount = 20;
    const int16_t turn[3] = {1000, -2000, 3000};
    const uint16_t values[3] = {256, 512, 128};
    track.blocks[0] =
        fixtures::CmolRecordWriter().Command(159, {1, 0, 1, 0}).Key(1, pos, turn, values).Record();
    track.blocks[2] = fixtures::CmolRecordWriter().Command(200, {1}).Key(0, pos, turn, values).Record();
    track.blocks[4] = fixtures::CmolRecordWriter().Command(10, {0, 0}).Record();
    props.motions.push_back(track);
    seeds.push_back({"fuzz_stage_props", "props.bank", fixtures::WriteMotionBank(props)});
  }
}

// 'S4AT' event streams: control byte 0 (the title's length table, gate
// open), 4 (gate half shut), or 1 followed by a length table.
void Events(std::vector<Seed>& seeds) {
  using fixtures::S4atEventSpec;
  using fixtures::S4atOperands;
  using fixtures::S4atWord;
  std::vector<S4atEventSpec> every;
  for (uint32_t op = 0; op < kS4atOpcodeCount; ++op)
    if (kS4atRecordLengths[op] != 0 && op != kS4atOpRequestAction)
      every.push_back({uint8_t(op), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
  every.push_back({kS4atOpRequestAction, {1}});
  const auto everyStream = fixtures::WriteS4atEventStream(every);
  seeds.push_back({"fuzz_s4at_events", "every_opcode.bin", Concat({0}, everyStream)});
  seeds.push_back({"fuzz_s4at_events", "every_opcode_gated.bin", Concat({4}, everyStream)});
  const auto motion = fixtures::WriteS4atEventStream({
      {kS4atOpPhaseRate, {64, 20}},
      {kS4atOpContact, S4atOperands({{1, 3}, S4atWord(-20), S4atWord(40), S4atWord(0), {4, 0}})},
      {kS4atOpCmopParam, S4atOperands({{1}, S4atWord(100), S4atWord(6)})},
      {kS4atOpLook, {2, 1, 1}},
      {kS4atOpEndContact, {1, 4}},
      {kS4atOpSetSwitch, {2}},
      {kS4atOpRequestActionWord, S4atOperands({S4atWord(0x1234), {1, 8}})},
  });
  seeds.push_back({"fuzz_s4at_events", "motion_step.bin", Concat({0}, motion)});
  seeds.push_back({"fuzz_s4at_events", "cut_short.bin",
                   Concat({0}, std::vector<uint8_t>(motion.begin(), motion.begin() + 8))});
  std::vector<uint8_t> ownTable(kS4atRecordLengths.begin(), kS4atRecordLengths.end());
  ownTable[6] = 3;
  ownTable[250] = 2;
  seeds.push_back({"fuzz_s4at_events", "own_table.bin", Concat(Concat({1}, ownTable), {6, 1, 2, 250, 9, 0})});
}

void Motion(std::vector<Seed>& seeds) {
  using fixtures::JointAngles;
  using fixtures::JointFields;
  using fixtures::MotionStepWriter;
  const std::vector<uint8_t> kinds(std::begin(kJointKindTable), std::end(kJointKindTable));
  // The motion holder's kinds after its set-up in mode 1: compact kinds
  // widened, the ankles free.
  std::vector<uint8_t> live = kinds;
  for (uint8_t& k : live) k = k == 10 ? 2 : k == 14 ? 6 : k;
  live[15] = live[19] = 23;
  std::vector<JointAngles> keys;
  for (uint16_t i = 0; i < 21; ++i)
    keys.push_back(JointAngles{uint16_t(0x100 * i), uint16_t(0x80 * i), 0x40});
  const std::vector<uint8_t> pose =
      MotionStepWriter(live).ScriptHeader({1, 2}).PoseShort(2, 64, 0, -64, keys).bytes();
  const std::vector<uint8_t> masked =
      MotionStepWriter(live)
          .MaskedFloat(1, 1.0f, 2.0f, 3.0f, 0x100005, {keys[0], keys[2], keys[20]})
          .JointShort(5, 0, 64, 0, 0)
          .JointBuffer(6, 0)
          .Skip(1, 1)
          .JointKey(14, 3, keys[14])
          .bytes();
  fixtures::MotionBankSpec bank;
  bank.lengthTable = std::vector<uint8_t>(256, 0);
  bank.lengthTable[1] = 2;
  bank.lengthTable[82] = 3;
  fixtures::MotionSpec m;
  m.id = 2300;
  m.frameCount = 4;
  m.blocks = {{0, pose}, {2, masked}};
  fixtures::MotionSpec none;
  none.id = 2301;
  none.frameCount = 2;
  none.noStream = true;
  bank.motions = {m, none};
  seeds.push_back({"fuzz_motion_bank", "tagged.bank", fixtures::WriteMotionBank(bank)});
  bank.tag = fixtures::MotionBankTag::kUntagged;
  seeds.push_back({"fuzz_motion_bank", "untagged.bank", fixtures::WriteMotionBank(bank)});

  // First byte: flags (no mirror, no fixed count, frame 4).
  seeds.push_back({"fuzz_motion_step", "pose.step", Concat({0x4E}, pose)});
  seeds.push_back({"fuzz_motion_step", "masked_mirrored.step", Concat({0x4F}, masked)});
  // Malformed: a truncated opcode, joint 0x30, an end byte mid-step.
  seeds.push_back({"fuzz_motion_step", "truncated.step", {0x4E, 0x7E, 0, 1, 2}});
  seeds.push_back({"fuzz_motion_step", "joint30.step", {0x4E, 0x30, 0, 1, 2, 3, 4, 5, 6}});

  fixtures::BitPackedFrameWriter bits(live, fixtures::BitPackedWidths{});
  const int32_t t[3] = {16, -16, 32};
  std::vector<uint8_t> frames = bits.AllJoints(1, t, std::vector<JointFields>(21, JointFields{{5, 6, 7}}));
  const std::vector<uint8_t> selected =
      bits.Selected(0xC1, 0x5, t, {JointFields{{1, 2, 3}}, JointFields{{4, 5, 6}}});
  const std::vector<uint8_t> one = bits.OneJoint(14, 2, JointFields{{0x100, 0, 0}});
  const std::vector<uint8_t> root = bits.RootOnly(0, 64, 0, 64);
  frames.insert(frames.end(), selected.begin(), selected.end());
  frames.insert(frames.end(), one.begin(), one.end());
  frames.insert(frames.end(), root.begin(), root.end());
  seeds.push_back({"fuzz_bit_packed", "frames.bits", Concat({12, 12, 7, 8, 0}, frames)});
  std::vector<uint8_t> midEnd = one;
  midEnd.push_back(0x3E);
  midEnd.insert(midEnd.end(), one.begin(), one.end());
  seeds.push_back({"fuzz_bit_packed", "end_mid_step.bits", Concat({12, 12, 7, 8, 2}, midEnd)});

  const std::vector<uint8_t> events =
      MotionStepWriter(live)
          .ScriptHeader({1, 2})
          .RootShort(0, 64, 0, 0)
          .MaskedFloat(0, 0, 0, 0, 0x100005, {keys[0], keys[2], keys[20]}, true)
          .JointShort(5, 3, 64, 0, 0)
          .JointBuffer(6, 0, 6)
          .JointKey(14, 1, keys[14])
          .bytes();
  seeds.push_back({"fuzz_event_block50", "events.block", Concat({0x50}, events)});
  seeds.push_back({"fuzz_event_block50", "compact.block", Concat({0x11}, Concat({1, 9, 9}, frames))});
}

void MotionRecords(std::vector<Seed>& seeds) {
  fixtures::MotionTrackSpec half;
  half.id = 0;
  half.rotationFormat = 1;
  half.samplingMode = 0;
  half.positionType = 1;
  fixtures::MotionTrackSpec wide;
  wide.id = 3;
  wide.rotationFormat = 2;
  wide.samplingMode = 2;
  wide.positionType = 2;
  for (int k = 0; k < 4; ++k) {
    half.halfKeys.push_back({uint16_t(0x3C00 + k), 0x0000, 0xBC00});
    half.rotationKeys.push_back({uint8_t(k), 0x12, 0x34, 0x05, 0x80});
    wide.floatKeys.push_back({float(k), 0.5f, -1.0f});
    wide.rotationKeys.push_back(
        fixtures::RotationKeyFormat2(0x4000, uint16_t(0x1000 * k), int16_t(-300 * k)));
  }
  fixtures::MotionRecordSpec motion{40, 1, 0, 4, 1, {half, wide}, {}};
  const std::vector<uint8_t> block = fixtures::WriteMotionBlockTable({"Hips", "Spine"}, {motion});
  std::array<uint8_t, 256> lengths{};
  lengths[5] = 2;
  lengths[240] = 2;
  fixtures::EventTrackSpec events;
  events.id = 40;
  events.bank = 1;
  events.startEvents = {5, 1, 240, 0};
  events.records = {{1, {5, 2}}, {300, {5, 3, 240, 1}}};
  const std::vector<uint8_t> bare = fixtures::WriteEventBareTable(lengths, {events});
  std::vector<uint8_t> input(4);
  StoreBE32(input.data(), uint32_t(block.size()));
  input.insert(input.end(), block.begin(), block.end());
  input.insert(input.end(), bare.begin(), bare.end());
  seeds.push_back({"fuzz_motion_records", "two_tracks.records", input});

  // A camera event: three keys and an opening with a fade and a time jump,
  // a timed block with a shake and a retarget.
  fixtures::MotionRecordSpec cameraKeys;
  cameraKeys.id = 500;
  for (int k = 0; k < 3; ++k)
    cameraKeys.cameraKeys.push_back({0.1f * float(k), 0.0f, 0.0f, 1.0f, float(k), 1.0f, 5.0f});
  const std::vector<uint8_t> cameraBlock = fixtures::WriteMotionBlockTable({"Hips"}, {cameraKeys});
  std::array<uint8_t, 256> opcodeLengths{};
  opcodeLengths[1] = 2;
  opcodeLengths[15] = 3;
  opcodeLengths[18] = 6;
  opcodeLengths[113] = 2;
  fixtures::EventTrackSpec cameraEvents;
  cameraEvents.id = 500;
  cameraEvents.startEvents = {18, 1, 2, 3, 127, 9, 1, 2};
  cameraEvents.records = {{1, {15, 3, 10, 113, 0}}, {2, {1, 0}}};
  const std::vector<uint8_t> cameraBare = fixtures::WriteEventBareTable(opcodeLengths, {cameraEvents});
  std::vector<uint8_t> cameraInput(4);
  StoreBE32(cameraInput.data(), uint32_t(cameraBlock.size()));
  cameraInput.insert(cameraInput.end(), cameraBlock.begin(), cameraBlock.end());
  cameraInput.insert(cameraInput.end(), cameraBare.begin(), cameraBare.end());
  seeds.push_back({"fuzz_motion_records", "camera_event.records", cameraInput});

  // A 'CMOP' stream: a plain key, a mask item, a jump loop and a position item.
  fixtures::MotionBankSpec bank;
  bank.lengthTable = std::vector<uint8_t>(256, 0);
  bank.lengthTable[0x01] = 2;
  bank.lengthTable[0x02] = 1;
  fixtures::MotionSpec m;
  m.id = 7;
  m.frameCount = 4;
  m.blocks = {{0, {0x00, 0x01, 1, 2, 3, 4, 0x79, 0x00, 0x03, 0x00, 1, 1, 1, 1, 2, 2, 2, 2}},
              {1, {0x82, 0x01, 0x00, 0x00, 0x01, 0, 0, 0, 0}},
              {2, {0x7b, 0x02, 0x01, 1, 0, 2, 0, 3, 0, 0}}};
  bank.motions = {m};
  seeds.push_back({"fuzz_cmop_stream", "keys_and_jumps.bank", fixtures::WriteMotionBank(bank)});
}

void Cmif(std::vector<Seed>& seeds) {
  const fixtures::CmifSampleSet sample = fixtures::BuildCmifSampleSet(2);
  seeds.push_back({"fuzz_cmif_content_table", "sample.tbl", sample.contentTable});
  fixtures::CmifContentTableSpec table;
  table.width = 3;
  table.height = 2;
  table.grid = {0, 1, 0xFFFF, 1, 0, 5};
  table.pairs = {{0, 0}, {1, 1}};
  table.recordsA = {{3, "aaaarout"}, {5, "bbbbrout"}};
  table.recordsB = {{4, "aaaascrp"}, {6, "bbbbscrp"}};
  seeds.push_back({"fuzz_cmif_content_table", "three_by_two.tbl", fixtures::WriteCmifContentTable(table)});
  seeds.push_back({"fuzz_cmif_packs", "cmifdata.pak", sample.dataPack});
  seeds.push_back({"fuzz_cmif_script", "sample.pak", fixtures::WriteCmifScriptPack(sample.script)});
  fixtures::CmifScriptSpec cycle;
  fixtures::CmifNodeSpec a;
  a.values[0] = 1;
  a.successors = {1, 0, 0, 0};
  fixtures::CmifNodeSpec b = a;
  b.values[0] = 3;
  b.values[1] = 100;
  b.successors = {0, 0, 0, 0};
  cycle.nodes = {a, b};
  seeds.push_back({"fuzz_cmif_script", "cycle.pak", fixtures::WriteCmifScriptPack(cycle)});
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

  fixtures::SaveImageSpec image;
  image.section1 = Repeated("store ", 2000);
  image.section2 = Repeated("statics ", 500);
  image.section3 = Repeated("side", 7);
  seeds.push_back({"fuzz_save_image", "valid.bin", fixtures::WriteSaveImage(image)});
  image.damage = fixtures::SaveImageDamage::kChecksum;
  seeds.push_back({"fuzz_save_image", "bad_sum.bin", fixtures::WriteSaveImage(image)});
  image.damage = fixtures::SaveImageDamage::kShort;
  seeds.push_back({"fuzz_save_image", "short.bin", fixtures::WriteSaveImage(image)});

  // The 'HMCl' machines' tables: both entries in one pack, a part record.
  std::vector<fixtures::HmclTableRecordSpec> rows(3);
  for (uint16_t i = 0; i < 3; ++i) {
    rows[i].stateId = uint16_t(10 + i);
    rows[i].fields = {uint16_t(100 + i), uint16_t(0x0102)};
    rows[i].singles = {uint8_t(i), 0xFF};
  }
  seeds.push_back({"fuzz_hmcl_state_table", "state.bin",
                   fixtures::WriteHmclTablePack(fixtures::kHmclStateTableShape, rows, 5)});
  seeds.push_back({"fuzz_hmcl_state_table", "mode.bin",
                   fixtures::WriteHmclTablePack(fixtures::kHmclModeTableShape, rows)});
  // A preview scene's owner pack: both tagged entries.
  seeds.push_back(
      {"fuzz_owner_pack", "both.bin",
       fixtures::WritePreviewPack({{0, "MMPS", 1, {1, 2, 3, 4}}, {10, "MMMN", 0x01020304, {9, 8, 7}}})});
  // The fighters' placement and buffer group payloads.
  fixtures::PlacementSpec placement;
  placement.pointA = {1.0f, 2.0f, 3.0f};
  placement.pointB = {-1.0f, 0.5f, 4.0f};
  placement.records = {{100, 1, 2, 3, 4, 5, 6, 7, 8}, {201, 9, 10, 11, 12, 13, 14, 15, 16}};
  seeds.push_back({"fuzz_fighter_placement", "placement.bin", fixtures::WritePlacementPayload(placement)});
  fixtures::BufferGroupSpec bufferGroup;
  bufferGroup.list0 = {1, 2};
  bufferGroup.list1 = {3};
  bufferGroup.list2 = {{4, 5, 6}};
  seeds.push_back(
      {"fuzz_fighter_placement", "buffer_group.bin", fixtures::WriteBufferGroupPayload(bufferGroup)});
  // The preview's light data: a motion bank as entry 0.
  fixtures::MotionBankSpec bank;
  bank.motions.push_back({1, 0, 0, 2, false, {{0, {1, 2}}, {1, {3}}}});
  seeds.push_back({"fuzz_ligx_pack", "bank.bin", fixtures::WriteLigxPack(fixtures::WriteMotionBank(bank))});
}

// The stage's figure-reaction data: a control byte (the range table k in
// its low three bits), then the entry.
void StageFigures(std::vector<Seed>& seeds) {
  fixtures::ReactionRangeSpec a{10, 19, 50, 20, 0x0103, {}, 0};
  fixtures::ReactionRangeSpec b{30, 39, 100, 0, 2, {}, 2};
  a.chance.fill(60);
  b.chance.fill(99);
  seeds.push_back({"fuzz_reaction_tables", "settings.bin",
                   Concat({5}, fixtures::WriteReactionSettings({{{3, 5, 4, 2, 6}, {25, 0, 0, 0, 0}}}))});
  seeds.push_back(
      {"fuzz_reaction_tables", "two_ranges.bin", Concat({0}, fixtures::WriteReactionRangeTable({a, b}))});
  seeds.push_back(
      {"fuzz_reaction_tables", "count_past_end.bin", Concat({1}, fixtures::WriteReactionRangeTable({a}, 9))});
  seeds.push_back(
      {"fuzz_reaction_tables", "unsorted.bin", Concat({2}, fixtures::WriteReactionRangeTable({b, a}))});
  // TGA images: a control byte (bit 0 flip, bit 1 swap palette), the file.
  std::vector<uint8_t> pixels32;
  for (uint8_t i = 0; i < 12; ++i) pixels32.insert(pixels32.end(), {i, uint8_t(2 * i), uint8_t(3 * i), 0xFF});
  seeds.push_back({"fuzz_tga_image", "true_colour_bottom_up.bin",
                   Concat({1}, fixtures::WriteTga({4, 3, 2, 32, 0, {}, {}, pixels32}))});
  seeds.push_back({"fuzz_tga_image", "mapped_right_to_left.bin",
                   Concat({3}, fixtures::WriteTga(
                                   {2, 2, 1, 8, 0x10, {'i', 'd'}, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 1, 0}}))});
  // Node value arrays: a pack with entry 0.
  const auto values = fixtures::WriteNodeValues({{3, 10, 1.0f, 2.0f, 3.0f}, {0, 192, 4.0f, 5.0f, 6.0f}});
  seeds.push_back(
      {"fuzz_node_values", "two_records.pak", fixtures::WritePack({{0, PackEntryKind::Plain, values}})});
  seeds.push_back({"fuzz_node_values", "zlib.pak", fixtures::WritePack({{0, PackEntryKind::Zlib, values}})});
  seeds.push_back(
      {"fuzz_node_values", "bad_group.bin", fixtures::WriteNodeValues({{12, 1, 0.0f, 0.0f, 0.0f}})});
  // The 'CMOL' resource: a pack whose entry 0 is a motion bank.
  fixtures::MotionBankSpec cmolBank;
  fixtures::MotionSpec standby;
  standby.id = 1777;
  standby.frameCount = 2;
  standby.blocks[0] = {0x61, 0};
  cmolBank.motions = {standby};
  seeds.push_back({"fuzz_cmol_resource", "bank.pak",
                   fixtures::WritePack({{0, PackEntryKind::Zlib, fixtures::WriteMotionBank(cmolBank)}})});
  seeds.push_back({"fuzz_cmol_resource", "no_entry_zero.pak",
                   fixtures::WritePack({{1, PackEntryKind::Plain, fixtures::WriteMotionBank(cmolBank)}})});
  seeds.push_back({"fuzz_tga_image", "top_down.bin",
                   Concat({0}, fixtures::WriteTga({4, 3, 2, 32, 0x20, {}, {}, pixels32}))});
}

// The stage display's placement tables: two groups, a group whose records
// run past the table, and a count larger than the groups written.
void StageTables(std::vector<Seed>& seeds) {
  const std::vector<fixtures::PlacementRecordSpec> records = {
      {10, 0, 500, 0.5f}, {-10, 0, 500, 1.0f}, {0, 5, 800, 0.0f}};
  seeds.push_back({"fuzz_placement_table", "two_groups.bin",
                   fixtures::WritePlacementTable({{0, 1, 1}, {1, 2, 25}}, records)});
  seeds.push_back(
      {"fuzz_placement_table", "records_past_end.bin", fixtures::WritePlacementTable({{2, 5, 3}}, records)});
  seeds.push_back({"fuzz_placement_table", "count_past_groups.bin",
                   fixtures::WritePlacementTable({{0, 1, 1}}, records, 9)});
}

// The results screen's rewards: a balance, five level rows, the rewards,
// the winner, the sequence code, the actor's side and both sides' gains; a
// plain win and one at the limits of every sum.
void ResultsRewards(std::vector<Seed>& seeds) {
  auto write = [](int32_t balance, int32_t points, int32_t level, int32_t reward, int32_t gain) {
    ByteWriter w;
    w.BE32(uint32_t(balance));
    for (int k = 0; k < 5; ++k) {
      w.BE32(uint32_t(points));
      w.BE32(uint32_t(level));
    }
    w.BE32(uint32_t(reward));
    w.BE32(uint32_t(-reward));
    w.U8(0);    // winner
    w.BE32(0);  // sequence code
    w.U8(0);    // side
    for (int k = 0; k < 10; ++k) w.BE32(uint32_t(gain));
    return w.Take();
  };
  seeds.push_back({"fuzz_results_rewards", "win.bin", write(1000, 800, 5, 500, 450)});
  seeds.push_back(
      {"fuzz_results_rewards", "limits.bin", write(INT32_MAX, INT32_MAX, 98, INT32_MAX, INT32_MAX)});
}

// The appearance module: a skin component with its palette images (the
// painter's input: a 100-byte descriptor, the component's size, the
// destination's, then length-prefixed image files) and a skeleton of body
// and part bones with a chain-point pair (the assembly's input).
void Appearance(std::vector<Seed>& seeds) {
  ByteWriter painter;
  for (int i = 0; i < 100; ++i) painter.U8(i == 2 ? 1 : i == 60 || i == 64 ? 255 : i == 95 ? 1 : 0);
  painter.LE16(12);  // component 12 x 10
  painter.LE16(10);
  painter.U8(15);  // destination 16 x 12
  painter.U8(11);
  painter.LE16(0);
  std::vector<uint32_t> palette(256);
  for (uint32_t i = 0; i < 256; ++i) palette[i] = 0xFF000000u | i * 0x010203u;
  std::vector<uint8_t> indices(12 * 10);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i * 5);
  const auto image = [&](const std::vector<uint8_t>& file) {
    painter.LE16(uint16_t(file.size()));
    for (uint8_t b : file) painter.U8(b);
  };
  image(fixtures::WriteColourMappedImage(12, 10, indices, palette));
  image(fixtures::WriteTrueColourImage(6, 5, std::vector<uint32_t>(30, 0x80402010u)));
  image(fixtures::WriteColourMappedImage(3, 2, {1, 2, 3, 4, 5, 6}, palette));
  image(fixtures::WriteTrueColourImage(6, 5, std::vector<uint32_t>(30, 0xFF00FF00u)));
  image(fixtures::WriteColourMappedImage(24, 20, std::vector<uint8_t>(480, 7), palette));
  seeds.push_back({"fuzz_skin_painter", "layered.bin", painter.Take()});

  ByteWriter rig;
  const struct {
    const char* name;
    float y;
    int32_t parent;
  } body[] = {{"root", 0, -1}, {"hips", 10, 0}, {"chest", 5, 1}}, part[] = {{"chest", 6, 1}, {"head", 3, 4}};
  rig.U8(3);
  rig.U8(2);
  rig.U8(0);  // part slot 2
  rig.U8(2);  // two chain points
  const auto bone = [&](const char* name, float y, int32_t parent) {
    char bytes[16] = {};
    std::strncpy(bytes, name, 15);
    for (char c : bytes) rig.U8(uint8_t(c));
    for (float f : {0.0f, y, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}) rig.BEFloat(f);
    rig.BE32(uint32_t(parent));
    for (int i = 0; i < 28; ++i) rig.U8(0);
  };
  for (const auto& b : body) bone(b.name, b.y, b.parent);
  for (const auto& b : part) bone(b.name, b.y, b.parent);
  for (const auto& [g, x] : {std::pair{4, 0.5f}, std::pair{6, 0.0f}}) {
    rig.BE32(uint32_t(g));
    rig.BEFloat(x);
    rig.BEFloat(30.0f);
    rig.BEFloat(0.0f);
  }
  seeds.push_back({"fuzz_skeleton_assembly", "chain_pair.bin", rig.Take()});
}

}  // namespace

void Arena(std::vector<Seed>& seeds) {
  fixtures::StagePackSpec recipe;
  recipe.layoutText =
      fixtures::WriteLayoutText({{5, {"s", "a"}}, {9, {"f(1,2,3)", "lg(55)", "m(7)"}}, {804, {"x"}}});
  fixtures::TreeNodeSpec root;
  root.name = "root";
  fixtures::TreeNodeSpec leaf;
  leaf.name = "leaf";
  leaf.secondName = "other";
  root.children.push_back(leaf);
  recipe.treeTextA = fixtures::WriteNodeTreeText(root, kNodeTreeKeyword);
  recipe.treeTextB = recipe.treeTextA;
  seeds.push_back({"fuzz_stage_pack", "stage.pak", fixtures::WriteStagePack(recipe)});
  const std::string tree = recipe.treeTextA;
  seeds.push_back({"fuzz_stage_pack", "tree.txt", std::vector<uint8_t>(tree.begin(), tree.end())});
  // The single items: configuration text, part switches, texture sets, the
  // ring's and the single models, the motion tables.
  fixtures::StagePackSpec items;
  items.configText = fixtures::WriteStageConfigText({{"wall", 2}, {"floor", 1}});
  items.partSwitches = {{5, 1, 2, {0, 0}}, {804, 3, 4, {1, 1}}};
  items.motionTables = {std::vector<uint8_t>(80, 1), std::vector<uint8_t>(16, 0)};
  fixtures::ModelNodeDataSpec model;
  model.batches = {fixtures::SimpleModelBatch(4, "ring")};
  const std::vector<uint8_t> modelFile = fixtures::WriteModelDataFile(model);
  for (uint16_t key : {953, 956, 973, 5000}) items.otherEntries.push_back({key, modelFile});
  const std::vector<uint8_t> textures =
      fixtures::WriteResourceSet({{"wall", {1, 2, 3, 4}}, {"floor", {5, 6}}});
  for (uint16_t key : {400, 401, 403}) items.otherEntries.push_back({key, textures});
  seeds.push_back({"fuzz_stage_pack", "items.pak", fixtures::WriteStagePack(items)});
}

// The front end's packs: vibration patterns in both byte orders, the menu
// record table and the id record pack.
void FrontEnd(std::vector<Seed>& seeds) {
  const std::vector<fixtures::VibrationPatternSpec> patterns = {
      {1, {{0x01, 0x10}}}, {2, {{0xFF, 0xFF}, {0x04, 0x01}, {0x02, 0x00}}}, {0, {{0x03, 0x7F}}}};
  seeds.push_back(
      {"fuzz_vibration_pack", "little_endian.pak", fixtures::WriteVibrationPack(patterns, false)});
  seeds.push_back({"fuzz_vibration_pack", "big_endian.pak", fixtures::WriteVibrationPack(patterns, true)});
  seeds.push_back(
      {"fuzz_vibration_pack", "zlib.pak", fixtures::WriteVibrationPack(patterns, true, PackEntryKind::Zlib)});
  std::vector<fixtures::MenuFileRecordSpec> records;
  for (int32_t k = 0; k < 6; ++k) {
    fixtures::MenuFileRecordSpec r;
    r.key = 10 * (k + 1);
    r.groupKey = k / 2;
    r.kind = uint8_t(k % 3);
    r.tag = 100 + k;
    r.options = k == 2 ? 0x2u : 0u;
    r.skip = k == 4;
    r.switches = uint16_t(1u << k);
    records.push_back(r);
  }
  seeds.push_back({"fuzz_menu_record_table", "menu.pak", fixtures::WriteMenuRecordPack(records, 5)});
  seeds.push_back({"fuzz_menu_record_table", "menu.bin", fixtures::WriteMenuRecordTable(records, 8)});
  std::vector<fixtures::IdRecordEntrySpec> entries;
  for (uint16_t id : {7, 8, 9, 20}) {
    std::vector<uint8_t> record(420, uint8_t(id));
    entries.push_back({id, 1, 424, record});
  }
  entries.push_back({21, 1, 420, std::vector<uint8_t>(420, 1)});
  seeds.push_back({"fuzz_id_record_pack", "records.pak", fixtures::WriteIdRecordPack(entries)});
}

// The two-player lobby: a whole exchange on the host and on the other
// machine, then hostile messages one by one.
void Lobby(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  using fixtures::LobbyWord;
  using fixtures::WriteLobbyMessage;
  const Bytes member = fixtures::LobbyMemberInfo(0, "Orsolya");
  const std::vector<Bytes> exchange = {
      WriteLobbyMessage(5, 0x100, LobbyWord(1)),
      WriteLobbyMessage(5, 0x300, member),
      WriteLobbyMessage(5, 0x400, fixtures::LobbyIdPair(3, 0)),
      WriteLobbyMessage(5, 0x500, fixtures::LobbyPlayerData(50)),
      WriteLobbyMessage(5, 0x550, LobbyWord(0)),
      WriteLobbyMessage(5, 0x560, LobbyWord(1)),
      WriteLobbyMessage(5, 0x600, LobbyWord(1)),
      WriteLobbyMessage(5, 0x610, LobbyWord(1)),
      WriteLobbyMessage(5, 0x562, LobbyWord(0)),
      WriteLobbyMessage(5, 0x552, LobbyWord(0)),
      WriteLobbyMessage(5, 0x410, LobbyWord(0)),
  };
  seeds.push_back({"fuzz_lobby_message", "host_exchange.bin", fixtures::WriteLobbyInput(1, 2, 0, exchange)});
  std::vector<Bytes> replies;
  for (uint16_t id : {0x101, 0x301, 0x401, 0x411, 0x501, 0x551, 0x553, 0x561, 0x563, 0x601, 0x611}) {
    replies.push_back(WriteLobbyMessage(0, id, LobbyWord(1)));
  }
  replies.push_back(WriteLobbyMessage(0, 0x200, fixtures::LobbyRecordImage(19, member)));
  replies.push_back(WriteLobbyMessage(0, 0x221, LobbyWord(13)));
  seeds.push_back({"fuzz_lobby_message", "guest_exchange.bin", fixtures::WriteLobbyInput(0, 2, 0, replies)});
  auto hostile = [&](const char* name, uint8_t host, uint8_t inUse, const Bytes& message) {
    seeds.push_back({"fuzz_lobby_message", name, fixtures::WriteLobbyInput(host, inUse, 0, {message})});
  };
  hostile("join_short.bin", 1, 2, WriteLobbyMessage(5, 0x300, Bytes(71, 0)));
  hostile("join_unterminated.bin", 1, 2,
          WriteLobbyMessage(5, 0x300, fixtures::LobbyMemberInfo(1, std::string(16, 'A'))));
  hostile("join_slot_7.bin", 1, 2, WriteLobbyMessage(5, 0x300, fixtures::LobbyMemberInfo(7, "x")));
  hostile("sync_from_peer.bin", 0, 2, WriteLobbyMessage(4, 0x201, fixtures::LobbyRecordImage(19, member)));
  hostile("sync_bad_state.bin", 0, 2, WriteLobbyMessage(0, 0x200, fixtures::LobbyRecordImage(5, member)));
  hostile("hello_in_use_255.bin", 1, 255, WriteLobbyMessage(5, 0x100, LobbyWord(1)));
  hostile("unlock_slot_2.bin", 1, 4, WriteLobbyMessage(5, 0x562, LobbyWord(2)));
}

// The lockstep session: datagrams behind a session-state selector and a
// frame count, as records {u8 connection, u16 length, bytes}.
// A listed session's settings as a reply carries them, from the layout: the
// source index, 18 words, a 16-byte name, the 64-bit value, two words and
// three floats (big-endian), zero-padded to 128 bytes.
std::vector<uint8_t> SettingsImageSeed(int32_t mode, int32_t players, const char* name, size_t nameBytes) {
  std::vector<uint8_t> image(128, 0);
  StoreBE32(image.data(), 0xFFFFFFFFu);
  StoreBE32(image.data() + 4, uint32_t(mode));
  StoreBE32(image.data() + 4 + 2 * 4, 1);
  StoreBE32(image.data() + 4 + 3 * 4, uint32_t(players));
  std::memcpy(image.data() + 76, name, nameBytes);
  StoreBE64(image.data() + 92, 0x0009000000001234ull);
  StoreBEFloat(image.data() + 108, 1.5f);
  return image;
}

void SettingsImage(std::vector<Seed>& seeds) {
  seeds.push_back({"fuzz_settings_image", "two_players.bin", SettingsImageSeed(1, 2, "host", 4)});
  seeds.push_back(
      {"fuzz_settings_image", "mode_3_unterminated.bin", SettingsImageSeed(3, 4, "0123456789abcdef", 16)});
  std::vector<uint8_t> shortImage = SettingsImageSeed(2, 3, "x", 1);
  shortImage.pop_back();
  seeds.push_back({"fuzz_settings_image", "short.bin", shortImage});
}

void Lockstep(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto record = [](uint8_t connection, const Bytes& datagram) {
    Bytes r{connection, uint8_t(datagram.size() >> 8), uint8_t(datagram.size())};
    r.insert(r.end(), datagram.begin(), datagram.end());
    return r;
  };
  const uint8_t* marker = kLockstepRecordMarker;
  const Bytes session = fixtures::WritePeerDatagram(
      marker, 1,
      {fixtures::PeerInputNone(1), fixtures::PeerInputData(1, 50, {1, 2, 3}), fixtures::PeerControl(10, 12),
       fixtures::PeerSwitch(3, 1, 1, 1), fixtures::PeerGameData(200, 1, 0, {9, 9}), fixtures::PeerDelay(8)});
  const Bytes setup = fixtures::WritePeerDatagram(
      marker, 2,
      {fixtures::PeerControl(7, 8), fixtures::PeerControl(0, 8), fixtures::PeerControl(1, 12, {0, 7}),
       fixtures::PeerControl(8, 12, {0, 3}), fixtures::PeerControl(9, 8)});
  const Bytes ending = fixtures::WritePeerDatagram(
      marker, 1,
      {fixtures::PeerControl(3, 8), fixtures::PeerControl(4, 8), fixtures::PeerControl(5, 8),
       fixtures::PeerLeave(1), fixtures::PeerStop(0, 0), fixtures::PeerJoinRequest(5, 0, 1, 1),
       fixtures::PeerJoinGrant(5, 0, 0), fixtures::PeerRelay({1, 2})});
  for (uint8_t state = 0; state < 16; ++state) {
    Bytes input{state, 3};
    for (const Bytes* d : {&setup, &session, &ending}) {
      const Bytes r = record(d == &setup ? 1 : 0, *d);
      input.insert(input.end(), r.begin(), r.end());
    }
    seeds.push_back({"fuzz_lockstep_datagram", "state_" + std::to_string(state) + ".bin", input});
  }
  auto hostile = [&](const char* name, const Bytes& datagram) {
    seeds.push_back({"fuzz_lockstep_datagram", name, Concat({5, 1}, record(0, datagram))});
  };
  hostile("size_zero.bin", fixtures::WritePeerDatagram(marker, 1, {{2, 0, 0, 1}}));
  hostile("length_beyond.bin", fixtures::WritePeerDatagram(marker, 1, {fixtures::PeerControl(10, 12)}, 2000));
  hostile("kind_12.bin", fixtures::WritePeerDatagram(marker, 1, {fixtures::PeerControl(12, 8)}));
  hostile("id_16.bin", fixtures::WritePeerDatagram(marker, 16, {fixtures::PeerControl(1, 12, {0xFF, 0xFF})}));
  hostile("switch_32.bin", fixtures::WritePeerDatagram(marker, 1, {fixtures::PeerSwitch(32, 1, 1, 1)}));
  // Texts, raw service message blocks and fragments.
  auto message = [&](const char* name, uint8_t selector, const Bytes& bytes) {
    seeds.push_back({"fuzz_online_messages", name, Concat({selector}, bytes)});
  };
  message("text_ascii.bin", 0, {12, 'P', 'l', 'a', 'y', 'e', 'r'});
  message("text_utf8.bin", 0, {5, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80});
  message("text_cut.bin", 0, {3, 'a', 0xE2, 0x82});
  message("raw4.bin", 1, {0, 0, 0, 7, 1, 2, 3});
  message("raw4_short.bin", 1, {0, 0});
  message("raw12.bin", 2, Bytes(40, 0x11));
  message("raw12_short.bin", 2, Bytes(11, 0x22));
  message("raw_too_long.bin", 1, Bytes(1153, 0x33));
  {
    Bytes f{1, 0x08, 0x00, 7, 3, 0x06, 0x00};  // owner 1, 2048 bytes, transfer 7, 3 chunks, 1536 bytes
    for (uint8_t i = 0; i < 3; ++i) {
      const Bytes chunk = Bytes(512, uint8_t(i));
      f.push_back(i);
      f.push_back(0x02);
      f.push_back(0x00);
      f.insert(f.end(), chunk.begin(), chunk.end());
    }
    message("fragments.bin", 3, f);
    message("fragments_beyond.bin", 3, {1, 0x00, 0x10, 7, 2, 0x40, 0x00, 0, 0x00, 0x20, 1, 2});
  }
  hostile("membership.bin", {0, 10, kMembershipDatagramTag[0], kMembershipDatagramTag[1],
                             kMembershipDatagramTag[2], kMembershipDatagramTag[3], 1, 2, 3, 4, 5, 6});
}

// One peer transport: datagrams of transport packets (the packet flags are
// the delivery layer's packet type) behind a selector {bit 0 connecting,
// bits 1..7 the read capacity / 9}, as records {u16 length, bytes}.
void PeerTransportSeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto record = [](const Bytes& datagram) {
    Bytes r{uint8_t(datagram.size() >> 8), uint8_t(datagram.size())};
    r.insert(r.end(), datagram.begin(), datagram.end());
    return r;
  };
  const uint8_t* marker = kLockstepRecordMarker;
  const Bytes data = fixtures::WritePeerDatagram(marker, kTransportPacketData, {{1, 2, 3, 4}, {5, 6}});
  Bytes two = fixtures::WritePeerDatagram(marker, kTransportPacketData, {Bytes(40, 7)});
  const Bytes second = fixtures::WritePeerDatagram(marker, kTransportPacketData, {Bytes(300, 8)});
  two.insert(two.end(), second.begin(), second.end());
  const Bytes accept = fixtures::WritePeerDatagram(marker, kTransportPacketAccept, {});
  const Bytes connect = fixtures::WritePeerDatagram(marker, kTransportPacketConnect, {});
  const Bytes close = fixtures::WritePeerDatagram(marker, kTransportPacketClose, {});
  auto seed = [&](const char* name, uint8_t selector, const std::vector<Bytes>& datagrams) {
    Bytes input{selector};
    for (const Bytes& d : datagrams) {
      const Bytes r = record(d);
      input.insert(input.end(), r.begin(), r.end());
    }
    seeds.push_back({"fuzz_peer_transport", name, input});
  };
  seed("data.bin", 0x40, {data, two});
  seed("short_reads.bin", 0x02, {two, data});
  seed("connect.bin", 0x41, {accept, data, close});
  seed("answer.bin", 0x40, {connect, data, close});
  const Bytes bad_marker = fixtures::WritePeerDatagram(kMembershipDatagramTag, 0, {{1, 2}});
  seed("hostile.bin", 0x40,
       {fixtures::WritePeerDatagram(marker, 0, {{1, 2}}, 900), bad_marker, Bytes(1500, 0), Bytes{0, 6, 'G'},
        Concat(data, {0}), data});
}

// The online library: tagged values behind their reader's selector byte,
// and runs of peer messages for a hosting library.
void Online(std::vector<Seed>& seeds) {
  using fixtures::TaggedWriter;
  auto tagged = [&](const char* name, uint8_t selector, TaggedWriter w) {
    seeds.push_back({"fuzz_online_tagged", name, Concat({selector}, w.Take())});
  };
  tagged("bool.bin", 0, TaggedWriter().Bool(true).Bool(false));
  tagged("int32.bin", 5, TaggedWriter().Int32(-129).Int32(200).Int32(-2147483647 - 1));
  tagged("uint.bin", 6, TaggedWriter().UInt(5).UInt(300).UInt(70000));
  tagged("int64.bin", 7, TaggedWriter().Int64(-2147483649LL).Int64(4294967295LL));
  tagged("uint64.bin", 8, TaggedWriter().UInt64(0xFFFFFFFFFFFFFFFFull).UInt64(1));
  tagged("text.bin", 11, TaggedWriter().Text("abc").Text(""));
  tagged("text_length_near_2_32.bin", 11, TaggedWriter().Tag(12, 3).Raw({0xFF, 0xFF, 0xFF, 0xFF, 'x'}));
  tagged("block.bin", 12, TaggedWriter().Block(std::vector<uint8_t>(1024, 0x5A)));
  tagged("block_too_long.bin", 12, TaggedWriter().Block(std::vector<uint8_t>(1025, 0x5A)));
  tagged("variant_text.bin", 14, TaggedWriter().Byte(12).UInt(3).Text("abc"));
  tagged("variant_block.bin", 14, TaggedWriter().Byte(13).UInt(4).Block({1, 2, 3, 4}));
  tagged("variant_length_near_2_32.bin", 14, TaggedWriter().Byte(13).UInt(0xFFFFFFFFu).Block({1, 2, 3, 4}));
  tagged("variant_u64.bin", 14, TaggedWriter().Byte(9).UInt64(0x0102030405060708ull));
  seeds.push_back({"fuzz_online_tagged", "peer_address.bin",
                   Concat({15}, fixtures::WritePeerAddress(0x7F000001, 1000, 40000))});
  tagged("triple.bin", 16, TaggedWriter().Byte3(0).UInt(3).Block({1, 2, 3}));
  tagged("triple_size_near_2_32.bin", 16, TaggedWriter().Byte3(0).UInt(0xFFFFFFF0u).Block({1, 2, 3}));
  fixtures::SessionDescriptionSpec description;
  seeds.push_back(
      {"fuzz_online_tagged", "descriptor.bin", Concat({17}, fixtures::WriteSessionDescription(description))});
  seeds.push_back({"fuzz_online_tagged", "session_info.bin",
                   Concat({18}, fixtures::WriteSessionDescription(description))});
  tagged("named_record.bin", 19,
         TaggedWriter()
             .UInt(2)
             .UInt(0x10000011)
             .Byte(6)
             .Int32(-5)
             .UInt(0x20000012)
             .Byte(9)
             .UInt64(77)
             .Int64(-1)
             .UInt64(2)
             .Block({0, 9, 0, 0, 0, 0, 0, 1})
             .Text("Player")
             .Byte(3)
             .UInt(0xFFFFFFFFu));
  tagged("named_record_16_byte_name.bin", 19,
         TaggedWriter()
             .UInt(0)
             .Int64(0)
             .UInt64(0)
             .Block({0, 0, 0, 0, 0, 0, 0, 1})
             .Text("sixteen-byte-nam")
             .Byte(0)
             .UInt(0));
  tagged("id_list.bin", 20,
         TaggedWriter()
             .UInt(2)
             .UInt64(0)
             .UInt(0)
             .UInt(2)
             .Block({0, 9, 0, 0, 0, 0, 0, 1})
             .Block({0, 9, 0, 0, 0, 0, 0, 2}));
  tagged("online_array.bin", 21,
         TaggedWriter().UInt(1).Block({0, 9, 0, 0, 0, 0, 0, 3}).UInt(3).Text("abc").UInt(4).Bool(true));
  seeds.push_back({"fuzz_online_tagged", "name_and_id.bin",
                   Concat({22}, fixtures::WriteIdentity("abc", 0x0009000000000002ull, true))});
  tagged("string.bin", 24, TaggedWriter().UInt(3).Text("abc").UInt(0));
  tagged("property_list.bin", 25, TaggedWriter().UInt(1).UInt(0x10000021).Byte(7).UInt(9));
  tagged("property_count_near_2_32.bin", 25, TaggedWriter().UInt(0xFFFFFFFFu).UInt(1).Byte(7).UInt(9));
  tagged("ids.bin", 26,
         TaggedWriter()
             .Block(std::vector<uint8_t>(8, 1))
             .Block(std::vector<uint8_t>(4, 2))
             .Block(std::vector<uint8_t>(8, 3))
             .Block(std::vector<uint8_t>(16, 4))
             .Block(std::vector<uint8_t>(84, 5)));

  using fixtures::PeerMessageRecord;
  using fixtures::WriteChunkHeader;
  auto messages = [&](const char* name, const std::vector<PeerMessageRecord>& records) {
    seeds.push_back({"fuzz_online_peer_message", name, fixtures::WritePeerMessageInput(records)});
  };
  const PeerMessageRecord frame{3, 0, 0, {}, {}};
  messages("every_kind.bin", {{0, 1, 1, TaggedWriter().UInt(1).UInt(50).Take(), {}},
                              {0, 2, 2, {}, {}},
                              {0, 2, 3, {}, {}},
                              {0, 1, 4, {}, {}},
                              {0, 0, 5, TaggedWriter().UInt(2000).Bool(true).Block({1, 2, 3}).Take(), {}},
                              {0, 1, 6, WriteChunkHeader(9, 3, 0, 1), {0xA, 0xB, 0xC}},
                              {0, 2, 7, {0, 0, 0, 11, 'h', 'i'}, {}},
                              {0, 3, 8, WriteChunkHeader(7, 0, 0, 1), {}},
                              {0, 3, 9, {0, 0, 0, 17}, {}},
                              frame});
  std::vector<uint8_t> whole(2500);
  for (size_t i = 0; i < whole.size(); ++i) whole[i] = uint8_t(i * 7);
  messages(
      "three_chunks.bin",
      {{0, 1, 6, WriteChunkHeader(4, 2500, 0, 3), std::vector<uint8_t>(whole.begin(), whole.begin() + 1024)},
       {0, 1, 6, WriteChunkHeader(4, 2500, 1, 3),
        std::vector<uint8_t>(whole.begin() + 1024, whole.begin() + 2048)},
       {0, 1, 6, WriteChunkHeader(4, 2500, 2, 3), std::vector<uint8_t>(whole.begin() + 2048, whole.end())},
       frame});
  messages("service_chunks.bin",
           {{0, 2, 8, WriteChunkHeader(40, 1030, 0, 2), std::vector<uint8_t>(1024, 0x11)},
            {0, 2, 8, WriteChunkHeader(40, 1030, 1, 2), std::vector<uint8_t>(6, 0x22)},
            {0, 2, 8, WriteChunkHeader(5, 0xFFFFFFFFu, 0, 0xFFFF), std::vector<uint8_t>(1024, 0x33)}});
  messages("stale_bytes.bin",
           {{0, 1, 6, WriteChunkHeader(5, 2000, 0, 1), std::vector<uint8_t>(1024, 9)}, frame});
  messages(
      "peer_types.bin",
      {{1, 3, 6, TaggedWriter().UInt(42).Take(), {}},
       {1, 4, 8, TaggedWriter().UInt(2).UInt(256).Take(), {}},
       {1, 1, 9, TaggedWriter().UInt(4).UInt(3).Take(), {}},
       {1, 6, 10, TaggedWriter().Byte3(0x85).Take(), {}},
       {1, 2, 14, {}, {}},
       {1, 3, 15, {}, {}},
       {1, 1, 16, {0x12, 0x34}, {}},
       {1, 1, 17, {}, {}},
       {1, 1, 18, {}, {}},
       {1, 1, 19, {0, 0, 0, 0}, {}},
       {1, 1, 20, std::vector<uint8_t>(1025, 1), {}},
       {1, 0, 21, TaggedWriter().UInt(1).UInt(2).Bool(true).Block(std::vector<uint8_t>(1024, 7)).Take(), {}},
       {1, 5, 7, {}, {}},
       {1, 2, 22, {}, {}},
       {1, 3, 23, {}, {}},
       {1, 1, 24, {0, 0, 0, 0}, {}},
       {1, 1, 25, {0, 0, 0, 0}, {}},
       frame,
       frame});
  messages("own_types.bin", {{2, 0, 2, {0, 0, 0, 0}, {}},
                             {2, 0, 3, {0, 0, 0, 0}, {}},
                             {2, 0, 3, {0, 0, 0}, {}},
                             {2, 0, 1, fixtures::WriteSessionDescription(description), {}},
                             frame});
  messages(
      "senders_out_of_range.bin",
      {{0, 4, 2, {}, {}}, {0, 0xFF, 7, {0, 0, 0, 1}, {}}, {2, 9, 3, {0, 0, 0, 0}, {}}, {1, 0xFF, 9, {}, {}}});
}

void BootSubsystems(std::vector<Seed>& seeds) {
  fixtures::SoundPackSpec sound = fixtures::ToneSoundPack(4, 2, 50, {1}, 480);
  seeds.push_back({"fuzz_sound_pack", "tones.pak", fixtures::WriteSoundPack(sound)});
  sound.nameCountWord = 9;
  seeds.push_back({"fuzz_sound_pack", "overstated_names.pak", fixtures::WriteSoundPack(sound)});
  fixtures::SceneTableSpec rows;
  for (uint32_t r = 0; r < 3; ++r) rows.rows.push_back(std::vector<uint32_t>(20, r));
  fixtures::SceneTableSpec shifted = rows;
  shifted.rowShift = 2;
  seeds.push_back(
      {"fuzz_scene_tables", "three_rows.pak",
       fixtures::WriteSceneTablePack({{0, rows}, {1, shifted}, {2, rows}, {3, rows}, {4, rows}})});
  seeds.push_back({"fuzz_stage_markup", "lights.bin",
                   Concat({0}, fixtures::WriteStageLightPack(fixtures::WriteStageLightMarkup(
                                   {{7, 1, 0, 1000, 2000, 500}, {8, 0, 1, 300, 400, 100}})))});
  seeds.push_back({"fuzz_stage_markup", "names.bin",
                   Concat({1}, fixtures::WriteNameTableMarkup({{"ring", 300}, {"floor", 2}}))});
}

// The system services' title-storage block: an empty one, one with two
// records, and one that counts more records than it holds.
void SystemServices(std::vector<Seed>& seeds) {
  fixtures::TitleStorageRecordFields a;
  a.word = 0x01020304;
  for (uint16_t i = 0; i < 14; ++i) a.halfWords[i] = uint16_t(0x100 + i);
  fixtures::TitleStorageRecordFields b;
  b.word = 7;
  seeds.push_back({"fuzz_title_storage", "empty.bin", fixtures::WriteTitleStorageBlock(1, 5, {})});
  seeds.push_back({"fuzz_title_storage", "two_records.bin", fixtures::WriteTitleStorageBlock(1, 3, {a, b})});
  seeds.push_back({"fuzz_title_storage", "overcounted.bin", fixtures::WriteTitleStorageBlock(1, 3, {a}, 40)});

  // Content catalogs: items and texts, long records, and an over-counted one.
  fixtures::CatalogSpec catalog;
  catalog.orderKey = 2;
  catalog.level = 3;
  fixtures::CatalogItemSpec item;
  item.itemId = 10;
  item.contentId = 1;
  item.value0 = 0x00010002;
  item.name = "ring gear";
  catalog.items = {item, item};
  catalog.items[1].recordBytes = 80;
  catalog.texts = {{1, 2, "first text"}, {3, -1, "second", 40}};
  seeds.push_back({"fuzz_content_catalog", "catalog.dlcc", fixtures::WriteContentCatalog(catalog)});
  catalog.itemCountOverride = 9;
  seeds.push_back({"fuzz_content_catalog", "overcounted.dlcc", fixtures::WriteContentCatalog(catalog)});

  // Content packs: two segments of records, only the end marker, and one cut short.
  fixtures::PackRecordSpec record;
  record.units = {1, 2, 3};
  std::vector<uint8_t> pack = fixtures::WriteContentPack({{record, record}, {record}});
  seeds.push_back({"fuzz_content_pack", "two_segments.pak", pack});
  seeds.push_back({"fuzz_content_pack", "end_only.pak", fixtures::WriteContentPack({})});
  pack.resize(pack.size() - 6);
  seeds.push_back({"fuzz_content_pack", "cut_short.pak", pack});
}

void ItemRegistry(std::vector<Seed>& seeds) {
  std::vector<fixtures::ItemRecordSpec> records(3);
  for (size_t i = 0; i < records.size(); ++i) {
    records[i].key = uint32_t(1000 + i);
    records[i].head = uint16_t(i);
    for (size_t k = 0; k < 12; ++k) records[i].values[k] = uint16_t(10 * i + k);
    records[i].last = i == 1 ? 9999 : uint16_t(i);
  }
  const std::vector<uint8_t> file = fixtures::WriteItemRecordFile(records, 1, 2);
  seeds.push_back({"fuzz_item_registry", "records.pak", fixtures::WriteItemRecordPack(file)});
  seeds.push_back({"fuzz_item_registry", "records_zlib.pak",
                   fixtures::WriteItemRecordPack(file, fixtures::PackEntryKind::Zlib)});
  seeds.push_back({"fuzz_item_registry", "overclaimed.pak",
                   fixtures::WriteItemRecordPack(fixtures::WriteItemRecordFile(records, 0, 0, 40))});
  seeds.push_back({"fuzz_item_registry", "graphics.pak", fixtures::WriteItemGraphicsPack({1, 70, 9999})});
}

// The party member list as the system writes it (big-endian): a mask byte
// (users signed in, users on Live), then the count and the 120-byte records.
std::vector<uint8_t> PartyListSeed(uint8_t users, uint32_t count, uint32_t records, uint64_t ownXuid) {
  std::vector<uint8_t> out(1 + 8 + 32 * 120, 0);
  out[0] = users;
  auto be32 = [&out](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
  };
  auto be64 = [&](size_t at, uint64_t v) {
    be32(at, uint32_t(v >> 32));
    be32(at + 4, uint32_t(v));
  };
  be32(1, count);
  for (uint32_t i = 0; i < records && i < 32; ++i) {
    const size_t r = 1 + 8 + size_t(i) * 120;
    be64(r, i == 0 ? ownXuid : 0x0009000000001000ull + i);
    be32(r + 32, 0x4D5307D1);
    be32(r + 36, 8);
    be64(r + 40, 0x55);
  }
  return out;
}

void Profile(std::vector<Seed>& seeds) {
  seeds.push_back({"fuzz_party_list", "three_members.bin", PartyListSeed(0x11, 3, 3, 0x0009000000000001ull)});
  seeds.push_back(
      {"fuzz_party_list", "overstated_count.bin", PartyListSeed(0x33, 40, 32, 0x0009000000000001ull)});
  // A count word at the bottom of the signed range, one Live user.
  seeds.push_back({"fuzz_party_list", "lowest_count.bin", {0x11, 0x80}});
}

// Graphics-set packs: three nested packs by their outer keys, compressed
// nested packs, and an outer key past the three.
void GraphicsSets(std::vector<Seed>& seeds) {
  seeds.push_back({"fuzz_graphics_set", "three_resources.pak",
                   fixtures::WriteGraphicsSetPack({{0, {5, 6}}, {1, {0x0102, 0xFFEE, 7}}, {2, {7, 8, 9}}})});
  seeds.push_back(
      {"fuzz_graphics_set", "compressed.pak",
       fixtures::WriteGraphicsSetPack({{0, {1, 2}, PackEntryKind::Zlib}, {2, {3}, PackEntryKind::Bpe}})});
  seeds.push_back(
      {"fuzz_graphics_set", "outer_key_past_three.pak", fixtures::WriteGraphicsSetPack({{5, {1, 2}}})});
}

// A file's bytes, written by one of the writers that only write files; the
// scratch folder goes again.
template <typename Write>
std::vector<uint8_t> WrittenFile(const char* name, Write&& write) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("gorvane_fuzz_seeds_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = write(folder, name);
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return bytes;
}

// The host's outside files: pad scripts, the configuration file, the entry
// image and a user's profile settings.
void HostFiles(std::vector<Seed>& seeds) {
  seeds.push_back({"fuzz_pad_script", "whole_match.txt", Text(scripted_roads::WholeMatchScript())});
  seeds.push_back({"fuzz_pad_script", "every_item.txt",
                   Text("# every word a pad entry takes\n"
                        "0 0 A B X Y START BACK LB RB LS RS UP DOWN LEFT RIGHT\n"
                        "4 0 LX=-32768 LY=32767 RX=12 RY=-12 LT=0 RT=255\n"
                        "4 1\n"
                        "8\t1 off   # unplugged\n"
                        "\n"
                        "8 3 DOWN\n"
                        "9 hold on\n"
                        "11 hold off\n"
                        "box A\n"
                        "wait screen mode_menu\n"
                        "+3 0 B\n"
                        "wait fight\n"
                        "wait event title\n"
                        "+1 0\n"
                        "12 close\n")});
  seeds.push_back({"fuzz_config_file", "flags.toml",
                   Text("# gorvane.toml\n"
                        "fuzz_config_bool = true\n"
                        "fuzz_config_int32 = -42\n"
                        "log_level = \"debug\"\n"
                        "unknown_flag = 3\n"
                        "\n"
                        "[display]\n"
                        "fuzz_config_uint32 = 0xFF\n"
                        "fuzz_config_double = 2.5e3\n"
                        "fuzz_config_string = 'a \\ b'\n"
                        "list = [1, 2, 3]\n"
                        "\n"
                        "[log_categories]\n"
                        "runtime = \"trace\"\n"
                        "\n"
                        "[outer.inner]\n"
                        "fuzz_config_int32 = 7\n")});
  seeds.push_back({"fuzz_config_file", "refused_values.toml",
                   Text("fuzz_config_int32 = 2147483648\n"
                        "fuzz_config_uint32 = -1\n"
                        "fuzz_config_bool = \"maybe\"\n"
                        "fuzz_config_double = nan\n"
                        "when = 1979-05-27T07:32:00Z\n")});
  seeds.push_back({"fuzz_entry_image", "default.xex", fixtures::WriteXex()});
  fixtures::XexFixture bare;
  bare.withExecutionInfo = false;
  seeds.push_back({"fuzz_entry_image", "no_execution_info.xex", fixtures::WriteXex(bare)});
  // The launcher reads the same image's title id on its own.
  seeds.push_back({"fuzz_launcher_title_id", "default.xex", fixtures::WriteXex()});
  seeds.push_back({"fuzz_launcher_title_id", "no_execution_info.xex", fixtures::WriteXex(bare)});

  // Launch-data files: the online kind's record, cut short, and of a kind
  // the game does not know.
  const uint8_t launchSession[8] = {0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58};
  const std::vector<uint8_t> launch =
      fixtures::WriteOnlineLaunchRecord(0, 0x0009000000000202ull, launchSession);
  seeds.push_back({"fuzz_launch_data", "online.bin", launch});
  seeds.push_back({"fuzz_launch_data", "cut.bin", std::vector<uint8_t>(launch.begin(), launch.begin() + 20)});
  std::vector<uint8_t> unknownKind = launch;
  StoreBE32(unknownKind.data(), 9);
  seeds.push_back({"fuzz_launch_data", "unknown_kind.bin", unknownKind});

  // A save's display name: UTF-16 little-endian characters, no terminator;
  // one longer than the field holds.
  auto displayName = [](const std::string& text) {
    std::vector<uint8_t> out;
    for (const char ch : text) {
      out.push_back(uint8_t(ch));
      out.push_back(0);
    }
    return out;
  };
  seeds.push_back({"fuzz_content_display_name", "name.displayname", displayName("Q1 - RECORDS")});
  seeds.push_back({"fuzz_content_display_name", "long.displayname", displayName(std::string(200, 'W'))});

  using zorn::xapi::StoredProfileSetting;
  std::vector<StoredProfileSetting> settings;
  for (const uint32_t id : front_end_helpers_data::kProfileSettingIds) {
    StoredProfileSetting s;
    s.settingId = id;
    s.type = XUSER_DATA_TYPE_INT32;
    s.integer = int64_t(id & 0xFF);
    settings.push_back(s);
  }
  // One of each data type, under the ids the target asks for.
  const BYTE types[] = {XUSER_DATA_TYPE_INT32,   XUSER_DATA_TYPE_INT64, XUSER_DATA_TYPE_DOUBLE,
                        XUSER_DATA_TYPE_UNICODE, XUSER_DATA_TYPE_FLOAT, XUSER_DATA_TYPE_BINARY,
                        XUSER_DATA_TYPE_DATETIME};
  for (const BYTE type : types) {
    StoredProfileSetting s;
    s.settingId = 0x10000001u * type;
    s.type = type;
    s.integer = type == XUSER_DATA_TYPE_INT32 ? -5 : (int64_t(1) << 40) + type;
    s.real = 2.5;
    s.text = u"Q1 \u00e9\u3042";
    s.binary = {0x00, 0x7F, 0xFF};
    settings.push_back(s);
  }
  seeds.push_back({"fuzz_profile_settings", "user0.settings",
                   WrittenFile("user0", [&](const std::filesystem::path& folder, const char*) {
                     zorn::HostRoots roots;
                     roots.userData = folder;
                     zorn::xapi::SetRoots(roots);
                     zorn::xapi::SaveProfileSettingsFile(0, settings);
                     zorn::xapi::SetRoots({});
                     return folder / "profile" / "user0.settings";
                   })});
}

// The launcher's outside data: console packages, its INI settings file and
// what 7-Zip prints when it fails (first byte the exit code).
void LauncherFiles(std::vector<Seed>& seeds) {
  auto package = [](const fixtures::StfsFixtureSpec& contents) {
    return WrittenFile("package", [&](const std::filesystem::path& folder, const char* name) {
      const std::filesystem::path file = folder / name;
      fixtures::WriteStfsFixture(file, contents);
      return file;
    });
  };
  fixtures::StfsFixtureSpec tree;
  tree.titleId = fixtures::kSampleTitleId;
  tree.entries = fixtures::StfsEntriesFromTree({{"default.xex", fixtures::PatternBytes(5000, 1)},
                                                {"data/data0.arc", fixtures::PatternBytes(9000, 2)},
                                                {"data/empty/", {}}});
  seeds.push_back({"fuzz_stfs_package", "tree.stfs", package(tree)});
  fixtures::StfsFixtureSpec scattered = tree;
  scattered.magic = "CON ";
  scattered.twoHashCopies = true;
  scattered.scatterSeed = 7;
  seeds.push_back({"fuzz_stfs_package", "scattered_two_copies.stfs", package(scattered)});
  seeds.push_back({"fuzz_launcher_settings", "launcher.ini",
                   Text("[paths]\n"
                        "data_root=/home/player/gorvane\n"
                        "\n"
                        "[settings]\n"
                        "resolution_scale=2\n"
                        "upscaling=bilinear\n"
                        "anisotropic_override=-1\n"
                        "vsync=true\n"
                        "audio_gain=0.75\n"
                        "user_data_root=~/saves\n"
                        "log_level=\"debug, with comma\"\n"
                        "log_dir=@Invalid()\n"
                        "user_language=2147483648\n")});
  seeds.push_back({"fuzz_archive_tool_output", "cannot_open.txt",
                   Concat({2}, Text("\n7-Zip (z) 23.01 (x64)\n\nScanning the drive for archives:\n"
                                    "1 file, 4096 bytes (4 KiB)\n\nExtracting archive: game.rar\n"
                                    "ERROR: game.rar\nCannot open the file as archive\n\n"
                                    "Can't open as archive: 1\nFiles: 0\nSize:       0\n"))});
}

// The reliable channel: {u8 ring room, u8 kept messages, u16 expected} and
// datagrams as records {u16 length, bytes}.
void Channel(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto input = [](uint8_t room, uint8_t kept, uint16_t expected, const std::vector<Bytes>& datagrams) {
    Bytes r{room, kept, uint8_t(expected >> 8), uint8_t(expected)};
    for (const Bytes& d : datagrams) {
      r.push_back(uint8_t(d.size() >> 8));
      r.push_back(uint8_t(d.size()));
      r.insert(r.end(), d.begin(), d.end());
    }
    return r;
  };
  auto add = [&](const char* name, const Bytes& bytes) {
    seeds.push_back({"fuzz_channel_incoming", name, bytes});
  };
  const Bytes every = fixtures::WriteChannelDatagram(
      {fixtures::ChannelHeaderOnly(1, 1, 0), fixtures::ChannelHeaderOnly(2, 1, 0),
       fixtures::ChannelUnreliable(1, 0, {1, 2}), fixtures::ChannelResendRequest(1, 0, 2, 6),
       fixtures::ChannelHeaderOnly(5, 1, 0), fixtures::ChannelHeaderOnly(6, 1, 0),
       fixtures::ChannelHeaderOnly(7, 1, 2), fixtures::ChannelReliable(2, 2, {3, 4, 5})});
  add("every_type.bin", input(255, 4, 2, {every}));
  add("gap.bin", input(255, 0, 2,
                       {fixtures::ChannelReliable(2, 0, {2}), fixtures::ChannelReliable(6, 0, {6}),
                        fixtures::ChannelReliable(6, 0, {6}), fixtures::ChannelReliable(4, 0, {4})}));
  add("ring_full.bin",
      input(0, 0, 2,
            {fixtures::WriteChannelDatagram({fixtures::ChannelReliable(2, 0, Bytes(40, 1)),
                                             fixtures::ChannelReliable(4, 0, Bytes(40, 2))})}));
  add("wrap.bin", input(255, 2, 65534,
                        {fixtures::ChannelReliable(2, 0, {2}), fixtures::ChannelReliable(0, 65534, {0}),
                         fixtures::ChannelReliable(65534, 0, {1})}));
  add("hold_full.bin",
      input(0, 0, 2,
            {fixtures::ChannelReliable(4, 0, Bytes(2000, 4)), fixtures::ChannelReliable(6, 0, Bytes(2000, 6)),
             fixtures::ChannelReliable(8, 0, Bytes(2000, 8))}));
  fixtures::ChannelMessagePlan beyond;
  beyond.type = 17;
  beyond.sequence = 2;
  beyond.payload = {1};
  beyond.payloadLength = 2047;
  fixtures::ChannelMessagePlan unbiased;
  unbiased.type = 3;
  unbiased.payload = {1, 2};
  unbiased.rawLengthField = true;
  fixtures::ChannelMessagePlan unknown;
  unknown.type = 31;
  fixtures::ChannelMessagePlan shortResend;
  shortResend.type = 4;
  shortResend.payload = {0, 2};
  fixtures::ChannelMessagePlan payloadOnAck;
  payloadOnAck.type = 6;
  payloadOnAck.payload = fixtures::ChannelReliable(2, 0, {9});
  const std::pair<const char*, Bytes> hostile[] = {
      {"length_beyond.bin", fixtures::WriteChannelMessage(beyond)},
      {"length_field_unbiased.bin", fixtures::WriteChannelMessage(unbiased)},
      {"type_unknown.bin", fixtures::WriteChannelMessage(unknown)},
      {"resend_short.bin", fixtures::WriteChannelMessage(shortResend)},
      {"payload_on_header_only.bin", fixtures::WriteChannelMessage(payloadOnAck)},
      {"cut_header.bin", Bytes{0, 6, 0, 2, 0}},
  };
  for (const auto& [name, bad] : hostile)
    add(name, input(255, 3, 2,
                    {fixtures::WriteChannelDatagram(
                        {fixtures::ChannelReliable(2, 0, {5}), bad, fixtures::ChannelReliable(4, 0, {6})})}));
}

// A connection's delivery layer: {u8 state selector, u8 messages sent first,
// u16 expected} and datagrams as records {u16 length, bytes}.
void ConnectionSeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto input = [](uint8_t state, uint8_t sent, uint16_t expected, const std::vector<Bytes>& datagrams) {
    Bytes r{state, sent, uint8_t(expected >> 8), uint8_t(expected)};
    for (const Bytes& d : datagrams) {
      r.push_back(uint8_t(d.size() >> 8));
      r.push_back(uint8_t(d.size()));
      r.insert(r.end(), d.begin(), d.end());
    }
    return r;
  };
  auto add = [&](const char* name, const Bytes& bytes) {
    seeds.push_back({"fuzz_connection_incoming", name, bytes});
  };
  // State selectors: 1 listening, 2 connecting, 3 connected, 4 disconnecting, 6 failed.
  add("connect_request.bin", input(1, 0, 2, {fixtures::ChannelHeaderOnly(1, 1, 0)}));
  add("connect_accept.bin", input(2, 0, 2, {fixtures::ChannelHeaderOnly(2, 1, 0)}));
  add("disconnect.bin", input(3, 2, 2, {fixtures::ChannelHeaderOnly(5, 1, 0)}));
  add("disconnect_failed.bin", input(6, 0, 2, {fixtures::ChannelHeaderOnly(5, 1, 0)}));
  add("disconnect_ack.bin", input(4, 0, 2, {fixtures::ChannelHeaderOnly(6, 1, 0)}));
  add("data_and_resend.bin",
      input(3, 0x45, 2,
            {fixtures::WriteChannelDatagram({fixtures::ChannelReliable(2, 2, {1}),
                                             fixtures::ChannelUnreliable(3, 2, {2}),
                                             fixtures::ChannelResendRequest(3, 0, 2, 8)}),
             fixtures::ChannelReliable(6, 4, {6}), fixtures::ChannelReliable(4, 4, {4})}));
  fixtures::ChannelMessagePlan beyond;
  beyond.type = 17;
  beyond.sequence = 2;
  beyond.payload = {1};
  beyond.payloadLength = 2047;
  add("hostile.bin", input(3, 1, 2,
                           {fixtures::WriteChannelDatagram({fixtures::ChannelHeaderOnly(1, 1, 0),
                                                            fixtures::WriteChannelMessage(beyond),
                                                            fixtures::ChannelHeaderOnly(6, 1, 0)}),
                            Bytes{0, 6, 0, 2, 0}}));
}

// A connected peer link: {u16 expected} and datagrams as records {u16
// length, bytes}; each datagram carries link frames as reliable data.
void PeerLinkSeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto input = [](uint16_t expected, const std::vector<Bytes>& datagrams) {
    Bytes r{uint8_t(expected >> 8), uint8_t(expected)};
    for (const Bytes& d : datagrams) {
      r.push_back(uint8_t(d.size() >> 8));
      r.push_back(uint8_t(d.size()));
      r.insert(r.end(), d.begin(), d.end());
    }
    return r;
  };
  // A frame's channel message: the game-data length is the frame's length
  // field (first block + 8), the payload the magic, the tag and the blocks.
  auto frame = [](uint16_t sequence, uint16_t lengthField, const uint8_t* magic, const Bytes& rest) {
    fixtures::ChannelMessagePlan plan;
    plan.type = 17;
    plan.sequence = sequence;
    plan.payload.assign(magic, magic + 4);
    plan.payload.insert(plan.payload.end(), rest.begin(), rest.end());
    plan.gameDataLength = lengthField;
    return fixtures::WriteChannelMessage(plan);
  };
  const uint8_t* magic = kPeerLinkMagic;
  const uint8_t wrong[4] = {'X', 'X', 'X', 'X'};
  auto add = [&](const char* name, const Bytes& bytes) {
    seeds.push_back({"fuzz_peer_link_receive", name, bytes});
  };
  add("frames.bin", input(2, {frame(2, 10, magic, {1, 2, 3, 4, 9, 9, 7}), frame(4, 8, magic, {1, 2, 3, 4}),
                              frame(6, 8, magic, {5, 6, 7, 8, 1, 2, 3})}));
  add("hostile.bin", input(2, {frame(2, 12, wrong, {1, 2, 3, 4, 1, 2, 3, 4}),
                               frame(4, 4, magic, {1, 2, 3, 4}), frame(6, 200, magic, {1, 2, 3, 4, 1}),
                               frame(8, 0, magic, {1, 2, 3, 4}), frame(10, 8, magic, {1, 2, 3, 4, 0xEE})}));
  add("big_blocks.bin", input(2, {frame(2, 8 + 1100, magic, Bytes(4 + 1100 + 100, 3))}));
}

// The text verification task's response: {u8 text count} and the
// service's record {u16 count, u32 handle of the answers, u32 answers}.
void TextVerifySeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto add = [&](const char* name, const Bytes& bytes) {
    seeds.push_back({"fuzz_text_verify_results", name, bytes});
  };
  add("three_answers.bin", Bytes{3, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0});
  add("count_too_high.bin", Bytes{2, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0});
  add("foreign_handle.bin", Bytes{1, 0, 1, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
  add("no_texts.bin", Bytes{0, 0, 0, 0, 0, 0, 0});
}

// The platform's results blocks: the session search's, the statistics
// read's, and the enumerations' (storage, friends, peer lookup), each sound
// and with a count or offset bent past its block.
void PlatformResultSeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  fixtures::PlatformPropertySpec text;
  text.id = 0x40008001;
  text.type = 4;
  text.data = {0, 'R', 0, 'i', 0, 'n', 0, 'g'};
  fixtures::PlatformPropertySpec number;
  number.id = 0x10008002;
  number.type = 1;
  number.bits = 77;
  fixtures::PlatformPropertySpec block;
  block.id = 0x60008003;
  block.type = 6;
  block.data = {1, 2, 3};
  fixtures::SearchResultSpec session;
  session.sessionId[0] = 0x42;
  session.openPublic = 3;
  session.filledPublic = 1;
  session.contexts = {{0x0A, 2}, {0x800A, 9}};
  session.properties = {text, number, block};
  fixtures::SearchResultSpec empty = session;
  empty.filledPublic = 0;
  auto search = [&](const char* name, const Bytes& bytes) {
    seeds.push_back({"fuzz_session_search_results", name, bytes});
  };
  search("two_sessions.bin", fixtures::WriteSessionSearchResults({session, empty}));
  search("none.bin", fixtures::WriteSessionSearchResults({}));
  search("count_past_block.bin", fixtures::WriteSessionSearchResults({session}, {.countDelta = 1000}));
  search("properties_past_block.bin",
         fixtures::WriteSessionSearchResults({session}, {.propertyCountDelta = 500}));
  search("text_past_block.bin", fixtures::WriteSessionSearchResults({session}, {.dataOffsetDelta = 4000}));
  search("first_offset_past_block.bin",
         fixtures::WriteSessionSearchResults({session}, {.firstOffsetDelta = 64}));

  fixtures::StatsRowSpec first{0x21, 2, 998, "Second", {{1, number}, {2, text}, {4, {}}}};
  fixtures::StatsRowSpec second{0x22, 1, 999, "First", {{1, number}}};
  fixtures::StatsRowSpec unranked{0x23, 0, 0, "None", {}};
  auto stats = [&](const char* name, const Bytes& bytes) {
    seeds.push_back({"fuzz_stats_read_results", name, bytes});
  };
  stats("three_rows.bin", fixtures::WriteStatsResults(3, 5, {first, second, unranked}));
  stats("rows_past_block.bin", fixtures::WriteStatsResults(3, 5, {first}, {.rowCountDelta = 300}));
  stats("columns_past_block.bin", fixtures::WriteStatsResults(3, 5, {first}, {.columnCountDelta = 90}));
  stats("text_past_block.bin", fixtures::WriteStatsResults(3, 5, {first}, {.dataOffsetDelta = 5000}));
  stats("row_offset_past_block.bin", fixtures::WriteStatsResults(3, 5, {first}, {.rowOffsetDelta = 400}));

  auto enumeration = [&](const char* name, uint8_t selector, const Bytes& bytes) {
    Bytes input{selector};
    input.insert(input.end(), bytes.begin(), bytes.end());
    seeds.push_back({"fuzz_enumeration_results", name, input});
  };
  const std::vector<fixtures::StorageEntrySpec> files = {{0x42, 1, 10, "title_storage/ghost_a.bin"},
                                                         {0x42, 2, 3, "ghost_b.bin"}};
  enumeration("storage.bin", 0, fixtures::WriteStorageEnumeration(2, files));
  enumeration("storage_count_past_block.bin", 0,
              fixtures::WriteStorageEnumeration(2, files, {.countDelta = 70}));
  enumeration("storage_path_past_block.bin", 0,
              fixtures::WriteStorageEnumeration(2, files, {.pathOffsetDelta = 900}));
  enumeration("storage_long_path.bin", 0,
              fixtures::WriteStorageEnumeration(2, files, {.pathLengthDelta = 600}));
  Bytes friends{3};
  for (const Bytes& r : {fixtures::WriteFriendRecord(0x11, "Ada", 1, 7),
                         fixtures::WriteFriendRecord(0x12, "Hidden", 0x80000001, 7),
                         fixtures::WriteFriendRecord(0x13, "SixteenLettersXY", 0, 9)})
    friends.insert(friends.end(), r.begin(), r.end());
  enumeration("friends.bin", 1, friends);
  Bytes claimed = friends;
  claimed[0] = 200;
  enumeration("friends_count_past_block.bin", 1, claimed);
  const uint8_t sessionId[8] = {0x42};
  const uint8_t none[8] = {};
  Bytes lookup{2, 0x01, 0x48};  // two peers, 328 presence bytes
  for (const Bytes& r :
       {fixtures::WritePresenceRecord(0x100, sessionId), fixtures::WritePresenceRecord(0x101, none)})
    lookup.insert(lookup.end(), r.begin(), r.end());
  const Bytes found = fixtures::WriteSessionSearchResults({session});
  lookup.insert(lookup.end(), found.begin(), found.end());
  enumeration("peer_lookup.bin", 2, lookup);
  Bytes shortPresence{4, 0, 164};
  const Bytes one = fixtures::WritePresenceRecord(0x100, sessionId);
  shortPresence.insert(shortPresence.end(), one.begin(), one.end());
  const Bytes bent = fixtures::WriteSessionSearchResults({session}, {.countDelta = 50});
  shortPresence.insert(shortPresence.end(), bent.begin(), bent.end());
  enumeration("peer_lookup_short_presence.bin", 2, shortPresence);
}

// Voice chat messages: records {kind, sender, length, bytes}.
void VoiceMessageSeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto add = [&](const char* name, const Bytes& bytes) {
    seeds.push_back({"fuzz_voice_messages", name, bytes});
  };
  add("states_and_mutes.bin", Bytes{6, 1, 1, 0x03, 4, 1, 1, 0x10, 6, 2, 1, 0x05, 4, 2, 1, 0x08});
  add("unmuted_voice.bin", Bytes{4, 1, 1, 0x00, 5, 1, 4, 1, 2, 3, 4, 5, 2, 2, 9, 9, 5, 1, 1, 7});
  add("empty_controls.bin", Bytes{4, 1, 0, 6, 2, 0, 5, 1, 0, 6, 9, 1, 1});
  add("unknown_kinds_and_senders.bin", Bytes{7, 1, 2, 1, 2, 4, 200, 1, 8, 6, 0, 1, 1, 3, 1, 255});
  add("length_past_the_end.bin", Bytes{5, 1, 200, 1, 2, 3});
}

// Reply records of a probed host: {first number, second number, byte
// block} in the typed-value format, then damaged ones.
void QosReplySeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto add = [&](const char* name, const Bytes& bytes) { seeds.push_back({"fuzz_qos_reply", name, bytes}); };
  add("well_formed.bin", fixtures::WriteQosReplyRecord(3, 7, {0xAB, 0xCD, 0xEF}));
  add("no_game_bytes.bin", fixtures::WriteQosReplyRecord(1, 2, {}));
  Bytes cut = fixtures::WriteQosReplyRecord(3, 7, {1, 2, 3, 4, 5, 6, 7, 8});
  cut.resize(cut.size() - 4);
  add("cut_block.bin", cut);
  Bytes numbers = fixtures::WriteQosReplyRecord(1, 2, {9});
  numbers.resize(numbers.size() - 6);
  add("numbers_only.bin", numbers);
  add("empty.bin", Bytes{});
}

// Session broker streams: frames {u32 length, u16 operation, u32 request
// id, body}, big-endian, written here from the broker's format.
void BrokerStreamSeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto frame = [](uint16_t op, uint32_t id, const Bytes& body) {
    Bytes f;
    const uint32_t n = uint32_t(6 + body.size());
    for (int s = 24; s >= 0; s -= 8) f.push_back(uint8_t(n >> s));
    f.push_back(uint8_t(op >> 8));
    f.push_back(uint8_t(op));
    for (int s = 24; s >= 0; s -= 8) f.push_back(uint8_t(id >> s));
    f.insert(f.end(), body.begin(), body.end());
    return f;
  };
  auto join = [](std::initializer_list<Bytes> frames) {
    Bytes out;
    for (const Bytes& f : frames) out.insert(out.end(), f.begin(), f.end());
    return out;
  };
  Bytes hello{0, 9, 0, 0, 0, 0, 0, 1, 3, 'A', 'd', 'a', 0x7F, 0, 0, 2};
  hello.resize(hello.size() + 36, 0);
  Bytes helloB = hello;
  helloB[7] = 2;
  const Bytes create{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1};
  const Bytes search{0, 0, 0, 8};
  auto add = [&](const char* name, const Bytes& bytes) {
    seeds.push_back({"fuzz_broker_stream", name, bytes});
  };
  add("hello_create_search.bin",
      join({frame(1, 0, hello), frame(1, 1, helloB), frame(2, 0, create), frame(9, 1, search)}));
  add("qos_listen_lookup.bin",
      join({frame(1, 0, hello), frame(10, 0, {5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 2, 7, 8}),
            frame(11, 0, {0, 0, 0, 1, 5, 5, 5, 5, 5, 5, 5, 5})}));
  add("join_count_too_high.bin",
      join({frame(1, 0, hello), frame(4, 0, {1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0xFF, 0xFF, 0xFF})}));
  add("host_change_and_script.bin",
      join({frame(1, 0, hello), frame(2, 0, create), frame(12, 0, {1, 2, 3, 4, 5, 6, 7, 8}),
            frame(13, 0, {0, 0, 0, 1, 0x80, 0x15, 0x51, 0x00}), frame(9, 0, search), frame(9, 0, search)}));
  add("before_hello.bin", frame(9, 1, search));
  add("broken_length.bin", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0, 0, 0});
  add("cut_frame.bin", Bytes{0, 0, 0, 40, 0, 2, 0, 0});
  // A host's user values, its session in use, another client's filter
  // search by them, statistics written and read, presence, the consoles.
  const Bytes context{0, 0, 0, 0, 0, 0, 0x80, 0x0A, 0, 0, 0, 1};
  const Bytes property{0, 0, 0, 0, 0x10, 0, 0, 5, 0, 0, 0, 4, 0, 0, 0, 3};
  const Bytes hostCreate{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  const Bytes filters{0, 0, 0, 8, 0,    0, 0, 1, 0, 0, 0x80, 0x0A, 0, 0, 0, 1,
                      0, 0, 0, 1, 0x10, 0, 0, 5, 0, 0, 0,    4,    0, 0, 0, 3};
  const Bytes statsWrite{1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1,
                         0, 0, 0, 3, 0, 0, 0, 1, 0, 2, 1, 0, 0, 0, 4, 0, 0, 0, 11};
  const Bytes statsRead{0, 0, 0, 3, 0, 0, 0, 1, 0, 2, 0, 0, 0, 1, 0, 9, 0, 0, 0, 0, 0, 1};
  const Bytes presence{0, 0, 0, 1, 0, 9, 0, 0, 0, 0, 0, 1};
  add("values_search_stats_presence.bin",
      join({frame(1, 0, hello), frame(1, 1, helloB), frame(16, 0, context), frame(17, 0, property),
            frame(2, 0, hostCreate), frame(9, 1, filters), frame(18, 0, statsWrite), frame(19, 1, statsRead),
            frame(20, 1, presence), frame(21, 1, {}),
            frame(23, 1, {0, 0, 0, 3, 0, 0, 0, 1, 0, 2, 1, 0, 9, 0, 0, 0, 0, 0, 1, 0, 0, 0, 4})}));
  add("hold_then_search.bin",
      join({frame(1, 0, hello), frame(22, 0, {0, 0, 0, 1}), frame(9, 0, search), frame(9, 0, search)}));
}

// The broker's answers as the platform reads them: {reader, argument (two
// bytes), the answer's body}; reader 0 a search into a block of the size
// the argument gives, 1 statistics of as many users as its first byte, 2
// presence of as many ids.
void BrokerReplySeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto add = [&](const char* name, const Bytes& bytes) {
    seeds.push_back({"fuzz_broker_replies", name, bytes});
  };
  Bytes entry(8 + 36 + 16, 0x21);
  for (uint8_t b : {0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}) entry.push_back(b);  // slots, fills
  for (uint8_t b : {0, 0, 0, 1, 0, 0, 0x80, 0x0A, 0, 0, 0, 1}) entry.push_back(b);        // a context
  for (uint8_t b : std::initializer_list<uint8_t>{0, 0, 0, 1, 0x40, 0, 0, 1, 0, 0, 0, 4, 0, 'G', 0, 'o'})
    entry.push_back(b);  // a text
  Bytes search{0, 0x08, 0x00, 0, 0, 0, 1};
  search.insert(search.end(), entry.begin(), entry.end());
  add("search_one_session.bin", search);
  Bytes small = search;
  small[2] = 0x40;  // a block too small for the record
  small[1] = 0;
  add("search_small_block.bin", small);
  add("search_count_too_high.bin", Bytes{0, 0x08, 0x00, 0x7F, 0xFF, 0xFF, 0xFF, 1, 2, 3});
  const Bytes stats{1, 2, 0, 0, 0, 0, 2, 0, 0, 0, 2,  0, 9, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 'A', 0, 0, 0, 1,
                    0, 2, 1, 0, 0, 0, 4, 0, 0, 0, 11, 0, 9, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0,   0, 0, 0};
  add("stats_two_rows.bin", stats);
  add("stats_cut.bin", Bytes(stats.begin(), stats.end() - 3));
  Bytes window = stats;
  window[1] = 5;  // at most five rows of an enumeration
  window[2] = 1;
  add("stats_enumeration.bin", window);
  add("presence_one.bin", Bytes{2, 1, 0, 0, 0, 0, 1, 0, 9, 0, 0, 0, 0, 0, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8});
  add("presence_wrong_count.bin", Bytes{2, 3, 0, 0, 0, 0, 1, 0, 9, 0, 0, 0, 0, 0, 1, 1});
}

// The membership manager's receive side: a selector {bits 0..1 local key,
// 2..3 host key, 4..7 confirmed members}, then records {u8 sender id, u16
// length, datagram}; sender id 0xFE reports an ended connection {key, code}.
void MembershipDatagramSeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto record = [](uint8_t sender, const Bytes& datagram) {
    Bytes r{sender, uint8_t(datagram.size() >> 8), uint8_t(datagram.size())};
    r.insert(r.end(), datagram.begin(), datagram.end());
    return r;
  };
  auto seed = [&](const char* name, uint8_t selector, const std::vector<Bytes>& records) {
    Bytes input{selector};
    for (const Bytes& r : records) input.insert(input.end(), r.begin(), r.end());
    seeds.push_back({"fuzz_membership_datagram", name, input});
  };
  // Local key 0, host 1, every member confirmed.
  const uint8_t all = 0xF4;
  seed("messages.bin", all,
       {record(2, fixtures::MembershipMessage(2, 0x21, {1, 2, 3}, {4, 5})),
        record(3, fixtures::MembershipMessage(3, 0x22, {}, Bytes(40, 6)))});
  seed(
      "unconfirmed.bin", 0x34,
      {record(3, fixtures::MembershipMessage(3, 1, {7})), record(3, fixtures::MembershipMessage(3, 2, {8}))});
  seed("member_left.bin", all,
       {record(1, fixtures::MembershipControl(11, 1, fixtures::MembershipWordBody(2))),
        record(3, fixtures::MembershipControl(11, 3, fixtures::MembershipWordBody(3)))});
  seed("forged.bin", all,
       {record(3, fixtures::MembershipControl(11, 1, fixtures::MembershipWordBody(2))),
        record(3, fixtures::MembershipControl(11, 3, fixtures::MembershipWordBody(2))),
        record(1, fixtures::MembershipControl(11, 1, fixtures::MembershipWordBody(0))),
        record(1, fixtures::MembershipControl(11, 1, fixtures::MembershipWordBody(29))),
        record(255, fixtures::MembershipMessage(2, 0, {1}))});
  fixtures::MembershipDatagramPlan longWord;
  longWord.first = {1, 2};
  longWord.lengthWord = 400;
  fixtures::MembershipDatagramPlan shortWord;
  shortWord.first = {1, 2};
  shortWord.lengthWord = 3;
  fixtures::MembershipDatagramPlan otherTag;
  otherTag.datagramTag[0] = 'G';
  otherTag.sender = 2;
  fixtures::MembershipDatagramPlan oversized;
  oversized.sender = 2;
  oversized.second = Bytes(1153, 9);
  seed("hostile.bin", all,
       {record(2, fixtures::WriteMembershipDatagram(longWord)),
        record(2, fixtures::WriteMembershipDatagram(shortWord)),
        record(2, fixtures::WriteMembershipDatagram(otherTag)),
        record(2, fixtures::WriteMembershipDatagram(oversized)),
        record(2, fixtures::MembershipControl(11, 2, {0, 0, 0, 4, 0})), record(2, Bytes{0, 8, 'M'})});
  seed("connection_ended.bin", all,
       {record(0xFE, {2, 3}), record(0xFE, {3, 6}), record(0xFE, {9, 1}),
        record(2, fixtures::MembershipMessage(2, 0, {1}))});
}

// A peer's control bodies, each as the message's first block.
void MembershipControlBodySeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto add = [&](const char* name, const Bytes& body) {
    seeds.push_back({"fuzz_membership_control_bodies", name, body});
  };
  const Bytes image = fixtures::MembershipAddressImage(0x0A000007u, 1000);
  add("member_info.bin", fixtures::MembershipInfoBody(3, image, {1, 2, 3}));
  add("member_info_empty_blob.bin", fixtures::MembershipInfoBody(2, Bytes(44, 0), {}));
  add("word.bin", fixtures::MembershipWordBody(2));
  add("chunk.bin", fixtures::MembershipChunkBody(0x80000001u, {{0, 1, image}, {1, 0, image}}));
  add("host_blob.bin", fixtures::MembershipHostBlobBody(Bytes(20, 4)));
  add("address.bin", fixtures::MembershipAddressBody(image));
  add("sequence_ack.bin", {5, 0, 0, 0, 0});
  add("empty.bin", {0, 0, 0, 0});
  Bytes wrongBlob = fixtures::MembershipInfoBody(3, image, {1, 2, 3});
  wrongBlob[55] = 200;
  add("member_info_blob_past_end.bin", wrongBlob);
}

// A session hand-over's service messages: records {u8 sender key, u8 kind,
// u16 length, bytes}; the new member is key 1.
void SessionHandoverSeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto record = [](uint8_t sender, uint8_t kind, const Bytes& body) {
    Bytes r{sender, kind, uint8_t(body.size() >> 8), uint8_t(body.size())};
    r.insert(r.end(), body.begin(), body.end());
    return r;
  };
  auto seed = [&](const char* name, const std::vector<Bytes>& records) {
    Bytes input;
    for (const Bytes& r : records) input.insert(input.end(), r.begin(), r.end());
    seeds.push_back({"fuzz_session_handover_message", name, input});
  };
  fixtures::SessionDescriptionSpec plan;
  plan.allowedStateBits = 9;
  const Bytes description = fixtures::WriteSessionDescription(plan);
  seed("description.bin", {record(1, 5, description)});
  seed("forged.bin", {record(0, 5, description), record(2, 5, description), record(1, 6, description)});
  const Bytes half(description.begin(), description.begin() + description.size() / 2);
  seed("truncated.bin", {record(1, 5, half), record(1, 5, {}), record(1, 5, description)});
}

// A member synchronisation's service messages: the request's sequence
// value, then records {u8 sender key, u8 kind, u16 length, bytes}. The
// bodies are the tagged values the members send (type-3 tag 0x32, unsigned
// tag 0x76 with 4 bytes).
void MemberSyncSeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto record = [](uint8_t sender, uint8_t kind, const Bytes& body) {
    Bytes r{sender, kind, uint8_t(body.size() >> 8), uint8_t(body.size())};
    r.insert(r.end(), body.begin(), body.end());
    return r;
  };
  auto seed = [&](const char* name, uint8_t sequence, const std::vector<Bytes>& records) {
    Bytes input{sequence};
    for (const Bytes& r : records) input.insert(input.end(), r.begin(), r.end());
    seeds.push_back({"fuzz_member_sync_message", name, input});
  };
  const Bytes ack{0x32, 5};
  const Bytes mask{0x32, 5, 0x76, 0, 0, 0, 3};
  const Bytes otherMask{0x32, 5, 0x76, 0, 0, 0, 7};
  seed("exchange.bin", 5,
       {record(1, 11, ack), record(2, 11, ack), record(1, 12, mask), record(2, 12, mask), record(0, 13, {0}),
        record(3, 4, {0, 0, 0, 7})});
  seed("mismatch.bin", 5, {record(1, 12, mask), record(2, 12, otherMask), record(1, 11, {0x32, 6})});
  seed("hostile.bin", 5,
       {record(40, 4, {0, 0, 0, 1}), record(1, 4, {0, 1}), record(200, 11, ack), record(1, 11, {0xFF}),
        record(1, 12, {0x32}), record(1, 12, {}), record(1, 9, {1, 2})});
}

// The membership control handlers: {selector (bits 0..1 local key, 2..3 host
// key, 4..7 confirmed members), joining key (bit 6: our own join runs),
// sequence}, then records {u8
// kind, u8 sender key, u16 length, body}.
void MembershipControlHandlerSeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto record = [](uint8_t kind, uint8_t sender, const Bytes& body) {
    Bytes r{kind, sender, uint8_t(body.size() >> 8), uint8_t(body.size())};
    r.insert(r.end(), body.begin(), body.end());
    return r;
  };
  auto seed = [&](const char* name, const Bytes& head, const std::vector<Bytes>& records) {
    Bytes input = head;
    for (const Bytes& r : records) input.insert(input.end(), r.begin(), r.end());
    seeds.push_back({"fuzz_membership_control_handlers", name, input});
  };
  const Bytes image = fixtures::MembershipAddressImage(0x0A000003u, 1000);
  // The host (key 1) with members 0 and 2 confirmed and member 3 joining.
  seed("host.bin", {0x75, 3, 7},
       {record(4, 3, fixtures::MembershipInfoBody(3, image, {1, 2, 3})), record(17, 2, {7, 0, 0, 0, 0}),
        record(17, 0, {7, 0, 0, 0, 0}), record(17, 3, {7, 0, 0, 0, 0})});
  // A member (key 0) of the host 1: the host's member list, blob, refusal
  // and announcements.
  seed("member.bin", {0xF4, 0x40, 0},
       {record(8, 1, fixtures::MembershipChunkBody(0x80000200u, {{2, 0, image}, {1, 1, image}})),
        record(10, 1, fixtures::MembershipHostBlobBody(Bytes(12, 4))),
        record(5, 1, fixtures::MembershipWordBody(3)), record(12, 1, {0, 0, 0, 0}),
        record(1, 1, fixtures::MembershipWordBody(2))});
  // Members that are not the host try the host's controls.
  seed(
      "forged.bin", {0xF4, 3, 0},
      {record(12, 2, {0, 0, 0, 0}), record(8, 2, fixtures::MembershipChunkBody(0x80000000u, {{3, 1, image}})),
       record(10, 3, fixtures::MembershipHostBlobBody({1})),
       record(4, 2, fixtures::MembershipInfoBody(2, image, {})),
       record(11, 2, fixtures::MembershipWordBody(1)), record(1, 255, fixtures::MembershipWordBody(29))});
  Bytes lyingChunk = fixtures::MembershipChunkBody(0x80000000u, {{2, 0, image}});
  lyingChunk[3] = 200;
  Bytes lyingBlob = fixtures::MembershipHostBlobBody({1, 2});
  lyingBlob[7] = 250;
  seed("bad_bodies.bin", {0xF4, 0x43, 0},
       {record(8, 1, lyingChunk), record(10, 1, lyingBlob), record(4, 3, {0, 0, 0, 60, 1}),
        record(17, 2, {7}), record(12, 1, {0, 0, 0, 1, 5}), record(1, 1, {})});
}

// The link pump's handlers: {selector (bits 0..1 local key, 2..3 host key,
// 4..7 confirmed members), joining key, flags (bit 0 own join, bit 1 key
// assigned, bits 2..3 links 2 and 3 without a key, bit 4 addresses known)},
// then records {u8 slot | 0x80 exchange kinds off, u8 kind, u8 sender byte,
// u16 length, body}.
void MembershipLinkControlSeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto record = [](uint8_t slot, uint8_t kind, uint8_t sender, const Bytes& body) {
    Bytes r{slot, kind, sender, uint8_t(body.size() >> 8), uint8_t(body.size())};
    r.insert(r.end(), body.begin(), body.end());
    return r;
  };
  auto seed = [&](const char* name, const Bytes& head, const std::vector<Bytes>& records) {
    Bytes input = head;
    for (const Bytes& r : records) input.insert(input.end(), r.begin(), r.end());
    seeds.push_back({"fuzz_membership_link_controls", name, input});
  };
  const Bytes image = fixtures::MembershipAddressImage(0x7F000003u, 1000);
  Bytes announce(57, 0);
  announce[3] = 52;
  announce[7] = 2;
  announce[56] = 4;
  Bytes address{0, 0, 0, 52, 0, 0, 0, 0, 0, 0, 0, 0};
  address.insert(address.end(), image.begin(), image.end());
  // The host (key 0): a joiner on link 3 without a key presents itself and
  // asks; its address, blob request and acknowledgement.
  seed("host_joiner.bin", {0x30, 3, 0x08},
       {record(3, 13, 3, address), record(1, 2, 1, fixtures::MembershipInfoBody(1, image, {1})),
        record(1, 4, 1, fixtures::MembershipInfoBody(1, image, {2})), record(1, 9, 1, {0, 0, 0, 0}),
        record(1, 17, 1, {4, 0, 0, 0, 0})});
  // A joining console (key 1) on the host's link: its key, replies, the
  // announcement, the member list and the blob.
  seed("joiner.bin", {0x11, 0xFF, 0x01},
       {record(0, 1, 0, fixtures::MembershipWordBody(1)),
        record(0, 6, 0, fixtures::MembershipInfoBody(0, image, {})), record(0, 7, 0, announce),
        record(0, 8, 0, fixtures::MembershipChunkBody(0x80000200u, {{0, 1, image}, {1, 0, image}})),
        record(0, 10, 0, fixtures::MembershipHostBlobBody(Bytes(6, 9)))});
  // A member (key 2) hears a newcomer on a link without a key, a member
  // leave, a take-over; then the exchange kinds arrive while they are off.
  seed("member.bin", {0x72, 0xFF, 0x18},
       {record(3, 2, 3, fixtures::MembershipInfoBody(3, image, {})),
        record(1, 11, 1, fixtures::MembershipWordBody(3)), record(1, 12, 1, {0, 0, 0, 0}),
        record(0x81, 4, 1, fixtures::MembershipInfoBody(1, image, {})),
        record(0x81, 11, 1, fixtures::MembershipWordBody(1))});
  // Wrong sender bytes, keys beyond the session and bodies that lie.
  Bytes lying = fixtures::MembershipInfoBody(1, image, {1, 2});
  lying[55] = 200;
  seed("forged.bin", {0xF0, 1, 0x0C},
       {record(1, 11, 0, fixtures::MembershipWordBody(2)), record(2, 1, 9, fixtures::MembershipWordBody(3)),
        record(3, 2, 3, lying), record(1, 7, 1, Bytes(20, 1)), record(2, 13, 0, Bytes(56, 0)),
        record(1, 9, 1, {})});
}

std::vector<Seed> AllSeeds() {
  std::vector<Seed> seeds;
  Files(seeds);
  Foundation(seeds);
  Records(seeds);
  Render(seeds);
  Effects(seeds);
  Images(seeds);
  Match(seeds);
  Events(seeds);
  Motion(seeds);
  MotionRecords(seeds);
  Cmif(seeds);
  GameState(seeds);
  Arena(seeds);
  StageFigures(seeds);
  Appearance(seeds);
  ResultsRewards(seeds);
  StageTables(seeds);
  FrontEnd(seeds);
  Online(seeds);
  Lockstep(seeds);
  Lobby(seeds);
  SettingsImage(seeds);
  PeerTransportSeeds(seeds);
  MembershipDatagramSeeds(seeds);
  MembershipControlBodySeeds(seeds);
  MembershipControlHandlerSeeds(seeds);
  MembershipLinkControlSeeds(seeds);
  SessionHandoverSeeds(seeds);
  MemberSyncSeeds(seeds);
  Channel(seeds);
  ConnectionSeeds(seeds);
  PeerLinkSeeds(seeds);
  TextVerifySeeds(seeds);
  PlatformResultSeeds(seeds);
  VoiceMessageSeeds(seeds);
  QosReplySeeds(seeds);
  BrokerStreamSeeds(seeds);
  BrokerReplySeeds(seeds);
  BootSubsystems(seeds);
  SystemServices(seeds);
  ItemRegistry(seeds);
  Profile(seeds);
  GraphicsSets(seeds);
  HostFiles(seeds);
  LauncherFiles(seeds);
  return seeds;
}

}  // namespace fuzz_seeds
