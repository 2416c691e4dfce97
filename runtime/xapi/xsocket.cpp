#include "runtime/xapi/xsocket.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "runtime/logging.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/net_conditions.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xsecure.h"
#include "runtime/xapi/xsession_broker.h"
#include "runtime/xapi/xtest_frames.h"
#include "runtime/xapi/xtime.h"

#ifndef _WIN32
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

#ifndef _WIN32
sockaddr_in HostAddress(const XSOCKADDR_IN* a) {
  sockaddr_in out{};
  out.sin_family = AF_INET;
  out.sin_port = htons(a->port);
  out.sin_addr.s_addr = htonl(a->address.s_addr);
  return out;
}
#endif

// The console-protocol sockets and the test hooks, under one lock (sockets
// may be used from more than one thread).
struct ConsoleSockets {
  std::mutex lock;
  std::set<SOCKET> consoleSockets;
  zorn::xapi::DatagramCapture capture = nullptr;
  void* captureContext = nullptr;
  uint32_t lossPercent = 0;
  uint32_t lossState = 0;
  uint32_t dropped = 0;
  bool cablePulled = false;
  uint32_t cableDropped = 0;
  bool linkDown = false;
  uint32_t linkRefused = 0;
  // Datagrams dropped for their seal, by sender (host address and port):
  // how many, and when the last was named.
  struct Unsealed {
    uint32_t dropped = 0;
    std::chrono::steady_clock::time_point named{};
  };
  std::map<std::pair<uint32_t, uint16_t>, Unsealed> unsealed;
  uint32_t unsealedTotal = 0;
  // Host endpoints found taken, named once until they bind.
  std::set<std::pair<uint32_t, uint16_t>> takenNamed;
};

ConsoleSockets& Sockets() {
  static ConsoleSockets sockets;
  return sockets;
}

zorn::LogCategoryId SocketLog() {
  static const zorn::LogCategoryId category = zorn::RegisterLogCategory("kernel");
  return category;
}

bool IsConsoleSocket(SOCKET s) {
  std::lock_guard<std::mutex> hold(Sockets().lock);
  return Sockets().consoleSockets.count(s) != 0;
}

uint16_t PortBase() { return uint16_t(FLAGS_net_port_base_storage_()); }

// The host port of a console port.
uint16_t HostPort(uint16_t port) { return port < kConsolePortSpan ? uint16_t(PortBase() + port) : port; }

// The console time of the first console datagram sent since the last one
// that arrived (-1: none is waiting for an answer), and of the last sent.
std::atomic<int64_t> gUnansweredSince{-1};
std::atomic<uint32_t> gLastSend{0};

void NoteConsoleSend() {
  const uint32_t now = GetTickCount();
  gLastSend.store(now);
  int64_t none = -1;
  gUnansweredSince.compare_exchange_strong(none, int64_t(now));
}

void NoteConsoleArrival() { gUnansweredSince.store(-1); }

// Nothing reaches the console's sockets and nothing leaves them: a pulled
// cable or a link that is down.
bool CableIsPulled() {
  std::lock_guard<std::mutex> hold(Sockets().lock);
  return Sockets().cablePulled || Sockets().linkDown;
}

bool LinkIsDown() {
  std::lock_guard<std::mutex> hold(Sockets().lock);
  return Sockets().linkDown;
}

void CountCableDrop() {
  std::lock_guard<std::mutex> hold(Sockets().lock);
  ++Sockets().cableDropped;
}

#ifndef _WIN32
// A socket's own address on the wire (zero when it has none).
zorn::xapi::SealEndpoint OwnEndpoint(int s) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) return {};
  return {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
}

// A datagram whose seal does not open is dropped and counted; the first of
// a stretch from one sender is named (kUnsealedQuietMs without one ends the
// stretch).
constexpr int kUnsealedQuietMs = 5000;
constexpr size_t kUnsealedSenders = 64;

