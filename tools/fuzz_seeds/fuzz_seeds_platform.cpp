// The seeds of the arena, the front end, the lobby and online play, the
// lockstep and membership datagrams, the transports, the platform results
// and the host's and launcher's files.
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
#include "screens/manager/pack_record_table.h"
#include "sdk/d3d/d3d_types.h"
#include "sdk/d3dx/texture_container.h"
#include "sdk/fx/effect_builder.h"
#include "shell/tests/scripted_roads.h"
#include "tools/fixtures/achievement_table_writer.h"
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

// Appends three seeds for one target, fuzz_stage_pack: a pack built from layout and node-tree
// texts, one of those tree texts with no pack around it, and a pack holding the remaining entry
// kinds. Like the other functions that take the list, it adds to the end and leaves what is
// already there alone.
void Arena(std::vector<Seed>& seeds) {
  fixtures::StagePackSpec recipe;
  recipe.layoutText =
      fixtures::WriteLayoutText({{5, {"s", "a"}}, {9, {"f(1,2,3)", "lg(55)", "m(7)"}}, {804, {"x"}}});
  fixtures::TreeNodeSpec root;
  root.name = "root";
  fixtures::TreeNodeSpec leaf;
  leaf.name = "leaf";
  leaf.secondName = "other";
  // push_back stores a copy, so the leaf's two names have to be set before this line; a later
  // change to leaf would not reach the tree.
  root.children.push_back(leaf);
  recipe.treeTextA = fixtures::WriteNodeTreeText(root, kNodeTreeKeyword);
  recipe.treeTextB = recipe.treeTextA;
  seeds.push_back({"fuzz_stage_pack", "stage.pak", fixtures::WriteStagePack(recipe)});
  // The bare text goes in byte for byte, with no length or terminator added, so here the target
  // starts on text where the other two seeds give it a pack.
  const std::string tree = recipe.treeTextA;
  seeds.push_back({"fuzz_stage_pack", "tree.txt", std::vector<uint8_t>(tree.begin(), tree.end())});
  // The single items: configuration text, part switches, texture sets, the
  // ring's and the single models, the motion tables.
  fixtures::StagePackSpec items;
  items.configText = fixtures::WriteStageConfigText({{"wall", 2}, {"floor", 1}});
  items.partSwitches = {{5, 1, 2, {0, 0}}, {804, 3, 4, {1, 1}}};
  // The two tables differ in length and content: 80 bytes of 1, then 16 bytes of 0.
  items.motionTables = {std::vector<uint8_t>(80, 1), std::vector<uint8_t>(16, 0)};
  fixtures::ModelNodeDataSpec model;
  model.batches = {fixtures::SimpleModelBatch(4, "ring")};
  const std::vector<uint8_t> modelFile = fixtures::WriteModelDataFile(model);
  // One model file is stored under four keys, so these entries differ by key alone. 953, 956 and
  // 973 lie close together, while 5000 is far outside that range.
  for (uint16_t key : {953, 956, 973, 5000}) items.otherEntries.push_back({key, modelFile});
  const std::vector<uint8_t> textures =
      fixtures::WriteResourceSet({{"wall", {1, 2, 3, 4}}, {"floor", {5, 6}}});
  for (uint16_t key : {400, 401, 403}) items.otherEntries.push_back({key, textures});
  seeds.push_back({"fuzz_stage_pack", "items.pak", fixtures::WriteStagePack(items)});
}

