// Text drawing on the renderer: the drawer's text loops and sprite drawing,
// glyph quad drawing into the command buffer, and the whole road from a
// font pack delivered to a font pack file to quads replayed on the
// recording device, with a reload that leaves the old texture handle stale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "engine/files/resource_handle.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/logical_input.h"
#include "engine/text/string_utils.h"
#include "render/commands/command_layouts.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/shader_library.h"
#include "render/resources/texture_object.h"
#include "render/services/shader_resource_service.h"
#include "render/tests/named_game_effect.h"
#include "render/tests/recorded_records.h"
#include "render/tests/render_test_support.h"
#include "render/views/display_mode_object.h"
#include "render/views/view_quad.h"
#include "render/views/views_data.h"
#include "tools/fixtures/font_writer.h"
#include "ui/text/font.h"
#include "ui/text/font_data.h"
#include "ui/text/font_set.h"
#include "ui/text/font_texture.h"
#include "ui/text/text_data.h"
#include "ui/text/text_drawer.h"

namespace {

using namespace text_data;
using d3d::Op;

// Text fields take uint16_t units while u"" literals are char16_t. Both are 16 bits wide, so the
// pointer is only reinterpreted and the literal must outlive its use.
const uint16_t* W(const char16_t* s) { return reinterpret_cast<const uint16_t*>(s); }

constexpr uint32_t kFontHeap = 2;
constexpr uint8_t kPage0Fill = 0x11;
constexpr uint8_t kPage1Fill = 0x22;

// Page 0: letters (A 10, V 12, B 6, '*' 6, '0' 7, space 4) with kerning
// (A, V) 2 and ('*', A) 3; page 1: the icons 0xE007 (14), 0xE008 (20 x 24)
// and 0xE013 (11 x 30).
fixtures::FontFileSpec DrawFont() {
  // Glyphs are 16 high unless a height is given. Their x ranges on a page don't overlap (A covers
  // 20 to 30, B 30 to 36), so the left texture coordinate tells one glyph from another.
  auto g = [](uint16_t code, int16_t x, uint16_t w, uint16_t h = 16) {
    return fixtures::FontGlyphSpec{code, x, 4, w, h};
  };
  fixtures::FontFileSpec recipe;
  recipe.pages.push_back(
      {128,
       64,
       {g(' ', 0, 4), g('*', 4, 6), g('0', 10, 7), g('A', 20, 10), g('B', 30, 6), g('V', 40, 12)},
       {{'*', 'A', 3}, {'A', 'V', 2}}});
  recipe.pages.push_back({64, 64, {g(0xE007, 0, 14), g(0xE008, 14, 20, 24), g(0xE013, 34, 11, 30)}, {}});
  return recipe;
}

// The records of the calling thread, without the context's state records.
std::vector<RecordedRecord> WithoutStates(const std::vector<RecordedRecord>& all) {
  // With the type 3 records dropped, tests can rely on exact record counts and positions.
  std::vector<RecordedRecord> out;
  for (const RecordedRecord& r : all)
    if (r.type != 3) out.push_back(r);
  return out;
}

// Copies through memcpy because the bytes inside a record need not be aligned for float. The
// source must hold at least n * 4 bytes.
std::vector<float> Floats(const uint8_t* at, size_t n) {
  std::vector<float> out(n);
  std::memcpy(out.data(), at, n * 4);
  return out;
}

// A world with a renderer, the shader resource service holding the
// textured quads' effect, and the font texture pool.
class TextWorld : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    // These tests read recorded commands and don't need the device, so it is given up here if this
    // thread owns it. TextEndToEnd takes it again once this setup is done.
    if (OwnsGraphicsDevice(renderer)) ReleaseGraphicsDevice(renderer);
    CreateShaderResourceService();
    ShaderLibrary* library = gShaderLibrary.load();
    ASSERT_NE(library, nullptr);
    ResetShaderLibraryEffects(library, 1);
    RegisterNamedGameEffect(library, 0, kMaterialBindingNameB);
    InstallFontTexturePool(&fontPool, 0, font_data::kFontTexturePoolCapacity, 0);
    // Without a display mode object text is measured and drawn at full size. Tests of the reduced
    // mode install one of their own and must clear this pointer again.
    gDisplayModeObject = nullptr;
    // Function 0 is given the input whose icon is 0xE008.
    SetMappingRecord(GetMappingWord(), InputMask(kInputFaceRight), InputMask(kInputFaceTop),
                     InputMask(kInputFaceBottom), InputMask(kInputFaceLeft));
    FontInit(&font);
    fontBytes = fixtures::WriteFontFile(DrawFont());
    // The file's bytes are kept in a member, so they stay in place until after TearDown has
    // released the font.
    ASSERT_TRUE(FontLoad(&font, fontBytes.data(), uint32_t(fontBytes.size()), 0, 0));
    // Drops whatever the setup recorded, so that a test starts with empty command buffers.
    ResetCommandBuffers(rt);
  }
  void TearDown() override {
    FontRelease(&font);
    // Only tests that called MakeFontTexture have a handle here; 0 is the empty handle. The
    // release has to come before the pool is removed.
    if (fontTexture.handle) ReleaseFontTexture(&fontTexture);
    RemoveFontTexturePool(&fontPool);
    DestroyShaderResourceServiceSingleton();
    gDisplayModeObject = nullptr;
    RenderWorld::TearDown();
  }
  // A font texture of two pages whose render items are plain texture
  // objects of the given sizes.
  void MakeFontTexture() {
    auto* resource = NewHeapObject<GraphicsResource>();
    GraphicsResourceAllocArray(resource, 2);
    for (int i = 0; i < 2; ++i) {
      TextureObject* item = AllocRenderItem();
      item->textureWidth = item->imageWidth = 64;
      item->textureHeight = item->imageHeight = 32;
      RegisterRenderItem(&resource->refs[i], item);
    }
    // From here the resource belongs to the pool: releasing the handle deletes it, so the test
    // must not delete it itself.
    CreateFontTextureHandle(&fontTexture, resource);
  }
  void Bind(TextLabel* label) { SetTextFont(label, &fontTexture, &font); }
  std::vector<RecordedRecord> Recorded() { return WithoutStates(RecordedRecords(rt, 0)); }

  RendererArray fontPool{};
  Font font;
  std::vector<uint8_t> fontBytes;
  HandleRef fontTexture{0, nullptr};
};

