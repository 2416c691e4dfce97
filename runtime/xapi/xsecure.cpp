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

// The first handle: 0.1.0.1 (never 0.0.0.0, which stands for no address).
constexpr uint32_t kFirstPeerHandle = 0x00010001u;

struct Peer {
  std::array<uint8_t, kSealIdentityBytes> identity{};
  uint8_t exchangeKey[crypto_kx_PUBLICKEYBYTES] = {};
  Fingerprint fingerprint{};
  uint32_t handle = 0;   // the address the sockets show it under
  bool byBlock = false;  // vouched for by its block (else by its address alone)
  std::array<uint8_t, kSealBlockBytes> block{};
  SealEndpoint reach;                     // where it is reached (by block: the port is its port base)
  std::map<uint16_t, SealEndpoint> seen;  // by this console's own port: where its datagrams came from
  bool listed = false;                    // in the session service's last answer
  std::vector<KeyId> answered;            // sessions in which this console has sent to it
  std::vector<KeyId> sessions;            // vouched for with both consoles in, oldest first
  std::vector<KeyId> joining;             // vouched for while one is on its way in (the last answer's)
  bool agreed = false;                    // the exchange with this console is done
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
  std::map<uint32_t, KeyId> lastUsedBy;  // by the sender's handle: the key its datagrams last opened under
  std::vector<Peer> peers;               // oldest first
  PeerRefresh refresh = nullptr;
  OpeningDatagram opening = nullptr;
  uint32_t online = 0;                     // where the session service reaches this console
  uint32_t nextHandle = kFirstPeerHandle;  // never given twice in a process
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

bool Member(const Peer& p, const KeyId& id) {
  return std::find(p.sessions.begin(), p.sessions.end(), id) != p.sessions.end();
}

bool Answered(const Peer& p, const KeyId& id) {
  return std::find(p.answered.begin(), p.answered.end(), id) != p.answered.end();
}

// The console a datagram is sent to: by its handle, or (vouched for by its
// address alone) at the address.
Peer* PeerTo(Associations& s, uint32_t address) {
  const bool handle = IsPeerHandle(address);
  for (Peer& p : s.peers)
    if (handle ? p.byBlock && p.handle == address : !p.byBlock && p.reach.address == address) return &p;
  return nullptr;
}

// A new console's record (the oldest goes when there are too many).
Peer* AddPeer(Associations& s, const uint8_t identity[kSealIdentityBytes]) {
  auto it = std::find_if(s.peers.begin(), s.peers.end(), [&](const Peer& p) {
    return std::memcmp(p.identity.data(), identity, kSealIdentityBytes) == 0;
  });
  if (it != s.peers.end()) return &*it;
  Peer p;
  std::memcpy(p.identity.data(), identity, kSealIdentityBytes);
  if (!IdentityExchangeKey(identity, p.exchangeKey)) return nullptr;  // no identity at all
  p.fingerprint = SealFingerprint(identity);
  p.handle = s.nextHandle++;
  if (s.peers.size() == kMostPeers) s.peers.erase(s.peers.begin());
  s.peers.push_back(std::move(p));
  return &s.peers.back();
}

void TakeSessions(Peer* p, const std::vector<VouchedSession>& sessions) {
  p->listed = true;
  p->joining.clear();
  for (const VouchedSession& v : sessions) {
    std::vector<KeyId>& list = v.member ? p->sessions : p->joining;
    if (std::find(list.begin(), list.end(), v.id) != list.end()) continue;
    if (list.size() == kMostHeldKeys) list.erase(list.begin());
    list.push_back(v.id);
  }
}

SealEndpoint ReachOf(const Associations& s, const uint8_t* block) {
  const uint32_t online = LoadBE32(block + kBlockOnlineAt);
  const uint32_t local = LoadBE32(block + kBlockLocalAt);
  // Behind the same router as this console: its own machine's address (the
  // router's public one does not lead back inside).
  const bool sameNetwork = s.online != 0 && online == s.online && local != 0;
  return {sameNetwork ? local : online, LoadBE16(block + kBlockPortAt)};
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
  s.identity = IdentityExchangeKey(publicKey, s.exchangePublic) &&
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

bool IdentityExchangeKey(const uint8_t identity[kSealIdentityBytes], uint8_t exchange[kSealIdentityBytes]) {
  static_assert(crypto_kx_PUBLICKEYBYTES == kSealIdentityBytes &&
                crypto_sign_PUBLICKEYBYTES == kSealIdentityBytes);
  uint8_t made[crypto_kx_PUBLICKEYBYTES];
  if (crypto_sign_ed25519_pk_to_curve25519(made, identity) != 0) return false;
  std::memcpy(exchange, made, sizeof made);
  return true;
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
  for (Peer& p : s.peers) {
    p.joining.clear();
    p.listed = false;
  }
}

void VouchPeer(const uint8_t identity[kSealIdentityBytes], const uint8_t block[kSealBlockBytes],
               const std::vector<VouchedSession>& sessions) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  if (SealFingerprint(identity) == s.fingerprint) return;  // this console itself
  Peer* p = AddPeer(s, identity);
  if (p == nullptr) return;
  // A block that does not carry the identity's fingerprint is not that
  // console's: it is known by its identity's own fingerprint all the same.
  std::memcpy(p->block.data(), block, kSealBlockBytes);
  std::memcpy(p->block.data() + kBlockFingerprintAt, p->fingerprint.data(), kSealFingerprintBytes);
  const SealEndpoint reach = ReachOf(s, p->block.data());
  // Moved on the service's side: the datagrams' sources seen before no
  // longer hold.
  if (p->byBlock && (reach.address != p->reach.address || reach.port != p->reach.port)) p->seen.clear();
  p->byBlock = true;
  p->reach = reach;
  TakeSessions(p, sessions);
}

void VouchPeer(const uint8_t identity[kSealIdentityBytes], uint32_t address,
               const std::vector<VouchedSession>& sessions) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  if (SealFingerprint(identity) == s.fingerprint) return;  // this console itself
  Peer* p = AddPeer(s, identity);
  if (p == nullptr) return;
  p->byBlock = false;
  p->reach = {address, 0};
  p->seen.clear();
  TakeSessions(p, sessions);
}

