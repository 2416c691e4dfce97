// The security associations of the console's secure network, as far as its
// datagram sockets need them: a datagram between two consoles of one
// session is sealed with the session's key (the key-exchange key the
// session service hands every member), so that a datagram some other
// program sends with a console's address, or a console's own datagram sent
// again, never reaches the title. The seal is a trailer the socket layer
// adds on sending and takes off on receiving: a magic word, the key id (the
// session id), a counter that rises with every datagram sealed under the
// key, and a keyed tag over all of it, the datagram and both endpoints.
// A console that holds no key sends and takes plain datagrams (a console
// outside any session, or without a session service); one that holds a key
// takes only datagrams that open under a key it holds, each counter once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorn::xapi {

inline constexpr size_t kSessionKeyIdBytes = 8;
inline constexpr size_t kSessionKeyBytes = 16;
// The trailer's size: magic (4), key id (8), counter (8), tag (8).
inline constexpr size_t kSealBytes = 28;
// The counters a receiver still takes behind the highest it took from one
// sender under one key (datagrams that overtook each other).
inline constexpr uint64_t kSealReplayWindow = 64;

// A session this console created or joined: its key is held (kept after the
// session ends, so a late datagram of it still opens and a copy of one is
// still known), and it seals what this console sends from now on.
void HoldSessionKey(const uint8_t id[kSessionKeyIdBytes], const uint8_t key[kSessionKeyBytes]);
// The session ended here: its key no longer seals what is sent (a datagram
// to a console is then sealed with the key that console last used).
void EndSessionKey(const uint8_t id[kSessionKeyIdBytes]);
bool HoldsSessionKeys();

// One endpoint on the wire (host address and port).
struct SealEndpoint {
  uint32_t address = 0;
  uint16_t port = 0;
};

// Seals `datagram` from `from` to `to` in place (the trailer appended) when
// this console holds a key; false, the datagram plain, when it holds none.
bool SealDatagram(SealEndpoint from, SealEndpoint to, std::vector<uint8_t>* datagram);

enum class SealVerdict : uint8_t {
  kPlain,       // no key held here and a plain datagram: taken as it is
  kOpened,      // the seal opened and the counter is new: the trailer is off
  kNotSealed,   // a plain datagram while this console holds a key
  kUnknownKey,  // sealed under a key this console does not hold
  kBadSeal,     // the tag does not match the datagram
  kReplay,      // a counter taken before, or too far behind the newest
};
// What a received datagram of `*n` bytes from `from` to `to` is; on
// kOpened `*n` becomes the datagram's own length. Any other verdict but
// kPlain means the datagram is dropped.
SealVerdict OpenDatagram(SealEndpoint from, SealEndpoint to, const uint8_t* bytes, size_t* n);
// "not sealed", "sealed under a key this console does not hold", "its seal
// does not match", "a replay" (empty for kPlain and kOpened).
const char* SealVerdictText(SealVerdict verdict);

// The keyed tag (SipHash-2-4 of `bytes` under the 16-byte key).
uint64_t SealTag(const uint8_t key[kSessionKeyBytes], const uint8_t* bytes, size_t n);

// Every key, association and counter forgotten (tests; the broker client's
// reset).
void ResetSecurityAssociations();

}  // namespace zorn::xapi
