// The new player's screens' menu hub through the program, drawn by the
// "xenos" GPU plug-in on a private X server: with an online identity the
// title's news and catalogue come from title storage, the entry menu's
// second row opens the hub, which lists the catalogue, and the hub's items
// open the registry list, the motion preview and the gallery and come back.
// The registry list and the motion preview name their entry under the
// cursor in the help line at the picture's foot, which is empty on the hub;
// the motion preview plays its entry's motion record.
// The registry list hands its entry's records to the game state, which
// builds the fighter again; its rebuilds free each block once, and the
// list's figures are those of the state's new items: the starting set's,
// as its shop shows them.
// The start-up on that road has read the sample's downloadable packages,
// and the saved game it creates carries their keys.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/log_lines.h"
#include "engine/records/record_layouts.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/save_image.h"
#include "screens/services/service_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
using process_support::ExpectInOrder;

constexpr int kRunTimeoutSeconds = 600;
// The help line: the band at the picture's foot (below the statistics).
constexpr uint32_t kHelpLineRows = 56;
// A text pixel of the help line: light grey and brighter.
constexpr int kTextLevel = 180;
// Frames after a panel opens that its picture is taken (it has faded in).
constexpr int kSettledFrames = 80;

size_t HelpLineTextPixels(const zorn::testing::RgbaImage& image) {
  size_t n = 0;
  for (uint32_t y = image.height - kHelpLineRows; y < image.height; ++y)
    for (uint32_t x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
      if (p[0] >= kTextLevel && p[1] >= kTextLevel && p[2] >= kTextLevel) ++n;
    }
  return n;
}

std::vector<uint8_t> HelpLine(const zorn::testing::RgbaImage& image) {
  const size_t from = size_t(image.height - kHelpLineRows) * image.width * 4;
  return {image.pixels.begin() + std::ptrdiff_t(from), image.pixels.end()};
}

// The pixels of the figures' box beside the item sets.
std::vector<uint8_t> FiguresArea(const zorn::testing::RgbaImage& image) {
  const sample_data::SampleRect& box = sample_data::kSampleSetBFiguresArea;
  std::vector<uint8_t> area;
  for (uint32_t y = uint32_t(box.y); y < uint32_t(box.y + box.h) && y < image.height; ++y) {
    const size_t from = (size_t(y) * image.width + size_t(box.x)) * 4;
    const size_t to = (size_t(y) * image.width + std::min(size_t(box.x + box.w), size_t(image.width))) * 4;
    area.insert(area.end(), image.pixels.begin() + std::ptrdiff_t(from),
                image.pixels.begin() + std::ptrdiff_t(to));
  }
  return area;
}

// The saved game's image in a user folder; empty when there is none.
std::vector<uint8_t> SavedImage(const fs::path& users) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(users, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename() != "data" || it->path().parent_path().extension() != ".sav") continue;
    std::ifstream in(it->path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  return {};
}

class SetBHubTest : public process_support::GameRunFixture {
 protected:
  SetBHubTest() : GameRunFixture("gorvane_set_b_hub") {}
};