// ----- the drawer's loops -----

struct Drawn {
  // One DrawGlyph call as the probe saw it: the box at that moment, the local flag, and whether a
  // half extent pointer was passed.
  uint32_t code;
  Vector4 min, max;
  bool local;
  bool halfExtent;
};
struct Placed {
  uint32_t code;
  int32_t kerning;
  float scaleX, scaleY, baseline;
};

// A drawer that keeps what it was asked to place and draw.
class ProbeDrawer : public TextDrawer {
 public:
  using TextDrawer::TextDrawer;
  // Returning false stands for a drawer that can't start, which lets a test check that no glyph is
  // drawn then.
  bool BeginDraw() override {
    calls.push_back("begin");
    return beginResult;
  }
  void EndDraw() override { calls.push_back("end"); }
  void PlaceGlyph(GlyphLayout* pen, int32_t kerning, const Glyph* glyph) override {
    // The pen is noted before the base class moves it on, so these are the scales and baseline the
    // glyph is placed with.
    placed.push_back({glyph->code, kerning, pen->scaleX, pen->scaleY, pen->baseline});
    // The base method still has to run: it works out the glyph's box, which DrawGlyph reads
    // afterwards. Without it the drawn positions would not advance.
    TextDrawer::PlaceGlyph(pen, kerning, glyph);
  }
  void DrawGlyph(uint32_t code, const Glyph*, void*, const Vector4* half, uint32_t local) override {
    // The base method isn't called, so the probe records no commands. By now the loops have put
    // the placed glyph's box in boxMin and boxMax, which is why those are saved.
    drawn.push_back({code, boxMin, boxMax, local != 0, half != nullptr});
  }
  std::vector<uint32_t> Codes() const {
    std::vector<uint32_t> out;
    for (const Drawn& d : drawn) out.push_back(d.code);
    return out;
  }
  std::vector<std::string> calls;
  std::vector<Placed> placed;
  std::vector<Drawn> drawn;
  bool beginResult = true;
};

