// The seeds of the network's datagrams and streams: channels, connections,
// peer links, the platform's results, voice, QoS replies, the broker's
// stream and replies, and the membership's datagrams and handlers.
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
#include "runtime/broker/secure_channel.h"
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
#include "tools/fixtures/seal_fixture.h"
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

using fixtures::Bytes;

// A datagram target's input: its leading bytes, then each datagram as a
// record {u16 length, bytes}.
Bytes WithDatagrams(Bytes head, const std::vector<Bytes>& datagrams) {
  for (const Bytes& d : datagrams) {
    head.push_back(uint8_t(d.size() >> 8));
    head.push_back(uint8_t(d.size()));
    head.insert(head.end(), d.begin(), d.end());
  }
  return head;
}

// A reliable data message whose length field claims more than it carries.
fixtures::ChannelMessagePlan LengthBeyondPlan() {
  fixtures::ChannelMessagePlan beyond;
  beyond.type = 17;
  beyond.sequence = 2;
  beyond.payload = {1};
  beyond.payloadLength = 2047;
  return beyond;
}

// The adder of one fuzz target's seeds: add(name, bytes).
auto SeedsOf(std::vector<Seed>& seeds, const char* target) {
  return [&seeds, target](const char* name, const Bytes& bytes) { seeds.push_back({target, name, bytes}); };
}

}  // namespace

// The reliable channel: {u8 ring room, u8 kept messages, u16 expected} and
// datagrams as records {u16 length, bytes}.
void Channel(std::vector<Seed>& seeds) {
  auto input = [](uint8_t room, uint8_t kept, uint16_t expected, const std::vector<Bytes>& datagrams) {
    return WithDatagrams({room, kept, uint8_t(expected >> 8), uint8_t(expected)}, datagrams);
  };
  auto add = SeedsOf(seeds, "fuzz_channel_incoming");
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
  const fixtures::ChannelMessagePlan beyond = LengthBeyondPlan();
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
  auto input = [](uint8_t state, uint8_t sent, uint16_t expected, const std::vector<Bytes>& datagrams) {
    return WithDatagrams({state, sent, uint8_t(expected >> 8), uint8_t(expected)}, datagrams);
  };
  auto add = SeedsOf(seeds, "fuzz_connection_incoming");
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
  const fixtures::ChannelMessagePlan beyond = LengthBeyondPlan();
  add("hostile.bin", input(3, 1, 2,
                           {fixtures::WriteChannelDatagram({fixtures::ChannelHeaderOnly(1, 1, 0),
                                                            fixtures::WriteChannelMessage(beyond),
                                                            fixtures::ChannelHeaderOnly(6, 1, 0)}),
                            Bytes{0, 6, 0, 2, 0}}));
}

