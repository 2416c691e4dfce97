/*
 * Serves the broker's clients from one thread, which polls the listening socket and every
 * connection. Bytes received go into the connection's SecureChannel; once its handshake is done
 * the client is authenticated with broker_, and each frame cut from the channel is handled there
 * and its reply sealed and sent back. A client's socket descriptor doubles as its id in broker_.
 * The connections belong to the thread alone, while broker_ is shared with the public methods and
 * reached under mutex_. Start must succeed before clients are served, and Stop joins the thread
 * before closing the listening socket.
 */
#include "runtime/broker/broker_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace broker {
namespace {

// What the thread keeps for one client. The channel is built with false, the opposite of the
// connecting side in BrokerLine. The flag authenticated makes sure that broker_ is told the proved
// identity once, though Established() stays true on later reads.
struct Connection {
  Connection(const ChannelIdentity& identity, uint32_t from, std::chrono::steady_clock::time_point deadline)
      : channel(false, identity), address(from), handshakeDeadline(deadline) {}
  SecureChannel channel;
  bool authenticated = false;
  uint32_t address = 0;  // where it connected from (host order)
  std::chrono::steady_clock::time_point handshakeDeadline;
};

// Writes all of the bytes (the socket is blocking for writes); false on a
// broken connection.
bool SendAll(int fd, const Bytes& bytes) {
  // A send may take only part of the bytes, so the loop goes on from where the last one ended.
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return false;
    at += size_t(n);
  }
  return true;
}

// The poll's wait (ms): short, so a stop is seen quickly.
constexpr int kBrokerPollMs = 20;
// The most connections taken in at one wake-up.
constexpr int kBrokerAcceptsAtOnce = 64;

// Closes the clients whose handshake's wait has run out, each named: what
// they sent so far was read before (a handshake that arrived in time is
// taken whatever moment the broker's thread reads it).
template <typename Connections, typename Drop>
void CloseUnproved(Connections* connections, const Drop& drop) {
  const auto now = std::chrono::steady_clock::now();
  // Late clients are collected first because drop erases from the map, which would invalidate the
  // iterator of a loop still walking it.
  std::vector<int> late;
  for (const auto& [fd, c] : *connections)
    if (!c->channel.Established() && now >= c->handshakeDeadline) late.push_back(fd);
  for (const int fd : late) {
    std::fprintf(stderr,
                 "session_broker: client %d (from %s) proved no identity within the handshake's wait; its "
                 "connection is closed\n",
                 fd, AddressText((*connections)[fd]->address).c_str());
    std::fflush(stderr);
    drop(fd);
  }
}

}  // namespace

bool BrokerServer::Start(uint32_t listenAddress, uint16_t port, bool testOperations) {
  // A server that already listens refuses a second start and keeps running as it was.
  if (listenSocket_ >= 0) return false;
  {
    std::lock_guard lock(mutex_);
    uint8_t seed[kIdentitySeedBytes];
    // The identity is settled before a socket exists, so a store without a seed fails the start
    // with nothing to close.
    if (!broker_.Store().BrokerSeed(seed)) return false;
    identity_ = IdentityFromSeed(seed);
    std::fill(std::begin(seed), std::end(seed), uint8_t(0));
    broker_.AllowTestOperations(testOperations);
    broker_.SetLog([](const std::string& line) {
      std::fprintf(stderr, "session_broker: %s\n", line.c_str());
      std::fflush(stderr);
    });
  }
  // Its accepts never block: each wake-up takes every connection waiting.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(listenAddress);
  address.sin_port = htons(port);
  // The bound address is read back into the same structure: asked for port 0, the system picks
  // one, and port_ then holds the real number.
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, SOMAXCONN) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    return false;
  }
  // The socket and the stop flag are set before the thread is created, since Run reads both from
  // its first round.
  listenSocket_ = fd;
  port_ = ntohs(address.sin_port);
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void BrokerServer::Stop() {
  // The thread sees the flag at its next round, after a poll of at most 20 ms if idle. Joining
  // before the close keeps Run from polling a closed descriptor. A second call finds nothing to
  // join or close.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listenSocket_ >= 0) ::close(listenSocket_);
  listenSocket_ = -1;
}

std::string BrokerServer::Dump() {
  // The thread may be inside broker_ at this moment, so this and the other public calls into it
  // wait for the same lock.
  std::lock_guard lock(mutex_);
  return broker_.Dump();
}

void BrokerServer::ScriptFail(uint32_t count, uint32_t code, uint16_t op) {
  std::lock_guard lock(mutex_);
  broker_.ScriptFail(count, code, op);
}

void BrokerServer::ScriptHold(uint32_t count) {
  std::lock_guard lock(mutex_);
  broker_.ScriptHold(count);
}

size_t BrokerServer::SessionCount() {
  std::lock_guard lock(mutex_);
  return broker_.SessionCount();
}

