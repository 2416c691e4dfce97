// Two consoles of the game's online front end and the broker as three
// processes: the driver starts session_broker on a free port, then an
// online_lobby_peer host on 127.0.0.2 and, once the host has created its
// session and its lobby, a client on 127.0.0.3 (one port base). Both go
// online through the broker; the host creates its session from the
// settings; the client's search finds exactly that session by its contexts
// and properties and joins it; both send Hello and their lobbies (made
// before the session, as the screens make theirs) count both members; with
// the lobby exchange both go on to the committed records, and with the
// match into the match: its set-up with every participant's ready
// messages, the session start, value 16 every frame and the end. Every
// wait is bounded; the driver ends only its own children; skipped where
// 127.0.0.2 and .3 cannot be bound.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/fixtures/peer_process.h"

namespace {

using peer_process::Child;
using peer_process::Clock;
using peer_process::HasLine;
using peer_process::HasLineStarting;
using peer_process::ReadLine;
using peer_process::ReadUntil;
using peer_process::Reap;
using peer_process::Spawn;

// A port base whose console port (1000 on it) both consoles can bind, held
// while the holder lives; away from the other two-process test's range.
peer_process::HeldPortBase TakeLobbyPortBase() { return peer_process::TakePortBase(20992, 41, 200, 1000); }

class OnlineLobbyPeerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (Child* c : {&client_, &host_, &broker_}) {
      if (c->pid <= 0) continue;
      ::kill(c->pid, SIGKILL);  // only our own children
      Reap(c, Clock::now());
    }
  }
  // Holds a port base for the two consoles; false where none can be had.
  bool HoldPortBase() {
    portBase_ = TakeLobbyPortBase();
    return portBase_.held();
  }
  // The broker started on a free port: its flag for the consoles, or
  // nothing (a failure added) when it did not come up.
  std::string StartBroker(Clock::time_point deadline) {
    broker_ =
        Spawn({GORVANE_SESSION_BROKER_PATH, "--port=0", peer_process::FreshBrokerData("online_lobby_peer")});
    std::string line;
    if (broker_.pid <= 0 || !ReadLine(broker_.out, &line, deadline)) {
      ADD_FAILURE() << "the session broker did not start";
      return {};
    }
    return "--broker=127.0.0.1:" + line;
  }
  // A console on the broker and the held port base: the host (Alice on
  // 127.0.0.2) or the client (Bob on 127.0.0.3), with the extra flags.
  Child SpawnConsole(bool host, const std::string& broker, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{
        GORVANE_ONLINE_LOBBY_PEER_PATH,
        host ? "--role=host" : "--role=client",
        broker,
        host ? "--online_xuid=0x0009000000000101" : "--online_xuid=0x0009000000000202",
        host ? "--online_name=Alice" : "--online_name=Bob",
        host ? "--net_ip=127.0.0.2" : "--net_ip=127.0.0.3",
        "--net_port_base=" + std::to_string(portBase_.base())};
    args.insert(args.end(), extra.begin(), extra.end());
    return Spawn(args);
  }

  Child broker_, host_, client_;
  // Held until the children are gone (after TearDown).
  peer_process::HeldPortBase portBase_;
};

constexpr const char* kNoPortBase =
    "127.0.0.2 and 127.0.0.3 cannot be bound here (or every port base is held)";

const std::string kRequestDone = ",\"begun\":1,\"refused\":0,\"code\":0}";

TEST_F(OnlineLobbyPeerTest, TheClientFindsAndJoinsTheHostsSessionAndBothLobbiesCountTwoMembers) {
  if (!HoldPortBase()) GTEST_SKIP() << kNoPortBase;
  const auto deadline = Clock::now() + std::chrono::seconds(90);
  const std::string broker = StartBroker(deadline);
  ASSERT_FALSE(broker.empty());

  host_ = SpawnConsole(true, broker);
  ASSERT_GT(host_.pid, 0);
  std::vector<std::string> hostLines, clientLines;
  ASSERT_TRUE(ReadUntil(host_, "{\"step\":\"lobby\"", &hostLines, deadline));
  EXPECT_EQ(hostLines, (std::vector<std::string>{"{\"step\":\"online\",\"result\":1}",
                                                 "{\"step\":\"create\",\"result\":1" + kRequestDone,
                                                 "{\"step\":\"lobby\",\"result\":1}"}));

  client_ = SpawnConsole(false, broker);
  ASSERT_GT(client_.pid, 0);
  ASSERT_TRUE(ReadUntil(client_, "{\"step\":\"stopped\"", &clientLines, deadline));
  // The search found exactly the host's session and the join of it ended.
  EXPECT_TRUE(HasLine(clientLines, "{\"step\":\"search\",\"result\":1" + kRequestDone));
  EXPECT_TRUE(HasLine(clientLines, "{\"step\":\"listed\",\"result\":1}"));
  EXPECT_TRUE(HasLine(clientLines, "{\"step\":\"join\",\"result\":1" + kRequestDone));
  // Its Hello was sent and the host answered it.
  EXPECT_TRUE(HasLineStarting(clientLines, "{\"step\":\"Hello\",\"result\":1,\"sent\":1,"));
  // Each console's lobby counts both members of the session.
  EXPECT_TRUE(HasLine(clientLines, "{\"step\":\"peers\",\"result\":2}"));
  EXPECT_EQ(clientLines.back(), "{\"step\":\"stopped\",\"result\":0}");
  EXPECT_EQ(Reap(&client_, deadline), 0);

  ASSERT_TRUE(ReadUntil(host_, "{\"step\":\"stopped\"", &hostLines, deadline));
  EXPECT_TRUE(HasLine(hostLines, "{\"step\":\"peers\",\"result\":2}"));
  EXPECT_TRUE(HasLineStarting(hostLines, "{\"step\":\"Hello\",\"result\":1,\"sent\":1,"));
  EXPECT_EQ(hostLines.back(), "{\"step\":\"stopped\",\"result\":0}");
  EXPECT_EQ(Reap(&host_, deadline), 0);

  ::kill(broker_.pid, SIGTERM);
  EXPECT_EQ(Reap(&broker_, deadline), 0);
}

