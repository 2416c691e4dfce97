/*
 * Builds the starting inputs for the fuzz targets as a list of seeds, each a target name, a file
 * name and the input's bytes. AllSeeds owns the list and hands it by reference to one family
 * function after another, and each family defined here appends to it without reading what is
 * already there. A family fills fixture specs, has a writer turn them into bytes, and puts in
 * front any mode, flag or size bytes the target reads first. Many seeds are variants of one spec
 * that is changed in place or copied between two writes, so the order of statements inside a
 * family decides what each seed holds.
 */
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
#include "tools/fuzz_seeds/seed_families.h"

namespace fuzz_seeds {

namespace {

void Files(std::vector<Seed>& seeds) {
  // One repetitive text feeds the compressed entries of the pack and the two bare decoder seeds,
  // so the pack path and the decoder path work on the same content. Its length goes into the bare
  // seeds as a 16-bit word, so it has to stay below 65536.
  const auto repeated = Repeated("gorvane sample ", 3000);
  // A complete pack used as an entry of another pack. It goes in twice below, plain as entry 3 and
  // compressed as entry 4, so a reader that descends into nested packs meets one directly and one
  // after unpacking.
  const auto nested = fixtures::WritePack({{1, PackEntryKind::Plain, Text("nested entry")}});
  seeds.push_back({"fuzz_pach", "all_kinds.pak",
                   fixtures::WritePack({{0, PackEntryKind::Plain, Text("plain entry\n")},
                                        {1, PackEntryKind::Bpe, repeated},
                                        {2, PackEntryKind::Zlib, repeated},
                                        {3, PackEntryKind::Plain, nested},
                                        {4, PackEntryKind::Zlib, nested}})});
  // The word in front is the decoded size itself. The zlib seed after it stores a quarter of that
  // size, rounded up so that four times the word is never less than the text: 3001 bytes would
  // give 751, which allows 3004.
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
  // Both forms are written from the same two items, so the two parsers can be compared on equal
  // content. The text form is used again further down for the text reader, there without the
  // leading form byte.
  seeds.push_back({"fuzz_resource_package", "text.pkg", Concat({1}, fixtures::WriteTextPackage(items))});
  {
    using fixtures::ChunkTagOfKind;
    // The pairs reach the last four-byte word of each block: 60 is 64 less 4 here, and 2044 is
    // 2048 less 4 in the second block. A change of block size has to move these numbers along with
    // it.
    auto chunks = fixtures::RelocatableBlockChunks(ChunkTagOfKind(2), {64, {{0, 16}, {8, 32}, {60, 4}}});
    // Puts a chunk of kind -1 ahead of the first block's chunks, so a reader has to pass over a
    // chunk that belongs to no block before it finds one.
    chunks.insert(chunks.begin(), {ChunkTagOfKind(-1), Text("pad")});
    auto second = fixtures::RelocatableBlockChunks(ChunkTagOfKind(3), {2048, {{4, 0}, {1024, 2044}}});
    // Appended as a whole, because the chunks of one block belong together in the order the helper
    // returned them.
    chunks.insert(chunks.end(), second.begin(), second.end());
    seeds.push_back({"fuzz_relocatable_block", "two_blocks.bin", fixtures::WriteChunkContainer(chunks)});
  }
  {
    // Each glyph gives its code, x, y, width and height, and x is the sum of the widths to its
    // left: 0, 4, then 4 + 8 = 12. The pair names two codes of the same page, 0x41 and 0x56, with
    // 0xFFFE, which is -2 as a signed 16-bit number.
    fixtures::FontFileSpec font;
    font.pages.push_back(
        {256, 128, {{0x20, 0, 0, 4, 12}, {0x41, 4, 0, 8, 12}, {0x56, 12, 0, 8, 12}}, {{0x41, 0x56, 0xFFFE}}});
    // The second page has larger glyphs laid out by the same sum (0, 16, 16 + 20 = 36) and an
    // empty pair list, so a page without pairs is covered too.
    font.pages.push_back(
        {512, 512, {{0x3042, 0, 0, 16, 16}, {0xE008, 16, 0, 20, 20}, {0xE013, 36, 0, 20, 20}}, {}});
    seeds.push_back({"fuzz_font_file", "two_pages.fnt", fixtures::WriteFontFile(font)});
  }
  // Texture numbers leave gaps, 0 and 2 in set 3 and 1 alone in set 7, so a texture's number
  // differs from its position in the set. One set and one data entry are compressed while their
  // neighbours are plain.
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
      // Gives the nine cells the indices 0, 1, 2, 0, -2, 2, 0, -1, 2: ordinary textures 0 to 2,
      // with the two negative values at cells 4 and 7.
      frame.textureIndices[j] = j == 4 ? -2 : (j == 7 ? -1 : j % 3);
    }
    fixtures::FrameLayoutSpec beyond = frame;
    // A copy of the first frame that differs in cell 0 alone, whose index 53 lies far above the 0
    // to 2 used elsewhere in the table.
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
    fixtures::Ag2dChannelSpec keyPair;
    keyPair.animFlags = 0x7F;
    keyPair.end.frame = 8;
    keyPair.end.position[0] = 40.0f;
    fixtures::Ag2dChannelSpec track;
    track.kind = 3;
    // The parent is a position in the asset's channel list, so keyPair has to stay first there for
    // this track to hang under it.
    track.parent = 0;
    track.animFlags = 0x1 | 0x4;
    track.track = {{0, {fixtures::Ag2dWord(0), fixtures::Ag2dWord(0), 0xFF8040C0u, 0x00000A0Au}},
                   {6, {fixtures::Ag2dWord(9), fixtures::Ag2dWord(3), 0x10203040u, 0x000000F6u}}};
    asset.channels = {keyPair, track};
    seeds.push_back({"fuzz_ag2d_asset", "version0.ag2d", fixtures::WriteAg2dAsset(asset)});
    // The same asset is turned into version 1 in place. Names, entries, end frame and the track's
    // parent carry over, so what follows sets just the fields that differ. This has to come after
    // the version 0 seed is written.
    asset.version = 1;
    asset.channels[0].keyForm = 1;
    asset.channels[0].animFlags = 0x7F | 0x200 | 0x1C00 | 0x2000;
    asset.channels[0].start.keyFlags = 0x3;
    asset.channels[0].end.anchor[0] = 20.0f;
    asset.channels[1].animFlags = 0x10000 | 0x1 | 0x4 | 0x8;
    // The channel's new flags change the key layout, so the track is replaced instead of extended.
    // The first key starts with 0x1 and has ten words. The second starts with 0x0 and has seven,
    // without the three words that come before the last one in the long form.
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
    // One track for each type from 0 to 16, 17 in total, each with a key at frame 0 and one at
    // frame 6. The two keys differ in value, so a point between them needs interpolation.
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
    // Both channels take the full track list, which makes 34 tracks. The first has parent -1,
    // none, and the second hangs under channel 0, so each type runs with and without a parent.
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
    // The elements are copied into the groups here, so their node indices and the leaf's short
    // name have to be set before this. Read through the nodes, outer leads to group 1 and inner to
    // group 2, so group 0 unfolds to 2 × 2 + 1 = 5 leaves.
    scene.groups = {{outer, outer, leaf}, {inner}, {leaf, leaf}};
    scene.words = {4001, 4002};
    seeds.push_back({"fuzz_scene2d", "expanded.bin", Concat({1}, fixtures::WriteScene2D(scene))});
    // The version is the one field changed between the two scene seeds. It has to agree with the
    // mode byte in front, 1 for the expanded long records and 0 for the short ones.
    scene.version = "1";
    seeds.push_back({"fuzz_scene2d", "short_records.bin", Concat({0}, fixtures::WriteScene2D(scene))});
  }
  seeds.push_back({"fuzz_text_reader", "package.xml", fixtures::WriteTextPackage(items)});
  // The text starts with a space and contains an ampersand and angle brackets, characters that
  // markup has to escape, so a reader must both decode them and decide about the space.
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
  // In this directory the files have empty names and are told apart by number, 0x0001 and 0x00ab,
  // where the directory before it uses four-letter names and leaves the number at 0.
  DiscDirectorySpec numeric{"NUMS", 0, true, 0, {{"", 0x0001, Text("one")}, {"", 0x00ab, Text("ab")}}};
  // An eight-letter file name, against four letters in the first directory. It goes into a second
  // archive, so the index has to cover more than one.
  DiscDirectorySpec longNames{"DIRN", 0, false, 1, {{"FILENAME", 0, Text("long name")}}};
  // The index file, the index image and the name list all come from this one build, so names and
  // numbers agree across the three seeds. Building them separately could break that match.
  auto disc = fixtures::BuildDisc({{"fuzz0.arc", {named, numeric}}, {"fuzz1.arc", {longNames}}});
  // The index-file target reads the first seven sectors.
  auto indexFile = disc.files[0].second;
  // Seven sectors of 2048 bytes are 14336 bytes. Taking the minimum lets resize shorten the file
  // but never pad a smaller one with zeros.
  indexFile.resize(std::min<size_t>(indexFile.size(), 7 * 2048));
  seeds.push_back({"fuzz_index_file", "index.arc", indexFile});
  seeds.push_back({"fuzz_index_image", "index.img", disc.prebuiltImage});
  seeds.push_back({"fuzz_name_list", "names.lst", Text(disc.nameList)});

