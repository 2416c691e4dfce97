// The session broker's TCP front: it listens on one IPv4 address (127.0.0.1
// unless told another), reads frames from each connection on one thread,
// tells the broker the address each connection comes from, answers every
// request with the broker and ends a connection's sessions when it closes or
// sends a broken stream. Each connection is a secure channel (secure_channel.h) under the
// broker's identity from its store: the console proves its identity in the
// handshake, and the broker takes frames only once it has. The requests it
// refuses and the channels that break are named on standard error. A
// client that has not proved its identity within the handshake's wait
// (kBrokerHandshakeWaitMs unless told another) is closed and named: a
// connection that never completes the handshake holds nothing of the
// broker's for long.
// In-process in tests; the session_broker program runs one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/broker/secure_channel.h"
#include "runtime/broker/session_broker.h"

namespace broker {

// How long a client may take from its connection to the end of its
// handshake (ms): well above the handshake's three messages over a slow,
// lossy link (each a round trip of some hundred ms, a lost segment sent
// again within a second or two).
inline constexpr int kBrokerHandshakeWaitMs = 5000;

class BrokerServer {
 public:
  // Over the store (one of the run only when none is given).
  explicit BrokerServer(std::unique_ptr<BrokerStore> store = nullptr) : broker_(std::move(store)) {}
  BrokerServer(const BrokerServer&) = delete;
  BrokerServer& operator=(const BrokerServer&) = delete;
  ~BrokerServer() { Stop(); }

  // Listens on 127.0.0.1:port (0: a free port); false when it cannot (or
  // its store has no identity for it). The test operations are taken only
  // with `testOperations`.
  bool Start(uint16_t port, bool testOperations = false) { return Start(0x7F000001u, port, testOperations); }
  // Listens on address:port (an IPv4 address in host order; 0 for every
  // address of the machine).
  bool Start(uint32_t address, uint16_t port, bool testOperations);
  uint16_t Port() const { return port_; }
  // The handshake's wait (ms) for the clients that connect from now on;
  // set before Start.
  void SetHandshakeWait(int ms) { handshakeWaitMs_ = ms; }
  // The broker's identity, which consoles pin at their first meeting.
  const ChannelIdentity& Identity() const { return identity_; }
  void Stop();
  // The broker's dump, taken under its lock.
  std::string Dump();
  size_t SessionCount();
  void ScriptFail(uint32_t count, uint32_t code, uint16_t op = 0);
  void ScriptHold(uint32_t count);
  // Before Start: told of each statistics moment (SessionBroker::SetStatsProbe)
  // on the broker's thread.
  void SetStatsProbe(std::function<void(StatsMoment, uint32_t)> probe) {
    broker_.SetStatsProbe(std::move(probe));
  }

 private:
  void Run();

  SessionBroker broker_;
  ChannelIdentity identity_;
  std::mutex mutex_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  int listenSocket_ = -1;
  uint16_t port_ = 0;
  std::atomic<int> handshakeWaitMs_{kBrokerHandshakeWaitMs};
};

}  // namespace broker
