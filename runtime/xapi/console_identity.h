// The console's identity on the session service: an Ed25519 key pair kept
// in the user folder ("online/identity.key", its 32-byte seed, readable by
// the user alone), made on first use from the system's secure random
// source. The broker registers it with the player's id at the first hello
// and takes that player from no other key. Without a user folder the
// identity lives for the run only. The brokers this console has met are
// kept beside it ("online/brokers.txt": one "host:port key" line each), so
// a broker that proves another identity than before is refused.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/broker/secure_channel.h"

namespace zorn::xapi {

inline constexpr const char* kIdentityFileName = "identity.key";
inline constexpr const char* kKnownBrokersFileName = "brokers.txt";
inline constexpr const char* kOnlineFolderName = "online";

// The identity, read or made once per run.
const broker::ChannelIdentity& ConsoleIdentity();
// True when the broker at `broker` ("host:port") may prove `identity`: the
// one met there before, or the first (then kept); false with the reason.
bool TakeBrokerIdentity(const std::string& broker, const uint8_t identity[broker::kIdentityKeyBytes],
                        std::string* why);
// The identity read again at its next use (tests; a new user folder).
void ResetConsoleIdentityForTests();

}  // namespace zorn::xapi
