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
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

}  // namespace