TEST_F(SetBHubTest, TheHubListsTheTitlesCatalogueAndItsPanelsNameTheirEntries) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  namespace sr = scripted_roads;
  // The pictures: the hub first shown, the registry list, the motion
  // preview (the fourth panel of the road); the starting set's shop before
  // them.
  // The road counts from set B's taking presses, which the fixed clock
  // gives this frame.
  const std::string flags = "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice";
  const int setB = road_writer::NewPlayerScreensFrame(flags);
  const int frames[] = {setB + sr::kSetBHubPanels[0].after + kSettledFrames,
                        setB + sr::kSetBHubPanels[1].after + kSettledFrames,
                        setB + sr::kSetBHubPanels[3].after + kSettledFrames, setB + sr::kSetBHubShopAfter};
  const fs::path shots = Shots();
  fs::create_directories(shots);
  const fs::path script = dir_ / "road.txt";
  std::ofstream(script) << sr::SetBHubScript();
  process_support::GameRun run =
      ScreenRunOf(script, xvfb.display(), kRunTimeoutSeconds,
                  fmt::format("{},{},{},{}", frames[3], frames[0], frames[1], frames[2]));
  run.flags = process_support::Words(flags);
  const process_support::RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  // Each panel opens that long after set B's wait ended, as the run's log
  // names it.
  const int waited = process_support::LastWaitEnd(r.log, "set_b", true);
  ASSERT_GE(waited, 0) << r.log;
  const auto panelAt = [waited](size_t i) { return waited + sr::kSetBHubPanels[i].after; };
  // The catalogue holds the title's entries; each panel of the road opens
  // on its frame.
  std::vector<std::string> lines = {
      LOGLINE_SET_B_PANEL(0), fmt::format(LOGLINE_SET_B_PANEL(27) LOGLINE_FRAME_NOTE "{}", panelAt(0)),
      fmt::format(LOGLINE_SET_B_CATALOGUE_LISTED({}), sample_data::kSampleCatalogueEntryCount)};
  for (size_t i = 1; i < std::size(sr::kSetBHubPanels); ++i)
    lines.push_back(
        fmt::format(LOGLINE_SET_B_PANEL({}) LOGLINE_FRAME_NOTE "{}", sr::kSetBHubPanels[i].kind, panelAt(i)));
  ExpectInOrder(r.log, lines);
  EXPECT_EQ(r.log.find(LOGLINE_SET_B_CATALOGUE_FAILED), std::string::npos) << r.log;
  // Y in the motion preview plays its entry's motion record on the preview
  // figure, before the panel is left.
  ExpectInOrder(r.log,
                {fmt::format(LOGLINE_SET_B_PANEL(39) LOGLINE_FRAME_NOTE "{}", panelAt(3)),
                 fmt::format(LOGLINE_SET_B_PREVIEW_PLAYED({}), sample_data::kSamplePreviewMotionAction),
                 fmt::format(LOGLINE_SET_B_PANEL(27) LOGLINE_FRAME_NOTE "{}", panelAt(4))});
  EXPECT_EQ(r.log.find(LOGLINE_SET_B_PREVIEW_NOTHING), std::string::npos) << r.log;
  // The registry list hands its entry's ten columns to the game state, in
  // column order, as it opens: each slot's item of the entry's record; the
  // state takes them and the fighter is built again (its skin painted anew)
  // on the list. The rebuilds and their releases free every block once: no
  // free of the engine heaps is refused.
  std::vector<std::string> commits;
  std::string items;
  for (int32_t column = 1; column <= 10; ++column) {
    commits.push_back(
        fmt::format(LOGLINE_SET_B_COLUMN_TAKES({}, {}), column, sample_data::SampleRegistryItemId(column)));
    items += fmt::format(" {}", sample_data::SampleRegistryItemId(column));
  }
  commits.push_back(fmt::format(LOGLINE_SET_B_PANEL(28) LOGLINE_FRAME_NOTE "{}", panelAt(1)));
  commits.push_back(LOGLINE_SKIN_PAINTED(0));
  commits.push_back(fmt::format(LOGLINE_SET_B_PANEL(27) LOGLINE_FRAME_NOTE "{}", panelAt(2)));
  ExpectInOrder(r.log, commits);
  // The list's figures are then those of the state's new items.
  ExpectInOrder(r.log, {commits[9], fmt::format(LOGLINE_SET_B_REGISTRY_FIGURES({}), items), commits.back()});
  EXPECT_EQ(process_support::FrameOf(r.log, commits[0]), panelAt(1));
  EXPECT_EQ(r.log.find(LOGLINE_SET_B_STATE_REFUSES), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_HEAP_FREE_REFUSED), std::string::npos) << r.log;
  // The content scan read both packages before the new player's screens.
  for (const auto& [name, key] :
       {std::pair{sample_data::kSampleContentPackage, sample_data::kSampleContentOrderKey},
        std::pair{sample_data::kSampleExtraContentPackage, sample_data::kSampleExtraContentOrderKey}})
    ExpectInOrder(r.log, {fmt::format(LOGLINE_CONTENT_PACKAGE({}), name),
                          fmt::format(LOGLINE_CONTENT_CATALOG({}, {}), key, sample_data::kSampleContentLevel),
                          LOGLINE_SET_B_PANEL(0)});
  const std::vector<uint8_t> image = SavedImage(run.userData);
  ASSERT_EQ(image.size(), SaveImageLayout::kSize) << r.log;
  const uint8_t* words = image.data() + SaveImageLayout::kStatics + RecordStaticsLayout::kServiceWords;
  EXPECT_EQ(LoadBE32(words + 4 * kKeyStampMaskWord),
            (1u << sample_data::kSampleContentOrderKey) | (1u << sample_data::kSampleExtraContentOrderKey));
  EXPECT_EQ(LoadBE32(words + 4 * kKeyStampLevelWord), uint32_t(sample_data::kSampleContentLevel));
  zorn::testing::RgbaImage pictures[std::size(frames)];
  for (size_t i = 0; i < std::size(frames); ++i)
    ASSERT_TRUE(zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", frames[i])).string(),
                                           &pictures[i]))
        << r.log;
  // The hub's help line is empty; the registry list and the motion preview
  // name their entries there, each its own.
  EXPECT_EQ(HelpLineTextPixels(pictures[0]), 0u);
  EXPECT_GT(HelpLineTextPixels(pictures[1]), 0u);
  EXPECT_GT(HelpLineTextPixels(pictures[2]), 0u);
  EXPECT_NE(HelpLine(pictures[1]), HelpLine(pictures[2]));
  // The registry list's figures are those of the state's items, which its
  // entry gave: the starting set's, so the figures beside the list are the
  // ones the starting set's shop shows for that set.
  EXPECT_TRUE(FiguresArea(pictures[1]) == FiguresArea(pictures[3]));
}

}  // namespace
