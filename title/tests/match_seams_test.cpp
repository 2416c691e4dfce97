// The match area's seams in the boot's report: the script hook table is
// cleared and marked ready by the install and left unready by the removal;
// every other match seam is empty and names what it waits for, so the boot
// reports no match seam with a provider left empty.
#include <gtest/gtest.h>

#include <string>

#include "match/events/task_s4at.h"
#include "title/boot_seams.h"

namespace {

TEST(MatchSeams, InstallReadiesTheHookTableAndTheRestWait) {
  S4atEventHookTable[3] = S4atEventHook{nullptr, 1, 1};
  s4atHookTableReady = 0;
  InstallMatchSeams();
  EXPECT_EQ(s4atHookTableReady, 1u);
  EXPECT_EQ(S4atEventHookTable[3].hookWordA, 0u);
  for (const BootSeam& seam : MatchSeams()) {
    SCOPED_TRACE(seam.name);
    if (seam.waitsFor == nullptr) {
      EXPECT_TRUE(seam.installed());
    } else {
      EXPECT_FALSE(seam.installed());
      EXPECT_NE(std::string(seam.waitsFor), "");
    }
  }
  const BootSeamReport report = ReportBootSeams();
  for (const std::string& name : report.missing) {
    for (const BootSeam& seam : MatchSeams()) EXPECT_NE(name, seam.name);
  }
  RemoveMatchSeams();
  EXPECT_EQ(s4atHookTableReady, 0u);
  for (const BootSeam& seam : MatchSeams()) EXPECT_FALSE(seam.installed()) << seam.name;
}

}  // namespace
