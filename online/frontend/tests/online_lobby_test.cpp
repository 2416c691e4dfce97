// The lobby's messages as they reach the peer (bytes written by hand from
// the offsets), the host's receivers in one table, and hostile input in
// another.
#include "online/frontend/online_lobby.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/game_root.h"
#include "online/frontend/layer_event_listener.h"
#include "online/frontend/lobby_wire.h"
#include "online/frontend/tests/lobby_table_stub.h"

namespace {

namespace lw = lobby_wire;

using SentMessage = online_test::LobbySentMessage;

// The shared scripted link, answering the library questions as the base link
// does, with names for the lobby's own user and the departure notices.
class RecordingLink : public online_test::ScriptedLobbyLink {
 public:
  // Both fields are inherited. They are set in the constructor, and the fixture builds a new link
  // for each test, so a test that changes them does not affect the next.
  RecordingLink() {
    known = 0;
    settle = -1;
  }
  // Eight bytes are seven letters and the terminator. The sender test builds its expected Join
  // with the same eight, so the two must change together.
  void LocalUserName(char* name) override { std::memcpy(name, "Orsolya", 8); }
  // Returns 0 and leaves the name buffer untouched unless the key is the scripted one. The three
  // bytes copied include the terminator.
  uint32_t DepartureNoticeName(uint32_t key, char* name) override {
    if (key != noticeKey) return 0;
    std::memcpy(name, "Bo", 3);
    return 1;
  }

  // The default matches no key the departure tests use, so a departure has no name to show until a
  // test sets this field.
  uint32_t noticeKey = 0xFFFFFFFFu;
};

// Most significant byte first, built by shifts so that the result does not depend on the machine's
// byte order: 0x101 gives 0, 0, 1, 1.
std::vector<uint8_t> Word(uint32_t v) {
  return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// Overwrites four bytes in place and does not grow the vector, so at + 4 must not exceed its size.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  const std::vector<uint8_t> w = Word(v);
  std::copy(w.begin(), w.end(), bytes.begin() + long(at));
}

// A Join payload by hand: key, slot word, name, permission words, blocks.
std::vector<uint8_t> JoinPayload(uint32_t slot, const char* name, size_t nameBytes) {
  // The zero fill terminates a name passed without its terminator and leaves the permission words
  // and blocks at 0. The name starts at 8, so nameBytes may be at most 64.
  std::vector<uint8_t> p(72, 0);
  PutWord(p, 0, 1000);
  PutWord(p, 4, slot);
  std::memcpy(p.data() + 8, name, nameBytes);
  return p;
}

// The record only points into the payload, which therefore has to outlive the call. The lobby's
// result is passed back: the tests expect 1 for a message that was handled, even by refusing it,
// and 0 for one that was dropped.
uint32_t Dispatch(OnlineLobby& lobby, uint32_t key, uint32_t id, const std::vector<uint8_t>& payload) {
  return lobby.DispatchLobbyMessage(SessionMessageRecord{key, id, payload.data(), uint32_t(payload.size())});
}

class LobbyTest : public ::testing::Test {
 protected:
  // The lobby is given the link's address, so link_ is declared before lobby_. It is then built
  // first and destroyed last.
  LobbyTest() : lobby_(&link_) {}
  RecordingLink link_;
  OnlineLobby lobby_;
};

// State 0 satisfies level 0 and none of the levels 1 to 6. The two records are checked as raw
// bytes because the whole image goes over the wire, so a wrong default would reach the peers.
TEST_F(LobbyTest, AFreshLobbyHoldsTheResetValues) {
  EXPECT_EQ(lobby_.stage, lw::kStageReset);
  EXPECT_EQ(lobby_.localUserSlot, 2u);
  EXPECT_EQ(lobby_.identityGate, 4u);
  EXPECT_EQ(lobby_.GetLobbyRecordCount(), 0u);
  for (uint32_t n = 0; n < 2; ++n) {
    EXPECT_EQ(lobby_.IsRecordAtLevel(n, 0), 1u);
    for (uint32_t level = 1; level <= 6; ++level) EXPECT_EQ(lobby_.IsRecordAtLevel(n, level), 0u);
    // The image: state 0, key -1, slot word 2, id pair (512, 2).
    const auto& b = lobby_.records[n].bytes;
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 12),
              (std::vector<uint8_t>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 2}));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 76, b.begin() + 84),
              (std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 2}));
  }
  // Slots 14 and 20 lie above the slots 0 to 12 that the replies below fill, and they are expected
  // to read as answered even on a fresh lobby.
  EXPECT_EQ(lobby_.GetRequestSlotState(14), kRequestSlotAnswered);
  EXPECT_EQ(lobby_.IsRequestSlotAnswered(20), 1u);
}

