// A client's line to the session broker over TCP, for the programs and
// tests that talk to it beside the consoles: the secure channel's handshake
// under the line's identity (its own new one unless given), then a request
// is sent as a frame and its reply waited for, past the notices the broker
// sends on its own, for at most the line's time-out.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/broker/broker_protocol.h"
#include "runtime/broker/secure_channel.h"

namespace broker {

class BrokerLine {
 public:
  // A line to "host:port" (IPv4); the wait for a reply ends `timeoutMs`
  // after its request was sent.
  BrokerLine(const std::string& hostPort, int timeoutMs, const ChannelIdentity* identity = nullptr);
  // A line to the broker's port on 127.0.0.1.
  BrokerLine(uint16_t port, int timeoutMs, const ChannelIdentity* identity = nullptr);
  ~BrokerLine();
  BrokerLine(const BrokerLine&) = delete;
  BrokerLine& operator=(const BrokerLine&) = delete;

  // Connected, and the handshake done.
  bool ok() const { return fd_ >= 0 && channel_ && channel_->Established(); }
  void Close();
  // The identity the line proved, and the broker's.
  const ChannelIdentity& Identity() const { return identity_; }
  const std::array<uint8_t, kIdentityKeyBytes>& BrokerIdentity() const { return channel_->PeerIdentity(); }
  // The bytes as they are on the wire, not sealed; false when not all were
  // sent.
  bool SendRaw(const uint8_t* bytes, size_t n);
  // A frame sealed on the channel, as the line's requests are.
  bool SendFrame(const BrokerFrame& frame);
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
  // Reads once within the time-out left; false when the line broke.
  bool ReadSome(Clock::time_point deadline);

  int fd_ = -1;
  uint32_t id_ = 0;
  std::chrono::milliseconds timeout_;
  ChannelIdentity identity_;
  std::unique_ptr<SecureChannel> channel_;
};

}  // namespace broker
