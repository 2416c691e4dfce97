// A launch-data file (--launch_data_file=, what a relaunching instance
// leaves for the next): whatever it holds, the shell hands at most what the
// loader keeps to the loader, and the boot's read of it leaves a launch
// record of a kind the game knows, or the reset record.
//
// Input: the file's bytes.
#include <cstddef>
#include <cstdint>

#include "engine/launch_data.h"
#include "fuzz/fuzz_scratch_file.h"
#include "runtime/xapi/xam_loader.h"
#include "shell/relaunch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratchFile file("launch_data_", "");  // this process's launch-data file
  file.Hold(data, size);
  zorn::xapi::ResetLoaderForTests();
  const bool applied = zorn::ApplyLaunchDataFile(file.path());
  if (applied != (size <= kMaxLaunchDataSize)) __builtin_trap();
  DWORD held = 0;
  if (applied && size != 0 && (XamLoaderGetLaunchDataSize(&held) != 0 || held != size)) __builtin_trap();
  ReadLaunchData();
  const LaunchRecord& record = *GetLaunchRecord();
  if (record.kind > kLaunchKindNotice) __builtin_trap();
  // Data beyond the record, or of a kind the game does not know, leaves the
  // reset record.
  if ((size > kLaunchRecordBytes || !applied) && (record.kind != kLaunchKindNone || record.wordB != 1))
    __builtin_trap();
  zorn::xapi::ResetLoaderForTests();
  return 0;
}
