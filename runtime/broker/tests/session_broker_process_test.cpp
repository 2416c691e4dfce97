// The session_broker program as a separate process: it prints the port it
// listens on as its first line, the platform's session service of this
// process creates and deletes a session through it, and at SIGTERM it ends
// with a dump that holds no session. Started without --test_operations it
// refuses a test's script, names it on standard error and answers the next
// requests as usual; an argument it does not know ends it at once. Killed
// with SIGKILL while results are written and started again on its data
// file, it has every result it answered and none half kept, knows its
// players' identities and proves its own as before. Told where to listen it
// listens there, and an address it cannot take ends it. The tests end only
// their own children.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/session_broker.h"
#include "runtime/broker/tests/broker_test_client.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xsession_broker.h"
#include "tools/fixtures/peer_process.h"

namespace {

// Reads one line from the pipe (bounded by the deadline).
bool ReadLine(int fd, std::string* line, std::chrono::steady_clock::time_point deadline) {
  line->clear();
  char c = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    const ssize_t n = ::read(fd, &c, 1);
    if (n <= 0) return false;
    if (c == '\n') return true;
    line->push_back(c);
  }
  return false;
}

DWORD WaitRecord(const OVERLAPPED& o) {
  for (int i = 0; i < 2000; ++i) {
    const DWORD s = __atomic_load_n(&o.Internal, __ATOMIC_ACQUIRE);
    if (s != ERROR_IO_PENDING) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return ERROR_IO_PENDING;
}

TEST(SessionBrokerProcess, ItPrintsItsPortServesASessionAndEndsWithAnEmptyDump) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    const std::string data = peer_process::FreshBrokerData("broker_process");
    ::execl(GORVANE_SESSION_BROKER_PATH, "session_broker", "--port=0", data.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::string line;
  ASSERT_TRUE(ReadLine(out[0], &line, deadline));
  const int port = std::atoi(line.c_str());
  ASSERT_GT(port, 0);

  FLAGS_broker_storage_() = "127.0.0.1:" + std::to_string(port);
  zorn::xapi::ResetBrokerClientForTests();
  zorn::xapi::ResetMiscForTests();
  uint8_t identity[kSessionIdentityBytes] = {};
  uint8_t nonce[8] = {};
  const uint32_t info = zorn::xapi::RegisterMessageBlock(identity, sizeof identity);
  const uint32_t nonceBlock = zorn::xapi::RegisterMessageBlock(nonce, sizeof nonce);
  uint8_t create[28 + kSessionIdentityBytes] = {};
  StoreBE32(create, 5);
  StoreBE32(create + 4, 0x401);
  StoreBE32(create + 12, 2);
  StoreBE32(create + 20, info);
  StoreBE32(create + 24, nonceBlock);
  OVERLAPPED o{};
  ASSERT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgSessionCreate, &o, create, sizeof create),
            DWORD(ERROR_IO_PENDING));
  EXPECT_EQ(WaitRecord(o), 0u);
  EXPECT_NE(LoadBE64(identity), 0u);
  uint8_t remove[4];
  StoreBE32(remove, 5);
  OVERLAPPED d{};
  ASSERT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgSessionDelete, &d, remove, sizeof remove),
            DWORD(ERROR_IO_PENDING));
  EXPECT_EQ(WaitRecord(d), 0u);
  zorn::xapi::ReleaseMessageBlock(info);
  zorn::xapi::ReleaseMessageBlock(nonceBlock);
  zorn::xapi::ResetBrokerClientForTests();
  FLAGS_broker_storage_() = "";

  ::kill(child, SIGTERM);
  std::string dump;
  while (ReadLine(out[0], &line, deadline)) dump += line + "\n";
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(out[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(dump.find("session"), std::string::npos) << dump;
  zorn::xapi::ResetMiscForTests();
}

// The broker program started with `args`: its pid and its standard output
// and error on pipes (-1 pid when it could not start).
struct BrokerProgram {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
};

BrokerProgram StartBroker(const std::vector<const char*>& args) {
  int out[2], err[2];
  BrokerProgram p;
  if (::pipe(out) != 0 || ::pipe(err) != 0) return p;
  p.pid = ::fork();
  if (p.pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(err[0]);
    std::vector<char*> argv{const_cast<char*>("session_broker")};
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    ::execv(GORVANE_SESSION_BROKER_PATH, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  p.out = out[0];
  p.err = err[0];
  return p;
}

// Everything on the pipe until it closes (bounded by the deadline).
std::string ReadAll(int fd, std::chrono::steady_clock::time_point deadline) {
  std::string text, line;
  while (ReadLine(fd, &line, deadline)) text += line + "\n";
  return text;
}

TEST(SessionBrokerProcess, WithoutTestOperationsAScriptIsRefusedNamedAndNothingIsScripted) {
  const std::string data = peer_process::FreshBrokerData("broker_process");
  BrokerProgram broker = StartBroker({"--port=0", data.c_str()});
  ASSERT_GT(broker.pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::string line;
  ASSERT_TRUE(ReadLine(broker.out, &line, deadline));
  const int port = std::atoi(line.c_str());
  ASSERT_GT(port, 0);
  {
    broker_test::Client client{uint16_t(port)};
    ASSERT_EQ(client.Hello(0x0009000000000001ull, "A", 2), 0u);
    EXPECT_EQ(client.Status(broker::kOpScriptFail, broker_test::Words({3, 0x80155100})),
              broker::kBrokerNoTestOperations);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client.Status(broker::kOpSearch, broker_test::Words({8})), 0u);
  }
  ::kill(broker.pid, SIGTERM);
  ReadAll(broker.out, deadline);
  const std::string errors = ReadAll(broker.err, deadline);
  int status = 0;
  ::waitpid(broker.pid, &status, 0);
  ::close(broker.out);
  ::close(broker.err);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(errors.find("session_broker: refused a request of operation 13 (8 bytes) from client "),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find(": a test operation, which this broker does not take (--test_operations)"),
            std::string::npos)
      << errors;
}

// A session of the host's with the guest taking part, as a ranked match's
// consoles make it: its id, or nothing once a step was not answered.
broker::Bytes RankedSession(broker_test::Client* host, broker_test::Client* guest, uint64_t hostXuid,
                            uint64_t guestXuid) {
  using broker_test::Words;
  broker::Bytes created;
  if (host->Status(broker::kOpCreate, Words({broker::kSessionFlagHost, 2, 0, 0}), &created) != 0) return {};
  created.resize(8);
  broker::Bytes hold = Words({0, 2, 0});
  hold.insert(hold.end(), created.begin(), created.end());
  if (guest->Status(broker::kOpCreate, hold) != 0) return {};
  for (auto [console, xuid] : {std::pair{host, hostXuid}, std::pair{guest, guestXuid}}) {
    broker::Bytes join = created;
    broker::PutU32(&join, 1);
    broker::PutU64(&join, xuid);
    broker::PutU8(&join, 0);
    if (console->Status(broker::kOpJoin, join) != 0) return {};
  }
  return created;
}

// A ranked result's write: the winner's row gets a win in view 1 and ten
// points in view 2, in one request.
broker::Bytes ResultWrite(const broker::Bytes& session, uint64_t xuid) {
  broker::Bytes b = session;
  broker::PutU64(&b, xuid);
  broker::PutU32(&b, 2);
  for (auto [view, value] : {std::pair{1u, 1u}, std::pair{2u, 10u}}) {
    broker::PutU32(&b, view);
    broker::PutU32(&b, 1);  // one integer column
    for (uint8_t x : {0, 1, 1}) broker::PutU8(&b, x);
    broker::PutU32(&b, 4);
    broker::PutU32(&b, value);
  }
  return b;
}

// The player's column of a view as the leaderboard reads it (-1: no row).
int64_t LeaderboardValue(broker_test::Client* reader, uint32_t view, uint64_t xuid) {
  broker::Bytes ask;
  broker::PutU32(&ask, view);
  broker::PutU32(&ask, 1);
  broker::PutU8(&ask, 0);
  broker::PutU8(&ask, 1);
  broker::PutU8(&ask, 1);  // around the user
  broker::PutU64(&ask, xuid);
  broker::PutU32(&ask, 10);
  broker::Bytes rows;
  if (reader->Status(broker::kOpStatsEnumerate, ask, &rows) != 0) return -2;
  broker::BrokerReader r(rows);
  uint32_t total = 0, n = 0;
  r.U32(&total);
  r.U32(&n);
  for (uint32_t i = 0; i < n; ++i) {
    uint64_t user = 0;
    uint32_t rank = 0, columns = 0, length = 0, value = 0;
    uint8_t nameLength = 0, skip[3];
    std::string name;
    r.U64(&user);
    r.U32(&rank);
    r.U8(&nameLength);
    name.resize(nameLength);
    r.Raw(reinterpret_cast<uint8_t*>(name.data()), nameLength);
    r.U32(&columns);
    int64_t found = -1;
    for (uint32_t c = 0; c < columns; ++c) {
      r.Raw(skip, 3);
      r.U32(&length);
      if (length == 4 && r.U32(&value)) found = value;
    }
    if (user == xuid) return found;
  }
  return -1;
}

// The broker killed with SIGKILL while a stream of ranked results is
// written, then started on the same data file: every result whose session
// the broker answered the end of is on the leaderboard, and each result is
// whole (its win and its points both, or neither). The players keep their identities and the broker its
// own.
TEST(SessionBrokerProcess, AKilledBrokerStartedAgainHasEveryCommittedResultWhole) {
  constexpr uint64_t kHost = 0x0009000000000A01ull, kGuest = 0x0009000000000A02ull;
  const std::string data = peer_process::FreshBrokerData("broker_killed");
  const broker::ChannelIdentity hostIdentity = broker::NewChannelIdentity();
  const broker::ChannelIdentity guestIdentity = broker::NewChannelIdentity();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto start = [&](BrokerProgram* broker) {
    *broker = StartBroker({"--port=0", data.c_str()});
    std::string line;
    EXPECT_TRUE(ReadLine(broker->out, &line, deadline));
    return uint16_t(std::atoi(line.c_str()));
  };
  BrokerProgram first;
  const uint16_t port = start(&first);
  ASSERT_GT(port, 0);
  uint32_t answered = 0;
  std::array<uint8_t, 32> brokerIdentity{};
  {
    broker_test::Client host(port, &hostIdentity), guest(port, &guestIdentity);
    ASSERT_EQ(host.Hello(kHost, "Alice", 2), 0u);
    ASSERT_EQ(guest.Hello(kGuest, "Bob", 3), 0u);
    brokerIdentity = guest.BrokerIdentity();
    // Results stream in on a thread of their own until the broker is gone.
    std::atomic<uint32_t> done{0};
    std::thread results([&] {
      for (;;) {
        // The match's result is committed as its session goes: with the
        // host's delete, after the guest's.
        const broker::Bytes session = RankedSession(&host, &guest, kHost, kGuest);
        if (session.empty() || host.Status(broker::kOpStatsWrite, ResultWrite(session, kHost)) != 0 ||
            guest.Status(broker::kOpDelete, session) != 0 || host.Status(broker::kOpDelete, session) != 0)
          return;
        ++done;
      }
    });
    while (done < 20 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(first.pid, SIGKILL);  // only our own child
    results.join();
    answered = done;
    ::waitpid(first.pid, nullptr, 0);
    ::close(first.out);
    ::close(first.err);
  }
  ASSERT_GE(answered, 20u);

  BrokerProgram second;
  const uint16_t again = start(&second);
  ASSERT_GT(again, 0);
  {
    broker_test::Client guest(again, &guestIdentity);
    EXPECT_EQ(guest.BrokerIdentity(), brokerIdentity);
    ASSERT_EQ(guest.Hello(kGuest, "Bob", 3), 0u);
    const int64_t wins = LeaderboardValue(&guest, 1, kHost), points = LeaderboardValue(&guest, 2, kHost);
    EXPECT_GE(wins, int64_t(answered));
    EXPECT_LE(wins, int64_t(answered) + 1);  // the one in flight, whole or not at all
    EXPECT_EQ(points, wins * 10);
    // Alice is Alice only under her identity.
    broker_test::Client impostor(again);
    EXPECT_EQ(impostor.Hello(kHost, "Alice", 4), broker::kBrokerNotThatPlayer);
    broker_test::Client host(again, &hostIdentity);
    EXPECT_EQ(host.Hello(kHost, "Alice", 2), 0u);
  }
  ::kill(second.pid, SIGTERM);
  int status = 0;
  ::waitpid(second.pid, &status, 0);
  ::close(second.out);
  ::close(second.err);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SessionBrokerProcess, AnArgumentItDoesNotKnowEndsItWithCodeTwo) {
  BrokerProgram broker = StartBroker({"--port=0", "--test-operations"});
  ASSERT_GT(broker.pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  const std::string printed = ReadAll(broker.out, deadline);
  const std::string errors = ReadAll(broker.err, deadline);
  int status = 0;
  ::waitpid(broker.pid, &status, 0);
  ::close(broker.out);
  ::close(broker.err);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
  EXPECT_TRUE(printed.empty()) << printed;  // it never listened
  EXPECT_NE(errors.find("session_broker: unknown argument \"--test-operations\""), std::string::npos)
      << errors;
}

// Arguments it cannot take, and data it cannot keep, end it at once without
// listening, each named once: a player's id that is none, a handshake's
// wait out of bounds, a data file that cannot be opened (named once, not
// "cannot ... cannot"), a release asked of a data file that is not there
// (none is made).
TEST(SessionBrokerProcess, WhatItCannotTakeEndsItNamed) {
  const std::string missing = "/nonexistent-gorvane-folder/broker.sqlite";
  const std::string missingData = "--data=" + missing;
  struct Case {
    std::vector<const char*> args;
    int exitCode;
    const char* named;  // its standard error starts with this
  };
  const Case cases[] = {
      {{"--forget_player=0"}, 2, "session_broker: --forget_player=0 is not a player's id"},
      {{"--forget_player=0x12zz"}, 2, "session_broker: --forget_player=0x12zz is not a player's id"},
      {{"--handshake_wait_ms=0"}, 2, "session_broker: --handshake_wait_ms=0 is not a wait"},
      {{"--port=0", missingData.c_str()},
       1,
       "session_broker: no data file to keep its data in: cannot open "},
      {{"--forget_player=5", missingData.c_str()}, 1, "session_broker: --forget_player: no data file at "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    BrokerProgram broker = StartBroker(c.args);
    ASSERT_GT(broker.pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const std::string printed = ReadAll(broker.out, deadline);
    const std::string errors = ReadAll(broker.err, deadline);
    int status = 0;
    ::waitpid(broker.pid, &status, 0);
    ::close(broker.out);
    ::close(broker.err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode) << errors;
    EXPECT_TRUE(printed.empty()) << printed;
    EXPECT_EQ(errors.rfind(c.named, 0), 0u) << errors;
    EXPECT_EQ(errors.find("cannot", errors.find("cannot") + 1), std::string::npos) << errors;
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// Told where to listen (--listen=ADDRESS:PORT, here a host name), it
// listens there and serves a client; a listening address it cannot take
// ends it at once with code 2, naming what is wrong.
TEST(SessionBrokerProcess, ItListensWhereItIsToldAndRefusesAnAddressItCannotTake) {
  const std::string data = peer_process::FreshBrokerData("broker_listen");
  {
    BrokerProgram broker = StartBroker({"--listen=localhost:0", data.c_str()});
    ASSERT_GT(broker.pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string line;
    ASSERT_TRUE(ReadLine(broker.out, &line, deadline));
    const int port = std::atoi(line.c_str());
    ASSERT_GT(port, 0);
    {
      broker_test::Client client{uint16_t(port)};
      EXPECT_EQ(client.Hello(0x0009000000000001ull, "A", 2), 0u);
    }
    ::kill(broker.pid, SIGTERM);
    int status = 0;
    ::waitpid(broker.pid, &status, 0);
    ::close(broker.out);
    ::close(broker.err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (const char* listen :
       {"--listen=127.0.0.1", "--listen=127.0.0.1:70000", "--listen=:4000", "--listen=127.0.0.1:port"}) {
    SCOPED_TRACE(listen);
    BrokerProgram broker = StartBroker({listen, data.c_str()});
    ASSERT_GT(broker.pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const std::string printed = ReadAll(broker.out, deadline);
    const std::string errors = ReadAll(broker.err, deadline);
    int status = 0;
    ::waitpid(broker.pid, &status, 0);
    ::close(broker.out);
    ::close(broker.err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    EXPECT_TRUE(printed.empty()) << printed;
    EXPECT_EQ(errors.rfind("session_broker: --listen: ", 0), 0u) << errors;
  }
}

}  // namespace
