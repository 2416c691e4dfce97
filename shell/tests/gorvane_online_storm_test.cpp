// Two consoles of the game play one online match beside a session broker
// (the host Alice on 127.0.0.2, Bob on .3, one port base), while a storm of
// forged datagrams with Bob's address and port reaches the host in the
// fight: random bytes, and copies of Bob's own datagrams cut short or
// renumbered, 180 in two seconds. The host names the peer and the kinds in
// warnings, once per kind for the storm, drops them and the match goes on:
// both consoles play it to the bell, judge it alike and come back to the
// online front end, and their frame hashes agree at every match clock both
// reached. The forged datagrams go out through a raw socket (the only way
// to give them Bob's source), on 127.0.0.x only; without one the test is
// skipped. The test ends only its own children.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/match_clock_states.h"
#include "shell/tests/process_support.h"
#include "shell/tests/scripted_roads.h"

namespace {

using match_clock_states::SharedClocksAgreeing;
using match_clock_states::StateByMatchClock;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using process_support::Quote;
using process_support::ReadFile;
using scripted_roads::ScriptPress;

constexpr int kConsoleTimeoutSeconds = 300;
// The storm: this many datagrams, one every kStormGapMs (two seconds in
// all), from the match clock kStormClock on (some ten seconds into the
// fight).
constexpr int kStormDatagrams = 180;
constexpr int kStormGapMs = 11;
constexpr uint32_t kStormClock = 600;
constexpr uint16_t kConsolePort = 1000;  // the console port, on the port base

bool CanBind(uint8_t last, uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(0x7F000000u | last);
  a.sin_port = htons(port);
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

int FreePortBase() {
  for (int i = 0; i < 64; ++i) {
    const int base = 21000 + int((::getpid() + i * 41) % 150) * 64;
    if (CanBind(2, uint16_t(base + kConsolePort)) && CanBind(3, uint16_t(base + kConsolePort))) return base;
  }
  return -1;
}

// The road to the online menu's second choice, the console's presses, A
// every `every` frames through the judging and results, the close.
template <size_t N>
std::string Script(const ScriptPress (&own)[N], int closeFrame, int repeatFrom, int repeatTo, int every) {
  std::string s = scripted_roads::OnlineMenuRoad(scripted_roads::kOnlineQuestionFrame);
  scripted_roads::AppendPresses(&s, own);
  scripted_roads::AppendRepeatedA(&s, repeatFrom, repeatTo, every);
  scripted_roads::AppendClose(&s, closeFrame);
  return s;
}

// The highest online match clock a frame-hash file shows so far.
uint32_t LastMatchClock(const std::string& file) {
  uint32_t last = 0;
  for (size_t at = file.find("clock="); at != std::string::npos; at = file.find("clock=", at + 1))
    last = std::max(last, uint32_t(std::strtoul(file.c_str() + at + 6, nullptr, 10)));
  return last;
}

// The warning lines of a run.
std::vector<std::string> WarningLines(const std::string& log) {
  std::vector<std::string> out;
  for (const std::string& line : process_support::Lines(log))
    if (line.find("[warning]") != std::string::npos) out.push_back(line);
  return out;
}

void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines, const std::string& who) {
  size_t at = 0;
  for (const std::string& line : lines) {
    at = text.find(line, at);
    ASSERT_NE(at, std::string::npos) << who << ": " << line << "\n" << text;
  }
}

// Sends UDP datagrams with a source of its choosing, and catches the UDP
// datagrams that pass between two loopback addresses.
class RawUdp {
 public:
  RawUdp() {
    send_ = ::socket(AF_INET, SOCK_RAW, IPPROTO_RAW);
    listen_ = ::socket(AF_INET, SOCK_RAW, IPPROTO_UDP);
  }
  ~RawUdp() {
    if (send_ >= 0) ::close(send_);
    if (listen_ >= 0) ::close(listen_);
  }
  bool usable() const { return send_ >= 0 && listen_ >= 0; }
  // The UDP payload of the next datagram from `from` to `to` (both
  // 127.0.0.x:port) within `waitMs`; empty when none.
  std::vector<uint8_t> Catch(uint32_t from, uint32_t to, uint16_t port, int waitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    uint8_t packet[65536];
    while (Clock::now() < deadline) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(listen_, packet, sizeof packet, 0);
      if (n < int(sizeof(iphdr) + sizeof(udphdr))) continue;
      const auto* ip = reinterpret_cast<const iphdr*>(packet);
      const size_t head = size_t(ip->ihl) * 4;
      if (size_t(n) < head + sizeof(udphdr)) continue;
      const auto* udp = reinterpret_cast<const udphdr*>(packet + head);
      if (ntohl(ip->saddr) != from || ntohl(ip->daddr) != to || ntohs(udp->source) != port ||
          ntohs(udp->dest) != port)
        continue;
      return std::vector<uint8_t>(packet + head + sizeof(udphdr), packet + n);
    }
    return {};
  }
  bool Send(uint32_t from, uint32_t to, uint16_t port, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> packet(sizeof(iphdr) + sizeof(udphdr) + payload.size());
    auto* ip = reinterpret_cast<iphdr*>(packet.data());
    ip->version = 4;
    ip->ihl = 5;
    ip->ttl = 64;
    ip->protocol = IPPROTO_UDP;
    ip->saddr = htonl(from);
    ip->daddr = htonl(to);
    ip->tot_len = htons(uint16_t(packet.size()));
    auto* udp = reinterpret_cast<udphdr*>(packet.data() + sizeof(iphdr));
    udp->source = htons(port);
    udp->dest = htons(port);
    udp->len = htons(uint16_t(sizeof(udphdr) + payload.size()));
    udp->check = 0;  // none: loopback takes it as it is
    std::copy(payload.begin(), payload.end(), packet.begin() + sizeof(iphdr) + sizeof(udphdr));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(to);
    return ::sendto(send_, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
           ssize_t(packet.size());
  }

 private:
  int send_ = -1;
  int listen_ = -1;
};

struct ConsoleRun {
  int exitCode = -1;
  std::string log;
  std::string stderrText;
  std::string frameHashes;
};

class OnlineStormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("online_storm_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    StopBroker();
    std::error_code ignored;
    if (!HasFailure()) fs::remove_all(dir_, ignored);
  }
  fs::path SampleData() {
    const fs::path data = dir_ / "sample";
    const std::string generate = Quote(SAMPLE_DATA_PROGRAM) + " " + Quote(data.string());
    EXPECT_EQ(std::system(("ASAN_OPTIONS=detect_leaks=0 " + generate + " >/dev/null").c_str()), 0);
    return data;
  }
  std::string StartBroker() {
    int out[2];
    if (::pipe(out) != 0) return {};
    broker_ = ::fork();
    if (broker_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::execl(GORVANE_SESSION_BROKER_PATH, GORVANE_SESSION_BROKER_PATH, "--port=0",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    std::string port;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) continue;
      char ch = 0;
      if (::read(out[0], &ch, 1) != 1 || ch == '\n') break;
      port.push_back(ch);
    }
    ::close(out[0]);
    return port.empty() ? std::string() : "127.0.0.1:" + port;
  }
  int StopBroker() {
    if (broker_ <= 0) return -1;
    ::kill(broker_, SIGTERM);
    int status = 0;
    pid_t done = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while ((done = ::waitpid(broker_, &status, WNOHANG)) == 0 && Clock::now() < deadline) ::usleep(20000);
    if (done == 0) {
      ::kill(broker_, SIGKILL);  // only our own child
      ::waitpid(broker_, &status, 0);
      status = -1;
    }
    broker_ = -1;
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path Home(const std::string& name) { return dir_ / name; }
  ConsoleRun RunConsole(const std::string& name, const std::string& script,
                        const std::vector<std::string>& flags) {
    const fs::path home = Home(name);
    fs::create_directories(home);
    std::ofstream(home / "script.txt") << script;
    std::string command =
        "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
        std::string("XDG_DATA_HOME=") + Quote((home / "xdg").string()) + " " +
        Quote(std::string(zorn::xapi::kPadScriptVariable) + "=" + (home / "script.txt").string()) + " " +
        Quote(std::string(zorn::xapi::kTestClockVariable) + "=" + std::string(zorn::xapi::kFixedClockValue)) +
        " " + Quote(std::string(zorn::xapi::kFrameHashVariable) + "=" + (home / "hashes.txt").string()) +
        " timeout " + std::to_string(kConsoleTimeoutSeconds) + " " + Quote(GORVANE_PROGRAM) +
        " --gpu_plugin= --log_level=debug --log_file=" + Quote((home / "game.log").string()) +
        " --game_data_root=" + Quote(sample_.string());
    for (const std::string& f : flags) command += " " + Quote(f);
    command += " </dev/null >/dev/null 2>" + Quote((home / "stderr.txt").string());
    const int status = std::system(command.c_str());
    ConsoleRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.log = ReadFile(home / "game.log");
    r.stderrText = ReadFile(home / "stderr.txt");
    r.frameHashes = ReadFile(home / "hashes.txt");
    return r;
  }

  fs::path dir_;
  fs::path sample_;
  pid_t broker_ = -1;
};

TEST_F(OnlineStormTest, ForgedDatagramsFromThePeersAddressAreNamedAndTheMatchGoesOn) {
  RawUdp raw;
  if (!raw.usable()) GTEST_SKIP() << "no raw socket here: the forged source cannot be sent";
  const int portBase = FreePortBase();
  if (portBase < 0) GTEST_SKIP() << "127.0.0.2 and 127.0.0.3 cannot be bound here";
  sample_ = SampleData();
  const std::string broker = StartBroker();
  ASSERT_FALSE(broker.empty());
  // The road of the two-console match: the host's own session, the guest
  // joins it; both fight to the bell and A confirms judging and results.
  constexpr ScriptPress kHostPresses[] = {{4130, "DOWN"}, {4180, "DOWN"}, {4230, "A"},
                                          {4530, "A"},    {4730, "A"},    {8530, "Y"}};
  constexpr ScriptPress kGuestPresses[] = {{4230, "A"}, {4530, "A"}, {4830, "A"}, {5130, "A"},
                                           {5430, "A"}, {5730, "A"}, {6030, "A"}, {6330, "A"},
                                           {6630, "A"}, {6930, "A"}, {9130, "Y"}};
  const std::string base = "--net_port_base=" + std::to_string(portBase);
  const std::vector<std::string> hostFlags = {"--online_xuid=0x0009000000000101", "--online_name=Alice",
                                              "--net_ip=127.0.0.2", "--broker=" + broker, base};
  const std::vector<std::string> guestFlags = {"--online_xuid=0x0009000000000202", "--online_name=Bob",
                                               "--net_ip=127.0.0.3", "--broker=" + broker, base};
  ConsoleRun host, guest;
  std::atomic<bool> done{false};
  std::thread hostRun(
      [&] { host = RunConsole("host", Script(kHostPresses, 14530, 10230, 12930, 40), hostFlags); });
  std::thread guestRun(
      [&] { guest = RunConsole("guest", Script(kGuestPresses, 14530, 10230, 12930, 40), guestFlags); });
  // The storm, once the host's match clock passed kStormClock.
  const uint32_t hostIp = 0x7F000002u, guestIp = 0x7F000003u;
  const uint16_t port = uint16_t(portBase + kConsolePort);
  int sent = 0, copies = 0;
  std::thread storm([&] {
    const auto deadline = Clock::now() + std::chrono::seconds(kConsoleTimeoutSeconds);
    while (!done && Clock::now() < deadline &&
           LastMatchClock(ReadFile(Home("host") / "hashes.txt")) < kStormClock)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (done || Clock::now() >= deadline) return;
    uint32_t seed = 0x5EED;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < kStormDatagrams; ++i) {
      std::vector<uint8_t> d;
      if (i % 3 != 0) {
        // A copy of one of Bob's datagrams to the host: cut short, or with
        // the first message's number and acknowledgement made up.
        d = raw.Catch(guestIp, hostIp, port, 200);
        if (i % 3 == 1 && d.size() > 1) {
          d.resize(1 + next() % (d.size() - 1));
          ++copies;
        } else if (i % 3 == 2 && d.size() >= 8) {
          for (size_t k = 2; k < 6; ++k) d[k] = uint8_t(next());
          ++copies;
        } else {
          d.clear();
        }
      }
      if (d.empty()) {
        d.resize(8 + next() % 120);
        for (uint8_t& b : d) b = uint8_t(next());
      }
      if (raw.Send(guestIp, hostIp, port, d)) ++sent;
      std::this_thread::sleep_for(std::chrono::milliseconds(kStormGapMs));
    }
  });
  hostRun.join();
  guestRun.join();
  done = true;
  storm.join();
  EXPECT_EQ(host.exitCode, 0) << host.stderrText;
  EXPECT_EQ(guest.exitCode, 0) << guest.stderrText;
  ASSERT_EQ(sent, kStormDatagrams);
  EXPECT_GT(copies, 0);
  // The host names the peer and what it sent, a few lines for the whole
  // storm; the guest, which got nothing forged, warns of nothing.
  const std::vector<std::string> hostWarnings = WarningLines(host.log);
  ASSERT_FALSE(hostWarnings.empty()) << host.log;
  EXPECT_LE(hostWarnings.size(), 3u);
  for (const std::string& w : hostWarnings)
    EXPECT_NE(w.find("peer transport: dropped a datagram of "), std::string::npos) << w;
  for (const std::string& w : hostWarnings)
    EXPECT_NE(w.find(" bytes from peer 127.0.0.3 port 1000: "), std::string::npos) << w;
  const bool truncatedNamed = std::any_of(hostWarnings.begin(), hostWarnings.end(), [](const std::string& w) {
    return w.find("port 1000: truncated (") != std::string::npos;
  });
  EXPECT_TRUE(truncatedNamed) << host.log;
  EXPECT_TRUE(WarningLines(guest.log).empty()) << guest.log;
  // The match goes on to its end on both consoles alike.
  std::string victories[2];
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    EXPECT_EQ(run->log.find("[error]"), std::string::npos) << who << "\n" << run->log;
    ExpectInOrder(
        run->log,
        {"match flow: step kind 8 -> 9", "online match: every participant ended at ",
         "online match: state 6 -> 12", "online match: state 12 -> 13",
         "judging screen: 1 rounds on the cards", "victory: fighter ", "match flow: step kind 17 -> 0",
         "online screens: screen 11 opened", "online screens: screen 3 opened"},
        who);
    EXPECT_EQ(run->log.find("online match: state 6 -> 7"), std::string::npos) << who;
    const size_t won = run->log.find("victory: ");
    if (won != std::string::npos)
      victories[run == &host ? 0 : 1] = run->log.substr(won, run->log.find('\n', won) - won);
  }
  EXPECT_EQ(victories[0], victories[1]);
  const auto hostStates = StateByMatchClock(host.frameHashes);
  const auto guestStates = StateByMatchClock(guest.frameHashes);
  const size_t shared = SharedClocksAgreeing(hostStates, guestStates);
  ASSERT_FALSE(hostStates.empty());
  ASSERT_FALSE(guestStates.empty());
  EXPECT_GT(hostStates.rbegin()->first, kStormClock + 600);  // the fight went on well past the storm
  EXPECT_GE(2 * shared, hostStates.size()) << shared << " clocks in common";
  EXPECT_EQ(StopBroker(), 0);
}

}  // namespace
