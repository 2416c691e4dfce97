// The menu hub's first catalogue list through the program, with an online
// identity: the hub's second item opens the list of its category from the
// title's catalogue; the list shows the category's entries with their
// values, its caption names the order, its counter the cursor's position
// among them; the cursor moves down, each X changes the order and B goes
// back to the hub. What the list shows is read back from its display
// records and logged each time the order or the cursor moves.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/set_b/set_b_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"

namespace {

namespace sr = scripted_roads;
namespace sbd = set_b_data;
using process_support::ExpectInOrder;

constexpr int kRunTimeoutSeconds = 600;

// One of the category's entries as the sample writes it.
struct ListedEntry {
  std::string name;
  int32_t value = 0;
  bool valueShown = true;  // an entry with the catalogue flag shows its marker instead
};

ListedEntry EntryAt(size_t i, const std::string& name) {
  return {name, sample_data::kSampleCatalogueValueStep * int32_t(i + 1), (i + 1) % 2 == 0};
}

std::vector<ListedEntry> CategoryEntries() {
  std::vector<ListedEntry> out;
  for (size_t i = 0; i < std::size(sample_data::kSampleCatalogueKinds); ++i)
    if (sample_data::kSampleCatalogueKinds[i] == sample_data::kSampleCatalogueListCategory)
      out.push_back(EntryAt(i, "Entry " + std::to_string(sample_data::kSampleCatalogueKinds[i])));
  for (size_t j = 0; j < std::size(sample_data::kSampleCatalogueListEntries); ++j)
    out.push_back(EntryAt(std::size(sample_data::kSampleCatalogueKinds) + j,
                          sample_data::kSampleCatalogueListEntries[j].name));
  return out;
}

// The rows as the list's log line gives them, the cursor's row marked.
std::string Rows(const std::vector<ListedEntry>& entries, size_t cursor) {
  std::string rows;
  for (size_t k = 0; k < entries.size(); ++k) {
    rows += rows.empty() ? "" : ", ";
    if (k == cursor) rows += ">";
    rows += entries[k].name;
    if (entries[k].valueShown) rows += fmt::format(" {}{}", entries[k].value, sbd::kValueTextUnit);
  }
  return rows;
}

std::string Caption(int32_t mode) {
  return sample_data::SampleTextOf(uint32_t(sbd::kCatalogueListCaptions[mode]));
}

std::string ListLine(int32_t mode, size_t position, const std::vector<ListedEntry>& entries) {
  return fmt::format(LOGLINE_SET_B_CATALOGUE_LIST_ENTRY({}, {}, {}, {}, {}),
                     sample_data::kSampleCatalogueListCategory, Caption(mode), position + 1, entries.size(),
                     Rows(entries, position));
}

class SetBCatalogueListTest : public process_support::GameRunFixture {
 protected:
  SetBCatalogueListTest() : GameRunFixture("gorvane_set_b_catalogue_list") {}
};

TEST_F(SetBCatalogueListTest, TheListShowsItsEntriesMovesItsCursorAndChangesItsOrder) {
  std::ofstream(dir_ / "road.txt") << sr::CatalogueListScript();
  process_support::GameRun run = RunOf(dir_ / "road.txt", dir_ / "game.log", kRunTimeoutSeconds);
  run.userData = UserData();
  run.flags = {"--log_level=debug", "--online_xuid=0x0009000000000101", "--online_name=Alice"};
  const process_support::RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  // The panels open where the road counts them from set B's taking presses.
  const int setB = process_support::LastWaitEnd(r.log, "set_b");
  ASSERT_GE(setB, 0) << r.log;
  std::vector<std::string> panels;
  for (const sr::ScreenPanel& p : sr::kCatalogueListPanels)
    panels.push_back(fmt::format(LOGLINE_SET_B_PANEL({}) LOGLINE_FRAME_NOTE "{}", p.kind, setB + p.after));
  ExpectInOrder(r.log, panels);

  const std::vector<ListedEntry> entries = CategoryEntries();
  ASSERT_GT(entries.size(), 2u);
  std::vector<ListedEntry> byName = entries, byValue = entries;
  std::stable_sort(byName.begin(), byName.end(), [](const ListedEntry& a, const ListedEntry& b) {
    return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
  });
  std::stable_sort(byValue.begin(), byValue.end(),
                   [](const ListedEntry& a, const ListedEntry& b) { return a.value > b.value; });
  // The list's lines, each without its frame note: one when it opened, one
  // after each cursor move and each change of order.
  std::vector<std::string> shown;
  const std::string mark = LOGLINE_SET_B_CATALOGUE_LIST;
  for (size_t at = r.log.find(mark); at != std::string::npos; at = r.log.find(mark, at + 1)) {
    const std::string line = r.log.substr(at, r.log.find('\n', at) - at);
    shown.push_back(line.substr(0, line.rfind(LOGLINE_FRAME_NOTE)));
  }
  ASSERT_EQ(shown.size(), 5u) << r.log;
  // The first order is the records' (order byte): the rows it opened on
  // hold each of the category's entries once.
  const std::string head = fmt::format(LOGLINE_SET_B_CATALOGUE_LIST_ROW({}, {}, 1, {}),
                                       sample_data::kSampleCatalogueListCategory, Caption(0), entries.size());
  ASSERT_EQ(shown[0].compare(0, head.size(), head), 0) << shown[0];
  std::vector<ListedEntry> byRecord;
  for (size_t from = head.size(); from < shown[0].size();) {
    size_t end = shown[0].find(", ", from);
    if (end == std::string::npos) end = shown[0].size();
    std::string row = shown[0].substr(from, end - from);
    if (!row.empty() && row[0] == '>') row.erase(0, 1);
    for (const ListedEntry& e : entries)
      if (row.compare(0, e.name.size(), e.name) == 0) byRecord.push_back(e);
    from = end + 2;
  }
  ASSERT_EQ(byRecord.size(), entries.size()) << shown[0];
  // Down twice moves the cursor and the counter; X gives the order by name,
  // then by value (dearest first), the cursor staying on its row.
  EXPECT_EQ(shown[0], ListLine(0, 0, byRecord));
  EXPECT_EQ(shown[1], ListLine(0, 1, byRecord));
  EXPECT_EQ(shown[2], ListLine(0, 2, byRecord));
  EXPECT_EQ(shown[3], ListLine(1, 2, byName));
  EXPECT_EQ(shown[4], ListLine(2, 2, byValue));
  // The hub's entry count takes in the list's further entries.
  EXPECT_NE(
      r.log.find(fmt::format(LOGLINE_SET_B_CATALOGUE_LISTED({}), sample_data::kSampleCatalogueEntryCount)),
      std::string::npos);
}

}  // namespace