// The whole lobby over the two processes: each console takes its record
// (host 0, client 1) through Join, Choice, PlayerData, Ready, Lock and
// Commit, each answered as accepted; both end with both records committed
// (state 19) and byte-equal 2,308-byte records (the same image hash).
TEST_F(OnlineLobbyPeerTest, BothConsolesReachTheCommittedLobbyWithEqualRecords) {
  if (!HoldPortBase()) GTEST_SKIP() << kNoPortBase;
  const auto deadline = Clock::now() + std::chrono::seconds(120);
  const std::string broker = StartBroker(deadline);
  ASSERT_FALSE(broker.empty());
  host_ = SpawnConsole(true, broker, {"--lobby_exchange=1"});
  ASSERT_GT(host_.pid, 0);
  std::vector<std::string> hostLines, clientLines;
  ASSERT_TRUE(ReadUntil(host_, "{\"step\":\"lobby\"", &hostLines, deadline));
  client_ = SpawnConsole(false, broker, {"--lobby_exchange=1"});
  ASSERT_GT(client_.pid, 0);
  ASSERT_TRUE(ReadUntil(client_, "{\"step\":\"stopped\"", &clientLines, deadline));
  ASSERT_TRUE(ReadUntil(host_, "{\"step\":\"stopped\"", &hostLines, deadline));
  for (const char* step : {"Hello", "Join", "Choice", "PlayerData", "Ready", "Lock", "Commit"}) {
    const std::string accepted = std::string("{\"step\":\"") + step + "\",\"result\":1,\"sent\":1,";
    EXPECT_TRUE(HasLineStarting(hostLines, accepted)) << step;
    EXPECT_TRUE(HasLineStarting(clientLines, accepted)) << step;
  }
  const auto records = [](const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
      if (l.rfind("{\"step\":\"records\"", 0) == 0) return l;
    return std::string();
  };
  const std::string hostRecords = records(hostLines);
  EXPECT_EQ(hostRecords.rfind("{\"step\":\"records\",\"result\":1,\"states\":[19,19],\"bytes\":2308,", 0), 0u)
      << hostRecords;
  EXPECT_EQ(records(clientLines), hostRecords);
  EXPECT_EQ(clientLines.back(), "{\"step\":\"stopped\",\"result\":0}");
  EXPECT_EQ(hostLines.back(), "{\"step\":\"stopped\",\"result\":0}");
  EXPECT_EQ(Reap(&client_, deadline), 0);
  EXPECT_EQ(Reap(&host_, deadline), 0);
  ::kill(broker_.pid, SIGTERM);
  EXPECT_EQ(Reap(&broker_, deadline), 0);
}

// The set-up lines (in order) a console printed.
std::vector<std::string> SetUpLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind("{\"step\":\"setup\"", 0) == 0) out.push_back(l);
  return out;
}

// The first line that starts with `start`, or an empty one.
std::string LineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& l : lines)
    if (l.rfind(start, 0) == 0) return l;
  return std::string();
}

// The whole number after "name": in a line; -1 when there is none.
long long LineField(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const size_t at = line.find(key);
  if (at == std::string::npos) return -1;
  return std::strtoll(line.c_str() + at + key.size(), nullptr, 10);
}

