// Two consoles on two machines: two network namespaces of this machine
// joined by a virtual cable (a veth pair, iproute2's `ip`), the session
// broker and the host console in one at 10.77.0.1, the other console in the
// other at 10.77.0.2, each with no address of its own given: each is known
// by the address the broker reaches it at, and the two play the ranked
// rejoin road of tools/roads alike: three ranked matches, the joining
// console leaving the lobby of the second match's session and joining the
// same session again. Skipped, with one line,
// where the machine makes no namespaces (not root). The namespaces are
// named by the test's process, so runs side by side keep apart, and taken
// down however the test ends; those a run killed before it could left
// behind (their process gone) go at the next run's start.
//
// Consoles that share one address: two machines behind one home router (a
// namespace that masquerades its inside behind its outside address with
// nftables, the broker outside), and two consoles on one machine with
// ports of their own; in each a third client at that same address watches
// the lobby (it says hello, searches and reads the consoles' list all the
// while), and the ranked match plays and agrees.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/broker_line.h"
#include "shell/tests/online_consoles_test.h"
#include "shell/tests/online_network_consoles.h"

namespace {

using online_network::ExpectMatchesPlayedAlike;
using process_support::ConsoleRun;
using process_support::CountOf;

// The namespaces' names begin so, then the test process's id.
constexpr char kNamespacePrefix[] = "gvn";
constexpr char kBrokerAddress[] = "10.77.0.1";
constexpr char kGuestAddress[] = "10.77.0.2";

// Runs `args` (a program found on the path) to its end; its exit code (-1
// when it could not run), its standard output and error in `output`.
int Command(const std::vector<std::string>& args, std::string* output = nullptr) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    ::close(out[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (output != nullptr) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The namespaces of runs whose process is gone.
void RemoveStaleNamespaces() {
  std::string list;
  if (Command({"ip", "netns", "list"}, &list) != 0) return;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(0, line.find(' '));
    if (name.rfind(kNamespacePrefix, 0) != 0) continue;
    const std::string digits =
        name.substr(sizeof kNamespacePrefix - 1, name.size() - sizeof kNamespacePrefix);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    if (std::filesystem::exists("/proc/" + digits)) continue;
    Command({"ip", "netns", "del", name});
  }
}

class NamespacedConsolesTest : public process_support::ConsolesFixture {
 protected:
  NamespacedConsolesTest() : ConsolesFixture("online_namespaces", GORVANE_SESSION_BROKER_PATH, {}) {}

  void SetUp() override {
    ConsolesFixture::SetUp();
    RemoveStaleNamespaces();
    const std::string id = kNamespacePrefix + std::to_string(::getpid());
    host_ = id + "a";
    guest_ = id + "b";
    std::string why;
    if (Command({"ip", "netns", "add", host_}, &why) != 0) {
      host_.clear();
      guest_.clear();
      const std::string first = why.substr(0, why.find('\n'));
      GTEST_SKIP() << "network namespaces cannot be made here (ip netns add: "
                   << (first.empty() ? "iproute2's ip did not run" : first) << ")";
    }
    made_ = true;
    const std::string hostEnd = id + "x", guestEnd = id + "y";
    const std::vector<std::vector<std::string>> steps = {
        {"ip", "netns", "add", guest_},
        {"ip", "link", "add", hostEnd, "netns", host_, "type", "veth", "peer", "name", guestEnd, "netns",
         guest_},
        {"ip", "-n", host_, "addr", "add", std::string(kBrokerAddress) + "/24", "dev", hostEnd},
        {"ip", "-n", guest_, "addr", "add", std::string(kGuestAddress) + "/24", "dev", guestEnd},
        {"ip", "-n", host_, "link", "set", hostEnd, "up"},
        {"ip", "-n", guest_, "link", "set", guestEnd, "up"},
        {"ip", "-n", host_, "link", "set", "lo", "up"},
        {"ip", "-n", guest_, "link", "set", "lo", "up"},
    };
    for (const std::vector<std::string>& step : steps) {
      std::string output;
      ASSERT_EQ(Command(step, &output), 0) << step[1] << " " << step[2] << ": " << output;
    }
  }

  void TearDown() override {
    StopBroker();
    if (made_)
      for (const std::string& name : {host_, guest_})
        if (!name.empty()) Command({"ip", "netns", "del", name});
    ConsolesFixture::TearDown();
  }

  // The flags of a console on a machine of its own: its identity and the
  // broker, no address of its own (the broker says where it is reached).
  std::vector<std::string> Flags(bool hostConsole) const {
    char id[40];
    std::snprintf(id, sizeof id, "--online_xuid=0x%016llX",
                  static_cast<unsigned long long>(hostConsole ? kHostUserId : kGuestUserId));
    return {id, hostConsole ? "--online_name=Alice" : "--online_name=Bob", "--broker=" + BrokerAddress()};
  }

  std::vector<std::string> In(const std::string& name) const { return {"ip", "netns", "exec", name}; }

  std::string host_, guest_;
  bool made_ = false;
};

TEST_F(NamespacedConsolesTest, ConsolesOnTwoMachinesPlayTheRankedMatchesAlikeTheGuestLeavingAndJoiningAgain) {
  ASSERT_FALSE(StartBroker(In(host_), kBrokerAddress).empty()) << "the session broker did not say its port";
  const road_writer::RoadPair road = PairRoad("online_ranked_rejoin");
  ConsoleRun host, guest;
  std::thread hostRun([&] { host = RunConsole("host", road.host.script, Flags(true), {}, In(host_)); });
  std::thread guestRun([&] { guest = RunConsole("guest", road.guest.script, Flags(false), {}, In(guest_)); });
  hostRun.join();
  guestRun.join();
  ExpectMatchesPlayedAlike(host, guest, scripted_roads::kRankedMatches);
  process_support::ExpectInOrder(host.log, road.host.reaches, "host");
  process_support::ExpectInOrder(guest.log, road.guest.reaches, "guest");
  // Each console is where the broker reaches it, on its own machine's
  // address; the joining console's look-up reached the host there.
  EXPECT_EQ(CountOf(host.log, LOGLINE_BROKER_REACHES_AT + std::string(kBrokerAddress) + "\n"), 1u)
      << host.log;
  EXPECT_EQ(CountOf(guest.log, LOGLINE_BROKER_REACHES_AT + std::string(kGuestAddress) + "\n"), 1u)
      << guest.log;
  EXPECT_GE(online_network::ListedHostRoundTripMs(guest.log), 1) << guest.log;
}

// What the third client at the consoles' address saw while it watched.
struct LobbyWatch {
  bool greeted = false;    // its hello was taken
  int listedSessions = 0;  // searches that listed a session
  int lists = 0;           // consoles' lists read
};

// A client of the broker at `broker` that watches the lobby from the
// namespace `name` until `ended`: it says hello as a player of its own
// (with an address block of nothing but zeros) and searches and reads the
// consoles' list every 200 ms.
void WatchLobby(const std::string& name, const std::string& broker, const std::atomic<bool>& ended,
                LobbyWatch* watch) {
  const int ns = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
  const bool in = ns >= 0 && ::setns(ns, CLONE_NEWNET) == 0;  // this thread alone
  if (ns >= 0) ::close(ns);
  if (!in) {
    ADD_FAILURE() << "the watching client cannot enter " << name;
    return;
  }
  broker::BrokerLine line(broker, 5000);
  const auto status = [&line](uint16_t op, const broker::Bytes& body, broker::Bytes* rest = nullptr) {
    const broker::Bytes reply = line.Call(op, body);
    if (reply.size() < 4) return 0xFFFFFFFFu;
    if (rest != nullptr) rest->assign(reply.begin() + 4, reply.end());
    return LoadBE32(reply.data());
  };
  broker::Bytes hello;
  broker::PutU64(&hello, 0x0009000000000C03ull);
  broker::PutU8(&hello, 5);
  broker::PutRaw(&hello, reinterpret_cast<const uint8_t*>("Carol"), 5);
  broker::PutU32(&hello, 0);
  broker::PutRaw(&hello, broker::Bytes(36, 0).data(), 36);
  watch->greeted = line.ok() && status(broker::kOpHello, hello) == 0;
  if (!watch->greeted) return;
  while (!ended) {
    broker::Bytes found;
    if (status(broker::kOpSearch, broker::Bytes{0, 0, 0, 4}, &found) == 0 && found.size() >= 4 &&
        LoadBE32(found.data()) != 0)
      ++watch->listedSessions;
    if (status(broker::kOpInstances, {}) == 0) ++watch->lists;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

// Namespaces of this test's process (single letters after its prefix),
// made from a list of steps and taken down however the test ends.
class SharedAddressConsolesTest : public process_support::ConsolesFixture {
 protected:
  SharedAddressConsolesTest() : ConsolesFixture("online_shared_address", GORVANE_SESSION_BROKER_PATH, {}) {}

  void SetUp() override {
    ConsolesFixture::SetUp();
    RemoveStaleNamespaces();
    id_ = kNamespacePrefix + std::to_string(::getpid());
  }

  void TearDown() override {
    StopBroker();
    for (const std::string& name : made_) Command({"ip", "netns", "del", name});
    ConsolesFixture::TearDown();
  }

  std::string Ns(char which) const { return id_ + which; }
  std::vector<std::string> In(char which) const { return {"ip", "netns", "exec", Ns(which)}; }

  // Makes the namespaces `which` and runs the steps; false (the test
  // skipped with one line) where the machine makes no namespaces or lacks
  // what a step needs.
  bool Make(const std::string& which, const std::vector<std::vector<std::string>>& steps) {
    for (char c : which) {
      std::string why;
      if (Command({"ip", "netns", "add", Ns(c)}, &why) != 0) {
        const std::string first = why.substr(0, why.find('\n'));
        [&] {
          GTEST_SKIP() << "network namespaces cannot be made here (ip netns add: "
                       << (first.empty() ? "iproute2's ip did not run" : first) << ")";
        }();
        return false;
      }
      made_.push_back(Ns(c));
    }
    for (const std::vector<std::string>& step : steps) {
      std::string output;
      const int code = Command(step, &output);
      if (code == 127 || (code != 0 && step.size() > 4 && step[4] == "nft")) {
        [&] { GTEST_SKIP() << "no masquerading router can be made here (" << output.substr(0, 80) << ")"; }();
        return false;
      }
      EXPECT_EQ(code, 0) << [&] {
        std::string text;
        for (const std::string& w : step) text += w + " ";
        return text;
      }() << ": " << output;
      if (code != 0) return false;
    }
    return true;
  }

  // A veth pair between namespaces `a` and `b`, its ends named so, up, with
  // the addresses (prefix lengths included).
  std::vector<std::vector<std::string>> Cable(char a, const std::string& aEnd, const std::string& aAddress,
                                              char b, const std::string& bEnd,
                                              const std::string& bAddress) const {
    return {{"ip", "link", "add", id_ + aEnd, "netns", Ns(a), "type", "veth", "peer", "name", id_ + bEnd,
             "netns", Ns(b)},
            {"ip", "-n", Ns(a), "addr", "add", aAddress, "dev", id_ + aEnd},
            {"ip", "-n", Ns(b), "addr", "add", bAddress, "dev", id_ + bEnd},
            {"ip", "-n", Ns(a), "link", "set", id_ + aEnd, "up"},
            {"ip", "-n", Ns(b), "link", "set", id_ + bEnd, "up"}};
  }

  // What stands between the broker's machine and the consoles'.
  enum class Router {
    kNone,         // nothing: one machine on the broker's cable
    kMasquerade,   // a home router: what leaves by its outside goes under its outside address
    kMovingPorts,  // a home router that also moves the ports of the UDP leaving it (to 50000-50999)
  };

  // The broker's machine (w, 10.78.0.1) and, behind a router (r, its
  // outside 10.78.0.2), the machines `inside` (a at 10.79.1.2, b at
  // 10.79.2.2, c at 10.79.3.2), each routed through it; with no router the
  // one machine of `inside` at 10.78.0.2 on the broker's cable. False as
  // Make's.
  bool MakeNetwork(Router router, const std::string& inside) {
    std::vector<std::vector<std::string>> steps;
    const auto add = [&steps](std::vector<std::vector<std::string>> more) {
      steps.insert(steps.end(), more.begin(), more.end());
    };
    const std::string machines = (router == Router::kNone ? "w" : "wr") + inside;
    if (router == Router::kNone) {
      add(Cable('w', "w", "10.78.0.1/24", inside[0], inside.substr(0, 1), "10.78.0.2/24"));
    } else {
      // The inside machine n's network: 10.79.k.0/24, the router at .1 (its
      // end named k), the machine at .2.
      const auto net = [](char n) { return "10.79." + std::to_string(n - 'a' + 1) + "."; };
      add(Cable('w', "w", "10.78.0.1/24", 'r', "o", "10.78.0.2/24"));
      for (char n : inside)
        add(Cable(n, std::string(1, n), net(n) + "2/24", 'r', std::to_string(n - 'a' + 1), net(n) + "1/24"));
      for (char n : inside) add({{"ip", "-n", Ns(n), "route", "add", "default", "via", net(n) + "1"}});
    }
    for (char n : machines) add({{"ip", "-n", Ns(n), "link", "set", "lo", "up"}});
    if (router != Router::kNone) {
      const std::string r = Ns('r');
      add({{"ip", "netns", "exec", r, "sysctl", "-qw", "net.ipv4.ip_forward=1"},
           {"ip", "netns", "exec", r, "nft", "add", "table", "ip", "home"},
           {"ip", "netns", "exec", r, "nft", "add", "chain", "ip", "home", "out",
            "{ type nat hook postrouting priority 100 ; }"}});
      if (router == Router::kMovingPorts)
        add({{"ip", "netns", "exec", r, "nft", "add", "rule", "ip", "home", "out", "oifname", id_ + "o",
              "meta", "l4proto", "udp", "masquerade", "to", ":50000-50999"}});
      add({{"ip", "netns", "exec", r, "nft", "add", "rule", "ip", "home", "out", "oifname", id_ + "o",
            "masquerade"}});
    }
    return Make(machines, steps);
  }

  // A console of its own machine: its identity and the broker (no address
  // of its own: the broker says where it is reached), on `portBase`.
  std::vector<std::string> Flags(bool hostConsole, int portBase = 40000) const {
    char id[40];
    std::snprintf(id, sizeof id, "--online_xuid=0x%016llX",
                  static_cast<unsigned long long>(hostConsole ? kHostUserId : kGuestUserId));
    return {id, hostConsole ? "--online_name=Alice" : "--online_name=Bob", "--broker=" + BrokerAddress(),
            "--net_port_base=" + std::to_string(portBase)};
  }

  // One ranked match of the host in `hostNs` and the guest in `guestNs`
  // (their port bases given), the third client watching from `watchNs`;
  // the broker reaches the host at `hostAt`, the guest at `guestAt`.
  void PlayWatched(char hostNs, int hostBase, char guestNs, int guestBase, char watchNs,
                   const std::string& hostAt, const std::string& guestAt) {
    ConsoleRun host, guest;
    std::atomic<bool> ended{false};
    LobbyWatch watch;
    std::thread watcher([&] { WatchLobby(Ns(watchNs), BrokerAddress(), ended, &watch); });
    std::thread hostRun([&] {
      host = RunConsole("host", scripted_roads::RankedConsoleScript(0, 1), Flags(true, hostBase), {},
                        In(hostNs));
    });
    std::thread guestRun([&] {
      guest = RunConsole("guest", scripted_roads::RankedConsoleScript(1, 1), Flags(false, guestBase), {},
                         In(guestNs));
    });
    hostRun.join();
    guestRun.join();
    ended = true;
    watcher.join();
    ExpectMatchesPlayedAlike(host, guest, 1);
    EXPECT_EQ(CountOf(host.log, LOGLINE_BROKER_REACHES_AT + hostAt + "\n"), 1u) << host.log;
    EXPECT_EQ(CountOf(guest.log, LOGLINE_BROKER_REACHES_AT + guestAt + "\n"), 1u) << guest.log;
    EXPECT_TRUE(watch.greeted);
    EXPECT_GT(watch.listedSessions, 0) << "the third client saw the session listed";
    EXPECT_GT(watch.lists, 0);
  }

  std::string id_;
  std::vector<std::string> made_;
};

// The broker outside (w, 10.78.0.1); a home router (r) with its outside
// address 10.78.0.2, masquerading what leaves there; behind it Alice (a,
// 10.79.1.2), Bob (b, 10.79.2.2) and the watching client (c, 10.79.3.2).
// The broker sees all three at 10.78.0.2 (it has no way back inside but
// the router's); the consoles reach each other inside.
TEST_F(SharedAddressConsolesTest, TwoConsolesBehindOneRouterPlayARankedMatchWhileAThirdThereWatches) {
  if (!MakeNetwork(Router::kMasquerade, "abc")) return;
  ASSERT_FALSE(StartBroker(In('w'), "10.78.0.1").empty()) << "the session broker did not say its port";
  PlayWatched('a', 40000, 'b', 40000, 'c', "10.78.0.2", "10.78.0.2");
}

// A router that moves the ports of what leaves it (UDP to 50000-50999): Bob
// behind it (b, 10.79.2.2) joins Alice outside (w, 10.78.0.1, beside the
// broker), the watching client behind it too (c). Alice hears Bob's
// datagrams from a port his block does not name and answers there.
TEST_F(SharedAddressConsolesTest,
       AConsoleBehindARouterThatMovesItsPortsJoinsOneOutsideWhileAThirdThereWatches) {
  if (!MakeNetwork(Router::kMovingPorts, "bc")) return;
  ASSERT_FALSE(StartBroker(In('w'), "10.78.0.1").empty()) << "the session broker did not say its port";
  PlayWatched('w', 40000, 'b', 40000, 'c', "10.78.0.1", "10.78.0.2");
}

// The broker on one machine (w, 10.78.0.1), both consoles and the watching
// client on another (a, 10.78.0.2), the consoles on port bases of their own.
TEST_F(SharedAddressConsolesTest,
       TwoConsolesOnOneAddressWithPortsOfTheirOwnPlayARankedMatchWhileAThirdWatches) {
  if (!MakeNetwork(Router::kNone, "a")) return;
  ASSERT_FALSE(StartBroker(In('w'), "10.78.0.1").empty()) << "the session broker did not say its port";
  PlayWatched('a', 40000, 'a', 41000, 'a', "10.78.0.2", "10.78.0.2");
}

}  // namespace
