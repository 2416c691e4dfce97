// A client's line to the session broker over TCP, for the programs and
// tests that talk to it beside the consoles: a request is sent as a frame
// and its reply waited for, past the notices the broker sends on its own,
// for at most the line's time-out.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "runtime/broker/broker_protocol.h"

namespace broker {

class BrokerLine {
 public:
  // A line to "host:port" (IPv4); the wait for a reply ends `timeoutMs`
  // after its request was sent.
  BrokerLine(const std::string& hostPort, int timeoutMs);
  // A line to the broker's port on 127.0.0.1.
  BrokerLine(uint16_t port, int timeoutMs);
  ~BrokerLine();
  BrokerLine(const BrokerLine&) = delete;
  BrokerLine& operator=(const BrokerLine&) = delete;

  bool ok() const { return fd_ >= 0; }
  void Close();
  // The bytes as they are, framed or not; false when not all were sent.
  bool SendRaw(const uint8_t* bytes, size_t n);
  // Sends a request under the next request id and takes the first reply
  // that comes (a frame with the reply bit), skipping notices: true with it
  // in `reply`, false when the line broke or the time-out passed first.
  bool Exchange(uint16_t op, const Bytes& body, BrokerFrame* reply);
  // The reply's body (its status first) when the first reply is the one to
  // this request; empty otherwise.
  Bytes Call(uint16_t op, const Bytes& body);
  uint32_t LastRequestId() const { return id_; }

 private:
  using Clock = std::chrono::steady_clock;
  void Connect(uint32_t address, uint16_t port);

  int fd_ = -1;
  uint32_t id_ = 0;
  std::chrono::milliseconds timeout_;
  FrameDecoder decoder_;
};

}  // namespace broker
