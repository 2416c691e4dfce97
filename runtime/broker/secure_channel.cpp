/*
 * Sets up an encrypted, mutually proven channel over a byte stream, then carries broker frames
 * through it; it does no socket work of its own. The client's Start gives the hello, and each side
 * passes what it receives to Append, which buffers it, takes the handshake messages in order and
 * hands back the reply to send. Once the phase is open, Seal turns a frame into wire bytes and
 * Next opens the received ones from the same buffer. Each direction has its own key and stream
 * state, so frames must be sent and opened in the order they were sealed. Any message that does
 * not hold breaks the channel for good. Nothing here locks, so calls on one channel must not
 * overlap.
 */
#include "runtime/broker/secure_channel.h"

#include <sodium.h>

#include <cstring>

#include "base/blob.h"

namespace broker {
namespace {

constexpr uint8_t kHelloMagic[4] = {'Z', 'B', 'C', '1'};
constexpr size_t kKxKey = crypto_kx_PUBLICKEYBYTES;
constexpr size_t kSignature = crypto_sign_BYTES;
constexpr size_t kHeader = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
constexpr size_t kStreamOverhead = crypto_secretstream_xchacha20poly1305_ABYTES;
constexpr size_t kHelloBytes = sizeof kHelloMagic + kKxKey;
// With libsodium's sizes this is 32 + 32 + 64 + 24 = 152 bytes. The handshake messages have fixed
// sizes, and each is compared with its own before any field is read.
constexpr size_t kServerBytes = kKxKey + kIdentityKeyBytes + kSignature + kHeader;
constexpr size_t kClientBytes = kHeader + kStreamOverhead + kIdentityKeyBytes + kSignature;
// The largest wire frame: the broker's largest frame, sealed.
constexpr uint32_t kMostWireBytes = kBrokerMaxFrameBytes + kStreamOverhead;

// What each side signs: its role's words, both ephemeral keys, the
// broker's identity and (the client's) its own.
Bytes Transcript(const char* role, const uint8_t* clientKx, const uint8_t* serverKx, const uint8_t* server,
                 const uint8_t* client) {
  // The role's words keep one side's signature from passing as the other's, and the two ephemeral
  // keys tie it to this handshake alone. Both sides must add the parts in the same order, the
  // client's key first, or no signature verifies.
  Bytes t(role, role + std::strlen(role));
  PutRaw(&t, clientKx, kKxKey);
  PutRaw(&t, serverKx, kKxKey);
  PutRaw(&t, server, kIdentityKeyBytes);
  // Null for the broker's signature: it signs before the console has told its identity.
  if (client != nullptr) PutRaw(&t, client, kIdentityKeyBytes);
  return t;
}

void EnsureSodium() {
  // Idempotent and thread-safe; it fails only without a random source.
  if (sodium_init() < 0) std::abort();
}

}  // namespace

// The seed is wiped after use; IdentitySeed can get it back from the secret key when it has to be
// kept.
ChannelIdentity NewChannelIdentity() {
  EnsureSodium();
  uint8_t seed[kIdentitySeedBytes];
  randombytes_buf(seed, sizeof seed);
  ChannelIdentity identity = IdentityFromSeed(seed);
  sodium_memzero(seed, sizeof seed);
  return identity;
}

ChannelIdentity IdentityFromSeed(const uint8_t seed[kIdentitySeedBytes]) {
  EnsureSodium();
  ChannelIdentity identity;
  crypto_sign_seed_keypair(identity.publicKey.data(), identity.secretKey.data(), seed);
  return identity;
}

// The reverse of IdentityFromSeed: an Ed25519 secret key in libsodium's form contains its seed.
void IdentitySeed(const ChannelIdentity& identity, uint8_t seed[kIdentitySeedBytes]) {
  crypto_sign_ed25519_sk_to_seed(seed, identity.secretKey.data());
}

std::string IdentityText(const uint8_t key[kIdentityKeyBytes]) {
  char hex[kIdentityKeyBytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, key, kIdentityKeyBytes);
  return hex;
}

// The broker goes from kAwaitHello through kAwaitClient to kOpen, the client from kAwaitServer
// straight to kOpen. kBroken can follow any of them and is never left.
enum class Phase : uint8_t { kAwaitHello, kAwaitServer, kAwaitClient, kOpen, kBroken };

struct SecureChannel::State {
  bool client = false;
  ChannelIdentity own;
  ServerCheck check;
  Phase phase = Phase::kAwaitHello;
  uint8_t kxPublic[kKxKey] = {};
  uint8_t kxSecret[crypto_kx_SECRETKEYBYTES] = {};
  uint8_t peerKx[kKxKey] = {};
  uint8_t rx[crypto_kx_SESSIONKEYBYTES] = {};
  uint8_t tx[crypto_kx_SESSIONKEYBYTES] = {};
  crypto_secretstream_xchacha20poly1305_state push{};
  crypto_secretstream_xchacha20poly1305_state pull{};
  // Filled in before the peer's signature has been verified, so it proves something only once the
  // phase is kOpen.
  std::array<uint8_t, kIdentityKeyBytes> peer{};
  Bytes pending;
  std::string failure;

