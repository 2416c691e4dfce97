// Sample game data of the fight's HUD: the in-game flow's pack set. Its
// scene 0 holds the gauge screen's layouts and the view pictures the round
// clock and the gauge panels draw (our own placeholder pictures, drawn for
// the 1280 x 720 frame: the clock's glyphs and plates, the panels' plates,
// bars, body-part marks and pop-up captions); its three text styles are the
// sample font.
#include <string>
#include <vector>

#include "tools/fixtures/flow_pack_writer.h"
#include "tools/fixtures/font_writer.h"
#include "tools/sample_data/sample_canvas.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

// Named rather than anonymous: the unity build puts the sample's files in
// one unit.
namespace hud_pictures {

constexpr uint32_t kPlate = 0xC0141C2Cu;   // a dark, see-through blue
constexpr uint32_t kEdge = 0xFFD8E0F0u;    // a light edge
constexpr uint32_t kAccent = 0xFFC83C28u;  // the clock's red tab
constexpr uint32_t kWhite = 0xFFFFFFFFu;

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
  pages[30] = PopupPicture("DOWN");
  pages[31] = PopupPicture("UP!");
  return pages;
}

std::vector<uint8_t> PackSet() {
  fixtures::FlowPackSetSpec plan = fixtures::GaugeFlowPackSetSpec();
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