// What the senders put on the wire, byte for byte.
TEST_F(LobbyTest, SendersWriteTheirMessagesBigEndian) {
  lobby_.localUserSlot = 1;
  ASSERT_EQ(lobby_.SendHello(), 1u);
  ASSERT_EQ(lobby_.SendReady(), 1u);
  ASSERT_EQ(lobby_.SendLock(), 1u);
  // The Join goes last because the stage and request slot 2 are checked after the four sends, and
  // they have to show what the Join left behind.
  ASSERT_EQ(lobby_.SendJoin(1), 1u);
  ASSERT_EQ(link_.sent.size(), 4u);
  EXPECT_EQ(link_.sent[0].how, "host");
  EXPECT_EQ(link_.sent[0].id, 0x100u);
  EXPECT_EQ(link_.sent[0].bytes, (std::vector<uint8_t>{0, 0, 0, 1}));
  EXPECT_EQ(link_.sent[1].id, 0x550u);
  EXPECT_EQ(link_.sent[1].bytes, (std::vector<uint8_t>{0, 0, 0, 1}));
  EXPECT_EQ(link_.sent[2].id, 0x560u);
  // The whole 72 bytes are compared, so the zero bytes behind the name count too, as does the key
  // word 1000 at the front.
  const std::vector<uint8_t> join = JoinPayload(1, "Orsolya", 8);
  EXPECT_EQ(link_.sent[3].id, 0x300u);
  EXPECT_EQ(link_.sent[3].bytes, join);
  EXPECT_EQ(lobby_.stage, lw::kStageJoinSent);
  EXPECT_EQ(lobby_.GetRequestSlotState(2), kRequestSlotSent);
}

// The slot is claimed before the send and is not rolled back: localUserSlot goes from 2 to 1
// although the link refuses. The stage and request slot 2 move only with an accepted send.
TEST_F(LobbyTest, AFailedSendChangesNothingButTheClaimedSlot) {
  link_.accept = 0;
  EXPECT_EQ(lobby_.SendJoin(1), 0u);
  EXPECT_EQ(lobby_.localUserSlot, 1u);
  EXPECT_EQ(lobby_.stage, lw::kStageReset);
  EXPECT_EQ(lobby_.GetRequestSlotState(2), kRequestSlotIdle);
}

// The host ends where a 0x101 reply with answer 1 would take a client: slot 0 answered with value
// 1 and the stage at hello answered, with nothing sent.
TEST_F(LobbyTest, HelloOnTheHostAnswersItselfAndSendsNothing) {
  link_.host = 1;
  EXPECT_EQ(lobby_.SendHello(), 1u);
  EXPECT_TRUE(link_.sent.empty());
  EXPECT_EQ(lobby_.GetRequestSlotState(0), kRequestSlotAnswered);
  EXPECT_EQ(lobby_.GetRequestSlotValue(0), 1u);
  EXPECT_EQ(lobby_.stage, lw::kStageHelloAnswered);
}

