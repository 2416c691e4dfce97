#include "title/boot_seams.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "title/tests/title_test_support.h"

namespace {

// Each seam is named once, and the report sorts every one of them.
TEST(BootSeams, NamesAreUniqueAndEachSeamIsReported) {
  std::set<std::string> names;
  for (const BootSeam& seam : AllBootSeams()) {
    EXPECT_TRUE(names.insert(seam.name).second) << seam.name;
    ASSERT_NE(seam.installed, nullptr) << seam.name;
  }
  SetUpTitleHeapsOnce();
  InstallBootSeams();
  const BootSeamReport installed = ReportBootSeams();
  EXPECT_TRUE(installed.missing.empty())
      << "a seam with a provider stayed empty: " << installed.missing.front();
  EXPECT_EQ(installed.installedCount + installed.empty.size(), names.size());
  for (const std::string& line : installed.empty)
    EXPECT_NE(line.find(" (waits for "), std::string::npos) << line;

  // The shutdown disconnects every seam the boot connected.
  RemoveBootSeams();
  for (const BootSeam& seam : AllBootSeams()) {
    if (seam.waitsFor == nullptr) {
      EXPECT_FALSE(seam.installed()) << seam.name << " is still connected";
    }
  }
}

}  // namespace
