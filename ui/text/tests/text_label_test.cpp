// The text label without a renderer: construction, the two position
// setters, the printable count, the update dispatch, glyph sprites through
// an allocator, the measurement cache and measurement, the sprite layout
// and the glyph quad list.
#include "ui/text/text_label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/heap_new.h"
#include "render/views/display_mode_object.h"
#include "tools/fixtures/font_writer.h"
#include "ui/text/font.h"
#include "ui/text/font_data.h"
#include "ui/text/glyph_quad_list.h"
#include "ui/text/text_data.h"
#include "ui/text/text_drawer.h"

namespace {

using namespace text_data;

// The layout font. Widths: A 10, V 12, a b c 8, T 5 (height 20), s 5
// (height 10), G 10, o 8, n 9, space 4, H 6, i 3, '*' 6, the missing-glyph
// code 7; icons 0xE007 (14 x 16) and 0xE013 (11 x 30) on a second page.
// Kerning (A, V) 2 and ('*', A) 3.
fixtures::FontFileSpec LayoutFont() {
  // Each glyph sits at y 2 on its page and is 16 high unless a height is given. T, s and the
  // second icon are the exceptions, so tests on vertical centring and line height have something
  // to tell apart.
  auto g = [](uint16_t code, int16_t x, uint16_t w, uint16_t h = 16) {
    return fixtures::FontGlyphSpec{code, x, 2, w, h};
  };
  fixtures::FontFileSpec recipe;
  // There is no 'q' here on purpose: the tests use it as the character the font lacks. Changing a
  // width or a kerning pair shifts expected numbers in the measurement, sprite layout and quad
  // list tests alike.
  recipe.pages.push_back(
      {256,
       128,
       {g(' ', 0, 4), g('*', 4, 6), g(uint16_t(font_data::kDefaultMissingGlyphCode), 10, 7), g('A', 20, 10),
        g('G', 30, 10), g('H', 40, 6), g('T', 50, 5, 20), g('V', 60, 12), g('a', 80, 8), g('b', 90, 8),
        g('c', 100, 8), g('i', 110, 3), g('n', 120, 9), g('o', 130, 8), g('s', 140, 5, 10)},
       {{'*', 'A', 3}, {'A', 'V', 2}}});
  recipe.pages.push_back({64, 64, {g(0xE007, 0, 14), g(0xE013, 20, 11, 30)}, {}});
  return recipe;
}

// The result points into the caller's string, so that string has to outlive the label that reads
// it. Literals do, and so do the case tables, which stand outside the label's scope.
const uint16_t* W(const char16_t* s) { return reinterpret_cast<const uint16_t*>(s); }

// Going through uint8_t keeps a byte such as 0x80 at 0x0080. Where char is signed, a direct
// conversion would extend the sign and give 0xFF80. The copy stops at the first zero byte.
std::u16string U(const char* s) {
  std::u16string out;
  for (; *s; ++s) out += char16_t(uint8_t(*s));
  return out;
}

// A label whose half extent the test sets (the text's own size otherwise).
class FramedLabel : public TextLabel {
 public:
  using TextLabel::TextLabel;
  // The frame holds half sizes in x and y, so a frame of 40 by 10 centred at (100, 50) spans 60 to
  // 140 across and 40 to 60 down.
  Vector4 GetViewExtents() const override { return framed ? frame : TextLabel::GetViewExtents(); }
  bool framed = false;
  Vector4 frame{};
};

// An allocator that counts its calls and keeps its blocks on the heap.
class CountingAllocator : public GlyphAllocator {
 public:
  // The call is counted before the failure switch is looked at, so a refused block still raises
  // the counter.
  void* AllocGlyphBlock(uint32_t bytes) override {
    ++blocks;
    lastBlockBytes = bytes;
    return failBlock ? nullptr : AllocHeapBlock(bytes, kAllocPlain);
  }
  void FreeGlyphBlock(void* block) override {
    ++freedBlocks;
    HeapFree(block, kAllocPlain);
  }
  // Each sprite comes from the heap with the same allocation kind that FreeGlyphQuad passes back.
  // The two have to stay in step, as do AllocGlyphBlock and FreeGlyphBlock.
  GlyphSprite* AllocGlyphQuad() override {
    ++quads;
    return static_cast<GlyphSprite*>(AllocHeapBlock(sizeof(GlyphSprite), kAllocPlain));
  }
  void FreeGlyphQuad(GlyphSprite* sprite) override {
    ++freedQuads;
    HeapFree(sprite, kAllocPlain);
  }
  int blocks = 0, freedBlocks = 0, quads = 0, freedQuads = 0;
  uint32_t lastBlockBytes = 0;
  bool failBlock = false;
};

class TextLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FontInit(&font);
    // The font file image is kept in a fixture member rather than a local, so it stays in place
    // for the whole test that uses the loaded font.
    bytes = fixtures::WriteFontFile(LayoutFont());
    ASSERT_TRUE(FontLoad(&font, bytes.data(), uint32_t(bytes.size()), 0, 0));
    // With no display mode object the text runs in its normal mode, so a test that never calls
    // SetTextMode sees unreduced sizes.
    gDisplayModeObject = nullptr;
  }
  void TearDown() override {
    FontRelease(&font);
    // The global may refer to the fixture's own mode member, which goes away with the fixture, so
    // it is cleared before the next test runs.
    gDisplayModeObject = nullptr;
  }
  // Reduced display mode on (text mode 1) or off.
  void SetTextMode(bool reduced) {
    if (reduced) {
      // Initialisation comes first and the reduced flag second, so that the flag is not
      // overwritten. Tests that also want an offset or a scale set those fields after calling
      // SetTextMode.
      DisplayModeInit(&mode);
      mode.halfSize = 1;
    } else {
      gDisplayModeObject = nullptr;
    }
  }
  const Glyph* G(uint32_t code) { return FontFindGlyph(&font, code); }
  // The label shows the text in the test font, scaled across by scaleX.
  void Show(TextLabel* label, const char* text, float scaleX) {
    // The label stores the two pointers and owns neither. The vertical scale is left as the
    // constructor set it, so the heights in the tests do not follow scaleX.
    label->font = &font;
    label->utf8Text = text;
    label->scale.x = scaleX;
  }

  // Declared first, so the 8 MiB of test heaps are built before the other members and destroyed
  // after them. Anything below that uses heap memory can still give it back.
  engine_test::ArenaHeaps heaps_{size_t(8) << 20};
  Font font;
  std::vector<uint8_t> bytes;
  DisplayMode mode{};
};

// ----- construction and positions -----

