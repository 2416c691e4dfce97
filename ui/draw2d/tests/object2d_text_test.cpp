// Text in the 2D layer: text slots, the layout that fits an element's text
// into its box, and the text element routine (colour, lines, styles and
// cases, numbers, long lines, the text alpha mode), through a probe text
// object whose measure is a fixed width per byte and a fixed height.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/text/text_table.h"
#include "tools/fixtures/scene2d_writer.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/draw2d_data.h"
#include "ui/draw2d/object2d.h"
#include "ui/scene2d/scene2d_resource.h"
#include "ui/text/font_set.h"
#include "ui/text/text_drawer.h"

namespace {

using namespace draw2d_data;

constexpr float kByteWidth = 10.0f;

// Measures byteWidth per byte of its text and `lineHeight` high, both
// times its scale; records every draw.
class ProbeText : public TextDrawer {
 public:
  struct Drawn {
    std::string text;
    Vector4 position;
    Vector4 scale;
    int32_t colour[4];
    int32_t alignment;
    bool rotated;
    int32_t letterSpacing;
    int32_t fixedAdvance;
  };
  void Measure(float* width, float* height, TextExtent* extent, int32_t* gaps) override {
    const uint32_t bytes = utf8Text ? uint32_t(std::strlen(utf8Text)) : 0;
    if (width) *width = scale.x * kByteWidth * float(bytes);
    if (height) *height = scale.y * lineHeight;
    if (extent) *extent = TextExtent{uint32_t(kByteWidth * float(bytes)), 0, 0, uint32_t(lineHeight)};
    if (gaps) *gaps = 0;
  }
  void Draw(void*, uint32_t, int32_t) override { Record(false); }
  uint32_t TextOperation(uint32_t, uint32_t, int32_t) override {
    Record(true);
    return 0;
  }
  void Record(bool rotatedDraw) {
    drawn.push_back({utf8Text ? utf8Text : "",
                     position,
                     scale,
                     {colour[0], colour[1], colour[2], colour[3]},
                     alignment,
                     rotatedDraw,
                     letterSpacing,
                     fixedAdvance});
  }
  float lineHeight = 24.0f;
  std::vector<Drawn> drawn;
};

class Object2DTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTextTable = nullptr;
    list_.built = 1;
    pool_.assets[1].textDrawer = &probe_;
    // Nodes: 0 layer, 1 text, 2 image.
    fixtures::Scene2DSpec recipe;
    recipe.nodes = {{0, kScene2DNodeLayer, 0, "layer"}, {1, 1, 0, "text"}, {2, 3, 0, "image"}};
    fixtures::Scene2DElementSpec text;
    text.id = 1003;  // text slot 3
    text.nodeIndex = 1;
    fixtures::Scene2DElementSpec image;
    image.id = 3000;
    image.nodeIndex = 2;
    recipe.groups = {{text, image}};
    const auto bytes = fixtures::WriteScene2D(recipe);
    ASSERT_EQ(Parse2DSceneData(&object_, bytes.data(), uint32_t(bytes.size()), 0), 1);
    object_.imageList = &list_;
    Build2DObjectFromResource(&object_, 0, 0);
    ASSERT_EQ(object_.builtFlag, 1u);
    Set2DTextSlot(&object_, &pool_, 3, 1, 2);
  }
  void TearDown() override { pool_.assets[1].textDrawer = nullptr; }
  Scene2DElement& Text() { return object_.elementTable[0]; }

  engine_test::ArenaHeaps heaps_{size_t(8) << 20, 2, 256};
  FontSet pool_{0, nullptr, 2, 0};
  ProbeText probe_;
  Scene2DResource list_;
  Object2D object_{0};
};

TEST_F(Object2DTextTest, TextSlotsNameTheirPoolRecord) {
  EXPECT_EQ(Object2DTextObject(&object_, 3), &probe_);
  EXPECT_EQ(probe_.letterSpacing, 2);  // a gap value of 0 or more is passed on
  Set2DTextSlot(&object_, &pool_, 3, 1, -1);
  EXPECT_EQ(object_.textGapValues[3], -1);
  EXPECT_EQ(probe_.letterSpacing, 2);  // a negative one is only stored
  // Slots outside 0..7, records beyond the pool and a null pool name no
  // text object.
  Set2DTextSlot(&object_, &pool_, 8, 1, 5);
  EXPECT_EQ(probe_.letterSpacing, 2);
  Set2DTextSlot(&object_, &pool_, 4, 7, 5);
  EXPECT_EQ(Object2DTextObject(&object_, 4), nullptr);
  Set2DTextSlot(&object_, nullptr, 5, 0, 5);
  EXPECT_EQ(Object2DTextObject(&object_, 5), nullptr);
  EXPECT_EQ(Object2DTextObject(&object_, 0), nullptr);
}

