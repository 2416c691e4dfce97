// What a client's byte stream does to the session broker: the input is cut
// into frames by the broker's decoder and every frame is answered by a
// broker that takes no test operations (two clients take turns by the
// frame's request id), as the server does. A reply always carries at least
// its status; a frame never comes out longer than the limit; the broker
// never holds a session of a client after both went away; and two consoles
// after them are answered as by a broker that never saw the stream: the
// host's session is created, joined, found by the guest's search, started,
// ended and deleted.
//
// Input: the stream's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/blob.h"
#include "runtime/broker/broker_protocol.h"
#include "runtime/broker/session_broker.h"

namespace {

uint32_t Status(const broker::Bytes& reply) {
  if (reply.size() < 4) __builtin_trap();
  return LoadBE32(reply.data());
}

// A request of a console that must be answered with status 0.
broker::Bytes MustAnswer(broker::SessionBroker* b, uint32_t client, uint16_t op, const broker::Bytes& body) {
  broker::Bytes reply = b->Handle(client, op, body);
  if (Status(reply) != 0) __builtin_trap();
  return reply;
}

broker::Bytes HelloBody(uint64_t xuid, uint8_t ipLast) {
  broker::Bytes b;
  broker::PutU64(&b, xuid);
  broker::PutU8(&b, 0);
  broker::PutU32(&b, 0x7F000000u | ipLast);
  b.resize(b.size() + 36, ipLast);
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 16) return 0;
  broker::FrameDecoder decoder;
  broker::SessionBroker sessions;
  // Every client's channel proved the same identity (the stream's two and
  // the two consoles after them): a player the stream registered is still
  // the consoles' to name.
  const broker::IdentityKey identity{1};
  for (uint32_t client = 0; client < 4; ++client) sessions.Authenticate(client, identity);
  decoder.Append(data, size);
  broker::BrokerFrame frame;
  while (decoder.Next(&frame) == 1) {
    if (frame.body.size() + broker::kBrokerHeaderBytes > broker::kBrokerMaxFrameBytes) __builtin_trap();
    Status(sessions.Handle(frame.requestId & 1, frame.op, frame.body));  // never held: no scripts
  }
  sessions.Disconnect(0);
  sessions.Disconnect(1);
  if (sessions.SessionCount() != 0) __builtin_trap();

  // Two consoles after the stream (2: the host, 3: the guest).
  constexpr uint64_t kHost = 0x0009000000000102ull, kGuest = 0x0009000000000103ull;
  MustAnswer(&sessions, 2, broker::kOpHello, HelloBody(kHost, 2));
  MustAnswer(&sessions, 3, broker::kOpHello, HelloBody(kGuest, 3));
  broker::Bytes create;
  for (uint32_t w : {broker::kSessionFlagHost, 2u, 0u}) broker::PutU32(&create, w);
  const broker::Bytes created = MustAnswer(&sessions, 2, broker::kOpCreate, create);
  if (created.size() < 12) __builtin_trap();
  uint8_t id[8];
  std::memcpy(id, created.data() + 4, 8);

  broker::Bytes join(id, id + 8);
  broker::PutU32(&join, 2);
  for (uint64_t xuid : {kHost, kGuest}) {
    broker::PutU64(&join, xuid);
    broker::PutU8(&join, 0);
  }
  MustAnswer(&sessions, 2, broker::kOpJoin, join);
  broker::Bytes search;
  broker::PutU32(&search, 64);
  const broker::Bytes found = MustAnswer(&sessions, 3, broker::kOpSearch, search);
  if (found.size() < 16 || LoadBE32(found.data() + 4) != 1 || std::memcmp(found.data() + 8, id, 8) != 0)
    __builtin_trap();
  const broker::Bytes byId(id, id + 8);
  MustAnswer(&sessions, 2, broker::kOpStart, byId);
  MustAnswer(&sessions, 2, broker::kOpEnd, byId);
  MustAnswer(&sessions, 2, broker::kOpDelete, byId);
  sessions.Disconnect(2);
  sessions.Disconnect(3);
  if (sessions.SessionCount() != 0) __builtin_trap();
  return 0;
}