void DropUnsealed(const sockaddr_in& from, size_t n, zorn::xapi::SealVerdict verdict) {
  const uint32_t ip = ntohl(from.sin_addr.s_addr);
  const uint16_t port = ntohs(from.sin_port);
  uint32_t dropped = 0;
  {
    std::lock_guard<std::mutex> hold(Sockets().lock);
    // Senders are whatever a datagram claims: their records are bounded.
    if (Sockets().unsealed.size() >= kUnsealedSenders && Sockets().unsealed.count({ip, port}) == 0)
      Sockets().unsealed.clear();
    ConsoleSockets::Unsealed& u = Sockets().unsealed[{ip, port}];
    ++Sockets().unsealedTotal;
    dropped = ++u.dropped;
    const auto now = std::chrono::steady_clock::now();
    const bool quiet = u.dropped == 1 || now - u.named >= std::chrono::milliseconds(kUnsealedQuietMs);
    u.named = now;
    if (!quiet) return;
  }
  const uint16_t base = PortBase();
  const uint16_t console = port >= base && port - base < kConsolePortSpan ? uint16_t(port - base) : port;
  ZORN_LOG(SocketLog(), spdlog::level::warn,
           LOGLINE_SOCKETS_DROPPED
           "{} bytes from {}.{}.{}.{} port {} (host port {}): {} ({} "
           "so far)",
           n, ip >> 24, (ip >> 16) & 255, (ip >> 8) & 255, ip & 255, console, port,
           zorn::xapi::SealVerdictText(verdict), dropped);
}

// A send to an address no vouched console is at: counted, the first of a
// stretch named in the debug log.
void NoteUnassociatedSend(uint32_t ip, uint16_t port) {
  static std::atomic<uint32_t> unassociated{0};
  const uint32_t n = ++unassociated;
  if (n == 1 || n % 1000 == 0)
    ZORN_LOG(SocketLog(), spdlog::level::debug,
             "console sockets: no console the session service vouches for is at {}.{}.{}.{} port {}; {} "
             "datagram(s) to such addresses not sent",
             ip >> 24, (ip >> 16) & 255, (ip >> 8) & 255, ip & 255, port, n);
}

// Reads and drops what waits on the socket (a pulled cable never delivered
// it).
void DrainSocket(int s) {
  uint8_t scrap[2048];
  while (::recv(s, scrap, sizeof scrap, MSG_DONTWAIT) >= 0) CountCableDrop();
}
#endif

}  // namespace

namespace zorn::xapi {

namespace {
std::atomic<bool> gFrameInputsLost{false};
}  // namespace

void SetFrameInputsLost(bool lost) { gFrameInputsLost = lost; }

bool FrameInputsLost() { return gFrameInputsLost; }

void SetDatagramCapture(DatagramCapture capture, void* context) {
  std::lock_guard<std::mutex> hold(Sockets().lock);
  Sockets().capture = capture;
  Sockets().captureContext = context;
}

void SetDatagramLoss(uint32_t seed, uint32_t percent) {
  std::lock_guard<std::mutex> hold(Sockets().lock);
  Sockets().lossPercent = percent > 100 ? 100 : percent;
  Sockets().lossState = seed;
  Sockets().dropped = 0;
}

uint32_t DroppedDatagramCount() {
  std::lock_guard<std::mutex> hold(Sockets().lock);
  return Sockets().dropped;
}

void SetCablePulled(bool pulled) {
  std::lock_guard<std::mutex> hold(Sockets().lock);
  Sockets().cablePulled = pulled;
  Sockets().cableDropped = 0;
}

bool CablePulled() {
  std::lock_guard<std::mutex> hold(Sockets().lock);
  return Sockets().cablePulled;
}

uint32_t CableDroppedCount() {
  std::lock_guard<std::mutex> hold(Sockets().lock);
  return Sockets().cableDropped;
}

void SetNetworkLinkDown(bool down) {
  {
    std::lock_guard<std::mutex> hold(Sockets().lock);
    if (Sockets().linkDown == down) return;
    Sockets().linkDown = down;
    Sockets().linkRefused = 0;
  }
  SetEthernetLinkUp(!down);
  PostNotification(XN_LIVE_LINK_STATE_CHANGED, down ? 0 : 1);
}

bool NetworkLinkDown() { return LinkIsDown(); }

uint32_t LinkDownRefusedSends() {
  std::lock_guard<std::mutex> hold(Sockets().lock);
  return Sockets().linkRefused;
}

uint32_t UnsealedDatagramCount() {
  std::lock_guard<std::mutex> hold(Sockets().lock);
  return Sockets().unsealedTotal;
}

std::optional<UnansweredDatagrams> UnansweredDatagramTimes() {
  const int64_t since = gUnansweredSince.load();
  const uint32_t last = gLastSend.load();
  if (since < 0 || CableIsPulled()) return std::nullopt;
  const uint32_t now = GetTickCount();
  return UnansweredDatagrams{now - uint32_t(since), now - last};
}

}  // namespace zorn::xapi

