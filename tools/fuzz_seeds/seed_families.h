// The seed families of the fuzz targets, each adding its targets' seeds;
// AllSeeds runs them in a fixed order. Families of their own files:
// fuzz_seeds_match.cpp, fuzz_seeds_platform.cpp, fuzz_seeds_network.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/fixtures/pack_writer.h"
#include "tools/fuzz_seeds/fuzz_seeds.h"

namespace fuzz_seeds {

using fixtures::PackEntryKind;

// The length comes from the string, so zero bytes inside s are kept and no terminating zero is
// added; an empty string gives an empty vector.
inline std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Fills exactly length bytes by cycling through phrase, cutting the last round short where needed:
// "abc" with length 7 gives "abcabca". The phrase must not be empty unless length is 0, since its
// size is the divisor of the index.
inline std::vector<uint8_t> Repeated(const char* phrase, size_t length) {
  std::vector<uint8_t> out;
  const size_t n = std::strlen(phrase);
  for (size_t i = 0; i < length; ++i) out.push_back(uint8_t(phrase[i % n]));
  return out;
}

// Joins head and the part of tail that starts at from. With head {1, 2}, tail {3, 4, 5} and from 1
// the result is {1, 2, 4, 5}. Passing kPackedEntryHeader as from drops the first 16 bytes of tail.
// The caller's head is unchanged, as it is taken by value.
inline std::vector<uint8_t> Concat(std::vector<uint8_t> head, const std::vector<uint8_t>& tail,
                                   size_t from = 0) {
  // from may equal tail.size(), which adds nothing, but must not exceed it: the start would lie
  // past the end.
  head.insert(head.end(), tail.begin() + std::ptrdiff_t(from), tail.end());
  return head;
}

// Low byte first, and bits 16 and up are dropped: 0x1234 gives {0x34, 0x12}, 0x10005 gives {5, 0}.
inline std::vector<uint8_t> LE16Bytes(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }

// The entry header of a 'BPE ' or 'ZLIB' entry; the fuzz targets build
// their own from a two-byte size in front of the body.
constexpr size_t kPackedEntryHeader = 16;

// The families return nothing: the caller owns the vector, and what a family makes reaches it
// through that reference. Unlike the inline helpers above, each needs a single definition in one
// source file.
void GameState(std::vector<Seed>& seeds);
void StageFigures(std::vector<Seed>& seeds);
void StageTables(std::vector<Seed>& seeds);
void ResultsRewards(std::vector<Seed>& seeds);
void Appearance(std::vector<Seed>& seeds);
void Arena(std::vector<Seed>& seeds);
void FrontEnd(std::vector<Seed>& seeds);
void Lobby(std::vector<Seed>& seeds);
void SettingsImage(std::vector<Seed>& seeds);
void Lockstep(std::vector<Seed>& seeds);
void PeerTransportSeeds(std::vector<Seed>& seeds);
void Online(std::vector<Seed>& seeds);
void BootSubsystems(std::vector<Seed>& seeds);
void SystemServices(std::vector<Seed>& seeds);
void ItemRegistry(std::vector<Seed>& seeds);
void Profile(std::vector<Seed>& seeds);
void GraphicsSets(std::vector<Seed>& seeds);
void HostFiles(std::vector<Seed>& seeds);
void LauncherFiles(std::vector<Seed>& seeds);
void Channel(std::vector<Seed>& seeds);
void ConnectionSeeds(std::vector<Seed>& seeds);
void PeerLinkSeeds(std::vector<Seed>& seeds);
void TextVerifySeeds(std::vector<Seed>& seeds);
void PlatformResultSeeds(std::vector<Seed>& seeds);
void VoiceMessageSeeds(std::vector<Seed>& seeds);
void QosReplySeeds(std::vector<Seed>& seeds);
void BrokerStreamSeeds(std::vector<Seed>& seeds);
void BrokerReplySeeds(std::vector<Seed>& seeds);
void SecureChannelSeeds(std::vector<Seed>& seeds);
void ConsoleIdentitySeeds(std::vector<Seed>& seeds);
void KnownBrokersSeeds(std::vector<Seed>& seeds);
void SealTrailerSeeds(std::vector<Seed>& seeds);
void MembershipDatagramSeeds(std::vector<Seed>& seeds);
void MembershipControlBodySeeds(std::vector<Seed>& seeds);
void SessionHandoverSeeds(std::vector<Seed>& seeds);
void MemberSyncSeeds(std::vector<Seed>& seeds);
void MembershipControlHandlerSeeds(std::vector<Seed>& seeds);
void MembershipLinkControlSeeds(std::vector<Seed>& seeds);

}  // namespace fuzz_seeds
