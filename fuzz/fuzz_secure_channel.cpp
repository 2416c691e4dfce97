// The broker channel (runtime/broker/secure_channel.h) fed what a peer may
// send: its handshake messages and the secret stream's frames after it.
//
// Input: a mode byte, then the mode's bytes.
//   mode % 3 == 0: the broker's side takes the bytes as a console's, in
//     pieces of (mode / 3) % 7 + 1 bytes;
//   mode % 3 == 1: a console's side, its hello sent, takes them as the
//     broker's answer, in pieces as above;
//   mode % 3 == 2: a console and a broker complete a real handshake, then
//     the bytes are a script of what reaches the broker: records
//     {u8 kind, u8 n, n bytes}; kind % 5: 0 a frame sealed by the console
//     (operation and request id from the first bytes, the rest its body)
//     delivered whole, 1 the same with one byte changed (at n's first byte
//     modulo its length), 2 the same cut short by one byte or more, 3 the
//     last frame delivered again, 4 the n bytes as they are.
// Whatever comes, a channel once broken stays broken and yields nothing;
// no frame comes out before the handshake ends; every frame that comes out
// is the next one the console sealed, exactly (bytes that only repeat a
// sealed frame, such as a cut one completed by what follows, open as it);
// and while nothing was changed, cut, replayed or stray, every frame
// delivered comes out.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/secure_channel.h"

namespace {

using broker::Bytes;

const broker::ChannelIdentity& FixedIdentity(uint8_t fill) {
  static broker::ChannelIdentity identities[2];
  static bool made = false;
  if (!made) {
    uint8_t seed[broker::kIdentitySeedBytes];
    for (int i = 0; i < 2; ++i) {
      std::memset(seed, 0x40 + i, sizeof seed);
      identities[i] = broker::IdentityFromSeed(seed);
    }
    made = true;
  }
  return identities[fill & 1];
}

// The channel after every append: broken stays broken, established is not
// broken, and no frame comes out of a broken or unfinished one.
void CheckState(broker::SecureChannel* c, bool wasBroken) {
  if (wasBroken && !c->Broken()) __builtin_trap();
  if (c->Established() && c->Broken()) __builtin_trap();
  if (!c->Established()) {
    broker::BrokerFrame f;
    const int got = c->Next(&f);
    if (got == 1) __builtin_trap();
    if (c->Broken() && got != -1) __builtin_trap();
  }
}

void FeedRaw(broker::SecureChannel* c, const uint8_t* data, size_t size, size_t piece) {
  for (size_t at = 0; at < size; at += piece) {
    const bool wasBroken = c->Broken();
    Bytes reply;
    const bool alive = c->Append(data + at, std::min(piece, size - at), &reply);
    if (alive == c->Broken()) __builtin_trap();
    if (wasBroken && !reply.empty()) __builtin_trap();
    CheckState(c, wasBroken);
    broker::BrokerFrame f;
    while (c->Next(&f) == 1) {
      if (f.body.size() + broker::kBrokerHeaderBytes > broker::kBrokerMaxFrameBytes) __builtin_trap();
    }
  }
}

// A real handshake between a console and a broker; false when it fails
// (it never should).
bool Handshake(broker::SecureChannel* console, broker::SecureChannel* server) {
  Bytes toServer = console->Start(), toConsole;
  for (int round = 0; round < 4 && !(console->Established() && server->Established()); ++round) {
    if (!toServer.empty() && !server->Append(toServer.data(), toServer.size(), &toConsole)) return false;
    toServer.clear();
    if (!toConsole.empty() && !console->Append(toConsole.data(), toConsole.size(), &toServer)) return false;
    toConsole.clear();
  }
  if (!toServer.empty() && !server->Append(toServer.data(), toServer.size(), &toConsole)) return false;
  return console->Established() && server->Established();
}

void RunScript(const uint8_t* data, size_t size) {
  broker::SecureChannel console(true, FixedIdentity(0));
  broker::SecureChannel server(false, FixedIdentity(1));
  if (!Handshake(&console, &server)) __builtin_trap();
  if (server.PeerIdentity() != FixedIdentity(0).publicKey) __builtin_trap();
  std::vector<broker::BrokerFrame> sealed;  // every frame the console sealed, in order
  size_t opened = 0;                        // of them, the ones that came out
  Bytes last;
  bool tampered = false;
  size_t at = 0;
  while (at + 2 <= size) {
    const uint8_t kind = data[at] % 5;
    const size_t n = std::min<size_t>(data[at + 1], size - at - 2);
    const uint8_t* bytes = data + at + 2;
    at += 2 + n;
    Bytes wire;
    if (kind <= 2) {
      broker::BrokerFrame frame;
      frame.op = n >= 2 ? uint16_t((bytes[0] << 8) | bytes[1]) : 0;
      frame.requestId = n >= 3 ? bytes[2] : 0;
      if (n > 3) frame.body.assign(bytes + 3, bytes + n);
      wire = console.Seal(frame);
      if (wire.size() <= 4) __builtin_trap();
      last = wire;
      sealed.push_back(frame);
      if (kind == 1) {
        wire[(n != 0 ? bytes[0] : 0) % wire.size()] ^= 0x01;
        tampered = true;
      } else {
        wire.resize(wire.size() - 1 - (n != 0 ? bytes[0] % (wire.size() - 1) : 0));
        tampered = true;
      }
    } else if (kind == 3) {
      if (last.empty()) continue;
      wire = last;
      tampered = true;
    } else {
      if (n == 0) continue;
      wire.assign(bytes, bytes + n);
      tampered = true;
    }
    const bool wasBroken = server.Broken();
    Bytes reply;
    server.Append(wire.data(), wire.size(), &reply);
    if (!reply.empty()) __builtin_trap();  // the handshake is over
    if (wasBroken && !server.Broken()) __builtin_trap();
    broker::BrokerFrame got;
    int r = 0;
    while ((r = server.Next(&got)) == 1) {
      if (opened == sealed.size()) __builtin_trap();
      const broker::BrokerFrame& want = sealed[opened++];
      if (got.op != want.op || got.requestId != want.requestId || got.body != want.body) __builtin_trap();
    }
    if (r == -1 && !server.Broken()) __builtin_trap();
    if (server.Broken() && server.Next(&got) != -1) __builtin_trap();
    if (!tampered && opened != sealed.size()) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 1u << 16) return 0;
  const uint8_t mode = data[0];
  const size_t piece = size_t(mode / 3) % 7 + 1;
  switch (mode % 3) {
    case 0: {
      broker::SecureChannel server(false, FixedIdentity(1));
      if (!server.Start().empty()) __builtin_trap();
      if (!server.Seal({1, 1, {}}).empty()) __builtin_trap();
      FeedRaw(&server, data + 1, size - 1, piece);
      break;
    }
    case 1: {
      broker::SecureChannel console(true, FixedIdentity(0),
                                    [](const uint8_t*, std::string*) { return true; });
      if (console.Start().empty()) __builtin_trap();
      FeedRaw(&console, data + 1, size - 1, piece);
      break;
    }
    default:
      RunScript(data + 1, size - 1);
      break;
  }
  return 0;
}
