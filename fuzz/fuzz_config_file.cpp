// The program's configuration file (gorvane.toml beside the program):
// whatever its text, the load answers true or false without a crash, sets
// only flags through their own parsers, and every problem it reports can be
// described to the player.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_scratch_file.h"
#include "runtime/cvar.h"

namespace cvar = zorn::cvar;

// A flag of each kind, beside the runtime's own, with names the seeds use.
ZORN_DEFINE_BOOL(fuzz_config_bool, false, "Fuzz", "A switch.");
ZORN_DEFINE_INT32(fuzz_config_int32, 0, "Fuzz", "A signed number.");
ZORN_DEFINE_UINT32(fuzz_config_uint32, 0, "Fuzz", "An unsigned number.");
ZORN_DEFINE_DOUBLE(fuzz_config_double, 1.0, "Fuzz", "A real number.");
ZORN_DEFINE_STRING(fuzz_config_string, "", "Fuzz", "A text.");

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratchFile file("", ".toml");  // this process's configuration file
  file.Hold(data, size);
  const bool loaded = cvar::LoadConfig(file.path());
  for (const cvar::FlagProblem& problem : cvar::TakeFlagProblems()) {
    if (cvar::DescribeFlagProblem(problem).empty()) __builtin_trap();
  }
  (void)loaded;
  for (const cvar::FlagInfo& flag : cvar::ListFlags()) (void)flag.value.size();
  // The next input starts from the defaults' sources again (values the
  // file set stay; a later file's set them over).
  cvar::ResetSourcesForTesting();
  return 0;
}
