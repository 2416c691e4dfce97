// What a console may do in a session that is not its own: a hold (a create
// of a listed session by its id) is the holder's own copy and no right over
// the host's session; the players' statistics rows are written each by its
// own player's console, once the host took that player in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/session_broker.h"
#include "runtime/broker/tests/broker_test_client.h"

namespace {

using broker::Bytes;
using broker_test::Context;
using broker_test::Members;
using broker_test::Property;
using broker_test::StatsRead;
using broker_test::StatsWrite;
using broker_test::WithId;
using broker_test::Words;

constexpr uint64_t kHostPlayer = 0x0009000000000021ull, kGuestPlayer = 0x0009000000000022ull,
                   kThirdPlayer = 0x0009000000000023ull;
// A column of the players' rows, and one no view of the game writes.
constexpr uint16_t kWinsColumn = 0x8202, kStrayColumn = 0x8282;

// Two consoles in a session as the game's make it, and a third beside
// them: the host's session of two public slots with its own player in one,
// the guest's copy of it, the guest's join of its own player and the
// host's join of it.
class BrokerSessionRightsTest : public broker_test::InProcessBrokerTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Status(Hello(1, kHostPlayer, 2)), 0u);
    ASSERT_EQ(Status(Hello(2, kGuestPlayer, 3)), 0u);
    ASSERT_EQ(Status(Hello(3, kThirdPlayer, 4)), 0u);
    id_ = Hosted(2);
    ASSERT_EQ(Ask(2, broker::kOpCreate, Copy()), 0u);
    ASSERT_EQ(Ask(2, broker::kOpJoin, Members(id_.data(), {{kGuestPlayer, 0}})), 0u);
    ASSERT_EQ(Ask(1, broker::kOpJoin, Members(id_.data(), {{kGuestPlayer, 0}})), 0u);
  }
  // Every client lets the session go (each drops its holds): its
  // statistics are kept as it goes.
  void LetGo(const Bytes& id) {
    for (uint32_t client : {1u, 2u, 3u})
      for (int hold = 0; hold < 4; ++hold) Ask(client, broker::kOpDelete, WithId(id.data()));
  }
  // A session of client 1's with `slots` public slots and its player in
  // one: its id.
  Bytes Hosted(uint32_t slots) {
    Bytes created = broker_.Handle(1, broker::kOpCreate, Words({broker::kSessionFlagHost, slots, 0}));
    EXPECT_EQ(Status(created), 0u);
    Bytes id(created.begin() + 4, created.begin() + 12);
    EXPECT_EQ(Ask(1, broker::kOpJoin, Members(id.data(), {{kHostPlayer, 0}})), 0u);
    return id;
  }
  // A create of the session by its id (a joining console's copy).
  Bytes Copy(const Bytes& id = {}) const {
    Bytes b = Words({0, 2, 0});
    const Bytes& of = id.empty() ? id_ : id;
    b.insert(b.end(), of.begin(), of.end());
    return b;
  }
  // A write of the player's wins (and of the stray column) to view 1.
  static Bytes Wins(const Bytes& id, uint64_t xuid, uint32_t wins, bool stray = false) {
    Bytes value;
    broker::PutU32(&value, wins);
    if (stray) return StatsWrite(id, xuid, 1, {{kWinsColumn, 1, value}, {kStrayColumn, 1, value}});
    return StatsWrite(id, xuid, 1, {{kWinsColumn, 1, value}});
  }
  // The player's wins in view 1 as a stats read answers them; -1 without.
  int64_t WinsOf(uint64_t xuid) {
    const Bytes rows = broker_.Handle(2, broker::kOpStatsRead, StatsRead(1, {kWinsColumn}, {xuid}));
    // status, rows of the view, users, user, rank, name, columns, column.
    if (rows.size() < 4 + 8 + 8 + 4 + 1) return -1;
    const size_t columns = 4 + 8 + 8 + 4 + 1 + rows[4 + 8 + 8 + 4];
    if (rows.size() < columns + 4 + 3 + 4 + 4 || LoadBE32(rows.data() + columns) == 0) return -1;
    return LoadBE32(rows.data() + columns + 4 + 3 + 4);
  }
  Bytes id_;
};

