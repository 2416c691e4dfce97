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
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "shell/tests/game_run_fixture.h"
#include "shell/tests/match_clock_states.h"
#include "shell/tests/scripted_roads.h"

namespace {

using match_clock_states::SharedClocksAgreeing;
using match_clock_states::StateByMatchClock;

using Clock = std::chrono::steady_clock;
using process_support::ConsoleRun;
using process_support::ExpectInOrder;
using process_support::OnlineConsoleScript;
using process_support::ReadFile;

// The storm: this many datagrams, one every kStormGapMs (two seconds in
// all), from the match clock kStormClock on (some ten seconds into the
// fight).
constexpr int kStormDatagrams = 180;
constexpr int kStormGapMs = 11;
constexpr uint32_t kStormClock = 600;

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

class OnlineStormTest : public process_support::ConsolesFixture {
 protected:
  OnlineStormTest() : ConsolesFixture("online_storm", GORVANE_SESSION_BROKER_PATH, {21000, 150, 41}) {}
};

TEST_F(OnlineStormTest, ForgedDatagramsFromThePeersAddressAreNamedAndTheMatchGoesOn) {
  RawUdp raw;
  if (!raw.usable()) GTEST_SKIP() << "no raw socket here: the forged source cannot be sent";
  // The road of the two-console match: the host's own session, the guest
  // joins it; both fight to the bell and A confirms judging and results.
  constexpr int kCloseFrame = 14530;
  constexpr process_support::RepeatedA kAfterBell{10230, 12930, 40};
  // The storm, once the host's match clock passed kStormClock.
  const uint32_t hostIp = 0x7F000002u, guestIp = 0x7F000003u;
  int sent = 0, copies = 0;
  const auto storm = [&](const std::atomic<bool>& done) {
    const uint16_t port = uint16_t(PortBase() + kConsolePort);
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
  };
  ConsoleRun host, guest;
  if (!RunPair(OnlineConsoleScript(process_support::kPairMatchHostPresses, kCloseFrame, kAfterBell),
               OnlineConsoleScript(process_support::kPairMatchGuestPresses, kCloseFrame, kAfterBell), &host,
               &guest, storm))
    return;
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
