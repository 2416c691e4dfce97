// The session_broker program as a separate process: it prints the port it
// listens on as its first line, the platform's session service of this
// process creates and deletes a session through it, and at SIGTERM it ends
// with a dump that holds no session. The test ends only its own child.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "base/blob.h"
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

}  // namespace