TEST_F(TextLabelTest, ANewLabelIsEmpty) {
  // The allocator is declared before the label and so outlives it. A label hands its sprites back
  // to this allocator from its destructor, and the reverse order would leave it calling a dead
  // object.
  CountingAllocator allocator;
  TextLabel label(&allocator);
  EXPECT_EQ(label.spriteArray, nullptr);
  EXPECT_EQ(label.spriteCount, 0);
  EXPECT_EQ(label.spriteAllocator, &allocator);
  EXPECT_EQ(label.dirtyFlags, 0u);
  EXPECT_EQ(label.iconTintFlag, 0u);
  EXPECT_EQ(label.fontTexture.handle, 0u);
  EXPECT_EQ(label.pageTexture.handle, 0u);
  EXPECT_EQ(label.font, nullptr);
  EXPECT_EQ(label.utf8Text, nullptr);
  EXPECT_EQ(label.utf16Text, nullptr);
  EXPECT_EQ(label.utf8ByteLimit, kDefaultUtf8ByteLimit);
  EXPECT_EQ(label.utf16UnitLimit, kDefaultUtf16UnitLimit);
  EXPECT_EQ(label.letterSpacing, 0);
  EXPECT_EQ(label.fixedAdvance, 0);
  EXPECT_EQ(label.textLayoutModeWord, 0u);
  EXPECT_EQ(label.layoutWordB, -1);
  EXPECT_EQ(label.layoutWordC, -1);
  EXPECT_EQ(label.iconScaleX, 1.0f);
  EXPECT_EQ(label.iconScaleY, 1.0f);
  // A length of -1 marks the empty cache, because no text can have it. Zero would not do, as an
  // empty text can be stored and has that length.
  EXPECT_EQ(label.extentCache.keyLength, -1);
  for (char c : label.extentCache.utf8Key) EXPECT_EQ(c, 0);
  for (uint16_t c : label.extentCache.utf16Key) EXPECT_EQ(c, 0);
  // Without text it measures nothing: a zero half extent.
  const Vector4 half = label.GetViewExtents();
  EXPECT_EQ(half.x, 0.0f);
  EXPECT_EQ(half.y, 0.0f);
  EXPECT_EQ(half.w, kUnitConstant);
}

