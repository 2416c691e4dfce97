// The menu hub's gallery as the player sees it: `gorvane`, drawn by the
// "xenos" GPU plug-in on a private X server, takes the gallery road. While
// the gallery is open its list stands in a nine-slice frame and its
// placeholder picture in another (each frame's corners at the pieces' own
// size, its edges and centre stretched to the box), the picture shows only
// the cell of its sheet that its rectangle selects, and the list's rows and
// the note under them are clipped to the list's column while the same note
// drawn after the clip's end runs on past it, and the glow under the
// picture's frame, an entry of the set's special binding, shows the colour
// its three pictures make through the three-texture pass. The hub before
// and after shows none of the frames and no glow.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/front_end_looks.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
namespace sr = scripted_roads;
using process_support::ExpectInOrder;

constexpr int kRunTimeoutSeconds = 600;
// Frames after a panel opens that its picture is taken (it has faded in).
constexpr int kSettledFrames = 130;
// A drawn colour may be a few levels off the picture's.
constexpr int kColourTolerance = 8;
// A text pixel of the sample's white ink: light grey and brighter.
constexpr int kTextLevel = 180;
// How far inside a piece its colour is read: clear of the neighbours'
// edges, which the filtering blends.
constexpr int kInset = 4;

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const zorn::testing::RgbaImage& image, int x, int y) {
  const uint8_t* p = &image.pixels[(size_t(y) * image.width + size_t(x)) * 4];
  return {p[0], p[1], p[2]};
}

Rgb OfArgb(uint32_t argb) { return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)}; }

bool Near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= kColourTolerance && std::abs(a.g - b.g) <= kColourTolerance &&
         std::abs(a.b - b.b) <= kColourTolerance;
}

std::string Hex(Rgb c) { return fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b); }

bool IsText(Rgb c) { return c.r >= kTextLevel && c.g >= kTextLevel && c.b >= kTextLevel; }

// Pixels of the rectangle [x0, x1) x [y0, y1) near the colour.
size_t PixelsNear(const zorn::testing::RgbaImage& image, Rgb colour, int x0, int y0, int x1, int y1) {
  size_t n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Near(PixelAt(image, x, y), colour) ? 1 : 0;
  return n;
}

size_t TextPixels(const zorn::testing::RgbaImage& image, int x0, int y0, int x1, int y1) {
  size_t n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += IsText(PixelAt(image, x, y)) ? 1 : 0;
  return n;
}

// The first row of [y0, y1) with a text pixel in [x0, x1), or -1.
int FirstTextRow(const zorn::testing::RgbaImage& image, int x0, int x1, int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    if (TextPixels(image, x0, y, x1, y + 1) > 0) return y;
  return -1;
}

Rgb Piece(int p) { return OfArgb(sample_data::kSampleFramePieceColours[p]); }

// The smallest box holding every pixel near the colour (x1, y1 past the
// last; all -1 when there is none).
struct Box {
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
};
Box BoundsOf(const zorn::testing::RgbaImage& image, Rgb colour) {
  Box b;
  for (int y = 0; y < int(image.height); ++y)
    for (int x = 0; x < int(image.width); ++x) {
      if (!Near(PixelAt(image, x, y), colour)) continue;
      if (b.x0 < 0 || x < b.x0) b.x0 = x;
      if (b.y0 < 0) b.y0 = y;
      if (x + 1 > b.x1) b.x1 = x + 1;
      b.y1 = y + 1;
    }
  return b;
}

// The glow's pass: the first picture's red, the second's green, the
// third's blue.
Rgb GlowColour() {
  const Rgb a = OfArgb(sample_data::kSampleGalleryGlowColours[0]),
            b = OfArgb(sample_data::kSampleGalleryGlowColours[1]),
            c = OfArgb(sample_data::kSampleGalleryGlowColours[2]);
  return {a.r, b.g, c.b};
}