TEST_F(TextWorld, TheTextLoopsDrawEachPrintableCharacterWithinTheLimit) {
  struct Case {
    const char* name;
    const char* utf8;
    const char16_t* utf16;
    int32_t limit;
    std::vector<uint32_t> codes;
    std::vector<int32_t> kernings;
  };
  // Limits count bytes for UTF-8 and units for UTF-16. The two bytes C3 A9 make one character,
  // which doesn't fit a limit of 1. The font has no q, so an asterisk is drawn and A takes the
  // pair ('*', A), 3. The byte E3 announces three bytes, but the terminator follows it at once.
  const Case cases[] = {
      {"UTF-16 A B, limit 1", nullptr, u"AB", 1, {'A'}, {0}},
      {"UTF-16 limit 0", nullptr, u"AB", 0, {}, {}},
      {"two bytes beyond a limit of 1", "\xC3\xA9", nullptr, 1, {}, {}},
      {"tab and DEL keep the kerning partner", "A\t\x7FV", nullptr, 100, {'A', 'V'}, {0, 2}},
      {"a missing character is an asterisk and the next partner", "qA", nullptr, 100, {'*', 'A'}, {0, 3}},
      {"a sequence cut by the terminator is skipped", "A\xE3", nullptr, 100, {'A'}, {0}},
  };
  for (const Case& c : cases) {
    ProbeDrawer drawer;
    drawer.font = &font;
    drawer.utf8Text = c.utf8;
    drawer.utf16Text = c.utf16 ? W(c.utf16) : nullptr;
    // Both limits get the same value, since a case sets only one of the two texts.
    drawer.utf8ByteLimit = drawer.utf16UnitLimit = c.limit;
    // The fourth colour component is the opacity. Text with opacity 0 is skipped altogether, so
    // the drawing tests have to set it.
    drawer.colour[3] = 255;
    TextDrawerDraw(&drawer, &drawer, 0, -1);
    // Begin and end are expected even for a limit of 0: they frame the loop whether or not it
    // draws a glyph.
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{"begin", "end"})) << c.name;
    EXPECT_EQ(drawer.Codes(), c.codes) << c.name;
    std::vector<int32_t> kernings;
    for (const Placed& p : drawer.placed) kernings.push_back(p.kerning);
    EXPECT_EQ(kernings, c.kernings) << c.name;
  }
}

TEST_F(TextWorld, ScreenDrawingRestoresTheBoundsAndLocalDrawingLeavesTheLastGlyph) {
  ProbeDrawer drawer;
  drawer.font = &font;
  drawer.utf8Text = "AV";
  drawer.utf16Text = W(u"BBBB");  // the UTF-8 text wins
  drawer.colour[3] = 255;
  // Fractions are used on purpose. Drawing starts from the truncated 100, while the restored
  // bounds must be exactly 100.7, so a restore from the truncated value would show.
  drawer.boxMin = Vector4{100.7f, 50.2f, 3, 1};
  drawer.boxMax = Vector4{200, 80, 3, 1};
  TextDrawerDraw(&drawer, &drawer, 0, -1);
  ASSERT_EQ(drawer.Codes(), (std::vector<uint32_t>{'A', 'V'}));
  // Placed from the truncated bounds' corner, centred on its half height.
  const float half = drawer.GetViewExtents().y;
  EXPECT_EQ(drawer.drawn[0].min.x, 100.0f);
  // A starts at 100 and is 10 wide, and the pair (A, V) is drawn 2 closer: 100 + 10 - 2 = 108.
  EXPECT_EQ(drawer.drawn[1].min.x, 108.0f);
  EXPECT_EQ(drawer.drawn[0].min.y, 50.0f + half - 16 * kAnchorFraction);
  EXPECT_FALSE(drawer.drawn[0].local);
  EXPECT_FALSE(drawer.drawn[0].halfExtent);
  EXPECT_EQ(drawer.boxMin.x, 100.7f);
  EXPECT_EQ(drawer.boxMax.y, 80.0f);
  // Nothing to draw now: the bounds still come back.
  drawer.beginResult = false;
  // Emptied so that the check below sees only glyphs from the second call.
  drawer.drawn.clear();
  TextDrawerDraw(&drawer, &drawer, 0, -1);
  EXPECT_TRUE(drawer.drawn.empty());
  EXPECT_EQ(drawer.boxMin.x, 100.7f);

  ProbeDrawer local;
  local.font = &font;
  local.utf16Text = W(u"AV");
  local.colour[3] = 255;
  // Local drawing must ignore this position: the first glyph is expected at 0, not at 100.
  local.boxMin = Vector4{100, 50, 0, 1};
  TextDrawerDrawLocal(&local, &local, 0, 0);
  ASSERT_EQ(local.drawn.size(), 2u);
  EXPECT_EQ(local.drawn[0].min.x, 0.0f);  // at the origin
  EXPECT_TRUE(local.drawn[1].local);
  EXPECT_TRUE(local.drawn[1].halfExtent);
  // Unlike screen drawing, local drawing doesn't put the bounds back. The label is left with the
  // last glyph's box, so a caller that needs the old bounds has to save them.
  EXPECT_EQ(local.boxMin.x, local.drawn[1].min.x);
  EXPECT_EQ(local.boxMax.x, local.drawn[1].max.x);
  // Opacity 0 draws nothing at all.
  ProbeDrawer hidden;
  hidden.font = &font;
  hidden.utf8Text = "A";
  hidden.colour[3] = 0;
  TextDrawerDraw(&hidden, &hidden, 0, -1);
  TextDrawerDrawLocal(&hidden, &hidden, 0, 0);
  // An empty call list means that BeginDraw wasn't reached either, so the opacity is tested before
  // anything else happens.
  EXPECT_TRUE(hidden.calls.empty());
}

