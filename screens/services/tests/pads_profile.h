// A profile handler for the system services' suites whose players are
// signed in (online too) on the pads of its mask.
#pragma once

#include <cstdint>

#include "screens/profile/profile_handler.h"

namespace services_test {

class PadsProfile : public ProfileHandler {
 public:
  uint32_t IsUserSignedIn(int32_t pad) override { return pad >= 0 && pad < 4 && (mask >> pad) & 1 ? 1 : 0; }
  uint32_t IsUserSignedInToLive(int32_t) override { return 1; }
  uint32_t mask = 0;
};

}  // namespace services_test
