// A client of the session broker for its tests: requests as frames over
// TCP on 127.0.0.1, each waiting for its reply, on the broker's line.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/broker_line.h"
#include "runtime/broker/broker_protocol.h"
#include "runtime/broker/session_broker.h"

namespace broker_test {

// A body of 32-bit words.
inline broker::Bytes Words(std::initializer_list<uint32_t> words) {
  broker::Bytes b;
  for (uint32_t w : words) broker::PutU32(&b, w);
  return b;
}

using broker::Bytes;

// A session id followed by 32-bit words.
inline Bytes WithId(const uint8_t* id, std::initializer_list<uint32_t> words = {}) {
  Bytes b(id, id + 8);
  for (uint32_t w : words) broker::PutU32(&b, w);
  return b;
}

// A join or leave of the session: its members {player, private slot}.
inline Bytes Members(const uint8_t* id, std::initializer_list<std::pair<uint64_t, uint8_t>> members) {
  Bytes b = WithId(id, {uint32_t(members.size())});
  for (const auto& [xuid, priv] : members) {
    broker::PutU64(&b, xuid);
    broker::PutU8(&b, priv);
  }
  return b;
}

// A local user's context, and its property.
inline Bytes Context(uint32_t user, uint32_t id, uint32_t value) {
  Bytes b;
  for (uint32_t w : {user, id, value}) broker::PutU32(&b, w);
  return b;
}

inline Bytes Property(uint32_t user, uint32_t id, const Bytes& value) {
  Bytes b;
  for (uint32_t w : {user, id, uint32_t(value.size())}) broker::PutU32(&b, w);
  b.insert(b.end(), value.begin(), value.end());
  return b;
}

// A statistics write of one view's columns {id, type, value}.
inline Bytes StatsWrite(const Bytes& session, uint64_t xuid, uint32_t view,
                        std::initializer_list<std::tuple<uint16_t, uint8_t, Bytes>> columns) {
  Bytes b = session;
  broker::PutU64(&b, xuid);
  broker::PutU32(&b, 1);
  broker::PutU32(&b, view);
  broker::PutU32(&b, uint32_t(columns.size()));
  for (const auto& [id, type, value] : columns) {
    broker::PutU8(&b, uint8_t(id >> 8));
    broker::PutU8(&b, uint8_t(id));
    broker::PutU8(&b, type);
    broker::PutU32(&b, uint32_t(value.size()));
    b.insert(b.end(), value.begin(), value.end());
  }
  return b;
}

// A read of the users' rows of a view, these columns wanted.
inline Bytes StatsRead(uint32_t view, std::initializer_list<uint16_t> columns,
                       std::initializer_list<uint64_t> users) {
  Bytes b;
  broker::PutU32(&b, view);
  broker::PutU32(&b, uint32_t(columns.size()));
  for (uint16_t c : columns) {
    broker::PutU8(&b, uint8_t(c >> 8));
    broker::PutU8(&b, uint8_t(c));
  }
  broker::PutU32(&b, uint32_t(users.size()));
  for (uint64_t u : users) broker::PutU64(&b, u);
  return b;
}

// Long enough for any reply of a broker in the same test; a reply that
// never comes fails the call rather than hanging the test.
inline constexpr int kClientTimeoutMs = 30000;

class Client {
 public:
  explicit Client(uint16_t port, const broker::ChannelIdentity* identity = nullptr)
      : line_(port, kClientTimeoutMs, identity) {}
  // The identity the client's channel proved.
  const std::array<uint8_t, 32>& Identity() const { return line_.Identity().publicKey; }
  const std::array<uint8_t, 32>& BrokerIdentity() const { return line_.BrokerIdentity(); }
  void Close() { line_.Close(); }
  bool Ok() const { return line_.ok(); }
  void SendRaw(const uint8_t* bytes, size_t n) { EXPECT_TRUE(line_.SendRaw(bytes, n)); }
  bool SendFrame(const broker::BrokerFrame& frame) { return line_.SendFrame(frame); }
  // Sends a request and waits for its reply's body.
  Bytes Call(uint16_t op, const Bytes& body) {
    broker::BrokerFrame reply;
    if (!line_.Exchange(op, body, &reply)) return {};
    EXPECT_EQ(reply.op, op | broker::kBrokerReplyBit);
    EXPECT_EQ(reply.requestId, line_.LastRequestId());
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
  broker::BrokerLine line_;
};

// The session broker in process, as the server calls it, with its log.
class InProcessBrokerTest : public ::testing::Test {
 protected:
  InProcessBrokerTest() {
    broker_.SetLog([this](const std::string& line) { log_.push_back(line); });
  }
  // The hello of a client whose channel proved `identity` (by default one
  // of its player's), from 127.0.0.ipLast.
  Bytes Hello(uint32_t client, uint64_t xuid, uint8_t ipLast) {
    broker::IdentityKey identity{};
    StoreBE64(identity.data(), xuid);
    return Hello(client, xuid, ipLast, identity);
  }
  Bytes Hello(uint32_t client, uint64_t xuid, uint8_t ipLast, const broker::IdentityKey& identity) {
    broker_.Authenticate(client, identity);
    Bytes b;
    broker::PutU64(&b, xuid);
    broker::PutU8(&b, 1);
    broker::PutU8(&b, uint8_t('A' + ipLast));
    broker::PutU32(&b, 0x7F000000u | ipLast);
    broker::PutRaw(&b, Bytes(36, ipLast).data(), 36);
    return broker_.Handle(client, broker::kOpHello, b);
  }
  static uint32_t Status(const Bytes& reply) {
    return reply.size() >= 4 ? LoadBE32(reply.data()) : 0xFFFFFFFFu;
  }
  uint32_t Ask(uint32_t client, uint16_t op, const Bytes& body) {
    return Status(broker_.Handle(client, op, body));
  }
  // The log's lines that hold `text`.
  size_t LinesWith(const std::string& text) const {
    size_t n = 0;
    for (const std::string& line : log_) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  broker::SessionBroker broker_;
  std::vector<std::string> log_;
};

}  // namespace broker_test
