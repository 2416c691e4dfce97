// The sample's MOVE LIST, the second paged panel's texts: its pages are
// written from the sample's moves, each page holding whole entries within
// the panel's lines, none of them empty, and every move of the move table
// listed under its name.
#include "tools/sample_data/sample_move_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "screens/manager/states/hmcl_data.h"
#include "tools/sample_data/sample_texts.h"

namespace {

namespace hd = hmcl_data;
using sample_data::SampleMoveListEntry;

std::vector<std::string> HeadingsOf(const std::vector<std::vector<std::string>>& pages) {
  std::vector<std::string> headings;
  for (const std::vector<std::string>& page : pages)
    for (const std::string& line : page)
      if (line.rfind("(y)", 0) == 0) headings.push_back(line.substr(3));
  return headings;
}

// However many entries there are (as many as the pages or more), each page
// takes one at least and at most one more than another, in their order, and
// an entry is never split over two pages.
TEST(SampleMoveListTest, EntriesAreSharedOutOverThePagesInOrder) {
  constexpr size_t kPages = 17;
  for (size_t count : {kPages, kPages + 1, size_t(19), 2 * kPages + 3}) {
    SCOPED_TRACE(count);
    std::vector<SampleMoveListEntry> entries;
    for (size_t k = 0; k < count; ++k)
      entries.push_back({"MOVE " + std::to_string(k), {"A LINE", "ANOTHER"}});
    const std::vector<std::vector<std::string>> pages = sample_data::MoveListPagesOf(entries, kPages);
    ASSERT_EQ(pages.size(), kPages);
    size_t fewest = count, most = 0;
    for (const std::vector<std::string>& page : pages) {
      const size_t onPage = HeadingsOf({page}).size();
      fewest = std::min(fewest, onPage);
      most = std::max(most, onPage);
      // Each entry whole: its heading, its two lines, an empty line between two.
      ASSERT_FALSE(page.empty());
      EXPECT_EQ(page.size(), onPage * 3 + (onPage - 1));
    }
    EXPECT_GE(fewest, 1u);
    EXPECT_LE(most, fewest + 1);
    const std::vector<std::string> headings = HeadingsOf(pages);
    ASSERT_EQ(headings.size(), count);
    for (size_t k = 0; k < count; ++k) EXPECT_EQ(headings[k], entries[k].heading);
  }
}

// The sample's own list: one page for each the panel turns through, each
// with a heading first and within the panel's lines; every attack of the
// move table and every move the profile's lists offer is listed under its
// name text, so a move added to the table is listed too.
TEST(SampleMoveListTest, EveryPageListsTheSamplesMovesWithinThePanelsLines) {
  const std::vector<std::vector<std::string>> pages = sample_data::SampleMoveListPages();
  ASSERT_EQ(pages.size(), size_t(hd::kPanelBPages));
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p);
    ASSERT_FALSE(pages[p].empty());
    EXPECT_EQ(pages[p].front().rfind("(y)", 0), 0u) << pages[p].front();
    EXPECT_LE(pages[p].size(), size_t(hd::kPanelLines));
    for (const std::string& line : pages[p]) EXPECT_LT(line.size(), size_t(hd::kPanelLineBytes));
  }
  const std::vector<std::string> headings = HeadingsOf(pages);
  for (const fixtures::TableAEntrySpec& e : sample_data::SampleMoveTableEntries()) {
    if (e.totalDamage == 0 && (e.listKind == 1 || e.nameTextId == 0)) continue;
    const std::string name = sample_data::SampleFixedTextOf(e.nameTextId);
    ASSERT_FALSE(name.empty()) << "move " << e.id << " has no name";
    EXPECT_NE(std::find(headings.begin(), headings.end(), name), headings.end()) << name;
  }
}

// The pack's texts: each page's title and lines under the panel's ids (line
// i of page p at the line base + 17 p + i), none of them an id the sample's
// other texts hold.
TEST(SampleMoveListTest, ThePagesAreThePanelsTextsByTheirIds) {
  const std::vector<std::vector<std::string>> pages = sample_data::SampleMoveListPages();
  for (size_t p = 0; p < pages.size(); ++p) {
    EXPECT_EQ(sample_data::SampleTextOf(uint32_t(hd::kPanelBTitleBase) + uint32_t(p)),
              "MOVES " + std::to_string(p + 1) + " OF " + std::to_string(hd::kPanelBPages));
    for (size_t i = 0; i < pages[p].size(); ++i)
      EXPECT_EQ(sample_data::SampleTextOf(uint32_t(hd::kPanelBLineBase + hd::kPanelLines * int32_t(p)) +
                                          uint32_t(i)),
                pages[p][i]);
  }
  for (const sample_data::SampleMoveListText& t : sample_data::SampleMoveListTexts())
    EXPECT_TRUE(sample_data::SampleFixedTextOf(t.id).empty()) << t.id;
}

}  // namespace