void BrokerServer::Run() {
  std::map<int, std::unique_ptr<Connection>> connections;
  auto drop = [&](int fd) {
    {
      // broker_ forgets the client before the descriptor is closed: the system may give the number
      // to the next connection, which would otherwise meet the old client's state.
      std::lock_guard lock(mutex_);
      broker_.Disconnect(uint32_t(fd));
    }
    ::close(fd);
    connections.erase(fd);
  };
  while (!stop_) {
    // The list is rebuilt each round with the listening socket at index 0 and the clients from 1
    // on. A client accepted in this round is first polled in the next.
    std::vector<pollfd> fds{{listenSocket_, POLLIN, 0}};
    for (const auto& [fd, c] : connections) fds.push_back({fd, POLLIN, 0});
    // A quiet wait and a failed poll take the same path, so handshake deadlines are enforced even
    // when no socket has anything to report.
    if (::poll(fds.data(), fds.size(), kBrokerPollMs) <= 0) {
      CloseUnproved(&connections, drop);
      continue;
    }
    // The connections waiting, a bounded number at a time (the clients
    // already in are served between).
    for (int taken = 0; (fds[0].revents & POLLIN) != 0 && taken < kBrokerAcceptsAtOnce; ++taken) {
      sockaddr_in from{};
      socklen_t length = sizeof from;
      // Blocking for the sends, as every client's socket is.
      const int client = ::accept4(listenSocket_, reinterpret_cast<sockaddr*>(&from), &length, SOCK_CLOEXEC);
      // The listening socket does not block, so an empty queue ends the loop here before the limit
      // of 64 is reached.
      if (client < 0) break;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(handshakeWaitMs_);
      connections[client] = std::make_unique<Connection>(identity_, ntohl(from.sin_addr.s_addr), deadline);
      std::lock_guard lock(mutex_);
      broker_.Connected(uint32_t(client), ntohl(from.sin_addr.s_addr));
    }
    for (size_t i = 1; i < fds.size(); ++i) {
      // Hang-ups and errors also set revents though only POLLIN was asked for; the recv below then
      // reports them and the client is dropped.
      if (fds[i].revents == 0) continue;
      const int fd = fds[i].fd;
      uint8_t buffer[4096];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) {
        drop(fd);
        continue;
      }
      // The lookup finds an entry for each polled client: in this loop a client is dropped only in
      // its own turn, and accepting is over, so no number changes hands midway.
      Connection& c = *connections[fd];
      Bytes handshake;
      bool alive = c.channel.Append(buffer, size_t(n), &handshake);
      if (alive && !handshake.empty()) alive = SendAll(fd, handshake);
      // One read can hold the handshake's end and the first requests, so the identity is passed on
      // before the frame loop below runs.
      if (alive && c.channel.Established() && !c.authenticated) {
        c.authenticated = true;
        std::lock_guard lock(mutex_);
        broker_.Authenticate(uint32_t(fd), c.channel.PeerIdentity());
      }
      // When Append fails, the frame loop is skipped and got stays 0, so the message after the
      // loop is left for breaks that Next finds.
      if (c.channel.Broken()) {
        std::fprintf(stderr, "session_broker: the channel of client %d broke: %s\n", fd,
                     c.channel.Failure().c_str());
        std::fflush(stderr);
      }
      BrokerFrame frame;
      int got = 0;
      // Every whole frame is taken now: its bytes have left the socket, so poll would not wake for
      // them again.
      while (alive && (got = c.channel.Next(&frame)) == 1) {
        BrokerFrame reply;
        reply.op = uint16_t(frame.op | kBrokerReplyBit);
        reply.requestId = frame.requestId;
        {
          // The lock covers the handling alone. The send after it can block on a slow client and
          // must not hold up callers of the public methods.
          std::lock_guard lock(mutex_);
          reply.body = broker_.Handle(uint32_t(fd), frame.op, frame.body);
        }
        // A held request (a test's script) is never answered.
        if (!reply.body.empty()) alive = SendAll(fd, c.channel.Seal(reply));
      }
      if (got < 0) {
        std::fprintf(stderr, "session_broker: the channel of client %d broke: %s\n", fd,
                     c.channel.Failure().c_str());
        std::fflush(stderr);
      }
      if (!alive || got < 0) drop(fd);  // a broken stream ends the connection
    }
    // Deadlines are checked after the reads, so a handshake already waiting in a socket polled
    // this round is counted before its client is judged.
    CloseUnproved(&connections, drop);
  }
  for (auto it = connections.begin(); it != connections.end();) {
    const int fd = it->first;
    // The iterator moves on before drop erases the entry it stood on. Going through drop also
    // tells broker_ that each remaining client is gone.
    ++it;
    drop(fd);
  }
}

}  // namespace broker
