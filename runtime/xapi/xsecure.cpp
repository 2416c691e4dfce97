#include "runtime/xapi/xsecure.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "base/blob.h"

namespace zorn::xapi {
namespace {

constexpr uint8_t kSealMagic[4] = {'Z', 'S', 'A', '2'};
// The bytes of the trailer before its tag.
constexpr size_t kSealHeadBytes = kSealBytes - kSealTagBytes;
// The most keys kept: a console plays one session at a time; the older
// keys only open late datagrams of the sessions before.
constexpr size_t kMostHeldKeys = 16;
// The most consoles vouched for that are kept (a few play with this one).
constexpr size_t kMostPeers = 64;

using KeyId = SessionKeyId;
using Fingerprint = std::array<uint8_t, kSealFingerprintBytes>;

struct HeldKey {
  KeyId id{};
  std::array<uint8_t, kSessionKeyBytes> key{};
};

// What one sender's datagrams under one key have shown: the highest counter
// taken and which of the kSealReplayWindow below it were taken (bit i:
// highest - 1 - i).
struct ReplayWindow {
  uint64_t highest = 0;
  uint64_t below = 0;
};

// The keys of one pair of consoles in one session, one for each direction.
struct PairKeys {
  uint8_t send[crypto_auth_KEYBYTES] = {};
  uint8_t receive[crypto_auth_KEYBYTES] = {};
  uint64_t sent = 0;  // the last counter sealed for the peer under the key
  ReplayWindow window;
};

struct Peer {
  std::array<uint8_t, kSealIdentityBytes> identity{};
  uint8_t exchangeKey[crypto_kx_PUBLICKEYBYTES] = {};
  Fingerprint fingerprint{};
  uint32_t address = 0;
  std::vector<KeyId> sessions;  // vouched for with both consoles in, oldest first
  std::vector<KeyId> joining;   // vouched for while one is on its way in (the last answer's)
  bool agreed = false;          // the exchange with this console is done
  uint8_t rx[crypto_kx_SESSIONKEYBYTES] = {};
  uint8_t tx[crypto_kx_SESSIONKEYBYTES] = {};
  std::map<KeyId, PairKeys> pairs;
};

struct Associations {
  std::mutex lock;
  bool identity = false;
  uint8_t exchangePublic[crypto_kx_PUBLICKEYBYTES] = {};
  uint8_t exchangeSecret[crypto_kx_SECRETKEYBYTES] = {};
  Fingerprint fingerprint{};
  std::vector<HeldKey> keys;  // oldest first
  std::optional<KeyId> current;
  std::map<uint32_t, KeyId> lastUsedBy;  // by the sender's address: the key its datagrams last opened under
  std::vector<Peer> peers;               // oldest first
  PeerRefresh refresh = nullptr;
};

// Never destroyed: the session service's client forgets the keys in its
// own destructor, whenever that runs at the process's end.
Associations& State() {
  static Associations* state = [] {
    if (sodium_init() < 0) std::abort();  // no secure random source
    return new Associations();
  }();
  return *state;
}

KeyId ToKeyId(const uint8_t* bytes) {
  KeyId id;
  std::memcpy(id.data(), bytes, id.size());
  return id;
}

HeldKey* FindKey(Associations& s, const KeyId& id) {
  for (HeldKey& k : s.keys)
    if (k.id == id) return &k;
  return nullptr;
}

bool Vouched(const Peer& p, const KeyId& id) {
  return std::find(p.sessions.begin(), p.sessions.end(), id) != p.sessions.end() ||
         std::find(p.joining.begin(), p.joining.end(), id) != p.joining.end();
}

Peer* PeerAt(Associations& s, uint32_t address, const KeyId& id) {
  for (Peer& p : s.peers)
    if (p.address == address && Vouched(p, id)) return &p;
  return nullptr;
}

Peer* PeerOf(Associations& s, const Fingerprint& fingerprint, const KeyId& id) {
  for (Peer& p : s.peers)
    if (p.fingerprint == fingerprint && Vouched(p, id)) return &p;
  return nullptr;
}

// The pair's keys in the session: the two consoles' exchange (the one of
// the lower exchange key takes the client's part), each direction's key
// then bound to the session's id and key. Null when the exchange fails (a
// peer key that is no point of the curve).
PairKeys* KeysWith(Associations& s, Peer* p, const HeldKey& session) {
  if (!p->agreed) {
    const bool client = std::memcmp(s.exchangePublic, p->exchangeKey, crypto_kx_PUBLICKEYBYTES) < 0;
    const int made =
        client
            ? crypto_kx_client_session_keys(p->rx, p->tx, s.exchangePublic, s.exchangeSecret, p->exchangeKey)
            : crypto_kx_server_session_keys(p->rx, p->tx, s.exchangePublic, s.exchangeSecret, p->exchangeKey);
    if (made != 0) return nullptr;
    p->agreed = true;
  }
  const auto known = p->pairs.find(session.id);
  if (known != p->pairs.end()) return &known->second;
  PairKeys keys;
  uint8_t context[sizeof kSealMagic + kSessionKeyIdBytes + kSessionKeyBytes];
  std::memcpy(context, kSealMagic, sizeof kSealMagic);
  std::memcpy(context + sizeof kSealMagic, session.id.data(), kSessionKeyIdBytes);
  std::memcpy(context + sizeof kSealMagic + kSessionKeyIdBytes, session.key.data(), kSessionKeyBytes);
  crypto_generichash(keys.send, sizeof keys.send, context, sizeof context, p->tx, sizeof p->tx);
  crypto_generichash(keys.receive, sizeof keys.receive, context, sizeof context, p->rx, sizeof p->rx);
  return &p->pairs.emplace(session.id, keys).first->second;
}

// The tag over the trailer's head and the datagram.
void TagOf(const uint8_t key[crypto_auth_KEYBYTES], const uint8_t* head, const uint8_t* bytes, size_t n,
           uint8_t tag[kSealTagBytes]) {
  crypto_auth_hmacsha512256_state state;
  crypto_auth_hmacsha512256_init(&state, key, crypto_auth_KEYBYTES);
  crypto_auth_hmacsha512256_update(&state, head, kSealHeadBytes);
  if (n != 0) crypto_auth_hmacsha512256_update(&state, bytes, n);
  crypto_auth_hmacsha512256_final(&state, tag);
}

// Asks the session service again, without the lock; false when there is
// nobody to ask.
bool Refresh(std::unique_lock<std::mutex>* hold) {
  const PeerRefresh refresh = State().refresh;
  if (refresh == nullptr) return false;
  hold->unlock();
  refresh();
  hold->lock();
  return true;
}

}  // namespace

void SetSealIdentity(const uint8_t publicKey[kSealIdentityBytes], const uint8_t secretKey[64]) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  s.identity = crypto_sign_ed25519_pk_to_curve25519(s.exchangePublic, publicKey) == 0 &&
               crypto_sign_ed25519_sk_to_curve25519(s.exchangeSecret, secretKey) == 0;
  s.fingerprint = SealFingerprint(publicKey);
  // Pairs agreed under another identity no longer hold.
  for (Peer& p : s.peers) {
    p.agreed = false;
    p.pairs.clear();
  }
}

