// The game manager's text boxes for the state classes' tests: the root's
// text resource (the text-box set) delivered with a font of known glyph
// widths, its text box 0 a text drawer that records every draw it is given
// (its text, colour, corner, scale, spacing and the characters its glyph
// walk places), and the paired handler host the HMCl draws wait for.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/heap_indices.h"
#include "render/context/render_interface.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/services/paired_handler_host.h"
#include "tools/fixtures/font_writer.h"
#include "ui/text/font_set.h"
#include "ui/text/text_drawer.h"

namespace text_box_test {

// The test font: one page, every glyph kGlyphHeight high, the widths by
// character below (other characters have no glyph and measure nothing).
inline constexpr uint16_t kGlyphHeight = 24;
struct GlyphWidth {
  char code;
  uint16_t width;
};
inline constexpr GlyphWidth kGlyphWidths[] = {{'A', 16},  {'B', 16}, {'C', 16}, {'D', 16},
                                              {'E', 16},  {'F', 16}, {'a', 10}, {'b', 67},
                                              {'c', 117}, {'h', 9},  {'w', 12}, {' ', 6}};

inline float WidthOf(const std::string& text) {
  float w = 0.0f;
  for (char c : text)
    for (const GlyphWidth& g : kGlyphWidths)
      if (g.code == c) w += float(g.width);
  return w;
}

inline std::vector<uint8_t> TestFontPack() {
  fixtures::FontPageSpec page;
  page.textureWidth = 1024;
  page.textureHeight = 64;
  int16_t x = 0;
  for (const GlyphWidth& g : kGlyphWidths) {
    page.glyphs.push_back({uint16_t(uint8_t(g.code)), x, 0, g.width, kGlyphHeight});
    x = int16_t(x + g.width);
  }
  // A font's codes ascend.
  std::sort(
      page.glyphs.begin(), page.glyphs.end(),
      [](const fixtures::FontGlyphSpec& a, const fixtures::FontGlyphSpec& b) { return a.code < b.code; });
  fixtures::FontFileSpec font;
  font.pages.push_back(page);
  return fixtures::WriteFontPack({{0, {}, font}});
}

// What one draw of the box was given.
struct BoxDraw {
  std::string text;
  int32_t colour[4];
  Vector4 corner;  // the text's minimum corner
  Vector4 scale;
  int32_t letterSpacing;
  void* context;
  uint32_t renderStates[2];      // the render context's two state words (76, 72) during the draw
  std::vector<uint32_t> glyphs;  // the characters the glyph walk drew
};

class RecordingTextBox : public TextDrawer {
 public:
  void Draw(void* context, uint32_t pass, int32_t index) override {
    draws.push_back(BoxDraw{utf8Text != nullptr ? utf8Text : "",
                            {colour[0], colour[1], colour[2], colour[3]},
                            boxMin,
                            scale,
                            letterSpacing,
                            context,
                            {gRenderInterface != nullptr ? DepthWrite(gRenderInterface) : 0u,
                             gRenderInterface != nullptr ? DepthEnable(gRenderInterface) : 0u},
                            {}});
    TextDrawer::Draw(context, pass, index);
  }
  // The glyph walk runs without a renderer: the pass always begins, and
  // each glyph it draws is noted.
  bool BeginDraw() override { return true; }
  void EndDraw() override {}
  void DrawGlyph(uint32_t code, const Glyph*, void*, const Vector4*, uint32_t) override {
    if (!draws.empty()) draws.back().glyphs.push_back(code);
  }
  std::vector<BoxDraw> draws;
};

// Gives the root (made on heap 44 when absent) its text resource, asset 0
// drawing through box, and delivers the test font to it.
inline void InstallTextBox(RecordingTextBox* box) {
  if (gHmclRoot == nullptr) {
    HmclRootParams params{int32_t(ManagerHeapIndex()), 0, 1};
    CreateHmclRoot(1, &params);
  }
  ASSERT_NE(gHmclRoot, nullptr);
  if (gHmclRoot->textResource == nullptr) LoadHmclRootText(gHmclRoot, gHmclRoot->params.heapIndex);
  FontPackFile* set = gHmclRoot->textResource;
  ASSERT_NE(set, nullptr);
  ASSERT_NE(set->assets, nullptr);
  set->assets[0].textDrawer = box;
  manager_test::Deliver(set, TestFontPack());
  ASSERT_EQ(set->loaded.load(), 1u);
  ASSERT_EQ(GetHmclTextBox(0), box);
}

// The paired handler host while it lives.
class PairedHostScope {
 public:
  PairedHostScope() { gPairedHandlerHost = &host_; }
  ~PairedHostScope() { gPairedHandlerHost = nullptr; }
  PairedHostScope(const PairedHostScope&) = delete;
  PairedHostScope& operator=(const PairedHostScope&) = delete;

 private:
  PairedHandlerHost host_{nullptr};
};

}  // namespace text_box_test