// The frame filling `box`: each corner piece in its corner at the piece's
// size, each edge piece along its edge, and (unless covered) the centre
// piece in the middle.
void ExpectFrame(const zorn::testing::RgbaImage& image, const sample_data::SampleRect& box,
                 bool centreShown) {
  const int x0 = int(box.x), y0 = int(box.y), x1 = int(box.x + box.w) - 1, y1 = int(box.y + box.h) - 1;
  const int cx = int(box.x + box.w / 2), cy = int(box.y + box.h / 2);
  const int piece = int(sample_data::kSampleFramePieceSize);
  const struct {
    int x, y, piece;
  } points[] = {{x0 + kInset, y0 + kInset, 0},
                {cx, y0 + kInset, 1},
                {x1 - kInset, y0 + kInset, 2},
                {x0 + kInset, cy, 3},
                {x1 - kInset, cy, 5},
                {x0 + kInset, y1 - kInset, 6},
                {cx, y1 - kInset, 7},
                {x1 - kInset, y1 - kInset, 8},
                // The corners keep the piece's size: the edges take over
                // right after them.
                {x0 + piece - kInset, y0 + kInset, 0},
                {x0 + piece + kInset, y0 + kInset, 1},
                {x0 + kInset, y0 + piece - kInset, 0},
                {x0 + kInset, y0 + piece + kInset, 3},
                {x1 - piece + kInset, y1 - kInset, 8},
                {x1 - piece - kInset, y1 - kInset, 7}};
  for (const auto& p : points)
    EXPECT_TRUE(Near(PixelAt(image, p.x, p.y), Piece(p.piece)))
        << "piece " << p.piece << " at (" << p.x << ", " << p.y << "): " << Hex(PixelAt(image, p.x, p.y));
  if (centreShown) {
    EXPECT_TRUE(Near(PixelAt(image, cx, cy), Piece(4))) << "centre: " << Hex(PixelAt(image, cx, cy));
  }
}

class SetBGalleryTest : public process_support::GameRunFixture {
 protected:
  SetBGalleryTest() : GameRunFixture("gorvane_set_b_gallery") {}
};