// The reply receivers: slot answered, stage by answer.
TEST_F(LobbyTest, RepliesMoveTheStageByTheirAnswer) {
  struct Case {
    uint32_t id, answer, slot, stageAfter;
  };
  // Each row gives id, answer, request slot and stage. For example, 0x301 with answer 1 fills slot
  // 2 and moves to joined, while answer 2 falls back to hello answered. A stage of 99 means the
  // reply must leave the stage alone, as a refused hello does.
  const Case cases[] = {
      {0x101, 1, 0, lw::kStageHelloAnswered}, {0x101, 2, 0, 99},
      {0x301, 1, 2, lw::kStageJoined},        {0x301, 2, 2, lw::kStageHelloAnswered},
      {0x401, 1, 4, lw::kStageChosen},        {0x401, 2, 4, lw::kStageJoined},
      {0x411, 1, 5, lw::kStageJoined},        {0x411, 2, 5, lw::kStageDataStored},
      {0x501, 1, 6, lw::kStageDataStored},    {0x501, 2, 6, lw::kStageChosen},
      {0x551, 1, 7, lw::kStageReady},         {0x551, 2, 7, lw::kStageDataStored},
      {0x553, 1, 8, lw::kStageDataStored},    {0x553, 2, 8, lw::kStageReady},
      {0x561, 1, 9, lw::kStageLocked},        {0x561, 0, 9, lw::kStageDataStored},
      {0x563, 1, 10, lw::kStageDataStored},   {0x563, 0, 10, lw::kStageLocked},
      {0x601, 1, 11, lw::kStageCommitted},    {0x601, 2, 11, lw::kStageCommitSent},
      {0x611, 1, 12, lw::kStageCommitSent},   {0x611, 2, 12, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id << " answer " << c.answer);
    lobby_.Reset();
    // Set after Reset, which would overwrite it. 99 serves as a marker here, so a reply that does
    // not touch the stage can be told from one that sets it.
    lobby_.stage = 99;
    EXPECT_EQ(Dispatch(lobby_, 7, c.id, Word(c.answer)), 1u);
    EXPECT_EQ(lobby_.GetRequestSlotState(c.slot), kRequestSlotAnswered);
    EXPECT_EQ(lobby_.GetRequestSlotValue(c.slot), c.answer);
    EXPECT_EQ(lobby_.stage, c.stageAfter);
    EXPECT_EQ(lobby_.updateWordA, 1u);
  }
  // A refused join also gives up the claimed slot: localUserSlot goes from 1 back to 2, the value
  // a fresh lobby holds.
  lobby_.Reset();
  lobby_.localUserSlot = 1;
  Dispatch(lobby_, 7, 0x301, Word(2));
  EXPECT_EQ(lobby_.localUserSlot, 2u);
}

