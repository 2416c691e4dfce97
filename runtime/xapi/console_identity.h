// The console's identity on the session service: an Ed25519 key pair kept
// in the user folder ("online/identity.key", its 32-byte seed, readable by
// the user alone), made on first use from the system's secure random
// source. The broker registers it with the player's id at the first hello
// and takes that player from no other key (its operator can release the
// registration: docs/running.md). A file that is not an identity (of
// another size) is set aside, renamed "identity.key.bad" (or ".bad-N" when
// that is taken), never overwritten, and a new identity is made and kept:
// the console has one identity from then on, which the broker can be told
// to take. Without a user folder the identity lives for the run only. The brokers this console has met are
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
// Where the identity came from at this start, in words for the log ("read
// from FILE", "made anew at this start in FILE: there was none", ...).
std::string ConsoleIdentityOrigin();
// True when the broker at `broker` ("host:port") may prove `identity`: the
// one met there before, or the first (then kept); false with the reason.
bool TakeBrokerIdentity(const std::string& broker, const uint8_t identity[broker::kIdentityKeyBytes],
                        std::string* why);
// The identity read again at its next use (tests; a new user folder).
void ResetConsoleIdentityForTests();

}  // namespace zorn::xapi
