// The session_broker program as a separate process: it prints the port it
// listens on as its first line, the platform's session service of this
// process creates and deletes a session through it, and at SIGTERM it ends
// with a dump that holds no session. Started without --test_operations it
// refuses a test's script, names it on standard error and answers the next
// requests as usual; an argument it does not know ends it at once. The
// tests end only their own children.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/session_broker.h"
#include "runtime/broker/tests/broker_test_client.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xsession_broker.h"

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
    ::execl(GORVANE_SESSION_BROKER_PATH, "session_broker", "--port=0", static_cast<char*>(nullptr));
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
  BrokerProgram broker = StartBroker({"--port=0"});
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

}  // namespace