// The host's receivers: set up the records, receive one request from peer
// key 5, and check the answer, the sync and the record state.
TEST_F(LobbyTest, HostReceiversDecideSyncAndAnswer) {
  struct Case {
    const char* name;
    uint32_t firstRecordState;   // record 0's state before (held by key 5)
    uint32_t secondRecordState;  // record 1's state (held by key 6)
    uint32_t id;
    std::vector<uint8_t> payload;
    uint32_t answer;
    uint32_t syncId;  // 0: no sync
    uint32_t state0After;
  };
  // Eight bytes, the choice 3 followed by a second word of 0. The hostile table below shows that
  // seven bytes are dropped.
  std::vector<uint8_t> pair = Word(3);
  const std::vector<uint8_t> aux = Word(0);
  pair.insert(pair.end(), aux.begin(), aux.end());
  // The value 50 lies inside the 30..100 range that the stats are held to, so this payload is
  // stored without being corrected.
  const std::vector<uint8_t> data(1852, 50);
  // A sync id carries the record's index in its last digit. Joining record 1 therefore syncs as
  // 0x201 and leaves record 0 at 0, while the other accepted rows change record 0 and use 0x200 or
  // 0x220. An uncommit depends on the other record too: with record 1 at 16, record 0 drops from
  // 19 to 17, but with both at 19 it is refused.
  const Case cases[] = {
      {"join a held record", 4, 0, 0x300, JoinPayload(0, "Bo", 2), 2, 0, 4},
      {"join a free record", 0, 0, 0x300, JoinPayload(1, "Bo", 2), 1, 0x201, 0},
      {"choose a player record", 4, 4, 0x400, pair, 1, 0x200, 7},
      {"unchoose before the data", 7, 4, 0x410, Word(0), 2, 0, 7},
      {"unchoose with the data", 9, 4, 0x410, Word(0), 1, 0x200, 4},
      {"player data", 7, 4, 0x500, data, 1, 0x200, 9},
      {"ready", 9, 4, 0x550, Word(0), 1, 0x220, 13},
      {"unready when locked", 16, 4, 0x552, Word(0), 1, 0x220, 9},
      {"unready below ready", 9, 4, 0x552, Word(0), 2, 0, 9},
      {"lock", 13, 4, 0x560, Word(1), 1, 0x200, 16},
      {"unlock when ready only", 13, 4, 0x562, Word(0), 2, 0, 13},
      {"unlock when locked", 16, 4, 0x562, Word(0), 1, 0x200, 9},
      {"commit", 16, 4, 0x600, Word(1), 1, 0x220, 19},
      {"uncommit with one below", 19, 16, 0x610, Word(1), 1, 0x200, 17},
      {"uncommit when all committed", 19, 19, 0x610, Word(1), 2, 0, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one lobby and one link. Both are cleared so that the message counts and
    // record states below belong to this row alone.
    lobby_.Reset();
    link_.sent.clear();
    link_.host = 1;
    lobby_.SetLobbyRecordCount(2);
    lobby_.records[0].SetState(c.firstRecordState);
    lobby_.records[0].SetUserKey(5);
    lobby_.records[1].SetState(c.secondRecordState);
    lobby_.records[1].SetUserKey(6);
    // The result is 1 for refused requests as well. A refusal is a handled message with answer 2,
    // not a dropped one.
    EXPECT_EQ(Dispatch(lobby_, 5, c.id, c.payload), 1u);
    ASSERT_FALSE(link_.sent.empty());
    // The reply is taken from the back because a sync, when there is one, goes out first. The
    // peers then have the new record before the requester has its answer.
    const SentMessage& reply = link_.sent.back();
    EXPECT_EQ(reply.how, "reply");
    EXPECT_EQ(reply.key, 5u);
    // A reply uses the request's id plus one, so 0x400 is answered with 0x401.
    EXPECT_EQ(reply.id, c.id + 1);
    EXPECT_EQ(reply.bytes, Word(c.answer));
    if (c.syncId == 0) {
      EXPECT_EQ(link_.sent.size(), 1u);
    } else {
      ASSERT_EQ(link_.sent.size(), 2u);
      EXPECT_EQ(link_.sent[0].how, "all");
      EXPECT_EQ(link_.sent[0].id, c.syncId);
      // Syncs from 0x220 up carry just the four-byte state, while 0x200 and 0x201 carry the whole
      // 2308-byte record.
      EXPECT_EQ(link_.sent[0].bytes.size(), c.syncId >= 0x220 ? 4u : 2308u);
    }
    EXPECT_EQ(lobby_.records[0].State(), c.state0After);
  }
}

TEST_F(LobbyTest, AJoinStoresTheSendersKeyAndIdAndBroadcastsTheImage) {
  link_.host = 1;
  lobby_.SetLobbyRecordCount(2);
  // The payload names key 1000 but the message comes from key 9. The record must hold 9, so a peer
  // cannot join under another key by writing it into the payload.
  ASSERT_EQ(Dispatch(lobby_, 9, 0x300, JoinPayload(1, "Bo", 2)), 1u);
  const auto& b = lobby_.records[1].bytes;
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 16),
            (std::vector<uint8_t>{0, 0, 0, 4, 0, 0, 0, 9, 0, 0, 0, 1, 'B', 'o', 0, 0}));
  EXPECT_EQ(lobby_.memberIds[1], 0x1009u);
  ASSERT_EQ(link_.sent.size(), 2u);
  // The broadcast must equal the finished record, so state, key, slot and name all have to be
  // stored before the sync is sent.
  EXPECT_EQ(link_.sent[0].bytes, std::vector<uint8_t>(b.begin(), b.end()));
}

