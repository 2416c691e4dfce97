// Two consoles of the game play one online match beside a session broker
// (the host Alice on 127.0.0.2, Bob on .3, one port base), while a storm of
// forged datagrams with Bob's address and port reaches the host in the
// fight, 180 in two seconds, of one kind a run: random bytes and copies of
// Bob's own datagrams cut short or renumbered; copies of Bob's earlier
// datagrams, from the lobby and the fight, sent again as they were; copies
// of Bob's datagrams whose lockstep records name another sender (the host's
// own id, or one nobody has). None of them opens under Bob's key with the
// host:
// the host's console sockets drop them before the game reads them and name
// the peer and the cause in one warning for the storm, and the match goes
// on: both consoles play it to the bell, judge it alike and come back to
// the online front end, and their frame hashes agree at every match clock
// both reached. The forged datagrams go out through a raw socket (the only
// way to give them Bob's source), on 127.0.0.x only; without one the test
// is skipped. A third client that searched and holds the session's key
// seals datagrams of its own during the first of two matches, from Bob's
// address with Bob's name and a counter far ahead, and from its own: none
// opens, the match plays on and the next comes about; and it changes
// nothing of the session or the statistics through the broker. A third
// client on its way into the session while its slot is open (it made its
// own copy of it, so the broker vouches for it with the host) gets none of
// its datagrams into the host's transport before the host answers it. The
// test ends only its own children.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <poll.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "engine/core/log_lines.h"
#include "online/online_data.h"
#include "runtime/broker/broker_line.h"
#include "runtime/broker/session_broker.h"
#include "runtime/broker/tests/broker_test_client.h"
#include "runtime/xapi/xsecure.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/match_clock_states.h"
#include "shell/tests/scripted_roads.h"