TEST_F(TextWorld, IconsAreDrawnAtTheIconScalesAndTheRestAtTheStartingScales) {
  ProbeDrawer drawer;
  drawer.font = &font;
  // EE 80 87 is the UTF-8 form of 0xE007. The literal is split before B because a hex escape takes
  // in as many hex digits as follow, and B is one.
  drawer.utf8Text =
      "A\xEE\x80\x87"
      "B";
  drawer.colour[3] = 255;
  drawer.scale.x = 2;
  drawer.scale.y = 3;
  drawer.iconScaleX = 0.5f;
  drawer.iconScaleY = 0.25f;
  TextDrawerDraw(&drawer, &drawer, 0, -1);
  ASSERT_EQ(drawer.placed.size(), 3u);
  EXPECT_EQ(drawer.placed[0].scaleX, 2.0f);
  // The icon scale replaces the text scale and isn't multiplied with it: 0.5 is expected, not 2 *
  // 0.5 = 1.
  EXPECT_EQ(drawer.placed[1].scaleX, 0.5f);
  EXPECT_EQ(drawer.placed[1].scaleY, 0.25f);
  // After the icon the starting scales must come back, or the rest of the line would be drawn at
  // the icon's size.
  EXPECT_EQ(drawer.placed[2].scaleX, 2.0f);
  EXPECT_EQ(drawer.placed[2].scaleY, 3.0f);
  // The icon's smaller scale must not shift the line: B stands on the same baseline as A.
  EXPECT_EQ(drawer.placed[2].baseline, drawer.placed[0].baseline);
  // In text mode 1 the icon scales take the anchor fraction.
  DisplayMode mode{};
  DisplayModeInit(&mode);
  mode.halfSize = 1;
  ProbeDrawer reduced;
  reduced.font = &font;
  reduced.utf8Text = "\xEE\x80\x87";
  reduced.colour[3] = 255;
  reduced.iconScaleX = 2;
  TextDrawerDraw(&reduced, &reduced, 0, -1);
  ASSERT_EQ(reduced.placed.size(), 1u);
  EXPECT_EQ(reduced.placed[0].scaleX, 2 * kAnchorFraction);
  // UTF-16 text is drawn without icon scaling.
  gDisplayModeObject = nullptr;
  ProbeDrawer wide;
  wide.font = &font;
  wide.utf16Text = W(u"\uE007");
  wide.colour[3] = 255;
  wide.iconScaleX = 0.5f;
  TextDrawerDraw(&wide, &wide, 0, -1);
  ASSERT_EQ(wide.placed.size(), 1u);
  // The icon scale of 0.5 is set but has no effect here; the glyph keeps the default text scale of
  // 1.
  EXPECT_EQ(wide.placed[0].scaleX, 1.0f);
}

