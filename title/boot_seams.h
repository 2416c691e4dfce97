// The seams the boot connects: port tables, hooks and installers through
// which a lower layer, or a subsystem built earlier, calls what is built
// later. The boot installs every seam whose provider exists and removes it
// at shutdown; at the end of the boot one debug line names the seams still
// empty, each with what it waits for.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct BootSeam {
  // The seam as the code names it ("gBoutPorts.itemListReady",
  // "SetStorageServices").
  const char* name;
  // True while the running game has the seam connected.
  bool (*installed)();
  // Null when the provider exists (the boot must install it); otherwise
  // what the seam waits for, in a few words ("the item-list builder").
  const char* waitsFor;
};

// Each area's seams, in the order its installer connects them.
std::span<const BootSeam> MatchSeams();
std::span<const BootSeam> ArenaSeams();
std::span<const BootSeam> ScreenSeams();
std::span<const BootSeam> EngineSeams();
std::span<const BootSeam> OnlineMatchSeams();

// Every area's seams, concatenated.
std::vector<BootSeam> AllBootSeams();

// Connects, and disconnects in reverse, every seam with a provider.
void InstallMatchSeams();
void RemoveMatchSeams();
void InstallArenaSeams();
void RemoveArenaSeams();
void InstallScreenSeams();
void RemoveScreenSeams();
void InstallEngineSeams();
void RemoveEngineSeams();
void InstallOnlineMatchSeams();
void RemoveOnlineMatchSeams();
void InstallBootSeams();
void RemoveBootSeams();

// What the boot reports: the names of the seams still empty (each with its
// "waits for" text) and of those that have a provider but are empty (a
// fault of the boot).
struct BootSeamReport {
  uint32_t installedCount = 0;
  std::vector<std::string> empty;    // "name (waits for ...)"
  std::vector<std::string> missing;  // a provider exists, the seam is empty
};
BootSeamReport ReportBootSeams();

// Logs the report: one debug line naming every empty seam, and one error
// line when a seam with a provider was left empty.
void LogBootSeams();