namespace {

using match_clock_states::SharedClocksAgreeing;
using match_clock_states::StateByMatchClock;

using Clock = std::chrono::steady_clock;
using process_support::ConsoleRun;
using process_support::ExpectInOrder;
using process_support::ReadFile;

// The storm: this many datagrams, one every kStormGapMs (two seconds in
// all), from the match clock kStormClock on (some ten seconds into the
// fight). The replays pick among every datagram Bob sent the host before,
// from the lobby on.
constexpr int kStormDatagrams = 180;
constexpr int kStormGapMs = 11;
constexpr uint32_t kStormClock = 600;

// The highest online match clock a frame-hash file shows so far.
uint32_t LastMatchClock(const std::string& file) {
  uint32_t last = 0;
  const std::string& word = process_support::kClockWord;
  for (size_t at = file.find(word); at != std::string::npos; at = file.find(word, at + 1))
    last = std::max(last, uint32_t(std::strtoul(file.c_str() + at + word.size(), nullptr, 10)));
  return last;
}

// The warning lines of a run.
std::vector<std::string> WarningLines(const std::string& log) {
  std::vector<std::string> out;
  for (const std::string& line : process_support::Lines(log))
    if (line.find(LOGLINE_LOG_WARNING) != std::string::npos) out.push_back(line);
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
  bool Usable() const { return send_ >= 0 && listen_ >= 0; }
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
  OnlineStormTest() : ConsolesFixture("online_storm", GORVANE_SESSION_BROKER_PATH, {20992, 150, 41}) {}
};

// The kinds of storm.
enum class Storm { kDamaged, kReplays, kSenderIds };

struct StormCase {
  const char* name;
  Storm storm;
  const char* cause;  // the drop's cause the host names
};

void PrintTo(const StormCase& c, std::ostream* os) { *os << c.name; }

// A caught datagram whose channel messages carry lockstep records (the
// channel payload starts with the records' marker) names `sender` in each
// record's header; the other bytes stay. False when it carries none, or
// when each of its records already names `sender` (a record of Bob's may
// name the host, as one that answers the host's does): the copy would be
// Bob's own datagram again, dropped as a replay and forged in nothing.
bool ForgeSenderIds(std::vector<uint8_t>* d, uint8_t sender) {
  bool forged = false;
  for (size_t at = 0; at + 8 <= d->size();) {
    const uint32_t word = uint32_t((*d)[at + 4]) << 24 | uint32_t((*d)[at + 5]) << 16 |
                          uint32_t((*d)[at + 6]) << 8 | (*d)[at + 7];
    const size_t length = (word >> 5) & 0x7FF;
    const uint8_t type = uint8_t(word & 31);
    uint8_t* payload = d->data() + at + 8;
    if ((type == 3 || type == 17) && length >= 6 && at + 8 + length <= d->size() &&
        std::equal(payload, payload + 4, kLockstepRecordMarker)) {
      const uint8_t named = uint8_t((payload[5] & 0xE0) | (sender & 31));
      forged = forged || named != payload[5];
      payload[5] = named;
    }
    at += 8 + length;
  }
  return forged;
}

class OnlineStormKindTest : public OnlineStormTest, public ::testing::WithParamInterface<StormCase> {};

TEST_P(OnlineStormKindTest, ForgedDatagramsFromThePeersAddressAreDroppedNamedAndTheMatchGoesOn) {
  const StormCase& c = GetParam();
  RawUdp raw;
  if (!raw.Usable()) GTEST_SKIP() << "no raw socket here: the forged source cannot be sent";
  // The road of the two-console match: the host's own session, the guest
  // joins it; both fight to the bell and A confirms judging and results
  // until the entry search opens again, however late the storm's load
  // brings the bell.
  // The storm, once the host's match clock passed kStormClock; until then
  // Bob's datagrams to the host are kept for the replays.
  const uint32_t hostIp = 0x7F000002u, guestIp = 0x7F000003u;
  int sent = 0, copies = 0;
  const auto storm = [&](const std::atomic<bool>& done) {
    const uint16_t port = uint16_t(PortBase() + kConsolePort);
    const auto deadline = Clock::now() + std::chrono::seconds(kConsoleTimeoutSeconds);
    std::vector<std::vector<uint8_t>> history;
    auto lastCheck = Clock::now();
    while (!done && Clock::now() < deadline) {
      if (std::vector<uint8_t> d = raw.Catch(guestIp, hostIp, port, 20); !d.empty()) {
        history.push_back(std::move(d));
      }
      if (Clock::now() - lastCheck < std::chrono::milliseconds(50)) continue;
      lastCheck = Clock::now();
      if (LastMatchClock(ReadFile(Home("host") / "hashes.txt")) >= kStormClock) break;
    }
    if (done || Clock::now() >= deadline) return;
    uint32_t seed = 0x5EED;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < kStormDatagrams; ++i) {
      std::vector<uint8_t> d;
      if (c.storm == Storm::kReplays && !history.empty()) {
        d = history[next() % history.size()];
        ++copies;
      } else if (c.storm == Storm::kSenderIds) {
        // The next of Bob's datagrams that carries lockstep records, naming
        // the host's own id or one no console of the session has.
        const uint8_t sender = i % 2 == 0 ? 0 : uint8_t(2 + next() % 14);
        for (int tries = 0; tries < 8 && d.empty(); ++tries) {
          d = raw.Catch(guestIp, hostIp, port, 200);
          if (!ForgeSenderIds(&d, sender)) d.clear();
        }
        copies += d.empty() ? 0 : 1;
      } else if (c.storm == Storm::kDamaged && i % 3 != 0) {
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
  if (!RunPair(scripted_roads::SwappingRolesScript(0, 1), scripted_roads::SwappingRolesScript(1, 1), &host,
               &guest, storm))
    return;
  ASSERT_EQ(sent, kStormDatagrams);
  EXPECT_GT(copies, kStormDatagrams / 3);
  // The host's sockets name the peer and the cause once for the storm; the
  // game itself never sees a forged datagram; the guest, which got nothing
  // forged, warns of nothing.
  const std::vector<std::string> hostWarnings = WarningLines(host.log);
  ASSERT_FALSE(hostWarnings.empty()) << host.log;
  EXPECT_LE(hostWarnings.size(), 2u);
  const std::string named = LOGLINE_SOCKETS_DROPPED;
  const std::string from =
      " bytes from 127.0.0.3 port 1000 (host port " + std::to_string(PortBase() + kConsolePort) + "): ";
  for (const std::string& w : hostWarnings) {
    EXPECT_NE(w.find(named), std::string::npos) << w;
    EXPECT_NE(w.find(from), std::string::npos) << w;
  }
  EXPECT_NE(hostWarnings[0].find(from + c.cause + LOGLINE_NETWORK_SESSION_MESSAGES_SO_FAR(1)),
            std::string::npos)
      << hostWarnings[0];
  EXPECT_EQ(host.log.find(LOGLINE_PEER_TRANSPORT_DROPPED), std::string::npos) << host.log;
  EXPECT_TRUE(WarningLines(guest.log).empty()) << guest.log;
  // The match goes on to its end on both consoles alike.
  std::string victories[2];
  for (const ConsoleRun* run : {&host, &guest}) {
    const std::string who = run == &host ? "host" : "guest";
    EXPECT_EQ(run->log.find(LOGLINE_LOG_ERROR), std::string::npos) << who << "\n" << run->log;
    ExpectInOrder(
        run->log,
        {LOGLINE_MATCH_FLOW_STEP(8, 9), LOGLINE_EVERY_PARTICIPANT_ENDED, LOGLINE_ONLINE_MATCH_STATE(6, 12),
         LOGLINE_ONLINE_MATCH_STATE(12, 13), LOGLINE_JUDGING_ROUNDS(1), LOGLINE_VICTORY_START,
         LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_ONLINE_SCREEN_OPENED(11), LOGLINE_ONLINE_SCREEN_OPENED(3)},
        who);
    EXPECT_EQ(run->log.find(LOGLINE_ONLINE_MATCH_STATE(6, 7)), std::string::npos) << who;
    EXPECT_EQ(run->log.find(LOGLINE_LOCKSTEP_TIMED_OUT_START), std::string::npos) << who;
    const state_records::Records won = state_records::Of(run->state, state_records::kind::kVictory);
    if (!won.empty()) victories[run == &host ? 0 : 1] = won.front().Body();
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

// Two matches in a row, the roles swapping (Bob hosts the second): all
// through the second, Alice gets copies of what Bob sent her before, in the
// first match's session and its lobby, one every kStormGapMs. They are
// dropped before the game reads them (as replays, or as sealed under the
// first session's key no more), named in a warning now and then, and both
// consoles play the second match to its end as well and come back to their
// entry search.
TEST_F(OnlineStormTest, ReplaysOfAnEarlierSessionDuringTheNextMatchReachNoConsole) {
  RawUdp raw;
  if (!raw.Usable()) GTEST_SKIP() << "no raw socket here: the forged source cannot be sent";
  constexpr int kMatches = 2;
  const uint32_t aliceIp = 0x7F000002u, bobIp = 0x7F000003u;
  int sent = 0;
  const auto storm = [&](const std::atomic<bool>& done) {
    const uint16_t port = uint16_t(PortBase() + kConsolePort);
    const auto deadline = Clock::now() + std::chrono::seconds(kConsoleTimeoutSeconds);
    std::vector<std::vector<uint8_t>> history;
    auto lastCheck = Clock::now();
    // The frame Alice's road ended its `nth` wait (from 1) for `what` on,
    // by its log so far; -1 before.
    const auto aliceWaitEnd = [&](const std::string& what, int nth) {
      const std::string log = process_support::ReadFile(Home("host") / "game.log");
      const std::string marker = LOGLINE_PAD_SCRIPT_WAITED_FOR + what + LOGLINE_PAD_SCRIPT_UNTIL_FRAME;
      size_t at = std::string::npos;
      for (int i = 0; i < nth; ++i)
        if ((at = log.find(marker, at == std::string::npos ? 0 : at + 1)) == std::string::npos) return -1;
      return std::atoi(log.c_str() + at + marker.size());
    };
    // Bob's datagrams to Alice until the second match's road begins: the
    // entry search opened again after the first match (its first opening
    // is the online menu's).
    while (!done && Clock::now() < deadline) {
      if (std::vector<uint8_t> d = raw.Catch(bobIp, aliceIp, port, 20); !d.empty())
        history.push_back(std::move(d));
      if (Clock::now() - lastCheck < std::chrono::milliseconds(50)) continue;
      lastCheck = Clock::now();
      if (aliceWaitEnd("entry_search_opened", 2) >= 0) break;
    }
    uint32_t seed = 0x5EED;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    // Until Alice, joining the second match, confirms its end screens:
    // from a little before its bell, counted from its fight's start.
    const auto stormGoesOn = [&] {
      const int fight = aliceWaitEnd("fight", 2);
      return fight < 0 ||
             LastFrame(Home("host") / "hashes.txt") < fight + scripted_roads::kPairGuestBellAfter;
    };
    while (!done && Clock::now() < deadline && !history.empty() && stormGoesOn()) {
      if (raw.Send(bobIp, aliceIp, port, history[next() % history.size()])) ++sent;
      std::this_thread::sleep_for(std::chrono::milliseconds(kStormGapMs));
    }
  };
  ConsoleRun alice, bob;
  if (!RunPair(scripted_roads::SwappingRolesScript(0, kMatches),
               scripted_roads::SwappingRolesScript(1, kMatches), &alice, &bob, storm))
    return;
  EXPECT_GT(sent, kStormDatagrams);
  const std::vector<std::string> aliceWarnings = WarningLines(alice.log);
  ASSERT_FALSE(aliceWarnings.empty()) << alice.log;
  for (const std::string& w : aliceWarnings)
    EXPECT_NE(w.find(LOGLINE_SOCKETS_DROPPED), std::string::npos) << w;
  EXPECT_EQ(alice.log.find(LOGLINE_PEER_TRANSPORT_DROPPED), std::string::npos) << alice.log;
  EXPECT_TRUE(WarningLines(bob.log).empty()) << bob.log;
  for (const ConsoleRun* run : {&alice, &bob}) {
    const std::string who = run == &alice ? "Alice" : "Bob";
    EXPECT_EQ(run->log.find(LOGLINE_LOG_ERROR), std::string::npos) << who << "\n" << run->log;
    EXPECT_EQ(run->log.find(LOGLINE_LOCKSTEP_TIMED_OUT_START), std::string::npos) << who;
    EXPECT_EQ(run->log.find(LOGLINE_ONLINE_MATCH_STATE(6, 7)), std::string::npos) << who;
    std::vector<std::string> reached;
    for (int m = 0; m < kMatches; ++m) {
      for (const char* line :
           {LOGLINE_ONLINE_MATCH_STATE(5, 6), LOGLINE_EVERY_PARTICIPANT_ENDED, LOGLINE_JUDGING_ROUNDS(1),
            LOGLINE_VICTORY_START, LOGLINE_ONLINE_SCREEN_OPENED(3)})
        reached.push_back(line);
    }
    ExpectInOrder(run->log, reached, who);
  }
  EXPECT_EQ(StopBroker(), 0);
}

// What a third client makes of the session's key and the public identities:
// a datagram sealed as the seal's trailer lays it out, naming `sender`'s
// fingerprint and `counter`, under `macKey`.
std::vector<uint8_t> ThirdSealed(const uint8_t id[8], const uint8_t sender[32], uint64_t counter,
                                 const uint8_t macKey[32], std::vector<uint8_t> d) {
  uint8_t head[28] = {'Z', 'S', 'A', '2'};
  std::memcpy(head + 4, id, 8);
  crypto_generichash(head + 12, 8, sender, 32, nullptr, 0);
  StoreBE64(head + 20, counter);
  crypto_auth_hmacsha512256_state state;
  crypto_auth_hmacsha512256_init(&state, macKey, 32);
  crypto_auth_hmacsha512256_update(&state, head, sizeof head);
  crypto_auth_hmacsha512256_update(&state, d.data(), d.size());
  uint8_t tag[32];
  crypto_auth_hmacsha512256_final(&state, tag);
  d.insert(d.end(), head, head + sizeof head);
  d.insert(d.end(), tag, tag + sizeof tag);
  return d;
}

// The key a client's datagrams to the console of `peer` are sealed under
// in the session (as the seal agrees a pair's); false when the exchange
// fails.
bool PairSendKey(const broker::ChannelIdentity& own, const uint8_t peer[32], const uint8_t id[8],
                 const uint8_t key[16], uint8_t out[32]) {
  uint8_t ownX[32], ownXs[32], peerX[32], rx[32], tx[32];
  if (!zorn::xapi::IdentityExchangeKey(own.publicKey.data(), ownX) ||
      crypto_sign_ed25519_sk_to_curve25519(ownXs, own.secretKey.data()) != 0 ||
      !zorn::xapi::IdentityExchangeKey(peer, peerX))
    return false;
  if ((std::memcmp(ownX, peerX, 32) < 0 ? crypto_kx_client_session_keys(rx, tx, ownX, ownXs, peerX)
                                        : crypto_kx_server_session_keys(rx, tx, ownX, ownXs, peerX)) != 0)
    return false;
  uint8_t context[28] = {'Z', 'S', 'A', '2'};
  std::memcpy(context + 4, id, 8);
  std::memcpy(context + 12, key, 16);
  crypto_generichash(out, 32, context, sizeof context, tx, 32);
  return true;
}

// A third client beside the pair: it says hello as a player of its own,
// searches the host's session (its id and key in the answer) and reads the
// consoles' identities; its requests' statuses by what they tried.
struct ThirdClient {
  explicit ThirdClient(const std::string& broker) : line(broker, 5000) {}
  uint32_t Status(uint16_t op, const broker::Bytes& body, broker::Bytes* rest = nullptr) {
    const broker::Bytes reply = line.Call(op, body);
    if (reply.size() < 4) return 0xFFFFFFFFu;
    if (rest != nullptr) rest->assign(reply.begin() + 4, reply.end());
    return LoadBE32(reply.data());
  }
  bool Hello() {
    broker::Bytes b;
    broker::PutU64(&b, 0x0009000000000C03ull);
    broker::PutU8(&b, 5);
    broker::PutRaw(&b, reinterpret_cast<const uint8_t*>("Carol"), 5);
    broker::PutU32(&b, 0x7F000004u);
    broker::PutRaw(&b, broker::Bytes(36, 0).data(), 36);
    return Status(broker::kOpHello, b) == 0;
  }
  // The first session a search lists: its id and key.
  bool Search(uint8_t id[8], uint8_t key[16]) {
    broker::Bytes found;
    if (Status(broker::kOpSearch, broker::Bytes{0, 0, 0, 4}, &found) != 0 || found.size() < 4 + 60 ||
        LoadBE32(found.data()) == 0)
      return false;
    std::memcpy(id, found.data() + 4, 8);
    std::memcpy(key, found.data() + 4 + 44, 16);
    return true;
  }
  // A console the broker lists: where it is, its identity and the sessions
  // it shares with this client, each with whether both consoles are in it.
  struct Listed {
    uint32_t at = 0;
    std::array<uint8_t, 32> identity{};
    std::vector<std::pair<std::array<uint8_t, 8>, bool>> shared;
  };
  // The consoles the broker lists (those read whole, when the list breaks
  // off).
  std::vector<Listed> Consoles() {
    std::vector<Listed> consoles;
    broker::Bytes list;
    if (Status(broker::kOpInstances, {}, &list) != 0) return consoles;
    broker::BrokerReader r(list);
    uint32_t n = 0;
    r.U32(&n);
    for (uint32_t i = 0; i < n; ++i) {
      Listed c;
      uint32_t shared = 0;
      uint64_t player = 0;
      uint8_t block[36];
      if (!r.U32(&c.at) || !r.Raw(block, 36) || !r.U64(&player) || !r.Raw(c.identity.data(), 32) ||
          !r.U32(&shared))
        break;
      for (uint32_t k = 0; k < shared; ++k) {
        std::array<uint8_t, 8> id{};
        uint8_t member = 1;
        if (!r.Raw(id.data(), 8) || !r.U8(&member)) break;
        c.shared.emplace_back(id, member != 0);
      }
      consoles.push_back(std::move(c));
    }
    return consoles;
  }
  // The identity of the console at `ip` the broker lists.
  bool IdentityAt(uint32_t ip, uint8_t identity[32]) {
    for (const Listed& c : Consoles())
      if (c.at == ip) {
        std::memcpy(identity, c.identity.data(), 32);
        return true;
      }
    return false;
  }
  broker::BrokerLine line;
};

// A third client that searched holds the session's id and key. Through the
// first of two matches it seals datagrams to the host (Alice) from Bob's
// address naming Bob, its counter far ahead, under the session's key (all
// the key can make), and from its own address under the pair its own
// identity makes with Alice's; and it asks the broker to take the host out
// of the session, to change and end it, to make it its own and to write
// Alice's statistics. Every datagram is dropped before the game reads it,
// each sender named once; the broker refuses each request and names it;
// the match plays to its end on both consoles, and so does the next.
TEST_F(OnlineStormTest, AThirdClientHoldingTheSessionsKeyGetsNothingIntoTheMatchAndChangesNothing) {
  RawUdp raw;
  if (!raw.Usable()) GTEST_SKIP() << "no raw socket here: the forged source cannot be sent";
  constexpr int kMatches = 2;
  constexpr int kForgeries = 40;
  const uint32_t aliceIp = 0x7F000002u, bobIp = 0x7F000003u, carolIp = 0x7F000004u;
  int sent = 0;
  bool searched = false;
  std::vector<std::pair<const char*, uint32_t>> asked;  // what it tried, the broker's status
  const auto third = [&](const std::atomic<bool>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(kConsoleTimeoutSeconds);
    while (!done && Clock::now() < deadline &&
           LastMatchClock(ReadFile(Home("host") / "hashes.txt")) < kStormClock)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (done || Clock::now() >= deadline) return;
    ThirdClient carol(BrokerAddress());
    const broker::ChannelIdentity& own = carol.line.Identity();
    uint8_t id[8] = {}, key[16] = {}, alice[32] = {}, bob[32] = {};
    searched = carol.Hello() && carol.Search(id, key) && carol.IdentityAt(aliceIp, alice) &&
               carol.IdentityAt(bobIp, bob);
    if (!searched) return;
    uint8_t sessionKeyMac[32] = {};
    std::memcpy(sessionKeyMac, key, 16);
    // Carol's own pair with Alice, as the seal agrees one.
    uint8_t pair[32];
    if (!PairSendKey(own, alice, id, key, pair)) {
      ADD_FAILURE() << "no pair of keys with Alice's identity";
      return;
    }
    const uint16_t port = uint16_t(PortBase() + kConsolePort);
    for (int i = 0; i < kForgeries && !done; ++i) {
      const std::vector<uint8_t> payload = {0, 8, 0, 2, 0, 0, 0, uint8_t(i)};
      const bool asBob = i % 2 == 0;
      const std::vector<uint8_t> d =
          asBob ? ThirdSealed(id, bob, (uint64_t(1) << 40) + i, sessionKeyMac, payload)
                : ThirdSealed(id, own.publicKey.data(), 1 + i, pair, payload);
      if (raw.Send(asBob ? bobIp : carolIp, aliceIp, port, d)) ++sent;
      std::this_thread::sleep_for(std::chrono::milliseconds(kStormGapMs));
    }
    broker::Bytes session(id, id + 8);
    broker::Bytes leave = session;
    broker::PutU32(&leave, 1);
    broker::PutU64(&leave, kHostUserId);
    broker::PutU8(&leave, 0);
    asked.emplace_back("leave of the host", carol.Status(broker::kOpLeave, leave));
    broker::Bytes modify = session;
    for (uint32_t w : {0u, 4u, 0u}) broker::PutU32(&modify, w);
    asked.emplace_back("modify", carol.Status(broker::kOpModify, modify));
    asked.emplace_back("end", carol.Status(broker::kOpEnd, session));
    asked.emplace_back("host change", carol.Status(broker::kOpHostChange, session));
    broker::Bytes stats = session;
    broker::PutU64(&stats, kHostUserId);
    broker::PutU32(&stats, 1);
    broker::PutU32(&stats, 1);
    broker::PutU32(&stats, 1);
    for (uint8_t b : {0, 1, 1}) broker::PutU8(&stats, b);
    broker::PutU32(&stats, 4);
    broker::PutU32(&stats, 1000);
    asked.emplace_back("statistics of the host", carol.Status(broker::kOpStatsWrite, stats));
    // The host's session is still listed, both players in it.
    broker::Bytes found;
    carol.Status(broker::kOpSearch, broker::Bytes{0, 0, 0, 4}, &found);
    const bool listed = found.size() >= 4 + 76 && std::equal(id, id + 8, found.begin() + 4) &&
                        LoadBE32(found.data() + 4 + 68) + LoadBE32(found.data() + 4 + 72) == 2;
    asked.emplace_back("listed afterwards (0: yes)", listed ? 0u : 1u);
  };
  ConsoleRun alice, bob;
  if (!RunPair(scripted_roads::SwappingRolesScript(0, kMatches),
               scripted_roads::SwappingRolesScript(1, kMatches), &alice, &bob, third))
    return;
  ASSERT_TRUE(searched);
  EXPECT_EQ(sent, kForgeries);
  for (const auto& [what, status] : asked)
    EXPECT_EQ(status, std::string(what).find("listed") == 0 ? 0u : broker::kBrokerNotHost) << what;
  EXPECT_EQ(asked.size(), 6u);
  // Alice's sockets name each sender once for its stretch, each for its cause.
  const std::vector<std::string> warnings = WarningLines(alice.log);
  const std::string port = " port 1000 (host port " + std::to_string(PortBase() + kConsolePort) + "): ";
  size_t asBob = 0, asCarol = 0;
  for (const std::string& w : warnings) {
    EXPECT_NE(w.find(LOGLINE_SOCKETS_DROPPED), std::string::npos) << w;
    asBob += w.find(" bytes from 127.0.0.3" + port + "its seal does not match") != std::string::npos;
    asCarol += w.find(" bytes from 127.0.0.4" + port +
                      "sealed by a console the session service does not vouch for in its session") !=
               std::string::npos;
  }
  EXPECT_EQ(asBob, 1u) << alice.log;
  EXPECT_EQ(asCarol, 1u) << alice.log;
  EXPECT_EQ(alice.log.find(LOGLINE_PEER_TRANSPORT_DROPPED), std::string::npos) << alice.log;
  EXPECT_TRUE(WarningLines(bob.log).empty()) << bob.log;
  for (const ConsoleRun* run : {&alice, &bob}) {
    const std::string who = run == &alice ? "Alice" : "Bob";
    EXPECT_EQ(run->log.find(LOGLINE_LOG_ERROR), std::string::npos) << who << "\n" << run->log;
    EXPECT_EQ(run->log.find(LOGLINE_ONLINE_MATCH_STATE(6, 7)), std::string::npos) << who;
    EXPECT_EQ(run->log.find(LOGLINE_LOCKSTEP_TIMED_OUT_START), std::string::npos) << who;
    std::vector<std::string> reached;
    for (int m = 0; m < kMatches; ++m)
      for (const char* line :
           {LOGLINE_ONLINE_MATCH_STATE(5, 6), LOGLINE_EVERY_PARTICIPANT_ENDED, LOGLINE_JUDGING_ROUNDS(1),
            LOGLINE_VICTORY_START, LOGLINE_ONLINE_SCREEN_OPENED(3)})
        reached.push_back(line);
    ExpectInOrder(run->log, reached, who);
  }
  EXPECT_EQ(StopBroker(), 0);
}

// The open-slot window: while the host (Alice) waits alone in the lobby of
// its ranked session, a third client that searched makes its own copy of
// the session, as a joining console does, and so is on its way in: the
// broker vouches for it with the host, and its datagrams open under its
// pair's key with Alice. It sends her random payloads (no connect request)
// from its own address; only then does Bob start, join and play the match.
// None of them reaches Alice's transport: her sockets drop them, named
// once for that cause, and the match plays to its end alike on both.
TEST_F(OnlineStormTest, AThirdClientOnItsWayInGetsNothingIntoTheHostsTransportWhileTheSlotIsOpen) {
  constexpr int kPayloads = 20;
  constexpr uint32_t kAliceIp = 0x7F000002u;
  std::string address;
  if (!StartPairServices(&address)) return;
  const std::vector<std::string> hostFlags = ConsoleFlags(true, address);
  const std::vector<std::string> guestFlags = ConsoleFlags(false, address);
  struct Window {
    bool heldOpen = false;   // its copy made while a slot was open
    bool vouched = false;    // the broker vouched for it with Alice meanwhile, on its way in
    bool stillOpen = false;  // the slot still open after the last payload
    int sent = 0;
  } window;
  std::atomic<bool> released{false};
  ConsoleRun alice, bob;
  std::thread hostRun(
      [&] { alice = RunConsole("host", scripted_roads::RankedConsoleScript(0, 1), hostFlags); });
  std::thread third([&] {
    const auto deadline = Clock::now() + std::chrono::seconds(kConsoleTimeoutSeconds);
    ThirdClient carol(address);
    uint8_t id[8] = {}, key[16] = {}, alice32[32] = {};
    // The session listed with a slot open: Alice alone in her lobby.
    const auto openSlot = [&] {
      broker::Bytes found;
      return carol.Status(broker::kOpSearch, broker::Bytes{0, 0, 0, 4}, &found) == 0 &&
             found.size() >= 4 + 76 && LoadBE32(found.data()) != 0 &&
             LoadBE32(found.data() + 4 + 68) + LoadBE32(found.data() + 4 + 72) <
                 LoadBE32(found.data() + 4 + 60) + LoadBE32(found.data() + 4 + 64);
    };
    if (carol.Hello()) {
      while (Clock::now() < deadline && !(openSlot() && carol.Search(id, key)))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      broker::Bytes copy = broker_test::Words({0, 2, 0});
      copy.insert(copy.end(), id, id + 8);
      window.heldOpen = carol.Status(broker::kOpCreate, copy) == 0 && openSlot();
      // Alice's entry names the session, on its way in.
      if (carol.IdentityAt(kAliceIp, alice32))
        for (const ThirdClient::Listed& c : carol.Consoles())
          for (const auto& [session, member] : c.shared)
            if (c.at == kAliceIp && std::equal(id, id + 8, session.begin()) && !member) window.vouched = true;
      uint8_t pair[32];
      const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in own{}, to{};
      own.sin_family = to.sin_family = AF_INET;
      own.sin_addr.s_addr = htonl(0x7F000004u);
      to.sin_addr.s_addr = htonl(kAliceIp);
      to.sin_port = htons(uint16_t(PortBase() + kConsolePort));
      if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own) == 0 &&
          PairSendKey(carol.line.Identity(), alice32, id, key, pair)) {
        for (int i = 0; i < kPayloads; ++i) {
          std::vector<uint8_t> payload(16);
          randombytes_buf(payload.data(), payload.size());
          const std::vector<uint8_t> d =
              ThirdSealed(id, carol.line.Identity().publicKey.data(), uint64_t(i + 1), pair, payload);
          if (::sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
              ssize_t(d.size()))
            ++window.sent;
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
      }
      if (fd >= 0) ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      window.stillOpen = openSlot();
    }
    released = true;
  });
  std::thread guestRun([&] {
    while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    bob = RunConsole("guest", scripted_roads::RankedConsoleScript(1, 1), guestFlags);
  });
  third.join();
  guestRun.join();
  hostRun.join();
  EXPECT_TRUE(window.heldOpen);
  EXPECT_TRUE(window.vouched);
  EXPECT_TRUE(window.stillOpen);
  EXPECT_EQ(window.sent, kPayloads);
  // Alice's sockets dropped them, one warning for the stretch; her
  // transport took none of them.
  const std::vector<std::string> warnings = WarningLines(alice.log);
  ASSERT_EQ(warnings.size(), 1u) << alice.log;
  EXPECT_NE(warnings[0].find(std::string(LOGLINE_SOCKETS_DROPPED) + "76 bytes from 127.0.0.4 "),
            std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[0].find("from a console on its way in that this console has not answered"),
            std::string::npos)
      << warnings[0];
  EXPECT_EQ(alice.log.find(LOGLINE_PEER_TRANSPORT_DROPPED), std::string::npos) << alice.log;
  EXPECT_TRUE(WarningLines(bob.log).empty()) << bob.log;
  // The match plays to its end on both alike.
  for (const ConsoleRun* run : {&alice, &bob}) {
    const std::string who = run == &alice ? "Alice" : "Bob";
    EXPECT_EQ(run->exitCode, 0) << who << "\n" << run->stderrText;
    EXPECT_EQ(run->log.find(LOGLINE_LOG_ERROR), std::string::npos) << who << "\n" << run->log;
    ExpectInOrder(run->log,
                  {LOGLINE_ONLINE_MATCH_STATE(5, 6), LOGLINE_EVERY_PARTICIPANT_ENDED,
                   LOGLINE_JUDGING_ROUNDS(1), LOGLINE_VICTORY_START, LOGLINE_ONLINE_SCREEN_OPENED(3)},
                  who);
  }
  const size_t shared =
      SharedClocksAgreeing(StateByMatchClock(alice.frameHashes), StateByMatchClock(bob.frameHashes));
  EXPECT_GT(shared, 2000u);
  EXPECT_EQ(StopBroker(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Storms, OnlineStormKindTest,
    ::testing::Values(StormCase{"RandomCutAndRenumberedCopies", Storm::kDamaged, "not sealed"},
                      StormCase{"ReplaysOfEarlierDatagrams", Storm::kReplays, "a replay"},
                      StormCase{"CopiesNamingAnotherSender", Storm::kSenderIds, "its seal does not match"}),
    [](const ::testing::TestParamInfo<StormCase>& info) { return info.param.name; });

}  // namespace