TEST_F(TextWorld, SpritesAreDrawnAllOrOneByIndex) {
  MakeFontTexture();
  struct Case {
    int32_t index;
    int32_t sprites;
    size_t quads;
  };
  // Index -1 draws the whole list and another index draws that one sprite. Index 3 of three
  // sprites is past the end and draws nothing, and an empty list is accepted with -1.
  const Case cases[] = {{-1, 3, 3}, {2, 3, 1}, {0, 3, 1}, {3, 3, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    ResetCommandBuffers(rt);
    TextDrawer drawer;
    Bind(&drawer);
    // Sized in full before the loop, so the pointers gathered below stay valid.
    std::vector<GlyphSprite> sprites(size_t(c.sprites));
    std::vector<GlyphSprite*> pointers;
    for (int32_t i = 0; i < c.sprites; ++i) {
      GlyphSprite& s = sprites[size_t(i)];
      // Corner order is top left, bottom left, top right, bottom right. Sprites start 10 apart, so
      // the first x of a quad tells which sprite it came from.
      s.corners[0] = Vector4{float(i * 10), 0, 0, 1};
      s.corners[1] = Vector4{float(i * 10), 8, 0, 1};
      s.corners[2] = Vector4{float(i * 10 + 5), 0, 0, 1};
      s.corners[3] = Vector4{float(i * 10 + 5), 8, 0, 1};
      s.uv[0] = 0.125f * float(i);
      // Neighbouring sprites use different pages, so the texture has to be set again from one quad
      // to the next.
      s.pageTexture = *FontTexturePage(&fontTexture, uint32_t(i % 2));
      s.colour[3] = 200;
      pointers.push_back(&s);
    }
    drawer.DrawGlyphSprites(pointers.data(), c.sprites, c.index);
    const auto records = Recorded();
    // Begin (8, 19, 5), per quad (34, 19, 18), end (9).
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ(records.front().type, 8u);
    EXPECT_EQ(records.back().type, 9u);
    const auto quads = RecordsOfType(records, 18);
    EXPECT_EQ(quads.size(), c.quads) << c.index;
    if (c.index == 2) {
      // A vertex is five floats: x, y, z, u, v. For index 2, x is 2 * 10 = 20 and u is 0.125 * 2 =
      // 0.25, found at v[0] and v[3].
      const std::vector<float> v = InlineVertexFloats(quads[0]);
      EXPECT_EQ(v[0], 20.0f);  // the third sprite
      EXPECT_EQ(v[3], 0.25f);
    }
  }
}

// ----- one placed glyph -----

TEST_F(TextWorld, AGlyphIsDrawnAsASnappedQuadInItsPagesTexture) {
  MakeFontTexture();
  struct Case {
    const char* name;
    uint32_t code;
    uint32_t tint;
    Vector4 min, max;
    std::vector<float> xy;  // corners 0, 2, 3, 1 as the quad takes them
    std::vector<float> colour;
    uint32_t page;
  };
  const float q = kViewColourScale;
  // Snapping goes to the nearest whole number: 10.2 gives 10, 30.6 gives 31 and -1.2 gives -1,
  // where truncation would give 30 for the second and rounding down -2 for the third. An untinted
  // icon is drawn with 255 for red, green and blue but keeps the label's opacity of 128.
  const Case cases[] = {
      {"letter",
       'A',
       0,
       {10, 20, 3.7f, 1},
       {30, 40, 3.7f, 1},
       {10, 20, 30, 20, 30, 40, 10, 40},
       {10 * q, 20 * q, 30 * q, 128 * q},
       0},
      {"snapping away from zero",
       'A',
       0,
       {10.2f, -1.2f, 0, 1},
       {30.6f, 0.0f, 0, 1},
       {10, -1, 31, -1, 31, 0, 10, 0},
       {10 * q, 20 * q, 30 * q, 128 * q},
       0},
      {"an icon drawn white",
       0xE007,
       0,
       {0, 0, 0, 1},
       {4, 4, 0, 1},
       {0, 0, 4, 0, 4, 4, 0, 4},
       {255 * q, 255 * q, 255 * q, 128 * q},
       1},
      {"an icon tinted",
       0xE007,
       1,
       {0, 0, 0, 1},
       {4, 4, 0, 1},
       {0, 0, 4, 0, 4, 4, 0, 4},
       {10 * q, 20 * q, 30 * q, 128 * q},
       1},
  };
  for (const Case& c : cases) {
    ResetCommandBuffers(rt);
    TextLabel label;
    Bind(&label);
    const int32_t colour[4] = {10, 20, 30, 128};
    std::memcpy(label.colour, colour, sizeof colour);
    // This flag matters for icons alone: the letter cases leave it 0 and still take the label's
    // colour.
    label.iconTintFlag = c.tint;
    label.boxMin = c.min;
    label.boxMax = c.max;
    const Glyph* glyph = FontFindGlyph(&font, c.code);
    // A null half extent and a local flag of 0 ask for screen drawing, so the box is used as it
    // stands, without anchor or world matrix.
    TextLabelDrawGlyph(&label, c.code, glyph, &label, nullptr, 0);
    EXPECT_EQ(label.pageTexture.handle, FontTexturePage(&fontTexture, c.page)->handle) << c.name;
    EXPECT_EQ(label.texture.handle, label.pageTexture.handle) << c.name;
    const auto records = Recorded();
    // One glyph makes three records in a fixed order: the texture, the colour constants, the quad.
    // The checks below index them by position.
    ASSERT_EQ(records.size(), 3u) << c.name;
    EXPECT_EQ(LoadField(records[0].bytes, CmdCallObjectLayout::object).object,
              FontTexturePage(&fontTexture, c.page)->object);
    EXPECT_EQ(Floats(TailBytes(records[1].bytes, CmdConstantBlockLayout::registers), 4), c.colour) << c.name;
    const std::vector<float> v = InlineVertexFloats(records[2]);
    // Four vertices of five floats each.
    ASSERT_EQ(v.size(), 20u);
    std::vector<float> xy;
    // Takes x and y from the start of each vertex. The vertices run round the outline, so corner 1
    // comes last.
    for (int i = 0; i < 4; ++i) {
      xy.push_back(v[size_t(i) * 5]);
      xy.push_back(v[size_t(i) * 5 + 1]);
    }
    EXPECT_EQ(xy, c.xy) << c.name;
    // Depth from z truncated (3.7 gives 3), texture coordinates the glyph's.
    EXPECT_EQ(v[2], 1.0f - std::trunc(c.min.z) * kViewDepthScale) << c.name;
    EXPECT_EQ(v[3], glyph->uLeft);
    EXPECT_EQ(v[4], glyph->vTop);
    // Index 13 is the u of the third vertex (2 * 5 + 3). That is corner 3, opposite corner 0, so
    // the two corners together cover the glyph's whole texture rectangle.
    EXPECT_EQ(v[13], glyph->uRight);
    EXPECT_EQ(v[14], glyph->vBottom);
  }
}

TEST_F(TextWorld, LocalGlyphsMoveByTheAnchorAndGoThroughTheDrawablesTransform) {
  MakeFontTexture();
  const Vector4 half{50, 8, 0, 1};
  struct Case {
    int32_t anchor;
    float x0, y0;  // corner 0 before the transformation
  };
  // The half extent of 50 x 8 shifts the box by the anchor. Anchor 0 moves it by -50 and -8, so
  // with the placement of 1000 and 500 corner 0 lands at (950, 492) and corner 3 at (962, 508).
  // Anchor 1 leaves it alone, and anchor 2 moves it sideways only.
  const Case cases[] = {{0, -50, -8}, {1, 0, 0}, {2, -50 * kRightAnchorFactor, 0}};
  for (const Case& c : cases) {
    ResetCommandBuffers(rt);
    TextLabel label;
    Bind(&label);
    label.colour[3] = 255;
    label.alignment = c.anchor;
    label.boxMin = Vector4{0, 0, 0, 1};
    label.boxMax = Vector4{12, 16, 0, 1};
    // Row 3 of the world matrix holds the translation.
    label.world.at(3, 0) = 1000;  // the drawable's own placement
    label.world.at(3, 1) = 500;
    TextLabelDrawGlyph(&label, 'A', FontFindGlyph(&font, 'A'), &label, &half, 1);
    const auto quads = RecordsOfType(Recorded(), 18);
    ASSERT_EQ(quads.size(), 1u);
    const std::vector<float> v = InlineVertexFloats(quads[0]);
    EXPECT_EQ(v[0], 1000 + c.x0) << c.anchor;
    EXPECT_EQ(v[1], 500 + c.y0) << c.anchor;
    EXPECT_EQ(v[10], 1000 + c.x0 + 12) << c.anchor;  // corner 3
    EXPECT_EQ(v[11], 500 + c.y0 + 16) << c.anchor;
  }
  // Without a context only the page texture and texture rectangle change.
  TextLabel label;
  Bind(&label);
  ResetCommandBuffers(rt);
  // With a null context nothing may be recorded, yet the label is still updated as if the glyph
  // had been drawn.
  TextLabelDrawGlyph(&label, 0xE013, FontFindGlyph(&font, 0xE013), nullptr, nullptr, 0);
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(label.pageTexture.handle, FontTexturePage(&fontTexture, 1)->handle);
  EXPECT_EQ(label.secondUv[0], FontFindGlyph(&font, 0xE013)->uRight);
  // A code in no page keeps the page texture drawn last.
  TextLabelDrawGlyph(&label, 0x3042, FontFindGlyph(&font, 'A'), nullptr, nullptr, 0);
  // The glyph passed is that of A, which lies on page 0, so a page taken from the glyph would show
  // here. The page is looked up by the code instead.
  EXPECT_EQ(label.pageTexture.handle, FontTexturePage(&fontTexture, 1)->handle);
}

// ----- the whole road -----

class TextEndToEnd : public TextWorld {
 protected:
  void SetUp() override {
    TextWorld::SetUp();
    // Has to follow the base setup, which gives the device up, and to come before Deliver.
    AcquireGraphicsDevice(renderer);  // the page textures are made as the font loads
    // The page textures have the same sizes as the pages in DrawFont, 128 x 64 and 64 x 64. Their
    // different fill bytes show later which page a texture was made from.
    const fixtures::FontPackFontSpec recipe{
        0,
        {fixtures::FontPageTexture(128, 64, kPage0Fill), fixtures::FontPageTexture(64, 64, kPage1Fill)},
        DrawFont()};
    packBytes = fixtures::WriteFontPack({recipe});
  }
  void TearDown() override {
    // Given up before the base teardown takes the renderer's world apart.
    if (OwnsGraphicsDevice(renderer)) ReleaseGraphicsDevice(renderer);
    TextWorld::TearDown();
  }
  // The file layer's delivery of the pack to a font pack file on the heap.
  FontPackFileOnHeap* Deliver() {
    FontPackFileOnHeap* file;
    {
      // The scope makes the file object itself come from the font heap; the thread's former heap
      // is back before the request and the delivery.
      ScopedThreadHeap heap(kFontHeap);
      file = NewHeapObject<FontPackFileOnHeap>(kFontHeap, nullptr, 8, nullptr, 0);
    }
    FontPackFileRequest(file, 0, kFontHeap, 1);
    // The delivery gets a heap copy of its own, which the test doesn't free afterwards. packBytes
    // stays untouched because the reload further down opens it again.
    auto* data = static_cast<uint8_t*>(HeapAlloc(uint32_t(packBytes.size()), kAllocPlain));
    std::memcpy(data, packBytes.data(), packBytes.size());
    ResourceHandleOnLoaded(data, uint32_t(packBytes.size()), static_cast<ResourceHandle*>(file));
    return file;
  }
  std::vector<uint8_t> packBytes;
};

TEST_F(TextEndToEnd, AFontPackIsLoadedMeasuredDrawnAndReplayed) {
  FontPackFileOnHeap* file = Deliver();
  // Loading has finished by the time the delivery call returns, so no waiting is needed before the
  // assets are used.
  ASSERT_EQ(file->ready.load(), 1u);
  FontAsset& asset = file->assets[0];
  ASSERT_EQ(asset.font.pageCount, 2u);
  TextDrawer* drawer = asset.textDrawer;
  ASSERT_NE(drawer, nullptr);
  // The pages are textures of their own: the pack's bytes have gone, the
  // texels stay.
  for (uint32_t page : {0u, 1u}) {
    HandleRef* ref = FontTexturePage(&asset.texture, page);
    ASSERT_NE(ref, nullptr);
    // The cast holds because the render items of a font texture loaded from a pack are texture
    // objects.
    auto* item = static_cast<TextureObject*>(GetRendererArrayEntry(ref));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->texture2D, nullptr);
    EXPECT_EQ(item->texture2D->LevelTexels(0, 0)[0], page == 0 ? kPage0Fill : kPage1Fill);
    EXPECT_EQ(item->textureWidth, page == 0 ? 128u : 64u);
  }
  // The function icon shows the mapped input's picture.
  const Glyph* function = FontFindGlyph(&asset.font, font_data::kFunctionIconFirst);
  ASSERT_NE(function, nullptr);
  // DrawFont gives this icon a width of 11. Finding 20, and the left texture coordinate of 0xE008,
  // proves that loading put the mapped input's glyph in its place.
  EXPECT_EQ(function->width, 20);
  EXPECT_EQ(function->uLeft, FontFindGlyph(&asset.font, 0xE008)->uLeft);

  // Measurement through the drawer.
  struct Measure {
    const char* name;
    const char* text;
    int32_t spacing, fixed;
    bool reduced;
    float width, height;
  };
  // A and V measure 10 + 12 = 22. With the function icon it is 10 + 20 = 30, and the height
  // becomes the icon's 24. A fixed advance of 9 gives 3 * 9 = 27 whatever the glyph widths. Text
  // mode 1 halves 22 x 16 to 11 x 8.
  const Measure measures[] = {
      {"letters", "AV", 0, 0, false, 22, 16},   {"an icon", "A\xEE\x80\x93", 0, 0, false, 30, 24},
      {"spacing", "AVB", 1, 0, false, 26, 16},  {"fixed advance", "AVB", 0, 9, false, 27, 16},
      {"text mode 1", "AV", 0, 0, true, 11, 8},
  };
  // Declared outside the loop, because the global display mode pointer refers to it until it is
  // cleared.
  DisplayMode mode{};
  for (const Measure& m : measures) {
    if (m.reduced) {
      DisplayModeInit(&mode);
      mode.halfSize = 1;
    } else {
      gDisplayModeObject = nullptr;
    }
    drawer->utf8Text = m.text;
    drawer->letterSpacing = m.spacing;
    drawer->fixedAdvance = m.fixed;
    float width = 0, height = 0;
    TextLabelMeasure(drawer, &width, &height, nullptr, nullptr);
    EXPECT_EQ(width, m.width) << m.name;
    EXPECT_EQ(height, m.height) << m.name;
  }
  gDisplayModeObject = nullptr;
  // The same drawer is used for drawing next, where leftover spacing or a fixed advance would move
  // the glyphs.
  drawer->letterSpacing = drawer->fixedAdvance = 0;

  // Screen drawing of A, the function icon and V; replayed.
  drawer->utf8Text = "A\xEE\x80\x93V";
  const int32_t colour[4] = {10, 20, 30, 128};
  std::memcpy(drawer->colour, colour, sizeof colour);
  const Vector4 corner{200, 100, 0, 1};
  TextLabelSetCorner(drawer, &corner);
  ResetCommandBuffers(rt);
  TextDrawerDraw(drawer, drawer, 0, -1);
  const auto records = Recorded();
  EXPECT_EQ(RecordsOfType(records, 18).size(), 3u);
  // Clears the calls recorded while the pack was loaded, so that the counts below cover the replay
  // alone.
  sink->Clear();
  ReplayRecorded();
  const auto calls = Calls();
  // Per glyph: its page's texture, its colour and its quad.
  struct Expected {
    uint32_t code;
    uint32_t page;
    bool white;
  };
  // The icon stands between the letters, so the replay has to change from page 0 to page 1 and
  // back, and from the label's colour to white and back.
  const Expected glyphs[] = {{'A', 0, false}, {font_data::kFunctionIconFirst, 1, true}, {'V', 0, false}};
  std::vector<const d3d::RecordedCall*> textures, colours, quads;
  for (const auto& call : calls) {
    if (call.op == Op::SetTexture) textures.push_back(&call);
    // Register 1 is where the glyph colour goes; constants set at other registers are left out of
    // the count.
    if (call.op == Op::SetVertexShaderConstantF && call.Arg(0) == 1) colours.push_back(&call);
    if (call.op == Op::EndVertices) quads.push_back(&call);
  }
  ASSERT_EQ(textures.size(), 3u);
  ASSERT_EQ(colours.size(), 3u);
  ASSERT_EQ(quads.size(), 3u);
  // Follows the expected left edge from glyph to glyph: 200 for A, 210 for the icon, 230 for V.
  float penLeft = 200;
  for (size_t i = 0; i < 3; ++i) {
    const Expected& e = glyphs[i];
    const Glyph* glyph = FontFindGlyph(&asset.font, e.code);
    auto* item = static_cast<TextureObject*>(FontTexturePage(&asset.texture, e.page)->object);
    // The device must have been given the page's own texture object, so the recorded pointer is
    // compared with it.
    EXPECT_EQ(textures[i]->Arg(1), d3d::PtrArg(item->texture2D)) << i;
    const std::vector<float> c = Floats(colours[i]->data.data(), 4);
    const float q = kViewColourScale;
    EXPECT_EQ(c, (e.white ? std::vector<float>{255 * q, 255 * q, 255 * q, 128 * q}
                          : std::vector<float>{10 * q, 20 * q, 30 * q, 128 * q}))
        << i;
    const std::vector<float> v = Floats(quads[i]->data.data(), 20);
    EXPECT_EQ(quads[i]->Arg(0), d3d::kPrimitiveQuadList);
    EXPECT_EQ(quads[i]->Arg(1), 4u);
    // Side by side: the icon stands between A and V, so no pair is kerned.
    EXPECT_EQ(v[0], penLeft) << i;
    // Index 5 is the x of the second vertex, which is corner 2 at the top right. Index 16 is the y
    // of the fourth, corner 1.
    EXPECT_EQ(v[5] - v[0], float(glyph->width)) << i;    // corner 2
    EXPECT_EQ(v[16] - v[1], float(glyph->height)) << i;  // corner 1 below corner 0
    EXPECT_EQ(v[3], glyph->uLeft) << i;
    EXPECT_EQ(v[4], glyph->vTop) << i;
    EXPECT_EQ(v[13], glyph->uRight) << i;
    EXPECT_EQ(v[14], glyph->vBottom) << i;
    penLeft += float(glyph->width);
  }

  // Local drawing goes through the drawable's placement.
  ResetCommandBuffers(rt);
  drawer->utf8Text = "A";
  drawer->world.at(3, 0) = 640;
  drawer->world.at(3, 1) = 360;
  TextDrawerDrawLocal(drawer, drawer, 0, 0);
  const auto local = RecordsOfType(Recorded(), 18);
  ASSERT_EQ(local.size(), 1u);
  const std::vector<float> v = InlineVertexFloats(local[0]);
  // Anchor 1 (set by the corner placement): from the origin, moved by the
  // world matrix.
  EXPECT_EQ(v[0], 640.0f);

  // A reload: the old handle stops resolving, a label that kept it draws
  // nothing new.
  HandleRef old = asset.texture;
  TextDrawer keeper;
  SetTextFont(&keeper, &old, &asset.font);
  FontAssetMarkPending(&asset, kFontHeap);
  PachHandle pack{};
  // Opened from the test's own bytes, since the copy handed to the first delivery is gone. They
  // must stay valid until PachRelease.
  PachOpen(&pack, packBytes.data(), uint32_t(packBytes.size()), 0);
  FontAssetLoad(&asset, &pack, 0);
  EXPECT_EQ(LookupFontTexture(&old), nullptr);
  EXPECT_EQ(old.object, nullptr);
  EXPECT_NE(LookupFontTexture(&asset.texture), nullptr);
  keeper.colour[3] = 255;
  keeper.utf8Text = "A";
  ResetCommandBuffers(rt);
  TextDrawerDraw(&keeper, &keeper, 0, -1);
  EXPECT_TRUE(RecordsOfType(Recorded(), 18).empty());
  // The lookup of the stale handle fails before a page is chosen, so the label's page texture is
  // still the empty handle it started with.
  EXPECT_EQ(keeper.pageTexture.handle, 0u);
  PachRelease(&pack);
  // The asset holds a live handle into the font texture pool, so the file is deleted here, while
  // TearDown has not yet removed the pool.
  FontPackFileOnHeapDelete(file, 1);
}

}  // namespace
