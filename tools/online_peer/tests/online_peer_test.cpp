// Two consoles and the broker as three processes: the driver starts
// session_broker on a free port, then an online_peer host and an
// online_peer client, and tells each what to do next on its input. Each
// prints a JSON line per finished task and event. The host starts, creates
// its session and joins itself; the client starts, finds exactly that
// session by the host's contexts (its slots and both contexts), probes it
// (the host's game bytes), creates as its client and joins itself; the
// host joins the client; both start the session on the membership
// manager's UDP links as the game does (remapped ports of one free base on
// 127.0.0.2 and .3): the client's session peer manager joins the host's,
// sends it the game bytes, which the host hears from the client's user,
// and its first reliable datagram carries the transport's +6 in its length
// field; the host runs the peer handshake (12) with the client over the
// links, each console hearing the other's messages; both run the network
// session (the lockstep layer) on those links until it advances its frames
// with one agreed delay, and end it; both start the session and write
// their statistics; both end, leave and delete; then the client reads both
// users' rows (each console's value, kept as the session went) and both
// stop. Every task ends with code 0 and the broker's dump at SIGTERM holds no session. 60 s at most; the
// driver ends only its own children; skipped where 127.0.0.2 and .3 cannot be bound.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fixtures/peer_process.h"

namespace {

using peer_process::Child;
using peer_process::Clock;
using peer_process::HasLine;
using peer_process::Lines;
using peer_process::ReadLine;
using peer_process::ReadUntil;
using peer_process::Reap;

Child Spawn(const std::vector<std::string>& args, const std::string& errorPath = "") {
  return peer_process::Spawn(args, true, errorPath);
}

// Where a console's own log (its standard error) is kept while the test runs.
std::string LogPath(const char* role) {
  return ::testing::TempDir() + "online_peer_" + std::to_string(::getpid()) + "_" + role + ".log";
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Tasks(const std::vector<std::string>& lines) {
  std::vector<std::string> tasks;
  for (const std::string& l : lines)
    if (l.rfind("{\"task\":", 0) == 0) tasks.push_back(l);
  return tasks;
}

class OnlinePeerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (Child* c : {&client_, &host_, &broker_}) {
      if (c->pid <= 0) continue;
      ::kill(c->pid, SIGKILL);  // only our own children
      Reap(c, Clock::now() + std::chrono::seconds(5));
    }
    // The consoles' own logs tell what each waited for when a step failed.
    for (const char* role : {"host", "client"}) {
      const std::string path = LogPath(role);
      if (HasFailure()) std::printf("--- the %s's log ---\n%s", role, FileText(path).c_str());
      std::remove(path.c_str());
    }
  }
  Child broker_, host_, client_;
  // Held until the children are gone (after TearDown).
  peer_process::HeldPortBase portBase_;
};

void Tell(const Child& c, const std::string& line) {
  const std::string text = line + "\n";
  ASSERT_EQ(::write(c.in, text.data(), text.size()), ssize_t(text.size()));
}

std::string TaskLine(int kind) { return "{\"task\":" + std::to_string(kind) + ",\"code\":0,\"detail\":0}"; }

std::vector<std::string> TaskLines(std::initializer_list<int> kinds) {
  std::vector<std::string> out;
  for (int k : kinds) out.push_back(TaskLine(k));
  return out;
}

// A peer's message of `kind` from `xuid` as the hub delivered it.
std::string Heard(int kind, const std::string& xuid) {
  return "{\"event\":\"hub\",\"kind\":" + std::to_string(kind) + ",\"from\":\"" + xuid + "\",\"bytes\":\"\"}";
}

