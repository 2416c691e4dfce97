// The tests' network between consoles (ZORN_TEST_NET): every datagram the
// console's sockets send, the quality-of-service probes and their answers
// among them, is held for a delay with a jitter and a share of them is lost,
// as on a network between machines. The delay is console time, so under the
// fixed clock it is whole frames: a datagram sent in a frame goes out at the
// start of the first frame (or the first socket call) whose console time has
// passed its time. Which datagrams are lost and how much each one's delay
// moves are draws of a seeded generator, one per datagram in the order the
// console sends them: the same sends meet the same network on every run.
// The delay is one way, the console's own sends': two consoles that both
// run with delay=50 are 100 ms apart in a round trip.
//
//   ZORN_TEST_NET=delay=MS,jitter=MS,loss=PERCENT[,seed=N]
//
// Each key at most once, in any order, each optional: `delay` and `jitter`
// whole milliseconds (at most kNetMostDelayMs; a datagram's delay is drawn
// from delay - jitter to delay + jitter, never below 0, so datagrams can
// overtake each other), `loss` a percentage with up to two decimals (0 to
// 100), `seed` a whole number (default 1), mixed with the console's own
// address so that two consoles meet different draws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorn::xapi {

inline constexpr const char* kTestNetVariable = "ZORN_TEST_NET";
// The longest delay and jitter taken: a minute is far beyond any network a
// lockstep match can be played over.
inline constexpr uint32_t kNetMostDelayMs = 60000;

struct NetConditions {
  uint32_t delayMs = 0;
  uint32_t jitterMs = 0;
  uint32_t lossHundredths = 0;  // of a percent: 250 is 2.5 %
  uint64_t seed = 1;
  bool Active() const { return delayMs != 0 || jitterMs != 0 || lossHundredths != 0; }
};

// The variable's text; false, with what is wrong in `*fault`, for anything
// else (`*out` untouched).
bool ParseNetConditions(std::string_view text, NetConditions* out, std::string* fault);
// Reads ZORN_TEST_NET (from ArmTestFacilitiesFromEnvironment): the text
// naming what cannot be used, empty when all is well (or it is not set).
std::string ArmNetConditionsFromEnvironment();
// The conditions from now on (tests); the datagrams held so far keep theirs.
void SetNetConditions(const NetConditions& conditions);
NetConditions CurrentNetConditions();

// A datagram a socket of the console sends to `toAddress`:`toPort` (host
// order), as it goes on the wire: false when the conditions leave it to the
// caller to send now; true when they took it (held for later, or lost).
bool ConditionDatagram(int fd, const uint8_t* bytes, size_t length, uint32_t toAddress, uint16_t toPort);
// Sends every held datagram whose time has come (the game thread at the
// start of each frame, the socket calls, the probe thread). A datagram due
// while the console's cable is pulled or its link is down is lost.
void ReleaseDueDatagrams();
// The socket closes: what it still holds goes out now (it was on its way).
void ReleaseSocketDatagrams(int fd);

// Datagrams the conditions took since they were set: lost, and held (each
// of those sent once its time came, unless lost then).
struct NetConditionCounts {
  uint64_t lost = 0;
  uint64_t held = 0;
};
NetConditionCounts NetConditionTotals();

}  // namespace zorn::xapi
