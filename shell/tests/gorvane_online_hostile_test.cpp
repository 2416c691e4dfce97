// Two consoles of the game play two ranked matches beside the session
// broker program while a third client of the broker, a stranger to both,
// works against the first match's session: it searched (so it holds the
// session's id and key), made its own copy of the session by the id as a
// joining console does, and tries every request kind the broker takes. Its
// copy gives it no right over the host's session: the session a search
// finds stays as the host made it, no statistic of another player is
// written, and the matches play to their ends with both players' ranked
// rows written as their own consoles wrote them. The test ends only its
// own children.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/session_broker.h"
#include "runtime/broker/tests/broker_test_client.h"
#include "shell/tests/online_network_consoles.h"

namespace {

using broker::Bytes;
using broker_test::Members;
using broker_test::StatsRead;
using broker_test::StatsWrite;
using broker_test::WithId;
using broker_test::Words;
using process_support::ConsoleRun;

constexpr uint64_t kMallory = 0x0009000000000303ull;
constexpr int kMatches = 2;
// The players' rows: the five fields of the row's schema (the wins and the
// losses its third and fourth), and a column no view of the game writes.
constexpr uint16_t kFirstColumn = 0x8200, kWinsColumn = 0x8202, kLossesColumn = 0x8203, kStrayColumn = 0x8282;
// The views a ranked match writes.
constexpr uint32_t kRankedViews[] = {1, 2};
// A search answer's entry up to the host user's values: id, host block,
// key, the slots and their fills.
constexpr size_t kEntryHead = 8 + 36 + 16 + 16;

class OnlineHostileClientTest : public process_support::ConsolesFixture {
 protected:
  // Port bases away from the other two-console tests' ranges.
  OnlineHostileClientTest()
      : ConsolesFixture("online_hostile", GORVANE_SESSION_BROKER_PATH, {30656, 50, 11}) {}
};

uint16_t PortOf(const std::string& address) {
  return uint16_t(std::atoi(address.c_str() + address.rfind(':') + 1));
}

// The head of the first listed session's entry whose both slots are taken;
// empty when none is listed so.
Bytes FullSessionListed(broker_test::Client* client) {
  Bytes found;
  if (client->Status(broker::kOpSearch, Words({8}), &found) != 0 || found.size() < 4 + kEntryHead ||
      LoadBE32(found.data()) == 0)
    return {};
  const uint8_t* e = found.data() + 4;
  if (LoadBE32(e + 68) + LoadBE32(e + 72) != 2) return {};
  return Bytes(e, e + kEntryHead);
}

// The head of the listed entry of the session `id` (empty: not listed).
Bytes ListedEntry(broker_test::Client* client, const Bytes& id) {
  Bytes found;
  if (client->Status(broker::kOpSearch, Words({8}), &found) != 0 || found.size() < 4) return {};
  broker::BrokerReader r(found);
  uint32_t n = 0;
  r.U32(&n);
  for (uint32_t i = 0; i < n; ++i) {
    Bytes head(kEntryHead);
    uint32_t count = 0, id32 = 0, value = 0, length = 0;
    if (!r.Raw(head.data(), head.size()) || !r.U32(&count)) return {};
    for (uint32_t c = 0; c < count; ++c) r.U32(&id32), r.U32(&value);
    if (!r.U32(&count)) return {};
    for (uint32_t p = 0; p < count; ++p) {
      Bytes skip;
      if (!r.U32(&id32) || !r.U32(&length) || length > r.Left()) return {};
      skip.resize(length);
      r.Raw(skip.data(), length);
    }
    if (std::equal(id.begin(), id.end(), head.begin())) return head;
  }
  return {};
}

// A player's row of a view: its rank (0: no row) and columns by id.
struct Row {
  uint32_t rank = 0;
  std::map<uint16_t, int64_t> columns;
};

std::map<uint64_t, Row> ReadRows(broker_test::Client* reader, uint32_t view,
                                 std::initializer_list<uint64_t> users) {
  std::map<uint64_t, Row> rows;
  Bytes answer;
  if (reader->Status(broker::kOpStatsRead,
                     StatsRead(view,
                               {kFirstColumn, kFirstColumn + 1, kWinsColumn, kLossesColumn, kFirstColumn + 4,
                                kStrayColumn},
                               users),
                     &answer) != 0)
    return rows;
  broker::BrokerReader r(answer);
  uint32_t total = 0, n = 0;
  r.U32(&total);
  r.U32(&n);
  for (uint32_t i = 0; i < n; ++i) {
    uint64_t user = 0;
    uint8_t nameLength = 0;
    uint32_t columns = 0;
    Row row;
    Bytes name;
    if (!r.U64(&user) || !r.U32(&row.rank) || !r.U8(&nameLength)) break;
    name.resize(nameLength);
    r.Raw(name.data(), nameLength);
    r.U32(&columns);
    for (uint32_t c = 0; c < columns; ++c) {
      uint8_t high = 0, low = 0, type = 0;
      uint32_t length = 0;
      if (!r.U8(&high) || !r.U8(&low) || !r.U8(&type) || !r.U32(&length) || length > r.Left()) break;
      Bytes value(length);
      r.Raw(value.data(), length);
      row.columns[uint16_t(high << 8 | low)] = length == 4 ? int64_t(LoadBE32(value.data())) : -1;
    }
    rows[user] = row;
  }
  return rows;
}

// What the third client did: the session it worked against, and each
// request with the broker's answer and whether the host's session was
// listed as before right after it.
struct Attempt {
  std::string what;
  uint32_t status = 0;
  uint32_t expected = 0;
  bool listedAsBefore = false;
};

TEST_F(OnlineHostileClientTest, AThirdClientWithItsOwnCopyOfTheSessionChangesNothingOfTheHostsOrTheRows) {
  Bytes session, listed;
  std::vector<Attempt> attempts;
  const auto third = [&](const std::atomic<bool>& ended) {
    broker_test::Client mallory(PortOf(BrokerAddress()));
    if (!mallory.Ok() || mallory.Hello(kMallory, "Mallory", 4) != 0) return;
    // The first session listed with both players in it: the first match's,
    // in its lobby.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kConsoleTimeoutSeconds);
    while (!ended && std::chrono::steady_clock::now() < deadline && listed.empty()) {
      listed = FullSessionListed(&mallory);
      if (listed.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (listed.empty()) return;
    session.assign(listed.begin(), listed.begin() + 8);
    const uint8_t* id = session.data();
    Bytes copy = Words({0, 2, 0});
    copy.insert(copy.end(), session.begin(), session.end());
    Bytes value;
    broker::PutU32(&value, 1000);
    const auto row = [&](uint64_t xuid) {
      return StatsWrite(session, xuid, 1, {{kWinsColumn, 1, value}, {kStrayColumn, 1, value}});
    };
    Bytes byId = Words({1});
    byId.insert(byId.end(), session.begin(), session.end());
    Bytes presence = Words({2});
    broker::PutU64(&presence, kHostUserId);
    broker::PutU64(&presence, kGuestUserId);
    Bytes qos = WithId(id, {0, 2});
    qos.push_back(1);
    qos.push_back(2);
    const struct {
      const char* what;
      uint16_t op;
      Bytes body;
      uint32_t status;
    } asked[] = {
        {"its own copy of the session", broker::kOpCreate, copy, 0},
        {"Alice's row", broker::kOpStatsWrite, row(kHostUserId), broker::kBrokerNotHost},
        {"Bob's row", broker::kOpStatsWrite, row(kGuestUserId), broker::kBrokerNotHost},
        {"its own row", broker::kOpStatsWrite, row(kMallory), broker::kBrokerNotHost},
        {"a join of itself", broker::kOpJoin, Members(id, {{kMallory, 0}}), broker::kBrokerSessionFull},
        {"a join of another player", broker::kOpJoin, Members(id, {{0x0009000000000404ull, 0}}), 0},
        {"a leave of Alice", broker::kOpLeave, Members(id, {{kHostUserId, 0}}), 0},
        {"a leave of Bob", broker::kOpLeave, Members(id, {{kGuestUserId, 0}}), 0},
        {"a pre-start", broker::kOpPreStart, WithId(id), 0},
        {"a start", broker::kOpStart, WithId(id), 0},
        {"an end", broker::kOpEnd, WithId(id), 0},
        {"a modify", broker::kOpModify, WithId(id, {0, 4, 4}), 0},
        {"a take-over", broker::kOpModify, WithId(id, {broker::kSessionFlagHost, 2, 0}),
         broker::kBrokerNotHost},
        {"a host change", broker::kOpHostChange, WithId(id), broker::kBrokerNotHost},
        {"the session's reply data", broker::kOpQosListen, qos, broker::kBrokerNotHost},
        {"a context of its own user", broker::kOpUserContext, broker_test::Context(0, 0x800A, 1), 0},
        {"a property of its own user", broker::kOpUserProperty,
         broker_test::Property(0, broker::kHostNameProperty, {0, 'A'}), 0},
        {"a search by the id", broker::kOpSearchByIds, byId, 0},
        {"presence", broker::kOpPresence, presence, 0},
        {"a read of the rows", broker::kOpStatsRead, StatsRead(1, {kWinsColumn}, {kHostUserId, kGuestUserId}),
         0},
        {"a delete of its copy", broker::kOpDelete, WithId(id), 0},
        {"a delete with no copy left", broker::kOpDelete, WithId(id), 0},
        {"its copy made again", broker::kOpCreate, copy, 0},
    };
    for (const auto& a : asked) {
      Attempt done{a.what, mallory.Status(a.op, a.body), a.status, false};
      done.listedAsBefore = ListedEntry(&mallory, session) == listed;
      attempts.push_back(done);
    }
    // It stays connected, holding its copy, until both consoles are done.
    while (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  };
  ConsoleRun host, guest;
  if (!RunPair(scripted_roads::RankedConsoleScript(0, kMatches),
               scripted_roads::RankedConsoleScript(1, kMatches), &host, &guest, third))
    return;
  ASSERT_FALSE(session.empty()) << "the third client never found the first match's session";
  ASSERT_FALSE(attempts.empty());
  for (const Attempt& a : attempts) {
    EXPECT_EQ(a.status, a.expected) << a.what;
    EXPECT_TRUE(a.listedAsBefore) << "the host's session after " << a.what;
  }
  // The matches played to their ends alike, each console writing its rows.
  online_network::ExpectMatchesPlayedAlike(host, guest, kMatches);
  const std::vector<int> winners = online_network::Winners(host.state);
  ASSERT_EQ(winners.size(), size_t(kMatches));
  int aliceWins = 0;
  for (int w : winners) aliceWins += w == 0 ? 1 : 0;
  // The rows as each player's own console wrote them: the wins and the
  // losses of the matches, no stray column, and no row of the third's.
  auto reader = std::make_unique<broker_test::Client>(PortOf(BrokerAddress()));
  ASSERT_EQ(reader->Hello(0, "", 5), 0u);
  for (uint32_t view : kRankedViews) {
    SCOPED_TRACE(testing::Message() << "view " << view);
    std::map<uint64_t, Row> rows = ReadRows(reader.get(), view, {kHostUserId, kGuestUserId, kMallory});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[kMallory].rank, 0u);
    for (const auto& [xuid, wins] :
         {std::pair{kHostUserId, aliceWins}, std::pair{kGuestUserId, kMatches - aliceWins}}) {
      SCOPED_TRACE(testing::Message() << "player " << std::hex << xuid);
      const Row& r = rows[xuid];
      EXPECT_GT(r.rank, 0u);
      EXPECT_EQ(r.columns.count(kStrayColumn), 0u);
      EXPECT_EQ(r.columns.count(kWinsColumn) ? r.columns.at(kWinsColumn) : -1, wins);
      EXPECT_EQ(r.columns.count(kLossesColumn) ? r.columns.at(kLossesColumn) : -1, kMatches - wins);
    }
  }
  reader.reset();  // the broker ends once its clients have gone
  EXPECT_EQ(StopBroker(), 0);
}

}  // namespace
