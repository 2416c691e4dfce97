/*
 * Parses the test network's settings, then decides for each outgoing datagram whether it is
 * dropped, queued or left to the caller. One mutex-guarded state holds the settings, the draw
 * counter and a queue ordered by due time. ConditionDatagram copies a delayed datagram into that
 * queue; it leaves through ReleaseDueDatagrams once the console clock reaches its time, or through
 * ReleaseSocketDatagrams, which has to run while the descriptor is still open. No timer runs here,
 * so a queued datagram waits until one of those two is called.
 */
#include "runtime/xapi/net_conditions.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "runtime/logging.h"
#include "runtime/xapi/xsocket.h"
#include "runtime/xapi/xtest_frames.h"
#include "runtime/xapi/xtime.h"

namespace zorn::xapi {
namespace {

struct HeldDatagram {
  // Borrowed: the queue sends on this descriptor but does not close it.
  int fd = -1;
  std::vector<uint8_t> bytes;
  uint32_t address = 0;
  uint16_t port = 0;
};

struct ConditionsState {
  std::mutex mutex;
  NetConditions conditions;
  uint64_t drawn = 0;  // datagrams the conditions have drawn for
  // By the console time each is due (then in the order they were sent).
  std::map<std::pair<int64_t, uint64_t>, HeldDatagram> held;
  int64_t lastTick = -1;  // the console time unwrapped past 32 bits
  NetConditionCounts counts;
};

ConditionsState& Conditions() {
  static ConditionsState state;
  return state;
}

// Under the state's lock: the console time in milliseconds, on 64 bits.
int64_t NowMs(ConditionsState& n) {
  const uint32_t tick = GetTickCount();
  if (n.lastTick < 0) {
    n.lastTick = tick;
  } else {
    // The 32-bit difference survives the tick's wrap: from 0xFFFFFFF0 to 0x10 it is 0x20, so the
    // 64-bit time goes on to 0x100000010 and the queue's order holds.
    n.lastTick += int64_t(uint32_t(tick - uint32_t(n.lastTick)));
  }
  return n.lastTick;
}

// A 64-bit draw of the generator for the `n`th datagram of a sender.
uint64_t Draw(uint64_t seed, uint64_t sender, uint64_t n) {
  // The result depends on the arguments alone, so no generator state is kept. Unsigned products
  // wrap, and n + 1 keeps the first datagram's term from being zero.
  uint64_t z =
      seed * 0x9E3779B97F4A7C15ull ^ sender * 0xD1B54A32D192ED03ull ^ (n + 1) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The result of sendto is not looked at: a send that fails is one more lost datagram.
void SendHeld(const HeldDatagram& d) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(d.address);
  to.sin_port = htons(d.port);
  ::sendto(d.fd, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// One key's whole number within `most`.
bool Whole(std::string_view text, uint64_t most, uint64_t* value) {
  // from_chars takes no sign or leading space, and the end check refuses trailing text such as
  // "5ms". A number past 64 bits comes back as an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() && *value <= most;
}

// A percentage with up to two decimals, in hundredths.
bool Percent(std::string_view text, uint32_t* hundredths) {
  const size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view part = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  uint64_t w = 0, p = 0;
  if (!Whole(whole, 100, &w) || (dot != std::string_view::npos && (part.empty() || part.size() > 2)) ||
      (!part.empty() && !Whole(part, 99, &p)))
    return false;
  // A single decimal is tenths: "2.5" gives 2 * 100 + 50 = 250, while "2.05" gives 205.
  if (part.size() == 1) p *= 10;
  const uint64_t total = w * 100 + p;
  // The parts are bounded separately, so "100.01" gets this far and is refused as 10001.
  if (total > 10000) return false;
  *hundredths = uint32_t(total);
  return true;
}

zorn::LogCategoryId ConditionsLog() {
  static const zorn::LogCategoryId id = zorn::RegisterLogCategory("kernel");
  return id;
}

}  // namespace

bool ParseNetConditions(std::string_view text, NetConditions* out, std::string* fault) {
  NetConditions parsed;
  bool seen[4] = {};
  constexpr std::string_view kKeys[4] = {"delay", "jitter", "loss", "seed"};
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // The loop ends on empty text, so without this check "delay=5," would pass. An empty item
    // between two commas fails the key check below instead.
    if (comma != std::string_view::npos && text.empty()) {
      *fault = "a comma with nothing after it";
      return false;
    }
    const size_t equals = item.find('=');
    const std::string_view key = item.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
    size_t k = 0;
    while (k < 4 && kKeys[k] != key) ++k;
    if (k == 4 || equals == std::string_view::npos) {
      *fault = "\"" + std::string(item) + "\" is not delay=MS, jitter=MS, loss=PERCENT or seed=N";
      return false;
    }
    if (seen[k]) {
      *fault = std::string(key) + " is given twice";
      return false;
    }
    seen[k] = true;
    uint64_t number = 0;
    bool read = false;
    if (k == 0 || k == 1) {
      // A refused number may still be stored in parsed, but parsed reaches *out only after the
      // last item is accepted.
      read = Whole(value, kNetMostDelayMs, &number);
      (k == 0 ? parsed.delayMs : parsed.jitterMs) = uint32_t(number);
    } else if (k == 2) {
      read = Percent(value, &parsed.lossHundredths);
    } else {
      read = Whole(value, UINT64_MAX, &parsed.seed);
    }
    if (!read) {
      *fault = std::string(key) + "=" + std::string(value) + ": " +
               (k == 2   ? std::string("a percentage from 0 to 100 (up to two decimals)")
                : k == 3 ? std::string("a whole number")
                         : "whole milliseconds from 0 to " + std::to_string(kNetMostDelayMs));
      return false;
    }
  }
  *out = parsed;
  return true;
}

std::string ArmNetConditionsFromEnvironment() {
  const char* value = std::getenv(kTestNetVariable);
  if (value == nullptr || *value == '\0') return {};
  NetConditions conditions;
  std::string fault;
  // Returning here leaves the conditions in force as they were.
  if (!ParseNetConditions(value, &conditions, &fault))
    return std::string(kTestNetVariable) + "=" + value + ": " + fault;
  SetNetConditions(conditions);
  ZORN_LOG(ConditionsLog(), spdlog::level::info, LOGLINE_TEST_NET({}, {}, {}, {}), conditions.delayMs,
           conditions.jitterMs, double(conditions.lossHundredths) / 100.0, conditions.seed);
  return {};
}

void SetNetConditions(const NetConditions& conditions) {
  std::lock_guard lock(Conditions().mutex);
  Conditions().conditions = conditions;
  // Draws are numbered from zero again, so setting the same seed replays the same sequence for the
  // same sender.
  Conditions().drawn = 0;
  Conditions().counts = {};
}

NetConditions CurrentNetConditions() {
  std::lock_guard lock(Conditions().mutex);
  return Conditions().conditions;
}

bool ConditionDatagram(int fd, const uint8_t* bytes, size_t length, uint32_t toAddress, uint16_t toPort) {
  ConditionsState& n = Conditions();
  // The sender's own endpoint sets its draws apart from another console's.
  sockaddr_in own{};
  socklen_t ownLength = sizeof own;
  {
    // This first look spares sends the socket query when no conditions are set. The lock is
    // dropped for that query, so the conditions are checked again once it is retaken.
    std::lock_guard lock(n.mutex);
    if (!n.conditions.Active()) return false;
  }
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownLength);
  const uint64_t sender = uint64_t(ntohl(own.sin_addr.s_addr)) << 16 | ntohs(own.sin_port);
  std::lock_guard lock(n.mutex);
  const NetConditions& c = n.conditions;
  if (!c.Active()) return false;
  // Each datagram uses up one draw, lost or not, and both loss and jitter come from it. Changing
  // the loss therefore does not move the delays drawn for later datagrams.
  const uint64_t draw = Draw(c.seed, sender, n.drawn++);
  // With loss=2.5 the remainders 0 to 249 out of 10000 are lost.
  if (draw % 10000 < c.lossHundredths) {
    ++n.counts.lost;
    ZORN_LOG(ConditionsLog(), spdlog::level::debug, LOGLINE_TEST_NET_LOST "{} bytes to {}.{}.{}.{} port {}",
             length, toAddress >> 24, (toAddress >> 16) & 255, (toAddress >> 8) & 255, toAddress & 255,
             toPort);
    return true;
  }
  int64_t delay = c.delayMs;
  // With delay=50,jitter=10 the remainder runs from 0 to 20, so the delay runs from 40 to 60.
  if (c.jitterMs != 0) delay += int64_t((draw >> 16) % (2 * uint64_t(c.jitterMs) + 1)) - int64_t(c.jitterMs);
  // With delay=5,jitter=10 the sums from -5 to 0 go back to the caller to send at once.
  if (delay <= 0) return false;
  ++n.counts.held;
  n.held.emplace(std::make_pair(NowMs(n) + delay, n.drawn),
                 HeldDatagram{fd, std::vector<uint8_t>(bytes, bytes + length), toAddress, toPort});
  return true;
}

void ReleaseDueDatagrams() {
  ConditionsState& n = Conditions();
  // Held across the sends, so ReleaseSocketDatagrams cannot finish for a descriptor while a
  // datagram is going out on it here.
  std::lock_guard lock(n.mutex);
  if (n.held.empty()) return;
  const int64_t now = NowMs(n);
  const bool silent = CablePulled() || NetworkLinkDown();
  while (!n.held.empty() && n.held.begin()->first.first <= now) {
    if (!silent) SendHeld(n.held.begin()->second);
    n.held.erase(n.held.begin());
  }
}

void ReleaseSocketDatagrams(int fd) {
  ConditionsState& n = Conditions();
  std::lock_guard lock(n.mutex);
  // The queue is ordered by time, not by socket, so the whole of it is walked.
  for (auto it = n.held.begin(); it != n.held.end();) {
    if (it->second.fd != fd) {
      ++it;
      continue;
    }
    SendHeld(it->second);
    it = n.held.erase(it);
  }
}

NetConditionCounts NetConditionTotals() {
  std::lock_guard lock(Conditions().mutex);
  return Conditions().counts;
}

}  // namespace zorn::xapi
