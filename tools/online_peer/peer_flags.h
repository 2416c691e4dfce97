// The command line of the peer programs: --name=value arguments, the
// program's own names first, every other name a flag of the game's.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "runtime/cvar.h"

namespace peer_tools {

// Hands each --name=value argument to `own`, which answers whether the name
// is the program's; the game's flags take the others. Arguments of another
// form are passed over. False, after naming it on stderr, on a name neither
// knows.
inline bool ReadPeerFlags(int argc, char** argv, const char* program,
                          const std::function<bool(const std::string& name, const std::string& value)>& own) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t equals = arg.find('=');
    if (arg.rfind("--", 0) != 0 || equals == std::string::npos) continue;
    const std::string name = arg.substr(2, equals - 2);
    const std::string value = arg.substr(equals + 1);
    if (own(name, value)) continue;
    if (!zorn::cvar::SetFlagByName(name, value, zorn::cvar::FlagSource::kCommandLine)) {
      std::fprintf(stderr, "%s: unknown flag %s\n", program, name.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace peer_tools