// A connected peer link: {u16 expected} and datagrams as records {u16
// length, bytes}; each datagram carries link frames as reliable data.
void PeerLinkSeeds(std::vector<Seed>& seeds) {
  auto input = [](uint16_t expected, const std::vector<Bytes>& datagrams) {
    return WithDatagrams({uint8_t(expected >> 8), uint8_t(expected)}, datagrams);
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
  auto add = SeedsOf(seeds, "fuzz_peer_link_receive");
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
  auto add = SeedsOf(seeds, "fuzz_text_verify_results");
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
  session.id[0] = 0x42;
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
  auto add = SeedsOf(seeds, "fuzz_voice_messages");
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
  auto add = SeedsOf(seeds, "fuzz_qos_reply");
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
  auto add = SeedsOf(seeds, "fuzz_broker_stream");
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
  auto add = SeedsOf(seeds, "fuzz_broker_replies");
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

// The broker channel's target: {mode, bytes}. Mode 0 (the broker's side,
// pieces of one byte) and 3 (pieces of two): a console's hello ("ZBC1", its
// key exchange key), then a proof of the right size that does not hold;
// a hello of the wrong magic; a length out of bounds. Mode 1 (the
// console's side): a broker's answer of the right size whose signature
// does not hold, and one cut short. Mode 2 (after a real handshake):
// records {kind, n, bytes}: frames delivered whole, then one changed, one
// cut, one replayed, stray bytes.
void SecureChannelSeeds(std::vector<Seed>& seeds) {
  using fixtures::Bytes;
  auto add = SeedsOf(seeds, "fuzz_secure_channel");
  auto framed = [](const Bytes& payload) {
    Bytes out;
    broker::PutU32(&out, uint32_t(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
  };
  auto withMode = [](uint8_t mode, std::initializer_list<Bytes> parts) {
    Bytes out{mode};
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  Bytes hello = Text("ZBC1");
  const Bytes kx = fixtures::PatternBytes(32, 3);
  hello.insert(hello.end(), kx.begin(), kx.end());
  // Its stream header, then its sealed identity and signature.
  const Bytes proof = fixtures::PatternBytes(24 + 17 + 32 + 64, 4);
  add("hello_then_proof.bin", withMode(0, {framed(hello), framed(proof)}));
  add("hello_in_pairs.bin", withMode(3, {framed(hello)}));
  Bytes wrongMagic = hello;
  wrongMagic[3] = '2';
  add("wrong_magic.bin", withMode(0, {framed(wrongMagic)}));
  add("length_out_of_bounds.bin", withMode(0, {Bytes{0xFF, 0xFF, 0xFF, 0xF0, 'Z', 'B', 'C', '1'}}));
  const Bytes answer = fixtures::PatternBytes(32 + 32 + 64 + 24, 5);
  const Bytes answerFrame = framed(answer);
  add("broker_answer.bin", withMode(1, {answerFrame}));
  add("broker_answer_cut.bin", withMode(1, {Bytes(answerFrame.begin(), answerFrame.end() - 9)}));
  auto record = [](uint8_t kind, const Bytes& bytes) {
    Bytes r{kind, uint8_t(bytes.size())};
    r.insert(r.end(), bytes.begin(), bytes.end());
    return r;
  };
  // A search (operation 9, request 1, its 8-slot body) and a hello's.
  const Bytes search{0, 9, 1, 0, 0, 0, 8};
  const Bytes helloFrame{0, 1, 2, 0, 9, 0, 0, 0, 0, 0, 1, 1, 'A'};
  add("frames_whole.bin", withMode(2, {record(0, search), record(0, helloFrame), record(0, {0, 2, 3})}));
  add("frame_changed.bin", withMode(2, {record(0, search), record(1, helloFrame), record(0, search)}));
  add("frame_cut.bin", withMode(2, {record(0, search), record(2, helloFrame), record(0, search)}));
  add("frame_replayed.bin", withMode(2, {record(0, search), record(3, {}), record(0, search)}));
  add("stray_bytes.bin",
      withMode(2, {record(0, search), record(4, {0, 0, 0, 20, 1, 2, 3}), record(0, search)}));
}

// The console's identity file: a seed (the form the console keeps it in),
// and files of other sizes: empty, the five bytes of a cut copy, one byte
// too many.
void ConsoleIdentitySeeds(std::vector<Seed>& seeds) {
  auto add = SeedsOf(seeds, "fuzz_console_identity");
  const fixtures::Bytes seedBytes = fixtures::PatternBytes(broker::kIdentitySeedBytes, 6);
  const broker::ChannelIdentity identity = broker::IdentityFromSeed(seedBytes.data());
  fixtures::Bytes kept(broker::kIdentitySeedBytes);
  broker::IdentitySeed(identity, kept.data());
  add("identity.key", kept);
  add("empty.key", {});
  add("five_bytes.key", fixtures::Bytes(kept.begin(), kept.begin() + 5));
  fixtures::Bytes longer = kept;
  longer.push_back(0x0A);
  add("one_byte_more.key", longer);
}

// The brokers a console has met, as it keeps them: {selector, the file};
// the selector's low bits pick the broker (0: 127.0.0.1:4000, 1:
// broker.example:4000), bit 2 the key it proves.
void KnownBrokersSeeds(std::vector<Seed>& seeds) {
  auto add = SeedsOf(seeds, "fuzz_known_brokers");
  uint8_t key[broker::kIdentityKeyBytes], other[broker::kIdentityKeyBytes];
  for (size_t i = 0; i < sizeof key; ++i) {
    key[i] = uint8_t(0xA0 + i);
    other[i] = uint8_t(0x55 ^ key[i]);
  }
  const std::string line = "127.0.0.1:4000 " + broker::IdentityText(key) + "\n";
  const std::string otherLine = "broker.example:4000 " + broker::IdentityText(other) + "\n";
  auto file = [](uint8_t selector, const std::string& text) {
    fixtures::Bytes out{selector};
    out.insert(out.end(), text.begin(), text.end());
    return out;
  };
  add("met_with_this_key.txt", file(0, line + otherLine));
  add("met_with_another_key.txt", file(1, line + otherLine));
  add("not_met.txt", file(2, line));
  add("empty.txt", file(0, ""));
  add("no_last_newline.txt", file(1, line + otherLine.substr(0, otherLine.size() - 1)));
  add("line_without_key.txt", file(0, "127.0.0.1:4000\r\n" + otherLine));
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
  auto add = SeedsOf(seeds, "fuzz_membership_control_bodies");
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

// The datagram seal's trailer as the reading console takes it: {u8 mode
// (bit 0 the session's key held, bit 1 the sender vouched for, bits 2-3
// offers after the first)}, then the datagram: plain with no key held and
// with one held, sealed by the sender (opened, then its copy), the same
// with the sender not vouched for, with its tag changed, and a trailer cut
// by a byte.
void SealTrailerSeeds(std::vector<Seed>& seeds) {
  using zorn::xapi::kSealBytes;
  auto add = SeedsOf(seeds, "fuzz_seal_trailer");
  const Bytes payload = {'f', 'r', 'a', 'm', 'e', 0, 0, 0, 1, 0x7F};
  const Bytes sealed = fixtures::SealFuzzSealed(payload);
  zorn::xapi::ResetSecurityAssociations();
  add("plain_no_key.bin", Concat({0}, payload));
  add("plain_key_held.bin", Concat({3}, payload));
  add("sealed_opened_then_copied.bin", Concat({3 | 4}, sealed));
  add("sealed_by_a_console_not_vouched_for.bin", Concat({1}, sealed));
  Bytes forged = sealed;
  forged.back() ^= 1;
  add("sealed_tag_changed.bin", Concat({3}, forged));
  add("trailer_cut.bin", Concat({3}, Bytes(sealed.end() - std::ptrdiff_t(kSealBytes) + 1, sealed.end())));
}

}  // namespace fuzz_seeds