  // Only the first reason is kept, as later ones would merely follow from it. The buffered bytes
  // are dropped, so nothing received before the break can still be read as a frame.
  void Break(std::string why) {
    phase = Phase::kBroken;
    pending.clear();
    if (failure.empty()) failure = std::move(why);
  }

  // The next whole wire frame's payload; 0 when more bytes are needed, -1
  // when its length is out of bounds.
  int Cut(Bytes* payload) {
    // Each message on the wire is a 4-byte length and its payload. Nothing is consumed until the
    // whole payload is there: with a length of 36 and 30 bytes buffered, 26 is less than 36 and
    // the buffer stays as it is.
    if (pending.size() < 4) return 0;
    const uint32_t length = LoadBE32(pending.data());
    // Judged as soon as the length is known, so a peer cannot make this side wait for, and buffer,
    // a message larger than any valid one.
    if (length == 0 || length > kMostWireBytes) return -1;
    if (pending.size() - 4 < length) return 0;
    payload->assign(pending.begin() + 4, pending.begin() + 4 + length);
    pending.erase(pending.begin(), pending.begin() + 4 + length);
    return 1;
  }

  static Bytes Framed(const Bytes& payload) {
    Bytes out;
    PutU32(&out, uint32_t(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
  }

  // The broker's answer to a client's hello.
  bool TakeHello(const Bytes& m, Bytes* reply) {
    if (m.size() != kHelloBytes || std::memcmp(m.data(), kHelloMagic, sizeof kHelloMagic) != 0) {
      Break("the first message is not a console's hello");
      return false;
    }
    std::memcpy(peerKx, m.data() + sizeof kHelloMagic, kKxKey);
    // The broker's rx key is the client's tx key and the other way round, so each direction has
    // its own. libsodium refuses a peer key that would give no proper shared secret.
    if (crypto_kx_server_session_keys(rx, tx, kxPublic, kxSecret, peerKx) != 0) {
      Break("the console's key exchange does not hold");
      return false;
    }
    Bytes out(kxPublic, kxPublic + kKxKey);
    PutRaw(&out, own.publicKey.data(), kIdentityKeyBytes);
    const Bytes transcript = Transcript("zorn broker", peerKx, kxPublic, own.publicKey.data(), nullptr);
    uint8_t signature[kSignature];
    crypto_sign_detached(signature, nullptr, transcript.data(), transcript.size(), own.secretKey.data());
    PutRaw(&out, signature, kSignature);
    uint8_t header[kHeader];
    // The client needs this header to start reading the broker's stream. The broker seals no frame
    // yet: Seal gives nothing until the console's proof has been taken.
    crypto_secretstream_xchacha20poly1305_init_push(&push, header, tx);
    PutRaw(&out, header, kHeader);
    *reply = Framed(out);
    phase = Phase::kAwaitClient;
    return true;
  }

  // The console's side: the broker's answer checked, its own proof sent.
  bool TakeServer(const Bytes& m, Bytes* reply) {
    if (m.size() != kServerBytes) {
      Break("the broker's answer to the hello is not one");
      return false;
    }
    std::memcpy(peerKx, m.data(), kKxKey);
    std::memcpy(peer.data(), m.data() + kKxKey, kIdentityKeyBytes);
    const uint8_t* signature = m.data() + kKxKey + kIdentityKeyBytes;
    // The same transcript as in TakeHello seen from the other end: here kxPublic is the client's
    // key and peerKx the broker's.
    const Bytes transcript = Transcript("zorn broker", kxPublic, peerKx, peer.data(), nullptr);
    if (crypto_sign_verify_detached(signature, transcript.data(), transcript.size(), peer.data()) != 0) {
      Break("the broker's signature does not hold");
      return false;
    }
    std::string why;
    // Asked only after the signature holds, so the check judges a key whose owner has just proved
    // it, never one merely claimed.
    if (check && !check(peer.data(), &why)) {
      Break(why);
      return false;
    }
    // The order counts: the first call fills rx, which the second uses to start the broker's
    // stream. The header it reads is the last field, right behind the signature.
    if (crypto_kx_client_session_keys(rx, tx, kxPublic, kxSecret, peerKx) != 0 ||
        crypto_secretstream_xchacha20poly1305_init_pull(&pull, signature + kSignature, rx) != 0) {
      Break("the broker's key exchange does not hold");
      return false;
    }
    uint8_t header[kHeader];
    crypto_secretstream_xchacha20poly1305_init_push(&push, header, tx);
    Bytes proof(own.publicKey.begin(), own.publicKey.end());
    const Bytes mine = Transcript("zorn console", kxPublic, peerKx, peer.data(), own.publicKey.data());
    uint8_t mySignature[kSignature];
    crypto_sign_detached(mySignature, nullptr, mine.data(), mine.size(), own.secretKey.data());
    PutRaw(&proof, mySignature, kSignature);
    Bytes out(header, header + kHeader);
    // The plain stream header, then the sealed proof: 24 + 17 + 32 + 64 = 137 bytes. The console's
    // identity thus travels encrypted.
    out.resize(kClientBytes);
    crypto_secretstream_xchacha20poly1305_push(&push, out.data() + kHeader, nullptr, proof.data(),
                                               proof.size(), nullptr, 0, 0);
    *reply = Framed(out);
    // The client may send frames right behind its proof, before it knows whether the broker
    // accepts it; a refusal shows only when the broker ends the connection.
    phase = Phase::kOpen;
    return true;
  }

  // The broker's side: the console's proof of its identity.
  bool TakeClient(const Bytes& m) {
    // The exact size also bounds the decryption below: 137 - 24 - 17 = 96 bytes, which just fill
    // `proof`.
    if (m.size() != kClientBytes ||
        crypto_secretstream_xchacha20poly1305_init_pull(&pull, m.data(), rx) != 0) {
      Break("the console's proof is not one");
      return false;
    }
    uint8_t proof[kIdentityKeyBytes + kSignature];
    unsigned char tag = 0;
    if (crypto_secretstream_xchacha20poly1305_pull(&pull, proof, nullptr, &tag, m.data() + kHeader,
                                                   m.size() - kHeader, nullptr, 0) != 0) {
      Break("the console's proof does not open");
      return false;
    }
    std::memcpy(peer.data(), proof, kIdentityKeyBytes);
    const Bytes transcript = Transcript("zorn console", peerKx, kxPublic, own.publicKey.data(), peer.data());
    if (crypto_sign_verify_detached(proof + kIdentityKeyBytes, transcript.data(), transcript.size(),
                                    peer.data()) != 0) {
      Break("the console's signature does not hold");
      return false;
    }
    phase = Phase::kOpen;
    return true;
  }
};

SecureChannel::SecureChannel(bool client, const ChannelIdentity& own, ServerCheck check)
    : state_(std::make_unique<State>()) {
  EnsureSodium();
  state_->client = client;
  state_->own = own;
  state_->check = std::move(check);
  state_->phase = client ? Phase::kAwaitServer : Phase::kAwaitHello;
  // A new key pair for each channel, so one object serves one connection only.
  crypto_kx_keypair(state_->kxPublic, state_->kxSecret);
}

// sodium_memzero is not optimised away as a plain memset before a free may be, so the keys do not
// linger in freed memory.
SecureChannel::~SecureChannel() {
  State& s = *state_;
  sodium_memzero(s.kxSecret, sizeof s.kxSecret);
  sodium_memzero(s.rx, sizeof s.rx);
  sodium_memzero(s.tx, sizeof s.tx);
  sodium_memzero(&s.push, sizeof s.push);
  sodium_memzero(&s.pull, sizeof s.pull);
  sodium_memzero(s.own.secretKey.data(), s.own.secretKey.size());
}

// Only the client speaks first; the broker's side gets empty bytes. The caller sends the result
// before anything else.
Bytes SecureChannel::Start() {
  if (!state_->client) return {};
  Bytes hello(kHelloMagic, kHelloMagic + sizeof kHelloMagic);
  PutRaw(&hello, state_->kxPublic, kKxKey);
  return State::Framed(hello);
}

// Takes any piece of the stream, from one byte to several messages. False means the channel is
// broken; true with an empty reply means only that there is nothing to send now. Once the channel
// is open this just buffers, and Next has to be called to take the frames out.
bool SecureChannel::Append(const uint8_t* bytes, size_t n, Bytes* reply) {
  State& s = *state_;
  reply->clear();
  if (s.phase == Phase::kBroken) return false;
  if (n != 0) s.pending.insert(s.pending.end(), bytes, bytes + n);
  // Stops as soon as the channel opens: when the console's proof and its first frame arrive
  // together, the proof is taken here and the frame stays buffered for Next.
  while (s.phase != Phase::kOpen) {
    Bytes m;
    const int cut = s.Cut(&m);
    if (cut < 0) s.Break("a handshake message of a length out of bounds");
    if (cut <= 0) return s.phase != Phase::kBroken;
    Bytes answer;
    const bool taken = s.phase == Phase::kAwaitHello    ? s.TakeHello(m, &answer)
                       : s.phase == Phase::kAwaitServer ? s.TakeServer(m, &answer)
                                                        : s.TakeClient(m);
    if (!taken) return false;
    reply->insert(reply->end(), answer.begin(), answer.end());
  }
  return true;
}

bool SecureChannel::Established() const { return state_->phase == Phase::kOpen; }
bool SecureChannel::Broken() const { return state_->phase == Phase::kBroken; }
const std::array<uint8_t, kIdentityKeyBytes>& SecureChannel::PeerIdentity() const { return state_->peer; }
const std::string& SecureChannel::Failure() const { return state_->failure; }

// Gives 1 with a frame, 0 when more bytes are needed or the handshake is not done, and -1 when the
// channel is broken. One Append may bring several frames, so call it until it no longer gives 1.
int SecureChannel::Next(BrokerFrame* out) {
  State& s = *state_;
  if (s.phase == Phase::kBroken) return -1;
  if (s.phase != Phase::kOpen) return 0;
  Bytes sealed;
  const int cut = s.Cut(&sealed);
  if (cut < 0) s.Break("a frame of a length out of bounds");
  if (cut <= 0) return cut;
  // Keeps the subtraction below from wrapping and makes sure the header fields can be read from
  // the plain bytes.
  if (sealed.size() < kStreamOverhead + kBrokerHeaderBytes) {
    s.Break("a frame too short to hold one");
    return -1;
  }
  Bytes plain(sealed.size() - kStreamOverhead);
  unsigned char tag = 0;
  // Each frame opened moves the stream state on, so one that is changed, missing or repeated fails
  // here. The state cannot be brought back in step, hence the break.
  if (crypto_secretstream_xchacha20poly1305_pull(&s.pull, plain.data(), nullptr, &tag, sealed.data(),
                                                 sealed.size(), nullptr, 0) != 0) {
    s.Break("a frame that does not open (changed, cut, replayed or out of order)");
    return -1;
  }
  out->op = uint16_t((plain[0] << 8) | plain[1]);
  out->requestId = LoadBE32(plain.data() + 2);
  out->body.assign(plain.begin() + kBrokerHeaderBytes, plain.end());
  sodium_memzero(plain.data(), plain.size());
  return 1;
}

// Empty bytes mean the frame was not sealed, because the channel is not open or the body is too
// large. Otherwise the result must be sent once and in the order of the calls, since sealing moves
// the stream on.
Bytes SecureChannel::Seal(const BrokerFrame& frame) {
  State& s = *state_;
  if (s.phase != Phase::kOpen || frame.body.size() > kBrokerMaxFrameBytes - kBrokerHeaderBytes) return {};
  Bytes plain;
  plain.push_back(uint8_t(frame.op >> 8));
  plain.push_back(uint8_t(frame.op));
  PutU32(&plain, frame.requestId);
  plain.insert(plain.end(), frame.body.begin(), frame.body.end());
  Bytes out;
  // The length is sent in the clear and counts the sealed bytes, not itself. The largest body
  // allowed above gives exactly kMostWireBytes, which the peer's Cut still accepts.
  PutU32(&out, uint32_t(plain.size() + kStreamOverhead));
  out.resize(4 + plain.size() + kStreamOverhead);
  crypto_secretstream_xchacha20poly1305_push(&s.push, out.data() + 4, nullptr, plain.data(), plain.size(),
                                             nullptr, 0, 0);
  sodium_memzero(plain.data(), plain.size());
  return out;
}

}  // namespace broker