TEST_F(OnlinePeerTest, AHostAndAClientFindEachOtherAndPlayASessionThroughTheBroker) {
  portBase_ = peer_process::TakePortBase(40960, 37, 200, 1000);
  if (!portBase_.held())
    GTEST_SKIP() << "127.0.0.2 and 127.0.0.3 cannot be bound here (or every port base is held)";
  const std::string base = "--net_port_base=" + std::to_string(portBase_.base());
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  broker_ = Spawn({GORVANE_SESSION_BROKER_PATH, "--port=0", peer_process::FreshBrokerData("online_peer")});
  ASSERT_GT(broker_.pid, 0);
  std::string line;
  ASSERT_TRUE(ReadLine(broker_.out, &line, deadline));
  const std::string broker = "--broker=127.0.0.1:" + line;
  const std::string hostXuid = "0009000000000101", clientXuid = "0009000000000202";

  host_ = Spawn({GORVANE_ONLINE_PEER_PATH, "--role=host", broker, "--online_xuid=0x" + hostXuid,
                 "--online_name=Alice", "--net_ip=127.0.0.2", base, "--log_level=debug"},
                LogPath("host"));
  ASSERT_GT(host_.pid, 0);
  std::vector<std::string> hostLines, clientLines;
  ASSERT_TRUE(ReadUntil(host_, "{\"event\":\"session\"", &hostLines, deadline));
  const std::string& sessionLine = hostLines.back();
  const std::string id = sessionLine.substr(sessionLine.find("\"id\":\"") + 6, 16);
  ASSERT_TRUE(ReadUntil(host_, TaskLine(9), &hostLines, deadline));

  client_ = Spawn({GORVANE_ONLINE_PEER_PATH, "--role=client", broker, "--online_xuid=0x" + clientXuid,
                   "--online_name=Bob", "--net_ip=127.0.0.3", base, "--log_level=debug"},
                  LogPath("client"));
  ASSERT_GT(client_.pid, 0);
  ASSERT_TRUE(ReadUntil(client_, "{\"task\":9,", &clientLines, deadline));
  // The search found exactly the host's session: four public slots, the
  // host in one, no private ones, its contexts.
  EXPECT_TRUE(HasLine(clientLines, "{\"event\":\"found\",\"count\":1,\"id\":\"" + id +
                                       "\",\"slots\":[4,1,0,0],\"context\":[1,0]}"));
  // Its probe reached the host and carried the host's game bytes.
  EXPECT_TRUE(HasLine(clientLines, "{\"event\":\"qos\",\"result\":1,\"bytes\":\"47564e31\"}"));

  Tell(host_, "member " + clientXuid);
  ASSERT_TRUE(ReadUntil(host_, "{\"task\":9,", &hostLines, deadline));
  // The links over UDP: the host listens, the client joins and sends.
  Tell(host_, "link");
  ASSERT_TRUE(ReadUntil(host_, "{\"event\":\"link\"", &hostLines, deadline));
  Tell(client_, "link");
  ASSERT_TRUE(ReadUntil(client_, "{\"event\":\"datagram\"", &clientLines, deadline));
  EXPECT_TRUE(HasLine(clientLines, "{\"event\":\"link\",\"joined\":1}"));
  // The first reliable message on the wire: its length field is the
  // game data's length and the transport's 6.
  const std::string& datagram = clientLines.back();
  const auto number = [&](const std::string& key) {
    const size_t at = datagram.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::atoi(datagram.c_str() + at + key.size() + 3);
  };
  EXPECT_EQ(number("type"), 17);
  EXPECT_GT(number("payload"), 0);
  EXPECT_EQ(number("lengthField"), number("payload") + 6) << datagram;
  ASSERT_TRUE(ReadUntil(host_, "{\"event\":\"peer\"", &hostLines, deadline));
  EXPECT_EQ(hostLines.back(), "{\"event\":\"peer\",\"from\":\"" + clientXuid + "\",\"bytes\":\"47564e31\"}");
  // The peer handshake from the host to the client over the links: the
  // client hears the ask and, once answered, the confirmation; the host
  // hears the answer; none of them carries bytes.
  Tell(host_, "handshake " + clientXuid);
  ASSERT_TRUE(ReadUntil(host_, "{\"task\":12,", &hostLines, deadline));
  EXPECT_EQ(hostLines.back(), TaskLine(12));
  std::vector<std::string> heard;
  ASSERT_TRUE(ReadUntil(client_, Heard(3, hostXuid), &clientLines, deadline));
  for (const std::string& l : clientLines)
    if (l.rfind("{\"event\":\"hub\"", 0) == 0) heard.push_back(l);
  EXPECT_EQ(heard, (std::vector<std::string>{Heard(1, hostXuid), Heard(3, hostXuid)}));
  heard.clear();
  for (const std::string& l : hostLines)
    if (l.rfind("{\"event\":\"hub\"", 0) == 0) heard.push_back(l);
  EXPECT_EQ(heard, (std::vector<std::string>{Heard(2, clientXuid)}));
  // The network session over the same links: both consoles agree on a
  // delay, join and advance the lockstep frames, then end it.
  Tell(host_, "lockstep");
  Tell(client_, "lockstep");
  ASSERT_TRUE(ReadUntil(host_, "{\"event\":\"lockstep\"", &hostLines, deadline));
  ASSERT_TRUE(ReadUntil(client_, "{\"event\":\"lockstep\"", &clientLines, deadline));
  const std::string running = "{\"event\":\"lockstep\",\"state\":7,\"frames\":60,\"delay\":";
  EXPECT_EQ(hostLines.back().rfind(running, 0), 0u) << hostLines.back();
  EXPECT_EQ(clientLines.back().rfind(running, 0), 0u) << clientLines.back();
  EXPECT_EQ(hostLines.back(), clientLines.back());  // the same agreed delay
  Tell(host_, "unlock");
  Tell(client_, "unlock");
  ASSERT_TRUE(ReadUntil(host_, "{\"event\":\"lockstep\"", &hostLines, deadline));
  ASSERT_TRUE(ReadUntil(client_, "{\"event\":\"lockstep\"", &clientLines, deadline));
  EXPECT_EQ(hostLines.back(), "{\"event\":\"lockstep\",\"state\":15}");
  EXPECT_EQ(clientLines.back(), "{\"event\":\"lockstep\",\"state\":15}");
  // The host's statistics first (rows rank in the order first written).
  Tell(host_, "start");
  ASSERT_TRUE(ReadUntil(host_, "{\"task\":37,", &hostLines, deadline));
  Tell(client_, "start");
  ASSERT_TRUE(ReadUntil(client_, "{\"task\":37,", &clientLines, deadline));

  // The client leaves first: the host's delete ends the session for all,
  // and its statistics are kept, whole, as it goes.
  Tell(client_, "end");
  ASSERT_TRUE(ReadUntil(client_, "{\"task\":4,", &clientLines, deadline));
  Tell(host_, "end");
  Tell(host_, "stop");
  for (const std::string& l : Lines(host_, deadline)) hostLines.push_back(l);
  EXPECT_EQ(Reap(&host_, deadline), 0);
  Tell(client_, "read " + hostXuid);
  ASSERT_TRUE(ReadUntil(client_, "{\"task\":36,", &clientLines, deadline));
  std::vector<std::string> stats;
  ASSERT_TRUE(ReadUntil(client_, "{\"event\":\"stats\"", &stats, deadline));
  ASSERT_TRUE(ReadUntil(client_, "{\"event\":\"stats\"", &stats, deadline));
  // Each console's row with its own value, ranked in the order written.
  EXPECT_EQ(stats, (std::vector<std::string>{
                       "{\"event\":\"stats\",\"user\":\"" + hostXuid + "\",\"rank\":1,\"column\":11}",
                       "{\"event\":\"stats\",\"user\":\"" + clientXuid + "\",\"rank\":2,\"column\":7}"}));
  Tell(client_, "stop");
  for (const std::string& l : Lines(client_, deadline)) clientLines.push_back(l);
  EXPECT_EQ(Reap(&client_, deadline), 0);
  EXPECT_EQ(Tasks(hostLines), TaskLines({1, 3, 9, 9, 12, 34, 37, 35, 8, 4, 2}));
  EXPECT_EQ(Tasks(clientLines), TaskLines({1, 5, 31, 3, 9, 34, 37, 35, 8, 4, 36, 2}));

  ::kill(broker_.pid, SIGTERM);
  std::string dump;
  for (const std::string& l : Lines(broker_, deadline)) dump += l + "\n";
  EXPECT_EQ(Reap(&broker_, deadline), 0);
  EXPECT_EQ(dump.find("session"), std::string::npos) << dump;
}

}  // namespace
