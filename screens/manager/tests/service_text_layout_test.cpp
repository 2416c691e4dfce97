/*
 * Checks how a service message becomes display lines: markup is replaced, line feeds split the
 * text, and lines too wide for the panel break at spaces. The fixture loads a font whose three
 * glyph widths are known, stores a message under one text id, runs the layout on the request hub
 * and reads the lines back from it. Box width, x scale and font reach the layout through a scene
 * built in display slot 0, so wrapping happens only in tests that call ShowPanelScene first. The
 * last tests cover the limits: line count, option count, work area size and the copy bound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/heap_indices.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/tests/manager_test_support.h"
#include "tools/fixtures/font_writer.h"
#include "tools/fixtures/scene2d_writer.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/object2d.h"
#include "ui/scene2d/scene2d_resource.h"
#include "ui/text/font.h"
#include "ui/text/font_set.h"
#include "ui/text/text_drawer.h"

namespace {

namespace md = manager_data;

// Glyph widths of the panel font: 'i' is narrow, 'w' wide, the space 5.
constexpr uint16_t kNarrowWidth = 2;
constexpr uint16_t kWideWidth = 20;
constexpr uint16_t kSpaceWidth = 5;
// The text slot of the text element in each text box part.
constexpr int32_t kTextSlot = 3;

class ServiceTextLayoutTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    CreateRequestHub(md::kRequestHubJobGroup);
    hub_ = gRequestHub;
    FontInit(&font_);
    fixtures::FontFileSpec recipe;
    // Only the space, 'i' and 'w' get glyphs, so every message whose width decides a break is
    // built from those three.
    recipe.pages.push_back(
        {256,
         64,
         {{' ', 0, 0, kSpaceWidth, 16}, {'i', 10, 0, kNarrowWidth, 16}, {'w', 20, 0, kWideWidth, 16}},
         {}});
    // The bytes are kept in a member, so they stay valid until after FontRelease in TearDown.
    fontBytes_ = fixtures::WriteFontFile(recipe);
    ASSERT_TRUE(FontLoad(&font_, fontBytes_.data(), uint32_t(fontBytes_.size()), 0, 0));
    const HandleRef noTexture{0, nullptr};
    SetTextFont(&drawer_, &noTexture, &font_);
    pool_.assets[0].textDrawer = &drawer_;
  }
  void TearDown() override {
    // Teardown runs from user to used: the slot's object, which was given the pool, goes first,
    // then the pool drops the drawer, then the font is released. This also runs after tests that
    // made no display slot hub.
    DestroyDisplaySlotHub();
    pool_.assets[0].textDrawer = nullptr;
    FontRelease(&font_);
    ManagerFixture::TearDown();
  }
  // Display slot 0 shows the panel scene: layout record and part k of the
  // three variants' text boxes, each part's text state a text element set
  // in the panel font. boxes[v] = {width, x scale} of variant v's record.
  void ShowPanelScene(const float (&boxes)[3][2]) {
    CreateDisplaySlotHub(ManagerHeapIndex());
    ASSERT_NE(gDisplaySlotHub, nullptr);
    constexpr int32_t kParts = 48;
    constexpr uint32_t kPlaceGroup = 9, kText = 1, kLayer = 11, kPlain = 0, kNoGroup = 0xFFFF;
    // The three shared nodes sit behind the 48 part nodes, at 48, 49 and 50. Their push_back calls
    // below must keep this order, since elements name nodes by index.
    const int32_t textNode = kParts, layerNode = kParts + 1, plainNode = kParts + 2;
    fixtures::Scene2DSpec scene;
    std::vector<fixtures::Scene2DElementSpec> records(kParts);
    for (auto& r : records) r.nodeIndex = plainNode;
    for (int32_t v = 0; v < 3; ++v) {
      fixtures::Scene2DElementSpec& r = records[size_t(md::kServiceTextBoxPart[v])];
      r.size[0] = boxes[v][0];
      r.scale[0] = boxes[v][1];
    }
    // This becomes group 0, which the layer node refers to. Part p's states therefore land in
    // group p + 1: part 0 uses group 1, part 47 group 48.
    scene.groups.push_back(records);
    for (int32_t p = 0; p < kParts; ++p) {
      scene.nodes.push_back({uint32_t(p), kPlaceGroup, uint32_t(p + 1), "part"});
      // Sized so that the last entry has index kServiceTextBoxState; that entry alone is the text
      // element, the earlier ones stay plain.
      std::vector<fixtures::Scene2DElementSpec> states(md::kServiceTextBoxState + 1);
      for (auto& e : states) e.nodeIndex = plainNode;
      states.back().id = 1000 + kTextSlot;
      states.back().nodeIndex = textNode;
      scene.groups.push_back(states);
    }
    scene.nodes.push_back({uint32_t(textNode), kText, kNoGroup, "text"});
    scene.nodes.push_back({uint32_t(layerNode), kLayer, 0, "layer"});
    scene.nodes.push_back({uint32_t(plainNode), kPlain, kNoGroup, "plain"});
    const std::vector<uint8_t> bytes = fixtures::WriteScene2D(scene);
    Object2D* object = GetDisplaySlotObject(gDisplaySlotHub, 0);
    ASSERT_EQ(Parse2DSceneData(object, bytes.data(), uint32_t(bytes.size()), 0), 1);
    gDisplaySlotHub->slotTable[0]->built = 1;  // the slot's scene resource has arrived
    Build2DObjectFromResource(object, 0, 0);
    ASSERT_EQ(object->builtFlag, 1u);
    // Ties the text element to the pool whose asset 0 holds the drawer. Without it there is no
    // font to measure with, and lines stay whole.
    Set2DTextSlot(object, &pool_, kTextSlot, 0, 0);
  }
  // Lays out text id 31000 holding `message` for a request of `kind`.
  void LayOut(const std::string& message, int32_t kind = 0, const char* const* args = nullptr,
              int32_t optionCount = 0, const char* const* options = nullptr) {
    texts_.texts[31000] = message;
    ServiceRequest request;
    InitServiceRequest(&request);
    request.kind = kind;
    request.textId = 31000;
    request.argTexts = args;
    request.optionCount = optionCount;
    request.optionTexts = options;
    // The layout is called directly here, without AcceptServiceRequest, so the hub's kind is set
    // by hand to agree with the request's.
    hub_->opKind = kind;
    LayOutServiceText(hub_, &request);
  }
  // Copies the lines, option lines included, so a result does not change when the next layout
  // rewrites the hub.
  std::vector<std::string> LaidOut() const {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < hub_->lineCount; ++i) lines.emplace_back(hub_->lineStart[i]);
    return lines;
  }
  RequestHub* hub_ = nullptr;
  Font font_{};
  std::vector<uint8_t> fontBytes_;
  TextDrawer drawer_;
  FontSet pool_{0, nullptr, 1, 0};
};

using TextLines = std::vector<std::string>;

TEST_F(ServiceTextLayoutTest, MarkupAndLineFeedsMakeTheLines) {
  // The null ends the list, which is how a reference to a third argument finds nothing.
  static const char* const kArgs[] = {"first", "second", nullptr};
  struct Case {
    const char* message;
    TextLines lines;
  } cases[] = {
      {"Saved.", {"Saved."}},
      {"One\nTwo", {"One", "Two"}},
      {"A <$ARG> B", {"A first B"}},
      {"A <$ARG1> B", {"A first B"}},
      {"A <$ARG2> B", {"A second B"}},
      {"A <$ARG0> B", {"A first B"}},
      {"A <$ARGx B", {"A firstx B"}},  // any other character selects the first and is read again
      {"A <$XYZ> B", {"A <$XYZ> B"}},  // another code is shown as written
      {"<$ARG3>!", {"!"}},             // past the end of the list: nothing
      {"<$", {"<$"}},
      {"x<$ARG", {"xfirst"}},
  };
  for (const Case& c : cases) {
    LayOut(c.message, 0, kArgs);
    EXPECT_EQ(LaidOut(), c.lines) << c.message;
    // No options were given, so both counts agree.
    EXPECT_EQ(hub_->messageLineCount, hub_->lineCount);
  }
  LayOut("Keep <$ARG>.", 0, nullptr);  // a reference without a list shows nothing
  EXPECT_EQ(LaidOut(), TextLines{"Keep ."});
  // A line feed inside an argument splits as well, and the message goes on behind the argument's
  // last line: "b" and "c" join.
  static const char* const kMultiLine[] = {"a\nb", nullptr};
  LayOut("<$ARG1>c", 0, kMultiLine);
  EXPECT_EQ(LaidOut(), (TextLines{"a", "bc"}));
}

// The space at a break is dropped. With kind 0, mixed reaches 45 after two words and 130 after
// three, so it breaks once; with kind 2, 45 already exceeds 40. At half scale two wide words take
// 165 * 0.5 = 82.5 and fit in 100, at full scale they do not.
TEST_F(ServiceTextLayoutTest, WideLinesBreakAtTheLastSpaceThatFitsTheFontsWidths) {
  // Variant 0 (kind 0) is 100 wide, variant 1 (kind 2) 40, variant 2
  // (kind 8) 100 at half the x scale.
  ShowPanelScene({{100.0f, 1.0f}, {40.0f, 1.0f}, {100.0f, 0.5f}});
  const std::string ten(10, 'i');                       // 20 wide
  const std::string mixed = ten + " " + ten + " wwww";  // 20 + 5 + 20 + 5 + 80 = 130
  const std::string wide = "wwww wwww wwww";            // 80 + 5 + 80 + 5 + 80 = 250
  struct Case {
    const char* name;
    std::string message;
    int32_t kind;
    TextLines lines;
  } cases[] = {
      {"the narrow part fits: one break", mixed, 0, {ten + " " + ten, "wwww"}},
      {"a narrower box breaks again", mixed, 2, {ten, ten, "wwww"}},
      {"the record's scale halves the widths", wide, 8, {"wwww wwww", "wwww"}},
      {"at full scale every word is a line", wide, 0, {"wwww", "wwww", "wwww"}},
      {"a line that fits stays", "www " + ten, 0, {"www " + ten}},
      {"a wide line without spaces stays", std::string(12, 'w'), 0, {std::string(12, 'w')}},
  };
  for (const Case& c : cases) {
    LayOut(c.message, c.kind);
    EXPECT_EQ(LaidOut(), c.lines) << c.name;
    // Lines made by wrapping count as message lines, just like those made by line feeds.
    EXPECT_EQ(hub_->messageLineCount, int32_t(c.lines.size())) << c.name;
  }
}

TEST_F(ServiceTextLayoutTest, WithoutThePanelsTextBoxTheLinesStayWhole) {
  // 8 * 80 + 7 * 5 = 675 wide, far beyond the box, so any measuring would show up as a break.
  const std::string wide = "wwww wwww wwww wwww wwww wwww wwww wwww";
  LayOut(wide);  // no display slot hub
  EXPECT_EQ(LaidOut(), TextLines{wide});
  // Slot 0 without its scene: no layout record and no text element.
  CreateDisplaySlotHub(ManagerHeapIndex());
  LayOut(wide);
  EXPECT_EQ(LaidOut(), TextLines{wide});
  // The scene without a font in the text slot measures nothing either.
  DestroyDisplaySlotHub();
  // The old hub had to go first because ShowPanelScene creates its own.
  ShowPanelScene({{100.0f, 1.0f}, {40.0f, 1.0f}, {100.0f, 1.0f}});
  Set2DTextSlot(GetDisplaySlotObject(gDisplaySlotHub, 0), nullptr, kTextSlot, 0, 0);
  LayOut(wide);
  EXPECT_EQ(LaidOut(), TextLines{wide});
}

TEST_F(ServiceTextLayoutTest, AtMostFourteenLinesAreRecorded) {
  std::string message;
  for (int i = 0; i < 15; ++i) message += "L" + std::to_string(i) + "\n";
  LayOut(message);
  ASSERT_EQ(hub_->lineCount, kServiceMaxLines);
  // The last recorded line still ends at its own line feed; the text that found no entry does not
  // run on into it.
  EXPECT_EQ(std::string(hub_->lineStart[13]), "L13");
  EXPECT_EQ(hub_->messageLineCount, kServiceMaxLines);
}

TEST_F(ServiceTextLayoutTest, OptionsFollowTheMessageLines) {
  // Unlike the argument list this one has no closing null; optionCount alone bounds it.
  static const char* const kOptions[] = {"Red", "Green", "Blue"};
  LayOut("Pick\none", 4, nullptr, 3, kOptions);
  EXPECT_EQ(LaidOut(), (TextLines{"Pick", "one", "Red", "Green", "Blue"}));
  EXPECT_EQ(hub_->messageLineCount, 2);
  // optionLine holds indices into lineStart, so with two message lines the options start at 2.
  EXPECT_EQ(hub_->optionLine[0], 2);
  EXPECT_EQ(hub_->optionLine[1], 3);
  EXPECT_EQ(hub_->optionLine[2], 4);
  // Options that do not fit beside the message lines are left out: twelve
  // line feeds make thirteen lines (the last one empty).
  std::string message;
  for (int i = 0; i < 12; ++i) message += "m\n";
  // The layout above left 2, 3 and 4 here; -1 makes it visible that the next one writes nothing.
  for (int32_t& line : hub_->optionLine) line = -1;
  LayOut(message, 4, nullptr, 3, kOptions);
  // 13 + 3 exceeds 14, and the options are dropped together, although one would still have fitted.
  EXPECT_EQ(hub_->lineCount, 13);
  EXPECT_EQ(hub_->optionLine[0], -1);
}

TEST_F(ServiceTextLayoutTest, SevenOptionsAreRefused) {
  static const char* const kOptions[] = {"1", "2", "3", "4", "5", "6", "7"};
  // All zero, so the 1 found in each optionValue afterwards cannot have been copied from the
  // request.
  const int32_t values[7] = {0, 0, 0, 0, 0, 0, 0};
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 4;
  request.optionCount = 7;
  request.optionTexts = kOptions;
  request.optionValues = values;
  AcceptServiceRequest(hub_, &request);
  EXPECT_EQ(hub_->optionCount, 0);
  for (int32_t line : hub_->optionLine) EXPECT_EQ(line, -1);
  for (int32_t value : hub_->optionValue) EXPECT_EQ(value, 1);
}

TEST_F(ServiceTextLayoutTest, TextLongerThanTheWorkAreaIsCutInsideIt) {
  static const std::string kLong(3000, 'q');
  static const char* const kArgs[] = {kLong.c_str(), nullptr};
  LayOut("<$ARG>\nafter", 0, kArgs);
  ASSERT_GE(hub_->lineCount, 1);
  const std::string first(hub_->lineStart[0]);
  // Building the string reads up to the terminator, so a smaller size shows that the cut text is
  // still terminated.
  EXPECT_LT(first.size(), kServiceWorkAreaBytes);
  for (int32_t i = 0; i < hub_->lineCount; ++i) {
    const char* start = hub_->lineStart[i];
    const bool inside = start >= hub_->workArea && start < hub_->workArea + kServiceWorkAreaBytes;
    // A line that begins behind the cut may point outside the work area, but only at an empty
    // string.
    EXPECT_TRUE(inside || std::string(start).empty());
  }
}

TEST_F(ServiceTextLayoutTest, CopyWritesBelowTheBoundAndAdvancesOverEveryByte) {
  char area[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
  hub_->textEnd = area + 8;
  char* end = CopyServiceText(hub_, area, "AB\nC");
  EXPECT_EQ(end, area + 4);
  // The line feed is stored as a zero byte, hence the explicit length. No terminator follows the
  // last character, as the untouched '#' shows.
  EXPECT_EQ(std::string(area, 4), std::string("AB\0C", 4));
  EXPECT_EQ(area[4], '#');
  char bounded[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
  hub_->textEnd = bounded + 2;
  end = CopyServiceText(hub_, bounded, "AB\nC");
  // The result counts all four source bytes though only two were written, so it can lie beyond
  // textEnd and must not be written through unchecked.
  EXPECT_EQ(end, bounded + 4);
  EXPECT_EQ(std::string(bounded, 4), "AB##");
}

}  // namespace
