// The session service's channel between a console and the session broker,
// encrypted and authenticated with libsodium. Each side has an identity (an
// Ed25519 key pair: the console's kept in its user folder, the broker's in
// its data file). The handshake, three messages framed as the broker's
// frames are (a big-endian u32 length, then the bytes):
//   client: "ZBC1", its ephemeral X25519 key
//   broker: its ephemeral key, its identity, its signature over both
//           ephemeral keys and its identity, its stream header
//   client: its stream header, then sealed: its identity and its signature
//           over both ephemeral keys and both identities
// Both sides derive a key for each direction from the ephemeral keys
// (crypto_kx), and every later frame is one message of an XChaCha20-Poly1305
// secret stream (crypto_secretstream) holding the broker frame's operation,
// request id and body: a frame changed, cut, dropped, replayed or reordered
// does not open, and the channel is broken from then on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/broker/broker_protocol.h"

namespace broker {

inline constexpr size_t kIdentityKeyBytes = 32;
inline constexpr size_t kIdentitySeedBytes = 32;

struct ChannelIdentity {
  std::array<uint8_t, kIdentityKeyBytes> publicKey{};
  std::array<uint8_t, 64> secretKey{};
};

// A new identity from the system's secure random source.
ChannelIdentity NewChannelIdentity();
// The identity of a seed (the form an identity is kept in).
ChannelIdentity IdentityFromSeed(const uint8_t seed[kIdentitySeedBytes]);
void IdentitySeed(const ChannelIdentity& identity, uint8_t seed[kIdentitySeedBytes]);
// The identity's key as text (lower-case hex).
std::string IdentityText(const uint8_t key[kIdentityKeyBytes]);

// The console's side asks whether it takes the broker's identity: true, or
// false with the reason in *why (the channel then breaks with it).
using ServerCheck = std::function<bool(const uint8_t identity[kIdentityKeyBytes], std::string* why)>;

class SecureChannel {
 public:
  // The console's side (`client`) or the broker's.
  SecureChannel(bool client, const ChannelIdentity& own, ServerCheck check = {});
  ~SecureChannel();
  SecureChannel(const SecureChannel&) = delete;
  SecureChannel& operator=(const SecureChannel&) = delete;

  // The client's first message, to be sent at once (empty on the broker's).
  Bytes Start();
  // Takes bytes from the peer; what the handshake answers goes into *reply.
  // False once the channel is broken (it stays broken; Failure says why).
  bool Append(const uint8_t* bytes, size_t n, Bytes* reply);
  // The handshake is done: frames may be sealed and opened.
  bool Established() const;
  bool Broken() const;
  // The peer's identity, once established.
  const std::array<uint8_t, kIdentityKeyBytes>& PeerIdentity() const;
  // 1: a frame into *out; 0: more bytes needed; -1: the channel is broken
  // (a frame that does not open, or one too long).
  int Next(BrokerFrame* out);
  // The frame sealed for the wire; empty before the handshake is done.
  Bytes Seal(const BrokerFrame& frame);
  const std::string& Failure() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace broker
