// The party member list the system writes for the profile handler: its
// count and records drive the party counts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "screens/profile/profile_data.h"
#include "screens/profile/profile_handler.h"

namespace {

// The handler without its services or listener: only the counting runs.
class FuzzPartyHandler final : public ProfileHandler {
 public:
  FuzzPartyHandler() = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzPartyHandler handler;
  // The first byte picks the signed-in and Live users.
  handler.signedInMask = data[0] & 0xF;
  handler.liveMask = (data[0] >> 4) & handler.signedInMask;
  for (int u = 0; u < 4; ++u) handler.liveCount += (handler.liveMask >> u) & 1;
  std::memcpy(handler.partyList, data + 1, std::min(size - 1, sizeof(handler.partyList)));
  handler.CountPartySessionMembers();
  if (handler.partySessionMemberCount > int32_t(profile_data::kPartyMaxMembers) + 1) __builtin_trap();
  return 0;
}