// A hold is the holder's own copy of a listed session and no right over the
// host's. A third client that searched (so holds the key) and made its
// copy by the id, as a joining console does, tries every request kind
// while the host and the guest the host took in are in the session: what
// it may do touches its own copy and its own values only. The session as a
// search and a search by its id find it, the members' presence, the
// started word and the players' rows stay as they were; each refusal is
// named. Once the host has given the session up the holder still may not
// take it over, nor write a row; the guest the host took in may take over.
TEST_F(BrokerSessionRightsTest, AHoldGivesNoRightOverTheHostsSession) {
  ASSERT_EQ(Ask(1, broker::kOpStatsWrite, Wins(id_, kHostPlayer, 3)), 0u);
  ASSERT_EQ(Ask(2, broker::kOpStatsWrite, Wins(id_, kGuestPlayer, 4)), 0u);
  const Bytes found = broker_.Handle(3, broker::kOpSearch, Words({8}));
  ASSERT_EQ(Status(found), 0u);
  ASSERT_EQ(LoadBE32(found.data() + 4), 1u);
  ASSERT_EQ(Bytes(found.begin() + 8, found.begin() + 16),
            id_);  // the id and, after the host's block, the key
  ASSERT_EQ(Ask(3, broker::kOpCreate, Copy()), 0u);
  Bytes byId = Words({1});
  byId.insert(byId.end(), id_.begin(), id_.end());
  Bytes presence = Words({2});
  broker::PutU64(&presence, kHostPlayer);
  broker::PutU64(&presence, kGuestPlayer);
  const Bytes rows = StatsRead(1, {kWinsColumn, kStrayColumn}, {kHostPlayer, kGuestPlayer, kThirdPlayer});
  const auto state = [&] {
    const std::string dump = broker_.Dump();
    return std::vector<Bytes>{broker_.Handle(2, broker::kOpSearch, Words({8})),
                              broker_.Handle(2, broker::kOpSearchByIds, byId),
                              broker_.Handle(2, broker::kOpPresence, presence),
                              broker_.Handle(2, broker::kOpStatsRead, rows), Bytes(dump.begin(), dump.end())};
  };
  const std::vector<Bytes> before = state();
  Bytes qos = WithId(id_.data(), {0, 2});
  qos.push_back(1);
  qos.push_back(2);
  const struct {
    const char* what;
    uint16_t op;
    Bytes body;
    uint32_t status;
  } asked[] = {
      {"the host's row", broker::kOpStatsWrite, Wins(id_, kHostPlayer, 1000, true), broker::kBrokerNotHost},
      {"the guest's row", broker::kOpStatsWrite, Wins(id_, kGuestPlayer, 0, true), broker::kBrokerNotHost},
      {"its own row", broker::kOpStatsWrite, Wins(id_, kThirdPlayer, 1000, true), broker::kBrokerNotHost},
      {"its copy once more", broker::kOpCreate, Copy(), 0},
      {"a join of itself (no slot is open)", broker::kOpJoin, Members(id_.data(), {{kThirdPlayer, 0}}),
       broker::kBrokerSessionFull},
      {"a join of another player", broker::kOpJoin, Members(id_.data(), {{0x99, 0}}), 0},
      {"a leave of the host", broker::kOpLeave, Members(id_.data(), {{kHostPlayer, 0}}), 0},
      {"a leave of the guest", broker::kOpLeave, Members(id_.data(), {{kGuestPlayer, 0}}), 0},
      {"a pre-start", broker::kOpPreStart, WithId(id_.data()), 0},
      {"a start", broker::kOpStart, WithId(id_.data()), 0},
      {"an end", broker::kOpEnd, WithId(id_.data()), 0},
      {"a modify", broker::kOpModify, WithId(id_.data(), {0, 4, 4}), 0},
      {"a take-over", broker::kOpModify, WithId(id_.data(), {broker::kSessionFlagHost, 2, 0}),
       broker::kBrokerNotHost},
      {"a host change", broker::kOpHostChange, WithId(id_.data()), broker::kBrokerNotHost},
      {"the session's reply data", broker::kOpQosListen, qos, broker::kBrokerNotHost},
      {"a release of the session's reply data", broker::kOpQosListen, WithId(id_.data(), {1, 0}),
       broker::kBrokerNotHost},
      {"a context of its own user", broker::kOpUserContext, Context(0, 0x800A, 9), 0},
      {"a property of its own user", broker::kOpUserProperty,
       Property(0, broker::kHostNameProperty, {0, 'X'}), 0},
      {"a search", broker::kOpSearch, Words({8}), 0},
      {"a search by the id", broker::kOpSearchByIds, byId, 0},
      {"presence", broker::kOpPresence, presence, 0},
      {"a read of the rows", broker::kOpStatsRead, rows, 0},
      {"a delete of its copy", broker::kOpDelete, WithId(id_.data()), 0},
      {"a delete of its other copy", broker::kOpDelete, WithId(id_.data()), 0},
      {"a delete with no copy left", broker::kOpDelete, WithId(id_.data()), 0},
      {"its copy made again", broker::kOpCreate, Copy(), 0},
  };
  for (const auto& a : asked) {
    EXPECT_EQ(Ask(3, a.op, a.body), a.status) << a.what;
    EXPECT_EQ(state(), before) << a.what;
  }
  EXPECT_EQ(
      LinesWith("from client 3: client 3 (player 0009000000000023) is no player the host took into session"),
      3u);
  // The host gives the session up: its holder may not take it over, the
  // guest the host took in may.
  ASSERT_EQ(Ask(1, broker::kOpLeave, Members(id_.data(), {{kHostPlayer, 0}})), 0u);
  ASSERT_EQ(Ask(1, broker::kOpDelete, WithId(id_.data())), 0u);
  EXPECT_EQ(Ask(3, broker::kOpHostChange, WithId(id_.data())), broker::kBrokerNotHost);
  EXPECT_EQ(Ask(3, broker::kOpModify, WithId(id_.data(), {broker::kSessionFlagHost, 2, 0})),
            broker::kBrokerNotHost);
  EXPECT_EQ(Ask(3, broker::kOpStatsWrite, Wins(id_, kThirdPlayer, 1)), broker::kBrokerNotHost);
  const Bytes changed = broker_.Handle(2, broker::kOpHostChange, WithId(id_.data()));
  ASSERT_EQ(Status(changed), 0u);
  EXPECT_EQ(Bytes(changed.begin() + 4, changed.begin() + 12), id_);
  EXPECT_NE(broker_.Dump().find("session host 2 "), std::string::npos) << broker_.Dump();
  LetGo(id_);
  EXPECT_EQ(WinsOf(kHostPlayer), 3);
  EXPECT_EQ(WinsOf(kGuestPlayer), 4);
  EXPECT_EQ(WinsOf(kThirdPlayer), -1);
}