SOCKET NetDll_socket(int family, int type, int protocol) {
  if (family != AF_INET_CONSOLE || type != SOCK_DGRAM_CONSOLE ||
      (protocol != 0 && protocol != IPPROTO_UDP_CONSOLE && protocol != IPPROTO_VDP_CONSOLE))
    return INVALID_SOCKET;
#ifndef _WIN32
  const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return INVALID_SOCKET;
  ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL, 0) | O_NONBLOCK);
  if (protocol == IPPROTO_VDP_CONSOLE) {
    std::lock_guard<std::mutex> hold(Sockets().lock);
    Sockets().consoleSockets.insert(SOCKET(s));
  }
  return SOCKET(s);
#else
  return INVALID_SOCKET;
#endif
}

int NetDll_ioctlsocket(SOCKET s, uint32_t command, uint32_t* argument) {
#ifndef _WIN32
  if (s == INVALID_SOCKET || command != FIONBIO_CONSOLE || argument == nullptr) return SOCKET_ERROR;
  const int flags = ::fcntl(int(s), F_GETFL, 0);
  if (flags < 0) return SOCKET_ERROR;
  const int wanted = *argument != 0 ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return ::fcntl(int(s), F_SETFL, wanted) == 0 ? 0 : SOCKET_ERROR;
#else
  return SOCKET_ERROR;
#endif
}

int NetDll_setsockopt(SOCKET s, int level, int option, const void* value, int length) {
#ifndef _WIN32
  if (s == INVALID_SOCKET || level != SOL_SOCKET_CONSOLE || option != SO_REUSEADDR_CONSOLE ||
      value == nullptr || length != 4)
    return SOCKET_ERROR;
  // Taken, and kept from the host's socket (see the header): the bind
  // stays exclusive.
  return 0;
#else
  return SOCKET_ERROR;
#endif
}

int NetDll_select(int, XFD_SET* readSet, XFD_SET* writeSet, XFD_SET* errorSet, const XTIMEVAL* timeout) {
#ifndef _WIN32
  if (readSet == nullptr || writeSet != nullptr || errorSet != nullptr || readSet->count > 64)
    return SOCKET_ERROR;
  zorn::xapi::ReleaseDueDatagrams();
  pollfd polls[64] = {};
  for (uint32_t i = 0; i < readSet->count; ++i) {
    polls[i].fd = int(readSet->sockets[i]);
    polls[i].events = POLLIN;
  }
  int waitMs = -1;
  if (timeout != nullptr) {
    if (timeout->seconds < 0 || timeout->microseconds < 0) return SOCKET_ERROR;
    waitMs = timeout->seconds * 1000 + timeout->microseconds / 1000;
  }
  const bool pulled = CableIsPulled();
  if (pulled) {
    // Nothing ever arrives: the wait runs its time-out in full; a wait for
    // ever could never end, so it is refused.
    if (waitMs < 0) return SOCKET_ERROR;
    for (uint32_t i = 0; i < readSet->count; ++i) polls[i].events = 0;
  }
  const int n = ::poll(polls, nfds_t(readSet->count), waitMs);
  if (n < 0) return SOCKET_ERROR;
  uint32_t ready = 0;
  for (uint32_t i = 0; i < readSet->count; ++i) {
    if (pulled) DrainSocket(int(readSet->sockets[i]));
    if (!pulled && (polls[i].revents & POLLIN)) readSet->sockets[ready++] = readSet->sockets[i];
  }
  readSet->count = ready;
  return int(ready);
#else
  return SOCKET_ERROR;
#endif
}