  // Slot content: name length, name, a 40-byte display name, then the data.
  std::vector<uint8_t> content = {2, '0', '7'};
  auto display = Text("Ring (x).desc");
  // The display name has a fixed width: 13 characters followed by 27 zero bytes. With the length
  // byte and the two-letter name in front, the data starts at offset 3 + 40 = 43.
  display.resize(40, 0);
  content = Concat(content, display);
  content = Concat(content, fixtures::PatternBytes(64, 7));
  seeds.push_back({"fuzz_slot_content", "slot.bin", content});
}

// Ids in this family follow what the targets look up. A seed with another id would still be well
// formed, but the lookup would miss and the code behind a hit would not be reached from it.
void Foundation(std::vector<Seed>& seeds) {
  // Ids below 32 with keyA equal to the id, as the target looks them up.
  fixtures::ActionBankSpec first;
  // The second and third records share id 5 but carry 5 and 6 in the next field, so the id alone
  // does not pick a record. The third also has an empty list.
  first.records = {{3, 3, 0, 1, 2, 0, 4, {{0x0044, 3}, {0x0133, 3}, {0x0010, 9}}},
                   {5, 5, 0, 0, 0, 0, 0, {{0x0001, 5}}},
                   {5, 6, 0, 0, 0, 0, 0, {}},
                   {9, 9, 0, 0, 0, 0, 0, {{0x0200, 9}}}};
  fixtures::ActionBankSpec second;
  // Id 5 appears in this bank as well, with other contents, so a lookup across both banks depends
  // on which bank is asked first. Id 17 exists here alone.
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
  // Two rows of ten slots with two items each give 20 cells and 40 items. Slots count from 1, rows
  // from 0.
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t slot = 1; slot <= 10; ++slot) {
      fixtures::SlotCellSpec cell{row, slot, {}};
      for (int32_t k = 0; k < 2; ++k) {
        fixtures::SlotItemSpec item;
        // The number comes from slot and position alone: slot 3 gives 30 and 31, slot 10 gives 100
        // and 101. Both rows therefore hold the same numbers, and the row is needed to tell two
        // such items apart.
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
  // Starts from the same sample as the seed before it and changes the stored counts, not the rows.
  // The three values are a count moderately too large, the largest signed 32-bit number, and all
  // bits set, which is -1 when read as signed. Multiplied by a row size, the last two no longer
  // fit in 32 bits.
  fixtures::GameDataPackSpec overCounted = fixtures::SampleGameDataSpec();
  overCounted.countOverrides = {{10, 1000}, {16, 0x7FFFFFFF}, {29, 0xFFFFFFFF}};
  seeds.push_back({"fuzz_game_data", "over_counted.pak", fixtures::WriteGameDataPack(overCounted)});
}

void Records(std::vector<Seed>& seeds) {
  std::vector<fixtures::UnlockIdSpec> ids(20);
  // Message ids run from 30000 to 30019, so each of the 20 rows can be recognised by its own. They
  // stay well inside the 16-bit field the cast narrows them to.
  for (size_t i = 0; i < ids.size(); ++i) ids[i].messageId = uint16_t(30000 + i);
  ids[0].defaultFlags = 1;
  ids[4].defaultFlags = 0x08;
  seeds.push_back({"fuzz_unlock_tables", "unlock_ids.bin", fixtures::WriteUnlockIdTable(ids)});
  fixtures::UnlockLinkSpec a, b;
  // The links form a chain: 3 leads to the locked stage's id and to 5, and 5 leads on to 6.
  // Following them from 3 therefore takes more than one step.
  a.id = 3;
  a.linked[0] = uint16_t(records_data::kLockedStageUnlockId);
  a.linked[1] = 5;
  b.id = 5;
  b.linked[0] = 6;
  seeds.push_back({"fuzz_unlock_tables", "unlock_links.bin", fixtures::WriteUnlockLinkTable({a, b})});

  // The middle row carries the locked stage's code, which the cast narrows to the one-byte field.
  // The rows around it have the codes 1 and 3, so both a locked stage and ordinary ones are in one
  // table.
  seeds.push_back({"fuzz_stage_table", "stages.bin",
                   fixtures::WriteStageTable({{0, 1, 0, 10, 1, 11, 12},
                                              {0, uint8_t(records_data::kLockedStageCode), 1, 20, 1, 21, 22},
                                              {0, 3, 2, 30, 0, 31, 32}})});

  std::vector<fixtures::ModeSpec> modes(4);
  for (size_t k = 0; k < modes.size(); ++k) {
    modes[k].words = {uint32_t(k), 1, 2, 3};
    // Gives -1, -2, -3 and -4 for the four modes, so the signed field has a distinct negative
    // value in each row and a reader that drops the sign shows up.
    modes[k].word16 = int16_t(-1 - int(k));
    modes[k].stageRule = uint32_t(k);
    modes[k].fixedStage = 1;
    modes[k].sides = {0, 1, 0, 1, 0, 1};
    modes[k].slotWords = {1, 2, 3, 4, 5, 6};
    // Each mode's rules are the previous mode's raised by one: mode 0 starts 0, 1, 2 and mode 3
    // starts 3, 4, 5. A row read at the wrong offset by whole modes therefore gives different
    // numbers.
    for (size_t r = 0; r < modes[k].rules.size(); ++r) modes[k].rules[r] = uint8_t(r + k);
  }
  // Entries and rules are two separate layouts made from the same four modes and fed to the same
  // target, so the list has to be complete before either is written.
  seeds.push_back({"fuzz_mode_table", "modes.bin", fixtures::WriteModeEntries(modes)});
  seeds.push_back({"fuzz_mode_table", "mode_rules.bin", fixtures::WriteModeRules(modes)});
}

// Builds a small but complete effect: shaders and parameters are added first, because the pass
// refers to them by the indices these calls return, and techniques come last. Render stores the
// result beside an effect that has no shaders at all.
std::vector<uint8_t> LitEffect() {
  fx::EffectBuilder b;
  int32_t vs = b.AddShader(d3d::ShaderStage::Vertex, 1);
  int32_t ps = b.AddShader(d3d::ShaderStage::Pixel, 2);
  b.AddVector("diffuseColour", fx::RegisterFile::PixelFloat, 4);
  b.AddVector("viewProj", fx::RegisterFile::VertexFloat, 0, 4, true);
  fx::ParameterSpec ref;
  ref.name = "alphaRef";
  // Parameter values are given as raw words. This one holds the bits of the float 0.5, to match
  // the float state that reads it, while the cull parameter's 6 is a plain integer read by an
  // integer state.
  ref.initialWords = {0x3F000000u};
  uint32_t refIndex = b.AddParameter(ref);
  fx::ParameterSpec cull;
  cull.name = "cullMode";
  cull.initialWords = {6};
  uint32_t cullIndex = b.AddParameter(cull);
  // The first two states take their value from a parameter through its index, and the third holds
  // its value 1 directly. A pass therefore needs refIndex and cullIndex from this same builder.
  fx::PassSpec pass{vs,
                    ps,
                    {{fx::StateKind::FloatParameter, 0, d3d::rs::kAlphaRef, refIndex},
                     {fx::StateKind::IntegerParameter, 0, d3d::rs::kCullMode, cullIndex},
                     {fx::StateKind::Literal, 0, d3d::rs::kZEnable, 1}},
                    {{fx::StateKind::Literal, 2, d3d::ss::kMagFilter, 1}}};
  b.AddTechnique(fx::TechniqueSpec{"opaque", {pass}});
  // The same pass twice, so a technique with more than one pass is covered without a second set of
  // states.
  b.AddTechnique(fx::TechniqueSpec{"glow", {pass, pass}});
  return b.Build();
}

// An effect of every element kind: camera-facing, camera-facing unrotated
// and oriented groups, each kind with values of its own use, a trail, a
// leader group, resource names.
fixtures::CtrpFileSpec AllKindsEffect() {
  using fixtures::CtrpElement;
  // Between them the groups hold one element or more of each kind from 0 to 35. Ten of these kinds
  // are in the second group, so removing that group or one of its lines leaves a kind uncovered.
  fixtures::CtrpFileSpec plan;
  fixtures::CtrpGroupSpec a;
  a.drawMode = 0;
  a.blendMode = 1;
  a.name = "sparks";
  a.itemCapacity = 16;
  a.trailCopyCount = 2;
  a.trailSpacing = 0.5f;
  // Element values are floats, but here the exact bit pattern matters, so the bits are copied.
  // Converting the number instead would round it, as a float keeps 24 significant bits. Element 22
  // below uses it beside float(0x00010203), which is a true conversion and gives 66051.
  const float name = std::bit_cast<float>(uint32_t(0x3F800041u));
  // The first argument is the element's kind. Kind 0 has to stay in front, because Render later
  // takes the first element of the first group and changes it into an emission that never ends.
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
  // The third group uses the remaining draw mode, so that the modes 0, 2 and 1 each have a group.
  // It is kept to two elements.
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
  // The smallest effect with something in it: one group, one element of kind 0 and one resource
  // name. The seed after it is built from a copy.
  small.groups.resize(1);
  small.groups[0].itemCapacity = 4;
  small.groups[0].elements = {CtrpElement(0, 0, 10, {1, 0, 5, 0, 1})};
  small.resourceNames = {"dot.tga"};
  seeds.push_back({"fuzz_ctrp", "emitter.ctrp", fixtures::WriteCtrp(small)});
  // Written for other record sizes, with elements stored with other value
  // counts and state sizes.
  fixtures::CtrpFileSpec other = small;
  other.version = kCtrpVersionMax;
  // These changes are made to a copy, so the small effect above keeps the writer's usual record
  // sizes. A reader has to step by the sizes stored in the data, not by its own.
  other.writerSizes[1] = 320;
  other.writerSizes[4] = 128;
  fixtures::CtrpElementSpec longer = CtrpElement(7, 0, 10, {3, 1, 1, 1, 10, 10, 10, 0});
  // Adds one value behind the eight the element was given, so a reader has to skip the surplus to
  // find the next element.
  longer.values.push_back(9.0f);
  fixtures::CtrpElementSpec odd = CtrpElement(2, 0, 10, {4, 4});
  // Five is not a multiple of four, so the state size does not line up with words. The element is
  // also given two values where the full effect gives this kind six.
  odd.stateSize = 5;
  other.groups[0].elements.push_back(longer);
  other.groups[0].elements.push_back(odd);
  seeds.push_back({"fuzz_ctrp", "other_sizes.ctrp", fixtures::WriteCtrp(other)});
  // A spec left at its defaults, with no groups and no resource names, which covers the path on
  // which the loops over both have nothing to do.
  seeds.push_back({"fuzz_ctrp", "no_groups.ctrp", fixtures::WriteCtrp(fixtures::CtrpFileSpec{})});
}

void Render(std::vector<Seed>& seeds) {
  // This set is used again below as the graphics of the effect set's items. Its sizes are 40, 5
  // and 0 bytes, so it includes a length that is not a multiple of four and an entry without data.
  const auto textures = fixtures::WriteResourceSet(
      {{"FaceTex", fixtures::PatternBytes(40, 1)}, {"body", fixtures::PatternBytes(5, 2)}, {"empty", {}}});
  seeds.push_back({"fuzz_resource_set", "textures.set", textures});

  // An effect with one vector and neither shader nor technique, which covers lookups in lists that
  // are empty.
  fx::EffectBuilder bare;
  bare.AddVector("v", fx::RegisterFile::PixelFloat, 0);
  const auto effects = fixtures::WriteResourceSet({{"Skin", LitEffect()}, {"bare", bare.Build()}});
  // The same archive is given twice, compressed inside a pack here and bare in the next seed, so
  // both ways into the reader see equal contents.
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
  // Changes a separate effect object. The plain definition is written from a fresh call on the
  // next line, so it keeps its finite emission.
  endless.groups[0].elements[0].wordB = 0xFFFF;
  const auto definition = fixtures::WriteCtrp(AllKindsEffect());
  seeds.push_back(
      {"fuzz_effect_set", "linked.pak",
       fixtures::WriteEffectSet(
           {{definition, textures}, {fixtures::WriteCtrp(endless), textures}, {definition, {}}}, {{2, 0}})});
  // The definitions are a few loose bytes, not effect files, so this seed covers the layout of the
  // set itself. One item lacks graphics and no index entry links it to another item's.
  seeds.push_back(
      {"fuzz_effect_set", "plain.pak", fixtures::WriteEffectSet({{{1, 2}, {}}, {{3}, textures}})});

  // Render node data: an entry hierarchy with every array kind, and a node
  // of entries alone.
  {
    // Joins the entries into one byte array in list order. The number beside each name is the
    // parent's position in that list, with -1 for none, so inserting a name means renumbering the
    // parents after it.
    auto entries = [](std::initializer_list<std::pair<const char*, int32_t>> list) {
      std::vector<uint8_t> out;
      for (const auto& [name, parent] : list) {
        auto e = fixtures::SpriteEntry(name, parent);
        out.insert(out.end(), e.begin(), e.end());
      }
      return out;
    };
    fixtures::RenderNodeSpec full;
    // A tree four entries long: spine hangs under root, and head and arm both hang under entry 1,
    // the spine. The other arrays hold patterns with different start values, so each has its own
    // contents.
    full.arrayA.bytes = entries({{"root", -1}, {"spine", 0}, {"head", 1}, {"arm", 1}});
    full.arrayB.bytes = fixtures::PatternBytes(64, 3);
    full.arrayC.bytes = fixtures::PatternBytes(48, 4);
    full.arrayD.bytes = fixtures::PatternBytes(16, 5);
    full.arrayE.bytes = fixtures::PatternBytes(180, 6);
    full.arrayF.bytes = fixtures::PatternBytes(104, 7);
    seeds.push_back({"fuzz_render_node", "all_arrays.node", fixtures::WriteRenderNodeFile(full)});
    fixtures::RenderNodeSpec skeleton;
    // Two roots, and a last entry whose parent is 5 while the positions end at 4. The parent chain
    // of that entry leads outside the list.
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
    // One blend record for each of the four vertices. The weights 0.5, 0.25 and 0.25 add up to 1,
    // and bone 1 is named twice, so its share has to be summed to 0.75 rather than overwritten.
    batch.blend.assign(4, {{1, 0.5f}, {2, 0.25f}, {1, 0.25f}});
    // Two triangles over the vertices 0 to 3 that share the edge between 1 and 2. No index may
    // reach the batch's vertex count of 4.
    batch.strips = {{0, 1, 2}, {2, 1, 3}};
    batch.boneCount = 2;
    batch.boneIndices = {1, 2};
    batch.parameters = {{"materialColour", 0, {1, 2, 3, 4}}, {"baseMap", 15, {0}}};
    // Copies the batch, so its format, blend records, strips and parameters have to be complete by
    // this point.
    skinned.batches = {batch};
    for (int b = 0; b < 2; ++b) {
      fixtures::ModelBoneSpec bone;
      bone.name = b == 0 ? "root" : "head";
      // Makes the root's parent -1 and the head's 0, so a parent comes before its child in the
      // list.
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
  // Twelve pixels fill the 4 by 3 image. Each step adds 0x15 to red, green and blue alike. The
  // last pixel reaches 11 × 21 = 231, so no channel overflows into the next and alpha stays 0xFF.
  for (uint32_t i = 0; i < 12; ++i) argb.push_back(0xFF000000u | (i * 0x151515u));
  seeds.push_back({"fuzz_image_loader", "gradient.png", fixtures::WritePng(4, 3, argb)});
  // Takes kind, width, height, depth, levels and format in that order. Depth is 1 except for the
  // volume texture.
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
  // Three levels are the full chain for a 4 by 4 image: 4, 2 and 1. The cube's two levels do the
  // same for 2 by 2, while the volume stops at its first level.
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
    // Sets the coordinates to the two ends of the signed 16-bit range, so adding anything further
    // outward to them leaves that range. The record's other entries stay at their defaults.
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
  // Table lengths lie on both sides of round sizes. Here they pass 4096 by 64 and 16 bytes, and
  // 256 by 32. In the short pack they are 100 and 255, one byte below 256. Table 1 is not set
  // here, and tables 0 and 2 are not set there.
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
    // Three points as x and y pairs. No coordinate goes past 10, so the triangle lies well inside
    // the half size of 20.
    const float triangle[6] = {-10.0f, -10.0f, 10.0f, -10.0f, 0.0f, 10.0f};
    std::copy(std::begin(triangle), std::end(triangle), flat.triangle);
    flat.halfSize = 20.0f;
    flat.kind = 3;
    flat.group = 5;
    // Copied after the first region is complete, so it shares the triangle, half size and group 5.
    // What differs is the kind and the three matrix entries set below.
    fixtures::TripRegionSpec moved = flat;
    moved.kind = 1;
    moved.matrix[12] = -30.0f;
    moved.matrix[3] = 20.0f;
    moved.matrix[7] = 40.0f;
    seeds.push_back({"fuzz_trip_shapes", "two_regions.bin", fixtures::WriteTripShapeData({flat, moved})});
    // Declares three regions but supplies one, so a reader that trusts the count alone would run
    // past the data.
    seeds.push_back({"fuzz_trip_shapes", "count_past_data.bin", fixtures::WriteTripShapeData({flat}, 3u)});
  }
  {
    auto bytes = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
    // One text with line ends of two characters, an empty line, a tab, comments both on their own
    // line and behind values, hexadecimal and binary numbers, and a last line that has no line
    // end.
    seeds.push_back({"fuzz_text_lines", "sections.txt",
                     bytes("; stage text\r\nLIGHT 0x1F 0b101\r\n\r\n  pos\t1.5 -2  ; x y\r\nEND")});
    // The string is split after \x40 because a hexadecimal escape takes as many hex digits as
    // follow, and the d of the next piece would become part of it. The text also has a lone
    // carriage return and a final run of 600 letters without a line end.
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
      // The lengths include the code byte itself. In the first stream below, 3 takes two bytes, 48
      // two, 49 three, 1 two, 10 three and 28 one, which leads exactly to the closing 0. A changed
      // length would shift each record after it.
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
    // The last record is code 10, which needs three bytes, but two are left, so the stream ends
    // inside it.
    seeds.push_back({"fuzz_atts", "filtered_cut.bin", atts(10, 1, {48, 5, 3, 1, 10, 0x34})});
  }
  {
    // Animation 1 for the stage-prop animator (a jump, a pose, moves) and
    // the tracks of group 1 for the channel task (a key, commands).
    fixtures::MotionBankSpec props;
    props.lengthTable.assign(256, 0);
    // Gives code 5 a length of three bytes, which matches the three-byte header {5, 0, 0} placed
    // in front of block 1 below. The two have to change together.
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
    // Has the same id as the animation above, so the id alone does not tell the two motions in
    // this bank apart. Here b is set as well.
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
  // Opcodes whose table length is 0 have no record and are left out. The action request is held
  // back and added after the loop, so that it comes last and has the single operand 1 instead of
  // the run from 1 to 10.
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
  // Keeps the first eight bytes of the stream just built, so the data stops long before its seven
  // records do. The stream has to stay at least that long for the range to be valid.
  seeds.push_back({"fuzz_s4at_events", "cut_short.bin",
                   Concat({0}, std::vector<uint8_t>(motion.begin(), motion.begin() + 8))});
  std::vector<uint8_t> ownTable(kS4atRecordLengths.begin(), kS4atRecordLengths.end());
  // The two changed lengths fit the stream that follows: 6 with two operands takes three bytes,
  // 250 with one takes two, and then comes the closing 0. Read with the title's own table, the
  // same bytes need not divide this way.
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
  // Turns 10 into 2 and 14 into 6 and leaves other kinds alone. The step and bit-packed writers
  // below are all given these live kinds, since a key has to be written for the kind the reader
  // will assume.
  for (uint8_t& k : live) k = k == 10 ? 2 : k == 14 ? 6 : k;
  live[15] = live[19] = 23;
  std::vector<JointAngles> keys;
  // Each of the 21 joints gets its own angles, from 0 up to 0x1400 and 0xA00 for joint 20, so a
  // key given to the wrong joint can be recognised.
  for (uint16_t i = 0; i < 21; ++i)
    keys.push_back(JointAngles{uint16_t(0x100 * i), uint16_t(0x80 * i), 0x40});
  const std::vector<uint8_t> pose =
      MotionStepWriter(live).ScriptHeader({1, 2}).PoseShort(2, 64, 0, -64, keys).bytes();
  // The mask 0x100005 has the bits 0, 2 and 20 set, and the keys are given for exactly these
  // joints in rising order. The number of keys has to equal the number of set bits, or what
  // follows in the step is read out of place.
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
  // Code 1 takes two bytes, which is the size of the script header {1, 2} written at the start of
  // the pose block.
  bank.lengthTable[1] = 2;
  bank.lengthTable[82] = 3;
  fixtures::MotionSpec m;
  m.id = 2300;
  m.frameCount = 4;
  m.blocks = {{0, pose}, {2, masked}};
  // A motion that has frames but no stream, so looking it up succeeds while there is nothing to
  // decode.
  fixtures::MotionSpec none;
  none.id = 2301;
  none.frameCount = 2;
  none.noStream = true;
  bank.motions = {m, none};
  seeds.push_back({"fuzz_motion_bank", "tagged.bank", fixtures::WriteMotionBank(bank)});
  // The tag is the one thing that changes. Both seeds hold the same motions, so the tagged and
  // untagged readers should arrive at the same content.
  bank.tag = fixtures::MotionBankTag::kUntagged;
  seeds.push_back({"fuzz_motion_bank", "untagged.bank", fixtures::WriteMotionBank(bank)});

  // First byte: flags (no mirror, no fixed count, frame 4).
  seeds.push_back({"fuzz_motion_step", "pose.step", Concat({0x4E}, pose)});
  // The flag byte differs from the 0x4E of the pose seed in its lowest bit alone, which is the
  // mirror flag. The frame stays 4.
  seeds.push_back({"fuzz_motion_step", "masked_mirrored.step", Concat({0x4F}, masked)});
  // Malformed: a truncated opcode, joint 0x30, an end byte mid-step.
  seeds.push_back({"fuzz_motion_step", "truncated.step", {0x4E, 0x7E, 0, 1, 2}});
  // Joint 0x30 is 48, while the joints end at 20. The bytes after it are enough for a reader to go
  // on and use that number if it is not checked.
  seeds.push_back({"fuzz_motion_step", "joint30.step", {0x4E, 0x30, 0, 1, 2, 3, 4, 5, 6}});

  fixtures::BitPackedFrameWriter bits(live, fixtures::BitPackedWidths{});
  const int32_t t[3] = {16, -16, 32};
  std::vector<uint8_t> frames = bits.AllJoints(1, t, std::vector<JointFields>(21, JointFields{{5, 6, 7}}));
  // The mask 0x5 selects the joints 0 and 2, so two sets of fields follow.
  const std::vector<uint8_t> selected =
      bits.Selected(0xC1, 0x5, t, {JointFields{{1, 2, 3}}, JointFields{{4, 5, 6}}});
  const std::vector<uint8_t> one = bits.OneJoint(14, 2, JointFields{{0x100, 0, 0}});
  const std::vector<uint8_t> root = bits.RootOnly(0, 64, 0, 64);
  // Puts the four step forms behind one another in one buffer: all joints, selected joints, one
  // joint, root only. The compact event block at the end of this function uses the same buffer, so
  // it has to be complete here.
  frames.insert(frames.end(), selected.begin(), selected.end());
  frames.insert(frames.end(), one.begin(), one.end());
  frames.insert(frames.end(), root.begin(), root.end());
  seeds.push_back({"fuzz_bit_packed", "frames.bits", Concat({12, 12, 7, 8, 0}, frames)});
  std::vector<uint8_t> midEnd = one;
  // An end byte between two copies of the same step. A reader that asks for more than the first
  // step meets the end while bytes still follow.
  midEnd.push_back(0x3E);
  midEnd.insert(midEnd.end(), one.begin(), one.end());
  seeds.push_back({"fuzz_bit_packed", "end_mid_step.bits", Concat({12, 12, 7, 8, 2}, midEnd)});

  // Much like the masked step above, but with a script header, a root move and event arguments in
  // several calls, so that events have to be picked out from between the joint keys.
  const std::vector<uint8_t> events =
      MotionStepWriter(live)
          .ScriptHeader({1, 2})
          .RootShort(0, 64, 0, 0)
          .MaskedFloat(0, 0, 0, 0, 0x100005, {keys[0], keys[2], keys[20]}, true)
          .JointShort(5, 3, 64, 0, 0)
          .JointBuffer(6, 0, 6)
          .JointKey(14, 1, keys[14])
          .bytes();
  seeds.push_back({"fuzz_pending_event_block", "events.block", Concat({0x50}, events)});
  // Three bytes come before the frames here, in place of the script header, and the first byte is
  // 0x11 instead of 0x50.
  seeds.push_back({"fuzz_pending_event_block", "compact.block", Concat({0x11}, Concat({1, 9, 9}, frames))});
}

// A records target's input: the block table's size (big-endian), the block
// table, then the bare event table.
std::vector<uint8_t> RecordsInput(const std::vector<uint8_t>& block, const std::vector<uint8_t>& bare) {
  // The first four bytes are reserved for the size and filled in right away. A block table of 100
  // bytes gives 00 00 00 64, and the event table then starts at offset 104. It needs no size of
  // its own, since it runs to the end of the input.
  std::vector<uint8_t> input(4);
  StoreBE32(input.data(), uint32_t(block.size()));
  input.insert(input.end(), block.begin(), block.end());
  input.insert(input.end(), bare.begin(), bare.end());
  return input;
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
    // 0x3C00 is 1.0 as a half float and 0xBC00 is -1.0. Adding k moves to the next representable
    // values, so the four keys differ by 1/1024 each.
    half.halfKeys.push_back({uint16_t(0x3C00 + k), 0x0000, 0xBC00});
    half.rotationKeys.push_back({uint8_t(k), 0x12, 0x34, 0x05, 0x80});
    wide.floatKeys.push_back({float(k), 0.5f, -1.0f});
    wide.rotationKeys.push_back(
        fixtures::UnpackedRotationKey(0x4000, uint16_t(0x1000 * k), int16_t(-300 * k)));
  }
  // The event track below repeats this motion's 40 and 1 as id and bank, which is what ties the
  // two tables together. The motion has two tracks with different key formats, each filled with
  // four keys.
  fixtures::MotionRecordSpec motion{40, 1, 0, 4, 1, {half, wide}, {}};
  const std::vector<uint8_t> block = fixtures::WriteMotionBlockTable({"Hips", "Spine"}, {motion});
  std::array<uint8_t, 256> lengths{};
  // Both codes take two bytes, so the start events are 5 with 1 and 240 with 0. The second
  // record's time, 300, does not fit in one byte.
  lengths[5] = 2;
  lengths[240] = 2;
  fixtures::EventTrackSpec events;
  events.id = 40;
  events.bank = 1;
  events.startEvents = {5, 1, 240, 0};
  events.records = {{1, {5, 2}}, {300, {5, 3, 240, 1}}};
  const std::vector<uint8_t> bare = fixtures::WriteEventBareTable(lengths, {events});
  seeds.push_back({"fuzz_motion_records", "two_tracks.records", RecordsInput(block, bare)});

  // A camera event: three keys and an opening with a fade and a time jump,
  // a timed block with a shake and a retarget.
  fixtures::MotionRecordSpec cameraKeys;
  cameraKeys.id = 500;
  for (int k = 0; k < 3; ++k)
    cameraKeys.cameraKeys.push_back({0.1f * float(k), 0.0f, 0.0f, 1.0f, float(k), 1.0f, 5.0f});
  const std::vector<uint8_t> cameraBlock = fixtures::WriteMotionBlockTable({"Hips"}, {cameraKeys});
  std::array<uint8_t, 256> opcodeLengths{};
  // With these lengths the opening divides into code 18 with five operands and code 1 with one.
  // The first record divides into 15 with two and 113 with one. The sums 6 + 2 and 3 + 2 match the
  // byte counts exactly.
  opcodeLengths[1] = 2;
  opcodeLengths[15] = 3;
  opcodeLengths[18] = 6;
  opcodeLengths[113] = 2;
  fixtures::EventTrackSpec cameraEvents;
  cameraEvents.id = 500;
  cameraEvents.startEvents = {18, 1, 2, 3, 127, 9, 1, 2};
  cameraEvents.records = {{1, {15, 3, 10, 113, 0}}, {2, {1, 0}}};
  const std::vector<uint8_t> cameraBare = fixtures::WriteEventBareTable(opcodeLengths, {cameraEvents});
  seeds.push_back({"fuzz_motion_records", "camera_event.records", RecordsInput(cameraBlock, cameraBare)});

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
  // The content table, the data pack and the script in the sample seeds come from this one set, so
  // references between them agree.
  const fixtures::CmifSampleSet sample = fixtures::BuildCmifSampleSet(2);
  seeds.push_back({"fuzz_cmif_content_table", "sample.tbl", sample.contentTable});
  fixtures::CmifContentTableSpec table;
  table.width = 3;
  table.height = 2;
  // Width times height, 3 × 2, has to equal the six cells. The cells hold 0 and 1, which match the
  // two pairs, and also 0xFFFF and 5, which lie beyond them.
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
  // Copied after a is filled in, so b starts with a's values. Its successors are then all 0, which
  // leads back to a, while a leads to 1. Following the first successor goes round without an end.
  fixtures::CmifNodeSpec b = a;
  b.values[0] = 3;
  b.values[1] = 100;
  b.successors = {0, 0, 0, 0};
  cycle.nodes = {a, b};
  seeds.push_back({"fuzz_cmif_script", "cycle.pak", fixtures::WriteCmifScriptPack(cycle)});
}

}  // namespace

// Calls the families in a fixed order, which is also the order of the returned list. A family that
// is not called here adds no seeds, however complete its function is.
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
  SecureChannelSeeds(seeds);
  ConsoleIdentitySeeds(seeds);
  KnownBrokersSeeds(seeds);
  SealTrailerSeeds(seeds);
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