// The front end's packs: vibration patterns in both byte orders, the menu
// record table and the id record pack.
void FrontEnd(std::vector<Seed>& seeds) {
  // The first value is out of order and includes 0, and the patterns hold one, three and one
  // pairs. All three vibration packs are written from this one list, so the first two differ in
  // byte order only and the third adds compression to the big-endian form.
  const std::vector<fixtures::VibrationPatternSpec> patterns = {
      {1, {{0x01, 0x10}}}, {2, {{0xFF, 0xFF}, {0x04, 0x01}, {0x02, 0x00}}}, {0, {{0x03, 0x7F}}}};
  seeds.push_back(
      {"fuzz_vibration_pack", "little_endian.pak", fixtures::WriteVibrationPack(patterns, false)});
  seeds.push_back({"fuzz_vibration_pack", "big_endian.pak", fixtures::WriteVibrationPack(patterns, true)});
  seeds.push_back(
      {"fuzz_vibration_pack", "zlib.pak", fixtures::WriteVibrationPack(patterns, true, PackEntryKind::Zlib)});
  std::vector<fixtures::MenuFileRecordSpec> records;
  // Gives six records that differ in each field. Keys run 10 to 60, group keys 0, 0, 1, 1, 2, 2
  // and kinds 0, 1, 2, 0, 1, 2. Record 2 alone has an option bit, record 4 alone is skipped, and
  // the switches are one bit apiece, from 1 for record 0 to 32 for record 5.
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
  // A table of many groups: 256 records, the last of the largest group
  // key, so that every tag lookup meets 65,536 groups and finds none.
  std::vector<fixtures::MenuFileRecordSpec> many;
  for (int32_t k = 0; k < 256; ++k) {
    fixtures::MenuFileRecordSpec r;
    r.key = k;
    // Record 254 still has group key 254, then record 255 jumps to one below the limit. Groups
    // counted up to the largest key therefore number kPackRecordLimit, although the file holds 256
    // records and stays small.
    r.groupKey = k == 255 ? kPackRecordLimit - 1 : k;
    r.kind = 1;
    r.tag = 1000 + k;
    many.push_back(r);
  }
  seeds.push_back({"fuzz_menu_record_table", "many_groups.bin", fixtures::WriteMenuRecordTable(many, 256)});
  std::vector<fixtures::IdRecordEntrySpec> entries;
  for (uint16_t id : {7, 8, 9, 20}) {
    // The record is filled with its own id, so bytes taken from the wrong record show: id 20 gives
    // 420 bytes of 20. The cast keeps the low byte, which is enough for these ids.
    std::vector<uint8_t> record(420, uint8_t(id));
    // The third value is 424, four more than the 420 bytes supplied. Entry 21 after the loop gives
    // 420, the record's own length, so the pack holds both cases.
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
  // The messages are kept in the order they are to be played. 0x560 comes before 0x562 and 0x550
  // before 0x552, with the later pair in reverse order, and 0x410 closes the run. Reordering them
  // would give a different exchange.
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
  // These ids are the eleven message ids of the host's exchange with one added, such as 0x101 for
  // 0x100 and 0x563 for 0x562. A message added to the exchange above needs its partner here to
  // keep the two sides matched. They come from sender 0 and carry the word 1.
  for (uint16_t id : {0x101, 0x301, 0x401, 0x411, 0x501, 0x551, 0x553, 0x561, 0x563, 0x601, 0x611}) {
    replies.push_back(WriteLobbyMessage(0, id, LobbyWord(1)));
  }
  // The guest's run also takes messages that answer nothing in the host's list: a record image in
  // state 19 built around the same member, then 0x221 with the word 13.
  replies.push_back(WriteLobbyMessage(0, 0x200, fixtures::LobbyRecordImage(19, member)));
  replies.push_back(WriteLobbyMessage(0, 0x221, LobbyWord(13)));
  seeds.push_back({"fuzz_lobby_message", "guest_exchange.bin", fixtures::WriteLobbyInput(0, 2, 0, replies)});
  // Wraps one message in an input of its own, so the outcome depends on that message and on the
  // two starting values, whether this side is the host and how many places are in use. It writes
  // to seeds through a reference and is called within this function only.
  auto hostile = [&](const char* name, uint8_t host, uint8_t inUse, const Bytes& message) {
    seeds.push_back({"fuzz_lobby_message", name, fixtures::WriteLobbyInput(host, inUse, 0, {message})});
  };
  hostile("join_short.bin", 1, 2, WriteLobbyMessage(5, 0x300, Bytes(71, 0)));
  // Sixteen letters fill the name with no zero after them, so a reader that looks for a terminator
  // without a bound would run on into the bytes behind the name.
  hostile("join_unterminated.bin", 1, 2,
          WriteLobbyMessage(5, 0x300, fixtures::LobbyMemberInfo(1, std::string(16, 'A'))));
  hostile("join_slot_7.bin", 1, 2, WriteLobbyMessage(5, 0x300, fixtures::LobbyMemberInfo(7, "x")));
  // The good exchange takes its record image from sender 0 under 0x200. Here the same image comes
  // from sender 4 under 0x201, and the next seed keeps the good sender and id but puts state 5 in
  // place of 19.
  hostile("sync_from_peer.bin", 0, 2, WriteLobbyMessage(4, 0x201, fixtures::LobbyRecordImage(19, member)));
  hostile("sync_bad_state.bin", 0, 2, WriteLobbyMessage(0, 0x200, fixtures::LobbyRecordImage(5, member)));
  // 255 is the largest count its byte can state. The message itself is the ordinary first one of
  // the exchange, so only the starting count is unusual.
  hostile("hello_in_use_255.bin", 1, 255, WriteLobbyMessage(5, 0x100, LobbyWord(1)));
  hostile("unlock_slot_2.bin", 1, 4, WriteLobbyMessage(5, 0x562, LobbyWord(2)));
}

// The lockstep session: datagrams behind a session-state selector and a
// frame count, as records {u8 connection, u16 length, bytes}.
// A listed session's settings as a reply carries them, from the layout: the
// source index, 18 words, a 16-byte name, the 64-bit value, two words and
// three floats (big-endian), zero-padded to 128 bytes.
std::vector<uint8_t> SettingsImageSeed(int32_t mode, int32_t players, const char* name, size_t nameBytes) {
  // The buffer starts as zeros, so the words that are not stored below, the unused end of the
  // name, the last two floats and the padding all read as zero.
  std::vector<uint8_t> image(128, 0);
  StoreBE32(image.data(), 0xFFFFFFFFu);
  StoreBE32(image.data() + 4, uint32_t(mode));
  StoreBE32(image.data() + 4 + 2 * 4, 1);
  // Word n of the 18 lies at 4 + 4 * n, after the source index. The mode is word 0 at offset 4,
  // and the player count is word 3 at offset 16.
  StoreBE32(image.data() + 4 + 3 * 4, uint32_t(players));
  // The name starts at 4 + 18 * 4 = 76 and has 16 bytes, which puts the 64-bit value at 92, the
  // two words at 100 and the floats at 108. nameBytes must not exceed 16, or the name runs into
  // the value. No terminator is copied: a shorter name ends at the zeros already there, and a full
  // one has none.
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
  // Dropping the last byte leaves 127 of 128. The missing byte is padding, so all the fields are
  // still whole and the length alone is wrong.
  shortImage.pop_back();
  seeds.push_back({"fuzz_settings_image", "short.bin", shortImage});
}

// Builds the inputs of three-datagram runs and single-datagram cases for fuzz_lockstep_datagram,
// and between them the seeds of fuzz_online_messages, which have a selector byte and a layout of
// their own.
void Lockstep(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto record = [](uint8_t connection, const Bytes& datagram) {
    // The length is stored high byte first, so a 300-byte datagram gives 0x01, 0x2C after the
    // connection byte. It has 16 bits; a datagram above 65,535 bytes would be recorded with a
    // wrapped length and the records after it would be misread.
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
  // The same three datagrams are played from each of the 16 selector values, so the seeds differ
  // in their first byte alone. The second byte, 3, is the frame count.
  for (uint8_t state = 0; state < 16; ++state) {
    Bytes input{state, 3};
    for (const Bytes* d : {&setup, &session, &ending}) {
      // The comparison is of addresses, not contents, and works because the list holds pointers to
      // the three datagrams themselves. Setup carries id 2 and goes on connection 1, while the
      // other two carry id 1 and go on connection 0.
      const Bytes r = record(d == &setup ? 1 : 0, *d);
      input.insert(input.end(), r.begin(), r.end());
    }
    seeds.push_back({"fuzz_lockstep_datagram", "state_" + std::to_string(state) + ".bin", input});
  }
  // Selector 5, one frame and one record on connection 0 are the same for all of these, so they
  // differ by their datagram alone.
  auto hostile = [&](const char* name, const Bytes& datagram) {
    seeds.push_back({"fuzz_lockstep_datagram", name, Concat({5, 1}, record(0, datagram))});
  };
  // The packet is written out as raw bytes because the packet helpers are given real sizes; here
  // the two middle bytes are zero, which is the size a reader would advance by. A loop that
  // trusted it would stay on this packet for good.
  hostile("size_zero.bin", fixtures::WritePeerDatagram(marker, 1, {{2, 0, 0, 1}}));
  // The last argument overrides the stated length: the datagram claims 2000 bytes but holds one
  // small control packet.
  hostile("length_beyond.bin", fixtures::WritePeerDatagram(marker, 1, {fixtures::PeerControl(10, 12)}, 2000));
  hostile("kind_12.bin", fixtures::WritePeerDatagram(marker, 1, {fixtures::PeerControl(12, 8)}));
  hostile("id_16.bin", fixtures::WritePeerDatagram(marker, 16, {fixtures::PeerControl(1, 12, {0xFF, 0xFF})}));
  hostile("switch_32.bin", fixtures::WritePeerDatagram(marker, 1, {fixtures::PeerSwitch(32, 1, 1, 1)}));
  // Texts, raw service message blocks and fragments.
  auto message = [&](const char* name, uint8_t selector, const Bytes& bytes) {
    // The selector picks the reader: 0 for texts, 1 and 2 for the raw blocks with 4 and 12 bytes
    // in front, and 3 for fragments.
    seeds.push_back({"fuzz_online_messages", name, Concat({selector}, bytes)});
  };
  message("text_ascii.bin", 0, {12, 'P', 'l', 'a', 'y', 'e', 'r'});
  // After the first byte come a two-, a three- and a four-byte UTF-8 sequence, nine bytes in all.
  // The last one lies beyond 16 bits, so in UTF-16 it takes two units where the others take one.
  message("text_utf8.bin", 0, {5, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80});
  // The text ends two bytes into a three-byte sequence, so a decoder has to check the bytes left
  // before it reads the third.
  message("text_cut.bin", 0, {3, 'a', 0xE2, 0x82});
  message("raw4.bin", 1, {0, 0, 0, 7, 1, 2, 3});
  message("raw4_short.bin", 1, {0, 0});
  message("raw12.bin", 2, Bytes(40, 0x11));
  // Eleven bytes are one fewer than the 12 in front of such a block. The 4-byte kind gets its own
  // short case above with two bytes.
  message("raw12_short.bin", 2, Bytes(11, 0x22));
  message("raw_too_long.bin", 1, Bytes(1153, 0x33));
  {
    Bytes f{1, 0x08, 0x00, 7, 3, 0x06, 0x00};  // owner 1, 2048 bytes, transfer 7, 3 chunks, 1536 bytes
    // A chunk is its index, its length 0x0200 and 512 bytes filled with the index. Three of them
    // make the 1536 bytes stated in the header, while the transfer's 2048 are larger, so the two
    // sizes cannot be confused.
    for (uint8_t i = 0; i < 3; ++i) {
      const Bytes chunk = Bytes(512, uint8_t(i));
      f.push_back(i);
      f.push_back(0x02);
      f.push_back(0x00);
      f.insert(f.end(), chunk.begin(), chunk.end());
    }
    message("fragments.bin", 3, f);
    // The fields contradict one another: the transfer is 0x0010 = 16 bytes, the chunks are said to
    // make 0x4000 = 16,384, and chunk 0 claims 0x0020 = 32 bytes with two following. A copy has to
    // be checked against both the buffer and the input left.
    message("fragments_beyond.bin", 3, {1, 0x00, 0x10, 7, 2, 0x40, 0x00, 0, 0x00, 0x20, 1, 2});
  }
  // A membership datagram arrives where lockstep ones are read. Its first two bytes are a length
  // of 10, for the four tag bytes and the six after them, so the length is right and the tag is
  // what sets it apart.
  hostile("membership.bin", {0, 10, kMembershipDatagramTag[0], kMembershipDatagramTag[1],
                             kMembershipDatagramTag[2], kMembershipDatagramTag[3], 1, 2, 3, 4, 5, 6});
}

// One peer transport: datagrams of transport packets (the packet flags are
// the delivery layer's packet type) behind a selector {bit 0 connecting,
// bits 1..7 the read capacity / 9}, as records {u16 length, bytes}.
void PeerTransportSeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto record = [](const Bytes& datagram) {
    // Unlike the lockstep record there is no connection byte, since one transport has one peer;
    // the length is again high byte first.
    Bytes r{uint8_t(datagram.size() >> 8), uint8_t(datagram.size())};
    r.insert(r.end(), datagram.begin(), datagram.end());
    return r;
  };
  const uint8_t* marker = kLockstepRecordMarker;
  const Bytes data = fixtures::WritePeerDatagram(marker, kTransportPacketData, {{1, 2, 3, 4}, {5, 6}});
  Bytes two = fixtures::WritePeerDatagram(marker, kTransportPacketData, {Bytes(40, 7)});
  const Bytes second = fixtures::WritePeerDatagram(marker, kTransportPacketData, {Bytes(300, 8)});
  // Two whole datagrams are joined end to end and later go into one record under one length. A
  // reader has to go by the length inside the first to find the second, which holds a 300-byte
  // packet.
  two.insert(two.end(), second.begin(), second.end());
  const Bytes accept = fixtures::WritePeerDatagram(marker, kTransportPacketAccept, {});
  const Bytes connect = fixtures::WritePeerDatagram(marker, kTransportPacketConnect, {});
  const Bytes close = fixtures::WritePeerDatagram(marker, kTransportPacketClose, {});
  auto seed = [&](const char* name, uint8_t selector, const std::vector<Bytes>& datagrams) {
    // The selector must come first. 0x40 is not connecting with a capacity of 32 * 9 = 288 bytes,
    // 0x41 is the same while connecting, and 0x02 gives 1 * 9 = 9 bytes. With 0x40 the 300-byte
    // packet is already larger than one read, and with 0x02 even a 40-byte one takes several.
    Bytes input{selector};
    for (const Bytes& d : datagrams) {
      const Bytes r = record(d);
      input.insert(input.end(), r.begin(), r.end());
    }
    seeds.push_back({"fuzz_peer_transport", name, input});
  };
  seed("data.bin", 0x40, {data, two});
  seed("short_reads.bin", 0x02, {two, data});
  // The connecting side is sent an accept, then data, then a close. The next seed is the other
  // side, which is not connecting and is sent a connect instead.
  seed("connect.bin", 0x41, {accept, data, close});
  seed("answer.bin", 0x40, {connect, data, close});
  const Bytes badMarker = fixtures::WritePeerDatagram(kMembershipDatagramTag, 0, {{1, 2}});
  // In order: a stated length of 900 on a short datagram, a membership tag for a marker, 1500
  // zeros, a length of 6 with one byte behind it, and a good datagram with one byte too many. A
  // good datagram comes last, so the input also covers reading after the bad ones.
  seed("hostile.bin", 0x40,
       {fixtures::WritePeerDatagram(marker, 0, {{1, 2}}, 900), badMarker, Bytes(1500, 0), Bytes{0, 6, 'G'},
        Concat(data, {0}), data});
}

// The online library: tagged values behind their reader's selector byte,
// and runs of peer messages for a hosting library.
void Online(std::vector<Seed>& seeds) {
  using fixtures::TaggedWriter;
  // The writer is taken by value because Take is called on it here, and the calls below pass
  // chains that start from a temporary. The selector byte in front has to match the kinds written,
  // since it decides which reader gets them.
  auto tagged = [&](const char* name, uint8_t selector, TaggedWriter w) {
    seeds.push_back({"fuzz_online_tagged", name, Concat({selector}, w.Take())});
  };
  tagged("bool.bin", 0, TaggedWriter().Bool(true).Bool(false));
  // The values sit around the widths: -129 is one below a signed byte, 200 fits a byte only
  // without a sign, and the last is the lowest 32-bit value. That one is written as a subtraction
  // because 2147483648 does not fit an int.
  tagged("int32.bin", 5, TaggedWriter().Int32(-129).Int32(200).Int32(-2147483647 - 1));
  tagged("uint.bin", 6, TaggedWriter().UInt(5).UInt(300).UInt(70000));
  // -2147483649 is one below the 32-bit signed range, and 4294967295 fits 32 bits only without a
  // sign, so cutting either to an int would change it.
  tagged("int64.bin", 7, TaggedWriter().Int64(-2147483649LL).Int64(4294967295LL));
  tagged("uint64.bin", 8, TaggedWriter().UInt64(0xFFFFFFFFFFFFFFFFull).UInt64(1));
  tagged("text.bin", 11, TaggedWriter().Text("abc").Text(""));
  // The length is written raw, since Text would state the true one. It claims 0xFFFFFFFF bytes and
  // one follows; adding 1 to it in 32 bits gives 0, so a bounds check by addition would let it
  // through.
  tagged("text_length_near_2_32.bin", 11, TaggedWriter().Tag(12, 3).Raw({0xFF, 0xFF, 0xFF, 0xFF, 'x'}));
  // This block is 1024 bytes and the next is 1025, which puts one seed on each side of the limit
  // that the second name refers to.
  tagged("block.bin", 12, TaggedWriter().Block(std::vector<uint8_t>(1024, 0x5A)));
  tagged("block_too_long.bin", 12, TaggedWriter().Block(std::vector<uint8_t>(1025, 0x5A)));
  tagged("variant_text.bin", 14, TaggedWriter().Byte(12).UInt(3).Text("abc"));
  tagged("variant_block.bin", 14, TaggedWriter().Byte(13).UInt(4).Block({1, 2, 3, 4}));
  // The same four bytes as in the block before, but with a length of 0xFFFFFFFF, so the stated
  // length is the only difference between the two.
  tagged("variant_length_near_2_32.bin", 14, TaggedWriter().Byte(13).UInt(0xFFFFFFFFu).Block({1, 2, 3, 4}));
  tagged("variant_u64.bin", 14, TaggedWriter().Byte(9).UInt64(0x0102030405060708ull));
  // The address writer returns finished bytes, not a TaggedWriter, so the selector is put in front
  // by hand here. The descriptions and the identity below do the same.
  seeds.push_back({"fuzz_online_tagged", "peer_address.bin",
                   Concat({15}, fixtures::WritePeerAddress(0x7F000001, 1000, 40000))});
  tagged("triple.bin", 16, TaggedWriter().UnsignedByte(0).UInt(3).Block({1, 2, 3}));
  // 0xFFFFFFF0 plus 16 wraps to 0 in 32 bits, while three bytes are present.
  tagged("triple_size_near_2_32.bin", 16, TaggedWriter().UnsignedByte(0).UInt(0xFFFFFFF0u).Block({1, 2, 3}));
  // One description with its default values serves three seeds: selectors 17 and 18 below, and the
  // own_types run of peer messages near the end.
  fixtures::SessionDescriptionSpec description;
  seeds.push_back(
      {"fuzz_online_tagged", "descriptor.bin", Concat({17}, fixtures::WriteSessionDescription(description))});
  seeds.push_back({"fuzz_online_tagged", "session_info.bin",
                   Concat({18}, fixtures::WriteSessionDescription(description))});
  // The count 2 is followed by two properties, each an id, a type byte and a value: type 6 with a
  // signed 32-bit value, then type 9 with an unsigned 64-bit one. The count must agree with them,
  // or the reader takes the following fields for properties.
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
  // There are no properties, so the fixed fields follow the count at once. The name is exactly 16
  // characters, which leaves no room for a terminator in a 16-byte field.
  tagged("named_record_16_byte_name.bin", 19,
         TaggedWriter()
             .UInt(0)
             .Int64(0)
             .UInt64(0)
             .Block({0, 0, 0, 0, 0, 0, 0, 1})
             .Text("sixteen-byte-nam")
             .Byte(0)
             .UInt(0));
  // The second 2 counts the two 8-byte ids that follow it; they differ in their last byte alone.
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
  // The same single property as in the seed before, without its id, behind a count of 0xFFFFFFFF.
  // Space reserved from the count, not from the input left, would be far too large.
  tagged("property_count_near_2_32.bin", 25, TaggedWriter().UInt(0xFFFFFFFFu).UInt(1).Byte(7).UInt(9));
  // The five blocks are 8, 4, 8, 16 and 84 bytes, 120 in all, filled with 1 to 5, so a field read
  // from the wrong block shows in its value.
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
  // A record of kind 3 with no content. It closes most of the runs below, after the messages it is
  // to act on, and the order of records in a run is the order they are written in.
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
  // The body is 2500 bytes of a running pattern, cut below into 1024, 1024 and 452 bytes. The
  // header has the transfer, the total, the chunk's index and the number of chunks, so the three
  // slices must join without a gap or overlap.
  std::vector<uint8_t> whole(2500);
  for (size_t i = 0; i < whole.size(); ++i) whole[i] = uint8_t(i * 7);
  messages(
      "three_chunks.bin",
      {{0, 1, 6, WriteChunkHeader(4, 2500, 0, 3), std::vector<uint8_t>(whole.begin(), whole.begin() + 1024)},
       {0, 1, 6, WriteChunkHeader(4, 2500, 1, 3),
        std::vector<uint8_t>(whole.begin() + 1024, whole.begin() + 2048)},
       {0, 1, 6, WriteChunkHeader(4, 2500, 2, 3), std::vector<uint8_t>(whole.begin() + 2048, whole.end())},
       frame});
  // The first two chunks make a full transfer, 1024 + 6 = 1030 bytes. The third opens another that
  // claims 0xFFFFFFFF bytes in 0xFFFF chunks and sends 1024, so nothing should be reserved on the
  // strength of its header.
  messages("service_chunks.bin",
           {{0, 2, 8, WriteChunkHeader(40, 1030, 0, 2), std::vector<uint8_t>(1024, 0x11)},
            {0, 2, 8, WriteChunkHeader(40, 1030, 1, 2), std::vector<uint8_t>(6, 0x22)},
            {0, 2, 8, WriteChunkHeader(5, 0xFFFFFFFFu, 0, 0xFFFF), std::vector<uint8_t>(1024, 0x33)}});
  // The header says 2000 bytes in a single chunk, but 1024 arrive. The other 976 were never sent,
  // and whatever the buffer held before would pass for them if the count of chunks alone decided
  // that the transfer was done.
  messages("stale_bytes.bin",
           {{0, 1, 6, WriteChunkHeader(5, 2000, 0, 1), std::vector<uint8_t>(1024, 9)}, frame});
  // The first value is 1 here where the earlier runs have 0, which selects another set of types.
  // Most have a small valid or empty body, type 20 has 1025 bytes and type 21 a 1024-byte block,
  // and two frames close the run.
  messages(
      "peer_types.bin",
      {{1, 3, 6, TaggedWriter().UInt(42).Take(), {}},
       {1, 4, 8, TaggedWriter().UInt(2).UInt(256).Take(), {}},
       {1, 1, 9, TaggedWriter().UInt(4).UInt(3).Take(), {}},
       {1, 6, 10, TaggedWriter().UnsignedByte(0x85).Take(), {}},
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
  // Type 3 appears twice, first with four bytes and then with three, so the second is one byte
  // short of a 32-bit word.
  messages("own_types.bin", {{2, 0, 2, {0, 0, 0, 0}, {}},
                             {2, 0, 3, {0, 0, 0, 0}, {}},
                             {2, 0, 3, {0, 0, 0}, {}},
                             {2, 0, 1, fixtures::WriteSessionDescription(description), {}},
                             frame});
  // The second value of a record is the sender. 4, 9 and 0xFF are used with types that the runs
  // above send from lower numbers, so an index into a per-sender table has to be checked first.
  messages(
      "senders_out_of_range.bin",
      {{0, 4, 2, {}, {}}, {0, 0xFF, 7, {0, 0, 0, 1}, {}}, {2, 9, 3, {0, 0, 0, 0}, {}}, {1, 0xFF, 9, {}, {}}});
}

void BootSubsystems(std::vector<Seed>& seeds) {
  fixtures::SoundPackSpec sound = fixtures::ToneSoundPack(4, 2, 50, {1}, 480);
  seeds.push_back({"fuzz_sound_pack", "tones.pak", fixtures::WriteSoundPack(sound)});
  // The first pack is already written, so the change touches the second alone. The word now claims
  // 9 names while the sounds and names themselves stay the same.
  sound.nameCountWord = 9;
  seeds.push_back({"fuzz_sound_pack", "overstated_names.pak", fixtures::WriteSoundPack(sound)});
  fixtures::SceneTableSpec rows;
  // A row is 20 words that all hold the row's number, so a word read from the wrong row shows at
  // once.
  for (uint32_t r = 0; r < 3; ++r) rows.rows.push_back(std::vector<uint32_t>(20, r));
  // The copy is taken after the rows are filled and differs in its shift alone. It goes in as
  // table 1, between unshifted tables with the same rows.
  fixtures::SceneTableSpec shifted = rows;
  shifted.rowShift = 2;
  seeds.push_back(
      {"fuzz_scene_tables", "three_rows.pak",
       fixtures::WriteSceneTablePack({{0, rows}, {1, shifted}, {2, rows}, {3, rows}, {4, rows}})});
  // The first byte chooses the markup: 0 for the packed stage lights, 1 for the name table below.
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
  // The fourteen half-words run from 0x100 to 0x10D, so no two are equal and a swapped pair is
  // visible. Record b sets its word alone and keeps the defaults for the rest.
  for (uint16_t i = 0; i < 14; ++i) a.halfWords[i] = uint16_t(0x100 + i);
  fixtures::TitleStorageRecordFields b;
  b.word = 7;
  seeds.push_back({"fuzz_title_storage", "empty.bin", fixtures::WriteTitleStorageBlock(1, 5, {})});
  seeds.push_back({"fuzz_title_storage", "two_records.bin", fixtures::WriteTitleStorageBlock(1, 3, {a, b})});
  // One record is written and the block claims 40, so a reader has to stop at the end of the data
  // and not at the count.
  seeds.push_back({"fuzz_title_storage", "overcounted.bin", fixtures::WriteTitleStorageBlock(1, 3, {a}, 40)});

  // Content catalogs: items and texts, long records, and an over-counted one.
  fixtures::CatalogSpec catalog;
  catalog.orderKey = 2;
  catalog.level = 3;
  fixtures::CatalogItemSpec item;
  item.itemId = 10;
  item.contentId = 1;
  item.recordId = 0x00010002;
  item.name = "ring gear";
  catalog.items = {item, item};
  // Both items are copies with the same ids, and the second alone gets an 80-byte record. A reader
  // that steps by a fixed size would lose its place after it. The second text likewise sets a size
  // of 40 of its own, and -1 where the first has 2.
  catalog.items[1].recordBytes = 80;
  catalog.texts = {{1, 2, "first text"}, {3, -1, "second", 40}};
  seeds.push_back({"fuzz_content_catalog", "catalog.dlcc", fixtures::WriteContentCatalog(catalog)});
  // Set after the good catalog is written, so the items stay as they were: two are present and
  // nine are claimed.
  catalog.itemCountOverride = 9;
  seeds.push_back({"fuzz_content_catalog", "overcounted.dlcc", fixtures::WriteContentCatalog(catalog)});

  // Content packs: two segments of records, only the end marker, and one cut short.
  fixtures::PackRecordSpec record;
  record.units = {1, 2, 3};
  std::vector<uint8_t> pack = fixtures::WriteContentPack({{record, record}, {record}});
  seeds.push_back({"fuzz_content_pack", "two_segments.pak", pack});
  seeds.push_back({"fuzz_content_pack", "end_only.pak", fixtures::WriteContentPack({})});
  // The whole pack was copied into its seed above, so cutting it here leaves that one intact.
  // Losing the last six bytes means the data stops before its proper end.
  pack.resize(pack.size() - 6);
  seeds.push_back({"fuzz_content_pack", "cut_short.pak", pack});
}

void ItemRegistry(std::vector<Seed>& seeds) {
  std::vector<fixtures::ItemRecordSpec> records(3);
  for (size_t i = 0; i < records.size(); ++i) {
    records[i].key = uint32_t(1000 + i);
    records[i].head = uint16_t(i);
    // Values run 0 to 11, 10 to 21 and 20 to 31 for the three records. Within a record they are
    // all different, but neighbouring records share two, such as 10 and 11.
    for (size_t k = 0; k < 12; ++k) records[i].values[k] = uint16_t(10 * i + k);
    // Record 1 ends in 9999, far above the 0 and 2 of the others. The graphics pack below uses the
    // same number as its last key.
    records[i].last = i == 1 ? 9999 : uint16_t(i);
  }
  const std::vector<uint8_t> file = fixtures::WriteItemRecordFile(records, 1, 2);
  seeds.push_back({"fuzz_item_registry", "records.pak", fixtures::WriteItemRecordPack(file)});
  seeds.push_back({"fuzz_item_registry", "records_zlib.pak",
                   fixtures::WriteItemRecordPack(file, fixtures::PackEntryKind::Zlib)});
  // The last argument overrides the record count: 40 are claimed and three are there.
  seeds.push_back({"fuzz_item_registry", "overclaimed.pak",
                   fixtures::WriteItemRecordPack(fixtures::WriteItemRecordFile(records, 0, 0, 40))});
  seeds.push_back({"fuzz_item_registry", "graphics.pak", fixtures::WriteItemGraphicsPack({1, 70, 9999})});
}

// The party member list as the system writes it (big-endian): a mask byte
// (users signed in, users on Live), then the count and the 120-byte records.
std::vector<uint8_t> PartyListSeed(uint8_t users, uint32_t count, uint32_t records, uint64_t ownXuid) {
  // The buffer is always 1 + 8 + 32 * 120 = 3849 bytes, whatever count says, so the stated count
  // and the records filled in can be set apart.
  std::vector<uint8_t> out(1 + 8 + 32 * 120, 0);
  out[0] = users;
  auto be32 = [&out](size_t at, uint32_t v) {
    // Writes the high byte first: the shift is 24, 16, 8, then 0, so 0x01020304 becomes 01 02 03
    // 04. The 64-bit helper builds on it with the high half first.
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
  };
  auto be64 = [&](size_t at, uint64_t v) {
    be32(at, uint32_t(v >> 32));
    be32(at + 4, uint32_t(v));
  };
  be32(1, count);
  // The bound of 32 keeps the writes inside the buffer even if more records are asked for. Record
  // i starts at 9 + 120 * i, so record 1 is at 129.
  for (uint32_t i = 0; i < records && i < 32; ++i) {
    const size_t r = 1 + 8 + size_t(i) * 120;
    // The first record is the user's own; the others get a fixed base plus their index, so no two
    // of them are equal.
    be64(r, i == 0 ? ownXuid : 0x0009000000001000ull + i);
    be32(r + 32, 0x4D5307D1);
    be32(r + 36, 8);
    be64(r + 40, 0x55);
  }
  return out;
}

void Profile(std::vector<Seed>& seeds) {
  seeds.push_back({"fuzz_party_list", "three_members.bin", PartyListSeed(0x11, 3, 3, 0x0009000000000001ull)});
  // All 32 records are filled and the count says 40, so reading by the count would run eight
  // records past the list. The mask 0x33 has two bits set in each half, against one in 0x11.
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
  // Key 1 is left out, so this also covers a set with a gap, besides one nested pack of each
  // compression.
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
  // The process id keeps two runs at the same time apart. Calls within one process share the
  // folder, so they must not be nested or overlap: the first to finish would delete the files of
  // the other.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("gorvane_fuzz_seeds_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // The callback decides where its file goes and returns the path; that path is what is read, so
  // the name passed in is only a suggestion. The folder exists before the call.
  const std::filesystem::path file = write(folder, name);
  std::ifstream in(file, std::ios::binary);
  // The parentheses round the first iterator stop the line from being parsed as a function
  // declaration. A file that could not be opened gives an empty vector.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::error_code ec;
  // With an error code the call does not throw, so a folder that cannot be removed does not lose
  // the bytes already read.
  std::filesystem::remove_all(folder, ec);
  return bytes;
}

// The host's outside files: pad scripts, the configuration file, the entry
// image and a user's profile settings.
void HostFiles(std::vector<Seed>& seeds) {
  seeds.push_back({"fuzz_pad_script", "whole_match.txt", Text(scripted_roads::WholeMatchScript())});
  // Besides the words, the lines vary in form: a tab between fields, a comment after an entry, an
  // empty line, a pad number with nothing after it, and waits followed by relative times. The
  // stick values include both ends of a signed 16-bit number.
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
  // Covers the forms a value can take: hexadecimal, an exponent, a single-quoted string in which
  // the backslash is plain text, and a list. fuzz_config_int32 appears at the top and again in a
  // nested table, so one flag gets two values.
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
  // The values are well-formed TOML but fit their flags badly: 2147483648 is one above the signed
  // 32-bit range, -1 goes to an unsigned flag and a string to a boolean. The last line is a date,
  // a type no flag here uses.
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
  // The slice takes the first 20 bytes, which requires the whole record to be at least that long.
  seeds.push_back({"fuzz_launch_data", "cut.bin", std::vector<uint8_t>(launch.begin(), launch.begin() + 20)});
  std::vector<uint8_t> unknownKind = launch;
  // Only the first word changes, to 9. All the rest is still a good online record, so the kind is
  // the one thing there is to refuse.
  StoreBE32(unknownKind.data(), 9);
  seeds.push_back({"fuzz_launch_data", "unknown_kind.bin", unknownKind});

  // A save's display name: UTF-16 little-endian characters, no terminator;
  // one longer than the field holds.
  auto displayName = [](const std::string& text) {
    std::vector<uint8_t> out;
    for (const char ch : text) {
      // A zero after each character gives the 16-bit little-endian form, so 'Q' becomes 0x51,
      // 0x00. This holds for ASCII, which is all the two names use; 200 letters make 400 bytes.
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
    // The value is the low byte of the id, so it can be traced back to its setting when read.
    s.integer = int64_t(id & 0xFF);
    settings.push_back(s);
  }
  // One of each data type, under the ids the target asks for.
  const BYTE types[] = {XUSER_DATA_TYPE_INT32,   XUSER_DATA_TYPE_INT64, XUSER_DATA_TYPE_DOUBLE,
                        XUSER_DATA_TYPE_UNICODE, XUSER_DATA_TYPE_FLOAT, XUSER_DATA_TYPE_BINARY,
                        XUSER_DATA_TYPE_DATETIME};
  for (const BYTE type : types) {
    StoredProfileSetting s;
    // The multiplication puts the type in the top four bits and again in the lowest ones: type 2
    // gives 0x20000002. The ids stay distinct and agree with the type stored beside them.
    s.settingId = 0x10000001u * type;
    s.type = type;
    // A 32-bit setting gets -5. The others get 2^40 plus the type, which needs more than 32 bits,
    // so a value cut short on the way would change.
    s.integer = type == XUSER_DATA_TYPE_INT32 ? -5 : (int64_t(1) << 40) + type;
    s.real = 2.5;
    // All the value fields are filled whatever the type is. The text mixes ASCII with two
    // characters beyond it, each a single UTF-16 unit.
    s.text = u"Q1 \u00e9\u3042";
    s.binary = {0x00, 0x7F, 0xFF};
    settings.push_back(s);
  }
  // The title's achievement table, a NUL, then a user's awards.
  const auto achievements = [](const std::string& table, const std::string& held) {
    std::vector<uint8_t> bytes(table.begin(), table.end());
    // The NUL splits the input into its two texts, so neither of them may contain one.
    bytes.push_back(0);
    bytes.insert(bytes.end(), held.begin(), held.end());
    return bytes;
  };
  const std::string table =
      fixtures::WriteAchievementTable({{4, 10, "First Bell", "Win a bout on the ladder."},
                                       {10, 20, "Untouchable", ""},
                                       {12, 25, "Early Night", "x"}});
  seeds.push_back({"fuzz_achievements", "held.bin", achievements(table, "# held\n4\n10\n")});
  // The good table comes first, then a row with a word where a number belongs and one that uses id
  // 4 again. The awards pair a known id with a line that is not a number.
  seeds.push_back({"fuzz_achievements", "malformed.bin",
                   achievements(table + "0\tmany\tBad\n4\t1\tAgain\tx\n", "12\nten\n")});
  seeds.push_back({"fuzz_profile_settings", "user0.settings",
                   WrittenFile("user0", [&](const std::filesystem::path& folder, const char*) {
                     zorn::HostRoots roots;
                     roots.userData = folder;
                     // The roots are process-wide, so they are pointed at the scratch folder
                     // before the save and put back to defaults before it is deleted. In another
                     // order the file would land elsewhere, or later code would hold a path that
                     // is gone. The settings must be complete by now.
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
  // Neither file fills whole 4096-byte blocks: 5000 bytes take two and 9000 take three, with the
  // last one part full. The trailing slash marks a folder with nothing in it.
  tree.entries = fixtures::StfsEntriesFromTree({{"default.xex", fixtures::PatternBytes(5000, 1)},
                                                {"data/data0.arc", fixtures::PatternBytes(9000, 2)},
                                                {"data/empty/", {}}});
  seeds.push_back({"fuzz_stfs_package", "tree.stfs", package(tree)});
  // A copy, so both packages hold the same tree. The differences are the four-character magic,
  // with its trailing space, the second set of hash tables, and blocks that do not follow one
  // another.
  fixtures::StfsFixtureSpec scattered = tree;
  scattered.magic = "CON ";
  scattered.twoHashCopies = true;
  scattered.scatterSeed = 7;
  seeds.push_back({"fuzz_stfs_package", "scattered_two_copies.stfs", package(scattered)});
  // Includes values that are easy to misread: a quoted one with a comma in it, the @Invalid() form
  // that Qt writes for an empty variant, and 2147483648, one above the signed 32-bit range.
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
  // Exit code 2 is a fatal error in 7-Zip. The reason stands in the middle of the text, between
  // the progress lines and the totals, so it has to be searched for.
  seeds.push_back({"fuzz_archive_tool_output", "cannot_open.txt",
                   Concat({2}, Text("\n7-Zip (z) 23.01 (x64)\n\nScanning the drive for archives:\n"
                                    "1 file, 4096 bytes (4 KiB)\n\nExtracting archive: game.rar\n"
                                    "ERROR: game.rar\nCannot open the file as archive\n\n"
                                    "Can't open as archive: 1\nFiles: 0\nSize:       0\n"))});
}

}  // namespace fuzz_seeds