int NetDll_bind(SOCKET s, const XSOCKADDR_IN* address) {
#ifndef _WIN32
  if (s == INVALID_SOCKET || address == nullptr) return SOCKET_ERROR;
  XSOCKADDR_IN where = *address;
  const bool console = IsConsoleSocket(s);
  const bool any = console && where.address.s_addr == 0;
  if (console) {
    where.port = HostPort(where.port);
    // "Any" is the instance's own address, so instances on one machine
    // keep apart.
    if (any) where.address.s_addr = zorn::xapi::ConsoleBindAddress();
  }
  const sockaddr_in a = HostAddress(&where);
  const std::pair<uint32_t, uint16_t> endpoint{where.address.s_addr, where.port};
  if (::bind(int(s), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
    std::lock_guard<std::mutex> hold(Sockets().lock);
    Sockets().takenNamed.erase(endpoint);
    return 0;
  }
  const int error = errno;
  const uint32_t ip = where.address.s_addr;
  if (error == EADDRINUSE) {
    // The title tries again and again: the first attempt is named, with
    // what to do about it, and the others are not.
    {
      std::lock_guard<std::mutex> hold(Sockets().lock);
      if (!Sockets().takenNamed.insert(endpoint).second) return SOCKET_ERROR;
    }
    ZORN_LOG(
        SocketLog(), spdlog::level::err,
        LOGLINE_SOCKETS_PORT_TAKEN
        "{} (host port {} on {}.{}.{}.{}) is held by another program, so no peer can reach this console. "
        "Close that program (another gorvane on this address?), or start this console on an address "
        "of its own (--net_ip) or with another --net_port_base, the same on every console it plays "
        "with; further attempts to bind the port are not named",
        address->port, where.port, ip >> 24, (ip >> 16) & 255, (ip >> 8) & 255, ip & 255);
  } else {
    ZORN_LOG(SocketLog(), spdlog::level::warn, "console sockets: {}.{}.{}.{} port {} cannot be bound: {}",
             ip >> 24, (ip >> 16) & 255, (ip >> 8) & 255, ip & 255, where.port, std::strerror(error));
  }
  return SOCKET_ERROR;
#else
  return SOCKET_ERROR;
#endif
}

int NetDll_sendto(SOCKET s, const uint8_t* bytes, int length, const XSOCKADDR_IN* to) {
#ifndef _WIN32
  if (s == INVALID_SOCKET || bytes == nullptr || length < 0 || to == nullptr) return SOCKET_ERROR;
  {
    // Without a link the stack has nowhere to send: the send fails.
    std::lock_guard<std::mutex> hold(Sockets().lock);
    if (Sockets().linkDown) {
      ++Sockets().linkRefused;
      return SOCKET_ERROR;
    }
  }
  if (CableIsPulled()) {
    CountCableDrop();
    return length;
  }
  XSOCKADDR_IN where = *to;
  if (IsConsoleSocket(s)) {
    NoteConsoleSend();
    where.port = HostPort(where.port);
    std::lock_guard<std::mutex> hold(Sockets().lock);
    ConsoleSockets& c = Sockets();
    if (c.capture != nullptr) c.capture(bytes, length, to, c.captureContext);
    if (c.lossPercent != 0) {
      c.lossState = c.lossState * 1103515245u + 12345u;
      if ((c.lossState >> 16) % 100 < c.lossPercent) {
        ++c.dropped;
        return length;
      }
    }
  }
  zorn::xapi::ReleaseDueDatagrams();
  if (IsConsoleSocket(s)) {
    // Sealed for the console there once this console holds a session key.
    // A console the session service lists is sent to by its handle: it goes
    // where that console is reached (its own port base, or where its
    // datagrams came from).
    std::vector<uint8_t> sealed(bytes, bytes + length);
    const bool handle = zorn::xapi::IsPeerHandle(to->address.s_addr);
    zorn::xapi::SealEndpoint wire{where.address.s_addr, where.port};
    const zorn::xapi::SealResult seal = zorn::xapi::SealDatagram(
        OwnEndpoint(int(s)), handle ? zorn::xapi::SealEndpoint{to->address.s_addr, to->port} : wire, &sealed,
        &wire);
    if (seal == zorn::xapi::SealResult::kNoAssociation) {
      // No console the session service vouches for is there: nothing that
      // console could open goes out (the channel sends again).
      NoteUnassociatedSend(wire.address, wire.port);
      return length;
    }
    where.address.s_addr = wire.address;
    where.port = wire.port;
    if (seal == zorn::xapi::SealResult::kSealed) {
      const sockaddr_in a = HostAddress(&where);
      // The tests' network between the consoles takes it as it goes out.
      if (zorn::xapi::ConditionDatagram(int(s), sealed.data(), sealed.size(), where.address.s_addr,
                                        where.port))
        return length;
      const ssize_t n =
          ::sendto(int(s), sealed.data(), sealed.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
      return n < 0 ? SOCKET_ERROR : n == ssize_t(sealed.size()) ? length : int(n - zorn::xapi::kSealBytes);
    }
  }
  const sockaddr_in a = HostAddress(&where);
  if (zorn::xapi::ConditionDatagram(int(s), bytes, size_t(length), where.address.s_addr, where.port))
    return length;
  const ssize_t n =
      ::sendto(int(s), bytes, size_t(length), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
  return n < 0 ? SOCKET_ERROR : int(n);
#else
  return SOCKET_ERROR;
#endif
}

int NetDll_recvfrom(SOCKET s, uint8_t* buffer, int capacity, XSOCKADDR_IN* from) {
#ifndef _WIN32
  if (s == INVALID_SOCKET || buffer == nullptr || capacity <= 0) return SOCKET_ERROR;
  zorn::xapi::ReleaseDueDatagrams();
  if (CableIsPulled()) {
    DrainSocket(int(s));
    return 0;
  }
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ssize_t n = 0;
  uint32_t sender = 0;  // the handle of the console it came from (0: shown by its address)
  uint16_t ownPort = 0;
  if (IsConsoleSocket(s)) {
    // The whole datagram, its seal with it: only what opens reaches the
    // caller (a datagram that does not is read and dropped; none waits).
    thread_local std::vector<uint8_t> datagram(65536);
    n = ::recvfrom(int(s), datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&a), &len);
    if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : SOCKET_ERROR;
    size_t own = size_t(n);
    const zorn::xapi::SealEndpoint self = OwnEndpoint(int(s));
    const zorn::xapi::SealVerdict verdict = zorn::xapi::OpenDatagram(
        {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)}, self, datagram.data(), &own, &sender);
    if (verdict != zorn::xapi::SealVerdict::kPlain && verdict != zorn::xapi::SealVerdict::kOpened) {
      DropUnsealed(a, size_t(n), verdict);
      return 0;
    }
    n = ssize_t(std::min<size_t>(own, size_t(capacity)));
    std::memcpy(buffer, datagram.data(), size_t(n));
    ownPort = self.port;
    NoteConsoleArrival();
  } else {
    n = ::recvfrom(int(s), buffer, size_t(capacity), 0, reinterpret_cast<sockaddr*>(&a), &len);
    if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : SOCKET_ERROR;
  }
  if (from != nullptr) {
    from->family = AF_INET_CONSOLE;
    from->port = ntohs(a.sin_port);
    from->address.s_addr = ntohl(a.sin_addr.s_addr);
    const uint16_t base = PortBase();
    if (IsConsoleSocket(s) && from->port >= base && from->port - base < kConsolePortSpan)
      from->port = uint16_t(from->port - base);
    if (sender != 0) {
      // A console known by its identity: shown under its handle, from the
      // console port it sent to (the same on both ends), whatever its
      // address and port on the wire.
      from->address.s_addr = sender;
      from->port = ownPort >= base && ownPort - base < kConsolePortSpan ? uint16_t(ownPort - base) : ownPort;
    }
  }
  return int(n);
#else
  return SOCKET_ERROR;
#endif
}

int NetDll_closesocket(SOCKET s) {
#ifndef _WIN32
  if (s == INVALID_SOCKET) return SOCKET_ERROR;
  zorn::xapi::ReleaseSocketDatagrams(int(s));
  {
    std::lock_guard<std::mutex> hold(Sockets().lock);
    Sockets().consoleSockets.erase(s);
  }
  return ::close(int(s)) == 0 ? 0 : SOCKET_ERROR;
#else
  return SOCKET_ERROR;
#endif
}

namespace zorn::xapi {

bool GivenNetIp(IN_ADDR* address) {
  const std::string& text = FLAGS_net_ip_storage_();
  return !text.empty() && ParseInAddr(text.c_str(), address);
}

uint32_t ConsoleBindAddress() {
  IN_ADDR given{};
  if (GivenNetIp(&given)) return given.s_addr;
  uint32_t local = 0;
  if (BrokerConfigured() && BrokerLocalAddress(&local)) return local;
  return 0x7F000001u;
}

}  // namespace zorn::xapi

bool ParseInAddr(const char* text, IN_ADDR* address) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  char tail = 0;
  if (text == nullptr || std::sscanf(text, "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4) return false;
  if (a > 255 || b > 255 || c > 255 || d > 255) return false;
  address->s_addr = (a << 24) | (b << 16) | (c << 8) | d;
  return true;
}
