// A listed session's settings as another machine's reply carries them: read
// only when whole, then turned into a session descriptor's properties and
// written back. Objects are made and deleted per input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "online/frontend/frontend_session_requests.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/record_classes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  // The reply's data in a block of its exact size.
  std::vector<uint8_t> reply(data, data + size);
  OnlineUserRecord settings;
  ResetRecordFromDefaults(&settings);
  if (ReadSettingsImage(reply.data(), uint32_t(reply.size()), &settings) == 0) return 0;
  {
    GameSessionDescriptor descriptor;
    FillDescriptorFromSettings(&settings, &descriptor);
    OnlineUserRecord back;
    ResetRecordFromDefaults(&back);
    FillSetupRecordFromDescriptor(&back, &descriptor);
  }
  uint8_t image[frontend_data::kSetupRecordLength];
  WriteSettingsImage(&settings, image);
  return 0;
}
