/*
 * Joins the areas' seam lists, runs their installers and removers, and sorts the seams into
 * connected, waiting and missing for the log. The report queries the live state, so it means
 * something only once InstallBootSeams has run, as BootSequence arranges.
 */
#include "title/boot_seams.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/log.h"
#include "engine/core/log_lines.h"

std::vector<BootSeam> AllBootSeams() {
  std::vector<BootSeam> all;
  // Same area order as InstallBootSeams; it also sets the order of names in the log.
  for (auto area : {EngineSeams(), MatchSeams(), ArenaSeams(), ScreenSeams(), OnlineMatchSeams()})
    all.insert(all.end(), area.begin(), area.end());
  return all;
}

void InstallBootSeams() {
  InstallEngineSeams();
  InstallMatchSeams();
  InstallArenaSeams();
  InstallScreenSeams();
  InstallOnlineMatchSeams();
}

void RemoveBootSeams() {
  RemoveOnlineMatchSeams();
  RemoveScreenSeams();
  RemoveArenaSeams();
  RemoveMatchSeams();
  RemoveEngineSeams();
}

BootSeamReport ReportBootSeams() {
  BootSeamReport report;
  for (const BootSeam& seam : AllBootSeams()) {
    // Tested first, so a connected seam counts as installed even if its waitsFor text is still
    // set.
    if (seam.installed()) {
      ++report.installedCount;
    } else if (seam.waitsFor != nullptr) {
      report.empty.push_back(fmt::format("{} (waits for {})", seam.name, seam.waitsFor));
    } else {
      report.missing.push_back(seam.name);
    }
  }
  return report;
}

void LogBootSeams() {
  const BootSeamReport report = ReportBootSeams();
  EngineLog().debug(
      "boot: {}" LOGLINE_BOOT_SEAMS_INSTALLED "{}", report.installedCount,
      report.empty.empty() ? std::string("none") : fmt::format("{}", fmt::join(report.empty, "; ")));
  if (!report.missing.empty()) {
    EngineLog().error("boot: seams with a provider left empty: {}", fmt::join(report.missing, ", "));
  }
}