// Statistics are written by the players the host took in, each its own
// rows: the two consoles of a ranked match each write both players' rows
// (each of the match's three writes hands both), and each row keeps what
// its own player's console wrote; the write of the other's row is answered
// and not kept, named once for the client and session (not once a write).
// A player that joined itself, whom the host never took in, writes nothing
// until the host takes it in; a player the host took in keeps its rows'
// writes after the host let it go (the two end a match at their own pace).
TEST_F(BrokerSessionRightsTest, EachConsoleWritesOnlyItsOwnPlayersRows) {
  const char kOtherRow[] = "are its own console's";
  for (int match = 1; match <= 2; ++match) {
    SCOPED_TRACE(testing::Message() << "match " << match);
    const Bytes id = match == 1 ? id_ : Hosted(2);
    if (match == 2) {
      ASSERT_EQ(Ask(2, broker::kOpCreate, Copy(id)), 0u);
      ASSERT_EQ(Ask(2, broker::kOpJoin, Members(id.data(), {{kGuestPlayer, 0}})), 0u);
      ASSERT_EQ(Ask(1, broker::kOpJoin, Members(id.data(), {{kGuestPlayer, 0}})), 0u);
    }
    for (int write = 0; write < 3; ++write)
      for (uint32_t console : {1u, 2u})
        for (uint64_t row : {kHostPlayer, kGuestPlayer})
          EXPECT_EQ(Ask(console, broker::kOpStatsWrite,
                        Wins(id, row, (row == kHostPlayer ? 1 : 10) * (console == 1 ? 1 : 100))),
                    0u);
    // Each row holds, for each match, what its own player's console wrote:
    // the host's 1 in the host's row, the guest's 1000 in the guest's.
    LetGo(id);
    EXPECT_EQ(WinsOf(kHostPlayer), match * 1);
    EXPECT_EQ(WinsOf(kGuestPlayer), match * 1000);
    EXPECT_EQ(LinesWith(kOtherRow), size_t(2 * match));
  }
  // A session of three slots: the third joins itself and writes nothing
  // until the host takes it in.
  const Bytes id = Hosted(3);
  ASSERT_EQ(Ask(3, broker::kOpCreate, Copy(id)), 0u);
  ASSERT_EQ(Ask(3, broker::kOpJoin, Members(id.data(), {{kThirdPlayer, 0}})), 0u);
  EXPECT_EQ(Ask(3, broker::kOpStatsWrite, Wins(id, kThirdPlayer, 5)), broker::kBrokerNotHost);
  EXPECT_EQ(Ask(3, broker::kOpHostChange, WithId(id.data())), broker::kBrokerNotHost);
  ASSERT_EQ(Ask(1, broker::kOpJoin, Members(id.data(), {{kThirdPlayer, 0}})), 0u);
  EXPECT_EQ(Ask(3, broker::kOpStatsWrite, Wins(id, kThirdPlayer, 5)), 0u);
  // The host lets the third go before its last write: the write is kept
  // (the session's later write of the column in place of its earlier).
  ASSERT_EQ(Ask(1, broker::kOpLeave, Members(id.data(), {{kThirdPlayer, 0}})), 0u);
  EXPECT_EQ(Ask(3, broker::kOpStatsWrite, Wins(id, kThirdPlayer, 6)), 0u);
  LetGo(id);
  EXPECT_EQ(WinsOf(kThirdPlayer), 6);
}

}  // namespace