TEST_F(LobbyTest, HelloSendsOnlyTheRecordsInUse) {
  link_.host = 1;
  // No record is in use yet, so the reply is the single message.
  Dispatch(lobby_, 3, 0x100, Word(1));
  ASSERT_EQ(link_.sent.size(), 1u);
  EXPECT_EQ(link_.sent[0].id, 0x101u);
  link_.sent.clear();
  lobby_.SetLobbyRecordCount(0xFFFFFFFFu);
  Dispatch(lobby_, 3, 0x100, Word(1));
  ASSERT_EQ(link_.sent.size(), 3u);  // two records, never more, then the reply
  EXPECT_EQ(link_.sent[1].id, 0x201u);
  EXPECT_EQ(link_.sent[1].how, "reply");
}

// Hostile input: each message is dropped or refused, nothing is written
// past the records, and the records keep what they held.
TEST_F(LobbyTest, HostileInputIsDroppedOrRefused) {
  struct Case {
    const char* name;
    uint32_t host;
    uint32_t key;
    uint32_t id;
    std::vector<uint8_t> payload;
    uint32_t result;
    uint32_t replyAnswer;  // 0: no reply expected
  };
  // A record sync that is valid in size, state (19) and slot word (0). The bad copies below differ
  // from it in one word each, so a drop can be put down to that word.
  std::vector<uint8_t> record(2308, 0);
  PutWord(record, 0, 19);
  PutWord(record, 8, 0);
  std::vector<uint8_t> badState = record;
  PutWord(badState, 0, 5);
  std::vector<uint8_t> badSlot = record;
  PutWord(badSlot, 8, 7);
  std::vector<uint8_t> longJoin = JoinPayload(0, "x", 1);
  longJoin.push_back(0);
  // Payloads of the wrong size, syncs from a peer that is not the host and impossible states give
  // result 0 and no reply. A well-formed request with an impossible slot, or from a peer without a
  // record, gives result 1 and the answer 2.
  const Case cases[] = {
      {"short hello", 1, 3, 0x100, {0, 0, 1}, 0, 0},
      {"long reply", 0, 3, 0x301, {0, 0, 0, 1, 0}, 0, 0},
      {"short join", 1, 3, 0x300, std::vector<uint8_t>(71, 0), 0, 0},
      {"long join", 1, 3, 0x300, longJoin, 0, 0},
      {"short choice", 1, 3, 0x400, std::vector<uint8_t>(7, 0), 0, 0},
      {"short player data", 1, 3, 0x500, std::vector<uint8_t>(1851, 0), 0, 0},
      {"long player data", 1, 3, 0x500, std::vector<uint8_t>(1853, 0), 0, 0},
      {"short record sync", 0, 0, 0x200, std::vector<uint8_t>(2307, 0), 0, 0},
      {"long record sync", 0, 0, 0x200, std::vector<uint8_t>(2309, 0), 0, 0},
      {"record sync from a non-host", 0, 4, 0x201, record, 0, 0},
      {"state sync from a non-host", 0, 4, 0x220, Word(19), 0, 0},
      {"record sync with state 5", 0, 0, 0x200, badState, 0, 0},
      {"state sync with state 0xFFFFFFFF", 0, 0, 0x221, Word(0xFFFFFFFFu), 0, 0},
      {"record sync with slot word 7", 0, 0, 0x200, badSlot, 0, 0},
      {"join slot -1", 1, 3, 0x300, JoinPayload(0xFFFFFFFFu, "x", 1), 1, 2},
      {"join slot 2", 1, 3, 0x300, JoinPayload(2, "x", 1), 1, 2},
      {"join slot 7", 1, 3, 0x300, JoinPayload(7, "x", 1), 1, 2},
      {"unchoose slot 7", 1, 3, 0x410, Word(7), 1, 2},
      {"unready slot -1", 1, 3, 0x552, Word(0xFFFFFFFFu), 1, 2},
      {"unlock slot 2", 1, 3, 0x562, Word(2), 1, 2},
      {"ready from a peer without a record", 1, 3, 0x550, Word(0), 1, 2},
      {"unknown id 0x554", 1, 3, 0x554, Word(1), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lobby_.Reset();
    link_.sent.clear();
    link_.host = c.host;
    // With the host at key 0, the sync rows with key 0 pass the sender check and must fail on
    // their content, while those with key 4 must fail on the sender.
    link_.hostKey = 0;
    // Both records held by keys 1 and 2: a peer with key 3 holds none.
    lobby_.SetLobbyRecordCount(4);
    for (uint32_t n = 0; n < 2; ++n) {
      lobby_.records[n].SetState(9);
      lobby_.records[n].SetUserKey(n + 1);
    }
    // These are copies, not references, so they keep the bytes from before the dispatch for the
    // comparison below.
    const auto before0 = lobby_.records[0].bytes;
    const auto before1 = lobby_.records[1].bytes;
    EXPECT_EQ(Dispatch(lobby_, c.key, c.id, c.payload), c.result);
    EXPECT_EQ(lobby_.records[0].bytes, before0);
    EXPECT_EQ(lobby_.records[1].bytes, before1);
    if (c.replyAnswer == 0) {
      EXPECT_TRUE(link_.sent.empty());
    } else {
      ASSERT_EQ(link_.sent.size(), 1u);
      EXPECT_EQ(link_.sent[0].bytes, Word(c.replyAnswer));
    }
  }
}

// The summary sits at 84: headA 8 bytes, headB at 8, headC at 12 (512 when
// cleared), the three texts at 14, 81 and 274, the flag at 371.
TEST_F(LobbyTest, PlayerDataFillsTheSummaryFromTheImagesHead) {
  const auto& fresh = lobby_.records[0].bytes;
  EXPECT_EQ(fresh[84 + 12], 0x02);
  EXPECT_EQ(fresh[84 + 13], 0x00);
  link_.host = 1;
  lobby_.SetLobbyRecordCount(1);
  lobby_.records[0].SetState(7);
  lobby_.records[0].SetUserKey(5);
  std::vector<uint8_t> data(1852, 0);
  // Neighbouring bytes differ, so a field copied from the wrong offset shows up. Byte 28, for
  // example, is 28 * 7 + 1 = 197.
  for (size_t i = 0; i < 752; ++i) data[i] = uint8_t(i * 7 + 1);
  // Without this the pattern would begin with 1, which is outside the range, and the seven stats
  // would be replaced.
  for (size_t i = 0; i < 7; ++i) data[i] = 40;  // stats inside 30..100
  ASSERT_EQ(Dispatch(lobby_, 5, 0x500, data), 1u);
  // A reference to the live record, so the last check of this test reads what the second dispatch
  // stored.
  const auto& b = lobby_.records[0].bytes;
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 84, b.begin() + 92),
            std::vector<uint8_t>(data.begin(), data.begin() + 8));
  // The summary is not a straight copy of the head: its bytes 8 to 11 come from data bytes 16 to
  // 19, and its later fields are shifted as well.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 92, b.begin() + 96),
            std::vector<uint8_t>(data.begin() + 16, data.begin() + 20));
  EXPECT_EQ(b[84 + 12], data[28]);
  EXPECT_EQ(b[84 + 14], data[30]);
  EXPECT_EQ(b[84 + 81], data[98]);
  EXPECT_EQ(b[84 + 274], data[292]);
  EXPECT_EQ(b[84 + 371], data[391]);
  // The data itself follows the summary at 456 and ends with the record: 456 + 1852 = 2308.
  EXPECT_EQ(b[456 + 100], data[100]);
  EXPECT_EQ(lobby_.records[0].State(), 9u);
  // Stats outside 30..100 all become 30.
  data[3] = 101;
  // The first dispatch raised the state to 9, so it is put back to 7 to give the second one the
  // same start. One bad stat, the 101, is enough to reset the seven.
  lobby_.records[0].SetState(7);
  ASSERT_EQ(Dispatch(lobby_, 5, 0x500, data), 1u);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 456, b.begin() + 463), std::vector<uint8_t>(7, 30));
}

