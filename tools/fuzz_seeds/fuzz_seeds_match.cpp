// The seeds of the match's state and stage: the game state, the stage's
// figures and tables, the results' rewards and the fighters' appearance.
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
#include "engine/slots/slot_tuning_data.h"
#include "match/arena/arena_data.h"
#include "match/match_scene_data.h"
#include "match/motion/motion_data.h"
#include "online/online_data.h"
#include "runtime/host_roots.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xprofile.h"
#include "screens/front_end_helpers_data.h"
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
#include "tools/fuzz_seeds/fuzz_seeds.h"
#include "tools/fuzz_seeds/seed_families.h"

namespace fuzz_seeds {

// The game state's data: a catalogue of two rows of ten cells (items,
// extra records, one cell announcing more items than it holds), the item
// packs of every phase and saved item sets with and without their checksum.
void GameState(std::vector<Seed>& seeds) {
  std::vector<fixtures::CatalogueCellSpec> cells = fixtures::CatalogueGridCells(
      2,
      [](int32_t row, int32_t slot, int32_t k) {
        fixtures::CatalogueItemSpec item;
        item.id = uint16_t(100 * slot + k + 5000 * row);
        item.words = {
            uint16_t(10 * slot + k), uint16_t(20 * slot + k), 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        item.lead = {uint8_t(slot), uint8_t(k), 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
        item.groupFlag = uint8_t(k);
        item.nameTextId = uint32_t(30000 + item.id);
        return item;
      },
      [](int32_t, int32_t slot, int32_t k) {
        std::array<uint8_t, 40> extra{};
        for (size_t i = 0; i < extra.size(); ++i) extra[i] = uint8_t(slot * 16 + k + i);
        return extra;
      });
  fixtures::CatalogueCellSpec& last = cells.back();  // row 1, slot 10
  last.overrideCount = true;
  last.headerCount = 9;
  seeds.push_back({"fuzz_slot_catalogue", "catalogue.bin",
                   fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack(cells)})});

  fixtures::ModelDataSpec model;
  model.firstValue = 0x1234;
  fixtures::MaterialSpec material;
  material.materialId = 2;
  material.params.push_back(fixtures::MaterialParamSpec{"g_Level", fixtures::FloatValue(0.5f)});
  material.params.push_back(std::nullopt);
  model.materials.push_back(material);
  fixtures::ItemPartSpec modelPart, unpackedPart;
  modelPart.k = 0;
  modelPart.model = model;
  modelPart.member = Repeated("member ", 48);
  unpackedPart.k = 1;
  unpackedPart.unpacked = Repeated("unpacked part ", 300);
  seeds.push_back({"fuzz_item_pack", "parts.pak", fixtures::WriteItemPartPack({modelPart, unpackedPart})});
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
  seeds.push_back({"fuzz_state_record", "saved.bin", fixtures::WriteSavedPlayerStateRecord(saved)});
  saved.checksum = false;
  seeds.push_back({"fuzz_state_record", "unchecked.bin", fixtures::WriteSavedPlayerStateRecord(saved)});

  fixtures::SaveImageSpec image;
  image.storeBlock = Repeated("store ", 2000);
  image.statics = Repeated("statics ", 500);
  image.sideBlock = Repeated("side", 7);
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
  bufferGroup.firstWords = {1, 2};
  bufferGroup.secondWords = {3};
  bufferGroup.triples = {{4, 5, 6}};
  seeds.push_back(
      {"fuzz_fighter_placement", "buffer_group.bin", fixtures::WriteBufferGroupPayload(bufferGroup)});
  // The preview's light data: a motion bank as entry 0.
  fixtures::MotionBankSpec bank;
  bank.motions.push_back({1, 0, 0, 2, false, {{0, {1, 2}}, {1, {3}}}});
  seeds.push_back({"fuzz_ligx_pack", "bank.bin", fixtures::WriteLigxPack(fixtures::WriteMotionBank(bank))});
  // A large block (32 MB of zeros, a few kilobytes packed): the host gets
  // it whole, and every byte of it is read.
  seeds.push_back(
      {"fuzz_ligx_pack", "large_block.bin", fixtures::WriteLigxPack(std::vector<uint8_t>(32u << 20))});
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

}  // namespace fuzz_seeds