void MakeServiceBlock(uint32_t local, uint32_t online, uint16_t portBase,
                      const uint8_t identity[kSealIdentityBytes], uint8_t block[kSealBlockBytes]) {
  std::memset(block, 0, kSealBlockBytes);
  StoreBE32(block + kBlockLocalAt, local);
  StoreBE32(block + kBlockOnlineAt, online);
  StoreBE16(block + kBlockPortAt, portBase);
  const Fingerprint f = SealFingerprint(identity);
  std::memcpy(block + kBlockFingerprintAt, f.data(), f.size());
}

bool IsServiceBlock(const uint8_t block[kSealBlockBytes]) {
  const auto zero = [](uint8_t b) { return b == 0; };
  return std::all_of(block + kBlockPortAt + 2, block + kBlockFingerprintAt, zero) &&
         std::all_of(block + kBlockFingerprintAt + kSealFingerprintBytes, block + kSealBlockBytes, zero);
}

void SetSealOnlineAddress(uint32_t address) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  if (s.online == address) return;
  s.online = address;
  for (Peer& p : s.peers) {
    if (!p.byBlock) continue;
    p.reach = ReachOf(s, p.block.data());
    p.seen.clear();
  }
}

SealEndpoint BlockReach(const uint8_t block[kSealBlockBytes]) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  return ReachOf(s, block);
}

bool IsPeerHandle(uint32_t address) { return address >> 24 == 0 && address >= kFirstPeerHandle; }

bool PeerHandleOf(const uint8_t block[kSealBlockBytes], uint32_t* handle) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  for (const Peer& p : s.peers) {
    if (!p.byBlock || !p.listed || std::memcmp(p.block.data(), block, kSealBlockBytes) != 0) continue;
    *handle = p.handle;
    return true;
  }
  return false;
}

bool PeerBlockOf(uint32_t handle, uint8_t block[kSealBlockBytes]) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  for (const Peer& p : s.peers) {
    if (!p.byBlock || !p.listed || p.handle != handle) continue;
    std::memcpy(block, p.block.data(), kSealBlockBytes);
    return true;
  }
  return false;
}

void SetOpeningDatagram(OpeningDatagram opening) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  s.opening = opening;
}

void SetPeerRefresh(PeerRefresh refresh) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  s.refresh = refresh;
}

SealResult SealDatagram(SealEndpoint from, SealEndpoint to, std::vector<uint8_t>* datagram,
                        SealEndpoint* wire) {
  Associations& s = State();
  std::unique_lock hold(s.lock);
  const bool handle = IsPeerHandle(to.address);
  for (bool asked = false;; asked = true) {
    Peer* peer = PeerTo(s, to.address);
    if (handle && peer == nullptr) {
      if (!asked && Refresh(&hold)) continue;
      return SealResult::kNoAssociation;
    }
    if (wire != nullptr) {
      *wire = to;
      if (handle) {
        const auto seen = peer->seen.find(from.port);
        *wire = seen != peer->seen.end()
                    ? seen->second
                    : SealEndpoint{peer->reach.address, uint16_t(peer->reach.port + to.port)};
      }
    }
    if (s.keys.empty()) return SealResult::kPlain;
    if (!s.identity) return SealResult::kNoAssociation;
    // The session this console is in; else the key the other console last
    // used; else the newest.
    HeldKey* key = s.current ? FindKey(s, *s.current) : nullptr;
    if (key == nullptr && peer != nullptr) {
      const auto used = s.lastUsedBy.find(peer->handle);
      if (used != s.lastUsedBy.end()) key = FindKey(s, used->second);
    }
    if (key == nullptr) key = &s.keys.back();
    // By address alone: the console at it vouched for in the session.
    if (!handle)
      for (Peer& p : s.peers)
        if (!p.byBlock && p.reach.address == to.address && Vouched(p, key->id)) peer = &p;
    if (peer == nullptr || !Vouched(*peer, key->id)) {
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
    // Sent to in the session: a console on its way in is answered.
    if (!Answered(*peer, key->id)) {
      if (peer->answered.size() == kMostHeldKeys) peer->answered.erase(peer->answered.begin());
      peer->answered.push_back(key->id);
    }
    return SealResult::kSealed;
  }
}

SealVerdict OpenDatagram(SealEndpoint from, SealEndpoint to, const uint8_t* bytes, size_t* n,
                         uint32_t* sender) {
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
    // A console on its way in gets no further than its opening datagram
    // until this console's transport has answered it.
    if (!Member(*peer, id) && !Answered(*peer, id) && s.opening != nullptr && !s.opening(bytes, own))
      return SealVerdict::kNotAnswered;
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
    s.lastUsedBy[peer->handle] = id;
    if (peer->byBlock) {
      // Replies go where it sent from (a router may have moved its port).
      if (peer->seen.size() >= kMostHeldKeys && peer->seen.count(to.port) == 0) peer->seen.clear();
      peer->seen[to.port] = from;
    }
    if (sender != nullptr) *sender = peer->byBlock ? peer->handle : 0;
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
    case SealVerdict::kNotAnswered:
      return "from a console on its way in that this console has not answered";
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
  s.online = 0;
}

}  // namespace zorn::xapi