std::array<uint8_t, kSealFingerprintBytes> SealFingerprint(const uint8_t identity[kSealIdentityBytes]) {
  Fingerprint f{};
  crypto_generichash(f.data(), f.size(), identity, kSealIdentityBytes, nullptr, 0);
  return f;
}

void HoldSessionKey(const uint8_t id[kSessionKeyIdBytes], const uint8_t key[kSessionKeyBytes]) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  const KeyId keyId = ToKeyId(id);
  HeldKey* held = FindKey(s, keyId);
  if (held == nullptr) {
    if (s.keys.size() == kMostHeldKeys) s.keys.erase(s.keys.begin());
    s.keys.push_back(HeldKey{keyId, {}});
    held = &s.keys.back();
  }
  // A key given anew for the id: the pairs agreed under the old one go.
  // Mended: the same key again (a console that left the session's lobby
  // and joins it again) dropped them too, and its counters began anew,
  // so the peer, which still held the first join's, took every datagram
  // of the second as a replay and the join could not be made. The pairs
  // and their counters stay with the key they were agreed under.
  if (std::memcmp(held->key.data(), key, kSessionKeyBytes) != 0)
    for (Peer& p : s.peers) p.pairs.erase(keyId);
  std::memcpy(held->key.data(), key, kSessionKeyBytes);
  s.current = keyId;
}

void EndSessionKey(const uint8_t id[kSessionKeyIdBytes]) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  if (s.current && *s.current == ToKeyId(id)) s.current.reset();
}

bool HoldsSessionKeys() {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  return !s.keys.empty();
}

void BeginVouching() {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  for (Peer& p : s.peers) p.joining.clear();
}

void VouchPeer(const uint8_t identity[kSealIdentityBytes], uint32_t address,
               const std::vector<VouchedSession>& sessions) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  const Fingerprint fingerprint = SealFingerprint(identity);
  if (fingerprint == s.fingerprint) return;  // this console itself
  auto it = std::find_if(s.peers.begin(), s.peers.end(), [&](const Peer& p) {
    return std::memcmp(p.identity.data(), identity, kSealIdentityBytes) == 0;
  });
  if (it == s.peers.end()) {
    Peer p;
    std::memcpy(p.identity.data(), identity, kSealIdentityBytes);
    if (crypto_sign_ed25519_pk_to_curve25519(p.exchangeKey, identity) != 0) return;  // no identity at all
    p.fingerprint = fingerprint;
    if (s.peers.size() == kMostPeers) s.peers.erase(s.peers.begin());
    s.peers.push_back(std::move(p));
    it = s.peers.end() - 1;
  }
  it->address = address;
  it->joining.clear();
  for (const VouchedSession& v : sessions) {
    std::vector<KeyId>& list = v.member ? it->sessions : it->joining;
    if (std::find(list.begin(), list.end(), v.id) != list.end()) continue;
    if (list.size() == kMostHeldKeys) list.erase(list.begin());
    list.push_back(v.id);
  }
}