TEST_F(LobbyTest, ReadersAnswerNeutralValuesBelowTheirStates) {
  // The values are stored before the state allows reading them. The neutral answers below must
  // therefore come from the state check and not from an empty record.
  lobby_.records[0].SetIdPair(3, 0);
  lobby_.memberIds[0] = 77;
  std::memcpy(lobby_.records[0].Member() + 8, "Bo", 3);
  lobby_.records[0].SetState(3);
  EXPECT_STREQ(lobby_.GetMemberName(0), "");
  EXPECT_EQ(lobby_.GetUserId64(0), 0u);
  EXPECT_EQ(lobby_.GetUserRecordWordA(0), 512u);
  EXPECT_EQ(lobby_.GetUserRecordWordB(0), 2u);
  lobby_.records[0].SetState(4);
  EXPECT_STREQ(lobby_.GetMemberName(0), "Bo");
  EXPECT_EQ(lobby_.GetUserId64(0), 77u);
  EXPECT_EQ(lobby_.GetUserRecordWordA(0), 512u);
  // The thresholds differ: name and id can be read from state 4, the id pair from state 7. Index 2
  // lies past the two records and gets the neutral 512.
  lobby_.records[0].SetState(7);
  EXPECT_EQ(lobby_.GetUserRecordWordA(0), 3u);
  EXPECT_EQ(lobby_.GetUserRecordWordB(0), 0u);
  EXPECT_EQ(lobby_.GetUserRecordWordA(2), 512u);
}

