#include "runtime/xapi/xsecure.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include "base/blob.h"

namespace zorn::xapi {
namespace {

constexpr uint8_t kSealMagic[4] = {'Z', 'S', 'A', '1'};
// The most keys kept: a console plays one session at a time; the older
// keys only open late datagrams of the sessions before.
constexpr size_t kMostHeldKeys = 16;

using KeyId = std::array<uint8_t, kSessionKeyIdBytes>;

struct HeldKey {
  KeyId id{};
  std::array<uint8_t, kSessionKeyBytes> key{};
  uint64_t sent = 0;  // the last counter sealed under it
};

// What one sender's datagrams under one key have shown: the highest counter
// taken and which of the kSealReplayWindow below it were taken (bit i:
// highest - 1 - i).
struct ReplayWindow {
  uint64_t highest = 0;
  uint64_t below = 0;
};

struct Associations {
  std::mutex lock;
  std::vector<HeldKey> keys;  // oldest first
  std::optional<KeyId> current;
  std::map<uint32_t, KeyId> lastUsedBy;  // by the sender's address: the key its datagrams last opened under
  std::map<std::tuple<KeyId, uint32_t, uint16_t>, ReplayWindow> windows;
};

// Never destroyed: the session service's client forgets the keys in its
// own destructor, whenever that runs at the process's end.
Associations& State() {
  static Associations* state = new Associations();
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

// The bytes the tag covers: the trailer's first 20 bytes, both endpoints and
// the datagram.
uint64_t TagOf(const HeldKey& key, const uint8_t* head, SealEndpoint from, SealEndpoint to,
               const uint8_t* bytes, size_t n) {
  std::vector<uint8_t> covered(20 + 12 + n);
  std::memcpy(covered.data(), head, 20);
  StoreBE32(covered.data() + 20, from.address);
  StoreBE16(covered.data() + 24, from.port);
  StoreBE32(covered.data() + 26, to.address);
  StoreBE16(covered.data() + 30, to.port);
  if (n != 0) std::memcpy(covered.data() + 32, bytes, n);
  return SealTag(key.key.data(), covered.data(), covered.size());
}

uint64_t Rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

void SipRound(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3) {
  v0 += v1;
  v1 = Rotl(v1, 13);
  v1 ^= v0;
  v0 = Rotl(v0, 32);
  v2 += v3;
  v3 = Rotl(v3, 16);
  v3 ^= v2;
  v0 += v3;
  v3 = Rotl(v3, 21);
  v3 ^= v0;
  v2 += v1;
  v1 = Rotl(v1, 17);
  v1 ^= v2;
  v2 = Rotl(v2, 32);
}

uint64_t LoadLE64At(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

uint64_t SealTag(const uint8_t key[kSessionKeyBytes], const uint8_t* bytes, size_t n) {
  const uint64_t k0 = LoadLE64At(key);
  const uint64_t k1 = LoadLE64At(key + 8);
  uint64_t v0 = 0x736f6d6570736575ull ^ k0;
  uint64_t v1 = 0x646f72616e646f6dull ^ k1;
  uint64_t v2 = 0x6c7967656e657261ull ^ k0;
  uint64_t v3 = 0x7465646279746573ull ^ k1;
  const size_t whole = n - n % 8;
  for (size_t at = 0; at < whole; at += 8) {
    const uint64_t m = LoadLE64At(bytes + at);
    v3 ^= m;
    SipRound(v0, v1, v2, v3);
    SipRound(v0, v1, v2, v3);
    v0 ^= m;
  }
  uint64_t last = uint64_t(n & 0xFF) << 56;
  for (size_t i = 0; i < n % 8; ++i) last |= uint64_t(bytes[whole + i]) << (8 * i);
  v3 ^= last;
  SipRound(v0, v1, v2, v3);
  SipRound(v0, v1, v2, v3);
  v0 ^= last;
  v2 ^= 0xFF;
  for (int i = 0; i < 4; ++i) SipRound(v0, v1, v2, v3);
  return v0 ^ v1 ^ v2 ^ v3;
}

void HoldSessionKey(const uint8_t id[kSessionKeyIdBytes], const uint8_t key[kSessionKeyBytes]) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  const KeyId keyId = ToKeyId(id);
  HeldKey* held = FindKey(s, keyId);
  if (held == nullptr) {
    if (s.keys.size() == kMostHeldKeys) s.keys.erase(s.keys.begin());
    s.keys.push_back(HeldKey{keyId, {}, 0});
    held = &s.keys.back();
  }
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

bool SealDatagram(SealEndpoint from, SealEndpoint to, std::vector<uint8_t>* datagram) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  if (s.keys.empty()) return false;
  // The session this console is in; else the key the other console last
  // used; else the newest.
  HeldKey* key = s.current ? FindKey(s, *s.current) : nullptr;
  if (key == nullptr) {
    const auto used = s.lastUsedBy.find(to.address);
    if (used != s.lastUsedBy.end()) key = FindKey(s, used->second);
  }
  if (key == nullptr) key = &s.keys.back();
  uint8_t trailer[kSealBytes];
  std::memcpy(trailer, kSealMagic, 4);
  std::memcpy(trailer + 4, key->id.data(), kSessionKeyIdBytes);
  StoreBE64(trailer + 12, ++key->sent);
  const uint64_t tag = TagOf(*key, trailer, from, to, datagram->data(), datagram->size());
  StoreBE64(trailer + 20, tag);
  datagram->insert(datagram->end(), trailer, trailer + kSealBytes);
  return true;
}

SealVerdict OpenDatagram(SealEndpoint from, SealEndpoint to, const uint8_t* bytes, size_t* n) {
  Associations& s = State();
  std::lock_guard hold(s.lock);
  const bool sealed = *n >= kSealBytes && std::memcmp(bytes + *n - kSealBytes, kSealMagic, 4) == 0;
  if (!sealed) return s.keys.empty() ? SealVerdict::kPlain : SealVerdict::kNotSealed;
  const size_t own = *n - kSealBytes;
  const uint8_t* trailer = bytes + own;
  const KeyId id = ToKeyId(trailer + 4);
  const HeldKey* key = FindKey(s, id);
  if (key == nullptr) return SealVerdict::kUnknownKey;
  if (LoadBE64(trailer + 20) != TagOf(*key, trailer, from, to, bytes, own)) return SealVerdict::kBadSeal;
  const uint64_t counter = LoadBE64(trailer + 12);
  ReplayWindow& w = s.windows[{id, from.address, from.port}];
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

const char* SealVerdictText(SealVerdict verdict) {
  switch (verdict) {
    case SealVerdict::kNotSealed:
      return "not sealed";
    case SealVerdict::kUnknownKey:
      return "sealed under a key this console does not hold";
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
  s.windows.clear();
}

}  // namespace zorn::xapi