void SetPeerRefresh(PeerRefresh refresh) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  s.refresh = refresh;
}

SealResult SealDatagram(SealEndpoint, SealEndpoint to, std::vector<uint8_t>* datagram) {
  Associations& s = State();
  std::unique_lock hold(s.lock);
  for (bool asked = false;; asked = true) {
    if (s.keys.empty()) return SealResult::kPlain;
    if (!s.identity) return SealResult::kNoAssociation;
    // The session this console is in; else the key the other console last
    // used; else the newest.
    HeldKey* key = s.current ? FindKey(s, *s.current) : nullptr;
    if (key == nullptr) {
      const auto used = s.lastUsedBy.find(to.address);
      if (used != s.lastUsedBy.end()) key = FindKey(s, used->second);
    }
    if (key == nullptr) key = &s.keys.back();
    Peer* peer = PeerAt(s, to.address, key->id);
    if (peer == nullptr) {
      if (!asked && Refresh(&hold)) continue;
      return SealResult::kNoAssociation;
    }
    PairKeys* pair = KeysWith(s, peer, *key);
    if (pair == nullptr) return SealResult::kNoAssociation;
    uint8_t trailer[kSealBytes];
    std::memcpy(trailer, kSealMagic, 4);
    std::memcpy(trailer + 4, key->id.data(), kSessionKeyIdBytes);
    std::memcpy(trailer + 12, s.fingerprint.data(), kSealFingerprintBytes);
    StoreBE64(trailer + 20, ++pair->sent);
    TagOf(pair->send, trailer, datagram->data(), datagram->size(), trailer + kSealHeadBytes);
    datagram->insert(datagram->end(), trailer, trailer + kSealBytes);
    return SealResult::kSealed;
  }
}

SealVerdict OpenDatagram(SealEndpoint from, SealEndpoint, const uint8_t* bytes, size_t* n) {
  Associations& s = State();
  std::unique_lock hold(s.lock);
  const bool sealed = *n >= kSealBytes && std::memcmp(bytes + *n - kSealBytes, kSealMagic, 4) == 0;
  if (!sealed) return s.keys.empty() ? SealVerdict::kPlain : SealVerdict::kNotSealed;
  const size_t own = *n - kSealBytes;
  const uint8_t* trailer = bytes + own;
  const KeyId id = ToKeyId(trailer + 4);
  Fingerprint fingerprint;
  std::memcpy(fingerprint.data(), trailer + 12, fingerprint.size());
  for (bool asked = false;; asked = true) {
    const HeldKey* key = FindKey(s, id);
    if (key == nullptr || !s.identity) return SealVerdict::kUnknownKey;
    Peer* peer = PeerOf(s, fingerprint, id);
    if (peer == nullptr) {
      if (!asked && Refresh(&hold)) continue;
      return SealVerdict::kUnknownPeer;
    }
    PairKeys* pair = KeysWith(s, peer, *key);
    if (pair == nullptr) return SealVerdict::kUnknownPeer;
    uint8_t tag[kSealTagBytes];
    TagOf(pair->receive, trailer, bytes, own, tag);
    if (sodium_memcmp(tag, trailer + kSealHeadBytes, kSealTagBytes) != 0) return SealVerdict::kBadSeal;
    const uint64_t counter = LoadBE64(trailer + 20);
    ReplayWindow& w = pair->window;
    if (counter == 0) return SealVerdict::kReplay;
    if (counter > w.highest) {
      // The old highest becomes bit shift - 1 of what lies below the new one.
      const uint64_t shift = counter - w.highest;
      const uint64_t kept = shift >= kSealReplayWindow ? 0 : w.below << shift;
      const uint64_t old = w.highest != 0 && shift <= kSealReplayWindow ? 1ull << (shift - 1) : 0;
      w.below = kept | old;
      w.highest = counter;
    } else {
      const uint64_t behind = w.highest - counter;  // 0: the highest itself
      if (behind == 0 || behind > kSealReplayWindow) return SealVerdict::kReplay;
      const uint64_t bit = 1ull << (behind - 1);
      if ((w.below & bit) != 0) return SealVerdict::kReplay;
      w.below |= bit;
    }
    s.lastUsedBy[from.address] = id;
    *n = own;
    return SealVerdict::kOpened;
  }
}

const char* SealVerdictText(SealVerdict verdict) {
  switch (verdict) {
    case SealVerdict::kNotSealed:
      return "not sealed";
    case SealVerdict::kUnknownKey:
      return "sealed under a key this console does not hold";
    case SealVerdict::kUnknownPeer:
      return "sealed by a console the session service does not vouch for in its session";
    case SealVerdict::kBadSeal:
      return "its seal does not match";
    case SealVerdict::kReplay:
      return "a replay";
    case SealVerdict::kPlain:
    case SealVerdict::kOpened:
      break;
  }
  return "";
}

void ResetSecurityAssociations() {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  s.keys.clear();
  s.current.reset();
  s.lastUsedBy.clear();
  s.peers.clear();
}

}  // namespace zorn::xapi