TEST_F(LobbyTest, TheServiceRequestNeedsTheLibrary) {
  EXPECT_EQ(lobby_.PollLobbyRequest(), 1u);   // outside kStageRequestRunning
  EXPECT_EQ(lobby_.BeginLobbyRequest(), 0u);  // no library, no state
  EXPECT_EQ(lobby_.stage, lw::kStageReset);
}

TEST_F(LobbyTest, RecordsInUseAreClampedToTheTwoRecords) {
  lobby_.SetLobbyRecordCount(4);
  EXPECT_EQ(lobby_.GetLobbyRecordCount(), 2u);
  lobby_.SetLobbyRecordCount(0xFFFFFFFFu);
  EXPECT_EQ(lobby_.GetLobbyRecordCount(), 2u);
  // An unknown key gives 2, one past the last record, so callers have to compare the result before
  // using it as an index.
  EXPECT_EQ(lobby_.FindUserByKey(77), 2u);
  lobby_.connectedPeers = 2;
  lobby_.records[0].SetState(19);
  lobby_.records[1].SetState(19);
  EXPECT_EQ(lobby_.AllRecordsAtLevel(6), 1u);
  EXPECT_EQ(lobby_.AllRecordsCommitted(), 1u);
}

TEST_F(LobbyTest, ANonHostTakesTheHostsSyncsAndTerminatesTheName) {
  link_.hostKey = 4;
  std::vector<uint8_t> record(2308, 0);
  PutWord(record, 0, 7);
  PutWord(record, 4, 11);
  PutWord(record, 8, 1);
  // Sixteen letters fill the name field without a terminator. The receiver has to cut the name to
  // 15, or reading it would run on into the bytes behind it.
  std::memset(record.data() + 12, 'A', 16);
  EXPECT_EQ(Dispatch(lobby_, 4, 0x201, record), 1u);
  EXPECT_EQ(lobby_.records[1].State(), 7u);
  EXPECT_EQ(std::strlen(lobby_.records[1].Name()), 15u);
  EXPECT_EQ(lobby_.memberIds[1], 0x100Bu);
  EXPECT_EQ(Dispatch(lobby_, 4, 0x221, Word(4)), 1u);
  EXPECT_EQ(lobby_.records[1].State(), 4u);  // a sync may lower the state
}

