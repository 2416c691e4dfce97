// The security associations of the console's secure network, as far as its
// datagram sockets need them. A datagram between two consoles of one
// session is sealed under a key only those two hold: each console has an
// identity (the key pair it proves to the session service), the session
// service vouches for the consoles that share a session with this one, and
// the two agree a key for each direction from their identities (libsodium's
// authenticated key exchange, crypto_kx), bound to the session's id and key.
// Holding the session's key (which every search answers) is not enough to
// seal a datagram another console takes. The seal is a trailer the socket
// layer adds on sending and takes off on receiving: a magic word, the key id
// (the session id), the sender's identity's fingerprint, a counter that
// rises with every datagram sealed for that peer under the key, and a MAC
// (HMAC-SHA-512-256, libsodium's crypto_auth) over all of it and the
// datagram. A console that holds no session key sends and takes plain
// datagrams (a console outside any session, or without a session service);
// one that holds a key takes only datagrams that open under a key it holds,
// from a console vouched for in that session, each counter once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorn::xapi {

inline constexpr size_t kSessionKeyIdBytes = 8;
inline constexpr size_t kSessionKeyBytes = 16;
inline constexpr size_t kSealIdentityBytes = 32;
inline constexpr size_t kSealFingerprintBytes = 8;
inline constexpr size_t kSealTagBytes = 32;
// The trailer's size: magic (4), key id (8), fingerprint (8), counter (8),
// tag (32).
inline constexpr size_t kSealBytes = 4 + kSessionKeyIdBytes + kSealFingerprintBytes + 8 + kSealTagBytes;
// The counters a receiver still takes behind the highest it took from one
// sender under one key (datagrams that overtook each other).
inline constexpr uint64_t kSealReplayWindow = 64;

using SessionKeyId = std::array<uint8_t, kSessionKeyIdBytes>;

// One endpoint on the wire (host address and port).
struct SealEndpoint {
  uint32_t address = 0;
  uint16_t port = 0;
};

// This console's identity (Ed25519: its public key and its 64-byte secret
// key), from which its side of every pair's key is agreed.
void SetSealIdentity(const uint8_t publicKey[kSealIdentityBytes], const uint8_t secretKey[64]);
// The fingerprint of an identity as the trailer carries it.
std::array<uint8_t, kSealFingerprintBytes> SealFingerprint(const uint8_t identity[kSealIdentityBytes]);
// The key-exchange (X25519) public key of an identity, from which the pair
// keys are agreed; false, `exchange` unset, for bytes that are no identity
// (no point of the curve).
bool IdentityExchangeKey(const uint8_t identity[kSealIdentityBytes], uint8_t exchange[kSealIdentityBytes]);

// A session this console created or joined: its key is held (kept after the
// session ends, so a late datagram of it still opens and a copy of one is
// still known), and it seals what this console sends from now on.
void HoldSessionKey(const uint8_t id[kSessionKeyIdBytes], const uint8_t key[kSessionKeyBytes]);
// The session ended here: its key no longer seals what is sent (a datagram
// to a console is then sealed with the key that console last used).
void EndSessionKey(const uint8_t id[kSessionKeyIdBytes]);
bool HoldsSessionKeys();

// A console the session service vouches for: its identity, where it is
// reached, and the sessions it shares with this console, each `member`
// (both consoles are in it: kept for good, so a late datagram of the
// session still opens) or not (one of them is on its way in: vouched until
// the service's next answer, which replaces these). A console on its way in
// is taken only as far as the join needs: until this console has sent it a
// datagram in that session (its transport answered it), only its opening
// datagrams (SetOpeningDatagram) reach the caller.
struct VouchedSession {
  SessionKeyId id{};
  bool member = true;
};
// By its address block (kSealBlockBytes, as the session service lists it):
// the console is told apart from every other by its identity, whatever
// address it shares; it is reached as the block says (below), or where its
// datagrams came from last (a router between may move its port). The
// sockets show it under an address of its own (a peer handle).
inline constexpr size_t kSealBlockBytes = 36;
void VouchPeer(const uint8_t identity[kSealIdentityBytes], const uint8_t block[kSealBlockBytes],
               const std::vector<VouchedSession>& sessions);
// By the IPv4 address alone (host order): reached there, at the port a
// datagram is sent to, and shown under that address.
void VouchPeer(const uint8_t identity[kSealIdentityBytes], uint32_t address,
               const std::vector<VouchedSession>& sessions);
// The session service's answer has come: every console's vouches on the way
// in are replaced by those of this answer, and a console it no longer lists
// no longer translates (VouchPeer follows for each it lists).
void BeginVouching();