TEST_F(TextLabelTest, CentreAndCornerPlaceTheBounds) {
  // The z of 3.7 is deliberately fractional: the box keeps 3.7 while the label's depth is cut to
  // 3.
  const Vector4 p{100, 50, 3.7f, 1};
  const Vector4 frame{40, 10, 0, 0};
  // A framed label 40 x 10 placed at (100, 50): by its centre, by its left
  // corner and by its right corner.
  struct Case {
    const char* what;
    // Lambdas without captures convert to plain function pointers, which lets a free function and
    // a member call share one table.
    void (*place)(FramedLabel*, const Vector4*);
    float minX, minY, maxX, maxY;
    int32_t alignment;
  };
  // The centre case puts the half extent on both sides: 100 - 40 and 100 + 40. The corner cases
  // keep one edge at x 100 and grow by kCornerFactor times the half width, to the right for the
  // left corner and to the left for the right one. Both corners grow downwards from y 50. The last
  // number is the alignment each setter leaves behind.
  const Case cases[] = {
      {"centre", [](FramedLabel* l, const Vector4* at) { TextLabelSetCentre(l, at); }, 60.0f, 40.0f, 140.0f,
       60.0f, 0},
      {"left corner", [](FramedLabel* l, const Vector4* at) { l->SetPositionC(at); }, 100.0f, 50.0f,
       100.0f + kCornerFactor * 40.0f, 50.0f + kCornerFactor * 10.0f, 1},
      {"right corner", [](FramedLabel* l, const Vector4* at) { SetTextPosition(l, at); },
       100.0f - kCornerFactor * 40.0f, 50.0f, 100.0f, 50.0f + kCornerFactor * 10.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramedLabel label;
    label.framed = true;
    label.frame = frame;
    c.place(&label, &p);
    // The position keeps the point as it was passed in, whichever edge of the box ended up there.
    EXPECT_EQ(label.position.x, 100.0f);
    EXPECT_EQ(label.boxMin.x, c.minX);
    EXPECT_EQ(label.boxMin.y, c.minY);
    EXPECT_EQ(label.boxMin.z, 3.7f);
    EXPECT_EQ(label.boxMin.w, 1.0f);
    EXPECT_EQ(label.boxMax.x, c.maxX);
    EXPECT_EQ(label.boxMax.y, c.maxY);
    EXPECT_EQ(label.boxMax.z, 3.7f);
    EXPECT_EQ(label.depth, 3);
    EXPECT_EQ(label.alignment, c.alignment);
    // Placing a label marks the position and nothing else. The glyphs are laid out by a later
    // update.
    EXPECT_EQ(label.dirtyFlags, kDirtyPosition);
  }

  // Three floats place the corner, with w the unit constant.
  FramedLabel xyz;
  xyz.framed = true;
  xyz.frame = frame;
  // Preset to a value the setter would not produce, so the check below shows that w is written and
  // not merely left at its default.
  xyz.position.w = 7.0f;
  SetTextPositionXYZ(&xyz, 100.0f, 50.0f, 3.7f);
  EXPECT_EQ(xyz.position.w, kUnitConstant);
  EXPECT_EQ(xyz.boxMin.x, 100.0f);
  EXPECT_EQ(xyz.boxMin.y, 50.0f);
  EXPECT_EQ(xyz.boxMax.x, 100.0f + kCornerFactor * 40.0f);
  EXPECT_EQ(xyz.alignment, 1);

  // With its own half extent a label centres its measured text.
  TextLabel measured;
  measured.font = &font;
  measured.utf8Text = "AV";  // 22 wide, 16 high
  measured.SetPositionA(&p);
  // The measured width is 10 + 12 = 22. The kerning of 2 between A and V does not count in
  // measurement, though the sprite layout does apply it.
  EXPECT_EQ(measured.boxMin.x, 100.0f - 22 * kAnchorFraction);
  EXPECT_EQ(measured.boxMax.y, 50.0f + 16 * kAnchorFraction);
}

TEST_F(TextLabelTest, PrintableCharactersOfUtf8Text) {
  struct Case {
    const char* name;
    const char* text;
    int32_t count;
  };
  // In the first case A, B and the two-byte e acute count, while the line feed and DEL do not,
  // which gives 3. The stray byte's literal is split in two because a hex escape takes every hex
  // digit that follows, and 'A' is one. The bytes EE 80 87 decode to 0xE007, the first icon. The
  // lead byte E3 promises two more bytes, so meeting the terminator ends the count at the A before
  // it.
  const Case cases[] = {
      {"letters, line feed, DEL, e acute", "A\nB\x7F\xC3\xA9", 3},
      {"empty", "", 0},
      {"a stray continuation byte counts as unprintable",
       "\x80"
       "A",
       1},
      {"a sequence cut by the terminator ends the text", "A\xE3", 1},
      {"icons are printable", "\xEE\x80\x87", 1},
      {"tab and space", "\t ", 1},
  };
  // The first argument may be null: the count depends on the text alone.
  for (const Case& c : cases) EXPECT_EQ(CountPrintableUtf8(nullptr, c.text), c.count) << c.name;
}

TEST_F(TextLabelTest, DeleteWithoutTheFreeFlagKeepsTheMemory) {
  auto* label = NewHeapObject<TextLabel>(nullptr);
  ASSERT_NE(label, nullptr);
  label->font = &font;
  label->utf8Text = "abc";
  label->SetGlyphQuadCount(3);
  // With flag 0 the label is destroyed and its address returned, but the block stays allocated.
  // The caller still has to free it, and with the object allocation kind it was made with.
  EXPECT_EQ(TextLabelDelete(label, 0), label);
  HeapFree(label, kAllocObject);  // still ours
  // The deleting form frees the label and its sprites.
  HeapInfo before{}, after{};
  // Measured after the first half has cleaned up, so the comparison at the end covers the deleting
  // form by itself.
  GetHeapInfo(0, &before);
  label = NewHeapObject<TextLabel>(nullptr);
  label->SetGlyphQuadCount(4);
  TextLabelDelete(label, 1);
  GetHeapInfo(0, &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}

TEST_F(TextLabelTest, TheDestructorBodyFreesTheSpritesAndTheSetUpMakesTheLabelNew) {
  HeapInfo before{}, after{};
  GetHeapInfo(0, &before);
  TextLabel label(nullptr);
  label.font = &font;
  label.utf8Text = "abc";
  label.letterSpacing = 3;
  label.SetGlyphQuadCount(3);
  // Destroying must leave the sprite array null and the count zero. This label is a local, so its
  // destructor runs again at the end of the test and would otherwise free the same sprites twice.
  TextLabelDestroy(&label);
  GetHeapInfo(0, &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);  // the sprites went back to the heap
  EXPECT_EQ(label.spriteArray, nullptr);
  EXPECT_EQ(label.spriteCount, 0);
  EXPECT_EQ(label.font, &font);  // the font and the text are others'
  // Set-up writes the fields without releasing anything, so it belongs after the destroy call. Run
  // on a label that still held sprites, it would lose them.
  TextLabelInit(&label, nullptr);
  EXPECT_EQ(label.font, nullptr);
  EXPECT_EQ(label.utf8Text, nullptr);
  EXPECT_EQ(label.letterSpacing, 0);
  EXPECT_EQ(label.utf8ByteLimit, kDefaultUtf8ByteLimit);
  EXPECT_EQ(label.utf16UnitLimit, kDefaultUtf16UnitLimit);
  EXPECT_EQ(label.extentCache.keyLength, -1);
}

// A drawer whose destructor says it ran, deleted as a plain drawer.
int gDerivedDestroyed = 0;
// TextDrawerDelete gets a base pointer, so the counter rises only if the destructor is reached
// through the virtual call.
class DerivedDrawer : public TextDrawer {
 public:
  ~DerivedDrawer() override { ++gDerivedDestroyed; }
};

TEST_F(TextLabelTest, TheDrawersDeleteRunsTheWholeDestructorAndFreesOnlyWithTheFlag) {
  HeapInfo before{}, after{};
  GetHeapInfo(0, &before);
  // The counter is a global that outlives the test, so it is reset here in case the tests are
  // repeated in one process.
  gDerivedDestroyed = 0;
  TextDrawer* drawer = NewHeapObject<DerivedDrawer>();
  ASSERT_NE(drawer, nullptr);
  drawer->SetGlyphQuadCount(3);
  // Flag 0 runs the derived destructor, which also releases the three sprites, and leaves the
  // drawer's own block to the caller.
  EXPECT_EQ(TextDrawerDelete(drawer, 0), drawer);
  EXPECT_EQ(gDerivedDestroyed, 1);
  HeapFree(drawer, kAllocObject);  // still ours
  drawer = NewHeapObject<DerivedDrawer>();
  ASSERT_NE(drawer, nullptr);
  drawer->SetGlyphQuadCount(4);
  TextDrawerDelete(drawer, 1);
  EXPECT_EQ(gDerivedDestroyed, 2);
  GetHeapInfo(0, &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);  // the drawer and its quads
  // A null drawer is accepted even with the free flag set, and comes back as null.
  EXPECT_EQ(TextDrawerDelete(nullptr, 1), nullptr);
}

// ----- update, sprites, services -----

std::vector<std::string> gCalls;
// Each override logs its name and clears the bits it answers for, as the real steps do. The
// clearing matters: the update looks at the flags again between steps, so a bit left set would
// show up as a further call.
class RecordingLabel : public TextLabel {
 public:
  void RebuildForPosition() override { Note("position", kDirtyPosition); }
  void RebuildLayoutA() override { Note("layoutA", kDirtyLayoutA); }
  void RebuildLayoutB() override { Note("layoutB", kDirtyLayoutB); }
  void ApplyTextColours() override { Note("colours", kDirtyColours | kDirtyAlpha); }
  void ApplyTextAlpha() override { Note("alpha", kDirtyAlpha); }
  // Clears nothing, so with flags 0x21 the low bit is still set afterwards. The list still holds
  // "all" alone, which shows that a full rebuild ends the update.
  void RebuildAll() override { Note("all", 0); }
  uint32_t TextOperation(uint32_t a, uint32_t b, int32_t c) override {
    gCalls.push_back("op " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    return 77;
  }
  void Note(const char* what, uint32_t clears) {
    gCalls.push_back(what);
    dirtyFlags &= ~clears;
  }
};

TEST_F(TextLabelTest, TheUpdateDispatchesTheFlagsInItsOrder) {
  struct Case {
    uint32_t flags;
    std::vector<std::string> calls;
  };
  // With 0x1F the two layouts run first, then the position, then the colours, and the alpha step
  // drops out because the colour step has cleared its bit. With 0x05 the first layout is missing,
  // so its bit is 0x02.
  const Case cases[] = {
      {0x00, {}},
      {0x21, {"all"}},
      {0x20, {"all"}},
      {0x18, {"colours"}},  // colours clear the alpha bit too
      {0x10, {"alpha"}},
      {0x1F, {"layoutA", "layoutB", "position", "colours"}},
      {0x05, {"layoutB", "position"}},
  };
  for (const Case& c : cases) {
    gCalls.clear();
    RecordingLabel label;
    label.dirtyFlags = c.flags;
    UpdateTextObject(&label);
    EXPECT_EQ(gCalls, c.calls) << std::hex << c.flags;
  }
  gCalls.clear();
  RecordingLabel label;
  // The rotated draw goes through the virtual TextOperation with the fixed arguments 1, 0 and -1
  // and hands back its result, here the recorder's 77.
  EXPECT_EQ(TextLabelDrawRotated(&label), 77u);
  EXPECT_EQ(gCalls, std::vector<std::string>{"op 1 0 -1"});
}

TEST_F(TextLabelTest, SpritesComeFromTheAllocatorOrTheHeap) {
  CountingAllocator allocator;
  {
    TextLabel label(&allocator);
    label.SetGlyphQuadCount(3);
    EXPECT_EQ(allocator.blocks, 1);
    // The block is an array of pointers, one per sprite. The sprites themselves are separate
    // allocations, hence one block and three quads.
    EXPECT_EQ(allocator.lastBlockBytes, 3 * sizeof(GlyphSprite*));
    EXPECT_EQ(allocator.quads, 3);
    ASSERT_EQ(label.spriteCount, 3);
    // The same count again: nothing released, nothing made.
    label.SetGlyphQuadCount(3);
    EXPECT_EQ(allocator.quads, 3);
    EXPECT_EQ(allocator.freedQuads, 0);
    // A new count releases every sprite first.
    label.SetGlyphQuadCount(2);
    // A change of count rebuilds everything instead of trimming: three sprites and the old block
    // go back, then a new block and two sprites are made, for 3 + 2 = 5 sprites asked for in
    // total.
    EXPECT_EQ(allocator.freedQuads, 3);
    EXPECT_EQ(allocator.freedBlocks, 1);
    EXPECT_EQ(allocator.quads, 5);
  }
  // The label left its scope above, so its destructor has returned the last two sprites and the
  // second block. Every allocation is now matched by a release.
  EXPECT_EQ(allocator.freedQuads, 5);
  EXPECT_EQ(allocator.freedBlocks, 2);
  // A block the allocator cannot give leaves the label without sprites.
  allocator.failBlock = true;
  TextLabel label(&allocator);
  label.SetGlyphQuadCount(4);
  // The array and the count go to zero together. Loops over the sprites run to the count, so a
  // count of 4 with a null array would have them read through null.
  EXPECT_EQ(label.spriteArray, nullptr);
  EXPECT_EQ(label.spriteCount, 0);
  // From the heap without an allocator; emptied on request.
  HeapInfo before{}, after{};
  GetHeapInfo(0, &before);
  TextLabel plain;
  plain.SetGlyphQuadCount(5);
  EXPECT_EQ(plain.spriteCount, 5);
  for (int i = 0; i < 5; ++i) EXPECT_NE(plain.spriteArray[i], nullptr);
  // Clearing gives back both the sprites and the pointer array, which is why the free bytes return
  // to their earlier value while the label still exists.
  plain.ClearGlyphSprites();
  EXPECT_EQ(plain.spriteArray, nullptr);
  EXPECT_EQ(plain.spriteCount, 0);
  GetHeapInfo(0, &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}

TEST_F(TextLabelTest, ColourUpdatesKeepTheIconsOwnColours) {
  TextLabel label;
  label.SetGlyphQuadCount(2);
  label.spriteArray[0]->code = 'A';
  // A private use code, which the colour update treats as an icon. It goes by the code stored in
  // the sprite, so no font is needed here.
  label.spriteArray[1]->code = 0xE001;
  for (GlyphSprite* s : {label.spriteArray[0], label.spriteArray[1]})
    for (int k = 0; k < 4; ++k) s->colour[k] = 255;
  const int32_t colour[4] = {10, 20, 30, 40};
  std::memcpy(label.colour, colour, sizeof colour);
  // The position bit is set as well, to show that the colour step clears the colour and alpha bits
  // and leaves other pending work alone.
  label.dirtyFlags = kDirtyColours | kDirtyAlpha | kDirtyPosition;
  label.ApplyTextColours();
  EXPECT_EQ(std::vector<int32_t>(label.spriteArray[0]->colour, label.spriteArray[0]->colour + 4),
            (std::vector<int32_t>{10, 20, 30, 40}));
  // The icon keeps its own 255 for red, green and blue and takes just the alpha of 40 from the
  // label.
  EXPECT_EQ(std::vector<int32_t>(label.spriteArray[1]->colour, label.spriteArray[1]->colour + 4),
            (std::vector<int32_t>{255, 255, 255, 40}));
  EXPECT_EQ(label.dirtyFlags, kDirtyPosition);
  // Unlike the other channels, alpha reaches letters and icons alike, so a label fades as a whole.
  label.colour[3] = 99;
  label.dirtyFlags = kDirtyAlpha;
  label.ApplyTextAlpha();
  EXPECT_EQ(label.spriteArray[0]->colour[3], 99);
  EXPECT_EQ(label.spriteArray[1]->colour[3], 99);
  EXPECT_EQ(label.spriteArray[1]->colour[0], 255);
  EXPECT_EQ(label.dirtyFlags, 0u);
}

TEST_F(TextLabelTest, GlyphAndKerningNeedATextAndAFont) {
  TextLabel label;
  // A marker address that is compared and never followed. Together with the -5 it shows whether a
  // failing call wrote to its outputs.
  const Glyph* glyph = reinterpret_cast<const Glyph*>(0x1);
  int32_t kerning = -5;
  label.font = &font;
  EXPECT_EQ(GetGlyphAndKerning(&label, 'A', 'V', &glyph, &kerning), 0u);  // no text
  // The font has no 'x', and the successful calls below use this same text: it has to be present,
  // but its characters play no part in the lookup.
  label.utf16Text = W(u"x");
  label.font = nullptr;
  EXPECT_EQ(GetGlyphAndKerning(&label, 'A', 'V', &glyph, &kerning), 0u);  // no font
  EXPECT_EQ(glyph, reinterpret_cast<const Glyph*>(0x1));
  EXPECT_EQ(kerning, -5);
  label.font = &font;
  EXPECT_EQ(GetGlyphAndKerning(&label, 'A', 'q', &glyph, &kerning), 0u);  // no glyph
  // The first code is the character before and the second the one to draw: the glyph returned is
  // V's, and the kerning is that of the pair (A, V).
  ASSERT_EQ(GetGlyphAndKerning(&label, 'A', 'V', &glyph, &kerning), 1u);
  EXPECT_EQ(glyph, G('V'));
  EXPECT_EQ(kerning, 2);
  // Kerning depends on the order. (V, A) has no entry, so the call succeeds and writes 0 over the
  // earlier 2.
  ASSERT_EQ(GetGlyphAndKerning(&label, 'V', 'A', &glyph, &kerning), 1u);
  EXPECT_EQ(kerning, 0);
}

TEST_F(TextLabelTest, PrivateUseCodesAndTheFixedAdvance) {
  struct Case {
    int32_t code;
    uint32_t icon;
  };
  // The test starts at 0xE000 and has no upper end, so 0x7FFFFFFF counts as an icon. The code is
  // signed, which keeps -1 out.
  for (const Case& c : {Case{0xDFFF, 0}, Case{0xE000, 1}, Case{0x7FFFFFFF, 1}, Case{-1, 0}, Case{'A', 0}})
    EXPECT_EQ(IsPrivateUseCode(nullptr, c.code), c.icon) << c.code;
  TextLabel label;
  SetTextFixedPitch(&label, 12);
  EXPECT_EQ(label.fixedAdvance, 12);
  SetTextMode(true);
  SetTextFixedPitch(&label, 12);
  // Text mode 1 doubles the advance as it is stored: 12 becomes 24. The mode must therefore be set
  // before the advance.
  EXPECT_EQ(label.fixedAdvance, 24);
}

TEST_F(TextLabelTest, TheExtentCacheHoldsOneShortText) {
  TextMeasureCache cache;
  const TextExtent e{1, 2, 3, 4};
  TextExtent out{};
  // The new cache has the length -1, which matches no text.
  EXPECT_EQ(CacheLookupText8(&cache, "Go", &out), 0u);  // empty
  ASSERT_EQ(CacheStoreText8(&cache, "Go", &e), 1u);
  EXPECT_EQ(cache.keyLength, 2);
  ASSERT_EQ(CacheLookupText8(&cache, "Go", &out), 1u);
  EXPECT_EQ(out.iconWidth, 3u);
  // A longer text that starts with the key misses on its length, and "Gx", with the right length,
  // misses on its characters.
  EXPECT_EQ(CacheLookupText8(&cache, "Go!", &out), 0u);
  EXPECT_EQ(CacheLookupText8(&cache, "Gx", &out), 0u);
  // The same characters as UTF-16 miss: the UTF-8 store cleared that key.
  EXPECT_EQ(CacheLookupText16(&cache, W(u"Go"), &out), 0u);
  ASSERT_EQ(CacheStoreText16(&cache, W(u"Go"), &e), 1u);
  // Each store clears the other encoding's key, so the cache holds one text in one encoding at a
  // time.
  EXPECT_EQ(CacheLookupText8(&cache, "Go", &out), 0u);
  EXPECT_EQ(CacheLookupText16(&cache, W(u"Go"), &out), 1u);
  ClearIndexA(&cache);
  EXPECT_EQ(CacheLookupText16(&cache, W(u"Go"), &out), 0u);
  // 64 fit, 65 do not (the cache is left as it was).
  const std::string fits(kExtentCacheKeyLength, 'x'), long1(kExtentCacheKeyLength + 1, 'x');
  EXPECT_EQ(CacheStoreText8(&cache, fits.c_str(), &e), 1u);
  EXPECT_EQ(CacheStoreText8(&cache, long1.c_str(), &e), 0u);
  // The length is still 64, from the text before: a text that is too long is turned away before
  // anything is written.
  EXPECT_EQ(cache.keyLength, int32_t(kExtentCacheKeyLength));
  const std::u16string fits16(kExtentCacheKeyLength, u'x'), long16(kExtentCacheKeyLength + 1, u'x');
  EXPECT_EQ(CacheStoreText16(&cache, W(long16.c_str()), &e), 0u);
  EXPECT_EQ(CacheStoreText16(&cache, W(fits16.c_str()), &e), 1u);
  // An empty text is never found (the first key unit is 0).
  ASSERT_EQ(CacheStoreText8(&cache, "", &e), 1u);
  // Storing an empty text reports success and yet the lookup misses, so empty texts are measured
  // again each time.
  EXPECT_EQ(CacheLookupText8(&cache, "", &out), 0u);
}

// ----- measurement -----

TEST_F(TextLabelTest, MeasurementAppliesScalesSpacingAndTheFixedAdvance) {
  struct Case {
    const char* name;
    const char* text;
    float scaleX;
    int32_t spacing, fixed;
    bool reduced;
    float iconScaleX, iconScaleY;
    float width, height;
    int32_t spacingTotal;
  };
  // "Go on": lead 10 + 8, body 8 + 4 + 9; height 16.
  const float m = kAnchorFraction;
  // Spacing is subtracted, once for each gap between characters: "Go on" has four, so spacing 2
  // takes 8 off 39 and leaves 31. Text mode 1 doubles the spacing, giving 16, and then scales what
  // remains by m. The fixed advance replaces the widths altogether, 5 x 12 = 60. In the icon case
  // the letters give 18, the icon 14 x 2 = 28, and the height is the icon's 16 x 1.5 = 24, being
  // more than the letters' 16.
  const Case cases[] = {
      {"plain", "Go on", 1, 0, 0, false, 1, 1, 39, 16, 0},
      {"scale 2", "Go on", 2, 0, 0, false, 1, 1, 78, 16, 0},
      {"spacing 2", "Go on", 1, 2, 0, false, 1, 1, 31, 16, 8},
      {"spacing in text mode 1", "Go on", 1, 2, 0, true, 1, 1, (39 - 16) * m, 16 * m, 16},
      {"fixed advance 12", "Go on", 1, 0, 12, false, 1, 1, 60, 16, 0},
      {"an icon at its own scale",
       "A\xEE\x80\x87"
       "a",
       1, 0, 0, false, 2, 1.5f, 10 + 8 + 14 * 2, 16 * 1.5f, 0},
      {"icon scale in text mode 1", "A\xEE\x80\x87", 2, 0, 0, true, 2, 1, 10 * 2 * m + 14 * 2 * m, 16 * m, 0},
  };
  for (const Case& c : cases) {
    SetTextMode(c.reduced);
    TextLabel label;
    Show(&label, c.text, c.scaleX);
    label.letterSpacing = c.spacing;
    label.fixedAdvance = c.fixed;
    label.iconScaleX = c.iconScaleX;
    label.iconScaleY = c.iconScaleY;
    // Starting values that no case expects, so an output left unwritten fails the check.
    float width = -1, height = -1;
    TextExtent extent{};
    int32_t spacing = -1;
    TextLabelMeasure(&label, &width, &height, &extent, &spacing);
    EXPECT_EQ(width, c.width) << c.name;
    EXPECT_EQ(height, c.height) << c.name;
    EXPECT_EQ(spacing, c.spacingTotal) << c.name;
    if (c.fixed > 0) {
      // With a fixed advance the whole width is reported as lead and the body is zero. This
      // changes the caller's copy alone: the cache keeps 18 and 21 from the font, so the stored
      // extent does not depend on the advance.
      EXPECT_EQ(extent.leadWidth, 5u * uint32_t(c.fixed)) << c.name;
      EXPECT_EQ(extent.bodyWidth, 0u) << c.name;
      // The cache still holds the measured extent.
      EXPECT_EQ(label.extentCache.extent.leadWidth, 18u) << c.name;
      EXPECT_EQ(label.extentCache.extent.bodyWidth, 21u) << c.name;
    }
  }
  SetTextMode(false);
  // Without text: zeros, and the spacing total is not written.
  TextLabel empty;
  float width = -1, height = -1;
  int32_t spacing = -7;
  TextExtent extent{9, 9, 9, 9};
  TextLabelMeasure(&empty, &width, &height, &extent, &spacing);
  EXPECT_EQ(width, 0.0f);
  EXPECT_EQ(height, 0.0f);
  EXPECT_EQ(extent.leadWidth, 0u);
  // A caller that may measure a label without text has to give the spacing total a value of its
  // own beforehand.
  EXPECT_EQ(spacing, -7);
  // Null outs are skipped.
  empty.utf8Text = "Go";
  TextLabelMeasure(&empty, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(TextLabelTest, FitToWidthNarrowsTheGlyphsScaleToTheLimit) {
  // "Go on": lead 18, body 21; "A" and an icon: lead 10, icon 14.
  const float m = kAnchorFraction;
  const char* icon = "A\xEE\x80\x87";
  struct Case {
    const char* name;
    const char* text;
    float scaleX, iconScaleX;
    int32_t spacing;
    bool reduced;
    float limit;
    float scaleAfter;
  };
  // The limit is shared out after the icons have taken their part: with a limit of 33 and an icon
  // of 14 x 2 = 28, 5 is left for the A of width 10, so the scale becomes 0.5. Spacing comes off
  // first: 18 - 8 + 21 = 31 is what has to fit into 20. With icons alone the glyph width is 0 and
  // there is nothing to divide by, so the scale stays at 1 although the icon's 14 exceeds the
  // limit of 5.
  const Case cases[] = {
      {"wide enough", "Go on", 1, 1, 0, false, 39, 1},
      {"narrowed", "Go on", 1, 1, 0, false, 26, 26.0f / 39.0f * 1.0f},
      {"spacing taken off the lead", "Go on", 1, 1, 2, false, 20, 20.0f / (18.0f - 8.0f + 21.0f) * 1.0f},
      {"icons keep their width", icon, 1, 2, 0, false, 33, (33.0f - 28.0f) / 10.0f * 1.0f},
      {"text mode 1", icon, 2, 2, 0, true, 19, (19.0f - 14.0f * (2 * m)) / ((2 * m) * 10.0f) * 2.0f},
      {"icons alone: no glyphs to narrow", "\xEE\x80\x87", 1, 1, 0, false, 5, 1},
  };
  for (const Case& c : cases) {
    SetTextMode(c.reduced);
    TextLabel label;
    Show(&label, c.text, c.scaleX);
    label.iconScaleX = c.iconScaleX;
    label.letterSpacing = c.spacing;
    FitTextToWidth(&label, c.limit);
    EXPECT_FLOAT_EQ(label.scale.x, c.scaleAfter) << c.name;
    // Cases that keep their scale are skipped, since their width need not equal the limit: the
    // lone icon still measures 14 against 5.
    if (c.scaleAfter != c.scaleX) {
      float width = 0;
      TextLabelMeasure(&label, &width, nullptr, nullptr, nullptr);
      // Measuring again with the new scale has to land on the limit. The small tolerance covers
      // the rounding of the division and of the multiplication that undoes it.
      EXPECT_NEAR(width, c.limit, 1e-4f) << c.name;
    }
  }
  SetTextMode(false);
}

TEST_F(TextLabelTest, TheCacheSparesRepeatedMeasurementOfShortTexts) {
  // A second font where every glyph is wider: a cache hit keeps the first
  // font's extent.
  Font wide;
  FontInit(&wide);
  fixtures::FontFileSpec recipe;
  // One glyph, 'x', 20 wide here and 2 wide in the narrow font, so a width tells at once which
  // font it was measured with.
  recipe.pages.push_back({64, 64, {{'x', 0, 0, 20, 8}}, {}});
  const auto wideBytes = fixtures::WriteFontFile(recipe);
  ASSERT_TRUE(FontLoad(&wide, wideBytes.data(), uint32_t(wideBytes.size()), 0, 0));
  fixtures::FontFileSpec narrowSpec;
  narrowSpec.pages.push_back({64, 64, {{'x', 0, 0, 2, 8}}, {}});
  Font narrow;
  FontInit(&narrow);
  const auto narrowBytes = fixtures::WriteFontFile(narrowSpec);
  ASSERT_TRUE(FontLoad(&narrow, narrowBytes.data(), uint32_t(narrowBytes.size()), 0, 0));
  struct Case {
    size_t length;
    bool cached;
  };
  for (const Case& c : {Case{kExtentCacheKeyLength, true}, Case{kExtentCacheKeyLength + 1, false}}) {
    const std::string text(c.length, 'x');
    TextLabel label;
    label.utf8Text = text.c_str();
    label.font = &narrow;
    float first = 0, second = 0;
    TextLabelMeasure(&label, &first, nullptr, nullptr, nullptr);
    // The cache key is the text and says nothing of the font, so the swap goes unnoticed for a
    // cached text: 64 characters still give 128. With 65 the text is measured afresh and gives 65
    // x 20 = 1300 in place of 130.
    label.font = &wide;
    TextLabelMeasure(&label, &second, nullptr, nullptr, nullptr);
    EXPECT_EQ(first, float(c.length * 2));
    EXPECT_EQ(second, float(c.cached ? c.length * 2 : c.length * 20)) << c.length;
    // Without a font a cached text still measures, an uncached one is zero.
    label.font = nullptr;
    float third = -1;
    TextLabelMeasure(&label, &third, nullptr, nullptr, nullptr);
    // The cache is asked before the font is needed, which is why the short text still has its
    // width without one.
    EXPECT_EQ(third, c.cached ? first : 0.0f);
  }
  // The same characters in UTF-16 miss the UTF-8 entry.
  TextLabel label;
  label.font = &narrow;
  label.utf8Text = "xx";
  float a = 0, b = 0;
  TextLabelMeasure(&label, &a, nullptr, nullptr, nullptr);
  label.utf8Text = nullptr;
  label.utf16Text = W(u"xx");
  label.font = &wide;
  TextLabelMeasure(&label, &b, nullptr, nullptr, nullptr);
  EXPECT_EQ(a, 4.0f);
  // The value of 2 x 20 comes from the wide font, so the UTF-16 text was measured and not taken
  // from the entry for the same letters in UTF-8.
  EXPECT_EQ(b, 40.0f);
  FontRelease(&wide);
  FontRelease(&narrow);
}

// ----- sprite layout -----

class SpriteLayoutTest : public TextLabelTest {
 protected:
  // The sprites' left and right edges, relative to x0.
  std::vector<std::pair<float, float>> Edges(const TextLabel& label, float x0) {
    // Corners 0 and 2 are the left and right ends of the top edge, so the pair gives a sprite's
    // horizontal extent.
    std::vector<std::pair<float, float>> out;
    for (int32_t i = 0; i < label.spriteCount; ++i)
      out.push_back({label.spriteArray[i]->corners[0].x - x0, label.spriteArray[i]->corners[2].x - x0});
    return out;
  }
  void Frame(FramedLabel& label, const char* utf8) {
    label.font = &font;
    label.utf8Text = utf8;
    label.framed = true;
    // Half width 0 and half height 15: the line's centre lies 15 below the top of the box,
    // whatever the text would measure.
    label.frame = Vector4{0, 15, 0, 1};
  }
};

TEST_F(SpriteLayoutTest, KerningAndSpacingPullTheNextCharactersLeft) {
  struct Case {
    const char* name;
    const char* text;
    int32_t spacing;
    float x0;
    std::vector<std::pair<float, float>> edges;
  };
  // The start is cut to a whole number, 100.6 to 100. A then ends at 110 and V begins 2 earlier,
  // at 108. Spacing 3 makes each 8-wide letter advance by 5. The missing q takes up the 7 of the
  // missing-glyph code, so b starts at 15.
  const Case cases[] = {
      {"A V kerned by 2", "AV", 0, 100.6f, {{100, 110}, {108, 120}}},
      {"spacing 3", "abc", 3, 0, {{0, 8}, {5, 13}, {10, 18}}},
      {"a line feed is skipped", "a\nb", 0, 0, {{0, 8}, {8, 16}}},
      {"a missing character takes the missing-glyph code", "aqb", 0, 0, {{0, 8}, {8, 15}, {15, 23}}},
  };
  for (const Case& c : cases) {
    FramedLabel label;
    label.font = &font;
    label.utf8Text = c.text;
    label.letterSpacing = c.spacing;
    label.boxMin = Vector4{c.x0, 0, 0, 1};
    // Both bits must be gone afterwards. A bit that stayed set would lay the text out again at
    // every update.
    label.dirtyFlags = kDirtyRebuild | kDirtyPosition;
    TextLabelLayoutSprites(&label);
    EXPECT_EQ(Edges(label, 0), c.edges) << c.name;
    EXPECT_EQ(label.dirtyFlags, 0u) << c.name;
  }
}

TEST_F(SpriteLayoutTest, GlyphsAreCentredOnTheLineByTheirOwnHeight) {
  FramedLabel label;
  Frame(label, "Ts");
  // The centre of the line is 40 + 15 = 55, and each glyph extends by half its own height to
  // either side of it. The fractional z is there to show that the depth is cut to 7.
  label.boxMin = Vector4{0, 40, 7.9f, 1};
  TextLabelLayoutSprites(&label);
  ASSERT_EQ(label.spriteCount, 2);
  // Tall glyph (20): 45 to 65; short one (10): 50 to 60; depth 7.
  EXPECT_EQ(label.spriteArray[0]->corners[0].y, 45.0f);
  EXPECT_EQ(label.spriteArray[0]->corners[1].y, 65.0f);
  EXPECT_EQ(label.spriteArray[1]->corners[0].y, 50.0f);
  EXPECT_EQ(label.spriteArray[1]->corners[3].y, 60.0f);
  for (int i = 0; i < 2; ++i)
    for (const Vector4& corner : label.spriteArray[i]->corners) {
      EXPECT_EQ(corner.z, 7.0f);
      EXPECT_EQ(corner.w, 1.0f);
    }
  // Strip order: left-top, left-bottom, right-top, right-bottom.
  const GlyphSprite& t = *label.spriteArray[0];
  EXPECT_EQ(t.corners[0].x, t.corners[1].x);
  EXPECT_EQ(t.corners[2].x, t.corners[3].x);
  EXPECT_EQ(t.corners[0].y, t.corners[2].y);
  EXPECT_EQ(t.code, uint32_t('T'));
  // The texture coordinates are stored with the left edge first and the bottom edge last.
  EXPECT_EQ(t.uv[0], G('T')->uLeft);
  EXPECT_EQ(t.uv[3], G('T')->vBottom);
}

TEST_F(SpriteLayoutTest, APositionByCoordinatesPlacesTheLineFromItsCorner) {
  // The coordinates reach the label's own corner placement with w the unit
  // constant.
  class CornerProbe : public TextLabel {
   public:
    // The probe records the point and passes it on to the base class. It sees the call only
    // because SetTextPositionXYZ goes through the virtual function, so a subclass can step in for
    // coordinates as well.
    void SetPositionC(const Vector4* p) override {
      seen.push_back(*p);
      TextLabel::SetPositionC(p);
    }
    std::vector<Vector4> seen;
  };
  CornerProbe probe;
  SetTextPositionXYZ(&probe, 1.5f, -2.0f, 3.0f);
  ASSERT_EQ(probe.seen.size(), 1u);
  EXPECT_EQ(probe.seen[0].x, 1.5f);
  EXPECT_EQ(probe.seen[0].y, -2.0f);
  EXPECT_EQ(probe.seen[0].z, 3.0f);
  EXPECT_EQ(probe.seen[0].w, kUnitConstant);

  // The glyphs laid out afterwards start at the corner: the first one's left
  // edge at x, the line centred below y by the label's half height, the
  // depth from z.
  FramedLabel label;
  Frame(label, "Ts");
  SetTextPositionXYZ(&label, 100.0f, 40.0f, 7.9f);
  EXPECT_EQ(label.alignment, 1);
  EXPECT_EQ(label.dirtyFlags, kDirtyPosition);
  // The setter has made no sprites so far. The position bit alone is enough for the update to
  // create and place them.
  UpdateTextObject(&label);
  ASSERT_EQ(label.spriteCount, 2);
  EXPECT_EQ(label.spriteArray[0]->corners[0].x, 100.0f);
  EXPECT_EQ(label.spriteArray[0]->corners[0].y, 45.0f);
  EXPECT_EQ(label.spriteArray[0]->corners[1].y, 65.0f);
  EXPECT_EQ(label.spriteArray[0]->corners[0].z, 7.0f);
}

TEST_F(SpriteLayoutTest, RebuildingLaysTheTextOutWhateverTheFlags) {
  // The full re-layout alone, also with other flags set or none.
  for (uint32_t flags : {0x00u, 0x01u, 0x18u}) {
    gCalls.clear();
    RecordingLabel recording;
    recording.dirtyFlags = flags;
    // A rebuild takes no notice of the flags, unlike UpdateTextObject, which does nothing when
    // they are zero.
    RebuildTextObject(&recording);
    EXPECT_EQ(gCalls, std::vector<std::string>{"all"}) << flags;
  }
  gCalls.clear();
  // A label without pending flags gets its glyphs all the same.
  FramedLabel label;
  Frame(label, "abc");
  label.boxMin = Vector4{0, 0, 0, 1};
  ASSERT_EQ(label.dirtyFlags, 0u);
  UpdateTextObject(&label);
  // Without a pending flag the update leaves the label empty. That is the difference the rebuild
  // below is there to show.
  EXPECT_EQ(label.spriteCount, 0);
  RebuildTextObject(&label);
  EXPECT_EQ(Edges(label, 0), (std::vector<std::pair<float, float>>{{0, 8}, {8, 16}, {16, 24}}));
}

TEST_F(TextLabelTest, TheDefaultPairQueryAnswersAZeroPair) {
  uint32_t pair[2] = {7, 9};
  TextLabel label;
  EXPECT_EQ(ZeroPairDefault(&label, pair), 1u);
  EXPECT_EQ(pair[0], 0u);
  EXPECT_EQ(pair[1], 0u);
  pair[0] = 5;
  // The label is not used by the default answer, so null will do. The output pair, however, is
  // written on every call.
  EXPECT_EQ(ZeroPairDefault(nullptr, pair), 1u);
  EXPECT_EQ(pair[0], 0u);
}

TEST_F(SpriteLayoutTest, TextModeOneScalesTheLineAndTheDisplayTransformApplies) {
  SetTextMode(true);
  // Offset and scale both act on finished corners, the offset first: a left edge of 10 becomes (10
  // + 3) x 2 = 26. Scaling first would give 23.
  mode.offsetEnable = 1;
  mode.offset[0] = 3;
  mode.offset[1] = 4;
  mode.scaleEnable = 1;
  mode.scale[0] = 2;
  mode.scale[1] = 0.5f;
  FramedLabel label;
  Frame(label, "TV");
  label.letterSpacing = 1;
  label.boxMin = Vector4{10, 40, 0, 1};
  TextLabelLayoutSprites(&label);
  ASSERT_EQ(label.spriteCount, 2);
  const float k1 = kAnchorFraction, k2 = kTextModeCentring;
  // T: left 10, right 10 + 5 k1; top 40 - (20 k2 - 15), bottom + 20 k1.
  const float tTop = 40.0f - std::fma(20.0f, k2, -15.0f);
  EXPECT_EQ(label.spriteArray[0]->corners[0].x, (10.0f + 3) * 2);
  EXPECT_EQ(label.spriteArray[0]->corners[2].x, (std::fma(5.0f, k1, 10.0f) + 3) * 2);
  EXPECT_EQ(label.spriteArray[0]->corners[0].y, (tTop + 4) * 0.5f);
  EXPECT_EQ(label.spriteArray[0]->corners[1].y, (std::fma(20.0f, k1, tTop) + 4) * 0.5f);
  // V: the pen moved by trunc(5 k1) = 2, spacing doubled (2) times k1.
  const float vLeft = std::fma(-2.0f, k1, 12.0f);
  EXPECT_EQ(label.spriteArray[1]->corners[0].x, (vLeft + 3) * 2);
}

TEST_F(SpriteLayoutTest, ColoursPagesAndWhatIsLeftAlone) {
  FramedLabel label;
  Frame(label, "A\xEE\x80\x87");
  const int32_t colour[4] = {10, 20, 30, 128};
  std::memcpy(label.colour, colour, sizeof colour);
  TextLabelLayoutSprites(&label);
  ASSERT_EQ(label.spriteCount, 2);
  EXPECT_EQ(std::vector<int32_t>(label.spriteArray[0]->colour, label.spriteArray[0]->colour + 4),
            (std::vector<int32_t>{10, 20, 30, 128}));
  // The icon stays white whatever the label's colour and takes the label's alpha of 128.
  EXPECT_EQ(std::vector<int32_t>(label.spriteArray[1]->colour, label.spriteArray[1]->colour + 4),
            (std::vector<int32_t>{255, 255, 255, 128}));
  // Without a resolvable font texture the page textures are not written.
  EXPECT_EQ(label.spriteArray[0]->pageTexture.handle, 0u);
  // No font, or no printable character: the sprites are cleared.
  for (const char* text : {"\n\t", ""}) {
    FramedLabel empty;
    Frame(empty, text);
    // Two sprites are made beforehand, so that an empty result means the layout removed them and
    // not that there were none.
    empty.SetGlyphQuadCount(2);
    empty.dirtyFlags = kDirtyRebuild;
    TextLabelLayoutSprites(&empty);
    EXPECT_EQ(empty.spriteCount, 0);
  }
  label.font = nullptr;
  TextLabelLayoutSprites(&label);
  EXPECT_EQ(label.spriteCount, 0);
  // A UTF-16 text counts its units.
  FramedLabel wide;
  Frame(wide, nullptr);
  wide.utf16Text = W(u"ab\u0007c");
  TextLabelLayoutSprites(&wide);
  EXPECT_EQ(wide.spriteCount, 3);
  EXPECT_EQ(wide.spriteArray[2]->code, uint32_t('c'));
}

// ----- glyph quad lists -----

TEST_F(TextLabelTest, TheQuadListHasAQuadPerPlacedGlyph) {
  struct Case {
    const char* name;
    std::u16string text;
    uint32_t count;
    std::vector<float> lefts;  // relative to the bounds' left edge
  };
  // The quad list replaces a missing character by '*', 6 wide, where the sprite layout takes the
  // missing-glyph code. The replacement also counts for kerning, so A starts at 6 - 3 = 3. Control
  // characters are passed over without becoming the previous character: V still pairs with A and
  // starts at 10 - 2 = 8.
  const Case cases[] = {
      {"H i", u"Hi", 2, {0, 6}},
      {"a missing character is an asterisk, kerned as one", u"qA", 2, {0, 6 - 3}},
      {"control characters keep the kerning", U("A\x01\x7FV"), 2, {0, 10 - 2}},
      {"nothing printable", U("\n"), 0, {}},
  };
  for (const Case& c : cases) {
    FramedLabel label;
    label.font = &font;
    label.utf16Text = W(c.text.c_str());
    label.framed = true;
    label.frame = Vector4{0, 8, 0, 1};
    // The fractions show the cut to whole numbers: the quads start at 20, not 20.5, and lie at
    // depth 2. The box itself has to come out of the call unchanged.
    label.boxMin = Vector4{20.5f, 30, 2.5f, 1};
    label.boxMax = Vector4{70, 50, 2.5f, 1};
    GlyphQuadList list;
    ASSERT_EQ(TextLabelBuildQuads(&label, &list), 1u);
    EXPECT_EQ(list.count, c.count) << c.name;
    ASSERT_NE(list.quads, nullptr);
    // The array has one element more than there are quads. A text with nothing printable therefore
    // still gets an array, of one element, and has to be released like any other list.
    EXPECT_EQ(HeapArrayCount(list.quads), c.count + 1) << c.name;
    for (uint32_t j = 0; j < c.count; ++j) {
      EXPECT_EQ(list.quads[j].corners[0].x - 20.0f, c.lefts[j]) << c.name << " " << j;
      EXPECT_EQ(list.quads[j].corners[0].z, 2.0f);
      EXPECT_EQ(list.quads[j].corners[3].w, 1.0f);
    }
    // The bounds are as they were.
    EXPECT_EQ(label.boxMin.x, 20.5f) << c.name;
    EXPECT_EQ(label.boxMax.y, 50.0f) << c.name;
    // Release works without a label, and resets both the pointer and the count so that the list
    // can be used again.
    EXPECT_EQ(GlyphQuadListRelease(nullptr, &list), 1u);
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.quads, nullptr);
  }
  // Placement: y centred on the line halfY below the top, the glyph's uv.
  FramedLabel label;
  label.font = &font;
  label.utf8Text = "T";
  label.framed = true;
  label.frame = Vector4{0, 8, 0, 1};
  label.boxMin = Vector4{0, 30, 0, 1};
  GlyphQuadList list;
  TextLabelBuildQuads(&label, &list);
  // The middle of the line is 30 + 8 = 38, the top of the box plus the half height from the frame.
  EXPECT_EQ(list.quads[0].corners[0].y, 38.0f - 20 * kAnchorFraction);
  EXPECT_EQ(list.quads[0].corners[1].y, 38.0f + 20 * kAnchorFraction);
  EXPECT_EQ(list.quads[0].uv[2], G('T')->uRight);
  GlyphQuadListRelease(&label, &list);
  // No font: 0 and the list untouched.
  label.font = nullptr;
  EXPECT_EQ(TextLabelBuildQuads(&label, &list), 0u);
  // The list was released just before, so a null pointer here shows that the failed build
  // allocated nothing.
  EXPECT_EQ(list.quads, nullptr);
  // Releasing a list without quads clears its count.
  list.count = 5;
  EXPECT_EQ(GlyphQuadListRelease(&label, &list), 1u);
  EXPECT_EQ(list.count, 0u);
}

TEST_F(TextLabelTest, AQuadListBuiltForAShorterTextGrows) {
  TextLabel label;
  label.font = &font;
  label.utf8Text = "ab";
  GlyphQuadList list;
  TextLabelBuildQuads(&label, &list);
  ASSERT_EQ(HeapArrayCount(list.quads), 3u);
  const GlyphQuad* first = list.quads;
  // A shorter text reuses the array.
  label.utf8Text = "a";
  TextLabelBuildQuads(&label, &list);
  // The same pointer with a count of 1: the array keeps its room for three while the count follows
  // the text. Code that walks the quads must go by the count, not by the array's size.
  EXPECT_EQ(list.quads, first);
  EXPECT_EQ(list.count, 1u);
  // A longer one gets a new array large enough for every quad.
  label.utf8Text = "abcabcabc";
  TextLabelBuildQuads(&label, &list);
  EXPECT_EQ(list.count, 9u);
  // Nine quads and the spare element need ten, more than the three there were, so the array has to
  // be replaced before the quads are written.
  EXPECT_GE(HeapArrayCount(list.quads), 10u);
  // The last quad is looked at because it is the one a too small array would lose. It is a c, 8
  // wide.
  EXPECT_EQ(list.quads[8].corners[2].x - list.quads[8].corners[0].x, 8.0f);
  // The array belongs to the list, not to the label, so it needs this explicit release even though
  // the label cleans up after itself.
  GlyphQuadListRelease(&label, &list);
}

}  // namespace