TEST_F(LobbyTest, ADepartureResetsTheRecordAndUncommitsTheLocalOne) {
  link_.host = 1;
  lobby_.SetLobbyRecordCount(2);
  lobby_.connectedPeers = 2;
  lobby_.records[0].SetState(19);
  lobby_.records[0].SetUserKey(1);
  lobby_.records[1].SetState(19);
  lobby_.records[1].SetUserKey(2);
  lobby_.localUserSlot = 0;
  // Record 1 is reset and synced as 0x201. The local record stood at 19, so a 0x610 uncommit
  // follows for it.
  lobby_.OnPeerLeft(2);
  EXPECT_EQ(lobby_.records[1].State(), 0u);
  EXPECT_EQ(lobby_.connectedPeers, 1u);
  ASSERT_EQ(link_.sent.size(), 2u);
  EXPECT_EQ(link_.sent[0].id, 0x201u);
  EXPECT_EQ(link_.sent[1].id, 0x610u);
  link_.sent.clear();
  EXPECT_EQ(lobby_.GetRingHeadCode(), kRingCodeEmpty);
  // Key 77 holds no record, yet its departure still lowers the peer count and, now that the link
  // has a name for it, leaves a notice.
  link_.noticeKey = 77;
  lobby_.OnPeerLeft(77);
  EXPECT_EQ(lobby_.connectedPeers, 0u);
  EXPECT_EQ(lobby_.GetRingHeadCode(), kRingCodeDeparture);
  EXPECT_STREQ(lobby_.GetRingHeadText(), "Bo");
}

// A departure is ignored while the departure-ignore word is set or an
// online match runs; the notice-suppress word keeps only the notice back.
TEST_F(LobbyTest, ADepartureIsIgnoredOrGoesWithoutANoticeByTheGameRootWords) {
  link_.host = 1;
  // The link can name key 2 from the start, so the empty ring at the end is due to the suppress
  // word and not to a missing name.
  link_.noticeKey = 2;
  lobby_.SetLobbyRecordCount(2);
  lobby_.connectedPeers = 2;
  lobby_.records[1].SetState(9);
  lobby_.records[1].SetUserKey(2);
  gLobbyDepartureIgnoreWord = 1;
  lobby_.OnPeerLeft(2);
  gLobbyDepartureIgnoreWord = 0;
  // The root lives on this test's stack, so gGameRoot has to be cleared again before the test
  // returns.
  GameRoot root{};
  gGameRoot = &root;
  root.lastPart.onlineSessionWord = 1;
  lobby_.OnPeerLeft(2);
  EXPECT_EQ(lobby_.records[1].State(), 9u);
  EXPECT_EQ(lobby_.connectedPeers, 2u);
  EXPECT_TRUE(link_.sent.empty());
  root.lastPart.onlineSessionWord = 0;
  gLobbyNoticeSuppressWord = 1;
  lobby_.OnPeerLeft(2);
  gLobbyNoticeSuppressWord = 0;
  gGameRoot = nullptr;
  EXPECT_EQ(lobby_.records[1].State(), 0u);
  EXPECT_EQ(lobby_.connectedPeers, 1u);
  EXPECT_EQ(lobby_.GetRingHeadCode(), kRingCodeEmpty);  // no notice
}

TEST_F(LobbyTest, TheRingKeepsSixtyFourNoticesAndCutsLongNames) {
  // Seventy notices go in and 64 stay. The name is cut to 15 characters, which leaves room for the
  // terminator in 16 bytes.
  for (uint32_t i = 0; i < 70; ++i) lobby_.AppendRingMessage("a name longer than fifteen", 1);
  EXPECT_EQ(lobby_.ring.count, 64u);
  EXPECT_STREQ(lobby_.GetRingHeadText(), "a name longer t");
  for (uint32_t i = 0; i < 64; ++i) lobby_.DropRingHead();
  EXPECT_EQ(lobby_.GetRingHeadCode(), kRingCodeEmpty);
  EXPECT_EQ(lobby_.GetRingHeadText(), nullptr);
  lobby_.DropRingHead();  // on an empty ring the head still moves
  // The head wraps at 64, so the 65 drops leave it at 1, while the count stops at 0 and does not
  // wrap below it.
  EXPECT_EQ(lobby_.ring.head, 1u);
  EXPECT_EQ(lobby_.ring.count, 0u);
}

}  // namespace
