// A vibration pack as its data-load handler takes it: loaded, taken over,
// and every pattern started and played to its end (or a bounded number of
// frames). Malformed data must leave the service unloaded, never read
// outside the copy.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_heaps.h"
#include "ui/input/vibration_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  for (uint32_t i = 0; i < kVibrationSlots; ++i) SetControllerWordA(i, 1);
  LoadVibrationPack(data, uint32_t(size));
  InstallPendingVibrationData();
  if (gVibrationState.loaded != 0 && gVibrationState.data != nullptr) {
    const uint32_t patterns = gVibrationState.data->patternCount;
    for (uint32_t p = 0; p < patterns && p < 64; ++p) {
      StartVibrationPattern(int32_t(p % 4), int32_t(p));
      for (int frame = 0; frame < 64; ++frame) SendVibration();
    }
  }
  // The raw bytes as pattern data too (a pack of one entry is the same).
  LoadVibrationPatternData(data, uint32_t(size));
  InstallPendingVibrationData();
  if (gVibrationState.loaded != 0) {
    StartVibrationPattern(0, 0);
    for (int frame = 0; frame < 16; ++frame) SendVibration();
  }
  StopAllVibration();
  return 0;
}
