// Two consoles of the game a network apart: a ranked match over a network
// that delays, jitters and loses the consoles' datagrams (ZORN_TEST_NET),
// played to its end alike; the joining console that leaves the lobby and
// joins the same session again; a console whose port another program holds,
// which names it once with what to do; and the consoles on two machines
// (shell/tests/gorvane_online_namespaces_test.cpp).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "shell/tests/online_consoles_test.h"
#include "shell/tests/online_network_consoles.h"

namespace {

using online_network::ExpectMatchesPlayedAlike;
using online_network::kSlowLossyNetwork;
using process_support::ConsoleRun;
using process_support::CountOf;

class OnlineNetworkConsolesTest : public process_support::ConsolesFixture {
 protected:
  // Port bases away from the other two-console tests' ranges.
  OnlineNetworkConsolesTest()
      : ConsolesFixture("online_network", GORVANE_SESSION_BROKER_PATH, {52224, 40, 7}) {}
};

// A ranked match between consoles each of whose datagrams takes 50 ms one
// way, give or take 20 ms, and 2 % of which are lost (a round trip of 100
// ms): it is played to its end, both consoles judge it alike and write the
// ranked rows, and at every match clock both reached their states agree.
// The joining console's look-up of the host measures the way there: its
// round trip carries the network's delay.
TEST_F(OnlineNetworkConsolesTest, ARankedMatchOverASlowLossyNetworkIsPlayedToItsEndAlike) {
  everyConsoleScreen_.environment = {std::string(zorn::xapi::kTestNetVariable) + "=" + kSlowLossyNetwork};
  ConsoleRun host, guest;
  if (!RunPair(scripted_roads::RankedConsoleScript(0, 1), scripted_roads::RankedConsoleScript(1, 1), &host,
               &guest))
    return;
  ExpectMatchesPlayedAlike(host, guest, 1);
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    EXPECT_EQ(CountOf(run->log, LOGLINE_TEST_NET(50, 20, 2, 1)), 1u) << who;
    EXPECT_GT(CountOf(run->log, LOGLINE_TEST_NET_LOST), 0u) << who;
  }
  const int roundTrip = online_network::ListedHostRoundTripMs(guest.log);
  // At least the joining console's own least delay (30 ms); the host's,
  // on its own clock, comes on top.
  EXPECT_GE(roundTrip, 30) << guest.log;
}

// The ranked rejoin road of tools/roads: three ranked matches; before the
// second the joining console joins the host's session, leaves its lobby
// before its record is chosen, searches again, finds the same session
// listed and joins it: the host takes the second join, and every match is
// played alike.
TEST_F(OnlineNetworkConsolesTest, TheJoiningConsoleLeavesTheLobbyJoinsTheSameSessionAgainAndPlays) {
  const road_writer::RoadPair road = PairRoad("online_ranked_rejoin");
  ConsoleRun host, guest;
  if (!RunPair(road.host.script, road.guest.script, &host, &guest)) return;
  ExpectMatchesPlayedAlike(host, guest, scripted_roads::kRankedMatches);
  process_support::ExpectInOrder(host.log, road.host.reaches, "host");
  process_support::ExpectInOrder(guest.log, road.guest.reaches, "guest");
  const std::string waited = LOGLINE_PAD_SCRIPT_WAITED_FOR;
  process_support::ExpectInOrder(
      guest.log,
      {LOGLINE_VICTORY_START, waited + "lobby_opened", LOGLINE_SESSION_LEFT, waited + "entry_search_opened",
       waited + "session_listed", waited + "lobby_opened", LOGLINE_VICTORY_START},
      "guest");
  EXPECT_EQ(CountOf(guest.log, waited + "lobby_opened"), size_t(scripted_roads::kRankedMatches) + 1)
      << guest.log;
}

// A console whose port another program holds (a socket of the test's on its
// address and the port's host port) hosts a session: the console names the
// taken port once, with the ports and what to do, however often the title
// tries to bind it again, and writes no other error.
TEST_F(OnlineNetworkConsolesTest, AConsoleWhosePortIsTakenNamesItOnceWithWhatToDo) {
  std::string broker;
  if (!StartPairServices(&broker)) return;
  const int other = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(other, 0);
  sockaddr_in taken{};
  taken.sin_family = AF_INET;
  taken.sin_addr.s_addr = htonl(0x7F000002u);  // the host console's address
  taken.sin_port = htons(uint16_t(PortBase() + kConsolePort));
  ASSERT_EQ(::bind(other, reinterpret_cast<const sockaddr*>(&taken), sizeof taken), 0);
  std::string script = scripted_roads::OnlineSearchRoad();
  scripted_roads::AppendOwnSessionLobby(&script);
  scripted_roads::AppendCloseAfterWait(&script, 1200);
  const ConsoleRun host = RunConsole("host", script, ConsoleFlags(true, broker));
  ::close(other);
  EXPECT_EQ(host.exitCode, 0) << host.stderrText;
  EXPECT_EQ(CountOf(host.log, LOGLINE_LOG_ERROR), 1u) << host.log;
  const size_t named = host.log.find(LOGLINE_SOCKETS_PORT_TAKEN);
  ASSERT_NE(named, std::string::npos) << host.log;
  const std::string line = host.log.substr(named, host.log.find('\n', named) - named);
  EXPECT_NE(line.find("1000 (host port " + std::to_string(PortBase() + kConsolePort) + " on 127.0.0.2)"),
            std::string::npos)
      << line;
  for (const char* what : {"--net_ip", "--net_port_base"})
    EXPECT_NE(line.find(what), std::string::npos) << line;
}

}  // namespace