TEST_F(SetBGalleryTest, TheGalleryFramesItsListAndPictureAndClipsItsRowsToTheList) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  // The pictures: the hub, the gallery, the hub again, from set B's taking
  // presses on the fixed clock, which the road counts its presses from.
  const std::string flags = "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice";
  const int setB = road_writer::NewPlayerScreensFrame(flags);
  const int frames[] = {setB + sr::kSetBGalleryPanels[0].after + kSettledFrames,
                        setB + sr::kSetBGalleryPanels[1].after + kSettledFrames,
                        setB + sr::kSetBGalleryPanels[2].after + kSettledFrames};
  ASSERT_LT(frames[1], setB + sr::kSetBGalleryBackAfter);
  const fs::path script = dir_ / "road.txt";
  std::ofstream(script) << sr::SetBGalleryScript();
  process_support::GameRun run = ScreenRunOf(script, xvfb.display(), kRunTimeoutSeconds,
                                             fmt::format("{},{},{}", frames[0], frames[1], frames[2]));
  run.flags = process_support::Words(flags);
  const process_support::RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  ASSERT_EQ(process_support::LastWaitEnd(r.log, "set_b"), setB) << r.log;
  std::vector<std::string> panels;
  for (const sr::ScreenPanel& p : sr::kSetBGalleryPanels)
    panels.push_back(fmt::format(LOGLINE_SET_B_PANEL({}) LOGLINE_FRAME_NOTE "{}", p.kind, setB + p.after));
  ExpectInOrder(r.log, panels);

  zorn::testing::RgbaImage pictures[3];
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(zorn::testing::ReadPngFile((Shots() / fmt::format("frame-{:06}.png", frames[i])).string(),
                                           &pictures[i]))
        << r.log;
  const zorn::testing::RgbaImage& gallery = pictures[1];
  ASSERT_GE(gallery.width, 1280u);
  ASSERT_GE(gallery.height, 720u);

  // The two frames.
  ExpectFrame(gallery, sample_data::kSampleGalleryListFrameBox, true);
  ExpectFrame(gallery, sample_data::kSampleGalleryPictureFrameBox, false);
  // The hub shows no frame before the gallery opens or after it is left.
  for (int i : {0, 2})
    for (int p : {0, 2, 6, 8})
      EXPECT_EQ(PixelsNear(pictures[i], Piece(p), 0, 0, 1280, 720), 0u) << "picture " << i << ", piece " << p;

  // The placeholder shows its sheet's second cell over the whole picture
  // and nothing of the first.
  const sample_data::SampleRect& pic = sample_data::kSampleGalleryPictureBox;
  const int px0 = int(pic.x), py0 = int(pic.y), px1 = int(pic.x + pic.w), py1 = int(pic.y + pic.h);
  const Rgb cells[2] = {OfArgb(sample_data::kSampleGallerySheetColours[0]),
                        OfArgb(sample_data::kSampleGallerySheetColours[1])};
  const int margin = 16;  // the filtered border of the stretched cell
  EXPECT_EQ(PixelsNear(gallery, cells[1], px0 + margin, py0 + margin, px1 - margin, py1 - margin),
            size_t(px1 - px0 - 2 * margin) * size_t(py1 - py0 - 2 * margin));
  EXPECT_EQ(PixelsNear(gallery, cells[0], px0, py0, px1, py1), 0u);

  // The clip: the note's clipped copy ends at the clip's right edge, column
  // for column the same as the whole copy up to there, which runs on past
  // it. The copies' glyphs are placed to the nearest pixel each: they are
  // lined up by their first row of text, and a glyph's edge a sub-pixel
  // away may move one column of it.
  const sample_data::SampleRect& clip = sample_data::kSampleGalleryClipBox;
  const int left = int(clip.x), edge = int(clip.x + clip.w);
  const int right =
      int(sample_data::kSampleGalleryListFrameBox.x + sample_data::kSampleGalleryListFrameBox.w);
  const int line = int(sample_data::looks::kLine);
  const int clipped = int(sample_data::kSampleGalleryNoteY[0]),
            whole = int(sample_data::kSampleGalleryNoteY[1]);
  EXPECT_GT(TextPixels(gallery, left, clipped, edge, clipped + line), 0u);
  EXPECT_EQ(TextPixels(gallery, edge, clipped - kInset, right, clipped + line + kInset), 0u);
  EXPECT_GT(TextPixels(gallery, edge, whole, right, whole + line), 0u);
  const int top[2] = {FirstTextRow(gallery, left, edge, clipped, clipped + line),
                      FirstTextRow(gallery, left, edge, whole, whole + line)};
  ASSERT_GE(top[0], 0);
  ASSERT_GE(top[1], 0);
  size_t differing = 0;
  for (int dy = 0; dy < line; ++dy)
    for (int x = left; x < edge; ++x)
      differing +=
          IsText(PixelAt(gallery, x, top[0] + dy)) != IsText(PixelAt(gallery, x, top[1] + dy)) ? 1 : 0;
  EXPECT_LE(differing, size_t(line));
  // The cursor's row is cut at the same edge: its highlight up to there,
  // the frame's centre after it.
  const int rowY = int(sample_data::kSampleSetBTop + (sample_data::kSampleSetBRowHeight - 6) / 2);
  const Rgb highlight = PixelAt(gallery, edge - 2 * kInset, rowY);
  EXPECT_FALSE(Near(highlight, Piece(4))) << Hex(highlight);
  EXPECT_TRUE(Near(PixelAt(gallery, (left + edge) / 2, rowY), highlight));
  EXPECT_TRUE(Near(PixelAt(gallery, edge + 2 * kInset, rowY), Piece(4)))
      << Hex(PixelAt(gallery, edge + 2 * kInset, rowY));

  // The glow: its entry carries the set's special name, so it draws with
  // the special binding's three pictures through the three-texture pass:
  // the colour the pass makes of the three fills the glow's rectangle,
  // centred on its place, and nothing else. None of the three shows alone,
  // and the hub shows none of it.
  const Box glow = BoundsOf(gallery, GlowColour());
  const int gw = int(sample_data::kSampleGlowShownWidth), gh = int(sample_data::kSampleGlowShownHeight);
  const int gx = int(sample_data::kSampleGalleryGlowX) - gw / 2,
            gy = int(sample_data::kSampleGalleryGlowY) - gh / 2;
  ASSERT_GE(glow.x0, 0) << "no glow drawn";
  EXPECT_NEAR(glow.x0, gx, 1);
  EXPECT_NEAR(glow.y0, gy, 1);
  EXPECT_NEAR(glow.x1, gx + gw, 1);
  EXPECT_NEAR(glow.y1, gy + gh, 1);
  EXPECT_EQ(PixelsNear(gallery, GlowColour(), gx + 1, gy + 1, gx + gw - 1, gy + gh - 1),
            size_t(gw - 2) * size_t(gh - 2));
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(PixelsNear(gallery, OfArgb(sample_data::kSampleGalleryGlowColours[k]), 0, 0, 1280, 720), 0u)
        << k;
  for (int i : {0, 2}) EXPECT_EQ(PixelsNear(pictures[i], GlowColour(), 0, 0, 1280, 720), 0u) << i;
}

}  // namespace
