// Two consoles and the broker as three processes: the driver starts
// session_broker on a free port, then an online_peer host and, with the
// session id the host printed, an online_peer client. Each prints a JSON
// line per finished task: online start, create, join, delete and online
// stop all end with code 0 on both, the client's QoS lookup of the host's
// session reaches it with the host's game bytes, and the broker's dump at
// SIGTERM holds no session. 60 s at most; the driver ends only its own children.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  int in = -1;   // its standard input
  int out = -1;  // its standard output
};

Child Spawn(const std::vector<std::string>& args) {
  int in[2], out[2];
  Child c;
  if (::pipe(in) != 0 || ::pipe(out) != 0) return c;
  c.pid = ::fork();
  if (c.pid == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(in[1]);
    ::close(out[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  c.in = in[1];
  c.out = out[0];
  return c;
}

bool ReadLine(int fd, std::string* line, Clock::time_point deadline) {
  line->clear();
  char ch = 0;
  while (Clock::now() < deadline) {
    if (::read(fd, &ch, 1) != 1) return false;
    if (ch == '\n') return true;
    line->push_back(ch);
  }
  return false;
}

// Every line until the child closes its output.
std::vector<std::string> Lines(const Child& c, Clock::time_point deadline) {
  std::vector<std::string> lines;
  std::string line;
  while (ReadLine(c.out, &line, deadline)) lines.push_back(line);
  return lines;
}

int Reap(Child* c) {
  int status = 0;
  ::waitpid(c->pid, &status, 0);
  if (c->in >= 0) ::close(c->in);
  if (c->out >= 0) ::close(c->out);
  c->pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
      Reap(c);
    }
  }
  Child broker_, host_, client_;
};

TEST_F(OnlinePeerTest, AHostAndAClientRunTheirSessionTasksThroughTheBroker) {
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  broker_ = Spawn({GORVANE_SESSION_BROKER_PATH, "--port=0"});
  ASSERT_GT(broker_.pid, 0);
  std::string line;
  ASSERT_TRUE(ReadLine(broker_.out, &line, deadline));
  const std::string broker = "--broker=127.0.0.1:" + line;

  host_ = Spawn({GORVANE_ONLINE_PEER_PATH, "--role=host", broker, "--online_xuid=0x0009000000000101",
                 "--online_name=Alice", "--net_ip=127.0.0.2"});
  ASSERT_GT(host_.pid, 0);
  std::vector<std::string> hostLines;
  std::string id;
  while (id.empty() && ReadLine(host_.out, &line, deadline)) {
    hostLines.push_back(line);
    const size_t at = line.find("\"id\":\"");
    if (at != std::string::npos) id = line.substr(at + 6, 16);
  }
  ASSERT_EQ(id.size(), 16u);
  ASSERT_TRUE(ReadLine(host_.out, &line, deadline));  // its join
  hostLines.push_back(line);

  client_ = Spawn({GORVANE_ONLINE_PEER_PATH, "--role=client", "--session=" + id, broker,
                   "--online_xuid=0x0009000000000202", "--online_name=Bob", "--net_ip=127.0.0.3"});
  ASSERT_GT(client_.pid, 0);
  const std::vector<std::string> clientLines = Lines(client_, deadline);
  EXPECT_EQ(Reap(&client_), 0);
  const std::vector<std::string> expected = {
      "{\"task\":1,\"code\":0,\"detail\":0}", "{\"task\":3,\"code\":0,\"detail\":0}",
      "{\"task\":9,\"code\":0,\"detail\":0}", "{\"task\":4,\"code\":0,\"detail\":0}",
      "{\"task\":2,\"code\":0,\"detail\":0}"};
  std::vector<std::string> clientExpected = expected;
  clientExpected.insert(clientExpected.begin() + 1, "{\"task\":31,\"code\":0,\"detail\":0}");
  EXPECT_EQ(Tasks(clientLines), clientExpected);
  // The probe of the host's session reached it and carried its game bytes.
  bool probed = false;
  for (const std::string& l : clientLines)
    probed = probed || l == "{\"event\":\"qos\",\"result\":1,\"bytes\":\"47564e31\"}";
  EXPECT_TRUE(probed);

  ASSERT_EQ(::write(host_.in, "end\n", 4), 4);
  for (const std::string& l : Lines(host_, deadline)) hostLines.push_back(l);
  EXPECT_EQ(Reap(&host_), 0);
  EXPECT_EQ(Tasks(hostLines), expected);

  ::kill(broker_.pid, SIGTERM);
  std::string dump;
  for (const std::string& l : Lines(broker_, deadline)) dump += l + "\n";
  EXPECT_EQ(Reap(&broker_), 0);
  EXPECT_EQ(dump.find("session"), std::string::npos) << dump;
}

}  // namespace
