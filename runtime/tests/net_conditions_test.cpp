// The tests' network between consoles (ZORN_TEST_NET): its text, the delay
// and jitter of each datagram in frames of the fixed clock, a seeded loss
// that is the same for the same sends and different for another seed, what
// a closing socket still holds, and a pulled cable at the time a datagram
// falls due.
#include "runtime/xapi/net_conditions.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "runtime/xapi/xsocket.h"
#include "runtime/xapi/xtime.h"
#include "tools/fixtures/peer_process.h"

namespace {

using zorn::xapi::NetConditions;

TEST(NetConditionsTest, TheVariablesTextIsReadOrRefusedSayingWhy) {
  struct Case {
    const char* text;
    bool taken;
    uint32_t delay, jitter, loss;
    uint64_t seed;
  };
  const Case cases[] = {
      {"delay=50,jitter=20,loss=2", true, 50, 20, 200, 1},
      {"loss=2.5,seed=7", true, 0, 0, 250, 7},
      {"loss=0.25", true, 0, 0, 25, 1},
      {"loss=100,delay=60000", true, 60000, 0, 10000, 1},
      {"", true, 0, 0, 0, 1},
      {"delay=60001", false, 0, 0, 0, 0},
      {"delay=abc", false, 0, 0, 0, 0},
      {"jitter=-1", false, 0, 0, 0, 0},
      {"loss=101", false, 0, 0, 0, 0},
      {"loss=2.555", false, 0, 0, 0, 0},
      {"loss=2.", false, 0, 0, 0, 0},
      {"delay=5,delay=6", false, 0, 0, 0, 0},
      {"speed=3", false, 0, 0, 0, 0},
      {"delay", false, 0, 0, 0, 0},
      {"delay=5,", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NetConditions parsed;
    parsed.delayMs = 99;
    std::string fault;
    ASSERT_EQ(zorn::xapi::ParseNetConditions(c.text, &parsed, &fault), c.taken) << fault;
    if (!c.taken) {
      EXPECT_FALSE(fault.empty());
      EXPECT_EQ(parsed.delayMs, 99u);  // untouched
      continue;
    }
    EXPECT_EQ(parsed.delayMs, c.delay);
    EXPECT_EQ(parsed.jitterMs, c.jitter);
    EXPECT_EQ(parsed.lossHundredths, c.loss);
    EXPECT_EQ(parsed.seed, c.seed);
  }
  // From the environment: a text that does not parse is named with it.
  ::setenv(zorn::xapi::kTestNetVariable, "delay=fast", 1);
  const std::string refused = zorn::xapi::ArmNetConditionsFromEnvironment();
  EXPECT_EQ(refused.rfind(std::string(zorn::xapi::kTestNetVariable) + "=delay=fast: ", 0), 0u) << refused;
  ::unsetenv(zorn::xapi::kTestNetVariable);
  EXPECT_EQ(zorn::xapi::ArmNetConditionsFromEnvironment(), "");
}

// Two UDP sockets on 127.0.0.1 under the fixed clock, each frame a refresh
// of console time; the conditions and the clock put back however a test
// ends.
class NetConditionsSockets : public ::testing::Test {
 protected:
  void SetUp() override {
    held_ = peer_process::TakeSuitePortBase();
    if (!held_.held()) GTEST_SKIP() << "no loopback port base is free here";
    zorn::xapi::SetClockSource(zorn::xapi::MakeFixedClock());
    zorn::xapi::SetFixedClockFrame(frame_);
    ASSERT_TRUE(ParseInAddr("127.0.0.1", &loop_));
    const uint16_t port = uint16_t(held_.base() + peer_process::kSuiteConsolePort);
    a_ = Bound(port);
    b_ = Bound(uint16_t(port + 1));
    to_ = XSOCKADDR_IN{AF_INET_CONSOLE, uint16_t(port + 1), loop_};
  }
  void TearDown() override {
    zorn::xapi::SetNetConditions({});
    zorn::xapi::SetCablePulled(false);
    for (SOCKET s : {a_, b_})
      if (s != INVALID_SOCKET) NetDll_closesocket(s);
    zorn::xapi::SetClockSource(nullptr);
  }
  SOCKET Bound(uint16_t port) {
    SOCKET s = NetDll_socket(AF_INET_CONSOLE, SOCK_DGRAM_CONSOLE, IPPROTO_UDP_CONSOLE);
    const XSOCKADDR_IN at{AF_INET_CONSOLE, port, loop_};
    EXPECT_EQ(NetDll_bind(s, &at), 0);
    return s;
  }
  // The next frame begins: console time moves on a refresh, and what is due
  // goes out.
  void NextFrame() {
    zorn::xapi::SetFixedClockFrame(++frame_);
    zorn::xapi::ReleaseDueDatagrams();
  }
  void Send(uint8_t value) { ASSERT_EQ(NetDll_sendto(a_, &value, 1, &to_), 1); }
  // The values that have arrived at b, in arrival order (the wire of the
  // loopback is quick, but not instant: a short wait for each).
  std::vector<uint8_t> Arrived() {
    std::vector<uint8_t> values;
    for (;;) {
      uint8_t value = 0;
      if (::recv(int(b_), &value, 1, 0) == 1) {
        values.push_back(value);
        continue;
      }
      XFD_SET set;
      set.count = 1;
      set.sockets[0] = b_;
      const XTIMEVAL wait{0, 20000};
      if (NetDll_select(int(b_) + 1, &set, nullptr, nullptr, &wait) != 1) return values;
    }
  }
  peer_process::HeldPortBase held_;
  uint64_t frame_ = 600;
  IN_ADDR loop_;
  SOCKET a_ = INVALID_SOCKET, b_ = INVALID_SOCKET;
  XSOCKADDR_IN to_;
};

// 50 ms is three frames: a datagram sent in a frame goes out at the start of
// the third frame after it, and not before.
TEST_F(NetConditionsSockets, ADatagramGoesOutOnceItsDelayOfConsoleTimeHasPassed) {
  NetConditions slow;
  slow.delayMs = 50;
  zorn::xapi::SetNetConditions(slow);
  Send(1);
  NextFrame();
  Send(2);
  NextFrame();
  EXPECT_TRUE(Arrived().empty());
  NextFrame();
  EXPECT_EQ(Arrived(), (std::vector<uint8_t>{1}));
  NextFrame();
  EXPECT_EQ(Arrived(), (std::vector<uint8_t>{2}));
  EXPECT_EQ(zorn::xapi::NetConditionTotals().held, 2u);
}

// With a jitter each datagram's delay is drawn from delay - jitter to
// delay + jitter: over many, they fall due over the frames that span, none
// before, and later ones overtake earlier ones.
TEST_F(NetConditionsSockets, AJitterSpreadsTheDelaysWithinItsBoundsAndCanReorder) {
  NetConditions jittery;
  jittery.delayMs = 50;
  jittery.jitterMs = 34;  // 16 to 84 ms: the first to the sixth frame
  zorn::xapi::SetNetConditions(jittery);
  constexpr int kSent = 60;
  for (int i = 0; i < kSent; ++i) Send(uint8_t(i));
  EXPECT_TRUE(Arrived().empty());
  std::vector<uint8_t> order;
  std::set<int> frames;
  for (int f = 1; f <= 6; ++f) {
    NextFrame();
    for (uint8_t v : Arrived()) {
      order.push_back(v);
      frames.insert(f);
    }
  }
  EXPECT_EQ(order.size(), size_t(kSent));
  EXPECT_GE(frames.size(), 4u);
  bool overtaken = false;
  for (size_t i = 1; i < order.size(); ++i) overtaken = overtaken || order[i] < order[i - 1];
  EXPECT_TRUE(overtaken);
}

// The loss is a share of the datagrams sent, the same datagrams for the same
// seed and sends, others for another seed.
TEST_F(NetConditionsSockets, TheLossIsSeededByDatagramAndSharesTheRateAsked) {
  const auto lostOf = [&](uint64_t seed) {
    NetConditions lossy;
    lossy.lossHundredths = 500;
    lossy.seed = seed;
    zorn::xapi::SetNetConditions(lossy);
    std::vector<int> lost;
    const uint8_t byte = 0;
    for (int i = 0; i < 4000; ++i)
      if (zorn::xapi::ConditionDatagram(int(a_), &byte, 1, to_.address.s_addr, to_.port)) lost.push_back(i);
    EXPECT_EQ(zorn::xapi::NetConditionTotals().lost, lost.size());
    return lost;
  };
  const std::vector<int> first = lostOf(1);
  EXPECT_GT(first.size(), 120u);  // 5 % of 4,000 is 200
  EXPECT_LT(first.size(), 280u);
  EXPECT_EQ(lostOf(1), first);
  EXPECT_NE(lostOf(2), first);
}

// A socket that closes sends what it still holds (it was on its way); one
// that falls due while the cable is pulled is lost.
TEST_F(NetConditionsSockets, AClosingSocketSendsWhatItHoldsAndAPulledCableLosesWhatFallsDue) {
  NetConditions slow;
  slow.delayMs = 1000;
  zorn::xapi::SetNetConditions(slow);
  Send(7);
  EXPECT_TRUE(Arrived().empty());
  EXPECT_EQ(NetDll_closesocket(a_), 0);
  a_ = INVALID_SOCKET;
  EXPECT_EQ(Arrived(), (std::vector<uint8_t>{7}));

  a_ = Bound(uint16_t(to_.port - 1));
  Send(8);
  zorn::xapi::SetCablePulled(true);
  for (int f = 0; f < 61; ++f) NextFrame();
  zorn::xapi::SetCablePulled(false);
  for (int f = 0; f < 61; ++f) NextFrame();
  EXPECT_TRUE(Arrived().empty());
}

}  // namespace
