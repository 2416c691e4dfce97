// A raw client of the session broker for its tests: requests as frames
// over TCP on 127.0.0.1, each waiting for its reply.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "base/blob.h"
#include "runtime/broker/broker_protocol.h"

namespace broker_test {

using broker::Bytes;

class Client {
 public:
  explicit Client(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    ok_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Client() { Close(); }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool ok() const { return ok_; }
  void SendRaw(const uint8_t* bytes, size_t n) { EXPECT_EQ(::send(fd_, bytes, n, 0), ssize_t(n)); }
  // Sends a request and waits for its reply's body.
  Bytes Call(uint16_t op, const Bytes& body) {
    broker::BrokerFrame f{op, ++id_, body};
    const Bytes wire = broker::EncodeFrame(f);
    EXPECT_EQ(::send(fd_, wire.data(), wire.size(), 0), ssize_t(wire.size()));
    broker::BrokerFrame reply;
    for (;;) {
      if (decoder_.Next(&reply) == 1) break;
      uint8_t buffer[4096];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return {};
      decoder_.Append(buffer, size_t(n));
    }
    EXPECT_EQ(reply.op, op | broker::kBrokerReplyBit);
    EXPECT_EQ(reply.requestId, id_);
    return reply.body;
  }
  uint32_t Status(uint16_t op, const Bytes& body, Bytes* rest = nullptr) {
    const Bytes reply = Call(op, body);
    if (reply.size() < 4) return 0xFFFFFFFFu;
    if (rest != nullptr) rest->assign(reply.begin() + 4, reply.end());
    return LoadBE32(reply.data());
  }
  uint32_t Hello(uint64_t xuid, const std::string& name, uint8_t ipLast) {
    Bytes b;
    broker::PutU64(&b, xuid);
    broker::PutU8(&b, uint8_t(name.size()));
    broker::PutRaw(&b, reinterpret_cast<const uint8_t*>(name.data()), name.size());
    broker::PutU32(&b, 0x7F000000u | ipLast);
    uint8_t block[36] = {};
    block[4] = 127;
    block[7] = ipLast;
    broker::PutRaw(&b, block, sizeof block);
    return Status(broker::kOpHello, b);
  }

 private:
  int fd_ = -1;
  bool ok_ = false;
  uint32_t id_ = 0;
  broker::FrameDecoder decoder_;
};

}  // namespace broker_test