TEST_F(Object2DTextTest, LayoutFitsTheTextIntoTheElement) {
  struct Case {
    const char* name;
    const char* text;
    float width, height;
    float expectedWidth, expectedScaleX, expectedScaleY;
  };
  const Case cases[] = {
      {"no box: the scale stays", "abc", 0.0f, 0.0f, 30.0f, 1.0f, 1.0f},
      {"too wide: narrowed to the box", "0123456789012345678901234567890123456789", 200.0f, 0.0f, 200.0f,
       0.5f, 1.0f},
      {"the width is truncated", "0123456789012345678901234567890", 200.0f, 0.0f, 199.0f, 200.0f / 310.0f,
       1.0f},
      {"narrow enough: kept", "012345678901234", 200.0f, 0.0f, 150.0f, 1.0f, 1.0f},
      {"a box height sets the y scale", "ab", 0.0f, 30.0f, 20.0f, 1.0f, 30.0f / 24.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text().content = c.text;
    Text().width = c.width;
    Text().height = c.height;
    Set2DTextSlot(&object_, &pool_, 3, 1, -1);
    EXPECT_EQ(Layout2DObject(&object_, &Text()), c.expectedWidth);
    EXPECT_STREQ(probe_.utf8Text, c.text);
    EXPECT_FLOAT_EQ(probe_.scale.x, c.expectedScaleX);
    EXPECT_FLOAT_EQ(probe_.scale.y, c.expectedScaleY);
    EXPECT_EQ(probe_.letterSpacing, -1);  // the slot's gap value, negative included
    EXPECT_NE(probe_.dirtyFlags & 0x20u, 0u);
  }
  // The caller's text at the scale that fits the element's own text.
  Text().content = "0123456789012345678901234567890";  // 310 wide
  Text().width = 155.0f;
  Text().height = 0.0f;
  EXPECT_EQ(Layout2DObjectWithText(&object_, &Text(), "0123456789"), 50.0f);
  EXPECT_STREQ(probe_.utf8Text, "0123456789");
  EXPECT_FLOAT_EQ(probe_.scale.x, 0.5f);
  // Nothing to lay out: no content, another kind, no text object.
  probe_.utf8Text = "kept";
  Text().content = nullptr;
  EXPECT_EQ(Layout2DObjectWithText(&object_, &Text(), "x"), kOriginConstant);
  EXPECT_STREQ(probe_.utf8Text, "kept");
  EXPECT_EQ(Layout2DObject(&object_, &object_.elementTable[1]), kOriginConstant);
  // A text that measures no height keeps its y scale.
  Text().content = "ab";
  Text().height = 30.0f;
  probe_.lineHeight = 0.0f;
  EXPECT_EQ(Layout2DObject(&object_, &Text()), 20.0f);
  EXPECT_EQ(probe_.scale.y, 1.0f);
}

TEST_F(Object2DTextTest, TextElementsDrawLineByLine) {
  struct Case {
    const char* name;
    const char* content;
    uint8_t style;
    int8_t caseMode;
    uint32_t flags;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"split at newlines", "AB\nCd", 4, 0, 0, {"AB", "Cd"}},
      {"first line only", "AB\nCd", 12, 0, 0, {"AB"}},
      {"one line", "AB\nCd", 8, 0, 0, {"AB\nCd"}},
      {"flag 16 makes one line", "AB\nCd", 4, 0, kElementFlagSingleLine, {"AB\nCd"}},
      {"style 0 upper-cases", "ab\ncd", 0, 0, 0, {"AB", "CD"}},
      {"style 1 leaves the case", "aB", 1, 0, 0, {"aB"}},
      {"case mode 2 lower-cases", "AB", 0, 2, 0, {"ab"}},
      {"title case", "hELLO wORLD", 4, 3, 0, {"Hello World"}},
      {"a trailing newline draws no empty line", "AB\n", 4, 0, 0, {"AB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string content = c.content;
    Text().content = content.data();
    Text().textStyle = c.style;
    Text().caseMode = c.caseMode;
    Text().elementFlags = c.flags;
    probe_.drawn.clear();
    Draw2DObject(&object_, -1, 0, 0);
    ASSERT_EQ(probe_.drawn.size(), c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(probe_.drawn[i].text, c.lines[i]);
    EXPECT_EQ(content, c.content);  // the element's text is not changed
  }
}

TEST_F(Object2DTextTest, LinesAreCentredAndAdvanced) {
  std::string content = "AB\nCD\n";
  Text().content = content.data();
  Text().textStyle = 4;
  Text().anchorMode = 4;
  Text().positionX = 100.0f;
  Text().positionY = 50.0f;
  Text().colour[0] = 0.5f;
  Draw2DObject(&object_, -1, 0, 0);
  ASSERT_EQ(probe_.drawn.size(), 2u);
  // Three lines counted for the centring, two drawn, one height apart.
  const float top = 50.0f - 2.0f * 24.0f * kAnchorFraction;
  EXPECT_EQ(probe_.drawn[0].position.y, top);
  EXPECT_EQ(probe_.drawn[1].position.y, top + 24.0f);
  EXPECT_EQ(probe_.drawn[0].position.x, 100.0f);
  EXPECT_EQ(probe_.drawn[0].alignment, 0);
  EXPECT_EQ(probe_.drawn[0].colour[0], int32_t(kColourScale * 0.5f));
  EXPECT_EQ(probe_.drawn[0].letterSpacing, 2);

  // A fixed height scales every line to it; line spacing replaces the
  // advance; a fixed pitch holds while the element is drawn.
  Text().height = 48.0f;
  Text().anchorMode = 0;
  Text().fixedPitch = 6;
  probe_.drawn.clear();
  Draw2DObject(&object_, -1, 0, 0);
  ASSERT_EQ(probe_.drawn.size(), 2u);
  EXPECT_EQ(probe_.drawn[0].scale.y, 2.0f);
  EXPECT_EQ(probe_.drawn[1].position.y - probe_.drawn[0].position.y, 96.0f);
  EXPECT_EQ(probe_.drawn[0].alignment, 2);
  EXPECT_EQ(probe_.drawn[0].fixedAdvance, 6);
  EXPECT_EQ(probe_.drawn[0].letterSpacing, 0);
  EXPECT_EQ(probe_.fixedAdvance, 0);
  Text().lineSpacing = 12;
  probe_.drawn.clear();
  Draw2DObject(&object_, -1, 0, 0);
  EXPECT_EQ(probe_.drawn[1].position.y - probe_.drawn[0].position.y, 12.0f);
  // A rotation draws through the rotated operation.
  Text().rotation = 45.0f;
  probe_.drawn.clear();
  Draw2DObject(&object_, -1, 0, 0);
  EXPECT_TRUE(probe_.drawn[0].rotated);
  EXPECT_EQ(probe_.rotation.z, 45.0f * kRotationFactor);
}

TEST_F(Object2DTextTest, NumbersLongLinesAndAlpha) {
  std::string content = "AB\nCD";
  Text().content = content.data();
  Text().textStyle = 4;  // no case change
  Text().numberShown = 1;
  Text().numberValue = -42;
  Draw2DObject(&object_, -1, 0, 0);
  ASSERT_EQ(probe_.drawn.size(), 1u);
  EXPECT_EQ(probe_.drawn[0].text, "-42");
  // Neither text nor number: nothing, and the text object is left alone.
  Text().numberShown = 0;
  Text().content = nullptr;
  probe_.drawn.clear();
  Draw2DObject(&object_, -1, 0, 0);
  EXPECT_TRUE(probe_.drawn.empty());
  // A line longer than the line buffer is drawn whole.
  std::string longLine(500, 'x');
  longLine += "\nyz";
  Text().content = longLine.data();
  Draw2DObject(&object_, -1, 0, 0);
  ASSERT_EQ(probe_.drawn.size(), 2u);
  EXPECT_EQ(probe_.drawn[0].text, std::string(500, 'x'));
  EXPECT_EQ(probe_.drawn[1].text, "yz");
  // Text alpha mode 1: the text alpha factor replaces the alpha factor.
  Scene2DNode& layer = object_.nodeTable[0];
  layer.textAlphaMode = 1;
  layer.textAlphaFactor = 0.5f;
  layer.colourFactors[3] = 0.25f;
  probe_.drawn.clear();
  Draw2DObject(&object_, -1, 0, 0);
  EXPECT_EQ(probe_.drawn[0].colour[3], int32_t(kColourScale * 0.5f));
  EXPECT_EQ(object_.colourFactors[3], kUnitConstant);
  // No alpha: nothing drawn.
  Text().alphaOverride = 0.0f;
  probe_.drawn.clear();
  Draw2DObject(&object_, -1, 0, 0);
  EXPECT_TRUE(probe_.drawn.empty());
}

}  // namespace