// From the committed lobby into the match on both consoles: each copies the
// roster (two participants, its own record), runs the lobby's service
// request (it ends in stage 22), then the set-up machine: ready A goes round
// until every participant's (this console's own included, which the session
// delivers to its sender too) has arrived (state 3), then ready B likewise
// (state 5, where the session start request is begun), and the session
// starts (state 6). The match then runs its own frames: each console
// publishes its fighter's word as value 16 and, from the first frame the
// exchange runs, applies a fresh word of the other's slot every frame,
// never an older one; then both decide the end, value 136 goes round and
// both finish in state 13 with every participant's end, not by departure.
// Then each leaves the session (the host, whose create succeeded, with the
// host's leave); both stop cleanly and exit with 0 within the bound.
TEST_F(OnlineLobbyPeerTest, BothConsolesGoThroughTheMatchSetUpWithEveryParticipantsReadyMessages) {
  if (!HoldPortBase()) GTEST_SKIP() << kNoPortBase;
  const auto deadline = Clock::now() + std::chrono::seconds(150);
  const std::string broker = StartBroker(deadline);
  ASSERT_FALSE(broker.empty());
  host_ = SpawnConsole(true, broker, {"--lobby_exchange=1", "--match=1"});
  ASSERT_GT(host_.pid, 0);
  std::vector<std::string> hostLines, clientLines;
  ASSERT_TRUE(ReadUntil(host_, "{\"step\":\"lobby\"", &hostLines, deadline));
  client_ = SpawnConsole(false, broker, {"--lobby_exchange=1", "--match=1"});
  ASSERT_GT(client_.pid, 0);
  ASSERT_TRUE(ReadUntil(client_, "{\"step\":\"stopped\"", &clientLines, deadline));
  ASSERT_TRUE(ReadUntil(host_, "{\"step\":\"stopped\"", &hostLines, deadline));
  EXPECT_TRUE(HasLine(hostLines, "{\"step\":\"roster\",\"result\":1,\"participants\":2,\"local\":0}"));
  EXPECT_TRUE(HasLine(clientLines, "{\"step\":\"roster\",\"result\":1,\"participants\":2,\"local\":1}"));
  for (const auto* lines : {&hostLines, &clientLines}) {
    EXPECT_TRUE(HasLineStarting(*lines, "{\"step\":\"records\",\"result\":1,\"states\":[19,19],"));
    EXPECT_TRUE(HasLineStarting(*lines, "{\"step\":\"lobbyrequest\","));
    const std::vector<std::string> setUp = SetUpLines(*lines);
    ASSERT_GE(setUp.size(), 5u);
    for (uint32_t s = 1; s <= 5; ++s)
      EXPECT_EQ(setUp[s - 1].rfind("{\"step\":\"setup\",\"result\":" + std::to_string(s) + ",", 0), 0u)
          << setUp[s - 1];
    EXPECT_EQ(setUp[2].rfind("{\"step\":\"setup\",\"result\":3,\"readyA\":[1,1],", 0), 0u) << setUp[2];
    EXPECT_EQ(setUp[4].rfind("{\"step\":\"setup\",\"result\":5,\"readyA\":[1,1],\"readyB\":[1,1],", 0), 0u)
        << setUp[4];
    EXPECT_TRUE(HasLineStarting(*lines, "{\"step\":\"lobbyrequest\",\"result\":1,\"begun\":1,\"stage\":22,"));
    ASSERT_GE(setUp.size(), 6u);
    EXPECT_EQ(setUp[5].rfind("{\"step\":\"setup\",\"result\":6,", 0), 0u) << setUp[5];
    EXPECT_EQ(setUp.size(), 6u);  // never the leave states
    EXPECT_TRUE(HasLine(*lines, "{\"step\":\"matchstart\",\"result\":1}"));
    const std::string values = LineStarting(*lines, "{\"step\":\"values\",");
    EXPECT_GE(LineField(values, "result"), LineField(values, "frames") / 2) << values;
    // Every frame once the exchange runs, but for a frame or two when one
    // process ran ahead of the other under load.
    EXPECT_LE(LineField(values, "missed"), LineField(values, "frames") / 20) << values;
    EXPECT_EQ(LineField(values, "backwards"), 0) << values;
    // The last word applied is the other's: its slot in the high half.
    const long long otherSlot = lines == &hostLines ? 1 : 0;
    EXPECT_EQ(LineField(values, "last") >> 16, otherSlot) << values;
    EXPECT_TRUE(
        HasLine(*lines, "{\"step\":\"end\",\"result\":1,\"state\":13,\"allEnded\":1,\"departure\":0}"));
    // The host (its create succeeded) leaves with the host's leave.
    const std::string kind = lines == &hostLines ? "14" : "19";
    EXPECT_TRUE(HasLineStarting(*lines, "{\"step\":\"leave\",\"result\":1,\"kind\":" + kind + ","));
    EXPECT_EQ(lines->back(), "{\"step\":\"stopped\",\"result\":0}");
  }
  EXPECT_EQ(Reap(&client_, deadline), 0);
  EXPECT_EQ(Reap(&host_, deadline), 0);
  ::kill(broker_.pid, SIGTERM);
  EXPECT_EQ(Reap(&broker_, deadline), 0);
}

}  // namespace
