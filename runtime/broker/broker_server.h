// The session broker's TCP front: it listens on one IPv4 address (127.0.0.1
// unless told another), reads frames from each connection on one thread,
// tells the broker the address each connection comes from, answers every
// request with the broker and ends a connection's sessions when it closes or
// sends a broken stream. The requests it refuses are named on standard error. In-process
// in tests; the session_broker program runs one.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/broker/session_broker.h"

namespace broker {

class BrokerServer {
 public:
  BrokerServer() = default;
  BrokerServer(const BrokerServer&) = delete;
  BrokerServer& operator=(const BrokerServer&) = delete;
  ~BrokerServer() { Stop(); }

  // Listens on 127.0.0.1:port (0: a free port); false when it cannot. The
  // test operations are taken only with `testOperations`.
  bool Start(uint16_t port, bool testOperations = false) { return Start(0x7F000001u, port, testOperations); }
  // Listens on address:port (an IPv4 address in host order; 0 for every
  // address of the machine).
  bool Start(uint32_t address, uint16_t port, bool testOperations);
  uint16_t Port() const { return port_; }
  void Stop();
  // The broker's dump, taken under its lock.
  std::string Dump();
  size_t SessionCount();
  void ScriptFail(uint32_t count, uint32_t code, uint16_t op = 0);
  void ScriptHold(uint32_t count);

 private:
  void Run();

  SessionBroker broker_;
  std::mutex mutex_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  int listenSocket_ = -1;
  uint16_t port_ = 0;
};

}  // namespace broker
