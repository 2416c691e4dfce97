// Sample game data of the fight's HUD: the in-game flow's pack set. Its
// scene 0 holds the gauge screen's layouts, the knock-down count's layouts
// with their numbers, and the view pictures the round clock and the gauge
// panels draw (our own placeholder pictures, drawn for the 1280 x 720
// frame: the clock's glyphs and plates, the panels' plates, bars, body-part
// marks and pop-up captions); its three text styles are the sample font.
#include <string>
#include <vector>

#include "screens/ingame/in_game_flow_data.h"
#include "tools/fixtures/ag2d_writer.h"
#include "tools/fixtures/flow_pack_writer.h"
#include "tools/fixtures/font_writer.h"
#include "tools/sample_data/sample_canvas.h"
#include "tools/sample_data/sample_data.h"
#include "ui/ag2d/ag2d_asset.h"

namespace sample_data {

// Named rather than anonymous: the unity build puts the sample's files in
// one unit.
namespace hud_pictures {

constexpr uint32_t kPlate = 0xC0141C2Cu;   // a dark, see-through blue
constexpr uint32_t kEdge = 0xFFD8E0F0u;    // a light edge
constexpr uint32_t kAccent = 0xFFC83C28u;  // the clock's red tab
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The count's numbers 1 to 20, the frames of its layouts' animation and
// the scales a number comes in from and goes out to.
constexpr int32_t kCountNumbers = 20;
constexpr int32_t kCountLayoutFrames = 12;
constexpr float kCountArrivalScale = 1.6f;
constexpr float kCountLeavingScale = 0.6f;

std::vector<uint8_t> Blank() { return SampleCanvas(4, 4).Png(); }

std::vector<uint8_t> PlatePicture(uint32_t w, uint32_t h, int32_t edge) {
  SampleCanvas c(w, h, kPlate);
  c.Frame(0, 0, int32_t(w), int32_t(h), edge, kEdge);
  return c.Png();
}

// White with a light shade towards the bottom, so the record's colour
// tints it and its rows still read as a bar.
std::vector<uint8_t> BarPicture(uint32_t w, uint32_t h) {
  SampleCanvas c(w, h);
  c.VerticalShade(0, 0, int32_t(w), int32_t(h), kWhite, 0xFFA0A0A0u);
  c.Fill(0, 0, int32_t(w), 2, kWhite);
  return c.Png();
}

// The gauge screen's title strip: its own blue with a light edge.
std::vector<uint8_t> StripPicture(uint32_t w, uint32_t h) {
  SampleCanvas c(w, h, kSampleGaugeScreenStrip);
  c.Frame(0, 0, int32_t(w), int32_t(h), 1, kEdge);
  return c.Png();
}

// The gauge screen's level badge: a plate with an accent ring.
std::vector<uint8_t> BadgePicture(uint32_t size) {
  SampleCanvas c(size, size, kPlate);
  c.Frame(0, 0, int32_t(size), int32_t(size), 4, kAccent);
  c.Frame(6, 6, int32_t(size) - 12, int32_t(size) - 12, 2, kEdge);
  return c.Png();
}

// Eleven cells of kSampleClockCellWidth: the digits 0-9, then the separator.
std::vector<uint8_t> ClockGlyphs() {
  SampleCanvas c(11 * kSampleClockCellWidth, kSampleClockCellHeight);
  const std::string glyphs = "0123456789:";
  for (size_t k = 0; k < glyphs.size(); ++k)
    c.CentredText(int32_t(k * kSampleClockCellWidth + kSampleClockCellWidth / 2),
                  int32_t(kSampleClockCellHeight / 2), kSampleClockGlyphScale, kWhite, glyphs.substr(k, 1));
  return c.Png();
}

std::vector<uint8_t> ClockTab() {
  SampleCanvas c(112, 20, kAccent);
  c.Frame(0, 0, 112, 20, 2, kEdge);
  return c.Png();
}

// A body part's mark: a white square with a dark edge and the part's
// initial (tinted by the part's damage colour).
std::vector<uint8_t> PartMark(const char* initial) {
  SampleCanvas c(20, 20, kWhite);
  c.Frame(0, 0, 20, 20, 2, 0xFF202020u);
  c.CentredText(10, 10, 2, 0xFF202020u, initial);
  return c.Png();
}

std::vector<uint8_t> PopupPicture(const char* caption) {
  SampleCanvas c(192, 64, kPlate);
  c.Frame(0, 0, 192, 64, 3, kAccent);
  c.CentredText(96, 32, 6, kWhite, caption);
  return c.Png();
}

std::vector<std::vector<uint8_t>> ViewPictures() {
  std::vector<std::vector<uint8_t>> pages(kSampleFlowViewPictures);
  for (std::vector<uint8_t>& page : pages) page = Blank();
  pages[0] = ClockGlyphs();
  pages[1] = ClockTab();                 // the clock's frame B (FlowViewVariant 0)
  pages[12] = PlatePicture(168, 80, 2);  // the clock's frame A
  pages[13] = PlatePicture(440, 44, 2);  // the panel's plate
  pages[14] = BarPicture(64, 28);        // the condition bar and its trail
  pages[15] = PlatePicture(260, 18, 2);  // the secondary gauge's plate
  pages[16] = BarPicture(64, 12);        // its bars
  // The body parts' marks: head, body, arms, legs; side 1 takes its legs'
  // mark from page 21 (the side's mirror), the same mark here.
  const char* parts[5] = {"H", "B", "A", "L", "L"};
  for (int i = 0; i < 5; ++i) pages[17 + size_t(i)] = PartMark(parts[i]);
  // The engagement's gauge screen: its plate, title strip, bar frames,
  // level badge and bars.
  pages[3] = PlatePicture(192, 80, 2);
  pages[4] = StripPicture(192, 16);
  pages[5] = PlatePicture(124, 10, 1);
  pages[6] = BadgePicture(48);
  pages[7] = BarPicture(120, 8);
  pages[30] = PopupPicture("DOWN");
  pages[31] = PopupPicture("UP!");
  return pages;
}

// The count's pictures: page n - 1 the number n, page 20 + n - 1 the same
// number as a finishing count.
std::vector<std::vector<uint8_t>> CountPictures() {
  std::vector<std::vector<uint8_t>> pages;
  for (uint32_t colour : {kSampleCountColour, kSampleCountFinishColour}) {
    for (int32_t n = 1; n <= kCountNumbers; ++n) {
      SampleCanvas c(uint32_t(2 * kSampleCountBox[0]), uint32_t(2 * kSampleCountBox[1]), kSampleCountPlate);
      c.Frame(0, 0, 2 * kSampleCountBox[0], 2 * kSampleCountBox[1], 4, kEdge);
      c.CentredText(kSampleCountBox[0], kSampleCountBox[1], kSampleCountGlyphScale, colour,
                    std::to_string(n));
      pages.push_back(c.Png());
    }
  }
  return pages;
}

// One count state: the page's number comes in large and settles (a shown
// or finishing count), or shrinks away as it fades (a count that ends
// with the fighter up).
std::vector<uint8_t> CountLayout(int32_t page, bool leaving) {
  fixtures::Ag2dAssetSpec asset;
  asset.version = 1;
  asset.endFrame = kCountLayoutFrames;
  for (int32_t p = 0; p < 2 * kCountNumbers; ++p) asset.names.push_back("count" + std::to_string(p));
  asset.entries.push_back({0, 0, page, 0});
  fixtures::Ag2dChannelSpec channel;
  channel.kind = 2;
  channel.keyForm = 0;
  // The keys' scale and colour play only where the channel's flags
  // name them; without them a count that ends stayed on screen, whole, for
  // as long as the announcer keeps its announcement (three seconds).
  channel.animFlags = ag2d_flags::kPosition | ag2d_flags::kScale | ag2d_flags::kColour;
  for (fixtures::Ag2dKeySpec* key : {&channel.start, &channel.end}) {
    key->position[0] = kSampleCountCentre[0];
    key->position[1] = kSampleCountCentre[1];
  }
  channel.end.frame = kCountLayoutFrames;
  const float from = leaving ? 1.0f : kCountArrivalScale, to = leaving ? kCountLeavingScale : 1.0f;
  channel.start.scale[0] = channel.start.scale[1] = from;
  channel.end.scale[0] = channel.end.scale[1] = to;
  if (leaving) channel.end.colours[0][3] = 0;
  asset.channels.push_back(channel);
  return fixtures::WriteAg2dAsset(asset);
}

// The count's layouts under the announcement states the count asks for:
// n - 1 shows the count n, 19 + n ends a count at n, 59 + n finishes it.
fixtures::FlowLayoutPackSpec CountLayouts() {
  fixtures::FlowLayoutPackSpec layouts;
  layouts.id = uint16_t(kAnnounceCountKey);
  layouts.pageTextures = CountPictures();
  for (int32_t n = 1; n <= kCountNumbers; ++n) {
    layouts.keyedLayouts.push_back({uint16_t(n - 1), CountLayout(n - 1, false)});
    if (n < kCountNumbers) layouts.keyedLayouts.push_back({uint16_t(19 + n), CountLayout(n - 1, true)});
    layouts.keyedLayouts.push_back({uint16_t(59 + n), CountLayout(kCountNumbers + n - 1, false)});
  }
  return layouts;
}

// The info plate's banner: page 0 fighter 0's plate (its tab on the left),
// page 1 fighter 1's (its tab on the right), two texels to a pixel.
std::vector<uint8_t> BannerPicture(bool right) {
  const int32_t w = 2 * kSamplePlateBannerSize[0], h = 2 * kSamplePlateBannerSize[1];
  SampleCanvas c(uint32_t(w), uint32_t(h), kPlate);
  c.Frame(0, 0, w, h, 4, kEdge);
  c.Fill(right ? w - 20 : 0, 0, 20, h, kSamplePlateBannerTab);
  return c.Png();
}

// One banner state: fighter side's plate slides in from its side as it
// fades in (a show state), or slides back out as it fades away.
std::vector<uint8_t> BannerLayout(int32_t side, bool leaving) {
  fixtures::Ag2dAssetSpec asset;
  asset.version = 1;
  asset.endFrame = kSamplePlateBannerFrames;
  asset.names = {"plateleft", "plateright"};
  asset.entries.push_back({0, 0, side, 0});
  fixtures::Ag2dChannelSpec channel;
  channel.animFlags = ag2d_flags::kPosition | ag2d_flags::kColour;
  channel.kind = 2;
  channel.keyForm = 0;
  const float sign = side == 0 ? 1.0f : -1.0f;
  fixtures::Ag2dKeySpec& out = leaving ? channel.end : channel.start;
  fixtures::Ag2dKeySpec& in = leaving ? channel.start : channel.end;
  in.position[0] = sign * kSamplePlateBannerOffset[0];
  out.position[0] = sign * (kSamplePlateBannerOffset[0] - kSamplePlateBannerSlide);
  in.position[1] = out.position[1] = kSamplePlateBannerOffset[1];
  out.colours[0][3] = 0;
  channel.end.frame = kSamplePlateBannerFrames;
  asset.channels.push_back(channel);
  return fixtures::WriteAg2dAsset(asset);
}

// The banner's states as the plate asks for them: 0 and 1 show fighter
// 0's pages, 2 and 3 fighter 1's, 4 to 7 hide them in the same order.
fixtures::FlowLayoutPackSpec BannerLayouts() {
  fixtures::FlowLayoutPackSpec layouts;
  layouts.id = uint16_t(kPlateBannerId);
  layouts.pageTextures = {BannerPicture(false), BannerPicture(true)};
  for (int32_t side = 0; side < 2; ++side)
    for (int32_t page = 0; page < 2; ++page) {
      const int32_t show = kPlateShowStateBase[side] + page, hide = kPlateHideStateBase[side] + page;
      layouts.keyedLayouts.push_back({uint16_t(show), BannerLayout(side, false)});
      layouts.keyedLayouts.push_back({uint16_t(hide), BannerLayout(side, true)});
    }
  return layouts;
}

std::vector<uint8_t> PackSet() {
  fixtures::FlowPackSetSpec plan = fixtures::GaugeFlowPackSetSpec();
  plan.layouts.push_back(CountLayouts());
  plan.layouts.push_back(BannerLayouts());
  plan.viewPageTextures = ViewPictures();
  plan.stylePacks.clear();
  // Text style k of table k: the sample font under key 10 k, at the size
  // the flow's layouts were made for.
  for (uint16_t k = 0; k < 3; ++k)
    plan.stylePacks.push_back(fixtures::WriteFontPack({SampleFont(uint16_t(10 * k), kSampleHudFontScale)}));
  return fixtures::WriteFlowPackSet(plan);
}

}  // namespace hud_pictures

std::vector<std::vector<uint8_t>> SampleFlowViewPictures() { return hud_pictures::ViewPictures(); }
std::vector<uint8_t> SampleFlowPackSet() { return hud_pictures::PackSet(); }

}  // namespace sample_data