// The address block of a console on the session service: the address of
// its own machine (bytes 0..3), the address the service reaches it at
// (4..7), the host port of its console port 0 (8..9, the port base), and
// the fingerprint of its identity (16..23), every other byte 0 (all
// big-endian).
inline constexpr size_t kBlockLocalAt = 0, kBlockOnlineAt = 4, kBlockPortAt = 8, kBlockFingerprintAt = 16;
void MakeServiceBlock(uint32_t local, uint32_t online, uint16_t portBase,
                      const uint8_t identity[kSealIdentityBytes], uint8_t block[kSealBlockBytes]);
// A block of that form (the bytes outside its fields zero).
bool IsServiceBlock(const uint8_t block[kSealBlockBytes]);
// Where the session service reaches this console (its hello's answer): a
// console it lists at the same address shares this console's network (two
// machines behind one router), and is reached at its own machine's address.
void SetSealOnlineAddress(uint32_t address);
// Where the console of `block` is reached: its own machine's address when
// the service sees it where it sees this console, else where the service
// sees it; the port its port base.
SealEndpoint BlockReach(const uint8_t block[kSealBlockBytes]);

// The addresses the sockets show for consoles vouched for by their blocks:
// one for each console for the life of the process, in 0.0.0.0/8, which
// no datagram is sent to on the wire.
bool IsPeerHandle(uint32_t address);
// The handle of the listed console whose block this is; false for none.
bool PeerHandleOf(const uint8_t block[kSealBlockBytes], uint32_t* handle);
// The block of the listed console of a handle; false for none.
bool PeerBlockOf(uint32_t handle, uint8_t block[kSealBlockBytes]);

// Tells a console's opening datagram (the first it sends to join, repeated
// until it is answered) from the rest; null: every datagram counts as one.
using OpeningDatagram = bool (*)(const uint8_t* bytes, size_t n);
void SetOpeningDatagram(OpeningDatagram opening);
// Asks the session service again which consoles it vouches for (waiting a
// little for the answer); called without the associations' lock when a
// datagram needs a console not vouched for yet. Null: none is asked.
using PeerRefresh = void (*)();
void SetPeerRefresh(PeerRefresh refresh);

enum class SealResult : uint8_t {
  kPlain,          // no key held here: the datagram goes as it is
  kSealed,         // the trailer is appended
  kNoAssociation,  // no console vouched for the session at that address: nothing is sent
};
// Seals `datagram` from `from` to `to` in place (the trailer appended).
// `to` is a peer handle and the console port sent to, or a host address
// and port; `*wire` (when given) becomes where the datagram goes on the
// wire: for a handle, where its console's datagrams to `from`'s port came
// from last, else where the block says (its port base plus the console
// port); for an address, the address. A handle of no console known is
// kNoAssociation, with or without a key.
SealResult SealDatagram(SealEndpoint from, SealEndpoint to, std::vector<uint8_t>* datagram,
                        SealEndpoint* wire = nullptr);

enum class SealVerdict : uint8_t {
  kPlain,        // no key held here and a plain datagram: taken as it is
  kOpened,       // the seal opened and the counter is new: the trailer is off
  kNotSealed,    // a plain datagram while this console holds a key
  kUnknownKey,   // sealed under a key this console does not hold
  kUnknownPeer,  // sealed by a console not vouched for in that session
  kBadSeal,      // the tag does not match the datagram
  kReplay,       // a counter taken before, or too far behind the newest
  kNotAnswered,  // from a console on its way in, not answered yet, and not its opening datagram
};
// What a received datagram of `*n` bytes from `from` to `to` is; on
// kOpened `*n` becomes the datagram's own length, `*sender` (when given)
// the handle of its console when it was vouched for by its block (else 0),
// and replies to that console from `to`'s port go to `from`. Any other
// verdict but kPlain means the datagram is dropped.
SealVerdict OpenDatagram(SealEndpoint from, SealEndpoint to, const uint8_t* bytes, size_t* n,
                         uint32_t* sender = nullptr);
// "not sealed", "sealed under a key this console does not hold", "sealed by
// a console the session service does not vouch for in its session", "its
// seal does not match", "a replay", "from a console on its way in that
// this console has not answered" (empty for kPlain and kOpened).
const char* SealVerdictText(SealVerdict verdict);

// Every key, vouched console, association and counter forgotten, the
// identity and the refresh kept (tests; the broker client's reset).
void ResetSecurityAssociations();

}  // namespace zorn::xapi