// An invite: the session's host asks a player the broker knows into it, by
// that player's id; the invite waits for that player's own console and is
// answered to it once. Any other console's invite to the session (its
// guest's, a stranger's before its hello), an invite for a session that is
// not there, to a player never registered or to the sender's own player is
// refused and nothing waits; an invite whose session went is dropped.
TEST_F(BrokerSessionRightsTest, OnlyTheHostInvitesAndOnlyTheInviteesConsoleTakesTheInvite) {
  auto invite = [](const Bytes& id, std::vector<uint64_t> players, const std::string& text) {
    Bytes b = id;
    broker::PutU32(&b, uint32_t(players.size()));
    for (uint64_t p : players) broker::PutU64(&b, p);
    broker::PutU8(&b, uint8_t(text.size()));
    broker::PutRaw(&b, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return b;
  };
  // The invites answered to a client: {from, session id, text} each.
  struct Taken {
    uint64_t from;
    Bytes session;
    std::string name, text;
  };
  auto take = [this](uint32_t client) {
    const Bytes reply = broker_.Handle(client, broker::kOpInvites, {});
    std::vector<Taken> out;
    EXPECT_EQ(Status(reply), 0u);
    broker::BrokerReader r(reply.data() + 4, reply.size() - 4);
    uint32_t n = 0;
    EXPECT_TRUE(r.U32(&n));
    for (uint32_t i = 0; i < n; ++i) {
      Taken t;
      uint8_t length = 0;
      EXPECT_TRUE(r.U64(&t.from) && r.U8(&length));
      t.name.resize(length);
      EXPECT_TRUE(r.Raw(reinterpret_cast<uint8_t*>(t.name.data()), length));
      t.session.resize(8);
      EXPECT_TRUE(r.Raw(t.session.data(), 8) && r.U8(&length));
      t.text.resize(length);
      EXPECT_TRUE(r.Raw(reinterpret_cast<uint8_t*>(t.text.data()), length));
      out.push_back(t);
    }
    EXPECT_EQ(r.Left(), 0u);
    return out;
  };
  const Bytes gone = Bytes(8, 0xEE);
  struct Refusal {
    const char* what;
    uint32_t client;
    Bytes body;
    uint32_t status;
  };
  const std::vector<Refusal> refusals = {
      {"the guest the host took in", 2, invite(id_, {kThirdPlayer}, "JOIN"), broker::kBrokerNotHost},
      {"a stranger before its hello", 9, invite(id_, {kThirdPlayer}, "JOIN"), broker::kBrokerNoHello},
      {"a session that is not there", 1, invite(gone, {kThirdPlayer}, "JOIN"), broker::kBrokerUnknownSession},
      {"a player never registered", 1, invite(id_, {kThirdPlayer, 0x0009000000000099ull}, "JOIN"),
       broker::kBrokerUnknownPlayer},
      {"its own player", 1, invite(id_, {kHostPlayer}, "JOIN"), broker::kBrokerBadRequest},
      {"no player", 1, invite(id_, {}, "JOIN"), broker::kBrokerBadRequest},
      {"a text longer than its length", 1,
       [&] {
         Bytes b = invite(id_, {kThirdPlayer}, "JOIN");
         b.push_back('!');
         return b;
       }(),
       broker::kBrokerBadRequest},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(Ask(r.client, broker::kOpInviteSend, r.body), r.status);
  }
  EXPECT_TRUE(take(3).empty());
  EXPECT_EQ(LinesWith("which it does not host"), 1u);
  EXPECT_EQ(LinesWith("whom the broker does not know"), 1u);

  ASSERT_EQ(Ask(1, broker::kOpInviteSend, invite(id_, {kThirdPlayer}, "COME AND FIGHT")), 0u);
  // The host's second invite to the same session takes the first's place.
  ASSERT_EQ(Ask(1, broker::kOpInviteSend, invite(id_, {kThirdPlayer}, "JOIN MY GAME")), 0u);
  EXPECT_TRUE(take(2).empty());  // another player's console
  const std::vector<Taken> taken = take(3);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].from, kHostPlayer);
  EXPECT_EQ(taken[0].name, "C");  // the host's hello's name
  EXPECT_EQ(taken[0].session, id_);
  EXPECT_EQ(taken[0].text, "JOIN MY GAME");
  EXPECT_TRUE(take(3).empty());  // answered once

  // A test's scripted failure or hold of the next request of any kind
  // never takes the ask for invites, which consoles make now and then.
  broker_.ScriptFail(1, 0x80155100);
  broker_.ScriptHold(1);
  EXPECT_EQ(Status(broker_.Handle(3, broker::kOpInvites, {})), 0u);
  broker_.ScriptHold(0);
  broker_.ScriptFail(0, 0);

  // The session goes before its invite is taken: nothing is answered.
  ASSERT_EQ(Ask(1, broker::kOpInviteSend, invite(id_, {kThirdPlayer}, "JOIN")), 0u);
  LetGo(id_);
  EXPECT_TRUE(take(3).empty());
}
